// The chat block screen of every player but moderators: a tab of the players recently seen in chat, each
// to block or unblock, and a tab of the players blocked. The list and its limit are the backend's.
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

/// A screen of two lists of chat players: the tab, its two lists, the tab buttons.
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

UIPopupChatBlock& BuildUIPopupChatBlock(engine::SceneObject& canvas);

} // namespace game
