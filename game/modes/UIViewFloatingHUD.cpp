#include "game/modes/UIViewFloatingHUD.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/model/BuffManager.h"
#include "game/shell/Debug.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/UIManager.h"

namespace game {
namespace {

constexpr float kRiseSpeed = 240;  // screen units per second
constexpr float kRiseHeight = 100; // then it fades
constexpr float kSpeedBuffRate = 0.65f;

const char* const kTierLabels[] = {"ingame_cirtical_attack", "ingame_super_attack",  "ingame_ultimate_attack",
                                   "ingame_hyper_attack",    "ingame_exceed_attack", "ingame_unlimited_attack"};

std::string Replace(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

engine::ui::RectTransform* FloatingHUDItem::rect() { return engine::ui::RectOf(gameObject()); }

void FloatingHUDItem::Init(engine::SceneObject* target) {
    followTarget = target ? engine::Ref<engine::SceneObject>(*target) : engine::Ref<engine::SceneObject>();
}

bool FloatingHUDItem::PlaceAt(engine::Vector3 world, float raise) {
    if (!mainCamera)
        if (auto* camera = engine::Camera::main()) mainCamera = engine::Ref<engine::Camera>(*camera);
    engine::Camera* camera = mainCamera.get();
    engine::ui::RectTransform* own = rect();
    if (!camera || !own) return false;
    engine::Vector3 screen = camera->WorldToScreenPoint(world);
    engine::ui::RectTransform* parent = own->parentRect();
    engine::Vector2 local = parent ? parent->ScreenToLocal({screen.x, screen.y}) : engine::Vector2{screen.x, screen.y};
    own->anchoredPosition = {local.x, local.y + raise};
    return true;
}

void FloatingHUDItem::LateUpdate() {
    if (!isFollowing) return;
    if (engine::SceneObject* target = followTarget.get()) PlaceAt(target->transform().position(), YOffset);
}

void FloatingHUDItemDamage::SetText(const std::string& damage, bool isCritical, bool isSuper, bool isUltimate,
                                    bool isHyper, bool isExceed, bool isUnlimited, engine::Vector2 startPosition,
                                    int maxCriticalType, bool isFlowing) {
    gameObject().SetAsLastSibling();
    if (auto* own = rect()) own->anchoredPosition = startPosition;
    // The highest flagged tier wins; k counts from 1 (critical) to 6 (unlimited).
    const bool flags[] = {isCritical, isSuper, isUltimate, isHyper, isExceed, isUnlimited};
    const engine::Color colours[] = {cricitalColor, superColor, ultimateColor, hyperColor, exceedColor, unlimitedColor};
    int tier = 0;
    for (int k = 6; k >= 1 && tier == 0; --k)
        if (flags[k - 1]) tier = k;
    std::string shown = damage;
    if (tier > 0 && maxCriticalType <= tier) {
        auto* language = LanguageManager::Instance();
        std::string label = language ? language->GetTextData(LanguageDataType::UI, kTierLabels[tier - 1]) : kTierLabels[tier - 1];
        shown = "<SIZE=38>" + label + "</SIZE>\n" + damage;
    }
    if (auto* label = text.get()) {
        label->richText = true;
        label->SetText(shown);
        label->color = tier > 0 ? colours[tier - 1] : normalColor;
    }
    Debug::Log("Damage : " + Replace(Replace(Replace(shown, "<SIZE=38>", ""), "</SIZE>", ""), "\n", "    "));
    gameObject().SetActive(true);
    isVisible = true;
    if (isFlowing) rise_ = StartCoroutine(Rise());
}

void FloatingHUDItemDamage::HideItem() {
    StopCoroutine(rise_);
    fade_.Kill();
    gameObject().SetActive(false);
    isVisible = false;
}

engine::Routine FloatingHUDItemDamage::Rise() {
    engine::ui::Text* label = text.get();
    if (label) label->color.a = 1;
    auto* buffs = BuffManager::Instance();
    const float rate = buffs && buffs->SpeedBuffTimeLeftSecond() > 0 ? kSpeedBuffRate : 1.0f;
    const float life = rate * duration;
    float passed = 0, risen = 0;
    bool fading = false;
    while (passed < life) {
        const float dt = engine::Time::deltaTime();
        if (risen < kRiseHeight) {
            float step = dt * kRiseSpeed / rate;
            risen += step;
            if (auto* own = rect()) own->anchoredPosition = own->anchoredPosition + engine::Vector2{0, step};
        } else if (!fading && label) {
            fading = true;
            fade_ = engine::ui::Tween::Fade(*label, 0, std::max(0.0f, life - passed), engine::ui::TimeMode::Unscaled);
        }
        passed += dt;
        co_await engine::NextFrame();
    }
    HideItem();
}

void UIViewFloatingHUD::Start() { MakeDamagePool(); }

void UIViewFloatingHUD::MakeDamagePool() {
    engine::SceneObject* parent = damageParent.get() ? damageParent.get() : &gameObject();
    for (int i = 0; i < kDamagePoolSize; ++i) {
        engine::SceneObject* copy = engine::Resources::Instantiate(damageItemTemplate.path, parent);
        if (!copy) return; // the missing template is logged once
        copy->transform().SetLocalScale(engine::Vector3::one());
        auto* item = copy->GetComponent<FloatingHUDItemDamage>();
        if (!item) {
            Debug::LogError("UIViewFloatingHUD: the damage template has no damage item");
            engine::Destroy(copy);
            return;
        }
        copy->SetActive(false);
        listOfDamage.emplace_back(*item);
    }
}

void UIViewFloatingHUD::AddDamage(const std::string& damage, bool isCritical, bool isSuper, bool isUltimate,
                                  bool isHyper, bool isExceed, bool isUnlimited, int maxCriticalType,
                                  engine::SceneObject* targetObject) {
    if (!targetObject) return;
    FloatingHUDItemDamage* item = nullptr;
    for (auto& ref : listOfDamage)
        if (auto* candidate = ref.get(); candidate && !candidate->IsVisible()) {
            item = candidate;
            break;
        }
    if (!item) return; // all 80 are rising: this number is not shown
    if (!item->PlaceAt(targetObject->transform().position() + engine::Vector3{0, 2.5f, 0}, 0)) return;
    auto* rect = engine::ui::RectOf(item->gameObject());
    engine::Vector2 start = rect->anchoredPosition + engine::Vector2{engine::Random::Range(-15.0f, 15.0f), 0};
    item->SetText(damage, isCritical, isSuper, isUltimate, isHyper, isExceed, isUnlimited, start, maxCriticalType, true);
}

void UIViewFloatingHUD::Refresh() {
    auto* ui = UIManager::Instance();
    if (engine::SceneObject* boss = bossRelatedParent.get()) boss->SetActive(ui && ui->NeedUIForBoss);
}

void UIViewFloatingHUD::SetScaleFloatingHUDItemDamage(float rate) {
    for (auto& ref : listOfDamage)
        if (auto* item = ref.get()) item->transform().SetLocalScale({rate, rate, 1});
}

} // namespace game
