/*
 * Builds the duel's HUD on a canvas and keeps it in step with the fight. BuildUIViewArena creates
 * the widgets, stores references to them in the view and wires the clicks; the Refresh methods
 * then copy state from the battle controller, the live user and the opponent data carried between
 * scenes into those widgets. Clicks and keys end in the same handlers, which pass requests to the
 * battle controller and do nothing when there is none. The speed setting is also kept in the
 * preferences, and its button is painted from there.
 */
#include "game/live/TitleNamingController.h"
#include "game/modes/UIViewArena.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Camera.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/GroundLayer.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/NumberArenaHeroController.h"
#include "game/battle/NumberArenaOtherController.h"
#include "game/battle/NumberProcess.h"
#include "game/model/EnchantSkillModel.h"
#include "game/model/LegendaryRelicModel.h"
#include "game/model/SkillModel.h"
#include "game/modes/IngameArenaController.h"
#include "game/modes/ModeInput.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/Format.h"
#include "game/shell/InputKeyboard.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using layout::Box;
using layout::Fill;
using layout::Label;

// ---- layout --------------------------------------------------------------------------------------
// Top: the two profiles left and right, the gauge between them with each side's damage under it, the
// seconds left above. Middle: the state text. Right bottom: attack, three skills, auto and speed.
// Left and right under the profiles: each side's three skill powers. The rest of the screen is the
// ground a touch walks the hero to.
namespace {

constexpr Vector2 kMyProfile{-620, 480}, kOpponentProfile{620, 480}, kProfileSize{560, 50};
constexpr Vector2 kGauge{0, 480}, kGaugeSize{520, 36};
constexpr Vector2 kMyDamage{-140, 430}, kOpponentDamage{140, 430}, kDamageSize{260, 40};
constexpr Vector2 kTime{0, 530}, kState{0, 150};
constexpr Vector2 kAttack{760, -380}, kAttackSize{200, 200};
// Entry i belongs to skill i + 1, the numbering the click handlers use.
constexpr Vector2 kSkills[3] = {{560, -440}, {560, -280}, {760, -180}};
constexpr Vector2 kSkillSize{130, 130};
constexpr Vector2 kAuto{360, -440}, kSpeed{360, -300}, kSwitchSize{170, 90};
// The three skill power rows sit at 400, 356 and 312 on both sides.
constexpr float kPowerTop = 400, kPowerStep = 44;

// Makes one half of the damage gauge, 260 wide. The caller places the halves at -130 and 130
// around the gauge's centre, so together they span the full 520. The slider only displays a share
// from 0 to 1, hence not interactable.
ui::Slider& Gauge(const char* name, SceneObject* parent, Vector2 position) {
    ui::RectTransform& rect = Box(name, parent, {kGaugeSize.x / 2, kGaugeSize.y}, position);
    Fill(rect, Color{0.2f, 0.2f, 0.2f, 1});
    auto& slider = rect.gameObject().AddComponent<ui::Slider>();
    slider.SetMinValue(0);
    slider.SetMaxValue(1);
    slider.SetInteractable(false);
    return slider;
}

} // namespace

UIViewArena& BuildUIViewArena(SceneObject& canvas) {
    auto& view = canvas.AddComponent<UIViewArena>();
    SceneObject* o = &canvas;
    // Narrows the mask from its default of all layers to the ground layer alone, so that a touch
    // is resolved against the ground.
    view.layerOfBackground = 1u << kGroundLayer;
    ui::RectTransform& moveArea = layout::FullScreen("Move Area", o);
    // Zero alpha keeps the area invisible while it still covers the screen for the click trigger
    // below.
    Fill(moveArea, Color{0, 0, 0, 0});
    moveArea.gameObject().AddComponent<ui::EventTrigger>().pointerClick.AddListener(
        view, [&view](const ui::PointerEventData& data) { view.OnMoveAreaTouch(data.position); });

    view.myProfileText = engine::Ref<ui::Text>(Label("My Profile Text", o, kProfileSize, kMyProfile, 30, ui::TextAnchor::MiddleLeft));
    view.opponentProfileText =
        engine::Ref<ui::Text>(Label("Opponent Profile Text", o, kProfileSize, kOpponentProfile, 30, ui::TextAnchor::MiddleRight));
    // The rank part of a profile is formatted with a colour code, so both texts need rich text.
    view.myProfileText->richText = view.opponentProfileText->richText = true;
    view.mySlider = engine::Ref<ui::Slider>(Gauge("My Slider", o, {kGauge.x - kGaugeSize.x / 4, kGauge.y}));
    view.opponentSlider = engine::Ref<ui::Slider>(Gauge("Opponent Slider", o, {kGauge.x + kGaugeSize.x / 4, kGauge.y}));
    view.myDamageText = engine::Ref<ui::Text>(Label("My Damage Text", o, kDamageSize, kMyDamage, 28));
    view.opponentDamageText = engine::Ref<ui::Text>(Label("Opponent Damage Text", o, kDamageSize, kOpponentDamage, 28));
    view.timeLeftText = engine::Ref<ui::Text>(Label("Time Left Text", o, {160, 60}, kTime, 44));
    view.battleStateText = engine::Ref<ui::Text>(Label("Battle State Text", o, {900, 120}, kState, 80));
    // Hidden until RefreshBattleText has something to announce.
    view.battleStateText->gameObject().SetActive(false);

    // LabelledButton hands its text back through this pointer. It is used for two buttons in turn,
    // so each text must be stored in the view before the next call overwrites it.
    ui::Text* label = nullptr;
    ui::Button& attack = layout::TextButton("Attack Button", o, kAttack, "ATTACK", kAttackSize);
    attack.onClick.AddListener(view, [&view] { view.OnAttackButtonClicked(); });
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        ui::Button& button = layout::TextButton("Skill" + n + " Button", o, kSkills[i], "SKILL " + n, kSkillSize);
        // The handler needs its own copy of the 1-based number, because the loop variable is gone
        // by the time of a click.
        const int index = i + 1;
        button.onClick.AddListener(view, [&view, index] { view.OnSkillButtonClicked(index); });
        view.skillButton[static_cast<size_t>(i)] = engine::Ref<ui::Button>(button);
        ui::Image& fill = Fill(Box("Skill" + n + " Button Image", &button.gameObject(), kSkillSize), Color::white());
        // This image and the lock cover the whole button, so neither may catch the pointer;
        // otherwise they would take the clicks meant for the button.
        fill.raycastTarget = false;
        view.skillButtonImage[static_cast<size_t>(i)] = engine::Ref<ui::Image>(fill);
        ui::RectTransform& lock = Box("Skill" + n + " Lock Image", &button.gameObject(), kSkillSize);
        Fill(lock, Color{0, 0, 0, 0.6f}).raycastTarget = false;
        view.skillLockImage[static_cast<size_t>(i)] = engine::Ref<SceneObject>(lock.gameObject());
        view.skillCoolTime[static_cast<size_t>(i)] =
            engine::Ref<ui::Text>(Label("Skill" + n + " Cool Time", &button.gameObject(), kSkillSize, {}, 34));
        // Each power label gets a box of its own because RefreshSkillPower hides the label's
        // parent. Placed directly on the canvas, one unlearnt skill would switch off the whole
        // screen.
        view.mySkillPowerText[static_cast<size_t>(i)] = engine::Ref<ui::Text>(
            Label("My Skill" + n + " Power", &Box("My Skill" + n + " Power Box", o, {240, 40}, {-780, kPowerTop - i * kPowerStep}).gameObject(),
                  {240, 40}, {}, 26, ui::TextAnchor::MiddleLeft));
        view.enemySkillPowerText[static_cast<size_t>(i)] = engine::Ref<ui::Text>(
            Label("Enemy Skill" + n + " Power",
                  &Box("Enemy Skill" + n + " Power Box", o, {240, 40}, {780, kPowerTop - i * kPowerStep}).gameObject(), {240, 40},
                  {}, 26, ui::TextAnchor::MiddleRight));
    }
    ui::Button& autoButton = layout::LabelledButton("Auto Attack Button", o, kAuto, label, kSwitchSize);
    label->SetText("AUTO");
    autoButton.onClick.AddListener(view, [&view] { view.OnAutoAttackButtonClicked(); });
    view.autoAttackButton = engine::Ref<ui::Button>(autoButton);
    // The button's own image serves as the background, so recolouring it recolours the button
    // itself.
    view.autoAttackButtonBackground = engine::Ref<ui::Image>(*autoButton.gameObject().GetComponent<ui::Image>());
    view.autoAttackButtonText = engine::Ref<ui::Text>(*label);
    ui::Button& speed = layout::LabelledButton("Arena Speed Rate Button", o, kSpeed, label, kSwitchSize);
    label->SetText("x4");
    speed.onClick.AddListener(view, [&view] { view.OnArenaSpeedRateButtonClicked(); });
    view._arenaSpeedRateButtonBackgound = engine::Ref<ui::Image>(*speed.gameObject().GetComponent<ui::Image>());
    view._arenaSpeedRateButtonText = engine::Ref<ui::Text>(*label);
    return view;
}

// ---- behaviour -----------------------------------------------------------------------------------

namespace {

// May be null, so callers check the result before they use it.
IngameArenaController* Battle() { return IngameArenaController::Instance(); }

// Formats through the language manager when there is one and falls back to the plain digits
// otherwise.
std::string Number(const BigInteger& n) {
    if (LanguageManager* language = LanguageManager::Instance()) return language->NumberToString(n);
    return n.ToString();
}

void Show(SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Puts the title before the name with a space between them; an empty title leaves the name alone,
// without a leading space.
std::string ProfileOf(const std::string& title, const std::string& name, const std::string& rankPart, const BigInteger& dps) {
    const std::string shown = title.empty() ? name : title + " " + name;
    return Format(LocalizedOrKey("profile_info_n_arena"), shown, rankPart, Number(dps));
}

// Ranks are stored from zero and shown from one, so 0 appears as 1. A negative rank means
// unregistered and gets its own text, and grey stands in when no scene manager can supply the
// colour.
std::string RankPart(int rank) {
    if (rank < 0) return " [" + LocalizedOrKey("profile_info_n_arena_Unregistered") + "]";
    const InterSceneManager* scenes = InterSceneManager::Instance();
    const std::string colour = scenes ? scenes->GetColorForRank(rank + 1) : std::string("#CCCCCC");
    return Format(LocalizedOrKey("ranking_format"), rank + 1, colour);
}

} // namespace

void UIViewArena::Start() {
    // the on-screen joystick is not part of this edition's scenes; keys and taps steer the hero
}

void UIViewArena::Update() {
    const std::optional<InputEventIds> action = InputKeyboard::PressedAction(SceneChangeManager::ArenaGame);
    // While input is blocked the pressed key is dropped, not kept for a later frame.
    if (!action || InputKeyboard::IsBlocked()) return;
    switch (*action) {
    case InputEventIds::Attack: OnAttackButtonClicked(); break;
    case InputEventIds::Skill1: OnSkillButtonClicked(1); break;
    case InputEventIds::Skill2: OnSkillButtonClicked(2); break;
    case InputEventIds::Skill3: OnSkillButtonClicked(3); break;
    default: break;
    }
}

// Repaints the whole view and also announces the start of the fight, so a call in mid-fight would
// bring the start text back. To update a single part, call that part's own method.
void UIViewArena::Refresh() {
    RefreshBattleText(false, false);
    RefreshProfile();
    RefreshAttackButton();
    RefreshGauge();
    RefreshTime();
    RefreshSkillButtons();
    RefreshSkillCooldown();
    RefreshSkillPower();
    RefreshArenaSpeedRateButtonStatus();
}

// Shows the start, win or lose text and starts the coroutine that hides it 2.5 seconds later. The
// win flag counts only when the fight has ended.
void UIViewArena::RefreshBattleText(bool isEnd, bool didWin) {
    ui::Text* text = battleStateText.get();
    if (!text) return;
    text->gameObject().SetActive(true);
    text->SetText(UiText(!isEnd ? "arena_start" : didWin ? "arena_win" : "arena_lose"));
    StartCoroutine(HideStateText(++stateTextCalls));
}

engine::Routine UIViewArena::HideStateText(int) {
    co_await engine::WaitForSeconds(2.5f);
    // The text is looked up after the wait, since it may have been destroyed in the meantime.
    if (ui::Text* text = battleStateText.get()) text->gameObject().SetActive(false);
}

void UIViewArena::RefreshProfile() {
    const InterSceneManager* scenes = InterSceneManager::Instance();
    const UserModel* user = ServerNetworkManager::LiveUser();
    // Tower fights have no season rank, so both rank parts stay empty there. Elsewhere a missing
    // source yields -1, which RankPart shows as unregistered.
    const bool tower = SceneChangeManager::SceneName() == SceneChangeManager::TowerGame;
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const std::string myRank = tower ? std::string() : RankPart(live ? live->arena.MySeasonRank : -1);
    const std::string opponentRank = tower ? std::string() : RankPart(scenes ? scenes->OpponentRank : -1);
    const auto* mine = NumberArenaHeroController::Instance();
    const auto* other = NumberArenaOtherController::Instance();
    if (ui::Text* text = myProfileText.get())
        text->SetText(ProfileOf(TitleNamingController::Instance()->GetMyTitleNaming(), user ? user->NickName : std::string(), myRank, mine ? mine->DPS : BigInteger(0)));
    if (ui::Text* text = opponentProfileText.get())
        text->SetText(ProfileOf(scenes ? scenes->OpponentTitleNaming : std::string(),
                                scenes ? scenes->OpponentName : std::string(), opponentRank,
                                other ? other->DPS : BigInteger(0)));
}

void UIViewArena::RefreshAttackButton() {
    // the heroes always fight on their own here
    if (ui::Button* button = autoAttackButton.get()) button->SetInteractable(false);
    // Painted in the colour the speed button uses for its on state, so the disabled button still
    // reads as switched on.
    if (ui::Image* image = autoAttackButtonBackground.get()) image->color = kOn;
    if (ui::Text* text = autoAttackButtonText.get()) text->color = kOn;
}

float UIViewArena::GaugeShare(float share, int leftTime, int attackCount) {
    float e = std::min(1.0f, share);
    if (leftTime > 20) {
        if (attackCount <= 4) e = std::clamp(e, 0.1f, 0.9f);
        else if (attackCount <= 9) e = std::clamp(e, 0.05f, 0.95f);
        else if (attackCount <= 19) e = std::clamp(e, 0.025f, 0.975f);
    }
    return e;
}

void UIViewArena::RefreshGauge() {
    const IngameArenaController* battle = Battle();
    if (!battle) return;
    if (ui::Text* text = myDamageText.get()) text->SetText(Number(battle->HeroDamage));
    if (ui::Text* text = opponentDamageText.get()) text->SetText(Number(battle->EnemyDamage));
    const float e = GaugeShare(IngameArenaController::DamageShare(battle->HeroDamage, battle->EnemyDamage),
                               battle->LeftTime(), battle->AttackCount);
    if (ui::Slider* slider = mySlider.get()) slider->SetValueWithoutNotify(e);
    // The opponent's half shows the remainder, so the two always add up to one: 0.7 against 0.3.
    // The values are set without notifying since no player input is involved.
    if (ui::Slider* slider = opponentSlider.get()) slider->SetValueWithoutNotify(1 - e);
}

void UIViewArena::RefreshTime() {
    const IngameArenaController* battle = Battle();
    if (ui::Text* text = timeLeftText.get(); text && battle) text->SetText(std::to_string(battle->LeftTime()));
}

void UIViewArena::RefreshSkillButtons() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    if (!user) return;
    // skill N is entry N - 1 of the list
    for (size_t i = 0; i < 3; ++i) {
        // A list that is too short or holds an empty entry counts as level 0, so that skill is
        // shown locked.
        const int level = i < user->SkillInfo.size() && user->SkillInfo[i] ? user->SkillInfo[i]->Level : 0;
        if (ui::Button* button = skillButton[i].get()) button->SetInteractable(level > 0);
        if (ui::Image* image = skillButtonImage[i].get()) Show(&image->gameObject(), level > 0);
        Show(skillLockImage[i].get(), level <= 0);
    }
}

// Copies the hero's cooldowns into the skill buttons: the fill amount, the opacity and the
// remaining time. Without a battle or a hero the buttons keep their last state.
void UIViewArena::RefreshSkillCooldown() {
    const IngameArenaController* battle = Battle();
    const HeroIdentity* hero = battle ? battle->GetHeroIdentity() : nullptr;
    if (!hero) return;
    const float fills[] = {hero->skill1Cooldown(), hero->skill2Cooldown(), hero->skill3Cooldown()};
    const float left[] = {hero->skill1CurrentCoolTime(), hero->skill2CurrentCoolTime(), hero->skill3CurrentCoolTime()};
    for (size_t i = 0; i < 3; ++i) {
        ui::Image* image = skillButtonImage[i].get();
        if (image) {
            image->SetFillAmount(fills[i]);
            // Only a fill of exactly 1 is drawn opaque; anything below, even 0.99, stays at half
            // opacity to show that the skill is still cooling down.
            image->color = Color{1, 1, 1, fills[i] == 1 ? 1.0f : 0.5f};
        }
        UpdateSkillCoolTimeText(image ? &image->gameObject() : nullptr, skillCoolTime[i].get(), left[i]);
    }
}

// Multiplies the scroll bonus, the relic multiplier, the skill's own effect and the enchant power.
// With 1.5, 2, 4 and 1 the result is 12. The skill number must be 1 to 3, as it also indexes the
// relic types. A missing relic or enchant counts as 1 and leaves the product unchanged.
std::optional<double> UIViewArena::SkillPower(const UserModel& user, const InventoryModel& inventory, int skill) {
    const auto index = static_cast<size_t>(skill - 1);
    const SkillModel* model = index < user.SkillInfo.size() ? user.SkillInfo[index].get() : nullptr;
    if (!model || model->Level == 0) return std::nullopt;
    const LegendaryRelicType types[] = {LegendaryRelicType::SKILL1_ATTACK, LegendaryRelicType::SKILL2_ATTACK,
                                        LegendaryRelicType::SKILL3_ATTACK};
    float m = 1;
    for (const auto& relic : inventory.LegendaryRelicList) {
        if (!relic || relic->LegendaryRelicType != types[index]) continue;
        m = skill == 1 ? relic->SKill1AttackMultiplier() : skill == 2 ? relic->SKill2AttackMultiplier() : relic->SKill3AttackMultiplier();
        // The first relic of the matching type decides; further ones do not stack.
        break;
    }
    const EnchantSkillModel* enchant = index < user.EnchantSkillInfo.size() ? user.EnchantSkillInfo[index].get() : nullptr;
    const float enchantPower = enchant ? enchant->EffectPower() : 1;
    const double bonus = skill == 1 ? user.EnchantScrollSkill1Bonus
                         : skill == 2 ? user.EnchantScrollSkill2Bonus
                                      : user.EnchantScrollSkill3Bonus;
    return bonus * static_cast<double>(m * model->EffectPower() * enchantPower);
}

std::string UIViewArena::SkillPowerText(double value) {
    const BigInteger whole = NumberProcess::DoubleToBigInteger(value);
    // The limit is tested on the converted whole number, and the long form drops the decimals: 2.5
    // gives "x2.50", while 10000 and above go through the number formatter.
    if (whole >= BigInteger(10000)) return "x " + Number(whole);
    return Format("x{0:0.00}", value);
}

void UIViewArena::RefreshSkillPower() {
    const InterSceneManager* scenes = InterSceneManager::Instance();
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    // Both sides share this code and differ only in their data and texts. If the user or the
    // inventory is missing, all three powers of that side are hidden, just like skills not learnt.
    auto side = [](const UserModel* user, const InventoryModel* inventory, std::array<engine::Ref<ui::Text>, 3>& texts) {
        for (int n = 1; n <= 3; ++n) {
            ui::Text* text = texts[static_cast<size_t>(n - 1)].get();
            if (!text) continue;
            const std::optional<double> power = user && inventory ? SkillPower(*user, *inventory, n) : std::nullopt;
            // Switches the box made for this one label, so the other rows stay as they are.
            if (SceneObject* parent = text->gameObject().parent()) parent->SetActive(power.has_value());
            if (power) text->SetText(SkillPowerText(*power));
        }
    };
    side(live ? live->user.get() : nullptr, live ? live->inventory.get() : nullptr, mySkillPowerText);
    side(scenes ? scenes->OpponentUserData.get() : nullptr, scenes ? scenes->OpponentInventoryData.get() : nullptr,
         enemySkillPowerText);
}

void UIViewArena::RefreshArenaSpeedRateButtonStatus() {
    const std::string scene = SceneChangeManager::SceneName();
    const bool shown = scene == SceneChangeManager::ArenaGame || scene == SceneChangeManager::TowerGame;
    // The image sits on the button's own object, so hiding it removes the whole button outside the
    // arena and tower scenes.
    if (ui::Image* image = _arenaSpeedRateButtonBackgound.get()) Show(&image->gameObject(), shown);
    // A preference that was never saved counts as off.
    const bool on = engine::Prefs::HasKey("arenaSpeedRate") && engine::Prefs::GetInt("arenaSpeedRate") != 0;
    if (ui::Image* image = _arenaSpeedRateButtonBackgound.get()) image->color = on ? kOn : kOff;
    if (ui::Text* text = _arenaSpeedRateButtonText.get()) text->color = on ? kOn : kOff;
}

void UIViewArena::OnAttackButtonClicked() {
    if (IngameArenaController* battle = Battle()) battle->ReadyForAttack();
}

void UIViewArena::OnSkillButtonClicked(int skillIndex) {
    if (IngameArenaController* battle = Battle()) battle->ReadyForSkill(skillIndex);
}

void UIViewArena::OnMoveAreaTouch(Vector2 screenPosition) {
    // A touch that yields no target point is ignored, and the hero gets no move request.
    if (auto point = modeinput::TouchMoveTarget(screenPosition, layerOfBackground))
        if (IngameArenaController* battle = Battle()) battle->ReadyForMove(*point);
}

void UIViewArena::OnArenaSpeedRateButtonClicked() {
    IngameArenaController* battle = Battle();
    UIManager* ui = UIManager::Instance();
    // The speed can change only while the fight is running and the controller accepts the click;
    // otherwise neither the flag nor the preference is touched.
    if (!battle || !ui || !battle->IsPlaying() || !battle->IsSpeedButtonClickable()) return;
    ui->IsArenaSpeedRate = !ui->IsArenaSpeedRate;
    // Must be saved before the refresh below, which reads the preference and not the flag; the
    // other way round the button would show the old state.
    engine::Prefs::SetInt("arenaSpeedRate", ui->IsArenaSpeedRate ? 1 : 0);
    RefreshArenaSpeedRateButtonStatus();
    battle->SetArenaSpeedRate(ui->IsArenaSpeedRate);
}

} // namespace game
