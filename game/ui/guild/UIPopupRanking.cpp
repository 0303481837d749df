/*
 * Builds the ranking popup with its three tabs and fills a tab's rows whenever that tab is chosen.
 * A tab id from 0 to 2 indexes the captions, panes, own rows, lists, alert codes and row builders
 * alike, so their orders must agree. OpenWithValues and the tab buttons both go through
 * OnTabButtonClicked, which stores the id, asks OutgameControllerModes for the board and starts
 * the scroll to the top. When the load succeeds, the tab's builder reads the board from
 * ServerNetworkManager and replaces the rows. BuildUIPopupRanking has to run first, as it sets the
 * static instance that ShowRankingPopup uses.
 */
#include "game/ui/guild/UIPopupRanking.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/TitleNamingController.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Debug.h"
#include "game/shell/UIManager.h"
#include "game/ui/ListRows.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/common/UITab.h"
#include "game/ui/guild/ListItemRanking.h"
#include "game/ui/popup/UIPopupGenericInfo.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Title and close along the top, the STAGE / ARENA / SEASON tabs under them; each tab's pane holds the
// player's own row (lighter) over the scrolling top rows. A row: the place (icon or number), the name
// under its title, the score.
namespace {

using namespace layout;
namespace ui = engine::ui;
using engine::SceneObject;
using engine::Vector2;

constexpr Vector2 kPopupSize{1100, 900};
constexpr Vector2 kRowSize{1000, 90};
constexpr engine::Color kRow{0.18f, 0.18f, 0.24f, 1};
constexpr engine::Color kOwnRow{0.3f, 0.27f, 0.18f, 1};
constexpr engine::Color kTabOn{0.85f, 0.62f, 0.2f, 1};
// One list serves two uses: the popup's builder registers these sprites and each row receives the
// same names, so a change here reaches both.
const std::vector<std::string> kPlaceIcons{"Ranking/icon_rank_1", "Ranking/icon_rank_2", "Ranking/icon_rank_3"};
const char* const kTabs[] = {"STAGE", "ARENA", "SEASON"};
const char* const kPanes[] = {"Stage", "Arena", "Total Arena"};

ListItemRanking& BuildRankingRow(SceneObject& parent, const std::string& name, engine::Color colour) {
    ui::RectTransform& box = Box(name, &parent, kRowSize);
    Fill(box, colour).raycastTarget = false;
    SceneObject* o = &box.gameObject();
    auto& row = o->AddComponent<ListItemRanking>();
    // Icon and number share the spot at x -440, since a row shows its place as one or the other.
    ui::Image& icon = Fill(Box("Rank Icon", o, {64, 64}, {-440, 0}), engine::Color::white());
    icon.raycastTarget = false;
    row.rankIcon = RefTo(icon);
    row.rankIconList = kPlaceIcons;
    row.rankText = RefTo(Caption("Rank Text", o, {110, 60}, {-440, 0}, 32));
    row.nameText = RefTo(Caption("Name Text", o, {520, 84}, {-90, 0}, 28));
    row.nameText->richText = true;
    row.scoreText = RefTo(Caption("Score Text", o, {300, 60}, {330, 0}, 28));
    return row;
}

ListItemRanking& BuildListRow(SceneObject& parent) { return BuildRankingRow(parent, "Ranking Row", kRow); }

// Rows are destroyed through the list's scene object; a reference that no longer resolves is
// passed over.
void ClearRows(const engine::Ref<ui::RectTransform>& parent) {
    if (ui::RectTransform* list = parent.get()) DestroyRows(list->gameObject());
}

} // namespace

UIPopupRanking& BuildUIPopupRanking(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupRanking>(canvas, "Ranking Popup", kPopupSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, 400}, 44).SetText("RANKING");
    TextButton("Close Button", o, {480, 400}, "X", {80, 70}).onClick.AddListener(popup, [&popup] { popup.Close(); });
    auto& strip = o->AddComponent<UITab>();
    strip.selectedColor = kTabOn;
    strip.unSelectedColor = kRow;
    // Pointers to the popup's members let one loop fill all three tabs; entry i has to belong to
    // tab id i.
    engine::Ref<ListItemRanking>* own[] = {&popup.myRankingStage, &popup.myRankingArena, &popup.myRankingTotalArena};
    engine::Ref<ui::RectTransform>* lists[] = {&popup.rankingStageListParentTransform, &popup.rankingArenaListParentTransform,
                                               &popup.rankingTotalArenaListParentTransform};
    for (int i = 0; i < 3; ++i) {
        ui::Text* label = nullptr;
        // The tab centres fall at x -300, -50 and 200; with a width of 220 that leaves 30 between
        // neighbours.
        ui::Button& tab = LabelledButton(std::string(kTabs[i]) + " Tab Button", o, {-300 + 250.0f * i, 320}, label, {220, 70});
        label->raycastTarget = false;
        label->SetText(kTabs[i]);
        // The index is captured by value because the loop variable is gone by the time of a tap.
        tab.onClick.AddListener(popup, [&popup, i] { popup.OnTabButtonClicked(i); });
        // Button and pane are pushed in the same pass, so both have the tab id as their index in
        // the strip.
        strip.tabButtons.push_back({RefTo(*tab.gameObject().GetComponent<ui::Image>()), RefTo(*label), {}});
        SceneObject& pane = Box(std::string(kPanes[i]) + " Ranking", o, {1000, 660}, {0, -100}).gameObject();
        *own[i] = RefTo(BuildRankingRow(pane, "My Ranking", kOwnRow));
        (*own[i])->gameObject().GetComponent<ui::RectTransform>()->anchoredPosition = {0, 270};
        // The list spans y -330 to 190 inside the pane and the own row 225 to 315, so scrolling
        // rows stay clear of the player's row.
        ui::ScrollRect& rows = ScrollList("Ranking List", &pane, {1000, 520}, {0, -70}, 4);
        *lists[i] = rows.content;
        strip.tabContents.push_back(engine::Ref<SceneObject>(pane));
    }
    for (const std::string& sprite : kPlaceIcons) ui::Sprites::Register(sprite);
    popup.uiTab = RefTo(strip);
    // The function itself is stored, not a row: every call builds a fresh row under the parent it
    // is given.
    popup.rankingRowTemplate = BuildListRow;
    o->SetActive(false);
    // ShowRankingPopup finds the popup through this reference; before it is set, that call does
    // nothing.
    UIPopupRanking::instance = RefTo(popup);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------

void ShowRankingPopup() {
    if (UIPopupRanking* popup = UIPopupRanking::instance.get()) popup->OpenWithValues(0);
}

// Overrides the base opening with a warning alone, so a plain Open() shows nothing: the popup
// needs a tab id to know which board to load.
void UIPopupRanking::Open() { Debug::LogWarning("UIPopupRanking shouldn't be open without parameters"); }

void UIPopupRanking::OpenWithValues(int tabId) {
    // The qualified call is needed: a plain Open() would reach the override above, which logs and
    // leaves the popup closed.
    UIPopup::Open();
    OnTabButtonClicked(tabId);
}

// Stores the id without a range check; Refresh and FocusItems test it before they index their
// tables.
void UIPopupRanking::SelectTab(int tabId) {
    currentTabId = tabId;
    if (UITab* strip = uiTab.get()) strip->OnTabButton(tabId);
}

// The selection must come first, because both Refresh and FocusItems take their tab from
// currentTabId.
void UIPopupRanking::OnTabButtonClicked(int tabId) {
    SelectTab(tabId);
    Refresh();
    FocusItems();
}

void UIPopupRanking::Refresh() {
    // Indexed by tab like the builders below: a failed load of tab 1 raises the alert with code
    // 170.
    static constexpr int32_t kFailureCodes[] = {169, 170, 171};
    static constexpr void (UIPopupRanking::*kBuilders[])() = {&UIPopupRanking::RefreshStageRankingList,
                                                              &UIPopupRanking::RefreshArenaRankingList,
                                                              &UIPopupRanking::RefreshTotalArenaRankingList};
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    // The range test protects the table lookups in both callbacks, which use the id unchecked.
    if (!modes || currentTabId < 0 || currentTabId > 2) return;
    // A copy, because currentTabId may change before the answer comes. If the player taps tab 1
    // and then tab 2, the answer for tab 1 still fills the list of tab 1, and a failure reports
    // that tab's code.
    const int tab = currentTabId;
    // The callback holds this reference in place of a raw this, so an answer that arrives after
    // the popup is gone finds null and is dropped.
    engine::Ref<UIPopupRanking> self(*this);
    modes->RefreshRanking(
        tab,
        [self, tab] {
            if (UIPopupRanking* p = self.get()) (p->*kBuilders[tab])();
        },
        [tab] {
            if (UIManager* manager = UIManager::Instance())
                manager->ShowAlertLocalized("message_etc", {}, {}, false, false, kFailureCodes[tab]);
        });
}

// Unlike the arena boards, this one needs the settings as well: a stage score is a single number
// that is decoded into world, stage and kills. Without the live data or the settings the old rows
// stay as they are.
void UIPopupRanking::RefreshStageRankingList() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!live || !setting) return;
    const RankingModel& board = live->StageRank();
    // Shared by the player's own row and the top rows, so both decode a score in the same way.
    auto bind = [setting](ListItemRanking& row, const ArenaRankModel& entry) {
        const StageRankingPlace place =
            ListItemRanking::DecodeStageScore(entry.score, setting->MaxStageInWorld, setting->LastWorldIndex);
        row.UpdateEntity(entry.name, entry.titleNaming, entry.position, place.world, place.stage, place.kills);
    };
    if (ListItemRanking* own = myRankingStage.get()) {
        // A position of 0 or less means that the board has no place for the player, so the row is
        // filled from local data instead.
        if (board.MyRankingModel.position > 0) {
            bind(*own, board.MyRankingModel);
        } else {
            const UserModel* user = ServerNetworkManager::LiveUser();
            const TitleNamingController* titles = TitleNamingController::Instance();
            // The unranked row gets place -1 and the start of the game: world 1, stage 1, no
            // kills. A missing user or title controller gives an empty text.
            own->UpdateEntity(user ? user->NickName : std::string(), titles ? titles->GetMyTitleNaming() : std::string(), -1, 1,
                              1, 0);
        }
    }
    // Old rows go before new ones are added, otherwise each refresh would append a second set. An
    // empty board therefore leaves an empty list.
    ClearRows(rankingStageListParentTransform);
    if (ui::RectTransform* parent = rankingStageListParentTransform.get(); parent && rankingRowTemplate)
        for (const ArenaRankModel& entry : board.RankingList) bind(rankingRowTemplate(parent->gameObject()), entry);
}

// Scores are passed on as they are, with no decoding. The own row and the list are handled
// independently, so if one is missing the other is still filled.
void UIPopupRanking::RefreshScoreList(const RankingModel& board, const engine::Ref<ListItemRanking>& own,
                                      const engine::Ref<ui::RectTransform>& parent) {
    if (ListItemRanking* row = own.get()) {
        if (board.MyRankingModel.position > 0) {
            const ArenaRankModel& mine = board.MyRankingModel;
            row->UpdateEntity(mine.name, mine.titleNaming, mine.position, mine.score);
        } else {
            const UserModel* user = ServerNetworkManager::LiveUser();
            const TitleNamingController* titles = TitleNamingController::Instance();
            // Unranked players appear with place -1 and score 0, under their local name and title.
            row->UpdateEntity(user ? user->NickName : std::string(), titles ? titles->GetMyTitleNaming() : std::string(), -1, 0);
        }
    }
    ClearRows(parent);
    if (ui::RectTransform* list = parent.get(); list && rankingRowTemplate)
        for (const ArenaRankModel& entry : board.RankingList)
            rankingRowTemplate(list->gameObject()).UpdateEntity(entry.name, entry.titleNaming, entry.position, entry.score);
}

void UIPopupRanking::RefreshArenaRankingList() {
    // Board, own row and list must belong to the same tab; RefreshScoreList cannot tell if they
    // are mixed up.
    if (const ServerNetworkManager* live = ServerNetworkManager::Instance())
        RefreshScoreList(live->arenaRank, myRankingArena, rankingArenaListParentTransform);
}

void UIPopupRanking::RefreshTotalArenaRankingList() {
    if (const ServerNetworkManager* live = ServerNetworkManager::Instance())
        RefreshScoreList(live->totalArenaRank, myRankingTotalArena, rankingTotalArenaListParentTransform);
}

void UIPopupRanking::FocusItems() {
    // The array is local but points at the popup's members, so the reference handed to the
    // coroutine call refers to a member and not to something that ends with this function.
    const engine::Ref<ui::RectTransform>* lists[] = {&rankingStageListParentTransform, &rankingArenaListParentTransform,
                                                     &rankingTotalArenaListParentTransform};
    if (currentTabId >= 0 && currentTabId <= 2) StartCoroutine(FocusListToTop(*lists[currentTabId]));
}

void UIPopupRanking::Close() {
    // A refused close returns before the sync, so player data is synced just when the popup really
    // closes.
    if (!CanClose()) return;
    UIPopup::Close();
    if (OutgameController* controller = OutgameController::Instance()) controller->SyncPlayerData(false, "UIPopupRanking");
}

} // namespace game
