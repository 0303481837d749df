/*
 * Runs the rune dungeon lobby from the server's live data. Refresh copies the day's entries, sets
 * the battle button and rebuilds the floor rows; one frame later the floor of the last battle
 * click is selected. A selection goes through RefreshRuneFloorTab, which recolours the rows,
 * rebuilds the drop preview and decides whether the sweep button responds. runeFloorPartTab is the
 * shared state: the battle and sweep buttons act on whatever floor it holds. Unlocks, runs and
 * sweeps are handed to OutgameControllerSideModes.
 */
#include "game/ui/sidemodes/UIPopupRuneDungeon.h"

#include <algorithm>
#include <string>

#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupGenericInfo.h"

namespace game {

namespace {

constexpr engine::Color kSelected{0.85f, 0.62f, 0.2f, 1};
constexpr engine::Color kUnselected{0.18f, 0.18f, 0.24f, 1};
// Preference key written on a battle click and read back by SelectPlayedFloor. Under another key
// the stored choice is no longer found and the selection falls back to floor 1.
constexpr const char* kPlayedFloor = "played_rune_dungeon_floor";

// Children already marked destroyed are skipped, so a second rebuild does not destroy them again.
void DestroyChildren(engine::ui::RectTransform* parent) {
    if (!parent) return;
    for (const auto& child : parent->gameObject().children())
        if (child && !child->IsDestroyed()) engine::Destroy(*child);
}

} // namespace

// ---- floor row ---------------------------------------------------------------------------------------

void ListItemRuneDungeonFloor::UpdateEntity(int32_t floor, int32_t requiredDust, bool locked, UIPopupRuneDungeon* lobby) {
    floorNum = floor;
    requiredRuneDust = requiredDust;
    isLock = locked;
    uIPopupRuneDungeon = lobby;
    SetLabel(floorText, std::to_string(floor) + "F");
    SetLabel(requireText, Format("{0}\n{1}", UiText("rune_dungeon_floor_required_currency"), requiredDust));
    if (lockPanel) lockPanel->SetActive(locked);
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const int32_t unlocked = live ? live->BestRuneFloorUnlocked() : 0;
    // Floors open strictly in order. With 3 unlocked, rows 1 to 3 can be selected, row 4 responds
    // with its unlock question and rows from 5 on do not respond. Without live data the count is
    // 0, so floor 1 is the only locked row that responds.
    if (button) button->SetInteractable(!locked || floor == unlocked + 1);
    if (requireText) requireText->gameObject().SetActive(locked);
}

void ListItemRuneDungeonFloor::RuneDungeonFloorClicked() {
    if (!uIPopupRuneDungeon) return;
    if (!isLock) {
        // A tap on the floor already selected is ignored, which spares a rebuild of the preview.
        if (floorNum != uIPopupRuneDungeon->runeFloorPartTab) uIPopupRuneDungeon->RefreshRuneFloorTab(floorNum);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The callback captures the number and not the row, because a Refresh destroys the rows while
    // the alert may still be open.
    const int32_t floor = floorNum;
    ui->ShowAlert(
        Format(UiText("message_rune_dungeon_unlock_check"), floor, requiredRuneDust),
        [floor] {
            if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) flows->UnlockRuneDungeonFloor(floor);
        },
        {}, false, true);
}

// ---- lobby -------------------------------------------------------------------------------------------

int32_t UIPopupRuneDungeon::EntriesCount() const {
    // the backend counts the entries left of the day's whole allowance; the paid ones are the last
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // With 2 free entries of 4 in all, 4 left gives 4 - (4 - 2) = 2, 2 left gives 0 (the first
    // paid entry), 1 left gives -1 and none left gives -2. Without settings the free and paid
    // parts can't be told apart, so the raw count is returned.
    if (!setting) return runeDungeon.DailyLimitLeft;
    return runeDungeon.DailyLimitLeft - (setting->RuneDungeonDailyLimitMaxCount - setting->RuneDungeonDailyFreeCount);
}

// With 2 free of 4 the bound is 2 - 4 = -2: a count of -1 still has an entry, -2 has none. The
// comparison must stay strict, or one entry too many would be offered.
bool UIPopupRuneDungeon::EntryExists(int32_t entries, const SettingModel& setting) {
    return entries > setting.RuneDungeonDailyFreeCount - setting.RuneDungeonDailyLimitMaxCount;
}

// SweepPrices repeats these amounts, so a price change has to be made in both places.
int32_t UIPopupRuneDungeon::EntryPrice(int32_t entries) {
    if (entries > 0) return 0;
    if (entries == 0) return 300;
    if (entries == -1) return 700;
    return 0;
}

// Walks the count down from the current one, adding the price of each run in the order it would be
// used. With 2 free of 4 and a count of 2 the list is 0, 0, 300, 700, and the walk stops at -2.
std::vector<int32_t> UIPopupRuneDungeon::SweepPrices(int32_t entries, const SettingModel& setting) {
    std::vector<int32_t> prices;
    int32_t i = entries;
    do {
        if (i > 0) prices.push_back(0);
        else if (i == 0) prices.push_back(300);
        else if (i == -1) prices.push_back(700);
        --i;
    } while (EntryExists(i, setting));
    // A walk that starts below -1 adds nothing; the single 0 keeps the list from being empty.
    if (prices.empty()) prices.push_back(0);
    return prices;
}

// Rows come in child order, which is floor order because Refresh creates them from 1 up.
// RefreshRuneFloorTab relies on that when it counts positions.
std::vector<ListItemRuneDungeonFloor*> UIPopupRuneDungeon::FloorRows() const {
    std::vector<ListItemRuneDungeonFloor*> rows;
    if (engine::ui::RectTransform* parent = floorList.get())
        for (const auto& child : parent->gameObject().children())
            if (child && !child->IsDestroyed())
                if (auto* row = child->GetComponent<ListItemRuneDungeonFloor>()) rows.push_back(row);
    return rows;
}

void UIPopupRuneDungeon::Open() {
    UIPopup::Open();
    UrlList::ShowWhereLinked(chanceInfoButton.get(), UrlList::ProbabilityType::RuneDungeonProbability);
    Refresh();
    StartCoroutine(FocusListToTop(floorList));
    StartCoroutine(FocusListToTop(previewList));
}

void UIPopupRuneDungeon::Close() {
    // A refused close must leave the main view alone, so its dust display and right-top content
    // change only after this check.
    if (!CanClose()) return;
    UIPopup::Close();
    if (UIViewMain* view = UIViewMain::Instance()) {
        view->SetRuneDustAmountInfoActive(false);
        view->Refresh();
        view->ShowRightTopContent();
    }
}

void UIPopupRuneDungeon::Refresh() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!live || !setting) return;
    // EntriesCount reads this copy, so it has to be taken before the count below.
    runeDungeon = live->RuneDungeon();
    if (sweepButton) {
        // Stays off until RefreshRuneFloorTab has a floor to judge; the setting only decides
        // whether the button is shown.
        sweepButton->SetInteractable(false);
        sweepButton->gameObject().SetActive(setting->IsOpenRuneDungeonSweep);
    }
    if (battleButton) battleButton->SetInteractable(true);
    DestroyChildren(floorList.get());
    const int32_t entries = EntriesCount();
    // With 2 free of 4, a count of 2 shows the free entries left, 0 shows 300 gems, -1 shows 700
    // and -2 switches the button off.
    if (entries > 0) {
        SetLabel(battleButtonText, Format(UiText("button_rune_dungeon_start"), entries));
    } else if (EntryExists(entries, *setting)) {
        SetLabel(battleButtonText, Format(UiText("button_rune_dungeon_additonal_start"), EntryPrice(entries)));
    } else {
        if (battleButton) battleButton->SetInteractable(false);
        SetLabel(battleButtonText, Format(UiText("arena_start"), 0));
    }
    // the first paid entry is the backend's to judge
    if (entries < 0 && live->TotalGem() < EntryPrice(entries) && battleButton) battleButton->SetInteractable(false);
    const int32_t unlocked = live->BestRuneFloorUnlocked();
    const auto& floors = RuneDungeonModel::FloorInfoList();
    if (floorList && floorRowTemplate)
        for (size_t k = 1; k <= floors.size(); ++k) {
            // Nth counts from 1, so k is both the table position and the floor number. A floor
            // without table data still gets its row, with 0 dust.
            const RuneFloorInfoModel* info = floors.Nth(static_cast<long long>(k));
            ListItemRuneDungeonFloor& row = floorRowTemplate(floorList->gameObject());
            row.UpdateEntity(static_cast<int32_t>(k), info ? info->RequiredDust : 0, static_cast<int32_t>(k) > unlocked, this);
        }
    if (engine::ui::RectTransform* content = floorList.get())
        if (engine::SceneObject* view = content->gameObject().parent())
            if (auto* scroll = view->GetComponent<engine::ui::ScrollRect>()) scroll->SetVerticalNormalizedPosition(0);
    StartCoroutine(SelectPlayedFloor());
}

// A floor that was only tapped isn't stored, so a Refresh returns to the floor of the last battle
// click.
engine::Routine UIPopupRuneDungeon::SelectPlayedFloor() {
    co_await engine::NextFrame();
    RefreshRuneFloorTab(engine::Prefs::GetInt(kPlayedFloor, 1));
}

void UIPopupRuneDungeon::RefreshRuneFloorTab(int32_t floor) {
    runeFloorPartTab = floor;
    int32_t position = 0;
    for (ListItemRuneDungeonFloor* row : FloorRows())
        if (engine::ui::Image* back = row->background.get()) back->color = ++position == floor ? kSelected : kUnselected;
    // SetRewardPreview only adds rows, so the previous floor's rows have to go first.
    DestroyChildren(previewList.get());
    SetRewardPreview();
    SetLabel(floorSignText, std::to_string(floor) + "F");
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    // Following the battle button keeps the sweep off when the entries or gems don't suffice. The
    // floor must also be cleared: with 4 as the highest, floor 4 can be swept and floor 5 can't.
    if (sweepButton && battleButton && live)
        sweepButton->SetInteractable(battleButton->IsInteractable() && live->HightestRuneFloorCleareded() >= floor);
}

void UIPopupRuneDungeon::SetRewardPreview() {
    const auto& floors = RuneDungeonModel::FloorInfoList();
    const RuneFloorInfoModel* row = floors.Nth(runeFloorPartTab);
    if (!row || !previewList || !previewRowTemplate) return;
    const RuneFloorInfoModel& floor = *row;
    engine::SceneObject& parent = previewList->gameObject();
    const std::pair<const char*, int32_t> runes[] = {{"A", floor.DropA}, {"B", floor.DropB}, {"C", floor.DropC}, {"D", floor.DropD}};
    for (const auto& [grade, count] : runes)
        if (count != 0) previewRowTemplate(parent).SetText(Format(UiText("rune_dungeon_mission_reward_rune"), grade, count));
    if (floor.DropDust == 0) return;
    // the dust's text stands above the rune rows, one row per line, its first line the dust count
    std::vector<std::string> lines;
    const std::string text = UiText("rune_dungeon_mission_reward");
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) lines.push_back(text.substr(start, end - start));
    // The rest after the last line break is added unconditionally, so there is at least one line
    // and front() is valid even for an empty text.
    lines.push_back(text.substr(start));
    // Only this line is formatted, so a translation has to keep the count's placeholder in its
    // first line.
    lines.front() = Format(lines.front(), floor.DropDust);
    // Each line goes in at index 0 and pushes the earlier ones down, hence the backward walk: of
    // lines X and Y, Y is placed first and X then lands above it, with the runes below both.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        engine::ui::Text& row = previewRowTemplate(parent);
        row.SetText(*line);
        row.gameObject().SetSiblingIndex(0);
    }
}

void UIPopupRuneDungeon::OnBattleButtonClicked() {
    if (UIViewMain::BlockIfWithin500(lastBattleStartClickTimeStampMilliseconds)) return;
    // The floor is recorded here and in InterSceneManager before the run is started. Sweeps don't
    // change it.
    engine::Prefs::SetInt(kPlayedFloor, runeFloorPartTab);
    if (InterSceneManager* scenes = InterSceneManager::Instance()) scenes->PlayedRuneDungeonFloor = runeFloorPartTab;
    if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) flows->StartRuneDungeon(runeFloorPartTab);
}

void UIPopupRuneDungeon::OnClickSweepButton() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance();
    if (!setting || !flows) return;
    // Fixed when the dialog opens, so the sweep runs on this floor whatever is selected by the
    // time the count is confirmed.
    const int32_t floor = runeFloorPartTab;
    flows->ShowBattleSweepPopup("title_rune_dungeon", SweepPrices(EntriesCount(), *setting), [floor](int32_t runs) {
        if (OutgameControllerSideModes* sweep = OutgameControllerSideModes::Instance()) sweep->SweepRuneDungeon(floor, runs);
    }, 0);
}

void UIPopupRuneDungeon::OnInfoButtonClicked() {
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowGenericInfo(UiText("message_rune_dungeon"));
}

void UIPopupRuneDungeon::OnChanceInfoLinkButtonClicked() {
    if (auto url = UrlList::GetLinkByEnum(UrlList::ProbabilityType::RuneDungeonProbability)) PageOpenController::OpenPage(*url);
}

} // namespace game
