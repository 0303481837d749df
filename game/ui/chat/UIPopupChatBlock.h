// The two screens about other chat players, each with a tab of the players recently seen in chat and a
// tab of a list the backend keeps: the block screen (everybody but moderators: block, unblock, the
// blocked players) and the moderators' report screen (ban with the player's recent lines, cancel a ban,
// the bans in force with their chat logs).
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

/// A row with a name and two buttons, of which one shows.
class ListItemChatPlayerBase : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> nicknameText;
    engine::Ref<engine::ui::Button> firstButton, secondButton;
    std::string id;
    std::string nickname;

protected:
    void Show(const std::string& shownName, bool first);
};

/// A recent player (blocked or not), or an entry of the block list.
class ListItemChatBlockPlayer : public ListItemChatPlayerBase {
public:
    void UpdateEntity(const std::string& playerId, const std::string& name, bool isBlocked);
    void OnBlockButtonClicked();
    void OnUnblockButtonClicked();
};

/// A recent player on the report screen: report, or cancel the report of a banned one.
class ListItemChatBlock : public ListItemChatPlayerBase {
public:
    void UpdateEntity(const std::string& playerId, const std::string& name, bool isBanned);
    void OnReportButtonClicked();
    void OnReportCancelButtonClicked();
};

/// A ban in force: its player's chat log, or cancel it.
class ListItemChatBanUser : public ListItemChatPlayerBase {
public:
    void UpdateEntity(const std::string& playerId, double banTime);
    void OnChatLogButtonClicked();
    void OnReportCancelButtonClicked();
};

/// What the two screens share: the tab, its two lists, the tab buttons.
class UIPopupChatPlayers : public UIPopup {
public:
    engine::Ref<engine::ui::RectTransform> userListParentTransform, banListParentTransform;
    engine::Ref<engine::SceneObject> userTab, banTab;
    engine::Ref<engine::ui::Text> emptyChatBlockListText;
    int currentTabId = 0;

    void Open() override;
    void OpenWithValues(int tabId);
    void OnTabButtonClicked(int tabId);

protected:
    void ClearRows(const engine::Ref<engine::ui::RectTransform>& parent);
};

class UIPopupChatBlock : public UIPopupChatPlayers {
public:
    void Refresh() override;
    void Block(const std::string& playerId, const std::string& name);
    void UnBlock(const std::string& playerId);
    /// The name a block-list entry shows: the text after the second ">" of the stored one, else all of it.
    static std::string ShownName(const std::string& storedNickname);
};

class UIPopupReport : public UIPopupChatPlayers {
public:
    void Refresh() override;
    void Report(const std::string& playerId);
    void ReportCancel(const std::string& playerId);
    void ShowChatLog(const std::string& playerId);
};

UIPopupChatBlock& BuildUIPopupChatBlock(engine::SceneObject& canvas);
UIPopupReport& BuildUIPopupReport(engine::SceneObject& canvas);

} // namespace game
