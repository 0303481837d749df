/*
 * Builds the chat panel and keeps its three tabs in step with the logs that ChatManager holds.
 * Update polls those logs twice a second and copies changed ones into the labels, so received
 * lines reach the panel by polling, not by an event. Each send button, or Return in its input,
 * goes through Send with the channel's ChatManager method; the first tab checks for developer
 * commands before that. The flags isForIngame, isForGuild and isThirdTabUsed decide which log and
 * channel a tab stands for, so LogOfTab and the send handlers must agree on them. A lost
 * connection closes the panel from within Update.
 */
#include "game/ui/chat/UIPopupChat.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Debug.h"
#include "game/shell/InputKeyboard.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/chat/ChatCommands.h"
#include "game/ui/chat/UIPopupChatBlock.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// A tall panel left of the battle, grown from its lower left corner: at the half size it opens at it sits
// right of the main screen's left column (currencies, buffs, switches) and of the guide widget, above the
// bottom menus and under the more menu's third row, and at full size it still ends under the screen's top
// edge. Top: the three tab buttons (MAIN, SUB, GUILD), then the report
// or block button and the close button. Under them one pane per tab: the channel's lines filling the
// pane, and at its foot the input with its send button.
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace layout;

// With the pivot in the lower left corner, the half-size panel spans x -350 to -10 and y -340 to
// 50. At full size it reaches x 330 and y 440 from the same corner.
constexpr Vector2 kPanelSize{680, 780};
// the lower left corner, from the screen's centre
constexpr Vector2 kPanelCorner{-350, -340};
constexpr float kTabY = 345;
constexpr Color kTabOff{0.25f, 0.25f, 0.3f, 1};
constexpr Color kTabOn{0.85f, 0.62f, 0.2f, 1};
// the size button's icons: shrink (shown at full size), enlarge (shown at half size)
const std::vector<std::string> kSizeSprites{"Chat/chat_shrink", "Chat/chat_enlarge"};

struct TabSpec {
    const char* button;
    const char* label;
    const char* pane;
    float x;
};
// The order is fixed: the builder uses the index here for its parallel arrays of members and
// handlers, so moving a row would join a button to another tab's pane.
const TabSpec kTabs[] = {
    {"Main Tab Button", "MAIN", "Main Tab", -275},
    {"Sub Tab Button", "SUB", "Sub Tab", -140},
    {"Guild Tab Button", "GUILD", "Guild Tab", -5},
};

// Plain pointers to parts that the scene owns, used only while the popup is being built.
struct Pane {
    SceneObject* object;
    ui::Text* text;
    ui::InputField* input;
    ui::Button* send;
};

Pane MakePane(const TabSpec& spec, SceneObject* parent) {
    ui::RectTransform& pane = Box(spec.pane, parent, {640, 680}, {0, -40});
    Fill(pane, Color{0, 0, 0, 0.35f}).raycastTarget = false;
    ui::Text& text = Label("Text Area", &pane.gameObject(), {620, 560}, {0, 50}, 26, ui::TextAnchor::LowerLeft);
    text.richText = true;
    ui::InputField& input = TextField("Input Field", &pane.gameObject(), {440, 80}, {-90, -290});
    input.characterLimit = 100;
    // the edition's script filter on every change of the input
    input.onValueChanged.AddListener(input, [&input](const std::string& text) {
        // The filtered text is written back without notification; a notifying write would call
        // this listener again from inside itself.
        const std::string kept = OutgameController::KJCFillter(text);
        if (kept != text) input.SetTextWithoutNotify(kept);
    });
    ui::Button& send = TextButton("Send Button", &pane.gameObject(), {230, -290}, "SEND", {160, 80});
    return {&pane.gameObject(), &text, &input, &send};
}

} // namespace

UIPopupChat& BuildUIPopupChat(SceneObject& canvas) {
    ui::RectTransform& root = Box("Chat Popup", &canvas, kPanelSize, kPanelCorner);
    // Scaling happens about the pivot, so the size button lets the panel grow up and to the right
    // while its corner stays put.
    root.pivot = {0, 0};
    Fill(root, kPanel);
    SceneObject* o = &root.gameObject();
    auto& popup = o->AddComponent<UIPopupChat>();
    popup.addBackground = false; // the battle stays visible and playable beside the panel
    // From here on, parallel arrays let one loop wire all three tabs. Entry i of each must belong
    // to the same tab as kTabs[i].
    std::vector<engine::Ref<ui::Image>>* images[] = {&popup.tabButtonImageList, &popup.tab2ButtonImageList,
                                                    &popup.tab3ButtonImageList};
    void (UIPopupChat::*clicks[])() = {&UIPopupChat::OnChangeTabToMainButtonClicked,
                                       &UIPopupChat::OnChangeTabToSubButtonClicked,
                                       &UIPopupChat::OnChangeTabToThirdButtonClicked};
    void (UIPopupChat::*sends[])() = {&UIPopupChat::OnSendButtonClicked, &UIPopupChat::OnSendButton2Clicked,
                                      &UIPopupChat::OnSendButton3Clicked};
    engine::Ref<SceneObject>* tabs[] = {&popup.tab, &popup.tab2, &popup.tab3};
    engine::Ref<ui::Text>* areas[] = {&popup.textArea, &popup.textArea2, &popup.textArea3};
    engine::Ref<ui::InputField>* inputs[] = {&popup.inputField, &popup.inputField2, &popup.inputField3};
    for (int i = 0; i < 3; ++i) {
        ui::Text* label = nullptr;
        ui::Button& button = LabelledButton(kTabs[i].button, o, {kTabs[i].x, kTabY}, label, {130, 70});
        label->SetText(kTabs[i].label);
        // Copied out of the local array so that the listener holds the method pointer itself; the
        // array is gone once the builder returns.
        auto click = clicks[i];
        button.onClick.AddListener(popup, [&popup, click] { (popup.*click)(); });
        images[i]->push_back(engine::Ref<ui::Image>(*button.gameObject().GetComponent<ui::Image>()));
        // Only the third tab's button is listed, because it is the one that is hidden for a player
        // without a guild.
        if (i == 2) popup.tab3ButtonList.push_back(engine::Ref<SceneObject>(button.gameObject()));
        const Pane pane = MakePane(kTabs[i], o);
        auto send = sends[i];
        pane.send->onClick.AddListener(popup, [&popup, send] { (popup.*send)(); });
        // Return in the input sends the line as its button does
        pane.input->onSubmit.AddListener(popup, [&popup, send](const std::string&) { (popup.*send)(); });
        *tabs[i] = engine::Ref<SceneObject>(*pane.object);
        *areas[i] = engine::Ref<ui::Text>(*pane.text);
        *inputs[i] = engine::Ref<ui::InputField>(*pane.input);
    }
    ui::Button& report = TextButton("Report Button", o, {185, kTabY}, "REPORT", {110, 70});
    report.gameObject().GetComponentInChildren<ui::Text>()->fontSize = 28;
    report.onClick.AddListener(popup, [&popup] { popup.OnReportButtonClicked(); });
    popup.reportButton = engine::Ref<SceneObject>(report.gameObject());
    // Stands on the same spot as the report button. OnOpen shows at most one of the two, depending
    // on whether the player is a moderator.
    ui::Button& block = TextButton("Chat Block Button", o, {185, kTabY}, "BLOCK", {110, 70});
    block.gameObject().GetComponentInChildren<ui::Text>()->fontSize = 28;
    block.onClick.AddListener(popup, [&popup] { popup.OnChatBlockButtonClicked(); });
    popup.chatBlockButton = engine::Ref<SceneObject>(block.gameObject());
    ui::Text* sizeLabel = nullptr;
    ui::Button& size = LabelledButton("Size Button", o, {95, kTabY}, sizeLabel, {60, 70});
    // The button is drawn by its icon, so the text label that comes with it is switched off.
    sizeLabel->gameObject().SetActive(false);
    ui::Image& sizeIcon = Fill(Box("Size Icon", &size.gameObject(), {40, 40}), Color::white());
    sizeIcon.raycastTarget = false;
    popup.sizeIcon = engine::Ref<ui::Image>(sizeIcon);
    popup.sizeSpriteList = kSizeSprites;
    // Both sprites are registered before the icon is given one. The icon starts with entry 1, the
    // enlarge picture, to fit the half size of an opening.
    for (const std::string& sprite : kSizeSprites) ui::Sprites::Register(sprite);
    sizeIcon.SetSprite(kSizeSprites[1]);
    size.onClick.AddListener(popup, [&popup] { popup.OnScaleButtonClicked(); });
    ui::Button& close = TextButton("Close Button", o, {285, kTabY}, "X", {70, 70});
    close.onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

// The chat panel and the block popup go on separate canvases. The guild code opens the block popup
// through a stored function that may outlive it, hence the Ref and the check on each call.
void BuildChatScreens(OutgameController& controller, SceneObject& chatCanvas, SceneObject& popupCanvas) {
    controller.uiPopupChat = engine::Ref<UIPopup>(BuildUIPopupChat(chatCanvas));
    engine::Ref<UIPopupChatBlock> block(BuildUIPopupChatBlock(popupCanvas));
    OutgameGuild::screens.openChatBlockPopup = [block] {
        if (UIPopupChatBlock* p = block.get()) p->OpenWithValues(0);
    };
}

// ---- behaviour -----------------------------------------------------------------------------------------

namespace {

void SetShown(const engine::Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) o->SetActive(shown);
}

void Mark(const std::vector<engine::Ref<ui::Image>>& images, bool selected) {
    for (const auto& image : images)
        if (ui::Image* i = image.get()) i->color = selected ? kTabOn : kTabOff;
}

// Without a network manager the player counts as having no guild, which keeps the guild tab's
// button hidden.
bool HasGuild() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    return live && !live->MyGuildId().empty();
}

} // namespace

// Resets the panel for each opening. Clearing the remembered logs makes the next poll treat any
// log with text as changed. In battle neither the report nor the block button is shown; elsewhere
// a missing network manager counts as not being a moderator.
void UIPopupChat::OnOpen() {
    UIPopup::OnOpen();
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const bool moderator = live && live->IsModerator();
    SetShown(reportButton, !isForIngame && moderator);
    SetShown(chatBlockButton, !isForIngame && !moderator);
    previousChatLog.clear();
    previousChatLog2.clear();
    previousChatLog3.clear();
    for (const auto* area : {&textArea, &textArea2, &textArea3}) SetLabel(*area, "");
    OnChangeTabToMainButtonClicked();
    // every opening starts at half size, beside the battle
    transform().SetLocalScale({0.5f, 0.5f, 1});
    Refresh();
}

// Tabs are numbered from 1. The third pane also needs isThirdTabUsed, so asking for tab 3 without
// it would hide all three panes.
void UIPopupChat::ShowTab(int tabNumber) {
    currentTab_ = tabNumber;
    SetShown(tab, tabNumber == 1);
    SetShown(tab2, tabNumber == 2);
    SetShown(tab3, isThirdTabUsed && tabNumber == 3);
    Mark(tabButtonImageList, tabNumber == 1);
    Mark(tab2ButtonImageList, tabNumber == 2);
    Mark(tab3ButtonImageList, tabNumber == 3);
}

void UIPopupChat::OnChangeTabToMainButtonClicked() {
    ShowTab(1);
    // The guild button is worked out anew on each change to the main or sub tab, so joining or
    // leaving a guild shows at the next such change.
    for (const auto& button : tab3ButtonList) SetShown(button, isThirdTabUsed && HasGuild());
}

void UIPopupChat::OnChangeTabToSubButtonClicked() {
    ShowTab(2);
    for (const auto& button : tab3ButtonList) SetShown(button, isThirdTabUsed && HasGuild());
}

// The switch waits for the guild data, because the channel name is built from the group id in it.
// Until the answer comes the current tab stays. An answer without a guild changes nothing, and a
// failure goes back to the main tab. The popup may be gone by then, so both callbacks look it up
// through the Ref.
void UIPopupChat::OnChangeTabToThirdButtonClicked() {
    OutgameController* controller = OutgameController::Instance();
    if (!isThirdTabUsed || !controller) return;
    engine::Ref<UIPopupChat> self(*this);
    OutgameGuild::GetGuildData(
        *controller, true,
        [self] {
            UIPopupChat* p = self.get();
            const ServerNetworkManager* live = ServerNetworkManager::Instance();
            if (!p || !live || live->MyGuildId().empty()) return;
            if (ChatManager* chat = ChatManager::Instance())
                chat->Subscribe("guild_" + live->GuildData().GuildManagementData.GroupId);
            p->ShowTab(3);
        },
        [self] {
            if (UIPopupChat* p = self.get()) p->OnChangeTabToMainButtonClicked();
        });
}

// Returns a pointer into ChatManager's own strings, to be read at once and not kept. Null means
// that the tab has no log: no manager, an unused third tab or a number outside 1 to 3.
const std::string* UIPopupChat::LogOfTab(int tabNumber) const {
    const ChatManager* chat = ChatManager::Instance();
    if (!chat) return nullptr;
    switch (tabNumber) {
    case 1: return isForIngame ? &chat->ChatLogIngame : &chat->ChatLogMain;
    case 2: return isForGuild ? &chat->ChatLogGuild : &chat->ChatLogSub;
    case 3: return isThirdTabUsed ? &chat->ChatLogGuild : nullptr;
    default: return nullptr;
    }
}

// A tab without a log keeps the text it has.
void UIPopupChat::Refresh() {
    const engine::Ref<engine::ui::Text>* areas[] = {&textArea, &textArea2, &textArea3};
    for (int n = 1; n <= 3; ++n)
        if (const std::string* log = LogOfTab(n)) SetLabel(*areas[n - 1], *log);
}

void UIPopupChat::FocusInputOnReturn() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Return)) return;
    const ChatManager* chat = ChatManager::Instance();
    // Return acts only with exactly one popup open, so it does not pull the focus into the chat
    // while another is stacked with it.
    const OutgameController* controller = OutgameController::Instance();
    // the battle scenes' panels have no out-of-battle controller: there the key does nothing
    if (!chat || !chat->IsConnected() || !controller || controller->OpenedPopupStackCount() != 1) return;
    if (!gameObject().activeInHierarchy() || InputKeyboard::IsBlocked()) return;
    // from the next frame on: the field would take this same key press as the end of its edit
    if (auto* field = gameObject().GetComponentInChildren<ui::InputField>())
        StartCoroutine([](engine::Ref<ui::InputField> input) -> engine::Routine {
            // The field comes in as a parameter, not a capture: parameters are copied into the
            // coroutine's frame, while captures would die with the temporary lambda before the
            // next frame.
            co_await engine::NextFrame();
            // Checked again because the panel can be closed or destroyed during the wait.
            if (ui::InputField* f = input.get(); f && f->gameObject().activeInHierarchy()) f->ActivateInputField();
        }(engine::Ref<ui::InputField>(*field)));
}

void UIPopupChat::Update() {
    FocusInputOnReturn();
    // Collects frame time so that the work below runs about every half second: at 0.02 s a frame,
    // roughly every 25th frame.
    passed += engine::Time::deltaTime();
    if (passed < 0.5f || !gameObject().activeInHierarchy()) return;
    passed = 0;
    const ChatManager* chat = ChatManager::Instance();
    if (!chat || !chat->IsConnected()) {
        // The flag is up only around this call, so that Close does not record a lost connection as
        // the player's own choice to close the chat.
        closingForDisconnect = true;
        Close();
        closingForDisconnect = false;
        return;
    }
    std::string* previous[] = {&previousChatLog, &previousChatLog2, &previousChatLog3};
    for (int n = 1; n <= 3; ++n) {
        const std::string* log = LogOfTab(n);
        // Each log is compared in full with the copy from the last poll, so an unchanged log costs
        // no label update.
        if (!log || *log == *previous[n - 1]) continue;
        Refresh();
        *previous[n - 1] = *log;
    }
}

// The shared path of all three send buttons; the method pointer picks the channel. The input is
// emptied only after the message was handed over, so a banned player, or one without a
// ChatManager, keeps the typed text.
void UIPopupChat::Send(engine::ui::InputField* field, void (ChatManager::*send)(const std::string& body)) {
    if (!field || field->text().empty()) return;
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (live && live->IsChatBanned()) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(UiText("message_chat_banned"));
        return;
    }
    ChatManager* chat = ChatManager::Instance();
    if (!chat) return;
    (chat->*send)(chat->MakeMessageBody(field->text()));
    field->SetText("");
}

void UIPopupChat::OnSendButtonClicked() {
    if (!inputField) return;
    Debug::Log("InputField : " + inputField->text());
    // Tested before Send, so a command line never reaches the channel and a chat ban does not stop
    // it. Only this tab's handler looks for commands.
    if (IsCheat(inputField->text())) return;
    Send(inputField.get(), isForIngame ? &ChatManager::SendChatTextMessageToIngame : &ChatManager::SendChatTextMessageToMain);
}

void UIPopupChat::OnSendButton2Clicked() {
    Send(inputField2.get(), isForGuild ? &ChatManager::SendChatTextMessageToGuild : &ChatManager::SendChatTextMessageToSub);
}

void UIPopupChat::OnSendButton3Clicked() { Send(inputField3.get(), &ChatManager::SendChatTextMessageToGuild); }

// True means the line was used up and must not be sent. That holds for any text containing the
// command word: "hello /qa" empties the input and runs nothing, since "/qa" is not a grant. On the
// live project type the line is swallowed the same way, but no command is run.
bool UIPopupChat::IsCheat(const std::string& typed) {
    if (!HoldsDeveloperCommandWord(typed)) return false;
    const std::string text = typed; // the input's own text, cleared next
    if (engine::ui::InputField* field = inputField.get()) field->SetText("");
    if (ApplicationEx::EditorControllerData().ProjectType == ProjectType::LiveServer_Live) return true;
    // a command of any other form is taken and does nothing
    if (const std::optional<DeveloperCommand> command = ParseDeveloperCommand(text)) RunDeveloperCommand(*command);
    return true;
}

void UIPopupChat::OnScaleButtonClicked() {
    // A scale of 1 or more counts as full and goes to 0.5 with icon 1 (enlarge); anything smaller
    // goes to 1.0 with icon 0 (shrink).
    const bool wasFull = transform().localScale().x >= 1;
    const float scale = wasFull ? 0.5f : 1.0f;
    transform().SetLocalScale({scale, scale, 1});
    if (ui::Image* icon = sizeIcon.get(); icon && sizeSpriteList.size() >= 2)
        icon->SetSprite(sizeSpriteList[wasFull ? 1 : 0]);
}

void UIPopupChat::OnReportButtonClicked() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    OutgameController* controller = OutgameController::Instance();
    // The role is asked again at the click, since the buttons were shown or hidden by the role
    // known at opening.
    if (live && live->IsModerator() && controller) OutgameGuild::ShowReportPopup(*controller);
}

void UIPopupChat::OnChatBlockButtonClicked() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    OutgameController* controller = OutgameController::Instance();
    // The reverse of the report check: this popup is for players who are not moderators, and
    // without a network manager nothing opens.
    if (live && !live->IsModerator() && controller) OutgameGuild::ShowChatBlockPopup(*controller);
}

// The player's choice is recorded before the base Close, while the panel still counts as active; a
// call on a hidden panel is therefore not taken for the player's. Whatever the cause, the main
// screen gets its chat button back.
void UIPopupChat::Close() {
    // closed by the player (its close button, the back key); not by a lost connection or a battle's end
    if (!closingForDisconnect && !isForIngame && gameObject().activeInHierarchy()) OutgameChat::SetClosedByPlayer(true);
    UIPopup::Close();
    if (UIViewMain* view = UIViewMain::Instance()) view->SetChatButtonActive(true);
}

} // namespace game
