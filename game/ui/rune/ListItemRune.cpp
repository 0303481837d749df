/*
 * Fills the rune screen's rows and slots and passes their taps back to UIPopupRune by rune id.
 * Each UpdateEntity writes the labels and buttons from the caller's values and keeps what the tap
 * handlers need later. List rows share Bind for the common part and reach the popup through
 * ShownPopup, which yields null while it is hidden. Merge rows also track a press over several
 * frames, from OnPointerDown through Update to OnPointerUp.
 */
#include "game/ui/rune/ListItemRune.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/rune/RuneText.h"
#include "game/ui/rune/UIPopupRune.h"

namespace game {

using gear::Interactable;
using gear::Show;
using gear::ShowButton;

namespace {

// Null when the balance manager is absent or the id is unknown, so callers test the result before
// reading it.
const RuneBalanceInfoModel* BalanceRow(const std::string& id) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    return balance ? balance->RuneBalanceInfo.FindById(id).get() : nullptr;
}

// Switches the image's whole scene object on or off, not just the picture.
void ShowImage(const engine::Ref<engine::ui::Image>& image, bool shown) {
    if (image) Show(engine::Ref<engine::SceneObject>(image->gameObject()), shown);
}

bool AlertShown() {
    for (UIPopupAlert* alert : engine::FindObjectsOfType<UIPopupAlert>(false))
        if (alert && alert->gameObject().activeInHierarchy()) return true;
    return false;
}

} // namespace

// ---- the list rows -----------------------------------------------------------------------------------

UIPopupRune* ListItemRuneBase::ShownPopup() {
    UIPopupRune* popup = engine::FindObjectOfType<UIPopupRune>(true);
    // The popup found may be hidden, so its active state decides whether a tap reaches it.
    return popup && popup->gameObject().activeInHierarchy() ? popup : nullptr;
}

void ListItemRuneBase::Bind(const std::string& runeId, const std::string& rankString, int32_t runeRank, RuneType runeType,
                            int32_t level, bool isMaxLevel, int32_t count) {
    // Stored for the tap handlers, which send this id to the popup.
    id = runeId;
    rank = runeRank;
    type = runeType;
    gear::SetSprite(runeIcon, rune::IconPath(runeType, runeRank));
    SetLabel(rankInfoText, rankString);
    SetLabel(countInfoText, Format("x{0}", count));
    const std::string name = rune::Name(runeId);
    // Level 12 gives "Lv.12" with the name on the next line; at the maximum the number is replaced
    // by "MAX".
    SetLabel(runeNameAndLevelText, isMaxLevel ? "Lv.MAX\n" + name : Format("Lv.{0}\n{1}", level, name));
}

void ListItemRune::UpdateEntity(const std::string& runeId, const std::string& rankString, int32_t runeRank, RuneType runeType,
                                int32_t level, bool isMaxLevel, int32_t itemCount, bool isEquipment, bool available) {
    Bind(runeId, rankString, runeRank, runeType, level, isMaxLevel, itemCount);
    isAvailable = available;
    // Remembered so that UpdateAvailableStatus can judge availability later without being given
    // the count again.
    count = itemCount;
    Interactable(equipButton, available);
    // The equip button and the equipped marker are never shown together: isEquipment picks one of
    // them.
    ShowButton(equipButton, !isEquipment);
    Show(equipedButton, isEquipment);
}

void ListItemRune::UpdateAvailableStatus(bool available) {
    // A row with no copies stays unavailable here whatever the caller passes.
    const bool now = available && count > 0;
    // An unchanged state returns early and leaves the button alone.
    if (now == isAvailable) return;
    isAvailable = now;
    Interactable(equipButton, now);
}

void ListItemRune::OnEquipButtonClicked() {
    // Availability is tested again, so a call that does not come through the disabled button has
    // no effect.
    if (UIPopupRune* popup = ShownPopup(); popup && isAvailable) popup->AddRuneToEquipSlot(id);
}

// Leaves the press state alone, so refreshing a row in mid-hold does not end the hold. If the
// refresh makes the row unavailable, OnAddButtonClicked stops the adding.
void ListItemRuneMerge::UpdateEntity(const std::string& runeId, const std::string& rankString, int32_t runeRank, RuneType runeType,
                                     int32_t level, bool isMaxLevel, int32_t spare, bool available) {
    Bind(runeId, rankString, runeRank, runeType, level, isMaxLevel, spare);
    isAvailable = available;
    Interactable(addButton, available);
}

void ListItemRuneMerge::OnPointerDown() {
    // Nothing is added on the press itself; the first repeat is timed from here.
    lastTime = engine::Time::realtimeSinceStartup();
    isPressed = true;
    isPointUpActionEnabled = true;
}

// Adds one rune each time more than kRepeatSeconds has passed since the press or the last repeat,
// at most once per frame. A hold of 0.25 seconds at a high frame rate adds about two runes, and a
// long frame is not made up for with extra adds.
void ListItemRuneMerge::Update() {
    if (!isPressed) return;
    const double now = engine::Time::realtimeSinceStartup();
    if (now - lastTime <= kRepeatSeconds) return;
    OnAddButtonClicked();
    lastTime = now;
    // Once a repeat has fired, the release must not add one more.
    isPointUpActionEnabled = false;
}

void ListItemRuneMerge::OnPointerUp() {
    // A short tap, say 0.05 seconds, ends before the first repeat and adds its one rune here. A
    // release with no press before it does nothing.
    if (isPressed && isPointUpActionEnabled) OnAddButtonClicked();
    isPressed = false;
    isPointUpActionEnabled = false;
}

void ListItemRuneMerge::OnAddButtonClicked() {
    // The alert test stops a held button from adding more runes behind an open alert.
    if (!isAvailable || AlertShown()) return;
    if (UIPopupRune* popup = ShownPopup()) popup->AddRuneToMergeSlot(id);
}

// Takes no availability flag: a row that is not selected can be picked whatever its count.
void ListItemRuneUpgrade::UpdateEntity(const std::string& runeId, const std::string& rankString, int32_t runeRank, RuneType runeType,
                                       int32_t level, bool isMaxLevel, int32_t itemCount, bool isSelected) {
    Bind(runeId, rankString, runeRank, runeType, level, isMaxLevel, itemCount);
    ShowButton(selectButton, !isSelected);
    Show(selectedButton, isSelected);
}

void ListItemRuneUpgrade::OnSelectButtonClicked() {
    if (UIPopupRune* popup = ShownPopup()) popup->SelectForRuneUpgrade(id);
}

void ListItemRuneConvert::UpdateEntity(const std::string& runeId, const std::string& rankString, int32_t runeRank, RuneType runeType,
                                       int32_t level, bool isMaxLevel, int32_t itemCount, bool available, bool isSelected) {
    Bind(runeId, rankString, runeRank, runeType, level, isMaxLevel, itemCount);
    isAvailable = available;
    // Availability controls whether the button reacts, selection whether it or the selected marker
    // is shown.
    Interactable(selectButton, available);
    ShowButton(selectButton, !isSelected);
    Show(selectedButton, isSelected);
}

void ListItemRuneConvert::OnSelectButtonClicked() {
    if (UIPopupRune* popup = ShownPopup(); popup && isAvailable) popup->SelectForRuneConvert(id);
}

// ---- the slots ---------------------------------------------------------------------------------------

void ListItemRuneSlot::UpdateEntity(bool isLock, int32_t unlockFloor, bool isInSlot, const std::string& rankString, int32_t level,
                                    const std::string& id, float statValue) {
    // A locked slot takes priority over isInSlot: its contents are blanked and the cover names the
    // floor that opens it. unlockFloor is used in this branch alone.
    if (isLock) {
        SetLabel(rankInfoText, "");
        SetLabel(levelText, "");
        SetLabel(targetRuneStatValueText, "");
        ShowImage(thumbnailImage, false);
        ShowButton(removeButton, false);
        SetLabel(lockText, Format(UiText("unlock_at_rune_dungeon_floor"), unlockFloor));
        Show(lockCover, true);
        return;
    }
    Show(lockCover, false);
    if (isInSlot) {
        // Icon and stat wording depend on the rune's type and rank from the balance table; rank
        // text, level and stat value come from the caller.
        if (const RuneBalanceInfoModel* row = BalanceRow(id)) {
            gear::SetSprite(thumbnailImage, rune::IconPath(row->Type, row->Rank));
            SetLabel(targetRuneStatValueText, rune::StatLine(row->Type, statValue));
        }
        SetLabel(rankInfoText, rankString);
        SetLabel(levelText, Format("Lv.{0}", level));
        ShowImage(thumbnailImage, true);
        ShowButton(removeButton, true);
    } else {
        SetLabel(rankInfoText, "");
        SetLabel(levelText, "");
        SetLabel(targetRuneStatValueText, "");
        ShowImage(thumbnailImage, false);
        ShowButton(removeButton, false);
    }
    // Stored for an empty slot too, replacing the id of a rune that was there before.
    runeId = id;
}

void ListItemRuneSlot::OnRemoveButtonClick() {
    // An empty id means there is nothing to remove.
    if (runeId.empty()) return;
    // Slots do not derive from ListItemRuneBase, so they look the popup up directly and do not
    // test whether it is shown.
    if (UIPopupRune* popup = engine::FindObjectOfType<UIPopupRune>(true)) popup->RemoveRuneFromEquipSlot(runeId);
}

void ListItemRuneMergeSlot::UpdateEntity(bool isInSlot, const std::string& rankString, const std::string& id) {
    if (isInSlot) {
        // The sprite is set before the image is shown below, so the previous rune's icon does not
        // reappear.
        if (const RuneBalanceInfoModel* row = BalanceRow(id)) gear::SetSprite(thumbnailImage, rune::IconPath(row->Type, row->Rank));
        SetLabel(rankInfoText, rankString);
    } else {
        SetLabel(rankInfoText, "");
    }
    ShowImage(thumbnailImage, isInSlot);
    ShowButton(removeButton, isInSlot);
    // Kept for OnRemoveButtonClick, which names the rune to take out by id and not by slot
    // position.
    runeId = id;
}

void ListItemRuneMergeSlot::OnRemoveButtonClick() {
    if (runeId.empty()) return;
    if (UIPopupRune* popup = engine::FindObjectOfType<UIPopupRune>(true)) popup->RemoveRuneFromMergeSlot(runeId);
}

} // namespace game
