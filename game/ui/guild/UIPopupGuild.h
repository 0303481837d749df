// The guild popup: the guild ranking, the player's guild (its members, donations and the master's
// settings, kick list, applicants and disbanding) or the guilds to join, the guild raid and the relics.
// Every action goes through the out-of-battle controller's guild actions, whose continuations refresh
// these screens; the dialogs it opens are in UIPopupGuildSetting.h and UIPopupGuildKickList.h.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Ref.h"
#include "game/model/GuildModel.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class InputField;
class Slider;
class RectTransform;
class Text;
class Toggle;
} // namespace engine::ui

namespace game {

class OutgameController;
struct SettingModel;

class ListItemMyGuildRanking;

class UIPopupGuild : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    /// 0 the guild ranking, 1 the player's guild, 2 the guild raid, 3 the guild's relics.
    int currentTabId = 0;
    Ref<engine::SceneObject> rankingTab, myGuildTab, noGuildGroup, guildGroup;
    Ref<engine::ui::RectTransform> rankingListParent, recommendListParent, memberListParent;
    Ref<engine::ui::Text> titleText, guildTabText;
    Ref<ListItemMyGuildRanking> myGuildRankingInfo;
    // the search view
    Ref<engine::ui::Image> recommendedGuildFlagIcon;
    Ref<engine::ui::Text> recommendedGuildNameText, recommendedGuildNoticeText;
    Ref<engine::ui::Button> guildJoinButton, guildAppliedButton, guildSearchButton;
    Ref<engine::ui::InputField> guildIdTextField;
    /// The guild chosen in the search view, a copy of its recommendation.
    std::optional<GuildRecommendationModel> selectedRecommendedGuild;
    // the player's guild
    Ref<engine::ui::Image> guildFlagImage;
    Ref<engine::ui::Text> guildRankingText, guildMemberCountText, guildNoticeText, guildLevelValueText, guildExpText,
        guildNameText, guildIdText;
    Ref<engine::ui::Slider> guildExpSlider;
    Ref<engine::SceneObject> applicantButton, leaveButton, freeDonateButton, donateButton;
    Ref<engine::SceneObject> guildSettingButton, kickListButton, deleteGuildButton, applicantListAlert;

    void Open() override;
    void OpenWithValues(int tabId);
    /// Loads what the tab needs, then shows it; tab 1 without a guild only tells the time left while
    /// the player may not join one yet.
    void OnTabButtonClicked(int tabId);
    /// Shows the records as they stand, on the tab shown.
    void Refresh() override;
    void RefreshGuildRanking();
    void RefreshMyGuildInfo();
    void RefreshRecommendGuild();
    /// The guild tab's label: search without a guild, info with one.
    void RefreshTab();
    void RefreshSelectedRecommendedGuildInfo(const GuildRecommendationModel* guild);
    void OnRecommendedGuildSelected(const std::string& guildId);

    void OnCreateButtonClicked();
    /// Joins an open guild, applies to a private one.
    void OnGuildJoinButtonClicked();
    void OnCancelApplyGuildButtonClicked();
    void OnGuildIdTextFieldValueChange(const std::string& text);
    void OnGuildSearchButtonClicked();
    void OnRecommendedGuildRefreshButtonClicked();
    void OnGuildInfoButonClicked();
    void OnIDCoplyButtonClick();
    /// A toast of the time left before the player may join a guild again; nothing for 0 or less.
    void ShowGuildJoinCoolTime(int32_t timeLeft);
    /// "hh:mm:ss" of the seconds left, the hours at least two digits.
    static std::string JoinCoolTimeText(int32_t timeLeft);
    /// An id worth searching: letters, digits and blanks, 15 characters at least without the blanks.
    static bool IsSearchableGuildId(const std::string& text);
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
    Ref<engine::ui::Image> guildRaidFlagImage;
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
    /// The shop's close over the guild screen: the right-top menu stays hidden for it.
    void CloseWithOutShowRightTopContent();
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
