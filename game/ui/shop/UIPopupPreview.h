// The costume preview a costume package opens: a hero wearing the package's body and weapon costumes,
// with previous and next buttons for each kind when the package holds more than one.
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
class Text;
} // namespace engine::ui

namespace game {

class PreviewCharactor;

class UIPopupPreview : public UIPopup {
public:
    engine::Ref<engine::ui::Text> _headlineText;
    engine::Ref<engine::SceneObject> _bodyInfoUIs;
    engine::Ref<engine::SceneObject> _weaponInfoUIs;
    engine::Ref<engine::ui::Image> _bodyThumbnail;
    engine::Ref<engine::ui::Image> _weaponThumbnail;
    engine::Ref<PreviewCharactor> _previewCharactor;
    std::vector<std::string> _bodyThumbnails;
    std::vector<std::string> _weaponThumbnails;

    /// Refused: the preview needs its costumes.
    void Open() override;
    void OpenWithValues(const std::string& headlineText, const std::vector<std::string>& costumeIds);
    void OnPreviousWeaponClicked() { StepWeapon(-1); }
    void OnNextWeaponClicked() { StepWeapon(1); }
    void OnPreviousBodyClicked() { StepBody(-1); }
    void OnNextBodyClicked() { StepBody(1); }
    void ResetData();
    void Close() override;

private:
    void StepBody(int step);
    void StepWeapon(int step);
};

/// The popup's widgets under the canvas.
UIPopupPreview& BuildUIPopupPreview(engine::SceneObject& canvas);

} // namespace game
