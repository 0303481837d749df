// The guild popup: the guild ranking, the player's guild (its members, donations and the master's
// settings, kick list, applicants and disbanding) or the guilds to join, the guild raid and the relics.
// Every action goes through the out-of-battle controller's guild actions, whose continuations refresh
// these screens; the dialogs it opens are in UIPopupGuildSetting.h and UIPopupGuildKickList.h.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class InputField;
class RectTransform;
class Text;
class Toggle;
} // namespace engine::ui

namespace game {

class OutgameController;
struct SettingModel;

class UIPopupGuild : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    /// 0 the guild ranking, 1 the player's guild, 2 the guild raid, 3 the guild's relics.
    int currentTabId = 0;
    Ref<engine::SceneObject> rankingTab, myGuildTab, noGuildGroup, guildGroup;
    Ref<engine::ui::RectTransform> rankingListParent, recommendListParent, memberListParent;
    Ref<engine::ui::Text> guildInfoText, guildNoticeText;
    Ref<engine::SceneObject> applicantButton, leaveButton, freeDonateButton, donateButton;
    Ref<engine::SceneObject> guildSettingButton, kickListButton, deleteGuildButton, applicantListAlert;

    void Open() override;
    void OpenWithValues(int tabId);
    /// Tab 1 loads the player's guild, or the recommended guilds without one, then shows it.
    void OnTabButtonClicked(int tabId);
    /// Shows the records as they stand.
    void Refresh() override;
    void RefreshMyGuildInfo();
    void RefreshRecommendGuild();

    void OnCreateButtonClicked();
    void OnJoinButtonClicked(const std::string& guildId, bool isPrivate);
    void OnCancelApplyButtonClicked(const std::string& guildId);
    void OnApplicantButtonClicked();
    void OnFreeDonateButtonClicked();
    void OnDonateButtonClicked();
    void OnGuildSettingButtonClicked();
    void OnGuildKickListButtonClicked();
    /// Asked in a two-button alert first, as is leaving.
    void OnGuildDeleteButtonClicked();
    void OnLeaveButtonClicked();
    /// Closes the cog menus of every member row but the given member's.
    void OffCogButtonsWithOutSelected(const std::string& memberId);

    // ---- the guild raid tab: the day's entries, the play window, the members' scores and the guild chat
    Ref<engine::SceneObject> guildRaidTab;
    Ref<engine::ui::Text> newLeftCreateCountText, leftTimeInfoText, guildRaidMyGuildNameText, guildRaidMyGuildScoreText;
    Ref<engine::ui::Button> newCreateButton;
    Ref<engine::ui::RectTransform> guildMemberRankingListParent;
    Ref<engine::ui::Text> largeChatTextArea;
    Ref<engine::ui::InputField> chatInput;
    Ref<engine::ui::InputField> raidIdInput;
    std::string previousChatLog;
    float passed = 0;
    /// Device-clock Unix milliseconds of the last accepted create click and of the tab's last fill.
    double lastRaidCreatClickTimeStampMilliseconds = 0;
    double lastRaidJoinClickTimeStampMilliseconds = 0;
    double lastUIPopupActivatedTimeStampMilliseconds = 0;

    // ---- the relic tab: every relic of the balance table, unlocked and upgraded for guild tokens
    Ref<engine::SceneObject> guildRelicTab;
    Ref<engine::ui::RectTransform> guildRelicListParentTransform;
    /// Whole seconds since start-up when the screen last sent a relic request; -1 before the first.
    int32_t lastUpgradeTime = -1;

    void RefreshGuildShop();
    /// After a request: every row from the guild's relics, the effect on relicId's row only.
    void RefreshTargetGuildRelic(const std::string& relicId, bool isShowUpgradeEffect);
    /// One relic request at a time, 2 whole seconds apart; a request within them waits behind the loading canvas.
    void OnGuildRelicUpgrade(const std::string& targetId, bool isUnlock);

    void Close() override;
    void RefreshGuildRaid();
    /// The daily window of the guild raid in the device's local time.
    std::string GetPlayLimitText() const;
    /// The window text for a UTC offset: opens GuildRaidPlusOffsetMinute after UTC midnight and closes
    /// GuildRaidMinusOffsetMinute before it.
    static std::string PlayLimitText(std::chrono::seconds utcOffset, const SettingModel& setting);
    /// Whether a UTC minute of the day lies inside the window.
    static bool InPlayWindow(int32_t utcMinuteOfDay, const SettingModel& setting);
    void OnCreateRaidButtonClicked();
    /// Joins a guildmate's room by its 4-character number, inside the play window.
    void OnJoinRaidButtonClicked();
    void OnInfoButtonClicked();
    void RefreshChatText();
    void OnSendButtonClicked();
    /// Shows a tab from the records already loaded.
    void ShowTab(int tabId);

protected:
    void Update() override;

private:
    void ClearRows(const Ref<engine::ui::RectTransform>& parent);
    /// Outside the play window: the window's text in an alert, and true.
    bool RefusedOutsidePlayWindow() const;
    engine::Routine WaitForCooldownThenUpgrade(std::string targetId, bool isUnlock);
};

class UIViewMain;
/// The main screen's guild button: its tap guard, the feature's switch and stage, then the guild popup.
void OpenGuildFromMainScreen(UIViewMain& view);

/// The guild screens on the popup canvas, connected to the controller's guild actions.
void BuildGuildScreens(engine::SceneObject& canvas);

} // namespace game
