#include "game/ui/chat/UIPopupChatBlock.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/shell/Debug.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Title, two tab buttons (PLAYERS, BLOCKED), one column of rows per tab, the close button.
// A row: the name at its left, its two buttons on one place at its right (one shows).
namespace {

using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace layout;

struct ScreenSpec {
    const char* name;
    const char* title;
    const char* listTab;
    const char* first;
    const char* second;
};
const ScreenSpec kBlockScreen{"Chat Block Popup", "CHAT BLOCK", "BLOCKED", "BLOCK", "UNBLOCK"};

template <class Row> Row& MakeRow(ui::RectTransform& parent, const char* first, const char* second) {
    ui::RectTransform& rect = Box("Row", &parent.gameObject(), {860, 70});
    Fill(rect, kPanel);
    auto& row = rect.gameObject().template AddComponent<Row>();
    row.nicknameText = engine::Ref<ui::Text>(
        Label("Nickname Text", &rect.gameObject(), {560, 60}, {-140, 0}, 28, ui::TextAnchor::MiddleLeft));
    row.nicknameText->richText = true;
    ui::Button& a = TextButton("First Button", &rect.gameObject(), {320, 0}, first, {200, 60});
    ui::Button& b = TextButton("Second Button", &rect.gameObject(), {320, 0}, second, {200, 60});
    row.firstButton = engine::Ref<ui::Button>(a);
    row.secondButton = engine::Ref<ui::Button>(b);
    return row;
}

template <class Screen> Screen& BuildScreen(SceneObject& canvas, const ScreenSpec& spec) {
    auto& popup = PopupRoot<Screen>(canvas, spec.name, {960, 860});
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {800, 70}, {0, 380}, 44).SetText(spec.title);
    ui::Text* label = nullptr;
    LabelledButton("Players Tab Button", o, {-150, 300}, label, {280, 70})
        .onClick.AddListener(popup, [&popup] { popup.OnTabButtonClicked(0); });
    label->SetText("PLAYERS");
    LabelledButton("List Tab Button", o, {150, 300}, label, {280, 70})
        .onClick.AddListener(popup, [&popup] { popup.OnTabButtonClicked(1); });
    label->SetText(spec.listTab);
    auto column = [o](const char* name) -> ui::RectTransform& {
        ui::RectTransform& rows = Box(name, o, {880, 560}, {0, -10});
        auto& layout = rows.gameObject().AddComponent<ui::VerticalLayoutGroup>();
        layout.spacing = 6;
        return rows;
    };
    ui::RectTransform& users = column("User List");
    ui::RectTransform& bans = column("Ban List");
    popup.userListParentTransform = engine::Ref<ui::RectTransform>(users);
    popup.banListParentTransform = engine::Ref<ui::RectTransform>(bans);
    popup.userTab = engine::Ref<SceneObject>(users.gameObject());
    popup.banTab = engine::Ref<SceneObject>(bans.gameObject());
    popup.emptyChatBlockListText = engine::Ref<ui::Text>(Label("Empty Text", &bans.gameObject(), {800, 60}, {}, 30));
    popup.emptyChatBlockListText->SetText("-");
    popup.emptyChatBlockListText->gameObject().SetActive(false);
    TextButton("Close Button", o, {0, -370}, UiText("button_common_close"), {260, 80}).onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

const ChatManager* Chat() { return ChatManager::Instance(); }

std::string OwnId() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    return live && live->User() ? live->User()->PlayerId : std::string();
}

} // namespace

UIPopupChatBlock& BuildUIPopupChatBlock(SceneObject& canvas) {
    return BuildScreen<UIPopupChatBlock>(canvas, kBlockScreen);
}

// ---- rows ----------------------------------------------------------------------------------------------

namespace {

// The screen a row stands in, found up its parents.
template <class Screen> Screen* ScreenOf(const engine::Behaviour& row) {
    for (SceneObject* o = row.gameObject().parent(); o; o = o->parent())
        if (Screen* screen = o->GetComponent<Screen>()) return screen;
    return nullptr;
}

} // namespace

void ListItemChatPlayerBase::Show(const std::string& shownName, bool first) {
    SetLabel(nicknameText, shownName);
    if (ui::Button* b = firstButton.get()) b->gameObject().SetActive(first);
    if (ui::Button* b = secondButton.get()) b->gameObject().SetActive(!first);
}

void ListItemChatBlockPlayer::UpdateEntity(const std::string& playerId, const std::string& name, bool isBlocked) {
    id = playerId;
    nickname = name;
    Show(name, !isBlocked);
}
void ListItemChatBlockPlayer::OnBlockButtonClicked() {
    if (UIPopupChatBlock* screen = ScreenOf<UIPopupChatBlock>(*this)) screen->Block(id, nickname);
}
void ListItemChatBlockPlayer::OnUnblockButtonClicked() {
    if (UIPopupChatBlock* screen = ScreenOf<UIPopupChatBlock>(*this)) screen->UnBlock(id);
}

// ---- the screens ---------------------------------------------------------------------------------------

void UIPopupChatPlayers::Open() { Debug::LogWarning(ClassName() + " shouldn't be open without parameters"); }

void UIPopupChatPlayers::OpenWithValues(int tabId) {
    UIPopup::Open();
    OnTabButtonClicked(tabId);
}

void UIPopupChatPlayers::OnTabButtonClicked(int tabId) {
    currentTabId = tabId == 1 ? 1 : 0;
    if (SceneObject* o = userTab.get()) o->SetActive(currentTabId == 0);
    if (SceneObject* o = banTab.get()) o->SetActive(currentTabId == 1);
    Refresh();
}

void UIPopupChatPlayers::ClearRows(const engine::Ref<ui::RectTransform>& parent) {
    ui::RectTransform* rect = parent.get();
    if (!rect) return;
    for (const auto& child : rect->gameObject().children())
        if (!child->IsDestroyed() && child->name() == "Row") engine::Destroy(*child);
}

std::string UIPopupChatBlock::ShownName(const std::string& storedNickname) {
    const size_t first = storedNickname.find('>');
    const size_t second = first == std::string::npos ? first : storedNickname.find('>', first + 1);
    return second == std::string::npos ? storedNickname : storedNickname.substr(second + 1);
}

void UIPopupChatBlock::Refresh() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const ChatBlockInfoListModel* blocks = live ? live->ChatBlockInfo() : nullptr;
    auto blocked = [blocks](const std::string& id) {
        if (blocks)
            for (const auto& entry : blocks->ChatBlockList)
                if (entry.Id == id) return true;
        return false;
    };
    if (currentTabId == 0) {
        ClearRows(userListParentTransform);
        const std::string own = OwnId();
        if (const ChatManager* chat = Chat(); chat && userListParentTransform)
            for (const auto& [id, name] : chat->RecentPlayers) {
                if (id == own) continue;
                auto& row = MakeRow<ListItemChatBlockPlayer>(*userListParentTransform, kBlockScreen.first, kBlockScreen.second);
                row.UpdateEntity(id, name, blocked(id));
                row.firstButton->onClick.AddListener(row, [&row] { row.OnBlockButtonClicked(); });
                row.secondButton->onClick.AddListener(row, [&row] { row.OnUnblockButtonClicked(); });
            }
        return;
    }
    ClearRows(banListParentTransform);
    const bool empty = !blocks || blocks->ChatBlockList.empty();
    if (ui::Text* text = emptyChatBlockListText.get()) text->gameObject().SetActive(empty);
    if (empty || !banListParentTransform) return;
    for (const auto& entry : blocks->ChatBlockList) {
        auto& row = MakeRow<ListItemChatBlockPlayer>(*banListParentTransform, kBlockScreen.first, kBlockScreen.second);
        row.UpdateEntity(entry.Id, ShownName(entry.Nickname), true);
        row.firstButton->onClick.AddListener(row, [&row] { row.OnBlockButtonClicked(); });
        row.secondButton->onClick.AddListener(row, [&row] { row.OnUnblockButtonClicked(); });
    }
}

void UIPopupChatBlock::Block(const std::string& playerId, const std::string& name) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    engine::Ref<UIPopupChatBlock> self(*this);
    OutgameChat::AddChatBlockList(*controller, playerId, name, [self] {
        if (UIPopupChatBlock* p = self.get()) p->Refresh();
    });
}

void UIPopupChatBlock::UnBlock(const std::string& playerId) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    engine::Ref<UIPopupChatBlock> self(*this);
    OutgameChat::RemoveChatBlockList(*controller, playerId, [self] {
        if (UIPopupChatBlock* p = self.get()) p->Refresh();
    });
}

} // namespace game
