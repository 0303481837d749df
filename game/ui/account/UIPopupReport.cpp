/*
 * Lists recent chat players and current bans on two tabs, and lets a moderator report, lift a ban
 * or read a log. Each row keeps its player's id and passes a press to the owning popup, which
 * calls the matching OutgameChat request. When a report or cancel completes, Refresh destroys the
 * rows of the current tab and builds them again from ChatManager and the backend's ban list. Rows
 * are therefore throwaway views, and no state should be kept in them.
 */
#include "game/ui/account/UIPopupReport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/shell/Debug.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/common/UITab.h"
#include "game/ui/popup/UIPopupGenericInfo.h"

namespace game {

namespace {

constexpr engine::Vector2 kListSize{1300, 600};
constexpr float kRowHeight = 110;

// Creates a masked, vertically scrolling view and returns its content, not the view itself. Rows
// are added to the content, and the view is reached as its parent, which the popup's builder
// relies on for the tab contents.
engine::ui::RectTransform& ScrollList(const std::string& name, engine::SceneObject* parent) {
    using namespace layout;
    engine::ui::RectTransform& view = Box(name, parent, kListSize, {0, -40});
    TakePointer(view);
    auto& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
    view.gameObject().AddComponent<engine::ui::RectMask2D>();
    engine::ui::RectTransform& content = Box("Content", &view.gameObject(), kListSize);
    // Anchors and pivot sit on the top edge, so the content spans the width of the view and grows
    // downward from its top as rows are added. The zero sizeDelta then means exactly the view's
    // width.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 0};
    auto& rows = content.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    rows.spacing = 10;
    scroll.content = engine::Ref<engine::ui::RectTransform>(content);
    scroll.horizontal = false;
    return content;
}

// One row: the name, the id, the ban state, and the buttons its list offers.
ListItemReport& Row(UIPopupReport& popup, engine::ui::RectTransform& list, const std::string& id,
                    const std::string& name, bool banned, bool banList) {
    using namespace layout;
    engine::ui::RectTransform& rect = Box("Report Row " + id, &list.gameObject(), {kListSize.x, kRowHeight});
    Fill(rect, kDim);
    engine::SceneObject* o = &rect.gameObject();
    auto& row = o->AddComponent<ListItemReport>();
    row.id = id;
    row.isBanned = banned;
    // The way back to the popup for the row's buttons; they look it up at each press and do
    // nothing if it is gone.
    row.owner = engine::Ref<UIPopupReport>(popup);
    row.nameText = engine::Ref<engine::ui::Text>(Label("Name Text", o, {420, 50}, {-420, 20}, 30));
    row.nameText->SetText(name);
    row.idText = engine::Ref<engine::ui::Text>(Label("Id Text", o, {420, 40}, {-420, -30}, 22));
    row.idText->SetText(id);
    row.stateText = engine::Ref<engine::ui::Text>(Label("State Text", o, {200, 50}, {-60, 0}, 26));
    row.stateText->SetText(banned ? "BAN" : "");
    // One pointer serves both buttons of the row. Each LabelledButton call redirects it, so a
    // caption has to be set before the next button is made.
    engine::ui::Text* label = nullptr;
    if (banList) {
        LabelledButton("Report Cancel Button", o, {260, 0}, label, {220, 80})
            .onClick.AddListener(row, [&row] { row.OnReportCancelButton(); });
        label->SetText("Cancel");
    } else {
        LabelledButton("Report Button", o, {260, 0}, label, {220, 80})
            .onClick.AddListener(row, [&row] { row.OnReportButton(); });
        label->SetText("Report");
    }
    // Offered in both lists. At x 510 and 220 wide it covers 400 to 620 from the row's centre,
    // which stays inside the half width of 650 and clears the button at 260, whose right edge is
    // at 370.
    LabelledButton("Chat Log Button", o, {510, 0}, label, {220, 80})
        .onClick.AddListener(row, [&row] { row.OnChatLogButton(); });
    label->SetText("Log");
    return row;
}

// Outside a frame a destruction happens at once and changes the children: they are gathered first.
void ClearRows(engine::ui::RectTransform* list) {
    if (!list) return;
    std::vector<engine::SceneObject*> rows;
    // Children already marked as destroyed can still be in the list when two refreshes fall into
    // one frame; skipping them avoids destroying a row twice.
    for (auto& child : list->gameObject().children())
        if (child && !child->IsDestroyed()) rows.push_back(child.get());
    for (engine::SceneObject* row : rows) engine::Destroy(*row);
}

// Drops the fraction, so 12.9 becomes "12"; std::to_string on the double itself would give
// "12.900000".
std::string BanTimeText(double banTime) {
    return std::to_string(static_cast<long long>(std::floor(banTime)));
}

} // namespace

// ---- layout --------------------------------------------------------------------------------------------
// The title, the two tabs, the recent-player list and the ban list (one shown at a time), and Close.
UIPopupReport& BuildUIPopupReport(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupReport>(canvas, "Report Popup", {1500, 960});
    engine::SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {1200, 80}, {0, 420}, 44).SetText("Report");

    auto& tab = o->AddComponent<UITab>();
    popup.uiTab = engine::Ref<UITab>(tab);
    engine::ui::RectTransform& users = ScrollList("User List", o);
    engine::ui::RectTransform& bans = ScrollList("Ban List", o);
    popup.userListParentTransform = engine::Ref<engine::ui::RectTransform>(users);
    popup.banListParentTransform = engine::Ref<engine::ui::RectTransform>(bans);
    // The order here, the order of tabContents and the tab ids must agree: index 0 is the recent
    // players and index 1 the bans.
    const char* names[] = {"Recent", "Bans"};
    for (int i = 0; i < 2; ++i) {
        engine::ui::Text* label = nullptr;
        engine::ui::Button& button =
            LabelledButton(std::string("Tab Button ") + names[i], o, {-170.0f + 340.0f * i, 320}, label);
        label->SetText(names[i]);
        // The index is captured by value because the loop variable is gone by the time the button
        // is pressed.
        button.onClick.AddListener(popup, [&popup, i] { popup.OnTabButtonClicked(i); });
        tab.tabButtons.push_back({engine::Ref<engine::ui::Image>(*button.gameObject().GetComponent<engine::ui::Image>()),
                                  engine::Ref<engine::ui::Text>(*label),
                                  {}});
    }
    // each list's scroll view is its tab's content
    tab.tabContents = {engine::Ref<engine::SceneObject>(*users.gameObject().parent()),
                       engine::Ref<engine::SceneObject>(*bans.gameObject().parent())};
    TextButton("Close Button", o, {0, -410}, UiText("button_common_cancel")).onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------

void ListItemReport::OnReportButton() {
    if (UIPopupReport* popup = owner.get()) popup->Report(id);
}
void ListItemReport::OnReportCancelButton() {
    if (UIPopupReport* popup = owner.get()) popup->ReportCancel(id);
}
void ListItemReport::OnChatLogButton() {
    if (UIPopupReport* popup = owner.get()) popup->ShowChatLog(id);
}

void UIPopupReport::Open() { Debug::LogWarning("UIPopupReport: opened without a tab; use OpenWithValues"); }

// Opens first, then goes through the same path as a tab press, so the rows are rebuilt at every
// opening.
void UIPopupReport::OpenWithValues(int tabId) {
    UIPopup::Open();
    OnTabButtonClicked(tabId);
}

void UIPopupReport::OnTabButtonClicked(int tabId) {
    // Any id other than 1 falls back to the recent players, so -1 or 7 gives 0. It must be set
    // first, as both Refresh and FocusItems read it.
    currentTabId = tabId == 1 ? 1 : 0;
    if (UITab* tab = uiTab.get()) tab->OnTabButton(currentTabId);
    Refresh();
    // Comes after Refresh so that the scroll to the top applies to the rebuilt list.
    FocusItems();
}

void UIPopupReport::FocusItems() {
    StartCoroutine(FocusListToTop(currentTabId == 0 ? userListParentTransform : banListParentTransform));
}

void UIPopupReport::Refresh() {
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const ChatBanInfoListModel* bans = backend ? backend->ChatBanInfo() : nullptr;
    // Without a backend or ban list nobody counts as banned. The list is searched again for each
    // player, so the cost is recent players times bans.
    auto banned = [bans](const std::string& id) {
        return bans && std::any_of(bans->BanList.begin(), bans->BanList.end(),
                                   [&id](const ChatBanInfoModel& ban) { return ban.Id == id; });
    };
    if (currentTabId == 0) {
        engine::ui::RectTransform* list = userListParentTransform.get();
        // Clearing comes before the checks for missing data, so if there is no chat manager the
        // tab ends up empty instead of showing old rows.
        ClearRows(list);
        const ChatManager* chat = ChatManager::Instance();
        const UserModel* user = ServerNetworkManager::LiveUser();
        // Used to leave the player's own entry out of the list. With no live user it is empty, and
        // then nobody with a real id is left out.
        const std::string own = user ? user->PlayerId : std::string();
        if (!list || !chat) return;
        for (const auto& [id, name] : chat->RecentPlayers)
            if (id != own) Row(*this, *list, id, name, banned(id), false);
        return;
    }
    engine::ui::RectTransform* list = banListParentTransform.get();
    ClearRows(list);
    if (!list || !bans) return;
    // A ban row shows the ban's time where the other list shows a name. Its banned flag is true by
    // definition, and the last argument gives it Cancel in place of Report.
    for (const ChatBanInfoModel& ban : bans->BanList) Row(*this, *list, ban.Id, BanTimeText(ban.BanTime), true, true);
}

void UIPopupReport::Report(const std::string& id) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    // The request may finish after the popup is destroyed, so the callback checks a Ref. It
    // refreshes whichever tab is open at that moment, not the one the report was sent from.
    engine::Ref<UIPopupReport> self(*this);
    OutgameChat::ReportChatViolenceUser(*controller, id, [self] {
        if (UIPopupReport* p = self.get()) p->Refresh();
    });
}

void UIPopupReport::ReportCancel(const std::string& id) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    // Held for the same reason as in Report; on the bans tab the refresh removes the row once the
    // backend's list no longer has the id.
    engine::Ref<UIPopupReport> self(*this);
    OutgameChat::RequestReportCancel(*controller, id, [self] {
        if (UIPopupReport* p = self.get()) p->Refresh();
    });
}

void UIPopupReport::ShowChatLog(const std::string& id) {
    // Needs no callback to this popup, since reading a log changes neither list.
    if (OutgameController* controller = OutgameController::Instance()) OutgameChat::ShowChatLog(*controller, id);
}

} // namespace game
