/*
 * Fills and runs the two-tab mail box from the mail lists held by ServerNetworkManager. Choosing a
 * tab stores its id, then rebuilds that tab's rows and scrolls them to the top; refreshing,
 * receive all and scrolling all follow the stored id. Rows are destroyed and made anew on each
 * refresh, so nothing should hold on to one. Closing may also start a sync of the player data.
 */
#include "game/ui/mail/UIPopupInbox2.h"

#include <cmath>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerMail.h"
#include "game/shell/Debug.h"
#include "game/ui/common/UITab.h"
#include "game/ui/mail/ListItemPost.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupGenericInfo.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Removes only objects that carry the row component, hidden ones included, so other children of
// the list stay.
template <class Row> void ClearRows(const engine::Ref<engine::ui::RectTransform>& parent) {
    if (!parent) return;
    for (Row* old : parent->gameObject().template GetComponentsInChildren<Row>(true)) engine::Destroy(old->gameObject());
}

// One row per mail that has a second left, made from the template; the number of rows made.
template <class Row, class List>
int BuildRows(const List& mails, const engine::Ref<engine::ui::RectTransform>& parent, const std::string& prefab) {
    int made = 0;
    if (!parent) return made;
    for (const auto& mail : mails) {
        // Below one whole second counts as expired: 0.9 seconds left is cut to 0 and the mail gets
        // no row.
        if (UIPopupInbox2::RemainingSeconds(mail.ExpiredTime) < 1) continue;
        engine::SceneObject* object = engine::Resources::Instantiate(prefab, &parent->gameObject());
        Row* row = object ? object->GetComponent<Row>() : nullptr;
        if (!row) {
            // A bad template would fail for every mail alike, so the loop ends after one log line.
            Debug::LogError("UIPopupInbox2: the row template \"" + prefab + "\" has no mail row");
            if (object) engine::Destroy(*object);
            break;
        }
        if (object->parent() != &parent->gameObject()) object->SetParent(&parent->gameObject(), false);
        row->UpdateEntity(mail.Id, mail.Message, mail.ExpiredTime, mail.AttachedItem);
        ++made;
    }
    return made;
}

} // namespace

UIPopupInbox2* UIPopupInbox2::Instance() {
    if (UIPopupInbox2* stored = instance_.get()) return stored;
    if (UIPopupInbox2* found = engine::FindObjectOfType<UIPopupInbox2>(true)) {
        instance_ = engine::Ref<UIPopupInbox2>(*found);
        return found;
    }
    return nullptr;
}

void UIPopupInbox2::Awake() {
    instance_ = engine::Ref<UIPopupInbox2>(*this);
}

int64_t UIPopupInbox2::RemainingSeconds(double expiredTime) {
    const double now = std::floor(UIViewMain::NowMilliseconds() / 1000);
    const double left = std::trunc(expiredTime - now);
    // An infinite expiry never runs out, while NaN fails the comparison and counts as long
    // expired.
    if (!std::isfinite(left)) return left > 0 ? INT64_MAX : INT64_MIN;
    // The bounds lie just inside the int64_t range, because casting a double outside it is
    // undefined behaviour.
    return static_cast<int64_t>(std::clamp(left, -9.0e18, 9.0e18));
}

void UIPopupInbox2::Open() { Debug::LogWarning("UIPopupInbox2 shouldn't be open without parameters"); }

void UIPopupInbox2::OpenWithValues(int32_t tabId) {
    // The qualified call reaches the base's opening; a plain Open() would end in the override
    // above, which only logs.
    UIPopup::Open();
    OnTabButtonClicked(tabId);
}

void UIPopupInbox2::OnTabButtonClicked(int32_t tabId) {
    // Has to be set before Refresh and FocusItems, which both read it to pick their list.
    currentTabId = tabId;
    if (UITab* tab = uiTab.get()) tab->OnTabButton(tabId);
    Refresh();
    FocusItems();
}

void UIPopupInbox2::Refresh() {
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (currentTabId == 0) {
        SetShown(noItemText, RebuildPostRows(listParentTransform, listItemPostPrefab) == 0);
    } else {
        // Any id other than 0 lands here. The other tab's rows stay as they were until that tab is
        // chosen.
        ClearRows<ListItemSystemPost>(systemPostListParentTransform);
        const bool empty = !backend || backend->systemPost.MailList.empty();
        if (!empty) SetShown(systemPostNoItemText, false);
        const int made = empty ? 0
                               : BuildRows<ListItemSystemPost>(backend->systemPost.MailList, systemPostListParentTransform,
                                                               listItemSystemPostPrefab);
        // Decided again from the rows made: three stored mails that have all expired give 0, and
        // the text comes back.
        SetShown(systemPostNoItemText, made == 0);
    }
}

int UIPopupInbox2::RebuildPostRows(const engine::Ref<engine::ui::RectTransform>& parent, const std::string& prefab) {
    ClearRows<ListItemPost>(parent);
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || backend->post.MailList.empty()) return 0;
    return BuildRows<ListItemPost>(backend->post.MailList, parent, prefab);
}

void UIPopupInbox2::OnReceiveAllButtonClick() {
    // Both tabs share one time stamp, so changing tabs does not lift the block.
    if (UIViewMain::BlockIfWithin500(lastClickTimeStampMilliseconds)) return;
    if (currentTabId == 0) OutgameMail::RequestAttachedItemAll();
    else OutgameMail::RequestAttachedItemSystemMailItemAll();
}

void UIPopupInbox2::FocusItems() {
    StartCoroutine(FocusListToTop(currentTabId == 0 ? listParentTransform : systemPostListParentTransform));
}

bool UIPopupInbox2::baseClose() {
    if (!CanClose()) return false;
    UIPopup::Close();
    for (const auto& scroll : {scrollRect, systemPostScrollRect})
        if (engine::ui::ScrollRect* view = scroll.get()) view->SetVerticalNormalizedPosition(0);
    // Reached only once the popup may close, so a refused close keeps the request for the next
    // try.
    if (_isSyncInventory)
        if (OutgameController* controller = OutgameController::Instance()) controller->SyncPlayerData(false, "InboxUpdate");
    _isSyncInventory = false;
    return true;
}

void UIPopupInbox2::Close() {
    if (!baseClose()) return;
    if (UIViewMain* view = UIViewMain::Instance()) {
        view->Refresh();
        view->ShowRightTopContent();
    }
}

void UIPopupInbox2::CloseWithOutShowRightTopContent() {
    if (!baseClose()) return;
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

} // namespace game
