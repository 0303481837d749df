/*
 * Draws the costume screen, its grid cells and a fuller list row, and carries their clicks to
 * equipping, buying and rerolling a costume's extra buff. Cells and rows hold the balance row and
 * look up the owned costume again when they draw, so a change in the inventory shows at the next
 * refresh. Equip and gem-purchase clicks travel as named touch events to the screen, which writes
 * the equip slot or asks for the purchase. Changes raise _isChanged, which the screen's Update or
 * its closing turns into a sync of player data. Rerolls run through a HoldBatch whose steps come
 * from RerollSteps, shared by row and screen and fed by callbacks into whichever of them owns it.
 */
#include "game/ui/gear/UIPopupCostume.h"

#include <algorithm>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/JournalBatch.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/PreviewCharactor.h"
#include "game/live/GameEventController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/CostumeInstanceModel.h"
#include "game/model/Internal_Costume.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/OutgameShop.h"
#include "game/outgame/OutgameSummon.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/InGameUtil.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/list/GridViewAdapter.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/shop/UIPopupShop.h"

namespace game {

namespace {

// For gem-priced costumes these two ids are tested before the event period and the gem price, so
// they show their own button whatever state their event is in.
constexpr const char* kEvent4thBody = "Costume_Body_60";
constexpr const char* kEvent4thWeapon = "Costume_Weapon_60";
// The screen gives this pacing for every step; the row gives 0 while a run goes on and
// kRowEndingPacing when it ends.
constexpr float kScreenPacing = 1.5f;
constexpr float kRowEndingPacing = 0.6f;

ServerNetworkManager* Live() { return ServerNetworkManager::Instance(); }

// An unbound reference is skipped, here and in the helpers below, so callers can pass their bound
// members without testing each one first.
void Shown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
void Shown(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}
void Text(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}
void Interactable(const engine::Ref<engine::ui::Button>& button, bool value) {
    if (button) button->SetInteractable(value);
}

// False for a costume without an event. EventStarted answers true for the same row, so the two
// can't stand in for each other: this one picks the event button, the other decides whether the
// costume is listed.
bool EventInPeriod(const CostumeData& row) {
    GameEventController* events = GameEventController::Instance();
    return row.CostomData.EventId != Event_ID::None && events && events->IsPeriodEvent(row.CostomData.EventId);
}
// A costume without an event counts as started. One with an event stays hidden while there is no
// event controller to ask.
bool EventStarted(const CostumeData& row) {
    if (row.CostomData.EventId == Event_ID::None) return true;
    GameEventController* events = GameEventController::Instance();
    return events && events->IsAfterEventStarted(row.CostomData.EventId);
}

// Compares with the slot of the costume's own type only; without an inventory nothing counts as
// equipped.
bool IsEquipped(const CostumeData& row) {
    ServerNetworkManager* live = Live();
    const InventoryModel* inventory = live ? live->Inventory() : nullptr;
    if (!inventory) return false;
    return row.ItemId == (row.CostumeType == COSTUMETYPE::Weapon ? inventory->EquipCostumeWeaponIdx : inventory->EquipCostumeBodyIdx);
}

std::string BuffTypeText(COSTUME_BUFF type) { return UiText("COSTUME_BUFF_" + EnumName(type)); }

// The result points into the balance list and isn't a copy. It is null when the balance isn't
// there or has no row for the type, and NeedLine then shows a range of 0 to 0.
const CostumeBuffData* BuffRow(COSTUME_BUFF type) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return nullptr;
    for (const auto& buff : balance->CostumeData.BuffList)
        if (buff.BuffType == type) return &buff;
    return nullptr;
}

// The range a roll can reach, in percent: the costume's factors scale the buff's own bounds. With
// addBuffMin 2 and minValue 0.05 the low end is 2 * 0.05 * 100 = 10.
std::string NeedLine(const CostumeData& row, COSTUME_BUFF type) {
    const CostumeBuffData* buff = BuffRow(type);
    const double low = buff ? double{row.addBuffMin} * buff->minValue * 100 : 0;
    const double high = buff ? double{row.addBuffMax} * buff->maxValue * 100 : 0;
    return Format(UiText("Format_COSTUME_NeedAddbuff"), BuffTypeText(type), FormatValue(low, "0,0.0"), FormatValue(high, "0,0.0"));
}

// Any cost type other than the stone shows the gem. If no sprite is found, the symbol keeps the
// one it has.
void SetCostSymbol(const engine::Ref<engine::ui::Image>& symbol, const CostumeData& row) {
    UIManager* ui = UIManager::Instance();
    if (!symbol || !ui) return;
    const GameItemType type = row.AddBuffCostType == GameItemType::LATENT_ABILITY_STONE ? GameItemType::LATENT_ABILITY_STONE : GameItemType::GEM;
    if (auto sprite = ui->GetSprite(type)) symbol->sprite = *sprite;
}

// The one road of an extra-buff reroll held to repeat, for the screen and for a row: the owner names
// its costume, its button, its view refresh, its failure and its pacing.
struct RerollOwner {
    // Asked anew by each step instead of being stored, so a step works on the costume its owner
    // holds at that moment.
    std::function<std::shared_ptr<const CostumeData>()> row;
    std::function<bool()> interactable;
    std::function<void()> refreshView;
    // May be left empty, as the row does; it is tested before the call.
    std::function<void()> failed;
    // Told whether the run goes on, so an owner can pace the last step differently from those
    // before it.
    std::function<float(bool goingOn)> pacing;
};

// A record without a retAddBuff object rates 0, which goesOn treats as a reason to stop.
int32_t RatingOf(const JournalJson& record) {
    auto buff = record.find("retAddBuff");
    return buff != record.end() && buff->is_object() ? buff->value("AddBuffValueRating", 0) : 0;
}

// Each closure keeps its own copy of the owner, whose callbacks hold a raw this of the row or
// screen. That object therefore has to stay at its address and alive for as long as a step may
// still run.
HoldBatch::Steps RerollSteps(RerollOwner owner) {
    HoldBatch::Steps s;
    s.interactable = owner.interactable;
    // Asks before rolling over a rating below 3, the same ratings at which goesOn ends a run. A
    // result the run has just stopped on is thus not lost to the next press: 2 asks first, 3 does
    // not, and a costume without a buff has nothing to lose.
    s.needsWarning = [owner] {
        auto row = owner.row();
        const CostumeInstanceModel* costume = row ? OwnedCostume(*row) : nullptr;
        return costume && !CostumeBuffData::IsNoneBuff(costume->AddBuff.AddBuffType) && costume->AddBuff.AddBuffValueRating < 3;
    };
    // The answer is given on each path. Without a UI manager there is no one to ask, so it is no.
    s.askWarning = [](std::function<void(bool)> answer) {
        UIManager* ui = UIManager::Instance();
        if (!ui) return answer(false);
        ui->ShowAlertLocalized("message_costume_alertHightRank", [answer] { answer(true); }, [answer] { answer(false); });
    };
    s.mayStep = [owner] {
        auto row = owner.row();
        return row && OwnedCostume(*row) != nullptr;
    };
    // Rolls on the device and wraps the result as a record; nullopt reports that there was no
    // costume or that the roll gave an error.
    s.deviceStep = [owner]() -> std::optional<JournalJson> {
        auto row = owner.row();
        if (!row) return std::nullopt;
        const auto roll = Internal_Costume().RefreshCostumeAddBuff(row->CostumeType, row->ItemId);
        if (roll.error != NetWorkErrorCode::NONE_ERROR) {
            Debug::LogError(Format("error : {0}", static_cast<int32_t>(roll.error)));
            return std::nullopt;
        }
        // RatingOf, goesOn and stepDone read these keys back by name, so a renamed key has to
        // change there too; a missing one would silently fall back to a default.
        JournalJson buff = JournalJson::object();
        buff["AddBuffType"] = static_cast<int32_t>(roll.retAddBuff.AddBuffType);
        buff["AddBuffValueRating"] = roll.retAddBuff.AddBuffValueRating;
        buff["AddBuffValue"] = roll.retAddBuff.AddBuffValue;
        JournalJson record = JournalJson::object();
        record["retAddBuff"] = std::move(buff);
        // A constant, since a roll with an error has already returned above.
        record["error"] = 0;
        record["itemInstanceId"] = roll.itemInstanceId;
        record["retSpendType"] = roll.retSpendType;
        record["retSpendValue"] = roll.retSpendValue;
        return record;
    };
    // The run goes on while the rating is above 2 and what is left still covers the price just
    // paid. With a price of 50, 40 own stones and 10 from the hot-time container, a rating of 3
    // goes on and a rating of 2 stops.
    s.goesOn = [](const JournalJson& record) {
        ServerNetworkManager* live = Live();
        const InventoryModel* inventory = live ? live->Inventory() : nullptr;
        if (!inventory) return false;
        const std::string code = record.value("retSpendType", "");
        const int64_t price = record.value("retSpendValue", 0);
        // Stays false for a spend code other than the two below, so an unknown currency ends the
        // run.
        bool enough = false;
        if (code == "LA")
            enough = int64_t{inventory->LatentAbilityStone} +
                         (inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeLatentAbilityStone : 0) >= price;
        else if (code == "GE")
            enough = inventory->Gem() >= price;
        return RatingOf(record) > 2 && enough;
    };
    s.stepDone = [owner](const JournalJson& record, bool confirmed) {
        // a confirmed batch brought the server's buffs already; a step kept on the device shows its own
        auto row = owner.row();
        // Looked up at each step, as the owned costume's data belongs to the inventory and may
        // have been replaced since the step before.
        CostumeInstanceModel* costume = row ? OwnedCostume(*row) : nullptr;
        if (costume && !confirmed) {
            // The const operator[] needs the key to exist; deviceStep puts it in each record it
            // returns.
            const auto& buff = record["retAddBuff"];
            costume->AddBuff.AddBuffType = static_cast<COSTUME_BUFF>(buff.value("AddBuffType", 0));
            costume->AddBuff.AddBuffValueRating = buff.value("AddBuffValueRating", 0);
            // The int64_t default also sets the type value() returns, so the number is read at 64
            // bits.
            costume->AddBuff.AddBuffValue = buff.value("AddBuffValue", int64_t{0});
        }
        if (ServerNetworkManager* live = Live()) live->GetInventory_Costume();
        // Comes after the buff is written, so the stats are worked out from the new value, and
        // before the view is drawn.
        outgame::RefreshStats();
        if (owner.refreshView) owner.refreshView();
    };
    // The view is redrawn before the owner's failure handler runs, because the screen's handler
    // raises an alert that leads to closing it.
    s.failed = [owner] {
        if (owner.refreshView) owner.refreshView();
        if (owner.failed) owner.failed();
    };
    s.pacing = owner.pacing;
    // Every outcome is reported through sent as one of three results. With no server manager
    // nothing can be sent, which counts as Lost.
    s.send = [](const JournalJson& history, float delay, std::function<void(HoldBatch::Sent)> sent) {
        ServerNetworkManager* live = Live();
        if (!live) return sent(HoldBatch::Sent::Lost);
        // The history goes through text, dumped and parsed again, to turn a JournalJson into the
        // Json this call takes.
        live->RefreshCostumeAddBuff_Simplify(
            Json::parse(history.dump()),
            [sent](NetWorkErrorCode code) {
                if (code == NetWorkErrorCode::NONE_ERROR) return sent(HoldBatch::Sent::Confirmed);
                // An error code alone doesn't tell a server that said no from one that was not
                // reached. The flag does, and as it is shared static state it is read here, inside
                // the callback, before another batch can change it.
                sent(JournalBatch::lastBatchAnswered ? HoldBatch::Sent::Refused : HoldBatch::Sent::Lost);
            },
            delay);
    };
    // The steps have already written their device-rolled buffs into the inventory, so a refusal
    // fetches it again. The view is redrawn whatever the fetch reports.
    s.refused = [owner] {
        if (ServerNetworkManager* live = Live())
            live->GetInventory([refresh = owner.refreshView](bool) {
                if (refresh) refresh();
            });
    };
    return s;
}

} // namespace

// ---- shared texts and rules

CostumeInstanceModel* OwnedCostume(const CostumeData& row) {
    // Null both for a costume not owned and for a missing server manager; callers treat the two
    // alike. Look it up again rather than keep the pointer.
    ServerNetworkManager* live = Live();
    return live ? live->GetCostumeInstanceModel(row.CostumeType, row.ItemId) : nullptr;
}

// The stone count joins the player's own and the hot-time container's, widened to 64 bits before
// adding: 30 and 20 pay a cost of 50. Stones also have to be above zero, so a cost of 0 with no
// stones is refused, while gems are compared with the cost alone.
bool CanPayCostumeAddBuff(const CostumeData& row) {
    ServerNetworkManager* live = Live();
    const InventoryModel* inventory = live ? live->Inventory() : nullptr;
    if (!inventory) return false;
    if (row.AddBuffCostType == GameItemType::LATENT_ABILITY_STONE) {
        const int64_t stones = int64_t{inventory->LatentAbilityStone} +
                               (inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeLatentAbilityStone : 0);
        return stones > 0 && stones >= row.addBuffCostValue;
    }
    if (row.AddBuffCostType == GameItemType::GEM) return inventory->Gem() >= row.addBuffCostValue;
    // A costume with any other cost type can't be rerolled, which keeps its button disabled in the
    // Update methods.
    return false;
}

// BSBuffValue is a fraction, so 0.125 reads as 12.5.
std::string CostumeBaseBuffText(const CostumeData& row) {
    return UiText("ListItem_Costume_BaseBuffInfo") + "\n" +
           Format(UiText("Format_COSTUME_BUFF"), BuffTypeText(row.BsBuffType), FormatValue(double{row.BSBuffValue} * 100, "#,0.0"));
}

// A rolled AddBuffValue is in hundredths of a percent, unlike the base buff's fraction: 1250 is
// shown as 12.5. Mixing up the two scales would put the text off by a factor of ten thousand.
std::string CostumeAddBuffText(const CostumeData& row, const CostumeInstanceModel* owned) {
    if (owned && !CostumeBuffData::IsNoneBuff(owned->AddBuff.AddBuffType)) {
        const COSTUME_BUFF type = owned->AddBuff.AddBuffType;
        return UiText("ListItem_Costume_AddBuffInfo") + "(" + CostumeBuffRatingData::GetBuffRatingToString(owned->AddBuff.AddBuffValueRating) +
               ")\n" + Format(UiText("Format_COSTUME_BUFF"), BuffTypeText(type), FormatValue(static_cast<double>(owned->AddBuff.AddBuffValue) / 100, "0,0.0")) +
               "\n" + NeedLine(row, type);
    }
    // Without a rolled buff the text says one is needed, and adds the reachable range only when
    // the costume's row names its buff type.
    std::string text = UiText("ListItem_Costume_AddBuffInfo") + "\n" + UiText("ListItem_Costume_NeedAddBuffInfo");
    if (!CostumeBuffData::IsNoneBuff(row.AddBuffType)) text += "\n" + NeedLine(row, row.AddBuffType);
    return text;
}

// ---- the purchase buttons of a costume not owned

void CostumePurchaseButtons::Setting(std::shared_ptr<const CostumeData> costumeData, bool owned) {
    // Ownership is handed in and remembered, so a later Refresh on its own repeats this answer
    // until Setting is called again.
    _costumeData = std::move(costumeData);
    _owned = owned;
    Refresh();
}

// Shows one of the four purchase parts, or none when the costume is owned.
// UIPopupCostume::SetCostumeCtrlBtns makes the same choice for the screen's own buttons, so a new
// case belongs in both.
void CostumePurchaseButtons::Refresh() {
    Shown(mainObject, !_owned && _costumeData);
    if (_owned || !_costumeData) return;
    // All four are hidden first, since this object may still show the part chosen for another
    // costume.
    for (const auto* part : {&package, &gem, &eventButton, &event4th}) Shown(*part, false);
    const CostumeData& row = *_costumeData;
    if (row.CostType == static_cast<int32_t>(GameItemType::GEM)) {
        if (row.ItemId == kEvent4thBody || row.ItemId == kEvent4thWeapon) {
            Shown(event4th, true);
        } else if (EventInPeriod(row)) {
            Shown(eventButton, true);
        } else {
            Text(gemPriceText, FormatValue(row.CostValue, "N0"));
            Shown(gem, true);
        }
        return;
    }
    if (row.CostType == static_cast<int32_t>(GameItemType::BUNDLE)) {
        Text(packageText, Format(UiText("Menu_Costume_Buy"), OutgameShop::ProductName(row.CostId)));
    } else {
        // Neither gems nor a bundle buys this costume; the package part is still shown, but only
        // to carry this text.
        Text(packageText, UiText("Menu_Costume_NotBuy"));
    }
    Shown(package, true);
}

// The visible button doubles as the record of which purchase path Refresh chose, and BuyButton
// relies on it. activeSelf looks at the button's own flag, so a hidden parent doesn't change the
// answer.
bool CostumePurchaseButtons::IsEventPurchaseActive() const { return eventButton && eventButton->activeSelf(); }

// ---- the grid's cell

void ListItemCostumeNew::UpdateEntity(std::shared_ptr<const CostumeData> costumeData, CostumeInstanceModel*, UITouchEvent* uITouchEvent) {
    // The instance passed in is ignored; Refresh asks the inventory instead.
    _costumeData = std::move(costumeData);
    _uITouchEvent = uITouchEvent;
    Refresh();
    // Only a costume with an event touches the active state here; the others leave it as it was.
    if (_costumeData && _costumeData->CostomData.EventId != Event_ID::None) gameObject().SetActive(EventStarted(*_costumeData));
}

CostumeInstanceModel* ListItemCostumeNew::CurrentCostumeInstanceModel() const {
    return _costumeData ? OwnedCostume(*_costumeData) : nullptr;
}

// Three states: owned with a buff shows its rank, owned without one shows the unset mark and the
// red dot, not owned shows the cover and neither of them. Each branch sets all three marks,
// because a cell can be given another costume later.
void ListItemCostumeNew::Refresh() {
    if (!_costumeData) return;
    const CostumeInstanceModel* owned = CurrentCostumeInstanceModel();
    _purchaseObject.Setting(_costumeData, owned != nullptr);
    gear::SetSprite(_costumeImage, "Thumbnails/" + _costumeData->ItemId);
    Text(_costumeTitleText, gear::EntityText(_costumeData->ItemId));
    Shown(_lockCover, owned == nullptr);
    if (owned && !CostumeBuffData::IsNoneBuff(owned->AddBuff.AddBuffType)) {
        Shown(_buffUnset, false);
        Shown(_redDot, false);
        Shown(_buffOption, true);
        Text(_buffRankText, CostumeBuffRatingData::GetBuffRatingToString(owned->AddBuff.AddBuffValueRating));
    } else if (owned) {
        Shown(_buffUnset, true);
        Shown(_redDot, true);
        Shown(_buffOption, false);
    } else {
        Shown(_buffUnset, false);
        Shown(_redDot, false);
        Shown(_buffOption, false);
    }
}

// The cell follows the screen's selection by polling, so selecting elsewhere needs no message to
// the old cell. SetActive is called only when the frame really has to change.
void ListItemCostumeNew::Update() {
    UIPopupCostume* screen = dynamic_cast<UIPopupCostume*>(_uITouchEvent);
    if (!_costumeData || !screen || !_selectedFrame) return;
    const CostumeData* selected = screen->SelectedCostumeData();
    const bool isSelected = selected && selected->ItemId == _costumeData->ItemId;
    if (_selectedFrame->activeSelf() != isSelected) _selectedFrame->SetActive(isSelected);
}

void ListItemCostumeNew::OnCostumeSelected() {
    UIPopupCostume* screen = dynamic_cast<UIPopupCostume*>(_uITouchEvent);
    if (!screen || !_costumeData) return;
    // Has to come before SetSelectedCostume: the reset hides the preview object, and selecting
    // shows it again with the new parts. The other way round the preview would end up hidden.
    screen->ResetPreviewCharacterData();
    screen->SetSelectedCostume(_costumeData, CurrentCostumeInstanceModel());
    screen->RefreshUi();
}

// ---- the full row

ListItemCostume::ListItemCostume()
    : _reroll(PendingOperationJournal::kCostumeAddBuff,
              RerollSteps({[this] { return _costumeData; },
                           [this] { return _addBuffRefreshButton && _addBuffRefreshButton->interactable(); },
                           [this] { Refresh(); },
                           {},
                           [](bool goingOn) { return goingOn ? 0.0f : kRowEndingPacing; }})) {}

CostumeInstanceModel* ListItemCostume::CurrentCostumeInstanceModel() const {
    return _costumeData ? OwnedCostume(*_costumeData) : nullptr;
}

// Works like the grid cell's: the instance passed in is unused, and a costume whose event hasn't
// started is hidden.
void ListItemCostume::UpdateEntity(std::shared_ptr<const CostumeData> costumeData, CostumeInstanceModel*, UITouchEvent* uITouchEvent) {
    _costumeData = std::move(costumeData);
    _uITouchEvent = uITouchEvent;
    Refresh();
    if (_costumeData && _costumeData->CostomData.EventId != Event_ID::None) gameObject().SetActive(EventStarted(*_costumeData));
}

void ListItemCostume::Refresh() {
    if (!_costumeData) return;
    const CostumeInstanceModel* owned = CurrentCostumeInstanceModel();
    _buyButtonObject.Setting(_costumeData, owned != nullptr);
    gear::SetSprite(_thumbnailImage, "Thumbnails/" + _costumeData->ItemId);
    Text(_itemNameText, gear::EntityText(_costumeData->ItemId));
    RefreshButtons();
    Text(_baseBuffInfoText, CostumeBaseBuffText(*_costumeData));
    Text(_addBuffInfoText, CostumeAddBuffText(*_costumeData, owned));
    // Owning the costume doesn't lift this cover; it stays until an extra buff is rolled. In the
    // grid cell ownership alone lifts it.
    Shown(_lockCover, !(owned && !CostumeBuffData::IsNoneBuff(owned->AddBuff.AddBuffType)));
    SetCostSymbol(_addBuffCostSimbol, *_costumeData);
}

void ListItemCostume::RefreshButtons() {
    if (!_costumeData) return;
    Text(_addBuffRefreshCostValue, FormatValue(_costumeData->addBuffCostValue, "N0"));
    const bool owned = CurrentCostumeInstanceModel() != nullptr;
    // Uses the ownership last given to Setting, so after a costume is bought Refresh has to run,
    // not just this method.
    _buyButtonObject.Refresh();
    Shown(_addBuffRefreshButton, owned);
    const bool equipped = owned && IsEquipped(*_costumeData);
    Shown(_equipedButton, equipped);
    Shown(_equipButton, owned && !equipped);
}

// Runs each frame because stones, gems and the server's switch can change without a message to the
// row. The reroll reads this same interactable flag through its owner, so it also reflects whether
// a held run can still be paid.
void ListItemCostume::Update() {
    if (!_costumeData || !CurrentCostumeInstanceModel()) return;
    ServerNetworkManager* live = Live();
    const bool open = live && live->Setting() && live->Setting()->IsCostumeAddBuffOpen;
    Interactable(_addBuffRefreshButton, open && CanPayCostumeAddBuff(*_costumeData));
}

void ListItemCostume::OnEquipButton() {
    if (_uITouchEvent && _costumeData)
        _uITouchEvent->OnTouchEvent("Slot_Equip", static_cast<int32_t>(_costumeData->CostumeType), 0, _costumeData->ItemId);
}

// An empty id stands for taking the costume off; the type still says which slot to clear.
void ListItemCostume::OnEquipedButton() {
    if (_uITouchEvent && _costumeData) _uITouchEvent->OnTouchEvent("Slot_Equip", static_cast<int32_t>(_costumeData->CostumeType), 0, "");
}

// Gem-priced costumes go to the event's popup or the purchase event, bundles to the shop's costume
// tab, and other cost types do nothing.
void ListItemCostume::BuyButton() {
    if (!_costumeData) return;
    const CostumeData& row = *_costumeData;
    if (row.CostType == static_cast<int32_t>(GameItemType::GEM)) {
        if (_buyButtonObject.IsEventPurchaseActive()) {
            // Tested again at the click, because the event may have ended since the button was
            // drawn.
            if (!EventInPeriod(row)) {
                if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(NetErrorText("GAMEEVENT_EVENTTIMEOVER"));
                return;
            }
            // the costume is the event's to give: its screen opens over the main screen
            if (UIPopupCostume* screen = engine::FindObjectOfType<UIPopupCostume>(); screen && screen->gameObject().activeInHierarchy())
                screen->CloseWithOutShowRightTopContent();
            // The controller isn't tested here: EventInPeriod is true only when there is one.
            GameEventController::Instance()->OpenEventPopup(row.CostomData.EventId);
            return;
        }
        if (_uITouchEvent) _uITouchEvent->OnTouchEvent("Slot_BuyButton", static_cast<int32_t>(row.CostumeType), 0, row.ItemId);
        return;
    }
    if (row.CostType == static_cast<int32_t>(GameItemType::BUNDLE)) OutgameShop::ShowShopPopup(UIPopupShop::COSTUME, false);
}

// A press during a run is dropped, so one hold can't start a second batch.
void ListItemCostume::OnAddButtonDown() {
    if (!_addBuffRefreshButton || !_addBuffRefreshButton->interactable() || _reroll.IsRunning()) return;
    _reroll.Press(*this);
}

void ListItemCostume::OnAddButtonUp() { _reroll.Release(); }

// ---- the screen

UIPopupCostume::UIPopupCostume()
    : _reroll(PendingOperationJournal::kCostumeAddBuff,
              RerollSteps({[this] { return _selectedCostumeData; },
                           [this] { return _addBuffButton && _addBuffButton->interactable(); },
                           [this] {
                               // Besides the panel, the selected costume's grid cell is redrawn,
                               // as it shows the rating that has just changed.
                               RefreshUi();
                               RefreshThumbnail();
                           },
                           [this] {
                               // The alert is answered later, when the screen may already be gone,
                               // so its callback holds a Ref and tests it instead of capturing
                               // this.
                               engine::Ref<UIPopupCostume> self(*this);
                               if (UIManager* ui = UIManager::Instance())
                                   ui->ShowAlert(NetErrorText("ARGS_SETTING_ERROR"), [self] {
                                       if (UIPopupCostume* popup = self.get()) popup->Close();
                                   });
                           },
                           [](bool) { return kScreenPacing; }})) {}

CostumeInstanceModel* UIPopupCostume::SelectedCostumeInstanceModel() const {
    return _selectedCostumeData ? OwnedCostume(*_selectedCostumeData) : nullptr;
}

// The current tab's costumes in reverse table order, without those whose event hasn't started: a
// table of A, B, C with B still to come gives C, A. The list is built anew on each call, so an
// index is only good for the list it was taken from.
std::vector<std::shared_ptr<const CostumeData>> UIPopupCostume::GetCurrentTabData() const {
    std::vector<std::shared_ptr<const CostumeData>> rows;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // Tab 0 is bodies and tab 1 weapons; any other id gives an empty list.
    if (!balance || (_currentTabId != 0 && _currentTabId != 1)) return rows;
    const auto& table = _currentTabId == 0 ? balance->CostumeData.CostumeBody : balance->CostumeData.CostumeWeapon;
    for (long long i = 0; i < static_cast<long long>(table.size()); ++i) {
        std::shared_ptr<const CostumeData> row = table.Shared(i);
        if (row && EventStarted(*row)) rows.push_back(row);
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

void UIPopupCostume::Open() {
    UIPopup::Open();
    _isChanged = false;
    // Set before SelectDefault and BindGrid, which both take their rows from the current tab.
    _currentTabId = 0;
    Refresh();
    if (UIViewMain* main = UIViewMain::Instance()) main->SetLatentAbilityStoneAmountInfoActive(true);
    SelectDefault();
    RefreshUi();
    BindGrid();
}

void UIPopupCostume::Refresh() {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const CostumeSettingData* setting = balance ? balance->CostumeData.Setting() : nullptr;
    Text(_addBuffLimitMaxCountInfoText, Format(UiText("Menu_Costume_LimiteInfo"), setting ? setting->LimitedMaxCount_AddBuff : 0));
    // The odds button shows only when there is a link for it to open.
    if (engine::SceneObject* odds = _chanceInfoLinkButton.get())
        odds->SetActive(UrlList::HasLink(UrlList::ProbabilityType::CostumeEffectProbability));
}

// The shared end of each way of closing. Changes not yet sent by Update are synced here, and the
// flag is then cleared so that the next opening starts without them.
void UIPopupCostume::CloseSteps() {
    if (UIViewMain* main = UIViewMain::Instance()) main->SetLatentAbilityStoneAmountInfoActive(false);
    if (_isChanged)
        if (OutgameController* controller = OutgameController::Instance()) controller->SyncPlayerData(false, "UIPopupCostume");
    _isChanged = false;
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->Refresh();
        main->ShowRightTopContent();
    }
}

void UIPopupCostume::Close() {
    if (!CanClose()) return;
    UIPopup::Close();
    ResetPreviewCharacterData();
    CloseSteps();
}

// Differs from Close in leaving the preview's data and object as they are.
void UIPopupCostume::CloseWithOutShowRightTopContent() {
    if (!CanClose()) return;
    UIPopup::Close();
    CloseSteps();
}

// For changes already made to the data, such as a finished purchase: raises the flag for the next
// sync, then redraws the cell and the panel.
void UIPopupCostume::Refresh_DataChange() {
    _isChanged = true;
    Refresh();
    RefreshThumbnail();
    RefreshUi();
}

void UIPopupCostume::OnTabButtonClicked(int32_t tabID) {
    if (tabID == _currentTabId) return;
    // Comes first, as the grid and the default selection below read it. The preview is then reset
    // before SelectDefault fills it again; a reset afterwards would hide the new one.
    _currentTabId = tabID;
    Refresh();
    BindGrid();
    ResetPreviewCharacterData();
    SelectDefault();
    RefreshUi();
}

void UIPopupCostume::BindGrid() {
    GridViewAdapter* grid = _costumeBodyGrid.get();
    if (!grid) return;
    // The grid keeps both callbacks and calls them later, so they hold a Ref to the screen and
    // test it on each call.
    engine::Ref<UIPopupCostume> self(*this);
    grid->Setting(
        [self](int idx, engine::ui::RectTransform*) {
            GridItem item;
            UIPopupCostume* popup = self.get();
            item.cellTemplate = popup ? popup->_costumeCellTemplate.get() : nullptr;
            GridItemInfo info;
            info.value0 = idx;
            item.ItemInfo = info;
            return item;
        },
        [self](int idx, GridItemInfo&, engine::ui::RectTransform& cell) -> std::optional<GridItemInfo> {
            UIPopupCostume* popup = self.get();
            auto* view = cell.gameObject().GetComponent<ListItemCostumeNew>();
            if (!popup || !view) return std::nullopt;
            const auto rows = popup->GetCurrentTabData();
            // The item count was fixed when the grid was bound, while the rows are built now, so
            // the index may no longer fit.
            if (idx < 0 || static_cast<size_t>(idx) >= rows.size()) return std::nullopt;
            view->UpdateEntity(rows[static_cast<size_t>(idx)], OwnedCostume(*rows[static_cast<size_t>(idx)]), popup);
            return std::nullopt;
        });
    grid->SetItems(static_cast<int>(GetCurrentTabData().size()));
}

// Prefers the first row, in display order, that has a model to show in the preview.
void UIPopupCostume::SelectDefault() {
    const auto rows = GetCurrentTabData();
    std::shared_ptr<const CostumeData> chosen;
    for (const auto& row : rows) {
        const std::string path = (row->CostumeType == COSTUMETYPE::Body ? "CostumeBody/Visuals/" : "CostumeWeapon/Visuals/") + row->ItemId;
        if (engine::Resources::HasTemplate(path)) {
            chosen = row;
            break;
        }
    }
    // without any model the first row is shown all the same
    if (!chosen && !rows.empty()) chosen = rows.front();
    // Cleared first, so a tab without rows ends with no selection instead of keeping the other
    // tab's costume.
    _selectedCostumeData.reset();
    if (chosen) SetSelectedCostume(chosen, OwnedCostume(*chosen));
}

// The preview needs a body and a weapon, but only one of them is selected. The other comes from
// the equipped costume or, failing that, from the selected class or weapon; with neither it is
// empty.
void UIPopupCostume::SetSelectedCostume(std::shared_ptr<const CostumeData> costumeData, CostumeInstanceModel*) {
    _selectedCostumeData = std::move(costumeData);
    if (!_selectedCostumeData) return;
    Text(_costumeTitleText, gear::EntityText(_selectedCostumeData->ItemId));
    ServerNetworkManager* live = Live();
    const InventoryModel* inventory = live ? live->Inventory() : nullptr;
    if (!inventory) return;
    if (_selectedCostumeData->CostumeType == COSTUMETYPE::Weapon) {
        const std::string body = !inventory->EquipCostumeBodyIdx.empty() ? inventory->EquipCostumeBodyIdx
                                 : inventory->SelectedClass                ? inventory->SelectedClass->Id
                                                                           : std::string();
        SetPreviewCharacter(body, _selectedCostumeData->ItemId);
    } else {
        const std::string weapon = !inventory->EquipCostumeWeaponIdx.empty() ? inventory->EquipCostumeWeaponIdx
                                   : inventory->SelectedWeapon                 ? inventory->SelectedWeapon->Id
                                                                               : std::string();
        SetPreviewCharacter(_selectedCostumeData->ItemId, weapon);
    }
}

// Creates the preview figure on first use and reuses it afterwards, switching it on again after a
// reset.
void UIPopupCostume::SetPreviewCharacter(std::string bodyId, std::string weaponId) {
    if (!_previewCharactor) {
        engine::SceneObject& character = engine::SceneObject::Create("Preview Charactor", _previewParent ? _previewParent.get() : &gameObject());
        auto& preview = character.AddComponent<PreviewCharactor>();
        preview._previewCharactorParent = engine::Ref<engine::SceneObject>(character);
        _previewCharactor = engine::Ref<PreviewCharactor>(preview);
    } else {
        _previewCharactor->gameObject().SetActive(true);
    }
    // The caller may pass plain class or weapon ids, which aren't costumes and have no model under
    // the costume paths. They are told apart by their text and cleared. Selecting
    // Costume_Weapon_60 with no body costume equipped passes the class id; once cleared, the body
    // falls back below to Heroes/Visuals/ plus that id, and the weapon becomes
    // CostumeWeapon/Visuals/Costume_Weapon_60.
    if (bodyId.find("class") != std::string::npos || bodyId.find("Class") != std::string::npos) bodyId.clear();
    if (weaponId.find("Costume") == std::string::npos && weaponId.find("costume") == std::string::npos) weaponId.clear();
    ServerNetworkManager* live = Live();
    const InventoryModel* inventory = live ? live->Inventory() : nullptr;
    std::vector<std::string> bodies, weapons;
    if (bodyId.empty()) {
        if (inventory && !inventory->EquipCostumeBodyIdx.empty())
            bodies.push_back(Format("CostumeBody/Visuals/{0}", inventory->EquipCostumeBodyIdx));
        else if (inventory && inventory->SelectedClass)
            bodies.push_back("Heroes/Visuals/" + inventory->SelectedClass->Id);
    } else {
        bodies.push_back("CostumeBody/Visuals/" + bodyId);
    }
    // There is no fallback for the weapon as there is for the body: a cleared id leaves the list
    // empty.
    if (!weaponId.empty()) weapons.push_back("CostumeWeapon/Visuals/" + weaponId);
    _previewCharactor->SetPreviewCharactor(bodies, weapons);
}

// Hides the figure without destroying it, so the next SetPreviewCharacter can use the same object.
void UIPopupCostume::ResetPreviewCharacterData() {
    if (PreviewCharactor* preview = _previewCharactor.get()) {
        preview->ResetData();
        preview->gameObject().SetActive(false);
    }
}

void UIPopupCostume::RefreshUi() {
    const CostumeData* row = _selectedCostumeData.get();
    if (row) Text(_addBuffRefreshCostValue, FormatValue(row->addBuffCostValue, "N0"));
    SetCostumeCtrlBtns();
    const CostumeInstanceModel* owned = SelectedCostumeInstanceModel();
    if (row) {
        Text(_baseBuffInfoText, CostumeBaseBuffText(*row));
        Text(_addBuffInfoText, CostumeAddBuffText(*row, owned));
        Shown(_lockCover, !(owned && !CostumeBuffData::IsNoneBuff(owned->AddBuff.AddBuffType)));
        if (owned) SetCostSymbol(_addBuffCostSimbol, *row);
    }
    ServerNetworkManager* live = Live();
    // True when an owned costume has no extra buff yet; empty entries are skipped.
    auto unrolled = [](const std::vector<std::shared_ptr<CostumeInstanceModel>>& list) {
        return std::any_of(list.begin(), list.end(), [](const auto& c) { return c && CostumeBuffData::IsNoneBuff(c->AddBuff.AddBuffType); });
    };
    // Both dots are set whichever tab is open, so each tab can point to costumes waiting on the
    // other.
    Shown(_costumeBodyRedDot, live && unrolled(live->OwnedCostumeBodyList()));
    Shown(_costumeWeaponRedDot, live && unrolled(live->OwnedCostumeWeaponList()));
}

void UIPopupCostume::SetCostumeCtrlBtns() {
    const CostumeData* row = _selectedCostumeData.get();
    if (!row) return;
    const bool owned = SelectedCostumeInstanceModel() != nullptr;
    // Hidden before either branch, so an owned costume leaves no purchase button showing.
    for (const auto* button : {&_purchasePackageButton, &_purchaseWithGemButton, &_eventPurchaseButton, &_event4thButton}) Shown(*button, false);
    if (!owned) {
        Shown(_equipButton, false);
        Shown(_addBuffButton, false);
        Shown(_unequipButton, false);
        if (row->CostType == static_cast<int32_t>(GameItemType::GEM)) {
            if (row->ItemId == kEvent4thBody || row->ItemId == kEvent4thWeapon) {
                Shown(_event4thButton, true);
            } else if (EventInPeriod(*row)) {
                Shown(_eventPurchaseButton, true);
            } else {
                Text(_purchaseWithGemText, FormatValue(row->CostValue, "N0"));
                Shown(_purchaseWithGemButton, true);
            }
        } else {
            Text(_purchasePackageText, row->CostType == static_cast<int32_t>(GameItemType::BUNDLE)
                                           ? Format(UiText("Menu_Costume_Buy"), OutgameShop::ProductName(row->CostId))
                                           : UiText("Menu_Costume_NotBuy"));
            Shown(_purchasePackageButton, true);
        }
        return;
    }
    Shown(_addBuffButton, true);
    const bool equipped = IsEquipped(*row);
    Shown(_unequipButton, equipped);
    Shown(_equipButton, !equipped);
    // A first value until the next Update, which sets the flag again with the server's switch
    // taken into account.
    if (row->AddBuffCostType == GameItemType::LATENT_ABILITY_STONE || row->AddBuffCostType == GameItemType::GEM)
        Interactable(_addBuffButton, CanPayCostumeAddBuff(*row));
}

// Matches by item id, so only cells bound to the selected costume are redrawn and the rest of the
// grid is left alone.
void UIPopupCostume::RefreshThumbnail() {
    if (!_costumeView || !_selectedCostumeData) return;
    for (ListItemCostumeNew* cell : _costumeView->GetComponentsInChildren<ListItemCostumeNew>(false))
        if (cell->CurrentCostumeData() && cell->CurrentCostumeData()->ItemId == _selectedCostumeData->ItemId) cell->Refresh();
}

// Runs two timers: a local save about once a second, and a sync of player data when something has
// changed and AutoSyncPeriod has passed since the last one.
void UIPopupCostume::Update() {
    OutgameController* controller = OutgameController::Instance();
    passedLocalCacheForceSave += engine::Time::deltaTime();
    if (passedLocalCacheForceSave >= 1) {
        if (controller) controller->SaveLocalCache(_isChanged);
        // Starts again from zero and drops the excess: frames of 0.4 seconds save at 1.2, then
        // count three frames again.
        passedLocalCacheForceSave = 0;
    }
    ServerNetworkManager* live = Live();
    const double now = engine::Time::realtimeSinceStartup();
    // lastCheck moves only when a sync is made here. With lastCheck 100 and a period of 30, a
    // change at 110 waits until just after 130, while one at 200 goes out in the same frame.
    if (_isChanged && live && live->Setting() && now > lastCheck + live->Setting()->AutoSyncPeriod) {
        if (controller) controller->SyncPlayerData(true, "UIPopupCostume");
        _isChanged = false;
        lastCheck = now;
    }
    if (_selectedCostumeData && SelectedCostumeInstanceModel()) {
        SetCostSymbol(_addBuffCostSimbol, *_selectedCostumeData);
        const bool open = live && live->Setting() && live->Setting()->IsCostumeAddBuffOpen;
        Interactable(_addBuffButton, open && CanPayCostumeAddBuff(*_selectedCostumeData));
    }
}

void UIPopupCostume::OnTouchEvent(const std::string& id, int32_t value, int32_t, const std::string& value2) {
    // A name that is no TouchEvent becomes NONE and matches neither case below, so it is ignored.
    const auto event = EnumFromName<TouchEvent>(id).value_or(TouchEvent::NONE);
    // Senders cast CostumeType to an integer, so this relies on Weapon being 1; every other value
    // is taken as a body.
    const auto type = value == 1 ? COSTUMETYPE::Weapon : COSTUMETYPE::Body;
    if (event == TouchEvent::Slot_BuyButton) OnSlotBuyButton(type, value2);
    if (event == TouchEvent::Slot_Equip) OnSlotEquipButton(type, value2);
}

void UIPopupCostume::OnEquipButtonClick() {
    if (!_selectedCostumeData) return;
    OnTouchEvent("Slot_Equip", static_cast<int32_t>(_selectedCostumeData->CostumeType), 0, _selectedCostumeData->ItemId);
    // Drawn after the slot is written, so the equip and unequip buttons swap at once.
    SetCostumeCtrlBtns();
}

void UIPopupCostume::OnUnequipButtonClick() {
    if (!_selectedCostumeData) return;
    OnTouchEvent("Slot_Equip", static_cast<int32_t>(_selectedCostumeData->CostumeType), 0, "");
    SetCostumeCtrlBtns();
}

// Writes the id, or an empty one to unequip, into the inventory's slot; the change is left for the
// next sync to carry.
void UIPopupCostume::OnSlotEquipButton(COSTUMETYPE costumeType, const std::string& id) {
    ServerNetworkManager* live = Live();
    InventoryModel* inventory = live ? live->Inventory() : nullptr;
    if (!inventory) return;
    // A reference, so the assignment below changes the inventory itself.
    std::string& slot = costumeType == COSTUMETYPE::Weapon ? inventory->EquipCostumeWeaponIdx : inventory->EquipCostumeBodyIdx;
    if (slot != id) {
        slot = id;
        _isChanged = true;
    }
    // _isChanged covers everything since the last sync, not just this click. Equipping what is
    // already worn stops here if nothing is pending, but with an earlier change unsent it still
    // refreshes the stats and the hero.
    if (!_isChanged) return;
    outgame::RefreshStats();
    if (IngameMainController* battle = IngameMainController::Instance()) battle->RefreshHeroVisual(false);
}

void UIPopupCostume::OnEventOrGemPurchaseClicked() {
    if (!_selectedCostumeData) return;
    // The visible button decides the path, so SetCostumeCtrlBtns has to have run for the current
    // selection.
    if (_eventPurchaseButton && _eventPurchaseButton->gameObject().activeSelf()) {
        if (!EventInPeriod(*_selectedCostumeData)) {
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(NetErrorText("GAMEEVENT_EVENTTIMEOVER"));
            return;
        }
        const Event_ID event = _selectedCostumeData->CostomData.EventId;
        ResetPreviewCharacterData();
        // If closing is refused the screen stays open, but the event popup opens all the same. The
        // preview has already been reset above, which is why only the remaining closing steps run
        // here.
        if (CanClose()) {
            UIPopup::Close();
            CloseSteps();
        }
        GameEventController::Instance()->OpenEventPopup(event);
        return;
    }
    OnTouchEvent("Slot_BuyButton", static_cast<int32_t>(_selectedCostumeData->CostumeType), 0, _selectedCostumeData->ItemId);
}

// Checks the gem balance, asks for confirmation, then lets the backend make the purchase. The row
// is looked up by type and id, so an unknown id ends quietly.
void UIPopupCostume::OnSlotBuyButton(COSTUMETYPE costumeType, const std::string& id) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    std::shared_ptr<const CostumeData> row = balance ? balance->GetCostumeData(costumeType, id) : nullptr;
    ServerNetworkManager* live = Live();
    UIManager* ui = UIManager::Instance();
    if (!row || !live || !live->Inventory() || !ui) return;
    // Only gem prices are checked up front; having exactly the price is enough.
    if (row->CostType == static_cast<int32_t>(GameItemType::GEM) && live->Inventory()->Gem() < row->CostValue) {
        ui->ShowAlert(NetErrorText("NOT_ENOUGH_GEM"));
        return;
    }
    engine::Ref<UIPopupCostume> self(*this);
    // The confirming callback shares ownership of the row, which keeps it alive until the answer,
    // and holds the screen through a Ref, as it may close meanwhile.
    ui->ShowAlert(
        Format(UiText("message_confirm_purchase"), gear::EntityText(id)),
        [row, self] {
            OutgameGearBackend* gear = OutgameGearBackend::Instance();
            if (!gear) return;
            gear->PurchaseCostume(*row, [self](bool success) {
                // The purchase itself doesn't depend on the screen still being there; only the
                // redraw does, and a failed purchase changes nothing here.
                if (UIPopupCostume* popup = self.get(); popup && success) popup->Refresh_DataChange();
            });
        },
        [] {});
}

void UIPopupCostume::OnPurchasePackageClicked() {
    ResetPreviewCharacterData();
    OutgameShop::ShowShopPopup(UIPopupShop::COSTUME, false);
}

void UIPopupCostume::OnChanceInfoLinkButtonClicked() {
    if (auto url = UrlList::GetLinkByEnum(UrlList::ProbabilityType::CostumeEffectProbability)) PageOpenController::OpenPage(*url);
}

void UIPopupCostume::OnAddBuffRaingView() { OutgameSummon::ShowGachaInfoPopup(SummonType::COSTUME_ADDBUFF, 0); }

// Builds one text with a section for bodies and one for weapons, each listing the player's total
// factor per buff type.
void UIPopupCostume::OnBuffInfoButton() {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    ServerNetworkManager* live = Live();
    if (!balance || !live || !live->User()) return;
    const auto& model = balance->CostumeData;
    // The factor is found by the buff type's numeric value; a type beyond the 17 entries counts as
    // 1, meaning no bonus.
    auto line = [&](COSTUME_BUFF type, const std::array<float, 17>& factors, const std::vector<std::pair<COSTUME_BUFF, int32_t>>& capped) {
        const auto index = static_cast<size_t>(type);
        const float factor = index < factors.size() ? factors[index] : 1.0f;
        std::string value;
        // A factor of exactly 1 shows a dash. Otherwise 1.25 reads 125.00% for movement and attack
        // speed, and x1.2500 for other types.
        if (factor == 1.0f)
            value = "-";
        else if (type == COSTUME_BUFF::MOVE || type == COSTUME_BUFF::ATTACKSPEED)
            value = FormatValue(RoundHalfEven(double{factor} * 100, 1), "N2") + "%";
        else
            value = "x" + FormatValue(double{factor}, "N4");
        std::string text = UiText("stateInfo_Costume_" + EnumName(type)) + " " + value;
        // A type listed with a number of at least 1 has its line wrapped in red with that number
        // added; an entry of 0 leaves it plain.
        for (const auto& [cappedType, typeCap] : capped)
            if (cappedType == type && typeCap >= 1)
                text = Format(UiText("Text_Color_Red"), text + " " + Format(UiText("Menu_Costume_LimiteInfo_MaxCount"), typeCap));
        return "\n" + text;
    };
    // Lists base buff types first, once each in table order, then the group's types not yet
    // listed: rows with A, B, A and a group of B, C give A, B, C.
    auto part = [&](const BalanceTable<CostumeData>& rows, const std::vector<COSTUME_BUFF>& group, const std::array<float, 17>& factors,
                    const std::vector<std::shared_ptr<CostumeInstanceModel>>& owned) {
        const auto capped = InGameUtil::GetOwnerCostumeAddBuffTypeCount(owned, nullptr);
        std::vector<COSTUME_BUFF> bases;
        for (long long i = 0; i < static_cast<long long>(rows.size()); ++i)
            if (std::find(bases.begin(), bases.end(), rows.At(i)->BsBuffType) == bases.end()) bases.push_back(rows.At(i)->BsBuffType);
        std::string text;
        for (COSTUME_BUFF type : bases) text += line(type, factors, capped);
        for (COSTUME_BUFF type : group)
            if (std::find(bases.begin(), bases.end(), type) == bases.end()) text += line(type, factors, capped);
        return text;
    };
    // Only the first group entry is used; with none, the sections list just the base buffs.
    const CostumePartBuffTypeGroup* groups = model.BuffTypes.empty() ? nullptr : &model.BuffTypes.front();
    std::string text = UiText("Costume_BaseBuffInfo") + "\n\n1. " + UiText("button_tab_class");
    text += part(model.CostumeBody, groups ? groups->_body_BuffTypes : std::vector<COSTUME_BUFF>{}, live->User()->CostumeBodyBuff,
                 live->OwnedCostumeBodyList());
    text += "\n\n2. " + UiText("button_tab_weapon");
    text += part(model.CostumeWeapon, groups ? groups->_weapon_BuffTypes : std::vector<COSTUME_BUFF>{}, live->User()->CostumeWeaponBuff,
                 live->OwnedCostumeWeaponList());
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowGenericInfo(text);
}

void UIPopupCostume::OnAddBuffButtonDown() {
    // The button's flag, kept by Update, already covers ownership, price and the server's switch,
    // so it is the one condition tested besides a run in progress.
    if (!_addBuffButton || !_addBuffButton->interactable() || _reroll.IsRunning()) return;
    _reroll.Press(*this);
}

// Sent on even if the press was ignored. The selected cell is then redrawn, so the grid shows the
// rating held at release.
void UIPopupCostume::OnAddBuffButtonUp() {
    _reroll.Release();
    RefreshThumbnail();
}

} // namespace game
