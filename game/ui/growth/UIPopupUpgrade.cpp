/*
 * Runs a tabbed upgrade screen on the live player data: it binds the rows of the current tab,
 * passes purchases to the outgame controller and redraws when the controller calls back.
 * OpenWithValues takes a snapshot of levels and currencies before anything can be bought. The
 * purchase callbacks mark the visit as changed and rebind just what the purchase can affect, and
 * closing a changed visit syncs the player data and logs the opening snapshot against a fresh one.
 * Attempts on extra skills also start a short timer, so that Update syncs and logs once a run of
 * them has paused.
 */
#include "game/ui/growth/UIPopupUpgrade.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/model/EnchantSkillModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/MercenarySkillModel.h"
#include "game/model/SettingModel.h"
#include "game/model/SkillExModel.h"
#include "game/model/SkillModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"
#include "game/ui/common/UITab.h"
#include "game/ui/growth/GrowthText.h"
#include "game/ui/growth/ListItemSkill.h"
#include "game/ui/growth/ListItemStat.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// Names this screen as the origin of a sync; the timed sync and the one on closing both pass it.
constexpr const char* kSyncOrigin = "UIPopupUpgrade";

// Skips SetActive when the object already has the wanted state, since the refresh methods call
// this after each purchase even if nothing changed. An empty reference is ignored.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Collects the three live models once per call. The pointers may be null, so test the object as a
// bool before using one; it is true only when all three exist. It is meant as a local and is not
// kept between calls.
struct Live {
    UserModel* user = ServerNetworkManager::LiveUser();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    SettingModel* setting = ServerNetworkManager::LiveSetting();
    explicit operator bool() const { return user && inventory && setting; }
};

/// Fills the slots from the list in order; false (the snapshot ends) when the list has more entries.
template <size_t N, class List, class Level>
bool Fill(std::array<int32_t, N>& slots, const List& list, Level level) {
    for (size_t i = 0; i < list.size(); ++i) {
        // Slots written before this point keep their values: with 3 slots and 4 entries, three are
        // filled and then false is returned.
        if (i >= N) return false;
        slots[i] = level(list[i]);
    }
    // A shorter list is fine; the slots beyond its end keep the value they had.
    return true;
}

// The index is the position in the list and empty references still count: if entry 1 is empty, the
// third row still gets index 2. The rows use this number to find their data, so it must not close
// up over gaps.
template <class Row, class Fn> void ForRows(const std::vector<engine::Ref<Row>>& rows, Fn fn) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (Row* row = rows[i].get()) fn(*row, static_cast<int32_t>(i));
}

} // namespace

// ---- the change log -------------------------------------------------------------------------------------

Json UIPopupUpgrade::chageUserAndInventoryData::ToJson() const {
    // An unset currency is written as null, which keeps it apart from a real "0".
    auto text = [](const std::optional<std::string>& t) { return t ? Json(*t) : Json(nullptr); };
    // The keys repeat the spelling of the fields, and the log receives them like this. Changing a
    // key changes the log format.
    return {{"skillLv", skillLv},
            {"skillExLv", skillExLv},
            {"skillExLv_fail", skillExLv_fail},
            {"enchantSkillLv", enchantSkillLv},
            {"mercenarySKillLv", mercenarySKillLv},
            {"mercenarySKillLv_fail", mercenarySKillLv_fail},
            {"stateLv", stateLv},
            {"basicAttackLv", basicAttackLv},
            {"gold", text(gold)},
            {"gem", text(gem)},
            {"enhanceStone", text(enhanceStone)}};
}

// Copies levels and currencies into a new value, so later purchases do not alter a snapshot
// already taken. The two fail counters are not filled here: the callbacks count failures into
// prvChangeData, so they travel with the opening snapshot.
UIPopupUpgrade::chageUserAndInventoryData UIPopupUpgrade::SetCangeData() {
    chageUserAndInventoryData data;
    Live live;
    if (!live) return data;
    // Row(i).level is a pointer to a member of the upgrade model, so the slot order follows the
    // stat row table. stateLv needs at least kRowCount slots, as the index is not checked.
    for (int i = 0; i < ListItemStat::kRowCount; ++i)
        data.stateLv[static_cast<size_t>(i)] = live.user->Upgrade.*ListItemStat::Row(i).level;
    // The chain stops at the first list that does not fit, and the lists after it are not read. If
    // the skills overflow, the extra, enchant and mercenary levels keep their defaults. Within the
    // skill lists an empty entry counts as level 0.
    const bool filled =
        Fill(data.basicAttackLv, live.user->BasicAttackUpgrade, [](const auto& t) { return t.Level(); }) &&
        Fill(data.skillLv, live.user->SkillInfo, [](const auto& s) { return s ? s->Level : 0; }) &&
        Fill(data.skillExLv, live.user->SkillExInfo, [](const auto& s) { return s ? s->Level : 0; }) &&
        Fill(data.enchantSkillLv, live.user->EnchantSkillInfo, [](const auto& s) { return s ? s->Level : 0; }) &&
        Fill(data.mercenarySKillLv, live.user->MercenarySkillInfo, [](const auto& s) { return s ? s->Level() : 0; });
    // A snapshot cut short leaves before the currencies, so gold, gem and enhanceStone are null in
    // the log.
    if (!filled) return data;
    // Gold is a BigInteger and can outgrow a JSON number, so it is stored as text, and the other
    // two currencies take the same form.
    data.gold = live.inventory->Gold.ToString();
    data.gem = std::to_string(live.inventory->Gem());
    data.enhanceStone = std::to_string(live.inventory->EnhanceStone);
    return data;
}

// The later snapshot is taken at the moment of sending, while prvChangeData stays as it was at
// opening. Several logs in one visit therefore share the same starting point and are cumulative,
// not step by step.
void UIPopupUpgrade::SendChangeLog() {
    aftChangeData = SetCangeData();
    if (ServerNetworkManager* live = ServerNetworkManager::Instance())
        live->UIPopupUpgradeLog(prvChangeData.ToJson(), aftChangeData.ToJson());
}

// ---- red dots ----------------------------------------------------------------------------------------

bool UIPopupUpgrade::IsStatRedDot() {
    Live live;
    if (!live) return false;
    const UpgradeModel& u = live.user->Upgrade;
    const SettingModel& s = *live.setting;
    const BigInteger& gold = live.inventory->Gold;
    // A price of -1 means that there is no price. Without the first test, any amount of gold would
    // count as enough for it.
    auto pays = [&gold](const BigInteger& price) { return price != BigInteger(-1) && gold >= price; };
    const int32_t max = s.MaxStatLevel;
    // A chance of 1 means certain, and it opens the next tier: ultimate rows count only once super
    // is full, hyper rows once ultimate is, exceed rows once hyper is. Hyper and exceed also need
    // their switch in the settings. Damage rows stop at MaxStatLevel, chance rows when the chance
    // reaches 1.
    const bool superFull = u.SuperChance() >= 1, ultimateFull = u.UltimateChance() >= 1, hyperFull = u.HyperChance() >= 1;
    // the unlimited rows never light the marker
    return (pays(u.BaseAttackLevelupPrice()) && u.BaseAttackLevel < max) ||
           (pays(u.CriticalAttackLevelupPrice()) && u.CriticalAttackLevel < max) ||
           (pays(u.CriticalChanceLevelupPrice()) && u.CriticalChance() < 1) ||
           (pays(u.SuperAttackLevelupPrice()) && u.SuperAttackLevel < max) ||
           (pays(u.SuperChanceLevelupPrice()) && u.SuperChance() < 1) ||
           (superFull && pays(u.UltimateAttackLevelupPrice()) && u.UltimateAttackLevel < max) ||
           (superFull && pays(u.UltimateChanceLevelupPrice()) && u.UltimateChance() < 1) ||
           (s.IsHyperOpen && ultimateFull && pays(u.HyperAttackLevelupPrice()) && u.HyperAttackLevel < max) ||
           (s.IsHyperOpen && ultimateFull && pays(u.HyperChanceLevelupPrice()) && u.HyperChance() < 1) ||
           (s.IsExceedOpen && hyperFull && pays(u.ExceedAttackLevelupPrice()) && u.ExceedAttackLevel < max) ||
           (s.IsExceedOpen && hyperFull && pays(u.ExceedChanceLevelupPrice()) && u.ExceedChance() < 1);
}

bool UIPopupUpgrade::IsBasicAttackRedDot() {
    Live live;
    if (!live) return false;
    // One tier that is affordable, unlocked and below its top level is enough. Gold exactly equal
    // to the price counts as affordable.
    return std::any_of(live.user->BasicAttackUpgrade.begin(), live.user->BasicAttackUpgrade.end(), [&](const auto& tier) {
        return live.inventory->Gold >= tier.GetUpgradePrice() && !tier.CheckLock() && !tier.IsMaxLevel();
    });
}

bool UIPopupUpgrade::IsSkillRedDot() {
    Live live;
    if (!live) return false;
    // Normal and extra skills share one marker, so either list can light it. Empty entries are
    // passed over.
    auto can = [](const auto& skill) { return skill && skill->CanLevelUp(); };
    return std::any_of(live.user->SkillInfo.begin(), live.user->SkillInfo.end(), can) ||
           std::any_of(live.user->SkillExInfo.begin(), live.user->SkillExInfo.end(), can);
}

bool UIPopupUpgrade::IsEnchantSkillRedDot() {
    Live live;
    if (!live) return false;
    // The skill itself decides whether it can rise; an empty entry never lights the marker.
    return std::any_of(live.user->EnchantSkillInfo.begin(), live.user->EnchantSkillInfo.end(),
                       [](const auto& skill) { return skill && skill->CanLevelUp(); });
}

bool UIPopupUpgrade::IsMercenarySkillRedDot() {
    Live live;
    if (!live) return false;
    return std::any_of(live.user->MercenarySkillInfo.begin(), live.user->MercenarySkillInfo.end(), [](const auto& skill) {
        // CanLevelUp has to be told whether the current level is an expansion level, so that is
        // worked out from the level of the skill being tested.
        return skill && skill->CanLevelUp(ListItemMercenarySkill::IsLevelExpansion(skill->Level()));
    });
}

// Covers the markers that are worked out again after stat, basic attack, skill and enchant
// purchases. All four are redone each time because gold spent on one tab can make rows on another
// tab unaffordable.
void UIPopupUpgrade::RefreshGrowthRedDots() {
    SetShown(statRedDot, IsStatRedDot());
    SetShown(baseAttackStatReddot, IsBasicAttackRedDot());
    SetShown(skillRedDot, IsSkillRedDot());
    SetShown(enchantSkillReddot, IsEnchantSkillRedDot());
}

// The full set, used by Refresh. The mercenary marker stands apart because the callback of a
// mercenary attempt updates that one alone.
void UIPopupUpgrade::RefreshRedDots() {
    RefreshGrowthRedDots();
    SetShown(mercenarySkillReddot, IsMercenarySkillRedDot());
}

// Separate from Refresh so that a purchase can update the amount without binding the whole tab
// again. Without an inventory the label keeps its text.
void UIPopupUpgrade::RefreshGold() {
    if (const InventoryModel* inventory = ServerNetworkManager::LiveInventory())
        SetLabel(goldText, growth::NumberText(inventory->Gold));
}

// ---- opening and closing -------------------------------------------------------------------------------

void UIPopupUpgrade::Open() { Debug::LogWarning("UIPopupUpgrade shouldn't be open without parameters"); }

// The real way in, as the plain Open only logs a warning.
void UIPopupUpgrade::OpenWithValues(int32_t tabId) {
    // Must come before anything can be bought, because the log compares against it. Replacing the
    // whole struct also drops the failure counts of the previous visit.
    prvChangeData = SetCangeData();
    // The qualified call is needed: an unqualified Open would reach this class's own override,
    // which only warns.
    UIPopup::Open();
    UIViewMain* view = UIViewMain::Instance();
    // A first setting only. Refresh below decides again, and the amount stays visible just on the
    // skill tab with an extra skill row shown.
    if (view) view->SetEnhanceStoneAmountInfoActive(true);
    // The rows of these four lists are handed the popup before Refresh binds them for the first
    // time.
    ForRows(skillInfoList, [this](auto& row, int32_t) { row.Setting(*this); });
    ForRows(skillExInfoList, [this](auto& row, int32_t) { row.Setting(*this); });
    ForRows(enchantSkillInfoList, [this](auto& row, int32_t) { row.Setting(*this); });
    ForRows(mercenarySkillInfoList, [this](auto& row, int32_t) { row.Setting(*this); });
    // Clears a delayed sync left over from an earlier visit, along with the changed mark, so this
    // visit reports only its own purchases.
    isExChange = false;
    isChanged = false;
    // An id out of range is moved to the nearest tab: -1 opens the first, TAB_COUNT the last.
    currentTabId = std::clamp<int32_t>(tabId, 0, TAB_COUNT - 1);
    exChangeTime = 0;
    if (UITab* tab = uiTab.get()) tab->OnTabButton(currentTabId);
    Refresh();
    // Comes after Refresh, so that the rows are bound before the scroll position is set.
    FocusItems();
}

// Refresh binds only the current tab, so rows of a tab not yet visited are stale or empty until
// this runs. The new id has to be stored before Refresh reads it.
void UIPopupUpgrade::OnTabButtonClicked(int32_t tabId) {
    currentTabId = std::clamp<int32_t>(tabId, 0, TAB_COUNT - 1);
    if (UITab* tab = uiTab.get()) tab->OnTabButton(currentTabId);
    Refresh();
}

void UIPopupUpgrade::Close() {
    // Checked here as well as in the call below, because otherwise a refused close would still
    // bring back the content at the top right.
    if (!CanClose()) return;
    CloseWithOutShowRightTopContent();
    if (UIViewMain* view = UIViewMain::Instance()) view->ShowRightTopContent();
}

// Does the whole closing work except for showing the top right content again, for callers that do
// not want it back.
void UIPopupUpgrade::CloseWithOutShowRightTopContent() {
    if (!CanClose()) return;
    UIPopup::Close();
    if (UIViewMain* view = UIViewMain::Instance()) {
        // Both amounts belong to tabs of this screen, so they are switched off whichever tab was
        // open.
        view->SetEnhanceStoneAmountInfoActive(false);
        view->SetHeartAmountInfoActive(false);
    }
    // A visit without an applied purchase or attempt sends neither a sync nor a log. The log does
    // not depend on the controller and is sent even when there is none to sync.
    if (isChanged) {
        if (OutgameController* controller = OutgameController::Instance()) controller->SyncPlayerData(false, kSyncOrigin);
        SendChangeLog();
    }
    // Reset so that a second close does not send the same changes again.
    isChanged = false;
}

void UIPopupUpgrade::FocusItems() {
    // Ends a run still waiting for its frame, so that two of them do not switch the movement type
    // against each other.
    focusRoutine_.Stop();
    focusRoutine_ = StartCoroutine(FocusRoutine());
}

engine::Routine UIPopupUpgrade::FocusRoutine() {
    using Movement = engine::ui::ScrollRect::MovementType;
    // The list is unrestricted for one frame, so the scroll view does not pull it back while the
    // rows settle; elastic movement returns afterwards.
    if (engine::ui::ScrollRect* scroll = statRect.get()) scroll->movementType = Movement::Unrestricted;
    co_await engine::NextFrame();
    // The references are read again after the wait, since the objects may have gone in the
    // meantime.
    if (engine::ui::ScrollRect* scroll = statRect.get()) scroll->movementType = Movement::Elastic;
    // The layout is brought up to date first, so that the position set next applies to the final
    // size of the list.
    engine::ui::Canvas::ForceUpdateCanvases();
    if (engine::ui::RectTransform* list = statList.get()) list->anchoredPosition.y = 0;
}

// The delayed sync and log of a run of extra-skill attempts, 0.25 s after the last one.
void UIPopupUpgrade::Update() {
    if (!isExChange) return;
    // A new attempt sets the time back to 0, so attempts at 0, 0.1 and 0.2 seconds lead to one
    // sync, a little after 0.45. Unscaled time keeps the delay the same when the game time is
    // slowed or stopped.
    if (exChangeTime < EXChangeTime) {
        exChangeTime += engine::Time::unscaledDeltaTime();
        return;
    }
    if (OutgameController* controller = OutgameController::Instance()) controller->SyncPlayerData(true, kSyncOrigin);
    SendChangeLog();
    // Only the timer is cleared. isChanged stays set, so closing the screen later still syncs and
    // logs.
    isExChange = false;
}

// ---- binding -------------------------------------------------------------------------------------------

void UIPopupUpgrade::BindStatRows(std::optional<UpgradeType> effect) {
    Live live;
    if (!live) return;
    // Bounded by the list and by the stat row table, since Row knows only kRowCount entries and
    // the scene may hold more or fewer rows.
    for (size_t i = 0; i < statInfoList.size() && i < static_cast<size_t>(ListItemStat::kRowCount); ++i) {
        ListItemStat* row = statInfoList[i].get();
        if (!row) continue;
        const StatRowInfo& info = ListItemStat::Row(static_cast<int>(i));
        // Read from the current upgrade values on each bind, so a purchase that opens another row
        // shows at once.
        const bool locked = info.IsLocked(live.user->Upgrade);
        // An empty optional equals no type, so a plain refresh plays no effect. A locked row does
        // not get one either.
        row->UpdateEntity(info.type, live.user->Upgrade.*info.level, locked, effect == info.type && !locked);
    }
}

bool UIPopupUpgrade::BindSkillExRows(int32_t effectIndex) {
    bool anyShown = false;
    // The call must stand left of the "||". The other way round, the first visible row would make
    // the rest of the expression be skipped, and the rows after it would no longer be updated. An
    // effectIndex of -1 matches no row, so nothing plays.
    ForRows(skillExInfoList, [&](ListItemSkillEx& row, int32_t i) { anyShown = row.UpdateEntity(i, i == effectIndex) || anyShown; });
    return anyShown;
}

// Binds everything for the current tab without effects. Markers and gold come first because they
// do not depend on the tab.
void UIPopupUpgrade::Refresh() {
    RefreshRedDots();
    RefreshGold();
    // Stays false on the other tabs, which keeps the enhance stone amount and the promotion odds
    // button hidden there.
    bool skillExShown = false;
    switch (currentTabId) {
    case STAT: BindStatRows(std::nullopt); break;
    case BASIC_ATTACK: ForRows(basicAttackStatInfoList, [](auto& row, int32_t i) { row.UpdateEntity(i, false); }); break;
    case SKILL:
        ForRows(skillInfoList, [](auto& row, int32_t i) { row.UpdateEntity(i, false); });
        skillExShown = BindSkillExRows(-1);
        break;
    case ENCHANT_SKILL: ForRows(enchantSkillInfoList, [](auto& row, int32_t i) { row.UpdateEntity(i, false); }); break;
    case MERCENARY_SKILL: ForRows(mercenarySkillInfoList, [](auto& row, int32_t i) { row.UpdateEntity(i, false); }); break;
    default: break;
    }
    if (UIViewMain* view = UIViewMain::Instance()) {
        // Enhance stones are shown only where an extra skill row is visible, hearts only on the
        // mercenary tab. This runs on each refresh, so leaving a tab hides its amount.
        view->SetEnhanceStoneAmountInfoActive(currentTabId == SKILL && skillExShown);
        view->SetHeartAmountInfoActive(currentTabId == MERCENARY_SKILL);
    }
    SetShown(mercenarySkillInfoHeadline, currentTabId == MERCENARY_SKILL);
    // the odds page of the tab, where the edition has one (the rows show their own chances)
    SetShown(chanceInfoButton, (currentTabId == MERCENARY_SKILL &&
                                UrlList::HasLink(UrlList::ProbabilityType::MercenarySkillEnhanceProbability)) ||
                                   (currentTabId == SKILL && skillExShown &&
                                    UrlList::HasLink(UrlList::ProbabilityType::SkillPromotionEnhanceProbability)));
}

// Rebinds all stat rows and not just the one bought, because the purchase can change the lock of
// others. Only the row of the given type plays its effect.
void UIPopupUpgrade::RefreshWithStatUpgradeEffect(UpgradeType type) {
    BindStatRows(type);
    RefreshGold();
}

void UIPopupUpgrade::RefreshWithBasicAttackUpgradeEffect(BasicAttackType type) {
    // The type counts from 1 and the rows from 0, hence the plus one: type 3 plays the effect on
    // row 2.
    ForRows(basicAttackStatInfoList, [type](auto& row, int32_t i) { row.UpdateEntity(i, static_cast<int32_t>(type) == i + 1); });
    RefreshGold();
}

// With exUpdate the extra skill rows are bound again too, without an effect, in case the new level
// changes what they show.
void UIPopupUpgrade::RefreshWithSkillUpgradeEffect(int32_t skillIndex, bool exUpdate) {
    ForRows(skillInfoList, [skillIndex](auto& row, int32_t i) { row.UpdateEntity(i, i == skillIndex); });
    if (exUpdate) BindSkillExRows(-1);
    RefreshGold();
}

// The mirror of the method above: the effect goes to the extra row, and the normal rows are
// rebound quietly on request. The result of BindSkillExRows is not used, so the enhance stone
// display waits for the next Refresh.
void UIPopupUpgrade::RefreshWithSkillExUpgradeEffect(int32_t skillExIndex, bool normalUpdate) {
    BindSkillExRows(skillExIndex);
    if (normalUpdate) ForRows(skillInfoList, [](auto& row, int32_t i) { row.UpdateEntity(i, false); });
    RefreshGold();
}

void UIPopupUpgrade::RefreshWithEnchantSKillUpgradeEffect(int32_t index) {
    ForRows(enchantSkillInfoList, [index](auto& row, int32_t i) { row.UpdateEntity(i, i == index); });
    RefreshGold();
}

// Unlike the other effect refreshes, this one leaves the gold label alone.
void UIPopupUpgrade::RefreshWithMercenarySkillUpgradeEffect(int32_t index) {
    ForRows(mercenarySkillInfoList, [index](auto& row, int32_t i) { row.UpdateEntity(i, i == index); });
}

// The sound is played even when there is no controller to show the message.
void UIPopupUpgrade::ShowUpgradeEffect(bool isSuccess) {
    if (OutgameController* controller = OutgameController::Instance())
        controller->ShowToast(UiText(isSuccess ? "message_upgrade_success" : "message_item_upgrade_fail"), true);
    growth::PlayRowSound(isSuccess);
}

// ---- purchases -----------------------------------------------------------------------------------------
// The controller calls back only when it applied the purchase or made the attempt; a refused one leaves
// the screen as it is.

void UIPopupUpgrade::RequestStatUpgrade(UpgradeType type) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    // The callback holds a reference and not a bare pointer, so if the popup is gone when the
    // controller answers, get returns null and nothing is touched. The other requests follow the
    // same pattern.
    engine::Ref<UIPopupUpgrade> self(*this);
    controller->UpgradeStat(type, [self, type] {
        if (UIPopupUpgrade* popup = self.get()) {
            // Set here and not when asking, so a refused purchase does not cause a sync on
            // closing.
            popup->isChanged = true;
            popup->RefreshWithStatUpgradeEffect(type);
            popup->RefreshGrowthRedDots();
        }
    });
}

void UIPopupUpgrade::RequestBasicAttackStatUpgrade(BasicAttackType type) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    engine::Ref<UIPopupUpgrade> self(*this);
    controller->BasicAttackUpgradeStat(type, [self, type] {
        if (UIPopupUpgrade* popup = self.get()) {
            popup->isChanged = true;
            // The bought row gets its effect first, then the markers are worked out from the
            // reduced gold.
            popup->RefreshWithBasicAttackUpgradeEffect(type);
            popup->RefreshGrowthRedDots();
        }
    });
}

void UIPopupUpgrade::RequestSkillUpgrade(int32_t index) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    engine::Ref<UIPopupUpgrade> self(*this);
    controller->UpgradeSkill(index, [self, index] {
        if (UIPopupUpgrade* popup = self.get()) {
            popup->isChanged = true;
            // Passes true so that the extra skill rows are rebound along with the normal ones.
            popup->RefreshWithSkillUpgradeEffect(index, true);
            popup->RefreshGrowthRedDots();
        }
    });
}

void UIPopupUpgrade::RequestEnchantSkillUpgrade(int32_t index) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    engine::Ref<UIPopupUpgrade> self(*this);
    controller->UpgradeEnchantSkill(index, [self, index] {
        if (UIPopupUpgrade* popup = self.get()) {
            popup->isChanged = true;
            // Enchant skills stand alone, so no second list has to follow.
            popup->RefreshWithEnchantSKillUpgradeEffect(index);
            popup->RefreshGrowthRedDots();
        }
    });
}

void UIPopupUpgrade::RequestSkillExUpgrade(int32_t index) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    engine::Ref<UIPopupUpgrade> self(*this);
    // Runs for failed attempts as well, which is why it receives the outcome. A failure also marks
    // the visit as changed and starts the delay.
    controller->UpgradeSkillEx(index, [self, index](bool success) {
        UIPopupUpgrade* popup = self.get();
        if (!popup) return;
        // Restarting the delay on each attempt is what joins a quick run into one sync in Update.
        popup->exChangeTime = 0;
        popup->isExChange = true;
        popup->isChanged = true;
        popup->RefreshWithSkillExUpgradeEffect(index, true);
        popup->RefreshGrowthRedDots();
        popup->ShowUpgradeEffect(success);
        // Failures are counted per skill in the opening snapshot, where the log expects them. The
        // index is checked because the array has a fixed size.
        if (!success && index >= 0 && index < static_cast<int32_t>(popup->prvChangeData.skillExLv_fail.size()))
            popup->prvChangeData.skillExLv_fail[static_cast<size_t>(index)] += 1;
    });
}

void UIPopupUpgrade::RequestMercenarySkillUpgrade(int32_t index) {
    OutgameController* controller = OutgameController::Instance();
    const UserModel* user = ServerNetworkManager::LiveUser();
    if (!controller || !user) return;
    // An expansion level rises for gems whatever the roll said: the attempt succeeded when the level rose.
    std::shared_ptr<MercenarySkillModel> skill;
    // An index out of range leaves the skill empty, but the request still goes to the controller,
    // which has the last word.
    if (index >= 0 && static_cast<size_t>(index) < user->MercenarySkillInfo.size())
        skill = user->MercenarySkillInfo[static_cast<size_t>(index)];
    // Must be read before the controller is called, since the level can already be higher when the
    // callback runs.
    const int32_t before = skill ? skill->Level() : 0;
    engine::Ref<UIPopupUpgrade> self(*this);
    // The captured shared pointer keeps the skill alive until the answer arrives.
    controller->UpgradeMercenarySkill(index, [self, index, skill, before](bool rolled) {
        UIPopupUpgrade* popup = self.get();
        if (!popup) return;
        // With a level of 10 before and 11 after, this is a success even if the roll was false;
        // still 10 is a failure and is counted. Without a skill to compare, the roll decides.
        const bool success = skill ? skill->Level() > before : rolled;
        popup->isChanged = true;
        popup->RefreshWithMercenarySkillUpgradeEffect(index);
        // Only the mercenary marker is worked out again here; the four growth markers wait for the
        // next Refresh.
        SetShown(popup->mercenarySkillReddot, IsMercenarySkillRedDot());
        popup->ShowUpgradeEffect(success);
        if (!success && index >= 0 && index < static_cast<int32_t>(popup->prvChangeData.mercenarySKillLv_fail.size()))
            popup->prvChangeData.mercenarySKillLv_fail[static_cast<size_t>(index)] += 1;
    });
}

// ---- links and information -----------------------------------------------------------------------------

void UIPopupUpgrade::OnChanceInfoLinkButtonClicked() {
    std::optional<UrlList::ProbabilityType> type;
    if (currentTabId == SKILL) type = UrlList::ProbabilityType::SkillPromotionEnhanceProbability;
    if (currentTabId == MERCENARY_SKILL) type = UrlList::ProbabilityType::MercenarySkillEnhanceProbability;
    // The other tabs have no odds page, so a click there ends here.
    if (!type) return;
    // Checks the link again rather than relying on the button being hidden, and opens nothing if
    // there is none.
    if (auto url = UrlList::GetLinkByEnum(*type)) PageOpenController::OpenPage(*url);
}

void UIPopupUpgrade::OnMercenarySkillInfoButtonClicked() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    OutgameController* controller = OutgameController::Instance();
    if (!user || !controller) return;
    const NumberMainController* numbers = NumberMainController::Instance();
    // Without the stat engine the income counts as 0, so the gold amounts below come out as 0
    // instead of the text being withheld.
    const BigInteger income = numbers ? numbers->FinalGoldIncome : BigInteger(0);
    std::string text = UiText("mercenary_skill_gold_info_desc") + "\n";
    // The first block lists the gold of each mercenary skill, its effect power times the final
    // income: a power of 20 with an income of 1000 gives 20000.
    for (const auto& skill : user->MercenarySkillInfo)
        if (skill) text += "\n" + growth::Entity(skill->Id) + " : " + growth::NumberText(skill->GetEffectPower() * income);
    // Entries begin with a line break, so this extra one leaves an empty line before the second
    // block.
    text += "\n";
    // The second block looks up one text per skill, its id followed by "_damage_info", and fills
    // in the additional damage multiplier. A new mercenary skill therefore needs such a text.
    for (const auto& skill : user->MercenarySkillInfo)
        if (skill) text += "\n" + Format(UiText(skill->Id + "_damage_info"), skill->GetAdditionalDamageMultiplier());
    controller->ShowGenericInfo(text);
}

} // namespace game
