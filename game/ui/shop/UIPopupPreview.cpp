/*
 * Builds the costume preview popup and drives the character shown in it. OpenWithValues sorts the
 * costume ids into bodies and weapons, hands the visual paths to the character and keeps the
 * matching thumbnail paths here in the same order. The step methods move the character first and
 * then show the thumbnail at the index it reports, so the two orders must stay equal. Close resets
 * and hides the character, and the next opening uses it again.
 */
#include "game/ui/shop/UIPopupPreview.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/PreviewCharactor.h"
#include "game/shell/Debug.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// The headline, the preview character in the middle, under it the body and the weapon controls
// (previous, thumbnail, next), and Close.
namespace {

// Builds one row of previous button, thumbnail and next button for either kind; body selects which
// pair of popup handlers the buttons call. The thumbnail reference is an output: it is bound to
// the picture created here, so the popup can change its sprite later.
engine::SceneObject& Stepper(const char* name, engine::SceneObject* o, float y, engine::Ref<engine::ui::Image>& thumbnail,
                             UIPopupPreview& popup, bool body) {
    using namespace layout;
    engine::ui::RectTransform& row = Box(name, o, {700, 120}, {0, y});
    engine::ui::Text* label = nullptr;
    LabelledButton("Previous Button", &row.gameObject(), {-250, 0}, label, {140, 100}).onClick.AddListener(popup, [&popup, body] {
        body ? popup.OnPreviousBodyClicked() : popup.OnPreviousWeaponClicked();
    });
    // LabelledButton hands back the new button's text through label, so the arrow has to be set
    // before the next call replaces the pointer.
    label->SetText("<");
    engine::ui::Image& picture = Fill(Box("Thumbnail", &row.gameObject(), {100, 100}), engine::Color::white());
    // The picture is display only and should not catch pointer input.
    picture.raycastTarget = false;
    thumbnail = engine::Ref<engine::ui::Image>(picture);
    LabelledButton("Next Button", &row.gameObject(), {250, 0}, label, {140, 100}).onClick.AddListener(popup, [&popup, body] {
        body ? popup.OnNextBodyClicked() : popup.OnNextWeaponClicked();
    });
    label->SetText(">");
    return row.gameObject();
}

} // namespace

UIPopupPreview& BuildUIPopupPreview(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupPreview>(canvas, "Preview Popup", {900, 1000});
    engine::SceneObject* o = &popup.gameObject();
    popup._headlineText = engine::Ref<engine::ui::Text>(Label("Headline Text", o, {840, 80}, {0, 430}, 44));
    popup._bodyInfoUIs = engine::Ref<engine::SceneObject>(Stepper("Body Info", o, -200, popup._bodyThumbnail, popup, true));
    popup._weaponInfoUIs = engine::Ref<engine::SceneObject>(Stepper("Weapon Info", o, -330, popup._weaponThumbnail, popup, false));
    TextButton("Close Button", o, {0, -440}, UiText("button_common_ok"), {260, 90}).onClick.AddListener(popup, [&popup] { popup.Close(); });
    // Hidden once everything is wired, so building the popup does not show it.
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------

void UIPopupPreview::Open() { Debug::Log("UIPopupPreview shouldn't be open without parameters"); }

namespace {

// Leaves the picture alone when the index has no entry, which includes index 0 of an empty list.
// The negative test comes before the cast, which would turn -1 into a huge number.
void ShowThumbnail(const engine::Ref<engine::ui::Image>& image, const std::vector<std::string>& sprites, int index) {
    engine::ui::Image* target = image.get();
    if (!target || index < 0 || static_cast<size_t>(index) >= sprites.size()) return;
    target->sprite = engine::ui::Sprites::Load(sprites[static_cast<size_t>(index)]);
}

} // namespace

void UIPopupPreview::OpenWithValues(const std::string& headlineText, const std::vector<std::string>& costumeIds) {
    UIPopup::Open();
    // The character is created on the first opening only and serves as its own parent object;
    // later openings switch on the one that ResetData hid.
    if (!_previewCharactor) {
        auto& character = engine::SceneObject::Create("Preview Charactor", &gameObject());
        auto& preview = character.AddComponent<PreviewCharactor>();
        preview._previewCharactorParent = engine::Ref<engine::SceneObject>(character);
        _previewCharactor = engine::Ref<PreviewCharactor>(preview);
    } else {
        _previewCharactor->gameObject().SetActive(true);
    }
    SetLabel(_headlineText, headlineText);
    std::vector<std::string> bodies, weapons;
    _bodyThumbnails.clear();
    _weaponThumbnails.clear();
    for (const std::string& id : costumeIds) {
        // The kind is read from the id: "Costume_Body_03" gives the visual
        // "CostumeBody/Visuals/Costume_Body_03" and the thumbnail "Thumbnails/Costume_Body_03". An
        // id with both words counts as a body, and one with neither is skipped.
        if (id.find("Body") != std::string::npos) {
            bodies.push_back("CostumeBody/Visuals/" + id);
            _bodyThumbnails.push_back("Thumbnails/" + id);
        } else if (id.find("Weapon") != std::string::npos) {
            weapons.push_back("CostumeWeapon/Visuals/" + id);
            _weaponThumbnails.push_back("Thumbnails/" + id);
        }
    }
    // One costume leaves nothing to step through, so a row needs at least two.
    if (engine::SceneObject* ui = _bodyInfoUIs.get()) ui->SetActive(_bodyThumbnails.size() > 1);
    if (engine::SceneObject* ui = _weaponInfoUIs.get()) ui->SetActive(_weaponThumbnails.size() > 1);
    ShowThumbnail(_bodyThumbnail, _bodyThumbnails, 0);
    ShowThumbnail(_weaponThumbnail, _weaponThumbnails, 0);
    // A package of weapons alone still needs someone to hold them: the equipped body costume is
    // used, or else the selected class's own look. This body is not added to the thumbnails, so
    // the body row stays hidden.
    if (bodies.empty()) {
        const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
        if (inventory && !inventory->EquipCostumeBodyIdx.empty())
            bodies.push_back("CostumeBody/Visuals/" + inventory->EquipCostumeBodyIdx);
        else if (inventory && inventory->SelectedClass)
            bodies.push_back("Heroes/Visuals/" + inventory->SelectedClass->Id);
    }
    _previewCharactor->SetPreviewCharactor(bodies, weapons);
}

// The current index lives in the character, not here, so it is read back only after the step.
void UIPopupPreview::StepBody(int step) {
    PreviewCharactor* preview = _previewCharactor.get();
    if (!preview) return;
    preview->RefreshBodyCostume(step);
    ShowThumbnail(_bodyThumbnail, _bodyThumbnails, preview->BodyIndex());
}

void UIPopupPreview::StepWeapon(int step) {
    PreviewCharactor* preview = _previewCharactor.get();
    if (!preview) return;
    preview->RefreshWeaponCostume(step);
    ShowThumbnail(_weaponThumbnail, _weaponThumbnails, preview->WeaponIndex());
}

// Can be called before any opening, when there is no character yet. The object is only switched
// off, keeping it for the next OpenWithValues.
void UIPopupPreview::ResetData() {
    if (PreviewCharactor* preview = _previewCharactor.get()) {
        preview->ResetData();
        preview->gameObject().SetActive(false);
    }
}

// CanClose is asked first; otherwise a refused close would leave the popup open with its character
// already reset and hidden.
void UIPopupPreview::Close() {
    if (!CanClose()) return;
    ResetData();
    UIPopup::Close();
}

} // namespace game
