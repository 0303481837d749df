#include "game/ui/sidemodes/SideModeScreens.h"

#include <functional>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/sidemodes/UIPopupArenaOfFallenAngel.h"
#include "game/ui/sidemodes/UIPopupPurgatory.h"
#include "game/ui/sidemodes/UIPopupRuneDungeon.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

// ---- layout ------------------------------------------------------------------------------------------
// rune dungeon: title, entries and floors, the floor with < and >, battle, sweep, unlock, close   1000 x 700
// purgatory: title, the next floor, entries and the next entry's price, battle, sweep, close      1000 x 600
// fallen-angel arena: title, the two boss tabs, boss, state, own rank, the top ten, start, sweep,
//   close                                                                                        1200 x 900
// the more menu: "DUNGEON" and "PURGATORY" at the end of its two rows

template <class Popup> Popup& TitledPopup(SceneObject& canvas, const char* name, engine::Vector2 size, const char* title,
                                          SceneObject*& o) {
    Popup& popup = PopupRoot<Popup>(canvas, name, size);
    o = &popup.gameObject();
    Label("Title Text", o, {size.x - 100, 80}, {0, size.y / 2 - 60}, 44).SetText(title);
    return popup;
}

Button& Action(SceneObject* o, const char* name, const char* text, engine::Vector2 at, UIPopup& popup,
               std::function<void()> onClick, engine::Vector2 size = kButtonSize) {
    Button& button = TextButton(name, o, at, text, size);
    button.onClick.AddListener(popup, std::move(onClick));
    return button;
}

void CloseButton(SceneObject* o, UIPopup& popup, engine::Vector2 at) {
    Action(o, "Close Button", "CLOSE", at, popup, [&popup] { popup.Close(); });
}

UIPopupRuneDungeon& BuildRuneDungeon(SceneObject& canvas) {
    SceneObject* o = nullptr;
    auto& popup = TitledPopup<UIPopupRuneDungeon>(canvas, "Rune Dungeon Popup", {1000, 700}, "RUNE DUNGEON", o);
    popup.infoText = RefTo(Label("Info Text", o, {900, 50}, {0, 200}, 30));
    popup.floorText = RefTo(Label("Floor Text", o, {500, 70}, {0, 100}, 38));
    popup.previousButton = RefTo(Action(o, "Previous Floor Button", "<", {-340, 100}, popup,
                                        [&popup] { popup.OnPreviousFloorButtonClicked(); }, {100, 80}));
    popup.nextButton = RefTo(Action(o, "Next Floor Button", ">", {340, 100}, popup,
                                    [&popup] { popup.OnNextFloorButtonClicked(); }, {100, 80}));
    popup.battleButton = RefTo(Action(o, "Battle Button", "BATTLE", {-320, -60}, popup, [&popup] { popup.OnBattleButtonClicked(); }));
    popup.sweepButton = RefTo(Action(o, "Sweep Button", "SWEEP", {0, -60}, popup, [&popup] { popup.OnSweepButtonClicked(); }));
    popup.unlockButton = RefTo(Action(o, "Unlock Button", "UNLOCK NEXT", {320, -60}, popup, [&popup] { popup.OnUnlockButtonClicked(); }));
    CloseButton(o, popup, {0, -260});
    o->SetActive(false);
    return popup;
}

UIPopupPurgatory& BuildPurgatory(SceneObject& canvas) {
    SceneObject* o = nullptr;
    auto& popup = TitledPopup<UIPopupPurgatory>(canvas, "Purgatory Popup", {1000, 600}, "PURGATORY", o);
    popup.floorText = RefTo(Label("Floor Text", o, {800, 70}, {0, 140}, 38));
    popup.infoText = RefTo(Label("Info Text", o, {900, 50}, {0, 60}, 30));
    popup.battleButton = RefTo(Action(o, "Battle Button", "BATTLE", {-180, -80}, popup, [&popup] { popup.OnBattleButtonClicked(); }));
    popup.sweepButton = RefTo(Action(o, "Sweep Button", "SWEEP", {180, -80}, popup, [&popup] { popup.OnSweepButtonClicked(); }));
    CloseButton(o, popup, {0, -220});
    o->SetActive(false);
    return popup;
}

UIPopupArenaOfFallenAngel& BuildArenaOfFallenAngel(SceneObject& canvas) {
    SceneObject* o = nullptr;
    auto& popup = TitledPopup<UIPopupArenaOfFallenAngel>(canvas, "Arena Of Fallen Angel Popup", {1200, 900},
                                                         "ARENA OF FALLEN ANGEL", o);
    popup.michaelTab = RefTo(Action(o, "Michael Tab", "MICHAEL", {-170, 300}, popup, [&popup] { popup.OnTabButtonClicked(0); }));
    popup.urielTab = RefTo(Action(o, "Uriel Tab", "URIEL", {170, 300}, popup, [&popup] { popup.OnTabButtonClicked(1); }));
    popup.bossText = RefTo(Label("Boss Text", o, {600, 60}, {0, 210}, 36));
    popup.infoText = RefTo(Label("Info Text", o, {1100, 50}, {0, 150}, 28));
    popup.myRankText = RefTo(Label("My Rank Text", o, {1000, 50}, {0, 90}, 28));
    popup.rankingText = RefTo(Label("Ranking Text", o, {1000, 360}, {0, -110}, 24, engine::ui::TextAnchor::UpperLeft));
    popup.startButton = RefTo(Action(o, "Start Button", "START", {-350, -370}, popup, [&popup] { popup.OnStartButtonClicked(); }));
    popup.sweepButton = RefTo(Action(o, "Sweep Button", "SWEEP", {0, -370}, popup, [&popup] { popup.OnSweepButtonClicked(); }));
    CloseButton(o, popup, {350, -370});
    o->SetActive(false);
    return popup;
}

SceneObject* FindNamed(SceneObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (const auto& child : root.children())
        if (SceneObject* found = FindNamed(*child, name)) return found;
    return nullptr;
}

// A main-screen button by its object's name (made in the more menu when missing) to one flow.
void MenuButton(UIViewMain& view, const char* name, const char* text, engine::Vector2 at,
                void (OutgameControllerSideModes::*open)(), bool arenaStamp = false) {
    SceneObject* button = FindNamed(view.gameObject(), name);
    if (!button) {
        SceneObject* group = FindNamed(view.gameObject(), "More Menu Group");
        if (!group) return;
        Text* label = nullptr;
        button = &LabelledButton(name, group, at, label, {150, 90}).gameObject();
        label->SetText(text);
        label->fontSize = 24;
    }
    if (Button* b = button->GetComponent<Button>())
        b->onClick.AddListener(view, [&view, open, arenaStamp] {
            // purgatory shares the arena's stamp: tested, then renewed
            if (arenaStamp ? UIViewMain::BlockIfWithin500(view.lastArenaClickTimeStampMilliseconds)
                           : view.BlockButtonIfCoolNotPassed())
                return;
            if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) (flows->*open)();
        });
}

} // namespace

OutgameControllerSideModes& BuildSideModeScreens(SceneObject& controllerObject, SceneObject& popupCanvas,
                                                 UIViewMain* mainView) {
    auto& flows = controllerObject.AddComponent<OutgameControllerSideModes>();
    flows.uiPopupRuneDungeon = RefTo(BuildRuneDungeon(popupCanvas));
    flows.uIPopupPurgatory = RefTo(BuildPurgatory(popupCanvas));
    flows.uiPopupArenaOfFallenAngel = RefTo(BuildArenaOfFallenAngel(popupCanvas));
    if (mainView) {
        MenuButton(*mainView, "Arena Of Fallen Angel Button", "ANGEL", {}, &OutgameControllerSideModes::OnArenaOfFallenAngelButtonClick);
        MenuButton(*mainView, "Rune Dungeon Button", "DUNGEON", {595, 50}, &OutgameControllerSideModes::OnRuneDungeonButtonClicked);
        MenuButton(*mainView, "Purgatory Button", "PURGATORY", {595, -50}, &OutgameControllerSideModes::OnPurgatoryButtonClicked,
                   true);
    }
    OutgameControllerSideModes::RegisterEndReports();
    return flows;
}

} // namespace game
