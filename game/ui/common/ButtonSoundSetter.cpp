#include "game/ui/common/ButtonSoundSetter.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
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
    if (auto* button = GetComponent<engine::ui::Button>())
        button->onClick.AddListener(*this, PlayClick);
    else if (auto* toggle = GetComponent<engine::ui::Toggle>())
        toggle->onValueChanged.AddListener(*this, [](bool) { PlayClick(); });
}

void ButtonSoundSetter::PreventMultipleSetters() const {
    if (gameObject().GetComponents<ButtonSoundSetter>().size() > 1)
        ReportMultipleSetters(gameObject(), " has multiple button sound setters!");
}

} // namespace game
