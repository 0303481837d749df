#include "game/ui/common/ButtonSoundSetter.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/shell/SoundManager.h"
#include "game/ui/FontSetter.h"

namespace game {

namespace {
void PlayClick() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound("Button");
}
} // namespace

void ButtonSoundSetter::Awake() {
    if (disabled) return;
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.AddListener(*this, PlayClick);
    // a toggle's value change plays it too once the toolkit has toggles
}

void ButtonSoundSetter::PreventMultipleSetters() const {
    if (gameObject().GetComponents<ButtonSoundSetter>().size() > 1)
        ReportMultipleSetters(gameObject(), " has multiple button sound setters!");
}

} // namespace game
