// The main screen's battle controls and its stage, boss and berserk displays.
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/Camera.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Enum.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/OptionManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/MiniTutorialController.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

namespace ui = engine::ui;
using engine::Color;

constexpr Color kAutoOn{1, 0.7215686f, 0, 1};
constexpr Color kSwitchOff{0.6f, 0.6f, 0.6f, 0.7f};

// A widget missing from the layout is skipped, so callers pass get() results without testing them
// first.
void SetColor(ui::Graphic* graphic, Color color) {
    if (graphic) graphic->color = color;
}

// Calls SetActive only when the object's own state differs, so refreshes that run again and again
// do not switch it needlessly; null is ignored.
void SetShown(engine::SceneObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Null both when there is no stage battle and when the battle returns no mercenary, so one test at
// the caller covers both.
MercenaryIdentity* Mercenary() {
    IngameMainController* battle = IngameMainController::Instance();
    return battle ? battle->GetMercenaryIdentity() : nullptr;
}

} // namespace

// ---- battle controls -----------------------------------------------------------------------------------
void UIViewMain::OnMoveAreaTouch(engine::Vector2 screenPosition) {
    // Without an option manager touch movement counts as switched on; only an option that is
    // present and off drops the touch.
    OptionManager* options = OptionManager::Instance();
    if (options && !options->IsTouchMoveOn()) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::RaycastHit hit;
    // Only colliders on the layerOfBackground mask stop the ray, so a touch that meets none of
    // them gives no move order. The mask's default, ~0u, accepts every layer.
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPosition), hit, 1e30f, layerOfBackground)) return;
    if (IngameMainController* battle = IngameMainController::Instance()) battle->ReadyForMove(hit.point);
}

void UIViewMain::OnAttackButtonClicked() {
    if (IngameMainController* battle = IngameMainController::Instance()) battle->ReadyForAttack();
}

void UIViewMain::OnSkillButtonClicked(int skillIndex) {
    if (IngameMainController* battle = IngameMainController::Instance()) battle->ReadyForSkill(skillIndex);
}

void UIViewMain::OnMercenarySkillButtonClicked() {
    if (IngameMainController* battle = IngameMainController::Instance()) battle->ReadyForMercenarySkill();
}

void UIViewMain::OnAutoAttackButtonClicked() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    OptionManager* options = OptionManager::Instance();
    IngameMainController* battle = IngameMainController::Instance();
    // Leaving manual control cancels the walk in progress. This has to come before the branches
    // below, because the test needs the value of IsAutoOn from before the tap.
    if (!ui->IsAutoOn && battle) battle->StopMove();
    // Read once before the branches change the option, so that one tap moves exactly one step
    // through the cycle.
    const bool autoSkill = options && options->IsAutoSkillOn();
    // manual -> auto without skills -> auto with skills -> manual
    int stored = 0;
    if (!ui->IsAutoOn) {
        ui->IsAutoOn = true;
        if (options) options->SetIsAutoSkillOn(false);
        // The stored number names a mode and is not a step count: 0 is manual, 2 is auto without
        // skills, 1 is auto with skills. Successive taps from manual therefore store 2, 1, 0, and
        // code that reads the key has to keep to this mapping.
        stored = 2;
    } else if (!autoSkill) {
        ui->IsAutoOn = true;
        if (options) options->SetIsAutoSkillOn(true);
        stored = 1;
    } else {
        ui->IsAutoOn = false;
        if (options) options->SetIsAutoSkillOn(false);
        stored = 0;
    }
    engine::Prefs::SetInt(kAutoAttackKey, stored);
    ui->IsTouchedForAttackRecently = false;
    ui->IsTouchedForMoveRecently = false;
    // Comes last because it reads IsAutoOn and the auto-skill option back from their owners rather
    // than taking the new mode as an argument.
    RefreshAutoButtonStatus();
}

// The label tells all three modes apart, while the colour only separates manual from the two auto
// modes. A missing UI manager is shown as manual.
void UIViewMain::RefreshAutoButtonStatus() {
    const UIManager* ui = UIManager::Instance();
    OptionManager* options = OptionManager::Instance();
    const bool isAuto = ui && ui->IsAutoOn;
    const bool autoSkill = options && options->IsAutoSkillOn();
    const char* key = !isAuto ? "button_ui_ingame_nomalcontrol"
                      : autoSkill ? "button_ui_ingame_fullautocontrol"
                                  : "button_ui_ingame_autocontrol";
    const Color color = isAuto ? kAutoOn : Color::white();
    SetColor(autoAttackButtonBackground.get(), color);
    SetColor(autoAttackButtonText.get(), color);
    SetLabel(autoAttackButtonText, UiText(key));
}

void UIViewMain::OnCameraFollowButtonClicked() {
    // The camera and boss buttons go through the same guard, so a tap on one soon after the other
    // can be dropped as well.
    if (BlockButtonIfCoolNotPassed()) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->IsCameraFollowRotation = !ui->IsCameraFollowRotation;
    // The key records that following is off, so the flag is stored inverted: 1 when the camera no
    // longer follows, 0 when it does.
    engine::Prefs::SetInt(kCameraFollowOffKey, ui->IsCameraFollowRotation ? 0 : 1);
    RefreshCameraButton();
    if (MiniTutorialController* tutorial = MiniTutorialController::Instance()) tutorial->NeedTutorial3Stop = true;
}

void UIViewMain::RefreshCameraButton() {
    const UIManager* ui = UIManager::Instance();
    const Color color = ui && ui->IsCameraFollowRotation ? Color::white() : kSwitchOff;
    SetColor(followCameraButtonBackground.get(), color);
    SetColor(followCameraButtonIcon.get(), color);
    SetColor(followCameraButtonText.get(), color);
}

void UIViewMain::OnClickPlayerHold() {
    IngameMainController* battle = IngameMainController::Instance();
    if (!battle) return;
    const bool hold = !battle->HoldMode();
    battle->SetHoldMode(hold);
    // The hero's position is saved on entering hold mode and dropped on leaving it, so a saved
    // position goes with the mode being on.
    if (hold)
        battle->HeroPositionSave();
    else
        battle->HeroPositionSaveDel();
    SetOnClickPlayHold(hold);
    // Only an entry that already exists is updated; with no entry the new mode lives in the battle
    // alone.
    if (engine::Prefs::HasKey(kHoldModeKey)) engine::Prefs::SetInt(kHoldModeKey, hold ? 1 : 0);
    // The hero is halted on both switches, so a walk begun under the old mode does not run on into
    // the new one.
    if (HeroIdentity* hero = battle->GetHeroIdentity()) hero->MoveStop();
}

// Changes only the look, not the battle's mode, so it can also be called to display a mode set
// elsewhere. The factor applies to alpha too: off gives 0.6 brightness at 0.6 opacity.
void UIViewMain::SetOnClickPlayHold(bool holdMode) {
    const float x = holdMode ? 1.0f : 0.6f;
    const Color color{x, x, x, x};
    SetColor(_playerHoldBlockIcon.get(), color);
    SetColor(_playerHoldMoveIcon.get(), color);
    SetColor(_playerHoldText.get(), color);
}

void UIViewMain::RefreshSkillButtons() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    if (!user) return;
    const engine::Ref<ui::Button>* buttons[] = {&skill1Button, &skill2Button, &skill3Button};
    const engine::Ref<ui::Image>* images[] = {&skill1ButtonImage, &skill2ButtonImage, &skill3ButtonImage};
    const Object* locks[] = {&skill1LockImage, &skill2LockImage, &skill3LockImage};
    for (size_t i = 0; i < 3; ++i) {
        // A skill without a record counts as level 0 and so as locked. With two entries in
        // SkillInfo, the third button is disabled, its image hidden and its lock shown.
        const int level = i < user->SkillInfo.size() && user->SkillInfo[i] ? user->SkillInfo[i]->Level : 0;
        if (ui::Button* button = buttons[i]->get()) button->SetInteractable(level > 0);
        if (ui::Image* image = images[i]->get()) SetShown(&image->gameObject(), level > 0);
        SetShown(locks[i]->get(), level <= 0);
    }
    // The first entry alone decides the mercenary button. The order of the tests matters: the list
    // must be known to hold an entry, and that entry to be non-null, before IsLock is asked.
    const bool locked = user->MercenarySkillInfo.empty() || !user->MercenarySkillInfo[0] ||
                        user->MercenarySkillInfo[0]->IsLock();
    if (ui::Button* button = mercenarySkillButton.get()) button->SetInteractable(!locked);
    if (ui::Image* image = mercenarySkillButtonImage.get()) SetShown(&image->gameObject(), !locked);
    SetShown(mercenarySkillLockImage.get(), locked);
}

void UIViewMain::RefreshSkillCooldown() {
    IngameMainController* battle = IngameMainController::Instance();
    const HeroIdentity* hero = battle ? battle->GetHeroIdentity() : nullptr;
    // Hero and mercenary are handled independently: without a hero the mercenary's cooldown below
    // is still refreshed.
    if (hero) {
        // Two different measures per skill: fills drives the image's fill amount, left is the
        // remaining time handed to the text.
        const float fills[] = {hero->skill1Cooldown(), hero->skill2Cooldown(), hero->skill3Cooldown()};
        const float left[] = {hero->skill1CurrentCoolTime(), hero->skill2CurrentCoolTime(), hero->skill3CurrentCoolTime()};
        const engine::Ref<ui::Image>* images[] = {&skill1ButtonImage, &skill2ButtonImage, &skill3ButtonImage};
        const engine::Ref<ui::Text>* texts[] = {&skill1CoolTime, &skill2CoolTime, &skill3CoolTime};
        for (size_t i = 0; i < 3; ++i) {
            ui::Image* image = images[i]->get();
            if (image) image->SetFillAmount(fills[i]);
            UpdateSkillCoolTimeText(image ? &image->gameObject() : nullptr, texts[i]->get(), left[i]);
        }
    }
    MercenaryIdentity* mercenary = Mercenary();
    if (!mercenary) return;
    ui::Image* image = mercenarySkillButtonImage.get();
    if (image) image->SetFillAmount(mercenary->SkillCooldown());
    UpdateSkillCoolTimeText(image ? &image->gameObject() : nullptr, MercenarySkillCoolTime.get(),
                            mercenary->SkillCooldownTime());
    // IsChangeSkill is a one-shot signal: the name search and sprite load run only after a change,
    // not on every cooldown refresh.
    if (mercenary->IsChangeSkill) {
        // Stays empty when no listed icon bears the skill's exact name; both images then lose
        // their sprite instead of keeping that of the previous skill.
        std::optional<ui::Sprite> sprite;
        const std::string name = EnumName(mercenary->CurrentSkill());
        for (const std::string& icon : _mercenarySkillIcon)
            if (icon == name) {
                sprite = ui::Sprites::Load(icon);
                break;
            }
        if (ui::Image* icon = mercenarySkillIconImage.get()) icon->sprite = sprite;
        if (ui::Image* icon = mercenaryBackgroundSkillIconImage.get()) icon->sprite = sprite;
        // Cleared here by the reader, even if no icon matched, so a failed search is not repeated
        // on each call.
        mercenary->IsChangeSkill = false;
    }
}

void UIViewMain::RefreshWindowControlGuide() {
    if (ApplicationEx::platform() != APP_PLATFORM::Windows) return;
    OptionManager* options = OptionManager::Instance();
    // The guide shows unless the option is present and switches it off.
    const bool shown = !(options && options->IsWindowKeyGuideOff());
    for (const Object* icon : {&_windowMoveGuideIcon, &_windowHoldGuideIcon, &_windowCameraGuideIcon,
                               &_windowChatGuideIcon, &_windowAutoGuideIcon, &_windowSkill01GuideIcon,
                               &_windowSkill02GuideIcon, &_windowSkill03GuideIcon, &_windowSkill04GuideIcon,
                               &_windowAttackGuideIcon})
        SetShown(icon->get(), shown);
}

// ---- stage, boss and berserk ---------------------------------------------------------------------------
void UIViewMain::RefreshCurrentStageInfo() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!user || !setting) return;
    const int64_t s = user->SelectedStage;
    const int64_t perWorld = setting->MaxStageInWorld;
    // a setting that is not positive shows everything as world 1
    const int world = perWorld > 0 ? static_cast<int>((s - 1) / perWorld + 1) : 1;
    // Stages count from 1, so 1 is taken off before dividing and put back after. With 10 stages
    // per world, stage 20 gives 19 / 10 + 1 = world 2 and 19 % 10 + 1 = stage 10; stage 21 gives
    // world 3, stage 1. Without the shift, stage 20 would land in world 3 as stage 0.
    const int stage = perWorld > 0 ? static_cast<int>((s - 1) % perWorld + 1) : static_cast<int>(s);
    const std::string text = Format(UiText("world_name"), world) + "\n" + Format(UiText("stage_name"), stage);
    SetLabel(currentStageInfoText, text);
    SetLabel(newStageInfoText, text);
    // Both remembered values start at -1, so the first refresh announces the stage too; later
    // refreshes of the same stage only rewrite the text.
    if (world != previousWorldIdx || stage != previousMobIdx) {
        // An announcement still running is stopped first, otherwise two routines would write the
        // alpha of the same text.
        StopCoroutine(announcement_);
        announcement_ = StartCoroutine(StageAnnouncement());
        previousWorldIdx = world;
        previousMobIdx = stage;
    }
    // The boss button works up to the stage before the last: with 10 stages per world and a last
    // world of 5 it is enabled at 49 and disabled at 50. Widening to 64 bits before multiplying
    // keeps the product from overflowing int.
    if (ui::Button* boss = bossButton.get())
        boss->SetInteractable(s < int64_t{setting->MaxStageInWorld} * setting->LastWorldIndex);
}

engine::Routine UIViewMain::StageAnnouncement() {
    ui::Text* text = newStageInfoText.get();
    if (!text) co_return;
    text->SetAlpha(1);
    co_await engine::WaitForSeconds(2);
    constexpr float kFade = 1.5f;
    for (float passed = 0; passed < kFade;) {
        co_await engine::NextFrame();
        passed += engine::Time::deltaTime();
        // The widget is fetched again after each wait, since it may be gone by the time the
        // routine resumes. The clamp covers the last frame, where passed can exceed kFade and the
        // alpha would turn negative.
        if (ui::Text* t = newStageInfoText.get()) t->SetAlpha(std::max(0.0f, 1 - passed / kFade));
    }
}

void UIViewMain::RefreshBoss() {
    const IngameMainController* battle = IngameMainController::Instance();
    ui::Image* gauge = bossIconBackground.get();
    if (!battle || !gauge) return;
    // The gauge fills as the cooldown passes. A cooldown of zero or less shows as full, which also
    // avoids dividing by zero.
    gauge->SetFillAmount(battle->bossCooldown > 0 ? battle->bossCooldownPassed / battle->bossCooldown : 1);
}

void UIViewMain::OnBossButonClicked() {
    if (BlockButtonIfCoolNotPassed()) return;
    if (IngameMainController* battle = IngameMainController::Instance()) battle->StartBossMode();
}

void UIViewMain::RefreshBerserk() {
    const InterSceneManager* scene = InterSceneManager::Instance();
    const IngameMainController* battle = IngameMainController::Instance();
    const NumberMainController* numbers = NumberMainController::Instance();
    if (!scene || !numbers) return;
    const bool berserk = battle && battle->IsBerserk();
    const float p = scene->BerserkPoint;
    // The gauge is redrawn only when the points moved; the initial -1 lets the first real value
    // through.
    if (p != previousBerserkPoint) {
        // A target that is not positive gives an empty gauge instead of a division by zero. With
        // 30 points of 40 the share is 0.75, percent is 75 and hundredths is 7500.
        const float T = numbers->FinalBerserkTargetPoint;
        const float share = T > 0 ? p / T : 0;
        // In berserk the gauge drains every frame; its text shows hundredths of a percent and is
        // written again only when those change. A value at the edge between two hundredths, below zero
        // or too large for the shortcut goes through the formatter every time.
        const double percent = static_cast<double>(share) * 100;
        const double hundredths = percent * 100;
        // The finite and size tests also protect llround below, whose result is unspecified for
        // values that do not fit the integer.
        const bool edge = !std::isfinite(hundredths) || std::abs(hundredths) > 1e12 ||
                          std::abs(hundredths - std::floor(hundredths) - 0.5) < 1e-6;
        // INT64_MIN cannot equal a value that reaches the shortcut, so after a formatted text the
        // next shortcut text is always written.
        const int64_t shown = edge ? INT64_MIN : std::llround(hundredths);
        if (edge || shown < 0) {
            SetLabel(berserkText, Format("{0:0.00}%", percent));
        } else if (shown != shownBerserkHundredths) {
            // away from an edge the formatter's rounding is the nearest hundredth: spelled out directly
            std::string text = std::to_string(shown / 100);
            text += '.';
            // The two decimals are cut out one digit at a time, which keeps leading zeros: 1234
            // gives "12.34%" and 5 gives "0.05%". This relies on shown not being negative, since
            // the remainders would then be negative as well.
            text += static_cast<char>('0' + shown / 10 % 10);
            text += static_cast<char>('0' + shown % 10);
            text += '%';
            SetLabel(berserkText, std::move(text));
        }
        shownBerserkHundredths = shown;
        // Set without notifying, so that drawing the gauge does not act like a player moving the
        // slider.
        if (ui::Slider* slider = berserkSlider.get()) slider->SetValueWithoutNotify(share);
        // The sprite is swapped only if the list holds both entries, as index 1 is read in
        // berserk.
        if (ui::Image* fill = beserkSliderFill.get(); fill && berserkSliderSpriteList.size() >= 2)
            fill->SetSprite(berserkSliderSpriteList[berserk ? 1 : 0]);
        SetShown(berserkOutline.get(), berserk);
        SetShown(berserkFillEffect.get(), berserk);
    }
    previousBerserkPoint = p;
    // Outside the change test, so the name follows the berserk state on every call, even while the
    // points stand still.
    if (ui::Text* name = berserkNameText.get()) SetShown(&name->gameObject(), berserk);
}

} // namespace game
