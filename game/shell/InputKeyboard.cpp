/*
 * Translates key presses into battle actions and publishes a key map to the input-mapping service.
 * PressedAction walks a fixed rule table, while IsBlocked separately tells whether keys should be
 * ignored; PressedAction does not call it, so the caller has to combine the two. The published map
 * is a second, independent table: a key changed in kRules must be changed in OnProvideInputMap
 * too. InputMappingBehaviour ties the map's registration to its own lifetime.
 */
#include "game/shell/InputKeyboard.h"

#include <initializer_list>

#include "engine/Input.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/UIManager.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {

using engine::KeyCode;

// The lists refer to arrays that live as long as kRules only because the table is
// brace-initialised in place. A KeyRule filled from a temporary list elsewhere, or given a
// constructor taking lists, would be left pointing at dead arrays.
struct KeyRule {
    std::initializer_list<KeyCode> keys;
    std::initializer_list<const char*> scenes;
    InputEventIds action;
};

constexpr const char* kMain = "MainGame";
constexpr const char* kArena = "ArenaGame";
constexpr const char* kRaid = "RaidGame";
constexpr const char* kGuildRaid = "GuildRaidGame";

// tested in this order; only the first key pressed counts, even when its scene does not take it
const KeyRule kRules[] = {
    {{KeyCode::H}, {kMain}, InputEventIds::Hold},
    {{KeyCode::F}, {kMain}, InputEventIds::CameraFollow},
    {{KeyCode::C}, {kMain, kRaid, kGuildRaid}, InputEventIds::Chatting},
    {{KeyCode::R}, {kMain}, InputEventIds::Auto},
    {{KeyCode::Space}, {kMain, kArena, kRaid, kGuildRaid}, InputEventIds::Attack},
    {{KeyCode::Alpha1, KeyCode::Keypad1}, {kMain, kArena, kRaid, kGuildRaid}, InputEventIds::Skill1},
    {{KeyCode::Alpha2, KeyCode::Keypad2}, {kMain, kArena, kRaid, kGuildRaid}, InputEventIds::Skill2},
    {{KeyCode::Alpha3, KeyCode::Keypad3}, {kMain, kArena, kRaid, kGuildRaid}, InputEventIds::Skill3},
    {{KeyCode::Alpha4, KeyCode::Keypad4}, {kMain}, InputEventIds::MercenarySkill},
};

} // namespace

// A manager that does not exist blocks nothing; its test is simply passed over.
bool InputKeyboard::IsBlocked() {
    if (auto* outgame = OutgameController::Instance(); outgame && outgame->IsNotUseMultiPopupView())
        return true;
    if (CommonUtil::IsInputForcers()) return true;
    if (auto* ui = UIManager::Instance())
        if (ui->IsShowCanvas("Loading Canvas") || ui->IsShowCanvas("Fade Canvas")) return true;
    return false;
}

std::optional<InputEventIds> InputKeyboard::PressedAction(const std::string& sceneName) {
    for (const KeyRule& rule : kRules) {
        bool pressed = false;
        // Keys of one rule are alternatives, such as the number row and the keypad.
        for (KeyCode key : rule.keys)
            pressed = pressed || engine::Input::GetKeyDown(key);
        if (!pressed) continue;
        for (const char* scene : rule.scenes)
            if (sceneName == scene) return rule.action;
        // The search stops at the pressed rule instead of trying later ones: H and Space pressed
        // together in "ArenaGame" give no action, because H comes first and is not listed for that
        // scene.
        return std::nullopt;
    }
    return std::nullopt;
}

services::InputMap MyInputMappingProvider::OnProvideInputMap() {
    constexpr int kLeftClick = 11;
    // The enum's numeric value becomes the published action id, so renumbering InputEventIds
    // changes the map. Move has an empty key list and uses the mouse list instead; the 11 there is
    // separate from the key code 11 of the mercenary skill.
    auto key = [](InputEventIds id, const char* label, int code) {
        return services::InputAction{static_cast<int>(id), label, {code}, {}};
    };
    services::InputMap map;
    map.groups = {
        {"Basic Movement",
         {key(InputEventIds::Hold, "Hold", 36), key(InputEventIds::Left, "Left", 29),
          key(InputEventIds::Right, "Right", 32), key(InputEventIds::Up, "Up", 51),
          key(InputEventIds::Down, "Down", 47),
          services::InputAction{static_cast<int>(InputEventIds::Move), "Move", {}, {kLeftClick}}}},
        {"Attack",
         {key(InputEventIds::Attack, "Normal Attack", 62), key(InputEventIds::Auto, "Auto Attack", 46),
          key(InputEventIds::Skill1, "Skill1 Attack", 8), key(InputEventIds::Skill2, "Skill2 Attack", 9),
          key(InputEventIds::Skill3, "Skill3 Attack", 10),
          key(InputEventIds::MercenarySkill, "Mercenary Skill Attack", 11)}},
        {"Chatting",
         {key(InputEventIds::Chatting, "Toggle Chatting Window", 31),
          key(InputEventIds::ChattingInput, "Chatting Message Input", 66)}},
        {"Camera", {key(InputEventIds::CameraFollow, "Toggle Follow Camera", 34)}},
    };
    map.mouseSettings = {true, false};
    return map;
}

void InputMappingBehaviour::Start() {
    if (ApplicationEx::isEditor() || !CommonUtil::isAndroidGPG()) return;
    _inputMappingProvider = std::make_shared<MyInputMappingProvider>();
    services::ServiceRegistry::InputMapping().RegisterProvider(_inputMappingProvider);
}

void InputMappingBehaviour::OnDestroy() {
    // The provider is set only if Start got as far as registering, so destroying the object before
    // that unregisters nothing.
    if (ApplicationEx::isEditor() || !CommonUtil::isAndroidGPG() || !_inputMappingProvider) return;
    services::ServiceRegistry::InputMapping().UnregisterProvider(_inputMappingProvider);
    _inputMappingProvider.reset();
}

} // namespace game
