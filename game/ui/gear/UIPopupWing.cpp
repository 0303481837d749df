/*
 * Runs the wing screen: choosing, buying and equipping a wing, locking its stats, rerolling the
 * unlocked ones, and upgrading the wing body that multiplies the owned bonuses. A row press lands
 * in the popup, which sets selectedWingId and isLock, loads that wing's five lock flags and then
 * redraws, because the stat rows, the reset price and the high-rank warning read those flags.
 * Purchases, equipping and the body unlock go to the gear backend and redraw in its callback.
 * Rerolls and body upgrades are held buttons: two HoldBatch objects take their behaviour from
 * StatResetSteps and BodyUpgradeSteps, play steps on the device and send them in batches. The wing
 * view and the body view share one popup, and each hides the other's panels when drawn. Changes
 * set isChanged, which makes closing sync the player data.
 */
#include "game/ui/gear/UIPopupWing.h"

#include <algorithm>
#include <chrono>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/backend/RewardRequests.h"
#include "game/backend/JournalBatch.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/GameEventController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/Internal_Wing.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameWingScreens.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/SoundManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

constexpr int32_t kStatResetFailure = 173;
constexpr float kEndingPacing = 0.6f;
constexpr float kBodyPacing = 1.5f;

ServerNetworkManager* Live() { return ServerNetworkManager::Instance(); }

// Does nothing when the main screen does not exist, so the hold steps can call it without a check.
void RefreshMainScreen() {
    if (UIViewMain* main = UIViewMain::Instance()) main->Refresh();
}

// The rows find the wing screen in the loaded scene, as rows of screens owned elsewhere do.
UIPopupWing* ShownWingPopup(engine::SceneObject&) {
    // The first popup active in the hierarchy wins. With none shown the result is null, and the
    // rows' handlers then ignore the press.
    for (UIPopupWing* popup : engine::FindObjectsOfType<UIPopupWing>(false))
        if (popup->gameObject().activeInHierarchy()) return popup;
    return nullptr;
}

// Spendable feathers are the plain balance plus the hot-time ones, when that container exists. The
// first operand is widened before the sum, so two large 32-bit balances do not overflow. Every
// feather price check on this screen goes through here.
int64_t Feathers(const InventoryModel& inventory) {
    return int64_t{inventory.Feather} + (inventory.HotTimeItemContainer ? inventory.HotTimeItemContainer->HotTimeFeather : 0);
}

// The device clock of the main screen's tap guards.
double DeviceMilliseconds() { return UIViewMain::NowMilliseconds(); }

// The returned word is the tail of a text key: GOLD gives "gold", which UpdateEntity turns into
// "wing_stat_info_gold". A value outside the enum gives an empty tail.
const char* StatKey(WingStatInfoType type) {
    switch (type) {
    case WingStatInfoType::ATTACK: return "attack";
    case WingStatInfoType::GOLD: return "gold";
    case WingStatInfoType::SKILL_1: return "skill_1";
    case WingStatInfoType::SKILL_2: return "skill_2";
    case WingStatInfoType::SKILL_3: return "skill_3";
    }
    return "";
}

// Turns a device reroll into the journal's JSON form. "error" can be a constant false because
// deviceStep drops failed results before calling this. The key "requiredGem" is read back by the
// goesOn step, so the two spellings must stay equal.
JournalJson StatResetRecord(const IResetWingStat& r) {
    JournalJson owned = JournalJson::object();
    owned["Stat1Rank"] = r.WingOwnedStatBonusInfo.Stat1Rank;
    owned["Stat1SubRank"] = r.WingOwnedStatBonusInfo.Stat1SubRank;
    owned["Stat2Rank"] = r.WingOwnedStatBonusInfo.Stat2Rank;
    owned["Stat2SubRank"] = r.WingOwnedStatBonusInfo.Stat2SubRank;
    JournalJson equipment = JournalJson::object();
    equipment["Stat1Rank"] = r.WingEquipmentStatBonusInfo.Stat1Rank;
    equipment["Stat2Rank"] = r.WingEquipmentStatBonusInfo.Stat2Rank;
    equipment["Stat3Rank"] = r.WingEquipmentStatBonusInfo.Stat3Rank;
    JournalJson out = JournalJson::object();
    out["error"] = false;
    out["WingOwnedStatBonusInfo"] = std::move(owned);
    out["WingEquipmentStatBonusInfo"] = std::move(equipment);
    out["targetWingId"] = r.targetWingId;
    out["requiredGem"] = r.requiredGem;
    return out;
}

// The body counterpart of StatResetRecord. goesOn, keptLocally and stepDone read "updatedLevel"
// and "isUpgradeSuccess" from it by name, and fall back to a default if a key is missing, so a
// renamed key would fail silently.
JournalJson BodyUpgradeRecord(const IUpgradeWingBody& r) {
    JournalJson out = JournalJson::object();
    out["error"] = false;
    out["previousLevel"] = r.previousLevel;
    out["updatedLevel"] = r.updatedLevel;
    out["isUpgradeSuccess"] = r.isUpgradeSuccess;
    out["requiredFeather"] = r.requiredFeather;
    return out;
}

// The outcome of a batch's send as the hold reads it.
std::function<void()> Outcome(std::function<void(HoldBatch::Sent)> sent, bool failure) {
    return [sent = std::move(sent), failure] {
        if (!failure) return sent(HoldBatch::Sent::Confirmed);
        // The flag is read when the failure callback runs, not when it is built. An answered
        // failure means the server said no (Refused); an unanswered one means the result is
        // unknown (Lost).
        sent(JournalBatch::lastBatchAnswered ? HoldBatch::Sent::Refused : HoldBatch::Sent::Lost);
    };
}

// A wing batch sent with its function; the outcome as the hold reads it.
using WingBatchCall = void (ServerNetworkManager::*)(const Json&, std::function<void()>, std::function<void()>, float);
// Adapts a backend member function to the send signature of the hold. The history is dumped and
// parsed again because JournalJson and the Json the backend takes are handled as separate types.
std::function<void(const JournalJson&, float, std::function<void(HoldBatch::Sent)>)> WingSend(WingBatchCall call) {
    return [call](const JournalJson& history, float delay, std::function<void(HoldBatch::Sent)> sent) {
        ServerNetworkManager* live = Live();
        // Without a backend nothing went out, so the batch is reported as Lost and not as Refused,
        // which would claim a server answer.
        if (!live) return sent(HoldBatch::Sent::Lost);
        (live->*call)(Json::parse(history.dump()), Outcome(sent, false), Outcome(sent, true), delay);
    };
}

// After a refused batch the inventory is read back from the server and the view shows it.
std::function<void()> ReadBack(UIPopupWing& popup, void (UIPopupWing::*view)()) {
    // The popup is captured by plain reference and the member pointer picks the view to redraw, so
    // one helper serves both the wing view and the body view.
    return [&popup, view] {
        engine::Ref<UIPopupWing> self(popup); // run by the popup's own hold, while it lives
        if (ServerNetworkManager* live = Live())
            live->GetInventory([self, view](bool) {
                // The inventory reply can come after the popup is gone: the bonuses are refreshed
                // in any case, while the view is redrawn only if the reference still resolves. The
                // reply's flag is ignored.
                OutgameWingScreens::RefreshWingBonuses();
                if (UIPopupWing* shown = self.get()) (shown->*view)();
            });
    };
}

// These small helpers accept unset scene references, so a layout that lacks an element skips it
// instead of crashing.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}
void Interactable(const engine::Ref<engine::ui::Button>& button, bool value) {
    if (button) button->SetInteractable(value);
}

} // namespace

// ---- rows ---------------------------------------------------------------------------------------

void ListItemWing::UpdateEntity(const std::string& id, bool isLocked, bool isEquipment) {
    // The id and the lock state are kept because OnButtonClicked hands them to the popup later; a
    // row therefore acts on what it last displayed.
    wingId = id;
    isLock = isLocked;
    const std::string n = gear::D2(gear::Tail(id));
    gear::SetSprite(wingIcon, "Thumbnails/Wing_" + n);
    SetText(wingNameText, gear::EntityText("wing_name_" + n));
    SetShown(lockPanel, isLocked);
    SetShown(equipmentDisplay, isEquipment);
}

// The row passes its own lock state along, and the popup uses it to choose between the purchase
// panel and the owned panel.
void ListItemWing::OnButtonClicked() {
    if (UIPopupWing* popup = ShownWingPopup(gameObject())) popup->RefreshSelectedWing(wingId, isLock);
}

void ListItemWingStat::UpdateEntity(const std::string& rank, int32_t totalStatValue, bool isLock) {
    // The lock panel is set before the text check, so a row without a text still shows its lock.
    SetShown(lockPanel, isLock);
    if (!statText) return;
    static constexpr const char* kRanks[] = {"S", "A", "B", "C", "D"};
    // Index 5 is the colour for a rank outside the table, so rankColorList needs six entries. Rank
    // "B" ends with index 2, while an empty rank keeps 5.
    size_t colour = 5;
    for (size_t i = 0; i < 5; ++i)
        if (rank == kRanks[i]) colour = i;
    statText->color = rankColorList[colour];
    statText->SetText(Format(UiText(std::string("wing_stat_info_") + StatKey(wingStatType)), rank, totalStatValue));
}

// The callback runs only if the popup accepts the lock. With four stats already locked the popup
// returns early and the row's panel stays hidden, so the row and the saved flags agree.
void ListItemWingStat::OnStatLockButtonClicked() {
    if (UIPopupWing* popup = ShownWingPopup(gameObject()))
        popup->OnStatLockButtonClicked(wingStatType, [this] { SetShown(lockPanel, true); });
}

// Unlocking has no limit on the popup's side, so for a valid stat the callback hides the panel at
// once.
void ListItemWingStat::OnStatUnLockButtonClicked() {
    if (UIPopupWing* popup = ShownWingPopup(gameObject()))
        popup->OnStatUnLockButtonClicked(wingStatType, [this] { SetShown(lockPanel, false); });
}

void ListItemWingStat::OnStatInfoButtonClicked() {
    const std::string text = GetDetailInfoText();
    // An empty text means there is no balance data or no rank row, and then no info box opens.
    if (text.empty()) return;
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowGenericInfo(text);
}

// Builds one line per rank in two passes: the first sums the summon weights, the second gives each
// rank's share of the sum. Weights 1, 3 and 6 add up to 10 and appear as 10, 30 and 60 percent. A
// weight that does not parse counts as 0.
std::string ListItemWingStat::GetDetailInfoText() const {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return {};
    const auto& ranks = balance->WingInfoList;
    float total = 0;
    for (long long i = 0; i < static_cast<long long>(ranks.size()); ++i) total += ParseFloat(ranks.At(i)->SummonPower).value_or(0);
    // Attack and gold are bonuses of owning a wing and the skills are bonuses of wearing one; the
    // two groups use different text formats.
    const bool owned = wingStatType == WingStatInfoType::ATTACK || wingStatType == WingStatInfoType::GOLD;
    const std::string format = UiText(owned ? "wing_owned_info" : "wing_equipment_info");
    std::string out;
    for (long long i = 0; i < static_cast<long long>(ranks.size()); ++i) {
        const WingInfoModel& row = *ranks.At(i);
        // The test on the total avoids a division by zero when all weights are zero or unreadable;
        // every share is then 0.
        const float share = total > 0 ? ParseFloat(row.SummonPower).value_or(0) / total * 100 : 0;
        const std::string p = FormatValue(share, "G7");
        switch (wingStatType) {
        case WingStatInfoType::ATTACK: out += Format(format, row.Rank, row.OwnedStatBonus1Min, row.OwnedStatBonus1Max, p); break;
        case WingStatInfoType::GOLD: out += Format(format, row.Rank, row.OwnedStatBonus2Min, row.OwnedStatBonus2Max, p); break;
        case WingStatInfoType::SKILL_1: out += Format(format, row.Rank, row.EquipmentStatBonus1, row.EquipmentStatBonus1, p); break;
        case WingStatInfoType::SKILL_2: out += Format(format, row.Rank, row.EquipmentStatBonus1, row.EquipmentStatBonus2, p); break;
        case WingStatInfoType::SKILL_3: out += Format(format, row.Rank, row.EquipmentStatBonus1, row.EquipmentStatBonus3, p); break;
        }
        out += "\n";
    }
    return out;
}

// ---- the screen -----------------------------------------------------------------------------------

UIPopupWing::UIPopupWing()
    : _statReset(PendingOperationJournal::kResetWingState, StatResetSteps()),
      _bodyUpgrade(PendingOperationJournal::kUpgradeWingBody, BodyUpgradeSteps()) {
    // the two holds pace their pauses by the last round trip of either
    _bodyUpgrade.networkTimeGap = _statReset.networkTimeGap;
}

// The player id is part of the key, so two accounts on one device keep separate locks. Without a
// user the key ends after the underscore.
std::string UIPopupWing::StatLockKey() {
    ServerNetworkManager* live = Live();
    return "stat_lock_list_" + (live && live->User() ? live->User()->PlayerId : std::string());
}

// Here the id comes first and the fixed part last, the reverse of StatLockKey. Changing either
// form would orphan the values already stored on devices.
std::string UIPopupWing::VisualActiveKey() {
    ServerNetworkManager* live = Live();
    return (live && live->User() ? live->User()->PlayerId : std::string()) + "_isWingVisualActive";
}

// The screen needs a wing to show, so the plain form only warns and does not reach the base Open.
// Callers use OpenWithValues.
void UIPopupWing::Open() { Debug::LogWarning("UIPopupWing shouldn't be open without parameters"); }

void UIPopupWing::OpenWithValues(const std::string& wingId, bool locked) {
    UIPopup::Open();
    selectedWingId = wingId;
    isLock = locked;
    // The flags must be loaded before Refresh, because the stat rows and the reset price drawn
    // there depend on them.
    CreateOrLoadLockList(wingId);
    isChanged = false;
    Refresh();
}

void UIPopupWing::Refresh() {
    if (engine::SceneObject* odds = chanceInfoLinkButton.get())
        odds->SetActive(UrlList::HasLink(UrlList::ProbabilityType::WingEngravingProbability));
    // This hides both body panels, so a full refresh brings the popup back to the wing view even
    // if the body view was showing.
    RefreshWingInfo();
    RefreshWingList();
    RefreshVisualActive();
}

// Syncs only if something changed since opening. The flag is cleared afterwards, so a second close
// does not sync again. Close passes force as true, the variant that leaves the main screen alone
// passes false.
void UIPopupWing::CloseSteps(bool force) {
    if (isChanged)
        if (OutgameController* controller = OutgameController::Instance()) controller->SyncPlayerData(force, "UIPopupWing");
    isChanged = false;
}

void UIPopupWing::Close() {
    // While CanClose refuses, the whole close is skipped: the popup stays, nothing syncs and the
    // main screen is not touched.
    if (!CanClose()) return;
    UIPopup::Close();
    CloseSteps(true);
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->Refresh();
        main->SetFeatherAmountInfoActive(false);
        main->ShowRightTopContent();
    }
}

// For closing without bringing back the main screen's right-top content; the feather display is
// left as it is too.
void UIPopupWing::CloseWithOutShowRightTopContent() {
    if (!CanClose()) return;
    UIPopup::Close();
    CloseSteps(false);
}

// Finds the owned record of the selection, or null if the wing is not owned. The pointer belongs
// to the purchased list, so look it up again after a request instead of keeping it.
WingInstanceModel* UIPopupWing::SelectedWing() const {
    ServerNetworkManager* live = Live();
    if (!live) return nullptr;
    for (const auto& wing : live->PurchasedWingList())
        if (wing && wing->WingId == selectedWingId) return wing.get();
    return nullptr;
}

// Either panel counts, so this is true for the body view both before and after the body is
// unlocked.
bool UIPopupWing::IsBodyViewShown() const {
    return (lockBodyContent && lockBodyContent->activeSelf()) || (unlockBodyContent && unlockBodyContent->activeSelf());
}

// ---- lock flags

void UIPopupWing::CreateOrLoadLockList(const std::string& wingId) {
    // Cleared first so that flags loaded earlier, possibly under another player's key, do not mix
    // with what is read now.
    statLockLists.clear();
    const std::string key = StatLockKey();
    if (engine::Prefs::HasKey(key)) {
        // Parsing is done without exceptions. A damaged string yields a value that is no object,
        // and the wing simply starts with nothing locked.
        const Json stored = Json::parse(engine::Prefs::GetString(key), nullptr, false);
        if (stored.is_object())
            for (const auto& [id, flags] : stored.items()) {
                // An entry must be an array of exactly five flags, otherwise it is dropped. Inside
                // a valid entry, a value that is not a boolean reads as unlocked.
                if (!flags.is_array() || flags.size() != 5) continue;
                std::array<bool, 5> list{};
                for (size_t i = 0; i < 5; ++i) list[i] = flags[i].is_boolean() && flags[i].get<bool>();
                statLockLists[id] = list;
            }
    }
    auto found = statLockLists.find(wingId);
    // statLockList is a working copy for the selected wing. Edits reach the map and the device
    // only through SaveStatLock.
    statLockList = found != statLockLists.end() ? found->second : std::array<bool, 5>{};
}

// Writes the flags of all wings in the map, not just this one. The map must have been loaded by
// CreateOrLoadLockList before, or the other wings' stored locks would be overwritten.
void UIPopupWing::SaveStatLock(const std::string& wingId) {
    statLockLists[wingId] = statLockList;
    Json out = Json::object();
    for (const auto& [id, flags] : statLockLists) out[id] = Json(flags);
    engine::Prefs::SetString(StatLockKey(), out.dump());
}

bool UIPopupWing::IsAvailableStatLock(int32_t statIndex) const {
    if (statIndex < 0 || statIndex > 4) return false;
    // At most four of the five stats can be locked, which leaves one for a reset to roll. With
    // three locked a fourth is accepted; with four the next is refused.
    return std::count(statLockList.begin(), statLockList.end(), true) < 4;
}

void UIPopupWing::OnStatLockButtonClicked(WingStatInfoType statIndex, const std::function<void()>& onSucces) {
    const int32_t index = static_cast<int32_t>(statIndex);
    if (!IsAvailableStatLock(index)) return;
    // The enum's number is the index into the flags. StatResetSteps reads the same positions as
    // owned stat 1 and 2, then equipment stat 1 to 3, so the enum's order must not change.
    statLockList[static_cast<size_t>(index)] = true;
    SaveStatLock(selectedWingId);
    // Each lock can change the cost of a reset, so the price and the button state are redrawn
    // before the row is told.
    RefreshResetPrice();
    if (onSucces) onSucces();
}

void UIPopupWing::OnStatUnLockButtonClicked(WingStatInfoType statIndex, const std::function<void()>& onSucces) {
    const int32_t index = static_cast<int32_t>(statIndex);
    if (index < 0 || index > 4) return;
    statLockList[static_cast<size_t>(index)] = false;
    SaveStatLock(selectedWingId);
    RefreshResetPrice();
    if (onSucces) onSucces();
}

// The price depends on how many stats are locked. Without settings or with an empty price list the
// button is disabled; that early return also keeps the size minus one below from wrapping around.
void UIPopupWing::RefreshResetPrice() {
    ServerNetworkManager* live = Live();
    const SettingModel* setting = live ? live->Setting() : nullptr;
    const auto locked = static_cast<size_t>(std::count(statLockList.begin(), statLockList.end(), true));
    if (!setting || setting->WingResetStatPriceList.empty()) return Interactable(resetButton, false);
    // The locked count is the index, capped at 4 and at the last entry. Two locks take the third
    // price; with only three prices, four locks take the third as well.
    const int32_t price = setting->WingResetStatPriceList[std::min({locked, size_t{4}, setting->WingResetStatPriceList.size() - 1})];
    SetText(resetPriceText, FormatValue(price, "N0"));
    Interactable(resetButton, live->TotalGem() >= price);
}

// True if a reset could lose an S or A rank, meaning one on a stat that is not locked. An S on a
// locked attack stat with B on the rest gives false. The reset uses it twice: to warn before
// starting and to stop repeating once a good rank turns up.
bool UIPopupWing::isHighState() const {
    const WingInstanceModel* wing = SelectedWing();
    if (!wing) return false;
    // The order of these five must match the positions in statLockList, since the loop pairs them
    // by index.
    const std::string* ranks[] = {&wing->WingOwnedStatBonusInfo.Stat1Rank, &wing->WingOwnedStatBonusInfo.Stat2Rank,
                                  &wing->WingEquipmentStatBonusInfo.Stat1Rank, &wing->WingEquipmentStatBonusInfo.Stat2Rank,
                                  &wing->WingEquipmentStatBonusInfo.Stat3Rank};
    for (size_t i = 0; i < 5; ++i)
        if (!statLockList[i] && (*ranks[i] == "S" || *ranks[i] == "A")) return true;
    return false;
}

// ---- views

void UIPopupWing::RefreshSelectedWing(const std::string& wingId, bool locked) {
    selectedWingId = wingId;
    isLock = locked;
    // The new wing's flags replace the old ones before drawing; otherwise its stats would appear
    // with the previous wing's locks.
    CreateOrLoadLockList(wingId);
    RefreshWingInfo();
}

namespace {

// Sums the bonuses of every owned wing, worn or not, and multiplies by the body's factor, or by 1
// without a body. Wings of 10 and 15 with a factor of 2 show 50. The sums are 64-bit to leave room
// for the product.
void Totals(ServerNetworkManager& live, const engine::Ref<engine::ui::Text>& attack, const engine::Ref<engine::ui::Text>& gold) {
    const WingBodyInstanceModel* body = live.WingBodyInfo();
    const int64_t m = body ? body->OwnedStatBonusValue() : 1;
    int64_t a = 0, g = 0;
    for (const auto& wing : live.PurchasedWingList())
        if (wing) {
            a += wing->OwnedStatBonus1Value();
            g += wing->OwnedStatBonus2Value();
        }
    SetText(attack, Format(UiText("wing_atk_bonus"), m * a));
    SetText(gold, Format(UiText("wing_gold_bonus"), m * g));
}

} // namespace

void UIPopupWing::RefreshWingInfo() {
    ServerNetworkManager* live = Live();
    if (!live) return;
    SetShown(lockBodyContent, false);
    SetShown(unlockBodyContent, false);
    Totals(*live, atkBonusText, goldBonusText);
    const std::string n = gear::D2(gear::Tail(selectedWingId));
    const std::string name = gear::EntityText("wing_name_" + n);
    // The lock state given by the caller decides the panel, not a lookup in the owned list. That
    // is why a purchase has to clear isLock before it refreshes.
    if (isLock) {
        SetShown(lockPanel, true);
        SetShown(ownedPanel, false);
        SetText(lockedNameText, name);
        gear::SetSprite(lockedImage, "Thumbnails/Wing_" + n);
        const WingProductModel* product = nullptr;
        if (live->Catalog())
            for (const auto& p : live->Catalog()->WingProductList)
                if (p.Id == selectedWingId) product = &p;
        // A wing missing from the catalogue can be looked at but not bought, so both buttons are
        // hidden.
        if (!product) {
            SetShown(purchaseButton, false);
            SetShown(eventShopButton, false);
            Interactable(purchaseButton, false);
            return;
        }
        GameEventController* events = GameEventController::Instance();
        // While the event's shop is open, the wing is obtained there and the normal purchase
        // button gives way. An event wing whose shop is not open falls through to the price below.
        if (product->CustomData.EventID != Event_ID::None && events && events->IsEventShopOpen(product->CustomData.EventID)) {
            SetShown(eventShopButton, true);
            SetShown(purchaseButton, false);
            return;
        }
        // Stays false for a price type the switch does not handle, so the button is shown but
        // disabled.
        bool buyable = false;
        UIManager* ui = UIManager::Instance();
        switch (product->PriceType) {
        case GoodsPriceType::PACKAGE:
            SetText(priceText, UiText("button_tab_package"));
            // A package is paid for in the shop, so there is no balance to compare here.
            buyable = true;
            break;
        case GoodsPriceType::FEATHER:
            if (ui && priceIcon)
                if (auto sprite = ui->GetSprite(GameItemType::FEATHER)) priceIcon->sprite = *sprite;
            SetText(priceText, FormatValue(product->Price, "N0"));
            buyable = live->Inventory() && Feathers(*live->Inventory()) >= product->Price;
            break;
        case GoodsPriceType::GEM:
            if (ui && priceIcon)
                if (auto sprite = ui->GetSprite(GameItemType::GEM)) priceIcon->sprite = *sprite;
            SetText(priceText, FormatValue(product->Price, "N0"));
            buyable = live->TotalGem() >= product->Price;
            break;
        default: break;
        }
        // A package shows a text instead of an amount, so the currency icon goes away; the other
        // types bring it back.
        if (priceIcon) priceIcon->gameObject().SetActive(product->PriceType != GoodsPriceType::PACKAGE);
        SetShown(purchaseButton, true);
        Interactable(purchaseButton, buyable);
        SetShown(eventShopButton, false);
        return;
    }
    SetShown(lockPanel, false);
    SetShown(ownedPanel, true);
    SetText(ownedNameText, name);
    gear::SetSprite(ownedImage, "Thumbnails/Wing_" + n);
    const WingInstanceModel* wing = SelectedWing();
    // The selection is marked as owned but has no record, so there is nothing to equip and no
    // stats to fill in.
    if (!wing) {
        SetShown(equipButton, false);
        SetShown(equipedMark, false);
        return;
    }
    for (const auto& row : wingStatInfoList) {
        if (!row) continue;
        const auto i = static_cast<size_t>(row->wingStatType);
        switch (row->wingStatType) {
        case WingStatInfoType::ATTACK: row->UpdateEntity(wing->OwnedStatBonus1Rank(), wing->OwnedStatBonus1Value(), statLockList[i]); break;
        case WingStatInfoType::GOLD: row->UpdateEntity(wing->OwnedStatBonus2Rank(), wing->OwnedStatBonus2Value(), statLockList[i]); break;
        case WingStatInfoType::SKILL_1: row->UpdateEntity(wing->EquipmentStatBonus1Rank(), wing->EquipmentStatBonus1Value(), statLockList[i]); break;
        case WingStatInfoType::SKILL_2: row->UpdateEntity(wing->EquipmentStatBonus2Rank(), wing->EquipmentStatBonus2Value(), statLockList[i]); break;
        case WingStatInfoType::SKILL_3: row->UpdateEntity(wing->EquipmentStatBonus3Rank(), wing->EquipmentStatBonus3Value(), statLockList[i]); break;
        }
    }
    // The equip button and the equipped mark exclude each other, both following the same flag.
    SetShown(equipButton, !wing->IsEquipment);
    SetShown(equipedMark, wing->IsEquipment);
    RefreshResetPrice();
}

void UIPopupWing::RefreshWingList() {
    ServerNetworkManager* live = Live();
    if (!wingListParent || !wingRowTemplate || !live) return;
    // The list is rebuilt from nothing on each refresh. Children already marked as destroyed can
    // still be listed, so they are skipped.
    for (const auto& child : wingListParent->gameObject().children())
        if (!child->IsDestroyed()) engine::Destroy(*child);
    // The pointers refer to the catalogue's own entries and are used only within this call, so
    // that sorting does not move or copy the products.
    std::vector<const WingProductModel*> products;
    if (live->Catalog())
        for (const auto& p : live->Catalog()->WingProductList) products.push_back(&p);
    // Ids compare as text: one ending in "10" comes before one ending in "2" unless the numbers
    // are padded with zeros.
    std::sort(products.begin(), products.end(), [](const auto* a, const auto* b) { return a->Id < b->Id; });
    GameEventController* events = GameEventController::Instance();
    for (const WingProductModel* product : products) {
        if (!product->CustomData.IsAvailable) continue;
        // An event wing is listed once its event has started, and remains hidden when there is no
        // event controller to ask.
        if (product->CustomData.EventID != Event_ID::None && !(events && events->IsAfterEventStarted(product->CustomData.EventID)))
            continue;
        const WingInstanceModel* owned = nullptr;
        for (const auto& wing : live->PurchasedWingList())
            if (wing && wing->WingId == product->Id) owned = wing.get();
        // A product without an owned record becomes a locked row; the equipped flag is read only
        // if a record exists.
        wingRowTemplate(wingListParent->gameObject()).UpdateEntity(product->Id, owned == nullptr, owned && owned->IsEquipment);
    }
    // back to the top
    if (wingListParent) wingListParent->anchoredPosition = {wingListParent->anchoredPosition.x, 0};
}

void UIPopupWing::RefreshVisualActive() {
    ServerNetworkManager* live = Live();
    if (!visualActiveButton || !live || !live->Inventory()) return;
    // An index of -1 leaves nothing to switch, so the button is hidden and the hero is not
    // redrawn.
    if (live->Inventory()->WingIndex == -1) {
        visualActiveButton->gameObject().SetActive(false);
        return;
    }
    visualActiveButton->gameObject().SetActive(true);
    // Only a stored 1 counts as active, and a missing value reads as 0. The colour and label
    // follow it, then the hero in battle is redrawn to match.
    const bool active = engine::Prefs::GetInt(VisualActiveKey(), 0) == 1;
    if (visualActiveImage) visualActiveImage->color = active ? engine::Color{0.3f, 0.7f, 0.3f, 1} : engine::Color{0.4f, 0.4f, 0.4f, 1};
    SetText(visualActiveText, UiText(active ? "button_aura_display" : "button_wing_display"));
    if (IngameMainController* battle = IngameMainController::Instance()) battle->RefreshHeroVisual(true);
}

// Switches the popup to the body view by hiding both wing panels, then shows either the unlock
// panel or the upgrade panel depending on IsOpen.
void UIPopupWing::RefreshWingBody() {
    ServerNetworkManager* live = Live();
    SetShown(lockPanel, false);
    SetShown(ownedPanel, false);
    const WingBodyInstanceModel* body = live ? live->WingBodyInfo() : nullptr;
    const SettingModel* setting = live ? live->Setting() : nullptr;
    // Without the body, the settings or the inventory, both body panels are hidden as well,
    // leaving only the surrounding screen.
    if (!body || !setting || !live->Inventory()) {
        SetShown(lockBodyContent, false);
        SetShown(unlockBodyContent, false);
        return;
    }
    Totals(*live, atkBonusText, goldBonusText);
    if (!body->IsOpen) {
        SetShown(lockBodyContent, true);
        SetShown(unlockBodyContent, false);
        SetText(bodyUnlockDescText, Format(UiText("desc_wing_body_unlock"), setting->WingBodyOpenCount));
        SetText(bodyUnlockPriceText, FormatValue(setting->WingUpgradePrice, "N0"));
        // Unlocking depends on the number of owned wings. If five are needed, the button is
        // disabled at four and enabled from five on.
        Interactable(bodyUnlockButton, static_cast<int32_t>(live->PurchasedWingList().size()) >= setting->WingBodyOpenCount);
        return;
    }
    SetShown(lockBodyContent, false);
    SetShown(unlockBodyContent, true);
    // Below the maximum the success chance is shown and the button depends on the feathers. At the
    // maximum the chance disappears, the button is disabled and the label uses the configured
    // maximum level.
    if (body->Level < setting->WingMaxLevel) {
        SetText(bodyLevelText, Format(UiText("wing_body_level"), body->Level));
        SetText(bodySuccessText, Format(UiText("upgrade_percentage_info"), body->UpgradeSuccessPercentage()));
        if (bodySuccessText) bodySuccessText->gameObject().SetActive(true);
        Interactable(bodyUpgradeButton, Feathers(*live->Inventory()) >= setting->WingUpgradePrice);
    } else {
        SetText(bodyLevelText, Format(UiText("wing_body_level"), setting->WingMaxLevel));
        if (bodySuccessText) bodySuccessText->gameObject().SetActive(false);
        Interactable(bodyUpgradeButton, false);
    }
    SetText(bodyEquipmentBonusText, Format("{0} +{1}", UiText("wing_equipment_stat_bonus"), body->EquipmentStatBonusValue()));
    SetText(bodyOwnedBonusText, Format("{0} x{1}", UiText("total_wing_owned_stat_bonus"), body->OwnedStatBonusValue()));
    SetText(bodyUpgradePriceText, FormatValue(setting->WingUpgradePrice, "N0"));
    SetShown(bodyUpgradeButton, true);
}

// ---- buttons

bool UIPopupWing::ClickGuardPassed() {
    const double now = DeviceMilliseconds();
    // A tap within 500 ms of the last accepted one is dropped, and dropped taps do not move the
    // stamp. Taps at 1000, 1300 and 1600 are accepted, dropped and accepted. The purchase and the
    // body unlock share this stamp, so they block each other too.
    if (now - lastResetClickTimeStampMilliseconds < 500) return false;
    lastResetClickTimeStampMilliseconds = now;
    return true;
}

void UIPopupWing::OnPurchaseButtonClicked() {
    ServerNetworkManager* live = Live();
    if (!live) return;
    rewards::UpdateLocTimeValAndHotTimeDrops(*live);
    if (!ClickGuardPassed()) return;
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (!gear) return;
    engine::Ref<UIPopupWing> self(*this);
    // The id is copied, so the wing being bought stays the one that was asked about even if the
    // selection changes before the answer.
    const std::string wingId = selectedWingId;
    auto buy = [self, wingId] {
        OutgameGearBackend* backend = OutgameGearBackend::Instance();
        if (!backend) return;
        backend->PurchaseWing(wingId, [self] {
            UIPopupWing* popup = self.get();
            ServerNetworkManager* after = Live();
            if (!popup || !after) return;
            // The selection is checked again after the purchase because it may have changed
            // meanwhile. Only a wing that is now in the owned list loses its locked state, and the
            // refresh then shows the owned panel.
            for (const auto& wing : after->PurchasedWingList())
                if (wing && wing->WingId == popup->selectedWingId) popup->isLock = false;
            popup->Refresh();
            popup->isChanged = true;
        });
    };
    // gems or feathers are spent only on the player's yes, as the costume and the event shop ask; a
    // package wing goes to the shop without a question
    const WingProductModel* product = nullptr;
    if (live->Catalog())
        for (const WingProductModel& p : live->Catalog()->WingProductList)
            if (p.Id == wingId) product = &p;
    UIManager* ui = UIManager::Instance();
    if (!product || product->PriceType == GoodsPriceType::PACKAGE || !ui) return buy();
    // Saying no runs an empty callback, so nothing is sent.
    ui->ShowAlert(Format(UiText("message_confirm_purchase"), gear::EntityText("wing_name_" + gear::D2(gear::Tail(wingId)))),
                  buy, [] {});
}

void UIPopupWing::OnUlockWingBodyButtonClicked() {
    ServerNetworkManager* live = Live();
    if (!live) return;
    rewards::UpdateLocTimeValAndHotTimeDrops(*live);
    if (!ClickGuardPassed()) return;
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (!gear) return;
    engine::Ref<UIPopupWing> self(*this);
    // Only the body view is redrawn, since the player is looking at it; a full Refresh would
    // switch back to the wing view.
    gear->OpenWingBody([self] {
        if (UIPopupWing* popup = self.get()) {
            popup->RefreshWingBody();
            popup->isChanged = true;
        }
    });
}

void UIPopupWing::OnEquipmentButtonClicked() {
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (!gear) return;
    engine::Ref<UIPopupWing> self(*this);
    gear->EquipWing(selectedWingId, [self] {
        if (UIPopupWing* popup = self.get()) {
            // A full refresh is needed here: equipping changes the button and mark, the equipped
            // marks in the list, and whether the display toggle is available.
            popup->Refresh();
            popup->isChanged = true;
        }
    });
}

void UIPopupWing::OnEventShopOpen() {
    // the selected wing is the event's to give: its screen opens in place of this one
    Event_ID event = Event_ID::None;
    // The event is looked up from the catalogue before closing. If the wing has none, the press
    // just closes the screen.
    if (const ServerNetworkManager* live = Live(); live && live->Catalog())
        for (const auto& product : live->Catalog()->WingProductList)
            if (product.Id == selectedWingId) event = product.CustomData.EventID;
    Close();
    if (event != Event_ID::None) GameEventController::Instance()->OpenEventPopup(event);
}

void UIPopupWing::OnVisualActiveButtonClicked() {
    const std::string key = VisualActiveKey();
    // Turns 0 into 1 and any other value into 0. The value is stored before the redraw, which
    // reads it back from the preferences.
    engine::Prefs::SetInt(key, engine::Prefs::GetInt(key, 0) == 0 ? 1 : 0);
    RefreshVisualActive();
}

void UIPopupWing::OnInfoButtonClicked() {
    ServerNetworkManager* live = Live();
    const int32_t maxLevel = live && live->Setting() ? live->Setting()->WingMaxLevel : 0;
    if (OutgameController* controller = OutgameController::Instance())
        controller->ShowGenericInfo(UiText("message_wing_info") + "\n" + UiText("message_wing_info_3") + "\n\n" +
                                    Format(UiText("message_wing_info_4"), maxLevel));
}

void UIPopupWing::OnChanceInfoLinkButtonClicked() {
    if (auto url = UrlList::GetLinkByEnum(UrlList::ProbabilityType::WingEngravingProbability)) PageOpenController::OpenPage(*url);
}

// ---- the stat reset held to repeat

void UIPopupWing::OnStatResetButtonClicked() {
    // A press is ignored while the button is disabled or while the previous hold is still running,
    // so two reset batches do not overlap.
    if (!resetButton || !resetButton->interactable() || _statReset.IsRunning()) return;
    _statReset.Press(*this);
}

void UIPopupWing::OnStatResetButtonUp() { _statReset.Release(); }

// Describes the stat reset to the hold: when it may run, how a step is rolled, when it repeats and
// what is drawn. The functions capture this popup, and the hold that keeps them is its member.
HoldBatch::Steps UIPopupWing::StatResetSteps() {
    HoldBatch::Steps s;
    s.interactable = [this] { return resetButton && resetButton->interactable(); };
    s.needsWarning = [this] { return isHighState(); };
    s.askWarning = [](std::function<void(bool)> answer) {
        UIManager* ui = UIManager::Instance();
        // Without a UI to ask, the answer is no, so a high rank is not rolled away unconfirmed.
        if (!ui) return answer(false);
        ui->ShowAlertLocalized("message_wing_warning", [answer] { answer(true); }, [answer] { answer(false); });
    };
    s.mayStep = [this] { return SelectedWing() != nullptr; };
    s.deviceStep = [this]() -> std::optional<JournalJson> {
        ResetWingStatArgs args;
        args.targetWingId = selectedWingId;
        // The flags go over by position: 0 and 1 are the owned stats, 2 to 4 the equipment stats.
        args.isLockOwnedStat1 = statLockList[0];
        args.isLockOwnedStat2 = statLockList[1];
        args.isLockEquipmentStat1 = statLockList[2];
        args.isLockEquipmentStat2 = statLockList[3];
        args.isLockEquipmentStat3 = statLockList[4];
        IResetWingStat record = Internal_Wing().ResetWingStat(args);
        // No record means the step failed on the device, so nothing of it can enter the batch.
        if (record.error) return std::nullopt;
        return StatResetRecord(record);
    };
    s.goesOn = [this](const JournalJson& record) {
        ServerNetworkManager* live = Live();
        // The hold goes on only while no unlocked stat is S or A and the gems cover the last
        // step's price again. At a price of 100, 250 gems left allow another step and 90 do not.
        return !isHighState() && live && live->Inventory() && live->Inventory()->Gem() >= record.value("requiredGem", 0);
    };
    s.stepDone = [this](const JournalJson&, bool) {
        // The bonuses are renewed first, because the screens redrawn after this display values
        // that depend on them.
        OutgameWingScreens::RefreshWingBonuses();
        RefreshMainScreen();
        RefreshWingInfo();
        isChanged = true;
    };
    s.failed = [this] {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, kStatResetFailure);
        RefreshWingInfo();
        isChanged = true;
    };
    // Repeated resets follow each other without a pause; only the last one is held for
    // kEndingPacing.
    s.pacing = [](bool goingOn) { return goingOn ? 0.0f : kEndingPacing; };
    s.send = WingSend(&ServerNetworkManager::ResetWingStat_Simplify);
    // After a refusal the device's rolls no longer match the server, so the inventory is fetched
    // and the wing view redrawn from it.
    s.refused = ReadBack(*this, &UIPopupWing::RefreshWingInfo);
    return s;
}

// ---- the body upgrade held to repeat

void UIPopupWing::OnUpgradeButtonClicked() {
    if (_bodyUpgrade.IsRunning()) return;
    _bodyUpgrade.Press(*this);
}

void UIPopupWing::OnUpgradeButtonUp() { _bodyUpgrade.Release(); }

// Describes the body upgrade in the same form as the stat reset. It sets no warning, but adds
// keptLocally to apply a device result to the body.
HoldBatch::Steps UIPopupWing::BodyUpgradeSteps() {
    HoldBatch::Steps s;
    s.interactable = [this] { return bodyUpgradeButton && bodyUpgradeButton->interactable(); };
    s.mayStep = [] {
        ServerNetworkManager* live = Live();
        const WingBodyInstanceModel* body = live ? live->WingBodyInfo() : nullptr;
        if (!body || !live->Setting() || !live->Inventory()) {
            // With data missing, the loading cover is taken down before giving up, so it does not
            // stay over the screen.
            if (OutgameController* controller = OutgameController::Instance()) controller->HideLoading();
            return false;
        }
        // The maximum level ends the hold silently, while a lack of feathers tells the player why.
        if (body->Level >= live->Setting()->WingMaxLevel) return false;
        if (Feathers(*live->Inventory()) < live->Setting()->WingUpgradePrice) {
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_not_enough_feather");
            return false;
        }
        return true;
    };
    s.deviceStep = []() -> std::optional<JournalJson> {
        IUpgradeWingBody record = Internal_Wing().UpgradeWingBody();
        if (record.error) return std::nullopt;
        return BodyUpgradeRecord(record);
    };
    s.goesOn = [](const JournalJson& record) {
        ServerNetworkManager* live = Live();
        if (!live || !live->Setting() || !live->Inventory()) return false;
        // The level comes from the record of the step just made. With a maximum of 50, a step that
        // reached 49 may go on and one that reached 50 stops, even if feathers remain.
        return record.value("updatedLevel", 0) < live->Setting()->WingMaxLevel &&
               Feathers(*live->Inventory()) >= live->Setting()->WingUpgradePrice;
    };
    s.keptLocally = [](const JournalJson& record) {
        ServerNetworkManager* live = Live();
        WingBodyInstanceModel* body = live ? live->WingBodyInfo() : nullptr;
        // A failed roll leaves the level as it was. A successful one opens the body and takes over
        // the recorded level, or keeps the current level if the record has none.
        if (!body || !record.value("isUpgradeSuccess", false)) return;
        body->IsOpen = true;
        body->UpdateWingBodyLevel(record.value("updatedLevel", body->Level));
    };
    s.stepDone = [this](const JournalJson& record, bool confirmed) {
        // a confirmed step shows the server's roll of it, a step kept on the device its own
        bool success = record.value("isUpgradeSuccess", false);
        // A confirmed batch may hold several results, and the last one belongs to the step being
        // shown: for fail, then success, the success is announced. With no results the device's
        // own roll is used.
        if (confirmed && !JournalBatch::lastWingBodyUpgradeResults.empty()) success = JournalBatch::lastWingBodyUpgradeResults.back();
        OutgameWingScreens::RefreshWingBonuses();
        RefreshMainScreen();
        OutgameController* controller = OutgameController::Instance();
        SoundManager* sound = SoundManager::Instance();
        if (success) {
            if (controller) controller->ShowToast(UiText("message_upgrade_success"), true);
            if (sound) sound->PlaySound("Upgrade");
            isChanged = true;
        } else {
            if (controller) controller->ShowToast(UiText("message_wing_upgrade_fail"), true);
            if (sound) sound->PlaySound("UpgradeFail");
        }
        RefreshWingBody();
    };
    s.failed = [this] { RefreshWingBody(); };
    // Every body step gets the same pause, whether or not the hold goes on, unlike the reset,
    // which waits only at its end.
    s.pacing = [](bool) { return kBodyPacing; };
    s.send = WingSend(&ServerNetworkManager::UpgradeWingBody_Simplify);
    // The body view is passed here, so a refused upgrade redraws the level and price without
    // switching to the wing panels.
    s.refused = ReadBack(*this, &UIPopupWing::RefreshWingBody);
    return s;
}

} // namespace game
