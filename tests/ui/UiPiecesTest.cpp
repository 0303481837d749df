/*
 * Exercises small UI components one by one: tab strips, red dots, dimming with a button, click
 * sounds, fonts by language and effects at particle hits. Each test builds just the objects its
 * component needs, mostly under a shared canvas, and runs a frame where the component must start
 * first. It then acts through a tap, a setter or a reported collision and reads the result from
 * the neighbouring text, image, sound or pool. Several components depend on managers or static
 * state, which the tests set up before the component first looks.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SoundManager.h"
#include "game/ui/FontSetter.h"
#include "game/ui/TmpFontSetter.h"
#include "game/ui/common/ParticleCollisionSpawner.h"
#include "game/shell/PoolsManager.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/ui/Material.h"
#include "game/ui/common/AlphaFollower.h"
#include "game/ui/common/ButtonSoundSetter.h"
#include "game/ui/common/UITab.h"
#include "support/TestWorld.h"
#include "support/UiScene.h"
#include "support/UiTouch.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::ui::RectTransform;

class UiPiecesTest : public testsupport::TestWorld {
protected:
    UiPiecesTest() {
        canvas = &testsupport::MakeCanvas();
        engine::ui::Sprites::Register("tab_on");
        engine::ui::Sprites::Register("tab_off");
    }
    /// A tab button with a background, a label and (optionally) a red dot, at x.
    game::UITabButton& MakeTabButton(const std::string& name, float x, bool redDot = false) {
        RectTransform& rect = engine::ui::CreateUiObject(name, canvas);
        // At 200 units wide, buttons placed at -300 and 300 cover -400 to -200 and 200 to 400, so
        // they don't overlap and a tap reaches just one of them.
        rect.sizeDelta = {200, 80};
        rect.anchoredPosition = {x, 0};
        auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
        rect.gameObject().AddComponent<engine::ui::Button>();
        auto& tab = rect.gameObject().AddComponent<game::UITabButton>();
        tab.background = engine::Ref<engine::ui::Image>(image);
        tab.text = engine::Ref<engine::ui::Text>(
            engine::ui::CreateUiObject("Label", &rect.gameObject()).gameObject().AddComponent<engine::ui::Text>());
        // Without a red dot the reference stays empty, which is the case SetRedDot has to
        // tolerate.
        if (redDot)
            tab.RedDot = engine::Ref<engine::ui::Image>(
                engine::ui::CreateUiObject("Red Dot", &rect.gameObject()).gameObject().AddComponent<engine::ui::Image>());
        return tab;
    }
    SceneObject* canvas = nullptr;
};

TEST_F(UiPiecesTest, TappingATabShowsItsContentAndMarksItsButton) {
    auto& strip = SceneObject::Create("Tabs").AddComponent<game::UITab>();
    strip.selectedSprite = "tab_on";
    strip.unSelectedSprite = "tab_off";
    strip.selectedColor = Color(1, 1, 0, 1);
    strip.unSelectedColor = Color(0.5f, 0.5f, 0.5f, 1);
    auto& a = MakeTabButton("Tab A", -300);
    auto& b = MakeTabButton("Tab B", 300);
    // Passing true makes the button's own object count as its tab's content, which is why tapping
    // B leaves A's object inactive. With false, as in the next test, tabContents stays empty.
    strip.AddTabButton(a, true);
    strip.AddTabButton(b, true);
    // The index given to Init has to match the order of the AddTabButton calls, because
    // OnTabButton uses it to pick the tab. A tap on B thus arrives as OnTabButton(1).
    a.Init(0, [&](int i) { strip.OnTabButton(i); });
    b.Init(1, [&](int i) { strip.OnTabButton(i); });
    Frame(); // the buttons start and listen to their clicks

    testsupport::Tap(b.gameObject());
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_TRUE(b.gameObject().activeSelf());
    EXPECT_EQ(b.background->spriteName(), "tab_on");
    EXPECT_EQ(a.background->spriteName(), "tab_off");
    EXPECT_EQ(b.text->color, strip.selectedColor);
    EXPECT_EQ(a.text->color, strip.unSelectedColor);
}

TEST_F(UiPiecesTest, TabButtonsOutsideTheStripAreNone) {
    auto& strip = SceneObject::Create("Tabs").AddComponent<game::UITab>();
    strip.AddTabButton(MakeTabButton("Only", 0), false);
    EXPECT_EQ(strip.GetTabButtonsCount(), 1);
    EXPECT_NE(strip.GetTabButton(0), nullptr);
    // With one button only index 0 is valid; both -1 and the count itself must give null and not
    // read outside the list.
    EXPECT_EQ(strip.GetTabButton(-1), nullptr);
    EXPECT_EQ(strip.GetTabButton(1), nullptr);
    strip.OnTabButton(5); // no such tab: every button unselected, nothing else
    EXPECT_TRUE(strip.tabContents.empty());
}

TEST_F(UiPiecesTest, RedDotShowsOnlyWhereTheButtonHasOne) {
    auto& with = MakeTabButton("With", 0, true);
    auto& without = MakeTabButton("Without", 300);
    with.SetRedDot(false);
    EXPECT_FALSE(with.RedDot->gameObject().activeSelf());
    with.SetRedDot(true);
    EXPECT_TRUE(with.RedDot->gameObject().activeSelf());
    without.SetRedDot(true); // nothing to show
}

TEST_F(UiPiecesTest, AlphaFollowerDimsWithItsButton) {
    RectTransform& rect = engine::ui::CreateUiObject("Upgrade Button", canvas);
    auto& button = rect.gameObject().AddComponent<engine::ui::Button>();
    button.colors.normalColor = Color(1, 1, 1, 0.9f);
    button.colors.disabledColor = Color(1, 1, 1, 0.6f);
    auto& label = engine::ui::CreateUiObject("Label", &rect.gameObject()).gameObject();
    auto& text = label.AddComponent<engine::ui::Text>();
    auto& icon = label.AddComponent<engine::ui::Image>();
    label.AddComponent<game::AlphaFollower>();
    Frame();
    EXPECT_EQ(text.color.a, 1.0f); // interactable from the start: nothing changes
    button.SetInteractable(false);
    // The follower acts on a change of the button's state during a frame, so each switch needs one
    // before the alphas are read. When disabled, the text takes the button's 0.6 and the image
    // ends at half of that, 0.3; when enabled again, both take the normal 0.9.
    Frame();
    EXPECT_FLOAT_EQ(text.color.a, 0.6f);
    EXPECT_FLOAT_EQ(icon.color.a, 0.3f);
    button.SetInteractable(true);
    Frame();
    EXPECT_FLOAT_EQ(text.color.a, 0.9f);
    EXPECT_FLOAT_EQ(icon.color.a, 0.9f);
}

TEST_F(UiPiecesTest, ButtonSoundSetterPlaysTheButtonSoundOnClick) {
    auto& managers = SceneObject::Create("Managers");
    // The manager has to exist before the tap, or there would be no sound to count.
    game::SoundManager& sound = game::SoundManager::CreateOn(managers);
    RectTransform& rect = engine::ui::CreateUiObject("Any Button", canvas);
    rect.gameObject().AddComponent<engine::ui::Image>();
    rect.gameObject().AddComponent<engine::ui::Button>();
    rect.gameObject().AddComponent<game::ButtonSoundSetter>();
    Frame();
    ASSERT_TRUE(sound.sounds[0]);
    // Compares against an earlier count, so plays from before the tap don't matter.
    int before = sound.sounds[0]->playCount();
    testsupport::Tap(rect.gameObject());
    EXPECT_EQ(sound.sounds[0]->playCount(), before + 1);
}

struct FontCase {
    game::OptionManager::LanguageModeType language;
    const char* font;
};

TEST_F(UiPiecesTest, FontSetterPicksTheFontOfTheLanguage) {
    using L = game::OptionManager::LanguageModeType;
    for (FontCase c : {FontCase{L::ko, "Font-KR"}, FontCase{L::ja, "Font-JP"}, FontCase{L::zh_chs, "Font-SC"},
                       FontCase{L::zh_cht, "Font-TC"}, FontCase{L::th, "NotoSansThai-Regular-Adjusted"},
                       FontCase{L::de, "Font-Global"}, FontCase{L::en, "Font-Global"}})
        EXPECT_EQ(game::FontSetter::FontFor(c.language), c.font);

    auto& options = SceneObject::Create("Options").AddComponent<game::OptionManager>();
    options.SetLanguage(L::ja);
    // The flag is static and outlives a test, so it is reset here; otherwise a value left by an
    // earlier test could satisfy the check below.
    game::FontSetter::didSetMinimumFontSize = false;
    auto& label = engine::ui::CreateUiObject("Label", canvas).gameObject();
    // Kept inactive while it is put together, so that the setter first runs with the text and the
    // language already in place. Activating it applies the font at once, without a frame.
    label.SetActive(false);
    auto& text = label.AddComponent<engine::ui::Text>();
    label.AddComponent<game::FontSetter>();
    label.SetActive(true);
    EXPECT_EQ(text.font, "Font-JP");
    EXPECT_TRUE(game::FontSetter::didSetMinimumFontSize);
}

TEST_F(UiPiecesTest, TmpFontSetterGivesASignedDistanceFieldLabelTheAssetOfTheLanguage) {
    using L = game::OptionManager::LanguageModeType;
    // These names carry an " SDF" ending that the plain font setter's names lack, so the two
    // setters' results can't be swapped.
    EXPECT_EQ(game::TmpFontSetter::FontFor(L::th), std::string("NotoSansThai-Regular-Adjusted SDF"));
    EXPECT_EQ(game::TmpFontSetter::FontFor(L::fr), std::string("Font-Global SDF"));
    auto& options = SceneObject::Create("Options").AddComponent<game::OptionManager>();
    options.SetLanguage(L::ko);
    auto label = [this](engine::ui::TextStyle style) -> engine::ui::Text& {
        auto& object = engine::ui::CreateUiObject("Label", canvas).gameObject();
        object.SetActive(false);
        auto& text = object.AddComponent<engine::ui::Text>();
        // The style must be set before the object is activated, because the setter decides by it
        // whether the label is its concern. Returning a reference is fine, as the text belongs to
        // the scene and not to the lambda.
        text.style = style;
        object.AddComponent<game::TmpFontSetter>();
        object.SetActive(true);
        return text;
    };
    EXPECT_EQ(label(engine::ui::TextStyle::SignedDistanceField).font, "Font-KR SDF");
    EXPECT_EQ(label(engine::ui::TextStyle::Plain).font, "") << "a plain label is the font setter's";
}

TEST_F(UiPiecesTest, ParticleCollisionSpawnerPlacesAnEffectAtEveryHit) {
    const engine::TemplateRef spark{"Effects/Collision Spark"};
    // Registered before CreatePool, which is given only the template reference and needs the path
    // to lead to something it can build.
    engine::Resources::RegisterTemplate(spark.path, []() -> SceneObject& { return SceneObject::Create("Collision Spark"); });
    game::PoolsManager::RegisterPool(game::PoolsManager::CreatePool(spark));

    auto& emitter = SceneObject::Create("Emitter");
    emitter.transform().SetPosition({0, 0, -10});
    auto& particles = emitter.AddComponent<engine::ParticleSystem>();
    auto& spawner = emitter.AddComponent<game::ParticleCollisionSpawner>();
    spawner.EffectsOnCollision = {spark};
    spawner.Offset = 0.5f;
    Frame();
    auto& wall = SceneObject::Create("Wall");
    // Each hit is a contact point and a surface normal, and the effect lands at point + normal *
    // Offset. For the first, (1, 0, 0) + (0, 0, -1) * 0.5 gives (1, 0, -0.5).
    particles.Collide(wall, {{{1, 0, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, 0, -1}}});
    // The pool is looked up by "Collision Spark" alone, without the "Effects/" part of the
    // template's path.
    game::Pool* pool = (*game::PoolsManager::Instance())["Collision Spark"];
    ASSERT_NE(pool, nullptr);
    std::vector<engine::Vector3> at;
    for (const auto& copy : pool->spawned) at.push_back(copy->transform().position());
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], (engine::Vector3{1, 0, -0.5f}));
    EXPECT_EQ(at[1], (engine::Vector3{-1, 0, -0.5f}));
    EXPECT_NEAR(pool->spawned[0]->transform().forward().z, -1, 1e-4f) << "facing away from the surface";
    std::vector<engine::ParticleCollisionEvent> none;
    EXPECT_EQ(particles.GetCollisionEvents(wall, none), 0) << "events are read only while reported";
}

TEST_F(UiPiecesTest, TwoSettersOnOneObjectAreReported) {
    std::vector<std::string> errors;
    // Collects errors only, so other log output can't change the count.
    int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error) errors.push_back(text);
    });
    auto& label = engine::ui::CreateUiObject("Title", canvas).gameObject();
    label.AddComponent<engine::ui::Text>();
    auto& first = label.AddComponent<game::FontSetter>();
    label.AddComponent<game::FontSetter>();
    // Called directly on one of the two setters, which must report the object once, not once per
    // setter, and name it by its path from the root.
    first.PreventMultipleSetters();
    // The hook writes to a local vector, so it is removed before the checks: a failing ASSERT
    // returns early and would otherwise leave it registered with a dead reference.
    engine::Log::RemoveHook(hook);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Canvas/Title has multiple font setters!");
}

} // namespace
