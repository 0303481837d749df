/*
 * Shows a pass with three reward tracks and claims from all of them in one request. Open sorts the
 * event's rows into the tracks and collects the point thresholds; Refresh then rebuilds every row
 * from those copies and from the event's live values, so it must come after Open. A tap on a cell
 * ends in OnPurchargeAllItem, which asks for everything claimable at that moment. Claims and
 * purchases set needSync, and Close turns that into one sync of the player's data.
 */
#include "game/ui/event/UIPopupDungeonPass.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/GameEventController.h"
#include "game/live/GameEventKinds.h"
#include "game/model/CatalogModel.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameShop.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/OptionManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupGenericInfo.h"

namespace game {

namespace {

GameEventController* Registry() { return GameEventController::Instance(); }

// Touches the object only when its state differs, so repeated refreshes don't switch it
// needlessly.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Null without a manager, a catalog or an entry of that id; callers must check. The result points
// into the catalog's own list, so use it at once and don't keep it.
const DungeonPassBundleModel* Bundle(const char* id) {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const CatalogModel* catalog = live ? live->Catalog() : nullptr;
    if (!catalog) return nullptr;
    for (const auto& pass : catalog->DungeonPassBundleList)
        if (pass.Id == id) return &pass;
    return nullptr;
}

} // namespace

// ---- a track's cell and a level's row -------------------------------------------------------------------

void ListItemDungeonPassRewardSub::UpdateEntity(const Data& cell, bool locked, bool received) {
    data = cell;
    isLock = locked;
    // Each row must carry at least one reward; only the first is shown.
    const ItemData& reward = cell.eventItemsModel.ItemDatas[0];
    if (rewardIcon) {
        // The sprite for the reward's type comes first, then the row's own image. If neither is
        // found the icon keeps the picture it had.
        std::optional<engine::ui::Sprite> icon;
        if (UIManager* ui = UIManager::Instance()) icon = ui->GetSprite(reward.ItemType);
        if (!icon && !cell.eventItemsModel.image.empty()) icon = engine::ui::Sprites::Load(cell.eventItemsModel.image);
        if (icon) rewardIcon->sprite = icon;
    }
    if (amountText) amountText->SetText(FormatValue(reward.Count, "N0"));
    SetShown(Lock, locked);
    SetShown(Received, received);
    if (button) button->SetInteractable(!locked && !received);
}

void ListItemDungeonPassReward::UpdateEntity(int64_t haveCost, const std::vector<ListItemDungeonPassRewardSub::Data>& datas,
                                             std::function<void()> claimAll) {
    purchargeAllReward = std::move(claimAll);
    for (size_t i = 0; i < subList.size(); ++i) {
        if (!subList[i]) continue;
        // A cell left at the default subId of -1 stands for a track with no reward at this level.
        // It is hidden, not removed, so the three columns keep their places.
        const bool present = i < datas.size() && datas[i].subId >= 0;
        subList[i]->gameObject().SetActive(present);
        if (!present) continue;
        const auto& d = datas[i];
        // Locked means the track isn't owned or the points fall short: 250 points against a cost
        // of 300 stay locked. Received is read from one number per track, the last idx claimed:
        // with 4, the rows of idx 4 and below count as received and idx 5 doesn't.
        subList[i]->UpdateEntity(d, !d.hasPass || haveCost < d.eventItemsModel.event_Cost.Value, d.lastIdx >= d.eventItemsModel.idx);
    }
}

void ListItemDungeonPassReward::OnPurchargeItem() {
    const double now = engine::Time::realtimeSinceStartup() * 1000;
    // A refused tap doesn't move the stamp. After a claim at 10000 ms, a tap at 10400 is dropped
    // and one at 10500 goes through. The stamp starts far in the past so that the first tap always
    // passes.
    if (now - lastClickTimeStampMilliseconds < 500) return;
    lastClickTimeStampMilliseconds = now;
    if (purchargeAllReward) purchargeAllReward();
}

// ---- the screen ---------------------------------------------------------------------------------------

Event_DungeonPassEvent* UIPopupDungeonPass::EventMain() const {
    return dynamic_cast<Event_DungeonPassEvent*>(Registry()->GetEventMainInfo(eventID));
}

void UIPopupDungeonPass::Open() {
    UIPopup::Open();
    // Chosen anew at each opening, so the vectors cleared below never mix rows of two events.
    eventID = Registry()->GetLastOpenEventMainInfo(EVENT_TYPE::DungeonPassEvent).second;
    normalDatas.clear();
    specialDatas.clear();
    premiumDatas.clear();
    pointCounts.clear();
    if (const Event_DungeonPassEvent* pass = EventMain()) {
        for (const EventItemsModel& row : pass->EventItemsModels()) {
            // A row that is neither normal nor special falls to the premium track, so a new kind
            // of row would appear there unless it gets its own branch.
            if (Event_DungeonPassEvent::IsNormalPass(&row)) normalDatas.push_back(row);
            else if (Event_DungeonPassEvent::IsSpecialPass(&row)) specialDatas.push_back(row);
            else premiumDatas.push_back(row);
        }
        // Refresh pairs the tracks by position, the k-th of each in one row, so all three need the
        // same order.
        for (auto* track : {&normalDatas, &specialDatas, &premiumDatas})
            std::stable_sort(track->begin(), track->end(), [](const auto& a, const auto& b) { return a.idx < b.idx; });
        // Only the normal track supplies thresholds. They are sorted on their own because LevelOf
        // takes neighbours as consecutive levels and needs them ascending.
        for (const EventItemsModel& row : normalDatas) pointCounts.push_back(row.event_Cost.Value);
        std::sort(pointCounts.begin(), pointCounts.end());
        opened = true;
    }
    if (durationText) durationText->SetText(Registry()->GetDurationOfEventText(eventID, false, {}, "DungeonPass_EventDuration"));
    Refresh();
    FocusItems();
}

void UIPopupDungeonPass::FocusItems() {
    engine::ui::RectTransform* list =
        dungeonPassRewardListParentTransform ? dungeonPassRewardListParentTransform->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (list) StartCoroutine(FocusListToTop(engine::Ref<engine::ui::RectTransform>(*list)));
}

void UIPopupDungeonPass::OnRefundLink() {
    if (PageOpenController* pages = PageOpenController::Instance()) pages->OpenRefundPolicyPage();
}

// Finds the last threshold strictly below the points and measures from there to the next. With
// thresholds 0, 100, 300 and 150 points, that is 100: span 200, shown 50, bar 0.25, level 3. At
// exactly 100 points it is still 0, so the bar stands full at 100 of 100 and the level is 2. No
// thresholds give the defaults: level 1 and an empty bar.
UIPopupDungeonPass::Progress UIPopupDungeonPass::LevelOf(int64_t points, const std::vector<int64_t>& thresholds) {
    Progress p;
    const auto n = static_cast<int32_t>(thresholds.size());
    if (n == 0) return p;
    int32_t below = -1;
    for (int32_t i = 0; i < n; ++i)
        if (thresholds[static_cast<size_t>(i)] < points) below = i;
    // the first position of the largest threshold below the points
    if (below >= 0)
        while (below > 0 && thresholds[static_cast<size_t>(below - 1)] == thresholds[static_cast<size_t>(below)]) --below;
    // Three cases: between two thresholds, past the last one (span 0, full bar), and not yet past
    // the first, where progress is counted from zero.
    if (below >= 0 && below + 1 < n) {
        const int64_t low = thresholds[static_cast<size_t>(below)];
        p.span = thresholds[static_cast<size_t>(below + 1)] - low;
        p.shown = std::clamp<int64_t>(points - low, 0, p.span);
        p.bar = p.span > 0 ? static_cast<float>(p.shown) / static_cast<float>(p.span) : 1;
    } else if (below >= 0) {
        p.span = 0;
        p.bar = 1;
    } else {
        p.span = thresholds[0];
        p.shown = std::clamp<int64_t>(points, 0, p.span);
        p.bar = p.span > 0 ? static_cast<float>(p.shown) / static_cast<float>(p.span) : 0;
    }
    // `below` counts from 0 and is -1 before the first threshold, so the lowest level is 1; the
    // minimum stops it at the number of thresholds.
    p.level = std::min(below + 2, n);
    return p;
}

void UIPopupDungeonPass::Refresh() {
    // The rows are destroyed and built again on each refresh, so hold no pointer to one across
    // this call. This happens before the check below, so a refresh without an event leaves the
    // list empty.
    for (auto& row : rows)
        if (row) engine::Destroy(row->gameObject());
    rows.clear();
    const Event_DungeonPassEvent* pass = EventMain();
    if (!opened || !pass) return;
    if (const SettingModel* setting = ServerNetworkManager::LiveSetting()) {
        for (const auto& text : {specialAttackBuffText, specialGoldBuffText})
            if (text) text->SetText(Format("x{0}", setting->DungeonPassSpecialMultiplier));
        for (const auto& text : {premiumAttackBuffText, premiumGoldBuffText})
            if (text) text->SetText(Format("x{0}", setting->DungeonPassPremiumMultiplier));
    }
    const DungeonPassBundleModel* special = Bundle(DungeonPassSpecialPID);
    const DungeonPassBundleModel* premium = Bundle(DungeonPassPremiumPID);
    if (special && specialVipText) specialVipText->SetText(UiText("vip_point") + " +" + std::to_string(special->VIPReward));
    if (premium && premiumVipText) premiumVipText->SetText(UiText("vip_point") + " +" + std::to_string(premium->VIPReward));
    haveCost = Registry()->GetPoint(EVENT_COST::DungeonPassPoint);
    const Progress level = LevelOf(haveCost, pointCounts);
    // A span of 0 with thresholds present means the last level and shows the text for it; with no
    // thresholds at all the label reads 0 / 0.
    if (passPointText)
        passPointText->SetText(level.span > 0 || pointCounts.empty() ? Format("{0} / {1}", level.shown, level.span)
                                                                     : UiText("title_dungeon_pass_max_level"));
    if (passLevelText) passLevelText->SetText(std::to_string(level.level));
    if (passPointSlider) passPointSlider->SetFillAmount(level.bar);
    using Value = Event_DungeonPassEvent::MainModelValueType;
    // The pass's own values decide ownership, so a bought pass unlocks its track, shows its label
    // and hides its buy button at the first refresh after the event has the new value.
    const bool specialActive = pass->GetMainModelValue(Value::SpecialPassActive) > 0;
    const bool premiumActive = pass->GetMainModelValue(Value::PremiumPassActive) > 0;
    SetShown(specialPassText, specialActive);
    SetShown(premiumPassText, premiumActive);
    if (specialBuyButton) SetShown(engine::Ref<engine::SceneObject>(specialBuyButton->gameObject()), !specialActive);
    if (premiumBuyButton) SetShown(engine::Ref<engine::SceneObject>(premiumBuyButton->gameObject()), !premiumActive);
    if (special && specialPriceText) specialPriceText->SetText(special->RealMoneyPrice);
    if (premium && premiumPriceText) premiumPriceText->SetText(premium->RealMoneyPrice);

    const auto& all = pass->EventItemsModels();
    // The tracks hold copies, so a row is found by its idx and not by its address; the first match
    // wins, and -1 means none.
    auto positionOf = [&all](const EventItemsModel* row) {
        for (size_t i = 0; row && i < all.size(); ++i)
            if (all[i].idx == row->idx) return static_cast<int32_t>(i);
        return -1;
    };
    // The normal track sets the number of rows: further entries in a longer special or premium
    // track aren't shown.
    for (size_t k = 0; k < normalDatas.size() && dungeonPassRewardListParentTransform && _rowTemplate; ++k) {
        ListItemDungeonPassReward& row = _rowTemplate(*dungeonPassRewardListParentTransform);
        auto cell = [&](const std::vector<EventItemsModel>& track, bool open, Value claimed) {
            ListItemDungeonPassRewardSub::Data d;
            // A track shorter than the normal one returns the default Data here, whose subId of -1
            // makes the row hide that cell.
            if (k >= track.size()) return d;
            d.eventItemsModel = track[k];
            d.subId = positionOf(&track[k]);
            d.hasPass = open;
            d.lastIdx = pass->GetMainModelValue(claimed);
            return d;
        };
        engine::Ref<UIPopupDungeonPass> self(*this);
        // The normal track is passed as owned because it needs no purchase; the other two depend
        // on their active flags.
        row.UpdateEntity(haveCost,
                         {cell(normalDatas, true, Value::NormalPass), cell(specialDatas, specialActive, Value::SpecialPass),
                          cell(premiumDatas, premiumActive, Value::PremiumPass)},
                         [self] {
                             if (UIPopupDungeonPass* popup = self.get()) popup->OnPurchargeAllItem();
                         });
        rows.emplace_back(row);
    }
    if (getAllButton) getAllButton->SetInteractable(!GetPurchasableItemIdx().empty());
    OptionManager* options = OptionManager::Instance();
    SetShown(refundObj, options && options->Language() == OptionManager::LanguageModeType::ko);
}

std::vector<int32_t> UIPopupDungeonPass::GetPurchasableItemIdx() const {
    std::vector<int32_t> positions;
    const Event_DungeonPassEvent* pass = EventMain();
    if (!pass) return positions;
    const auto& all = pass->EventItemsModels();
    // Goes over the event's own rows, not the sorted tracks, since the request names rewards by
    // their position there.
    for (size_t i = 0; i < all.size(); ++i)
        if (pass->CheckPurchasable(all[i])) positions.push_back(static_cast<int32_t>(i));
    return positions;
}

void UIPopupDungeonPass::OnPurchargeAllItem() {
    // Worked out again at the tap instead of reusing the last refresh's result, as points or
    // claims may have changed since; an empty list sends no request.
    const std::vector<int32_t> positions = GetPurchasableItemIdx();
    if (positions.empty()) return;
    engine::Ref<UIPopupDungeonPass> self(*this);
    Registry()->PuchargeEventItem(
        eventID, positions, false,
        [self](bool ok) {
            UIPopupDungeonPass* popup = self.get();
            if (!popup) return;
            if (ok) popup->Refresh();
            else Debug::Log("Failed to purcharge item");
            // Set after a failure as well, so that closing the screen brings the player's data up
            // to date either way.
            popup->needSync = true;
        },
        true, 0);
}

void UIPopupDungeonPass::OnBuyButtonClicked(int passNo) {
    // The purchase reports nothing back to this method, so the sync is requested up front, whether
    // or not the player completes it.
    needSync = true;
    OutgameShop::PurchaseDungeonPassBundle(passNo == 0 ? DungeonPassSpecialPID : DungeonPassPremiumPID);
}

void UIPopupDungeonPass::Close() {
    if (needSync) {
        if (OutgameController* controller = OutgameController::Instance()) {
            controller->ShowLoading();
            // The sync may finish after this screen has closed, so the callback holds the
            // controller and not the popup, and checks that it is still there.
            engine::Ref<OutgameController> c(*controller);
            auto hide = [c] {
                if (OutgameController* live = c.get()) live->HideLoading();
            };
            // The same `hide` fills both callback places; it is what takes down the loading
            // display raised above.
            controller->SyncPlayerData(true, "DungeonPass", hide, false, hide, 0);
        }
        needSync = false;
    }
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
    UIPopup::Close();
}

} // namespace game
