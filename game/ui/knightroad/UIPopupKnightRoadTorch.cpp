/*
 * Sells torch levels against the local ember count and settles them with the backend on closing. A
 * press on a row reaches LevelUp, which books the level in the gear backend's torchLevelUps, takes
 * the embers and has all rows drawn again. That list is the shared state: rows add its counts to
 * the saved levels, and Close sends it. Price and cap come from the promotion row of the player's
 * current grade.
 */
#include "game/ui/knightroad/UIPopupKnightRoadTorch.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/InventoryModel.h"
#include "game/model/TorchInfoModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameSummon.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// The grade counts from 1, so grade 3 reads row 2. The result points into the balance table and is
// null when a singleton is missing or the grade lies outside the table; callers use it at once and
// don't keep it.
const KnightRoadPromotionModel* GradeRow() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!live || !balance) return nullptr;
    const auto& rows = balance->KnightRoadInfo.PromotionInfo;
    const int32_t row = live->KnightRoadPromotionLevel() - 1;
    return row >= 0 && static_cast<size_t>(row) < rows.size() ? &rows[static_cast<size_t>(row)] : nullptr;
}

void RefreshEmbers() {
    if (UIViewMain* main = UIViewMain::Instance()) main->RefreshTopbar();
}

} // namespace

// Without a grade row this is 0, but TorchMaxLevel is then 0 too, so the check against the cap
// still stops a level-up that would cost nothing.
int32_t TorchEmberCost() {
    const KnightRoadPromotionModel* row = GradeRow();
    return row ? row->EmberCost : 0;
}

int32_t TorchMaxLevel() {
    const KnightRoadPromotionModel* row = GradeRow();
    return row ? row->TorchMaxLevel : 0;
}

// ---- a torch's row --------------------------------------------------------------------------------------

void ListItemTorch::UpdateEntity(std::shared_ptr<TorchInfoModel> torch, const std::optional<engine::ui::Sprite>& icon) {
    _torch = std::move(torch);
    if (_torchIcon) _torchIcon->sprite = icon;
    RefreshUI();
}

void ListItemTorch::RefreshUI() {
    UIPopupKnightRoadTorch* screen = OutgameSummon::uiPopupKnightRoadEmber.get();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!_torch || !screen || !inventory) return;
    const std::string option = EnumName(_torch->Option());
    const int32_t pending = screen->GetTorchReinforceCount(_torch->Option());
    // A torch saved at 12 with 3 levels in the batch shows as 15, and the power texts below
    // compare levels 15 and 16.
    const int32_t level = _torch->Level() + pending;
    // Kept in the row because LevelUp checks against it. Until the first full refresh it is 0, and
    // LevelUp does nothing.
    _maxLevel = TorchMaxLevel();
    const int32_t cost = TorchEmberCost();
    SetLabel(_torchName, UiText("Knightroad_GradeUp_Torch_" + option));
    SetLabel(_levelText, Format("Lv.{0}/{1}", level, _maxLevel));
    // the factors hold two decimals; in percent they are whole hundredths again
    auto percent = [](double factor) { return std::round(factor * 10000.0) / 100.0; };
    SetLabel(_powerValueText, Format(UiText("Knightroad_GradeUp_Value_" + option), percent(_torch->GetPowerValue(level)),
                                     percent(_torch->GetPowerValue(level + 1))));
    SetLabel(_price, std::to_string(cost));
    // One condition drives both the button and the hold, so they can't disagree on whether another
    // level can be bought.
    const bool possible = inventory->SkyEmber >= cost && level < _maxLevel;
    if (_levelUpButton) _levelUpButton->SetInteractable(possible);
    _pointUpContinue.isAvailableUpgrade = possible;
}

void ListItemTorch::LevelUp() {
    UIPopupKnightRoadTorch* screen = OutgameSummon::uiPopupKnightRoadEmber.get();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!_torch || !screen || !inventory) return;
    const int32_t cost = TorchEmberCost();
    // Levels in the batch count toward the cap: at cap 20, a torch saved at 18 with 2 pending is
    // finished.
    if (_torch->Level() + screen->GetTorchReinforceCount(_torch->Option()) >= _maxLevel || inventory->SkyEmber < cost) return;
    // The embers are taken only after the batch has accepted the level, so a refusal costs
    // nothing.
    if (!screen->AddTorchReinforceCount(_torch->Option())) return;
    inventory->SkyEmber -= cost;
    RefreshEmbers();
    // All rows share the embers, so each purchase can switch off the others' buttons: with 100
    // embers at 30 each, the third purchase leaves 10 and no row can buy.
    screen->RefreshTorchUI();
    RefreshUI();
}

void ListItemTorch::OnPointerDown() {
    // The callback holds a plain pointer to this row, and the object receiving it is a member of
    // the same row. LevelUp repeats its checks on every call, so a repeat after the last
    // affordable level changes nothing.
    _pointUpContinue.OnPointerDown(*this, [this] { LevelUp(); });
}

void ListItemTorch::OnPointerUp() { _pointUpContinue.OnPointerUp(); }

// ---- the screen ------------------------------------------------------------------------------------------

void UIPopupKnightRoadTorch::OpenWithValue() {
    UIPopup::Open();
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    engine::ui::RectTransform* parent = _listItemTorchParent.get();
    // Rows are made once, one per torch owned at that moment. If something needed is missing the
    // flag stays false and the next opening tries again.
    if (!_isInit && live && parent && _listItemTorch) {
        _isInit = true;
        for (size_t i = 0; i < live->OwnedTorchList().size(); ++i) rows.emplace_back(_listItemTorch(parent->gameObject()));
    }
    RefreshTorchUI();
}

void UIPopupKnightRoadTorch::RefreshTorchUI() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    const auto& torches = live->OwnedTorchList();
    // Row, torch and icon share an index. A row without a torch at its index keeps what it showed
    // before.
    for (size_t i = 0; i < rows.size(); ++i)
        if (ListItemTorch* row = rows[i].get(); row && i < torches.size())
            row->UpdateEntity(torches[i], i < _torchIcons.size() ? _torchIcons[i] : std::nullopt);
}

bool UIPopupKnightRoadTorch::AddTorchReinforceCount(TorchOption option) {
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    // The batch lives in the gear backend, not in the screen; without a backend the level-up
    // counts as refused.
    return gear && gear->AddTorchLevelUp(option, 1);
}

int32_t UIPopupKnightRoadTorch::GetTorchReinforceCount(TorchOption option) const {
    const OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (!gear) return 0;
    // Requests carry the option as its name, so the comparison is made on text. A torch without a
    // request has 0 pending.
    const std::string name = EnumName(option);
    for (const TorchReinforceReq& request : gear->torchLevelUps)
        if (request.option == name) return request.levelUpCount;
    return 0;
}

void UIPopupKnightRoadTorch::Close() {
    // Checked first, so a refused close neither sends the batch nor loses it.
    if (!CanClose()) return;
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (gear && !gear->torchLevelUps.empty()) {
        // what the batch paid, given back when the backend refuses it
        int64_t paid = 0;
        // Uses the same price function as LevelUp: requests of 3 and 2 levels at 10 embers come to
        // 50. The sum is taken before the request goes out and is 64 bits wide, so a large batch
        // can't overflow it.
        for (const TorchReinforceReq& request : gear->torchLevelUps) paid += int64_t{request.levelUpCount} * TorchEmberCost();
        // Only the paid sum is captured, by value, so the callback doesn't need the popup, which
        // closes below without waiting for the answer.
        gear->CloseKnightRoadTorch([paid](bool success) {
            if (success) {
                // the torches, the embers, the bonuses and the stats come from the answer
                if (OutgameController* controller = OutgameController::Instance())
                    controller->SyncPlayerData(true, "ReinforceKnightRoadTorch");
                return;
            }
            if (InventoryModel* inventory = ServerNetworkManager::LiveInventory())
                inventory->SkyEmber = static_cast<int32_t>(std::min<int64_t>(int64_t{inventory->SkyEmber} + paid, INT32_MAX));
            RefreshEmbers();
        });
    }
    UIPopup::Close();
}

} // namespace game
