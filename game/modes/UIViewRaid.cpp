/*
 * Builds the raid's canvas, copies the state of the battle, the room and the chat roster into it
 * and turns touches and keys into calls on the battle controller. The view keeps no battle state
 * of its own: Refresh and its parts read the controller anew each time, and the handlers only
 * forward. The builder has to run first, since it fills the references the rest works on; the chat
 * panel comes separately through HoldChat. Whether this player is the host decides which controls
 * show before the start.
 */
#include "game/modes/UIViewRaid.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/GroundLayer.h"
#include "game/battle/HeroIdentity.h"
#include "game/chat/ChatManager.h"
#include "game/modes/IngameRaidController.h"
#include "game/modes/ModeInput.h"
#include "game/raid/RaidBoardText.h"
#include "game/raid/RaidManager.h"
#include "game/shell/Format.h"
#include "game/shell/InputKeyboard.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/SceneChangeManager.h"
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
// Top: the room number right of the exit, the seconds left (the shared timer) in the middle with the boss
// gauge and the health left under it, the floor at the right with its two buttons under it. Left: the
// score board. Middle: the waiting text and, for the host, the start button. Right bottom: attack, the
// three skills (shared), auto; left bottom: chat. The rest is the ground a touch walks the hero to.
namespace {

// Positions and sizes of the parts, with x growing to the right and y upwards. The gauge at y 430
// and the damage text at y 380 leave room for each other: the gauge reaches down to 412, the 50
// high text up to 405.
constexpr Vector2 kRoomNumber{-490, 500}, kGauge{0, 430}, kGaugeSize{600, 36}, kDamage{0, 380};
constexpr Vector2 kFloor{720, 500}, kFloorButtons{720, 410}, kFloorButtonSize{110, 70};
constexpr Vector2 kBoard{-720, 120}, kBoardSize{440, 560};
constexpr Vector2 kState{0, 150}, kStart{0, 20}, kStartSize{320, 110};
constexpr Vector2 kAttack{360, -440}, kAuto{360, -300}, kAutoSize{170, 90}, kChat{-760, -440};
// the chat panel's lower left corner: at half size it fills the gap right of the board and left of
// the start button, above the chat button's row
constexpr Vector2 kChatCorner{kBoard.x + kBoardSize.x / 2, -380};

// Looked up at each use rather than stored, so the view can't hold on to a battle that has ended.
// It can be null, and callers have to check.
IngameRaidController* Battle() { return IngameRaidController::Instance(); }

// The language manager writes the number in the game's own style; without one the plain digits are
// shown.
std::string Number(const BigInteger& n) {
    if (LanguageManager* language = LanguageManager::Instance()) return language->NumberToString(n);
    return n.ToString();
}

// Accepts null, so callers can pass a part that was never built or is gone.
void Show(SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

UIViewRaid& BuildUIViewRaid(SceneObject& canvas) {
    auto& view = canvas.AddComponent<UIViewRaid>();
    SceneObject* o = &canvas;
    // A mask with just the ground layer's bit set, in place of the default with all bits set. The
    // touch search in OnMoveAreaTouch takes this mask, so it must be a shifted bit and not the
    // layer's number: layer 3 would be mask 8.
    view.layerOfBackground = 1u << kGroundLayer;
    // The touch area covers the whole screen and is made before the controls, so that they lie
    // over it and get their own touches. Built later, it would lie over them. Its fill has alpha
    // 0: it is there for touches, not to be seen.
    ui::RectTransform& moveArea = layout::FullScreen("Move Area", o);
    Fill(moveArea, Color{0, 0, 0, 0});
    moveArea.gameObject().AddComponent<ui::EventTrigger>().pointerClick.AddListener(
        view, [&view](const ui::PointerEventData& data) { view.OnMoveAreaTouch(data.position); });
    view.BuildShared(canvas, [&view] { view.OnBackButtonClicked(); });
    // The shared buttons report 1 to 3, the same numbers the keys in Update pass on.
    view.BindSkills([&view](int skill) { view.OnSkillButtonClicked(skill); });

    view.roomNumberText = engine::Ref<ui::Text>(Label("Room Number Text", o, {420, 60}, kRoomNumber, 36, ui::TextAnchor::MiddleLeft));
    ui::RectTransform& gauge = Box("Boss Slider", o, kGaugeSize, kGauge);
    Fill(gauge, Color{0.25f, 0.1f, 0.1f, 1});
    auto& slider = gauge.gameObject().AddComponent<ui::Slider>();
    // The range is 0 to 1, so RefreshGauge has to set a fraction and not an amount of health. The
    // slider only displays: the player can't drag it.
    slider.SetMinValue(0);
    slider.SetMaxValue(1);
    slider.SetInteractable(false);
    view.bossSlider = engine::Ref<ui::Slider>(slider);
    view.damageText = engine::Ref<ui::Text>(Label("Damage Text", o, {600, 50}, kDamage, 32));
    view.floorText = engine::Ref<ui::Text>(Label("Floor Text", o, {300, 110}, kFloor, 36));

    // Each LabelledButton call points this at the new button's text. The text must be set, or kept
    // as for the auto button, before the next call points it elsewhere.
    ui::Text* label = nullptr;
    // The row is 2 * 110 + 20 = 240 wide. The buttons sit at -65 and 65 from its middle, which
    // leaves a gap of 20 between them. Both are children of the row, so hiding the row hides them
    // together.
    ui::RectTransform& floors = Box("Floor Buttons", o, {2 * kFloorButtonSize.x + 20, kFloorButtonSize.y}, kFloorButtons);
    view.floorButtonsTransform = engine::Ref<SceneObject>(floors.gameObject());
    ui::Button& previous = layout::LabelledButton("Previous Floor Button", &floors.gameObject(),
                                                  {-(kFloorButtonSize.x / 2 + 10), 0}, label, kFloorButtonSize);
    label->SetText("<");
    previous.onClick.AddListener(view, [&view] { view.OnPreviousFloorButtonClicked(); });
    ui::Button& next = layout::LabelledButton("Next Floor Button", &floors.gameObject(), {kFloorButtonSize.x / 2 + 10, 0},
                                              label, kFloorButtonSize);
    label->SetText(">");
    next.onClick.AddListener(view, [&view] { view.OnNextFloorButtonClicked(); });

    ui::RectTransform& board = Box("Scoreboard", o, kBoardSize, kBoard);
    // The board's background lets touches through, so the ground behind it can still be picked as
    // a target.
    Fill(board, Color{0, 0, 0, 0.35f}).raycastTarget = false;
    view.scoreboardText =
        engine::Ref<ui::Text>(Label("Scoreboard Text", &board.gameObject(), kBoardSize, {}, 28, ui::TextAnchor::UpperLeft));
    view.battleStateText = engine::Ref<ui::Text>(Label("Battle State Text", o, {900, 90}, kState, 44));
    // Set once here; RefreshBattleUI only shows or hides this text, and ShowResult later replaces
    // it with the outcome.
    view.battleStateText->SetText(UiText("raid_waiting_for_start"));
    ui::Button& start = layout::LabelledButton("Raid Button", o, kStart, label, kStartSize);
    label->SetText("START");
    start.onClick.AddListener(view, [&view] { view.OnStartRaidButtonClicked(); });
    view.raidButtonTransform = engine::Ref<SceneObject>(start.gameObject());

    ui::Button& attack = layout::LabelledButton("Attack Button", o, kAttack, label, kAutoSize);
    label->SetText("ATTACK");
    attack.onClick.AddListener(view, [&view] { view.OnAttackButtonClicked(); });
    ui::Button& autoButton = layout::LabelledButton("Auto Attack Button", o, kAuto, label, kAutoSize);
    label->SetText("AUTO");
    autoButton.onClick.AddListener(view, [&view] { view.OnAutoAttackButtonClicked(); });
    view.autoAttackButton = engine::Ref<ui::Button>(autoButton);
    view.autoAttackButtonBackground = engine::Ref<ui::Image>(*autoButton.gameObject().GetComponent<ui::Image>());
    // The label still belongs to the auto button here; the chat button below takes it over.
    view.autoAttackButtonText = engine::Ref<ui::Text>(*label);
    ui::Button& chat = layout::LabelledButton("Chat Button", o, kChat, label, kAutoSize);
    label->SetText("CHAT");
    chat.onClick.AddListener(view, [&view] { view.OnChatButtonClicked(); });
    return view;
}

// ---- behaviour -----------------------------------------------------------------------------------

void UIViewRaid::Refresh() {
    const RaidManager* room = RaidManager::Instance();
    // The flag is set only once the label exists, so an earlier call tries again later. The room
    // must be joined by the first successful pass: without a room the number reads 0, and later
    // refreshes don't rewrite it.
    if (!isInited && roomNumberText) {
        isInited = true;
        roomNumberText->SetText(Format("{0}: {1}", UiText("raid_room_number"), room ? room->CurrentRoomNumber() : 0));
    }
    const IngameRaidController* battle = Battle();
    // No battle counts as not started.
    RefreshBattleUI(battle && battle->IsPlaying());
    RefreshGauge();
    RefreshTime();
    RefreshScoreBoard();
    RefreshFloor();
    RefreshSkillButtons();
    RefreshSkillCooldown();
    RefreshAttackButton();
}

void UIViewRaid::RefreshBattleUI(bool isStarted) {
    const RaidManager* room = RaidManager::Instance();
    // Without a room nobody is host, so before the start the waiting text shows and the start and
    // floor buttons stay hidden.
    const bool host = room && room->IsHost();
    Show(exitButton ? &exitButton->gameObject() : nullptr, !isStarted);
    Show(floorButtonsTransform.get(), !isStarted && host);
    Show(raidButtonTransform.get(), !isStarted && host);
    // the host starts the raid; the others wait for the host
    Show(battleStateText ? &battleStateText->gameObject() : nullptr, !isStarted && !host);
}

// The text is hidden during the battle, so it has to be switched on as well as rewritten. A
// RefreshBattleUI(true) after this would hide the outcome again.
void UIViewRaid::ShowResult(bool didWin) {
    ui::Text* text = battleStateText.get();
    if (!text) return;
    text->SetText(UiText(didWin ? "arena_win" : "arena_lose"));
    text->gameObject().SetActive(true);
}

void UIViewRaid::RefreshGauge() {
    const IngameRaidController* battle = Battle();
    if (!battle) return;
    // The own damage and the team's are passed separately, and one call returns both the text and
    // the slider's fraction, so the two can't disagree.
    const raidview::BossGauge gauge = raidview::RaidBossGauge(battle->BossMaxHp(), battle->HeroDamage, battle->TeamDamage, Number);
    if (ui::Text* text = damageText.get()) text->SetText(gauge.text);
    // Set without raising the slider's change event, as this is display and not player input.
    if (ui::Slider* slider = bossSlider.get()) slider->SetValueWithoutNotify(gauge.value);
}

void UIViewRaid::RefreshTime() {
    const IngameRaidController* battle = Battle();
    if (ui::Text* text = timerText.get(); text && battle) text->SetText(std::to_string(battle->LeftTime()));
}

void UIViewRaid::RefreshFloor() {
    const RaidManager* room = RaidManager::Instance();
    // Two lines, the floor above the word; floor 1 stands in when there is no room.
    if (ui::Text* text = floorText.get()) text->SetText(std::to_string(room ? room->CurrentFloor() : 1) + "\nSTAGE");
}

void UIViewRaid::RefreshScoreBoard() {
    const IngameRaidController* battle = Battle();
    const ChatManager* chat = ChatManager::Instance();
    ui::Text* text = scoreboardText.get();
    // The scores come from the battle, the names and titles from the chat's private room. If
    // either is missing, the board keeps its last text.
    if (!battle || !chat || !text) return;
    text->SetText(raidview::ScoreBoardText<BigInteger>(battle->ScoreBoard(), chat->PlayersInPrivateRoom(),
                                                       chat->TitleNamingInPrivateRoom(), IngameRaidController::kRoomCap,
                                                       Number, [](const std::string& key) { return UiText(key); }));
}

void UIViewRaid::RefreshSkillCooldown() {
    const IngameRaidController* battle = Battle();
    const HeroIdentity* hero = battle ? battle->GetHeroIdentity() : nullptr;
    if (!hero) return;
    // This class's method hides the shared one of the same name, so the call needs the class name
    // in front. The shared part sets the fills and seconds; the loop below only changes the
    // opacity.
    UIViewSideMode::RefreshSkillCooldown(hero);
    // Only a fill of exactly 1 gives a solid icon; 0.99 is still drawn at half opacity.
    const float fills[] = {hero->skill1Cooldown(), hero->skill2Cooldown(), hero->skill3Cooldown()};
    for (size_t i = 0; i < 3; ++i)
        if (ui::Image* image = skillButtonImage[i].get()) image->color = Color{1, 1, 1, fills[i] == 1 ? 1.0f : 0.5f};
}

void UIViewRaid::RefreshAttackButton() {
    if (ui::Button* button = autoAttackButton.get()) button->SetInteractable(false);
    if (ui::Image* image = autoAttackButtonBackground.get()) image->color = kAutoOn;
    if (ui::Text* text = autoAttackButtonText.get()) text->color = kAutoOn;
}

void UIViewRaid::Update() {
    const std::optional<InputEventIds> action = InputKeyboard::PressedAction(SceneChangeManager::RaidGame);
    // Blocked input drops the key for this frame; it isn't kept for later.
    if (!action || InputKeyboard::IsBlocked()) return;
    switch (*action) {
    case InputEventIds::Chatting: OnChatButtonClicked(); break;
    case InputEventIds::Attack: OnAttackButtonClicked(); break;
    case InputEventIds::Skill1: OnSkillButtonClicked(1); break;
    case InputEventIds::Skill2: OnSkillButtonClicked(2); break;
    case InputEventIds::Skill3: OnSkillButtonClicked(3); break;
    default: break;
    }
}

// No host check here: RefreshBattleUI shows the button to the host alone.
void UIViewRaid::OnStartRaidButtonClicked() {
    if (IngameRaidController* battle = Battle()) battle->StartRaid();
}

void UIViewRaid::OnPreviousFloorButtonClicked() {
    if (IngameRaidController* battle = Battle()) battle->ToPreviousFloor();
}

void UIViewRaid::OnNextFloorButtonClicked() {
    if (IngameRaidController* battle = Battle()) battle->ToNextFloor();
}

void UIViewRaid::OnBackButtonClicked() {
    if (IngameRaidController* battle = Battle()) battle->TryQuitIngame();
}

void UIViewRaid::HoldChat(SceneObject& chat) {
    chatArea = engine::Ref<SceneObject>(chat);
    // The position applies to the panel's pivot, so that must be its lower left corner. The x is
    // -720 + 440 / 2 = -500, the board's right edge; the start button begins at -160. Whether the
    // panel is shown doesn't change here.
    if (auto* rect = chat.GetComponent<ui::RectTransform>()) rect->anchoredPosition = kChatCorner;
}

void UIViewRaid::OnChatButtonClicked() {
    // Flips the panel's own active flag. Until HoldChat has been called the button and the key do
    // nothing.
    if (SceneObject* area = chatArea.get()) area->SetActive(!area->activeSelf());
}

void UIViewRaid::OnMoveAreaTouch(Vector2 screenPosition) {
    // A touch that finds no point on the ground layer gives an empty result, and the hero gets no
    // order.
    if (auto point = modeinput::TouchMoveTarget(screenPosition, layerOfBackground))
        if (IngameRaidController* battle = Battle()) battle->ReadyForMove(*point);
}

void UIViewRaid::OnAttackButtonClicked() {
    if (IngameRaidController* battle = Battle()) battle->ReadyForAttack();
}

void UIViewRaid::OnSkillButtonClicked(int skillIndex) {
    if (IngameRaidController* battle = Battle()) battle->ReadyForSkill(skillIndex);
}

} // namespace game
