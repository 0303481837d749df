/*
 * Runs the arena lobby, which shows one of two bosses at a time and draws almost everything from
 * the shared ServerNetworkManager. The chosen boss is live->fallenAngelType, not a field of the
 * popup, so a tab switch writes it first and then requests fresh state. Replies come back through
 * callbacks that redraw the boss view, the player's own row and the leaderboard. RefreshBoss
 * paints what differs by boss and ends in Refresh, which derives the entry text and button states.
 * Starting and sweeping are handed to OutgameControllerSideModes.
 */
#include "game/ui/sidemodes/UIPopupArenaOfFallenAngel.h"

#include <algorithm>
#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/model/InventoryModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/common/RankRowText.h"
#include "game/ui/list/ScrollViewAdapter.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// Both values are compared with live->fallenAngelType. Any other value gives 0 in EntriesLeft and
// ScoreRank, while the view falls back to Michael's look.
constexpr int32_t kMichael = 0;
constexpr int32_t kUriel = 1;

void Alert(int32_t code) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, code);
}

void Loading(bool shown) {
    if (OutgameController* controller = OutgameController::Instance()) shown ? controller->ShowLoading() : controller->HideLoading();
}

} // namespace

// ---- leaderboard row ---------------------------------------------------------------------------------

void ListItemArenaOfFallenAngelRanking::UpdateEntity(const std::string& name, const std::string& titleNaming, int32_t rank,
                                                     int32_t score) {
    ShowPlace(rank, _rankText, _rankIconList);
    if (engine::ui::Text* text = _nameText.get()) text->SetText(NameWithTitle(text->fontSize, titleNaming, name));
    const UserModel* user = ServerNetworkManager::LiveUser();
    // The player's own row is recognised by display name alone, and nothing is highlighted while
    // no user is loaded. Exactly one of the two backgrounds is on, which matters because a
    // recycled row may last have shown someone else.
    const bool mine = user && name == user->NickName;
    if (_myBackGround) _myBackGround->SetActive(mine);
    if (_otherBackGround) _otherBackGround->SetActive(!mine);
    SetLabel(_scoreText, std::to_string(score));
}

// ---- lobby -------------------------------------------------------------------------------------------

UIViewMain* UIPopupArenaOfFallenAngel::MainView() {
    // The view is looked up on first use and again whenever the cached reference is empty, so
    // callers must still test the result for null.
    if (!_uiViewMain)
        if (UIViewMain* view = UIViewMain::Instance()) _uiViewMain = engine::Ref<UIViewMain>(*view);
    return _uiViewMain.get();
}

// Free entries and keys are spent alike here: 2 free entries and 3 keys give 5. The sweep dialog
// computes the same sum as its currency, so a change to this rule has to be made in both places.
int32_t UIPopupArenaOfFallenAngel::EntriesLeft() const {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const InventoryModel* inventory = live ? live->Inventory() : nullptr;
    if (!live || !inventory) return 0;
    if (live->fallenAngelType == kMichael) return live->michaelLeftEnterCount + inventory->KeyOfAngel;
    if (live->fallenAngelType == kUriel) return live->urielLeftEnterCount + inventory->KeyOfUriel;
    return 0;
}

int32_t UIPopupArenaOfFallenAngel::ScoreRank() const {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return 0;
    if (live->fallenAngelType == kMichael) return live->michaelScoreRank;
    if (live->fallenAngelType == kUriel) return live->urielScoreRank;
    return 0;
}

// For callers that have already fetched the state: it sends no request and draws the chosen boss
// before the popup becomes visible.
void UIPopupArenaOfFallenAngel::OpenWithoutServerAPI() {
    if (UIViewMain* view = MainView()) view->HideRightTopContent();
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (live && live->fallenAngelType == kUriel) RefreshByUrielUI();
    else RefreshByMichaelUI();
    // The call names the base class on purpose, since the virtual Open of this class would send
    // the request this path avoids. An active popup is only redrawn, not opened a second time.
    if (!gameObject().activeSelf()) UIPopup::Open();
    Refresh();
}

void UIPopupArenaOfFallenAngel::Open() {
    if (!gameObject().activeSelf()) UIPopup::Open();
    if (ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance()) {
        // A reply can arrive after the popup is gone, so the callbacks hold a Ref and test it
        // instead of capturing this.
        engine::Ref<UIPopupArenaOfFallenAngel> self(*this);
        requests->RefreshArenaOfFallenAngel(
            {}, [] { Alert(163); },
            [self] {
                if (UIPopupArenaOfFallenAngel* popup = self.get()) {
                    popup->InitializeMyRank();
                    popup->InitializeScrollView();
                }
            },
            {});
    }
    // Runs without waiting for a later reply, so the entries and buttons first show what the
    // client already knows.
    Refresh();
}

// Pictures, tabs and reward come from the type argument, but the closing Refresh reads
// live->fallenAngelType. The two must already agree, or the entries of one boss would appear under
// the picture of the other.
void UIPopupArenaOfFallenAngel::RefreshBoss(int32_t type) {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    const bool uriel = type == kUriel;
    SetLabel(_scoreRankText, std::to_string(uriel ? live->urielScoreRank : live->michaelScoreRank));
    if (_mainIllustrate) _mainIllustrate->color = uriel ? _UrielIllustrate : _michaelIllustrate;
    if (_rewardImage) _rewardImage->color = uriel ? _skyEmberIcon : _skyStoneIcon;
    if (_michaelTabImage) _michaelTabImage->color = uriel ? _tabDeactive : _tabActive;
    if (_urielTabImage) _urielTabImage->color = uriel ? _tabActive : _tabDeactive;
    if (_enterCurrencyImage) _enterCurrencyImage->color = uriel ? _urielEnterKey : _mechaelEnterKey;
    SetLabel(_rewardCountText, std::to_string(uriel ? live->urielRewardCount : live->michaelRewardCount));
    if (UIViewMain* view = MainView()) {
        view->SetSkyStoneActive(!uriel);
        view->SetSkyEmberActive(uriel);
    }
    // Has to stay after the score label above: Refresh writes that label again with its own rule
    // for a grade of 0.
    Refresh();
}

void UIPopupArenaOfFallenAngel::RefreshByMichaelUI() { RefreshBoss(kMichael); }
void UIPopupArenaOfFallenAngel::RefreshByUrielUI() { RefreshBoss(kUriel); }

void UIPopupArenaOfFallenAngel::Refresh() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    const int32_t entries = EntriesLeft();
    // Only the first config row is consulted, and an empty list shows a cost of 0.
    const int32_t cost = live->fallenAngelConfigList.empty() ? 0 : live->fallenAngelConfigList.front().EnterKeyCost;
    // the entries and what each costs in keys, in words of their own (the kill count's words misread them)
    SetLabel(_requireText, Format(UiText("AngelArena_Enter_Count_Text"), entries, cost));
    const int32_t grade = ScoreRank();
    // A grade of 0 means no score yet and is shown as 1, while the sweep button below still tests
    // the real 0. With 3 entries and grade 0 the label reads 1, start is enabled and sweep is not.
    SetLabel(_scoreRankText, grade == 0 ? std::string("1") : std::to_string(grade));
    if (_startButton) _startButton->SetInteractable(entries > 0);
    // a boss never scored cannot be swept
    if (_sweepButton) _sweepButton->SetInteractable(entries > 0 && grade > 0);
}

// Switches the boss optimistically: the shared type changes before the request goes out and is put
// back if the switch is refused.
void UIPopupArenaOfFallenAngel::OnTabClicked(int32_t type) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    // A click on the tab already chosen stops here, so it neither shows the loading screen nor
    // sends a request.
    if (!live || !requests || live->fallenAngelType == type) return;
    // Kept for the way back. Going from Michael to Uriel stores 0 here and sets the shared type to
    // 1; a refusal then restores the 0.
    const int32_t shown = live->fallenAngelType;
    live->fallenAngelType = type;
    Loading(true);
    engine::Ref<UIPopupArenaOfFallenAngel> self(*this);
    requests->RefreshArenaOfFallenAngel(
        [self, type] {
            if (UIPopupArenaOfFallenAngel* popup = self.get()) type == kUriel ? popup->RefreshByUrielUI() : popup->RefreshByMichaelUI();
        },
        [self, type, shown] {
            Alert(type == kUriel ? 165 : 164);
            // the tab stays on the boss shown: its start and its leaderboard again, not the refused one's
            ServerNetworkManager* client = ServerNetworkManager::Instance();
            ServerNetworkManager_Arena* boards = ServerNetworkManager_Arena::Instance();
            // Another tab click may have changed the choice since this request was sent. Only a
            // type that is still the refused one is rolled back, so a newer choice is not
            // overwritten.
            if (!client || client->fallenAngelType != type) return;
            client->fallenAngelType = shown;
            if (!boards) return;
            boards->GetFallenAngelRanking(
                [self] {
                    if (UIPopupArenaOfFallenAngel* popup = self.get()) {
                        popup->InitializeMyRank();
                        popup->InitializeScrollView();
                    }
                },
                {});
        },
        [self] {
            // The loading screen goes before the popup is tested, so it is lifted even when the
            // popup no longer exists.
            Loading(false);
            if (UIPopupArenaOfFallenAngel* popup = self.get()) {
                popup->InitializeMyRank();
                popup->InitializeScrollView();
            }
        },
        [] { Loading(false); });
}

void UIPopupArenaOfFallenAngel::OnMichaelTabClicked() { OnTabClicked(kMichael); }
void UIPopupArenaOfFallenAngel::OnUrielTabClicked() { OnTabClicked(kUriel); }

void UIPopupArenaOfFallenAngel::OnStartClicked() {
    if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) flows->ArenaOfFallenAngelStart();
}

// Offers as many runs as there are entries, each priced at one. Five entries give five prices of
// 1, so choosing three runs costs 3. With no entries one run is still listed, and the dialog
// disables its button because the currency is 0.
void UIPopupArenaOfFallenAngel::OnSweepClicked() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance();
    if (!live || !flows) return;
    // This number picks the icon and also tells the dialog which boss's keys and free entries to
    // count as currency, so it must follow the chosen boss.
    const int32_t ticketImage = live->fallenAngelType == kUriel ? 2 : 1;
    // one entry a run
    std::vector<int32_t> costs(static_cast<size_t>(std::max(EntriesLeft(), 1)), 1);
    // The action looks the controller up again when it runs, since the dialog may be confirmed
    // much later than it was opened.
    flows->ShowBattleSweepPopup("AngelArena_Main_Text", std::move(costs), [](int32_t count) {
        if (OutgameControllerSideModes* sweep = OutgameControllerSideModes::Instance()) sweep->SweepArenaOfFallenAngel(count);
    }, ticketImage);
}

void UIPopupArenaOfFallenAngel::OnInfoButtonClicked() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    OutgameController* controller = OutgameController::Instance();
    if (!live || !controller) return;
    // The free key count fills the placeholder of whichever rules text is chosen, and is 0 without
    // a config row.
    const int32_t freeKeys = live->fallenAngelConfigList.empty() ? 0 : live->fallenAngelConfigList.front().FreeKeyCount;
    const char* key = live->fallenAngelType == kUriel ? "AngelArena_Uriel_Dungeon_Desc" : "AngelArena_RuleDesc_Text";
    controller->ShowGenericInfo(Format(UiText(key), freeKeys));
}

// Fills the player's own row from the boss board, with the stage board supplying the name and
// title when the boss board has none.
void UIPopupArenaOfFallenAngel::InitializeMyRank() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    ListItemArenaOfFallenAngelRanking* mine = _myRankProfile.get();
    if (!live || !mine) return;
    const ArenaRankModel& own = live->fallenAngelRank.MyRankingModel;
    const ArenaRankModel& stage = live->StageRank().MyRankingModel;
    // a place on the board is a score on it: the row read around a player without one stands after the
    // last with 0; a row the board names by no display name goes by the player's own name
    const bool onBoard = own.position > 0 && own.score > 0;
    // the stage board's own row keeps the name it was read with: a rename since shows the current one
    const UserModel* user = ServerNetworkManager::LiveUser();
    const std::string& current = user && !user->NickName.empty() ? user->NickName : stage.name;
    if (onBoard) {
        const std::string& name = !own.name.empty() ? own.name : current;
        return mine->UpdateEntity(name, own.name.empty() ? stage.titleNaming : own.titleNaming, own.position, own.score);
    }
    // no row on the board: no place ("-"), as the ranking screen shows it
    mine->UpdateEntity(current, stage.titleNaming, -1, 0);
}

// Installs the row callbacks before setting the count, because the adapter needs them to build and
// fill rows. It is called again after each ranking reply, to bring the count in line with the new
// list.
void UIPopupArenaOfFallenAngel::InitializeScrollView() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    ScrollViewAdapter* list = _rankingList.get();
    if (!live || !list) return;
    engine::Ref<UIPopupArenaOfFallenAngel> self(*this);
    list->Setting(
        [self](int index) {
            UIPopupArenaOfFallenAngel* popup = self.get();
            return popup ? popup->CreateScrollItem(index)
                         : std::make_pair(std::optional<ScrollItemInfo>(), static_cast<engine::ui::RectTransform*>(nullptr));
        },
        [self](int index, ScrollItemInfo& info, engine::ui::RectTransform& row) -> std::optional<ScrollItemInfo> {
            UIPopupArenaOfFallenAngel* popup = self.get();
            return popup ? popup->UpdateScrollItem(index, info, row) : std::nullopt;
        });
    list->SetItems(static_cast<int>(live->fallenAngelRank.RankingList.size()));
}

std::pair<std::optional<ScrollItemInfo>, engine::ui::RectTransform*> UIPopupArenaOfFallenAngel::CreateScrollItem(int index) {
    ScrollItemInfo info;
    // The row's index travels in value0, and every row uses the same template.
    info.value0 = index;
    return {info, _rowTemplate.get()};
}

std::optional<ScrollItemInfo> UIPopupArenaOfFallenAngel::UpdateScrollItem(int index, ScrollItemInfo& info,
                                                                          engine::ui::RectTransform& row) {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    auto* item = row.gameObject().GetComponent<ListItemArenaOfFallenAngelRanking>();
    if (!live || !item) return info;
    // Rows are read from the shared ranking at the moment they are filled. A reply may have
    // shortened that list since the count was set, hence the range check; a row out of range keeps
    // its old content.
    const auto& rows = live->fallenAngelRank.RankingList;
    if (index < 0 || index >= static_cast<int>(rows.size())) return info;
    const ArenaRankModel& r = rows[static_cast<size_t>(index)];
    item->UpdateEntity(r.name, r.titleNaming, r.position, r.score);
    return info;
}

// Undoes what the lobby did to the main screen: the top right content returns and both sky
// currencies are hidden. If closing is not allowed, nothing at all changes.
void UIPopupArenaOfFallenAngel::Close() {
    if (!CanClose()) return;
    UIPopup::Close();
    // The flag is cleared after the sync, so one change leads to one sync however often the popup
    // is closed.
    if (_isChanged) {
        if (OutgameController* controller = OutgameController::Instance()) controller->SyncPlayerData(false, "UIPopupArenaOfFallenAngel");
        _isChanged = false;
    }
    if (UIViewMain* view = MainView()) {
        view->ShowRightTopContent();
        view->SetSkyStoneActive(false);
        view->SetSkyEmberActive(false);
    }
}

// For leaving towards another screen: the main view is refreshed, but its top right content stays
// as it is. onSuccess runs last, after the popup has closed, and does not run when CanClose
// refuses.
void UIPopupArenaOfFallenAngel::CloseWithOutShowRightTopContent(std::function<void()> onSuccess) {
    if (!CanClose()) return;
    UIPopup::Close();
    if (_isChanged) {
        if (OutgameController* controller = OutgameController::Instance()) controller->SyncPlayerData(false, "UIPopupArenaOfFallenAngel");
        _isChanged = false;
    }
    if (UIViewMain* view = MainView()) view->Refresh();
    if (onSuccess) onSuccess();
}

} // namespace game
