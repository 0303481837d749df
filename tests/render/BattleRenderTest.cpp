#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "RenderSupport.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/WorldShape.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"
#include "engine/render/WorldPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/modes/IngameMainController.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "support/InlineServerBackend.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using namespace game;

// How far a drawn channel may stray from the colour asked for (rounding, blending of faint overlays).
constexpr int kTolerance = 12;

bool Near(const unsigned char* pixel, Color c, int tolerance = kTolerance) {
    auto off = [](unsigned char v, float want) { return std::abs(static_cast<int>(v) - static_cast<int>(want * 255 + 0.5f)); };
    return off(pixel[0], c.r) <= tolerance && off(pixel[1], c.g) <= tolerance && off(pixel[2], c.b) <= tolerance;
}

// The body of an actor: the model under it carrying both the animator and the shape.
const WorldShape* BodyOf(const SceneObject& actor) {
    for (const auto& child : actor.children())
        if (child->activeSelf() && child->GetComponent<Animator>())
            if (const auto* shape = child->GetComponent<WorldShape>()) return shape;
    return nullptr;
}

// The main scene as the game builds it, hunting on auto, drawn into a window the way the game draws it.
class BattleRenderTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs these under Xvfb)";
        window = render::Window::Open(960, 540);
        ASSERT_NE(window, nullptr);
        window->AddPainter([](render::Painter& p) { render::WorldPainter::Paint(p); });
        window->AddPainter([](render::Painter& p) { render::UiPainter::PaintCanvases(p); });
        MercenaryIdentity::ResetShared();
        testsupport::UseTestServer();
        RegisterScenes();
        HuntOnAuto();
        SceneManager::LoadScene(MainSceneName());
        Advance(5); // the stage loads and the hero strikes its first monsters
        stage = IngameMainController::Instance();
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(stage->IsBattleRunning());
        hud = stage->uiViewFloatingHUD.get();
        ASSERT_NE(hud, nullptr);
        camera = Camera::main();
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override {
        window.reset();
        ui::Screen::Reset();
    }
    rendertest::Shot Shoot() {
        auto file = dir.path() / ("shot" + std::to_string(shots++) + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file));
        rendertest::Shot shot = rendertest::ReadPng(file);
        EXPECT_EQ(shot.width, 960u);
        return shot;
    }
    /// Steps frames until the condition holds (at most `seconds` of game time).
    bool AdvanceUntil(const std::function<bool()>& holds, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (holds()) return true;
            Frame();
        }
        return holds();
    }
    /// The shape's centre on the screen, where the world painter stands it.
    Vector3 Projected(const WorldShape& shape) const {
        return camera->WorldToScreenPoint(shape.transform().position() + Vector3{0, shape.height, 0});
    }
    static bool Inside(Vector2 p, float margin) {
        return p.x >= margin && p.y >= margin && p.x < 960 - margin && p.y < 540 - margin;
    }
    bool OnScreen(Vector3 s, float margin) const { return s.z > camera->nearClipPlane && Inside({s.x, s.y}, margin); }
    /// Whether another standing shape or a playing effect lies within reach of the actor on the ground
    /// (it could be drawn over it).
    static bool Crowded(const BaseIdentity& actor, float reach) {
        const Vector3 at = actor.transform().position();
        auto near = [&](const Component& other) {
            if (!other.gameObject().activeInHierarchy()) return false;
            if (other.gameObject().GetComponentInParent<BaseIdentity>() == &actor) return false; // its own parts
            const Vector3 d = other.transform().position() - at;
            return std::hypot(d.x, d.z) < reach;
        };
        for (const WorldShape* other : WorldShape::All())
            if (!other->ground() && near(*other)) return true;
        for (const ParticleSystem* effect : ParticleSystem::All())
            if (effect->isPlaying() && near(*effect)) return true;
        return false;
    }
    /// A living monster on the screen that nothing else can cover.
    const MobIdentity* MonsterStandingApart() const {
        for (const auto& ref : stage->MobIdentityList()) {
            const MobIdentity* mob = ref.get();
            if (!mob || mob->IsDying || !mob->gameObject().activeInHierarchy()) continue;
            const WorldShape* body = BodyOf(mob->gameObject());
            if (body && OnScreen(Projected(*body), 20) && !Crowded(*mob, 2)) return mob;
        }
        return nullptr;
    }
    /// Pixels of the colour within a square of half-side `half` around the point.
    static int CountNear(const rendertest::Shot& shot, Vector3 s, int half, Color c) {
        int n = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx)
                if (Near(shot.At(s.x + static_cast<float>(dx), s.y + static_cast<float>(dy)), c)) ++n;
        return n;
    }
    /// A non-boss HP bar showing over a living monster, wholly on the screen.
    const FloatingHUDItemHP* ShownHPBar() const {
        for (const auto& ref : hud->enemyHPBarList) {
            const FloatingHUDItemHP* bar = ref.get();
            if (!bar || bar->IsForBoss || !bar->gameObject().activeInHierarchy() || !bar->targetIdentity) continue;
            const ui::Rect r = ui::RectOf(bar->gameObject())->worldRect();
            if (Inside({r.x, r.y}, 2) && Inside({r.xMax(), r.yMax()}, 2) && bar->targetIdentity->LeftHPRatio() < 0.8f)
                return bar;
        }
        return nullptr;
    }
    /// A damage number rising (not yet half faded), wholly on the screen.
    const FloatingHUDItemDamage* ShownDamage() const {
        for (const auto& ref : hud->listOfDamage) {
            const FloatingHUDItemDamage* item = ref.get();
            if (!item || !item->IsVisible() || !item->text || item->text->color.a < 0.5f) continue;
            const ui::Rect r = ui::RectOf(item->gameObject())->worldRect();
            if (Inside({r.x, r.y}, 0) && Inside({r.xMax(), r.yMax()}, 0)) return item;
        }
        return nullptr;
    }

    std::unique_ptr<render::Window> window;
    IngameMainController* stage = nullptr;
    UIViewFloatingHUD* hud = nullptr;
    Camera* camera = nullptr;
    testsupport::TempDir dir;
    int shots = 0;
};

TEST_F(BattleRenderTest, TheFrameShowsTheGroundAndTheActorsNotJustTheBackground) {
    const rendertest::Shot shot = Shoot();
    std::set<unsigned> colours;
    for (unsigned y = 0; y < shot.height; y += 4)
        for (unsigned x = 0; x < shot.width; x += 4) {
            const unsigned char* p = shot.At(static_cast<float>(x), static_cast<float>(y));
            colours.insert(static_cast<unsigned>(p[0] << 16 | p[1] << 8 | p[2]));
        }
    EXPECT_GT(colours.size(), 20u) << "a blank or single-coloured frame";
}

TEST_F(BattleRenderTest, TheHeroStandsWhereTheMainCameraProjectsIt) {
    const HeroIdentity* hero = stage->GetHeroIdentity();
    ASSERT_NE(hero, nullptr);
    // Monsters crowd the hero in a fight; between fights it stands clear.
    ASSERT_TRUE(AdvanceUntil([&] { return !Crowded(*hero, 2); }, 30)) << "the hero stands clear of the fight";
    const WorldShape* body = BodyOf(hero->gameObject());
    ASSERT_NE(body, nullptr);
    const rendertest::Shot shot = Shoot();
    const Vector3 s = Projected(*body);
    ASSERT_TRUE(OnScreen(s, 20)) << "the camera follows the hero";
    // the camera rig keeps the hero near the middle of the screen
    EXPECT_NEAR(s.x, 480, 120);
    EXPECT_NEAR(s.y, 270, 120);
    EXPECT_GE(CountNear(shot, s, 3, body->colour), 25) << "most of the 7 x 7 pixels at the hero's centre are its colour";
}

TEST_F(BattleRenderTest, AMonsterStandsWhereTheMainCameraProjectsIt) {
    ASSERT_TRUE(AdvanceUntil([this] { return MonsterStandingApart() != nullptr; }, 30)) << "a monster stands apart";
    const MobIdentity* mob = MonsterStandingApart();
    const WorldShape* body = BodyOf(mob->gameObject());
    const rendertest::Shot shot = Shoot();
    const Vector3 s = Projected(*body);
    EXPECT_GE(CountNear(shot, s, 3, body->colour), 25) << mob->gameObject().name() << " at " << s.x << ", " << s.y;
}

TEST_F(BattleRenderTest, AStruckMonsterShowsItsHPBarAboveIt) {
    ASSERT_TRUE(AdvanceUntil([this] { return ShownHPBar() != nullptr; }, 30)) << "a struck monster lives on";
    const FloatingHUDItemHP* bar = ShownHPBar();
    const MobIdentity* mob = bar->targetIdentity.get();
    EXPECT_FALSE(mob->IsFullHP()) << "a bar shows only over a struck monster";
    const rendertest::Shot shot = Shoot();
    const ui::Rect r = ui::RectOf(bar->gameObject())->worldRect();
    const Vector3 feet = camera->WorldToScreenPoint(mob->transform().position());
    EXPECT_NEAR(r.x + r.width / 2, feet.x, 1) << "centred over the monster";
    EXPECT_GT(r.y, feet.y) << "above it";
    // the fill from the left as far as the HP left, the dark back after it
    const float midY = r.y + r.height / 2;
    EXPECT_TRUE(Near(shot.At(r.x + 2, midY), bar->fill->color, 30)) << "the fill's colour at its left end";
    const unsigned char* back = shot.At(r.xMax() - 2, midY);
    EXPECT_LT(back[0] + back[1] + back[2], 120) << "the dark back past the HP left";
}

TEST_F(BattleRenderTest, ADamageNumberRisesOverTheStruckMonsterInItsColour) {
    ASSERT_TRUE(AdvanceUntil([this] { return ShownDamage() != nullptr; }, 30)) << "a monster is struck";
    const FloatingHUDItemDamage* item = ShownDamage();
    const Color colour = item->text->color;
    const ui::Rect r = ui::RectOf(item->gameObject())->worldRect();
    const rendertest::Shot with = Shoot();
    hud->damageParent->SetActive(false);
    const rendertest::Shot without = Shoot();
    // Glyph pixels: the number's colour laid over what is beneath at the number's alpha.
    int glyphs = 0;
    for (float y = r.y; y < r.yMax(); y += 1)
        for (float x = r.x; x < r.xMax(); x += 1) {
            const unsigned char* under = without.At(x, y);
            const Color laid{colour.a * colour.r + (1 - colour.a) * under[0] / 255.0f,
                             colour.a * colour.g + (1 - colour.a) * under[1] / 255.0f,
                             colour.a * colour.b + (1 - colour.a) * under[2] / 255.0f, 1};
            if (Near(with.At(x, y), laid, 16) && !Near(under, laid, 40)) ++glyphs;
        }
    EXPECT_GT(glyphs, 30) << "the number \"" << item->text->displayText() << "\" is drawn";
}

} // namespace

