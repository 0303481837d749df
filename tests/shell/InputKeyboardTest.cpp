/*
 * Checks which action a key press gives in a named scene, when the keyboard is blocked, and when
 * the key map is offered to the mapping service. Key presses are injected between frames and read
 * back through PressedAction, while blocking is a separate question put to IsBlocked, so the tests
 * of blocking need no key at all. The key map depends on the platform set before the publishing
 * component starts.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/InputKeyboard.h"
#include "game/shell/UIManager.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/CommonUtil.h"
#include "services/LocalInputMappingService.h"
#include "services/ServiceRegistry.h"
#include "support/TestWorld.h"

namespace {

using engine::KeyCode;
using game::InputEventIds;
using game::InputKeyboard;

class InputKeyboardTest : public testsupport::TestWorld {
protected:
    // presses the keys between two frames and reads the action of the frame that sees them
    std::optional<InputEventIds> Press(std::initializer_list<KeyCode> keys, const std::string& scene) {
        // The keys go down before the frame runs, so that this frame is the one that sees them as
        // newly pressed.
        for (KeyCode k : keys) engine::Input::InjectKey(k, true);
        Frame();
        auto action = InputKeyboard::PressedAction(scene);
        // The action has been read by now. Releasing the keys and running one more frame leaves
        // them up for the next call; without this, a key used in two rows running, such as H,
        // would still be held and give no new press the second time.
        for (KeyCode k : keys) engine::Input::InjectKey(k, false);
        Frame();
        return action;
    }
};

TEST_F(InputKeyboardTest, KeysActOnlyInTheirScenes) {
    struct Case {
        KeyCode key;
        const char* scene;
        std::optional<InputEventIds> action;
    };
    // Most keys appear with a scene that takes them and one that does not, since a key may act in
    // one battle scene and be ignored in another. The keypad digits give the same action as the
    // digits of the top row: Alpha2 and Keypad2 both give Skill2.
    const Case cases[] = {
        {KeyCode::H, "MainGame", InputEventIds::Hold},
        {KeyCode::H, "ArenaGame", std::nullopt},
        {KeyCode::F, "MainGame", InputEventIds::CameraFollow},
        {KeyCode::C, "MainGame", InputEventIds::Chatting},
        {KeyCode::C, "GuildRaidGame", InputEventIds::Chatting},
        {KeyCode::C, "ArenaGame", std::nullopt},
        {KeyCode::R, "MainGame", InputEventIds::Auto},
        {KeyCode::R, "RaidGame", std::nullopt},
        {KeyCode::Space, "ArenaGame", InputEventIds::Attack},
        {KeyCode::Space, "TowerGame", std::nullopt},
        {KeyCode::Alpha2, "RaidGame", InputEventIds::Skill2},
        {KeyCode::Keypad2, "RaidGame", InputEventIds::Skill2},
        {KeyCode::Keypad3, "MainGame", InputEventIds::Skill3},
        {KeyCode::Alpha4, "MainGame", InputEventIds::MercenarySkill},
        {KeyCode::Keypad4, "ArenaGame", std::nullopt},
        {KeyCode::W, "MainGame", std::nullopt}, // movement belongs to the battle controllers
    };
    for (const Case& c : cases) {
        // Press is called with many keys and scenes from one line, so the trace names the pair
        // that failed.
        SCOPED_TRACE(std::string(engine::KeyName(c.key)) + " in " + c.scene);
        EXPECT_EQ(Press({c.key}, c.scene), c.action);
    }
}

TEST_F(InputKeyboardTest, OnlyTheFirstKeyOfTheTableActsInAFrame) {
    // The order of injection does not matter. Alpha1 is injected before Space, yet Attack wins,
    // and Alpha4 before Alpha3, yet Skill3 wins.
    EXPECT_EQ(Press({KeyCode::Alpha1, KeyCode::Space}, "MainGame"), InputEventIds::Attack);
    EXPECT_EQ(Press({KeyCode::Alpha4, KeyCode::Alpha3}, "MainGame"), InputEventIds::Skill3);
    // the first key pressed wins even where its scene does not take it
    EXPECT_EQ(Press({KeyCode::H, KeyCode::Space}, "ArenaGame"), std::nullopt);
}

TEST_F(InputKeyboardTest, AKeyHeldDownActsOnlyInTheFrameItWentDown) {
    engine::Input::InjectKey(KeyCode::Space, true);
    Frame();
    EXPECT_EQ(InputKeyboard::PressedAction("MainGame"), InputEventIds::Attack);
    // No release comes between the two frames, so the key is still down here but did not go down
    // in this frame.
    Frame();
    EXPECT_EQ(InputKeyboard::PressedAction("MainGame"), std::nullopt);
}

TEST_F(InputKeyboardTest, TheKeyMapIsPublishedOnlyInAPlayOnPcEnvironment) {
    auto& mapping = services::ServiceRegistry::Use<services::LocalInputMappingService>();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    {
        auto& phone = engine::SceneObject::Create("Phone");
        phone.AddComponent<game::InputMappingBehaviour>();
        Frame();
        EXPECT_FALSE(mapping.hasProvider());
        // The phone's component is gone before the platform changes, so a provider found later can
        // only come from the PC object.
        engine::Destroy(phone);
        Frame();
    }
    // Set by hand between the two platforms, so that the PC half does not depend on what the phone
    // half left in this static.
    game::CommonUtil::_isAndroidGPG = -1;
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    auto& pc = engine::SceneObject::Create("PC");
    pc.AddComponent<game::InputMappingBehaviour>();
    Frame();
    // The assertions stop the test before a missing provider, an empty map or a short list of
    // groups would be dereferenced or indexed below.
    ASSERT_TRUE(mapping.hasProvider());
    auto map = mapping.RequestMap();
    ASSERT_TRUE(map);
    ASSERT_EQ(map->groups.size(), 4u);
    EXPECT_EQ(map->groups[0].label, "Basic Movement");
    EXPECT_EQ(map->groups[0].actions[5].label, "Move");
    // Move is driven by the mouse alone: it carries no key code but one mouse action, so a reader
    // of the map must accept an action with an empty key list.
    EXPECT_TRUE(map->groups[0].actions[5].keyCodes.empty());
    EXPECT_EQ(map->groups[0].actions[5].mouseActions, std::vector<int>{11});
    EXPECT_EQ(map->groups[1].actions[5].label, "Mercenary Skill Attack");
    EXPECT_EQ(map->groups[1].actions[5].id, 11);
    // The id and the key code are separate fields that both hold 11 for this action; they need not
    // agree elsewhere.
    EXPECT_EQ(map->groups[1].actions[5].keyCodes, std::vector<int>{11});
    EXPECT_EQ(map->groups[2].actions[1].keyCodes, std::vector<int>{66});
    EXPECT_EQ(map->groups[3].actions[0].id, 14);
    EXPECT_TRUE(map->mouseSettings.allowMouseSensitivityAdjustment);
    EXPECT_FALSE(map->mouseSettings.invertMouseMovement);

    // Destroying the object must also withdraw the provider, or the service would go on asking a
    // component that no longer exists.
    engine::Destroy(pc);
    Frame();
    EXPECT_FALSE(mapping.hasProvider());
}

TEST_F(InputKeyboardTest, ThePcStoreEditionIsNotAPlayOnPcEnvironment) {
    game::ApplicationEx::EditorControllerData().PlatformType = game::PlatformType::MS;
    EXPECT_FALSE(game::CommonUtil::isAndroidGPG());
}

} // namespace

namespace {

TEST_F(InputKeyboardTest, NoKeyActsWhileATextFieldHasTheFocus) {
    auto& canvas = engine::ui::CreateUiObject("Chat Canvas").gameObject();
    canvas.AddComponent<engine::ui::Canvas>();
    auto& field = engine::ui::CreateUiObject("ChatInput", &canvas).gameObject().AddComponent<engine::ui::InputField>();
    Frame();
    EXPECT_FALSE(InputKeyboard::IsBlocked());
    field.ActivateInputField();
    EXPECT_TRUE(InputKeyboard::IsBlocked());
    // The field keeps its focus here, so focus alone does not block the keys; the field must be
    // editable too. The flag is put back before the focus is dropped, so the last check can pass
    // only through the lost focus.
    field.readOnly = true;
    EXPECT_FALSE(InputKeyboard::IsBlocked());
    field.readOnly = false;
    field.DeactivateInputField();
    EXPECT_FALSE(InputKeyboard::IsBlocked());
}

TEST_F(InputKeyboardTest, AFieldOfANewSceneWithAsManyWidgetsIsStillFound) {
    // Builds a canvas with one field under it. The returned pointer is good only until that canvas
    // is destroyed.
    auto make = [] {
        auto& canvas = engine::ui::CreateUiObject("Chat Canvas").gameObject();
        canvas.AddComponent<engine::ui::Canvas>();
        return &engine::ui::CreateUiObject("ChatInput", &canvas).gameObject().AddComponent<engine::ui::InputField>();
    };
    auto* first = make();
    EXPECT_FALSE(InputKeyboard::IsBlocked());
    // The parent is the canvas, so the field goes with it and first must not be used again. The
    // next call makes just as many widgets, so a search that is repeated only when the count
    // changes would miss the new field.
    engine::Destroy(first->gameObject().parent());
    Frame();
    auto* second = make();
    second->ActivateInputField();
    EXPECT_TRUE(InputKeyboard::IsBlocked());
}

TEST_F(InputKeyboardTest, NoKeyActsWhileTheLoadingOrFadeCanvasShows) {
    auto& managers = engine::SceneObject::Create("UI");
    managers.AddComponent<game::UIManager>();
    auto& loading = engine::ui::CreateUiObject("Loading Canvas").gameObject().AddComponent<engine::ui::Canvas>();
    auto& fade = engine::ui::CreateUiObject("Fade Canvas").gameObject().AddComponent<engine::ui::Canvas>();
    // Both canvases start disabled, which shows that their being in the scene does not block the
    // keys. Each is then enabled while the other is off, so either one must be enough.
    loading.SetEnabled(false);
    fade.SetEnabled(false);
    EXPECT_FALSE(InputKeyboard::IsBlocked());
    loading.SetEnabled(true);
    EXPECT_TRUE(InputKeyboard::IsBlocked());
    loading.SetEnabled(false);
    fade.SetEnabled(true);
    EXPECT_TRUE(InputKeyboard::IsBlocked());
}

} // namespace
