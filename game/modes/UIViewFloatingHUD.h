// The screen-space layer over the battle: rising damage numbers above hit targets from a fixed pool of
// 80, made once. Items follow their target's screen point after every frame's updates.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/ui/Tween.h"

namespace engine {
class SceneObject;
class Camera;
} // namespace engine
namespace engine::ui {
class Text;
class RectTransform;
} // namespace engine::ui

namespace game {

class HeroIdentity;
class MobIdentity;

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

class UIViewFloatingHUD : public engine::Behaviour {
public:
    static constexpr int kDamagePoolSize = 80;

    engine::Ref<engine::SceneObject> barParent;
    engine::Ref<engine::SceneObject> damageParent;
    engine::Ref<engine::SceneObject> bossRelatedParent;
    engine::TemplateRef damageItemTemplate;
    std::vector<engine::Ref<FloatingHUDItemDamage>> listOfDamage;

    /// Shows a damage number over the target, unless all 80 are in use.
    void AddDamage(const std::string& damage, bool isCritical, bool isSuper, bool isUltimate, bool isHyper,
                   bool isExceed, bool isUnlimited, int maxCriticalType, engine::SceneObject* targetObject);
    void AddEnemyHPBar(MobIdentity* mobIdentity, float scale);
    void AddEnemyBossHPBar(MobIdentity* mobIdentity);
    void AddEnemyBossTime();
    void AddNameBar(HeroIdentity* heroIdentity);
    void ResetNameBar(HeroIdentity* heroIdentity, const std::string& name);
    /// Every frame, by the running battle controller: the boss layer shows while a boss challenge runs.
    void Refresh();
    void SetScaleFloatingHUDItemDamage(float rate);

    void Start() override;

private:
    void MakeDamagePool();
};

} // namespace game
