/*
 * Shows the notice board from the backend's notice list: a row per notice on one side, the
 * selected notice's body on the other. Opening selects the first notice; a click on a row goes
 * through the popup's SelectNotice, which stores the id and calls Refresh. Refresh does all the
 * drawing and also moves the stored last-read time forward, so it is more than a repaint.
 */
#include "game/ui/mail/UIPopupNotice.h"

#include <cmath>

#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/Debug.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupGenericInfo.h"

namespace game {

UIPopupNotice* UIPopupNotice::Instance() {
    if (UIPopupNotice* stored = instance_.get()) return stored;
    if (UIPopupNotice* found = engine::FindObjectOfType<UIPopupNotice>(true)) {
        instance_ = engine::Ref<UIPopupNotice>(*found);
        return found;
    }
    return nullptr;
}

void UIPopupNotice::Awake() { instance_ = engine::Ref<UIPopupNotice>(*this); }

void UIPopupNotice::Open() {
    UIPopup::Open();
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // Runs before Refresh, which compares each notice with selectedId to find the body to show. An
    // earlier choice is not kept across openings.
    if (backend && !backend->noticeList.empty()) selectedId = backend->noticeList.front().Id;
    Refresh();
    FocusItems();
}

void UIPopupNotice::Refresh() {
    // Comes before the check for an empty list, so that no old rows stay beside the message.
    if (engine::ui::RectTransform* parent = noticeListParentTransform.get())
        for (ListItemNotice* old : parent->gameObject().GetComponentsInChildren<ListItemNotice>(true))
            engine::Destroy(old->gameObject());
    int64_t lastRead = engine::Prefs::GetInt(kLastReadKey, 0);
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || backend->noticeList.empty()) {
        if (contentTitle) contentTitle->SetText(UiText("Notice_Is_Not_Registered"));
        return;
    }
    const double now = UIViewMain::NowMilliseconds() / 1000;
    for (const NoticeModel& notice : backend->noticeList) {
        // Raises the mark to the newest time met: with 100 stored and notices of 300 and 200, it
        // writes 300 and skips 200.
        if (lastRead < notice.TimeSeconds) {
            engine::Prefs::SetInt(kLastReadKey, notice.TimeSeconds);
            lastRead = notice.TimeSeconds;
        }
        const bool selected = notice.Id == selectedId;
        if (selected && contentTitle) contentTitle->SetText(notice.ContentText);
        // The distance counts both ways, so a notice dated slightly ahead of the device clock is
        // new as well.
        const bool isNew = std::fabs(now - static_cast<double>(notice.TimeSeconds)) <= kNewSeconds;
        engine::ui::RectTransform* parent = noticeListParentTransform.get();
        // Goes on without a list, so the body text and the last-read time are still updated.
        if (!parent) continue;
        engine::SceneObject* object = engine::Resources::Instantiate(listItemNoticePrefab, &parent->gameObject());
        ListItemNotice* row = object ? object->GetComponent<ListItemNotice>() : nullptr;
        if (!row) {
            Debug::LogError("UIPopupNotice: the row template \"" + listItemNoticePrefab + "\" has no notice row");
            if (object) engine::Destroy(*object);
            return;
        }
        if (object->parent() != &parent->gameObject()) object->SetParent(&parent->gameObject(), false);
        row->UpdateEntity(notice.Id, notice.TimeText, notice.TitleText, isNew, selected);
    }
}

void UIPopupNotice::SelectNotice(const std::string& id) {
    selectedId = id;
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    for (const NoticeModel& notice : backend->noticeList) {
        if (notice.Id != id) continue;
        engine::Prefs::SetInt(kLastReadKey, notice.TimeSeconds);
        // On a click, id refers to the noticeId inside the clicked row, and Refresh destroys that
        // row. Nothing may read id after this call; selectedId holds its own copy.
        Refresh();
        return;
    }
}

// Scrolls the body, not the list of titles, back to its top.
void UIPopupNotice::FocusItems() { StartCoroutine(FocusListToTop(contentParent)); }

void UIPopupNotice::Close() {
    if (!CanClose()) return;
    UIPopup::Close();
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

void ListItemNotice::UpdateEntity(const std::string& id, const std::string& date, const std::string& title, bool isNew,
                                  bool isSelected) {
    if (titleText) titleText->SetText(title);
    if (dateText) dateText->SetText(date);
    if (newBdage && newBdage->activeSelf() != isNew) newBdage->SetActive(isNew);
    // Without the atlas the old sprite stays; an atlas that lacks the name clears it.
    if (background && backgroundSpriteList.size() >= 2)
        if (const auto* atlas = engine::ui::Sprites::FindAtlas("UI"))
            background->sprite = atlas->Has(backgroundSpriteList[isSelected ? 1 : 0])
                                     ? atlas->GetSprite(backgroundSpriteList[isSelected ? 1 : 0])
                                     : std::nullopt;
    // The selected row cannot be clicked, so choosing it again does not rebuild the list.
    if (listItemButton) listItemButton->SetInteractable(!isSelected);
    noticeId = id;
}

void ListItemNotice::OnListItemClicked() {
    UIPopupNotice* popup = UIPopupNotice::Instance();
    // Ignores a click that arrives while the popup is hidden.
    if (!popup || !popup->gameObject().activeInHierarchy()) return;
    popup->SelectNotice(noticeId);
}

} // namespace game
