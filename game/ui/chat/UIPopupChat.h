// The chat window of the main scene: the main, sub and guild channels' logs, each tab with its input and
// send button, polled every half second; the moderators' report screen and everybody else's block
// screen open from it.
#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Image;
class InputField;
class Text;
} // namespace engine::ui

namespace game {

class ChatManager;

class UIPopupChat : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;

    Ref<engine::SceneObject> tab, tab2, tab3;
    Ref<engine::ui::Text> textArea, textArea2, textArea3;
    Ref<engine::ui::InputField> inputField, inputField2, inputField3;
    std::vector<Ref<engine::ui::Image>> tabButtonImageList, tab2ButtonImageList, tab3ButtonImageList;
    /// The buttons that lead to the guild tab: shown only to a guild's members.
    std::vector<Ref<engine::SceneObject>> tab3ButtonList;
    Ref<engine::SceneObject> reportButton, chatBlockButton;
    /// The size button's icon: sprite 0 while the panel is at full size, sprite 1 while at half size.
    Ref<engine::ui::Image> sizeIcon;
    std::vector<std::string> sizeSpriteList;
    /// The logs last shown per tab.
    std::string previousChatLog, previousChatLog2, previousChatLog3;
    /// A battle scene's panel (first tab the room's channel); the second tab the guild's; a third tab.
    bool isForIngame = false, isForGuild = false, isThirdTabUsed = true;
    /// Set while the poll closes the panel for a lost connection: no choice of the player's.
    bool closingForDisconnect = false;
    /// Seconds since the last poll.
    float passed = 0;

    void Refresh() override;
    void Close() override;
    void OnChangeTabToMainButtonClicked();
    void OnChangeTabToSubButtonClicked();
    void OnChangeTabToThirdButtonClicked();
    void OnSendButtonClicked();
    void OnSendButton2Clicked();
    void OnSendButton3Clicked();
    void OnReportButtonClicked();
    void OnChatBlockButtonClicked();
    /// Full size and half size in turn (the panel opens at half size).
    void OnScaleButtonClicked();
    /// Whether the main tab's text was taken as a developer command (and not sent): on a test build it is
    /// run through the server, which decides whether the sender may; the live build only swallows it.
    bool IsCheat(const std::string& text);
    /// The tab shown: 1 main (or the room), 2 sub (or the guild), 3 the guild.
    int CurrentTab() const { return currentTab_; }
    /// The shared sending rule of the chat screens: nothing for an empty input, the ban alert, else the
    /// line and a cleared input.
    static void Send(engine::ui::InputField* field, void (ChatManager::*send)(const std::string& body));

protected:
    void OnOpen() override;
    void Update() override;

private:
    void ShowTab(int tabNumber);
    /// Return focuses the first input while the panel is the one popup and nothing else takes the keys.
    void FocusInputOnReturn();
    const std::string* LogOfTab(int tabNumber) const;
    int currentTab_ = 1;
};

/// The panel on the canvas, closed.
UIPopupChat& BuildUIPopupChat(engine::SceneObject& canvas);
class OutgameController;
/// The chat panel on its own canvas and the block screen on the popups' one, connected to the controller
/// (the report screen is the account screens').
void BuildChatScreens(OutgameController& controller, engine::SceneObject& chatCanvas, engine::SceneObject& popupCanvas);

} // namespace game
