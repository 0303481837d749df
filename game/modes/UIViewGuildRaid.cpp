/*
 * Lays out the guild raid's battle screen and passes data and input between it and the battle
 * controller. Refresh pulls the score, time, board and cooldowns into the labels and buttons.
 * Going the other way, Update and the click handlers turn keys and touches into requests to the
 * controller. The battle starts without a click: the first Refresh that finds none playing queues
 * a single StartRaid for the next frame, and the start and exit buttons are kept hidden.
 */
#include "game/modes/UIViewGuildRaid.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/GroundLayer.h"
#include "game/battle/HeroIdentity.h"
#include "game/modes/IngameGuildRaidController.h"
#include "game/modes/ModeInput.h"
#include "game/modes/UIViewRaid.h"
#include "game/raid/RaidBoardText.h"
#include "game/raid/RaidManager.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/InputKeyboard.h"
#include "game/shell/SceneChangeManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using namespace layout;

// ---- layout --------------------------------------------------------------------------------------
// Top: the room number at the left, the seconds left in the middle (the shared timer), the room's total
// score under them. Left: the score board. Middle: the state text. Lower left: CHAT, which shows and
// hides the room's chat. Lower right: the shared skills with ATTACK and AUTO beside them. The rest of
// the screen is the ground a touch walks the hero to.
namespace {

constexpr Vector2 kRoomNumber{-640, 500}, kScore{0, 420}, kBoard{-680, 120}, kBoardSize{500, 520};
constexpr Vector2 kState{0, 150}, kChatButton{-840, -470};
// AUTO stands 140 units above ATTACK, which leaves 50 between two buttons that are 90 high.
constexpr Vector2 kAttack{360, -440}, kAuto{360, -300}, kSwitchSize{170, 90};

// Looked up on each use instead of being stored, so the view holds no pointer that could outlive
// the controller. It may be null, and callers test for that.
IngameGuildRaidController* Battle() { return IngameGuildRaidController::Instance(); }

} // namespace

UIViewGuildRaid& BuildUIViewGuildRaid(SceneObject& canvas) {
    auto& view = canvas.AddComponent<UIViewGuildRaid>();
    SceneObject* o = &canvas;
    // A mask with a single bit, as the touch lookup takes layers as bits: a layer of 3 would give
    // 8.
    view.layerOfBackground = 1u << kGroundLayer;
    // Made first, so the labels and buttons added later lie above it and a touch on a button
    // doesn't also walk the hero.
    ui::RectTransform& moveArea = FullScreen("Move Area", o);
    // Invisible, but the trigger needs an image to be hit by a touch.
    Fill(moveArea, Color{0, 0, 0, 0});
    moveArea.gameObject().AddComponent<ui::EventTrigger>().pointerClick.AddListener(
        view, [&view](const ui::PointerEventData& data) { view.OnMoveAreaTouch(data.position); });
    view.BuildShared(canvas, [&view] { view.OnBackButtonClicked(); });
    view.BindSkills([&view](int skill) { view.OnSkillButtonClicked(skill); });
    view.roomNumberText = engine::Ref<ui::Text>(Label("Room Number Text", o, {500, 60}, kRoomNumber, 34, ui::TextAnchor::MiddleLeft));
    view.scoreText = engine::Ref<ui::Text>(Label("Score Text", o, {500, 60}, kScore, 40));
    view.scoreboardText = engine::Ref<ui::Text>(Label("Scoreboard Text", o, kBoardSize, kBoard, 26, ui::TextAnchor::UpperLeft));
    view.battleStateText = engine::Ref<ui::Text>(Label("Battle State Text", o, {900, 120}, kState, 80));
    view.battleStateText->gameObject().SetActive(false);

    // Shared by all the buttons below: each LabelledButton call points it at its own text. Every
    // SetText therefore has to come before the next button is made, and after the last one it
    // holds AUTO's text, which the view keeps.
    ui::Text* label = nullptr;
    ui::Button& start = LabelledButton("Raid Start Button", o, {0, -440}, label, {260, 90});
    label->SetText("START");
    start.onClick.AddListener(view, [&view] { view.OnStartRaidButtonClicked(); });
    view.raidButtonTransform = engine::Ref<SceneObject>(start.gameObject());
    ui::Button& chat = LabelledButton("Chat Button", o, kChatButton, label, {160, 80});
    label->SetText("CHAT");
    chat.onClick.AddListener(view, [&view] { view.OnChatButtonClicked(); });
    ui::Button& attack = LabelledButton("Attack Button", o, kAttack, label, kSwitchSize);
    label->SetText("ATTACK");
    attack.onClick.AddListener(view, [&view] { view.OnAttackButtonClicked(); });
    ui::Button& autoButton = LabelledButton("Auto Attack Button", o, kAuto, label, kSwitchSize);
    label->SetText("AUTO");
    autoButton.onClick.AddListener(view, [&view] { view.OnAutoAttackButtonClicked(); });
    view.autoAttackButton = engine::Ref<ui::Button>(autoButton);
    // Relies on LabelledButton putting an Image on the button's own object; the result is
    // dereferenced without a test.
    view.autoAttackButtonBackground = engine::Ref<ui::Image>(*autoButton.gameObject().GetComponent<ui::Image>());
    view.autoAttackButtonText = engine::Ref<ui::Text>(*label);
    return view;
}

void UIViewGuildRaid::Refresh() {
    // The room number is written only on the first Refresh. If there is no RaidManager at that
    // moment, it reads 0 and stays so.
    if (!isInited) {
        isInited = true;
        const RaidManager* room = RaidManager::Instance();
        SetLabel(roomNumberText, Format("{0}: {1}", UiText("raid_room_number"), room ? room->CurrentRoomNumber() : 0));
    }
    const IngameGuildRaidController* battle = Battle();
    // A missing controller counts as not playing.
    RefreshBattleUI(battle && battle->IsPlaying());
    RefreshGauge();
    RefreshTime();
    RefreshScoreBoard();
    RefreshSkillButtons();
    RefreshSkillCooldown();
    RefreshAttackButton();
}

// isStarted matters only for the automatic start; the hiding below happens on every call.
// startQueued_ is not cleared here, so when isStarted turns false again after a battle, no second
// start is queued.
void UIViewGuildRaid::RefreshBattleUI(bool isStarted) {
    if (!isStarted && !startQueued_) {
        startQueued_ = true;
        StartCoroutine(StartRaidNextFrame());
    }
    if (ui::Button* back = exitButton.get()) back->gameObject().SetActive(false);
    if (SceneObject* start = raidButtonTransform.get()) start->SetActive(false);
    if (ui::Text* state = battleStateText.get()) state->SetEnabled(false);
}

// Waiting a frame takes StartRaid out of the Refresh that asked for it. The controller is looked
// up after the wait, because it may have gone in the meantime.
engine::Routine UIViewGuildRaid::StartRaidNextFrame() {
    co_await engine::NextFrame();
    if (IngameGuildRaidController* battle = Battle()) battle->StartRaid();
}

void UIViewGuildRaid::RefreshGauge() {
    if (const IngameGuildRaidController* battle = Battle())
        SetLabel(scoreText, std::to_string(battle->RoomScore()));
}

void UIViewGuildRaid::RefreshTime() {
    if (const IngameGuildRaidController* battle = Battle()) SetLabel(timerText, std::to_string(battle->LeftTime()));
}

// Joins the controller's scores with the names from the private chat room, so it needs both; if
// either is missing, the old text stays.
void UIViewGuildRaid::RefreshScoreBoard() {
    const IngameGuildRaidController* battle = Battle();
    const ChatManager* chat = ChatManager::Instance();
    if (!battle || !chat) return;
    const LanguageManager* language = LanguageManager::Instance();
    // The two functions supply number format and word lookup. Without a language manager, scores
    // fall back to plain digits.
    SetLabel(scoreboardText, raidview::ScoreBoardText<int32_t>(
                                 battle->ScoreBoard(), chat->PlayersInPrivateRoom(), chat->TitleNamingInPrivateRoom(),
                                 IngameGuildRaidController::MemberCap(),
                                 [language](const int32_t& v) { return language ? language->NumberToString(v) : std::to_string(v); },
                                 [](const std::string& key) { return UiText(key); }));
}

// The shared refresh runs first, then the tint is laid over it. Without a hero the buttons keep
// their last look.
void UIViewGuildRaid::RefreshSkillCooldown() {
    const IngameGuildRaidController* battle = Battle();
    const HeroIdentity* hero = battle ? battle->GetHeroIdentity() : nullptr;
    if (!hero) return;
    UIViewSideMode::RefreshSkillCooldown(hero);
    // Same order as skillButtonImage: index 0 is skill 1. The test below is exact, so a value of
    // 0.99 is still drawn at half opacity and only 1 at full.
    const float fills[] = {hero->skill1Cooldown(), hero->skill2Cooldown(), hero->skill3Cooldown()};
    for (size_t i = 0; i < 3; ++i)
        if (ui::Image* image = skillButtonImage[i].get()) image->color = Color{1, 1, 1, fills[i] == 1 ? 1.0f : 0.5f};
}

// Keys go through the same handlers as the buttons, so both behave alike. While input is blocked,
// the pressed action is dropped, not kept for later.
void UIViewGuildRaid::Update() {
    const std::optional<InputEventIds> action = InputKeyboard::PressedAction(SceneChangeManager::GuildRaidGame);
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

// Shows auto attack as permanently on: the button takes no clicks, and background and text get the
// raid view's colour for the on state. Running from each Refresh, it also undoes any change made
// in between.
void UIViewGuildRaid::RefreshAttackButton() {
    if (ui::Button* button = autoAttackButton.get()) button->SetInteractable(false);
    if (ui::Image* image = autoAttackButtonBackground.get()) image->color = UIViewRaid::kAutoOn;
    if (ui::Text* text = autoAttackButtonText.get()) text->color = UIViewRaid::kAutoOn;
}

void UIViewGuildRaid::OnStartRaidButtonClicked() {
    if (IngameGuildRaidController* battle = Battle()) battle->StartRaid();
}

void UIViewGuildRaid::OnBackButtonClicked() {
    if (IngameGuildRaidController* battle = Battle()) battle->TryQuitIngame();
}

// The area's own active state is the switch, so there is no separate flag to keep in step.
void UIViewGuildRaid::OnChatButtonClicked() {
    if (SceneObject* area = chatArea.get()) area->SetActive(!area->activeSelf());
}

// A touch that finds no point on the ground layer gives an empty result and leaves the hero's
// orders as they are.
void UIViewGuildRaid::OnMoveAreaTouch(Vector2 screenPosition) {
    if (auto point = modeinput::TouchMoveTarget(screenPosition, layerOfBackground))
        if (IngameGuildRaidController* battle = Battle()) battle->ReadyForMove(*point);
}

void UIViewGuildRaid::OnAttackButtonClicked() {
    if (IngameGuildRaidController* battle = Battle()) battle->ReadyForAttack();
}

// skillIndex counts from 1 to 3, as in Update, not from 0 like the image array.
void UIViewGuildRaid::OnSkillButtonClicked(int skillIndex) {
    if (IngameGuildRaidController* battle = Battle()) battle->ReadyForSkill(skillIndex);
}

} // namespace game
