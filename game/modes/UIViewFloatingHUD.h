// The screen-space layer over the battle: rising damage numbers above hit targets from a fixed pool of
// 80, made once; HP bars over monsters, the boss's HP and time bars during a boss challenge, and name
// bars over heroes, made on demand and kept for the scene's life. Items follow their target's screen
// point after every frame's updates.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/shell/SoftNumber.h"

namespace engine {
class SceneObject;
class Camera;
} // namespace engine
namespace engine::ui {
class Image;
class Text;
class RectTransform;
class Slider;
} // namespace engine::ui

namespace game {

class HeroIdentity;
class IngameMainController;
class MobIdentity;
class UIManager;

class FloatingHUDItem : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> followTarget;
    bool isFollowing = true;
    /// Screen units above the target's point.
    float YOffset = 0;

    void Init(engine::SceneObject* target);
    /// The target's screen point in the parent's space, raised by YOffset; false without a camera.
    bool PlaceAt(engine::Vector3 world, float raise);
    void LateUpdate() override;

protected:
    engine::ui::RectTransform* rect();
    engine::Ref<engine::Camera> mainCamera;
};

class FloatingHUDItemDamage : public FloatingHUDItem {
public:
    engine::Ref<engine::ui::Text> text;
    float duration = 1;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color cricitalColor{1, 0, 0, 1};
    engine::Color superColor{1, 235.0f / 255, 4.0f / 255, 1};
    engine::Color ultimateColor{0, 1, 0, 1};
    engine::Color hyperColor{0, 1, 0, 1};
    engine::Color exceedColor{0, 1, 0, 1};
    engine::Color unlimitedColor{0, 1, 0, 1};

    bool IsVisible() const { return isVisible; }
    void SetText(const std::string& damage, bool isCritical, bool isSuper, bool isUltimate, bool isHyper,
                 bool isExceed, bool isUnlimited, engine::Vector2 startPosition, int maxCriticalType, bool isFlowing);
    void HideItem();

private:
    engine::Routine Rise();
    bool isVisible = false;
    engine::RoutineHandle rise_;
    engine::ui::TweenHandle fade_;
};

/// A monster's HP bar, or the boss bar of a boss challenge.
class FloatingHUDItemHP : public FloatingHUDItem {
public:
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Image> fill;
    /// The fill's sprites; none draws the fill's own colour.
    std::optional<engine::ui::Sprite> allyColor, enemyColor;
    engine::Ref<engine::ui::Text> hpText;
    bool IsForBoss = false;
    engine::Ref<MobIdentity> targetIdentity;
    SoftNumber previousHP{-1};

    void Init(MobIdentity* target, bool isAlly);
    /// The HP ratio, whether the bar shows now, and the HP text when the HP changed.
    void Refresh();
    /// The same, with the running stage hunt (none outside it) looked up once for every bar.
    void Refresh(const IngameMainController* stage);

private:
    void Show(bool shown);
    float LeftHPRatioOf(const MobIdentity& mob);

    // The HP and maximum the ratio was last worked out from: most bars' monsters took no hit this frame.
    SoftNumber ratioHP_, ratioMaxHP_;
    float ratio_ = 0;
    bool ratioKnown_ = false;
    // What the last refresh saw and left: the same again (no hit, the same challenge, the bar as it was
    // left) changes nothing.
    struct Seen {
        const MobIdentity* mob = nullptr;
        SoftNumber hp, maxHP;
        const IngameMainController* stage = nullptr;
        bool challengedBoss = false;
        bool shown = false;
    };
    bool SeenAgain(const Seen& now) const;
    Seen seen_;
    bool seenKnown_ = false;
};

/// A hero's name over its head.
class FloatingHUDItemName : public FloatingHUDItem {
public:
    engine::Ref<engine::ui::Text> nickNameText;
    engine::Ref<HeroIdentity> targetIdentity;

    HeroIdentity* TargetIdentity() const { return targetIdentity.get(); }
    void Init(HeroIdentity* target, const std::string& name);
    void ChangeName(const std::string& name);
};

/// The time left of a boss challenge.
class FloatingHUDItemTime : public FloatingHUDItem {
public:
    engine::Ref<engine::ui::Slider> slider;

    /// While the boss UI shows: the square of the challenge's remaining fraction.
    void Refresh();
    void Refresh(const IngameMainController* stage, const UIManager* ui);
};

class UIViewFloatingHUD : public engine::Behaviour {
public:
    static constexpr int kDamagePoolSize = 80;
    static constexpr const char* kDamageItemTemplate = "UI/Floating HUD/Damage";
    static constexpr const char* kNameBarTemplate = "UI/Floating HUD/Name Bar";
    static constexpr const char* kHPBarTemplate = "UI/Floating HUD/HP Bar";
    static constexpr const char* kBossHPBarTemplate = "UI/Floating HUD/Boss HP Bar";
    static constexpr const char* kBossTimeBarTemplate = "UI/Floating HUD/Boss Time Bar";

    engine::Ref<engine::SceneObject> barParent;
    engine::Ref<engine::SceneObject> damageParent;
    engine::Ref<engine::SceneObject> bossRelatedParent;
    engine::TemplateRef damageItemTemplate{kDamageItemTemplate};
    engine::TemplateRef nameBarTemplate{kNameBarTemplate};
    engine::TemplateRef hpBarTemplate{kHPBarTemplate};
    engine::TemplateRef bossHPBarTemplate{kBossHPBarTemplate};
    engine::TemplateRef bossTimeBarTemplate{kBossTimeBarTemplate};
    std::vector<engine::Ref<FloatingHUDItemName>> nameBarList;
    /// Normal and boss HP bars.
    std::vector<engine::Ref<FloatingHUDItemHP>> enemyHPBarList;
    std::vector<engine::Ref<FloatingHUDItemTime>> timeBarList;
    std::vector<engine::Ref<FloatingHUDItemDamage>> listOfDamage;

    /// Registers the item templates under their default paths.
    static void RegisterTemplates();
    /// The view's scene data under parent (a canvas): full-screen layers for bars, damage numbers and
    /// the boss bars, the templates registered.
    static UIViewFloatingHUD& Create(engine::SceneObject& parent);

    /// Shows a damage number over the target, unless all 80 are in use.
    void AddDamage(const std::string& damage, bool isCritical, bool isSuper, bool isUltimate, bool isHyper,
                   bool isExceed, bool isUnlimited, int maxCriticalType, engine::SceneObject* targetObject);
    /// A monster's HP bar; a scale other than 0 stretches the template's height above the monster.
    FloatingHUDItemHP* AddEnemyHPBar(MobIdentity* mobIdentity, float scale);
    FloatingHUDItemHP* AddEnemyBossHPBar(MobIdentity* mobIdentity);
    FloatingHUDItemTime* AddEnemyBossTime();
    FloatingHUDItemName* AddNameBar(HeroIdentity* heroIdentity);
    /// The first name bar over that hero shows name; none: nothing.
    void ResetNameBar(HeroIdentity* heroIdentity, const std::string& name);
    /// Every frame, by the running battle controller: the HP bars, then the time bars; the boss layer
    /// shows while a boss challenge runs.
    void Refresh();
    void SetScaleFloatingHUDItemDamage(float rate);

    void Start() override;

private:
    void MakeDamagePool();
    /// A new copy of a template carrying an item of type T under parent; null (logged) without one.
    template <class T>
    T* MakeItem(const engine::TemplateRef& path, engine::SceneObject* parent, bool keepWorld);
};

} // namespace game
