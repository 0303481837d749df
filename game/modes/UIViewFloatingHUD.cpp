/*
 * Builds and drives the bars, names and damage numbers drawn over the battle. Create registers the
 * templates and lays out the layers. The Add methods for bars copy a template, bind it where it
 * has a target and keep a Ref in a list that Refresh walks. Damage numbers come from a pool filled
 * in Start, where isVisible tells which entries are free. Position and content are handled apart:
 * LateUpdate moves following items, while Refresh sets ratios, words and visibility.
 */
#include "game/modes/UIViewFloatingHUD.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/model/BuffManager.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/Debug.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/UIManager.h"

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using namespace engine::ui;

// ---- layout --------------------------------------------------------------------------------------------
// Monster HP bars float above the monster's feet; the boss bars stand at the top of the screen.
constexpr Vector2 kHPBarSize{120, 14};
// Raises are added after the screen point is converted to the parent's space, so the gap above the
// target doesn't shrink with distance from the camera. The name bar's 190 keeps it 40 units above
// an unscaled HP bar.
constexpr float kHPBarRaise = 150;
constexpr Vector2 kBossHPBarSize{800, 36};
// Offsets from the top centre anchor, so a negative y goes down; the time bar's point lies 45
// units below the HP bar's.
constexpr Vector2 kBossHPBarAt{0, -120};
constexpr Vector2 kBossTimeBarSize{800, 16};
constexpr Vector2 kBossTimeBarAt{0, -165};
constexpr Vector2 kNameBarSize{320, 44};
constexpr float kNameBarRaise = 190;
constexpr Color kBarBack{0.08f, 0.08f, 0.1f, 0.85f};
constexpr Color kEnemyFill{0.86f, 0.16f, 0.12f, 1};
constexpr Color kBossTimeFill{0.98f, 0.74f, 0.16f, 1};

constexpr float kRiseSpeed = 240;  // screen units per second
// At rate 1 the climb takes 100 / 240, about 0.42 s, which leaves about 0.58 s of the default
// duration of 1 for the fade.
constexpr float kRiseHeight = 100; // then it fades
// Multiplies the life and divides the speed: with a speed buff a number lives 0.65 s and climbs at
// 240 / 0.65, about 369 units per second.
constexpr float kSpeedBuffRate = 0.65f;

// In tier order from critical to unlimited. SetText indexes this with tier - 1, so it has to stay
// aligned with the flags and colours arrays there.
const char* const kTierLabels[] = {"ingame_cirtical_attack", "ingame_super_attack",  "ingame_ultimate_attack",
                                   "ingame_hyper_attack",    "ingame_exceed_attack", "ingame_unlimited_attack"};

// The text is taken by value, so the caller's string is untouched. from must not be empty: an
// empty one matches at every position and the loop would not end.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that itself contains from is
    // not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Anchors on opposite corners with a zero sizeDelta give the rect its parent's full size, and it
// follows when the parent is resized.
RectTransform& Stretch(const std::string& name, SceneObject* parent) {
    RectTransform& rect = CreateUiObject(name, parent);
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    return rect;
}

// A bar on the item's own object: a dark back, and a fill that the slider stretches from the left.
Slider& Bar(RectTransform& root, Vector2 size, Color fillColour, Image*& fillImage) {
    root.sizeDelta = size;
    Image& back = root.gameObject().AddComponent<Image>();
    back.color = kBarBack;
    back.raycastTarget = false; // touches reach the battle ground below
    RectTransform& area = Stretch("Fill Area", &root.gameObject());
    RectTransform& fill = Stretch("Fill", &area.gameObject());
    fillImage = &fill.gameObject().AddComponent<Image>();
    fillImage->color = fillColour;
    fillImage->raycastTarget = false;
    Slider& slider = root.gameObject().AddComponent<Slider>();
    // Display only: the value changes from code, not by dragging.
    slider.SetInteractable(false);
    slider.fillRect = fill;
    slider.SetValue(1);
    return slider;
}

// The item sits on the same object as its Text, because MakeDamagePool looks for the item with
// GetComponent on the copy's root.
SceneObject& BuildDamageItem() {
    RectTransform& rect = CreateUiObject("Damage");
    rect.sizeDelta = {300, 120};
    auto& text = rect.gameObject().AddComponent<Text>();
    text.alignment = TextAnchor::MiddleCenter;
    text.fontSize = 44;
    auto& item = rect.gameObject().AddComponent<FloatingHUDItemDamage>();
    item.text = text;
    return rect.gameObject();
}

// One factory for both HP bars. The boss variant is pinned below the top edge and carries an HP
// text; the normal one follows its monster and leaves hpText empty, so Refresh skips the words.
// IsForBoss is not set here but in AddEnemyBossHPBar.
SceneObject& BuildHPBar(bool isForBoss) {
    RectTransform& rect = CreateUiObject(isForBoss ? "Boss HP Bar" : "HP Bar");
    Image* fill = nullptr;
    Slider& slider = Bar(rect, isForBoss ? kBossHPBarSize : kHPBarSize, kEnemyFill, fill);
    auto& item = rect.gameObject().AddComponent<FloatingHUDItemHP>();
    item.slider = slider;
    item.fill = fill;
    if (isForBoss) {
        rect.anchorMin = rect.anchorMax = {0.5f, 1};
        rect.anchoredPosition = kBossHPBarAt;
        // Init still gives the bar a followTarget, so without this LateUpdate would pull it from
        // its fixed place to the boss's screen point.
        item.isFollowing = false;
        RectTransform& label = Stretch("HP Text", &rect.gameObject());
        auto& text = label.gameObject().AddComponent<Text>();
        text.alignment = TextAnchor::MiddleCenter;
        text.fontSize = 28;
        item.hpText = text;
    } else {
        item.YOffset = kHPBarRaise;
    }
    return rect.gameObject();
}

// Needs no target: its value comes from the stage's boss timer, so AddEnemyBossTime makes no Init
// call.
SceneObject& BuildBossTimeBar() {
    RectTransform& rect = CreateUiObject("Boss Time Bar");
    Image* fill = nullptr;
    Slider& slider = Bar(rect, kBossTimeBarSize, kBossTimeFill, fill);
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.anchoredPosition = kBossTimeBarAt;
    auto& item = rect.gameObject().AddComponent<FloatingHUDItemTime>();
    item.slider = slider;
    item.isFollowing = false;
    return rect.gameObject();
}

SceneObject& BuildNameBar() {
    RectTransform& rect = CreateUiObject("Name Bar");
    rect.sizeDelta = kNameBarSize;
    auto& text = rect.gameObject().AddComponent<Text>();
    text.alignment = TextAnchor::MiddleCenter;
    text.fontSize = 30;
    auto& item = rect.gameObject().AddComponent<FloatingHUDItemName>();
    item.nickNameText = text;
    item.YOffset = kNameBarRaise;
    return rect.gameObject();
}

// The boss of a running challenge of the stage hunt.
bool IsChallengedBoss(const IngameMainController* stage, const MobIdentity* mob) {
    // The pointers are compared, so another monster of the same kind is not taken for the boss.
    return stage && mob && stage->IsShowingBoss && stage->BossIdentity() == mob;
}

} // namespace

engine::ui::RectTransform* FloatingHUDItem::rect() { return engine::ui::RectOf(gameObject()); }

// A null target clears the Ref, and LateUpdate then leaves the item where it stands.
void FloatingHUDItem::Init(engine::SceneObject* target) {
    followTarget = target ? engine::Ref<engine::SceneObject>(*target) : engine::Ref<engine::SceneObject>();
}

// The main camera is looked up on first use and again whenever the Ref has become empty. On false
// the position is unchanged. Without a parent rect the raw screen point serves as the local one.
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

// AddDamage sets no followTarget on its items, so although isFollowing is true for them, Rise
// alone moves them.
void FloatingHUDItem::LateUpdate() {
    if (!isFollowing) return;
    if (engine::SceneObject* target = followTarget.get()) PlaceAt(target->transform().position(), YOffset);
}

// Fills and shows a pool entry. The tier picks the colour in any case, but the label line appears
// only from maxCriticalType upwards: with maxCriticalType 3, a super hit (tier 2) shows a coloured
// number alone, while an ultimate hit (tier 3) also gets its label. A maxCriticalType of 0 labels
// every tier; tier 0 has neither label nor tier colour.
void FloatingHUDItemDamage::SetText(const std::string& damage, bool isCritical, bool isSuper, bool isUltimate,
                                    bool isHyper, bool isExceed, bool isUnlimited, engine::Vector2 startPosition,
                                    int maxCriticalType, bool isFlowing) {
    // The newest number goes in front of those still rising.
    gameObject().SetAsLastSibling();
    if (auto* own = rect()) own->anchoredPosition = startPosition;
    // The highest flagged tier wins; k counts from 1 (critical) to 6 (unlimited).
    const bool flags[] = {isCritical, isSuper, isUltimate, isHyper, isExceed, isUnlimited};
    const engine::Color colours[] = {cricitalColor, superColor, ultimateColor, hyperColor, exceedColor, unlimitedColor};
    int tier = 0;
    // Counts down and stops at the first set flag, so a hit flagged both critical and hyper gets
    // tier 4.
    for (int k = 6; k >= 1 && tier == 0; --k)
        if (flags[k - 1]) tier = k;
    std::string shown = damage;
    if (tier > 0 && maxCriticalType <= tier) {
        // Without a language manager the key itself is shown in place of the label.
        auto* language = LanguageManager::Instance();
        std::string label = language ? language->GetTextData(LanguageDataType::UI, kTierLabels[tier - 1]) : kTierLabels[tier - 1];
        shown = "<SIZE=38>" + label + "</SIZE>\n" + damage;
    }
    if (auto* label = text.get()) {
        // The SIZE tags are read as markup only with rich text on; otherwise they would appear as
        // letters.
        label->richText = true;
        label->SetText(shown);
        label->color = tier > 0 ? colours[tier - 1] : normalColor;
    }
    // The log gets one line without markup: the tags go and the line break becomes four spaces.
    Debug::Log("Damage : " + Replace(Replace(Replace(shown, "<SIZE=38>", ""), "</SIZE>", ""), "\n", "    "));
    gameObject().SetActive(true);
    // Takes the entry out of AddDamage's search until HideItem clears the flag. With isFlowing
    // false no Rise is started, so hiding the number is left to the caller.
    isVisible = true;
    if (isFlowing) rise_ = StartCoroutine(Rise());
}

// Returns the entry to the pool, either at the end of Rise or earlier. The tween has to be killed
// too: one still running would fade the next number this entry shows.
void FloatingHUDItemDamage::HideItem() {
    StopCoroutine(rise_);
    fade_.Kill();
    gameObject().SetActive(false);
    isVisible = false;
}

// Climbs first, then fades for the rest of its life, then frees the entry. At rate 1 with frames
// of 1/60 s, each step is 4 units, so the climb ends after about 25 frames and the fade gets the
// remaining 0.58 s or so. A missing label skips the fade but not the hiding.
engine::Routine FloatingHUDItemDamage::Rise() {
    engine::ui::Text* label = text.get();
    if (label) label->color.a = 1;
    auto* buffs = BuffManager::Instance();
    // Read once, so a speed buff that starts or ends during the climb doesn't change a number
    // already on its way.
    const float rate = buffs && buffs->SpeedBuffTimeLeftSecond() > 0 ? kSpeedBuffRate : 1.0f;
    const float life = rate * duration;
    float passed = 0, risen = 0;
    bool fading = false;
    while (passed < life) {
        const float dt = engine::Time::deltaTime();
        // The height is tested before the step, so the last step may carry the number slightly
        // past 100.
        if (risen < kRiseHeight) {
            float step = dt * kRiseSpeed / rate;
            risen += step;
            if (auto* own = rect()) own->anchoredPosition = own->anchoredPosition + engine::Vector2{0, step};
        } else if (!fading && label) {
            // Starts the tween once; otherwise each remaining frame would begin another.
            fading = true;
            fade_ = engine::ui::Tween::Fade(*label, 0, std::max(0.0f, life - passed), engine::ui::TimeMode::Unscaled);
        }
        passed += dt;
        co_await engine::NextFrame();
    }
    HideItem();
}

// Binds the bar and shows it full until the first Refresh. The maximum is 1 because Refresh feeds
// the slider a ratio, not hit points.
void FloatingHUDItemHP::Init(MobIdentity* target, bool isAlly) {
    FloatingHUDItem::Init(target ? &target->gameObject() : nullptr);
    targetIdentity = target;
    // Forces a full pass on the next Refresh for the new target. The cached ratio may stay, as it
    // depends on the HP values and not on the monster.
    seenKnown_ = false;
    if (engine::ui::Slider* bar = slider.get()) {
        bar->SetMaxValue(1);
        bar->SetValue(1);
    }
    if (engine::ui::Image* image = fill.get()) image->sprite = isAlly ? allyColor : enemyColor;
}

void FloatingHUDItemHP::Refresh() { Refresh(IngameMainController::Instance()); }

namespace {
// The same bits: the same value, told without comparing magnitudes.
bool SameBits(const SoftNumber& a, const SoftNumber& b) {
    // Comparing bits makes a NaN equal to itself, so it can't force a new pass every frame. 0.0
    // and -0.0 count as different, which costs one needless recalculation and nothing else.
    return std::bit_cast<std::uint64_t>(a.significand()) == std::bit_cast<std::uint64_t>(b.significand()) &&
           a.exponent() == b.exponent();
}
} // namespace

// Cached apart from the Seen check, so when only the challenge or the bar's visibility has
// changed, the ratio is reused.
float FloatingHUDItemHP::LeftHPRatioOf(const MobIdentity& mob) {
    // the ratio depends on the two values alone; the same bits give the same ratio
    if (!ratioKnown_ || !SameBits(mob.HP, ratioHP_) || !SameBits(mob.MaxHP, ratioMaxHP_)) {
        ratio_ = mob.LeftHPRatio();
        ratioHP_ = mob.HP;
        ratioMaxHP_ = mob.MaxHP;
        ratioKnown_ = true;
    }
    return ratio_;
}

// False until a Refresh has run since Init. The pointers are only compared, not followed, and
// without a monster the HP fields hold defaults and are skipped.
bool FloatingHUDItemHP::SeenAgain(const Seen& now) const {
    return seenKnown_ && now.mob == seen_.mob && now.stage == seen_.stage &&
           now.challengedBoss == seen_.challengedBoss && now.shown == seen_.shown &&
           (!now.mob || (SameBits(now.hp, seen_.hp) && SameBits(now.maxHP, seen_.maxHP)));
}

void FloatingHUDItemHP::Refresh(const IngameMainController* stage) {
    MobIdentity* mob = targetIdentity.get();
    // The values follow the order of Seen's fields. The active state is part of the snapshot, so a
    // bar switched on or off from elsewhere is worked out afresh.
    Seen now{mob, mob ? mob->HP : SoftNumber(), mob ? mob->MaxHP : SoftNumber(), stage, IsChallengedBoss(stage, mob),
             gameObject().activeSelf()};
    if (SeenAgain(now)) return;
    // Without a monster the ratio is 0, which hides either kind of bar below.
    const float ratio = mob ? LeftHPRatioOf(*mob) : 0;
    if (engine::ui::Slider* bar = slider.get()) bar->SetValue(ratio);
    if (IsForBoss) {
        // Outside the stage hunt (other modes) the boss bar shows while the boss lives.
        Show(ratio > 0 && (!stage || now.challengedBoss));
    } else {
        // The boss of a running challenge has its own bar.
        Show(mob && !mob->IsFullHP() && !now.challengedBoss && ratio > 0);
    }
    // Show may just have changed the active state. Keeping the earlier one would make the next
    // SeenAgain fail and repeat the whole pass.
    now.shown = gameObject().activeSelf();
    seen_ = now;
    seenKnown_ = true;
    if (!mob) return;
    // unchanged bits, unchanged words (different bits of one value only write the same words again)
    if (hpText && !SameBits(mob->HP, previousHP)) {
        auto* language = LanguageManager::Instance();
        hpText->SetText(language ? language->NumberToString(mob->HP) : mob->HP.ToString());
    }
    // Starts at -1, so the first pass writes the words for any other HP value.
    previousHP = mob->HP;
}

// The current state is tested first, so an object already in the wanted state gets no SetActive
// call.
void FloatingHUDItemHP::Show(bool shown) {
    if (gameObject().activeSelf() != shown) gameObject().SetActive(shown);
    if (engine::ui::Text* label = hpText.get())
        if (label->gameObject().activeSelf() != shown) label->gameObject().SetActive(shown);
}

// Two references with separate uses: followTarget moves the bar, targetIdentity lets ResetNameBar
// find it by hero.
void FloatingHUDItemName::Init(HeroIdentity* target, const std::string& name) {
    FloatingHUDItem::Init(target ? &target->gameObject() : nullptr);
    targetIdentity = target;
    ChangeName(name);
}

void FloatingHUDItemName::ChangeName(const std::string& name) {
    if (engine::ui::Text* label = nickNameText.get()) label->SetText(name);
}

void FloatingHUDItemTime::Refresh() { Refresh(IngameMainController::Instance(), UIManager::Instance()); }

// Outside a boss challenge, or without a slider, the bar keeps its last value.
void FloatingHUDItemTime::Refresh(const IngameMainController* stage, const UIManager* ui) {
    engine::ui::Slider* bar = slider.get();
    if (!stage || !ui || !ui->NeedUIForBoss || !bar) return;
    const float duration = stage->BossDuration();
    // A duration of 0 counts as no time left, which avoids the division.
    const float left = duration > 0 ? 1 - stage->bossPassed / duration : 0;
    // Squaring makes the bar drop fast at first and slowly near the end: with 15 of 60 seconds
    // passed it shows 0.5625, at half time 0.25.
    bar->SetValue(left * left);
}

void UIViewFloatingHUD::RegisterTemplates() {
    engine::Resources::RegisterTemplate(kDamageItemTemplate, BuildDamageItem);
    // The lambdas fix the boss flag, since a template factory is called without arguments.
    engine::Resources::RegisterTemplate(kHPBarTemplate, []() -> SceneObject& { return BuildHPBar(false); });
    engine::Resources::RegisterTemplate(kBossHPBarTemplate,
                                        []() -> SceneObject& { return BuildHPBar(true); });
    engine::Resources::RegisterTemplate(kBossTimeBarTemplate, BuildBossTimeBar);
    engine::Resources::RegisterTemplate(kNameBarTemplate, BuildNameBar);
}

UIViewFloatingHUD& UIViewFloatingHUD::Create(SceneObject& parent) {
    // Registered before the view exists, so the paths are known by the time Start copies the
    // damage template.
    RegisterTemplates();
    RectTransform& root = Stretch("Floating HUD", &parent);
    auto& view = root.gameObject().AddComponent<UIViewFloatingHUD>();
    view.barParent = Stretch("Bars", &root.gameObject()).gameObject();
    view.damageParent = Stretch("Damages", &root.gameObject()).gameObject();
    SceneObject& boss = Stretch("Boss", &root.gameObject()).gameObject();
    boss.SetActive(false); // only during a boss challenge
    view.bossRelatedParent = boss;
    return view;
}

// Fields changed between Create and Start, such as the damage template or its parent, still count
// for the pool. Until then listOfDamage is empty and AddDamage shows nothing.
void UIViewFloatingHUD::Start() { MakeDamagePool(); }

// With keepWorld the copy is made without a parent and then attached, keeping its world placement;
// otherwise it is made directly under the parent, so its anchors apply there. A null parent means
// the view's own object.
template <class T>
T* UIViewFloatingHUD::MakeItem(const engine::TemplateRef& path, SceneObject* parent, bool keepWorld) {
    if (!parent) parent = &gameObject();
    SceneObject* copy = engine::Resources::Instantiate(path.path, keepWorld ? nullptr : parent);
    if (!copy) return nullptr; // the missing template is logged once
    if (keepWorld) copy->SetParent(parent, true);
    // Attaching with the world placement kept can alter the local scale, so it is set back to one.
    copy->transform().SetLocalScale(engine::Vector3::one());
    T* item = copy->GetComponent<T>();
    if (!item) {
        Debug::LogError("UIViewFloatingHUD: the template " + path.path + " has no item of its kind");
        // The copy is useless without its item; item is null here, so the caller gets null.
        engine::Destroy(copy);
    }
    return item;
}

// Returns null for a null monster or a failed copy, and then adds nothing to the list.
FloatingHUDItemHP* UIViewFloatingHUD::AddEnemyHPBar(MobIdentity* mobIdentity, float scale) {
    if (!mobIdentity) return nullptr;
    auto* item = MakeItem<FloatingHUDItemHP>(hpBarTemplate, barParent.get(), true);
    if (!item) return nullptr;
    item->Init(mobIdentity, false);
    // Multiplies the template's raise: a scale of 1.5 turns 150 into 225, while 0 keeps 150.
    if (scale != 0) item->YOffset *= scale;
    // Placed at once, rather than waiting for the first LateUpdate at the template's position.
    item->PlaceAt(mobIdentity->transform().position(), item->YOffset);
    enemyHPBarList.emplace_back(*item);
    return item;
}

FloatingHUDItemHP* UIViewFloatingHUD::AddEnemyBossHPBar(MobIdentity* mobIdentity) {
    if (!mobIdentity) return nullptr;
    auto* item = MakeItem<FloatingHUDItemHP>(bossHPBarTemplate, bossRelatedParent.get(), false);
    if (!item) return nullptr;
    item->Init(mobIdentity, false);
    // Has to be set before the bar's first Refresh, as the rule for normal bars hides the boss of
    // a running challenge.
    item->IsForBoss = true;
    enemyHPBarList.emplace_back(*item);
    return item;
}

FloatingHUDItemTime* UIViewFloatingHUD::AddEnemyBossTime() {
    auto* item = MakeItem<FloatingHUDItemTime>(bossTimeBarTemplate, bossRelatedParent.get(), false);
    if (item) timeBarList.emplace_back(*item);
    return item;
}

FloatingHUDItemName* UIViewFloatingHUD::AddNameBar(HeroIdentity* heroIdentity) {
    if (!heroIdentity) return nullptr;
    auto* item = MakeItem<FloatingHUDItemName>(nameBarTemplate, barParent.get(), true);
    if (!item) return nullptr;
    // The bar stays blank until ResetNameBar supplies the name.
    item->Init(heroIdentity, "");
    item->PlaceAt(heroIdentity->transform().position(), item->YOffset);
    nameBarList.emplace_back(*item);
    return item;
}

void UIViewFloatingHUD::ResetNameBar(HeroIdentity* heroIdentity, const std::string& name) {
    for (auto& ref : nameBarList)
        if (FloatingHUDItemName* item = ref.get(); item && item->TargetIdentity() == heroIdentity) {
            item->ChangeName(name);
            return;
        }
}

// Every copy comes from the same template, so the first failure ends the loop: the others would
// fail alike.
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
        // Inactive, and with isVisible false by default, the entry counts as free.
        copy->SetActive(false);
        listOfDamage.emplace_back(*item);
    }
}

// Takes the first free entry in list order. SetText marks it visible at once, so several hits in
// one frame get different entries.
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
    // Used here to work out the start point: 2.5 world units above the target, with no screen
    // raise. Without a camera the entry stays free and the number is dropped.
    if (!item->PlaceAt(targetObject->transform().position() + engine::Vector3{0, 2.5f, 0}, 0)) return;
    auto* rect = engine::ui::RectOf(item->gameObject());
    // The random shift of up to 15 units to either side keeps hits on one target from covering
    // each other exactly. rect can't be null here, since PlaceAt has just succeeded with it.
    engine::Vector2 start = rect->anchoredPosition + engine::Vector2{engine::Random::Range(-15.0f, 15.0f), 0};
    item->SetText(damage, isCritical, isSuper, isUltimate, isHyper, isExceed, isUnlimited, start, maxCriticalType, true);
}

void UIViewFloatingHUD::Refresh() {
    // Showing or hiding a bar changes neither the stage hunt nor the UI manager.
    const IngameMainController* stage = IngameMainController::Instance();
    auto* ui = UIManager::Instance();
    for (auto& ref : enemyHPBarList)
        if (FloatingHUDItemHP* bar = ref.get()) bar->Refresh(stage);
    for (auto& ref : timeBarList)
        if (FloatingHUDItemTime* bar = ref.get()) bar->Refresh(stage, ui);
    // Done last, so the boss bars already hold this frame's values when the layer appears.
    if (engine::SceneObject* boss = bossRelatedParent.get()) boss->SetActive(ui && ui->NeedUIForBoss);
}

// Reaches only entries already in the pool, shown or not; MakeDamagePool gives new ones a scale of
// one.
void UIViewFloatingHUD::SetScaleFloatingHUDItemDamage(float rate) {
    for (auto& ref : listOfDamage)
        if (auto* item = ref.get()) item->transform().SetLocalScale({rate, rate, 1});
}

} // namespace game
