/*
 * Shows the cards of one pull and drives the next one. Refresh rebuilds everything from the ids:
 * it groups them, sizes the grid, sets prices and grades, creates the cards with staggered reveal
 * times and then starts ConsecutiveRoutine. From there Update scrolls as cards open, while the
 * routine waits for the last card and then asks the player, stops or pulls again through
 * OnSummonButtonClicked. They share resultListCache, which holds the cards in reveal order;
 * emptying it idles Update and ends the routine's wait.
 */
#include "game/ui/summon/UIPopupSummonResult.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/SummonController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/CatalogModel.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameSummon.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/summon/UIPopupSummon2.h"

namespace game {

namespace {

constexpr float kNewCardStep = 1.0f;
constexpr float kKnownCardStep = 0.2f;
// Both waits start once the last card is open. The last entry of the sorted list picks between
// them, even if an earlier card was new.
constexpr float kWaitAfterNew = 3.0f;
constexpr float kWaitAfterKnown = 1.8f;
constexpr float kGradeAlertDelay = 0.3f;
constexpr float kToggleX = -320;

// An empty string counts as blank, since all_of holds for an empty range; the grade label is empty
// after Close. The unsigned char parameter matters for UTF-8 text, because isspace is undefined
// for negative values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Two digits with a leading zero: 4 looks up rank_name_04.
std::string Rank(int32_t number) { return TableText(LanguageDataType::ENTITY, Format("rank_name_{0:00}", number)); }

} // namespace

// Sorting has to come first, because the grouping compares an item only with the last group. Pulls
// b, a, b become a with count 1 and b with count 2. The stable sort keeps equal ids in pull order,
// so a group carries the flags of its first copy.
std::vector<UIPopupSummonResult::SummonedItem> UIPopupSummonResult::SortAndGroup(SummonType type, std::vector<SummonedItem> items) {
    if (type == SummonType::RUNE) {
        auto key = [](const std::string& id) {
            // For an id such as rune_a_03 the key is (03, a). Ids too short for a part give the
            // whole id or an empty string, so substr never starts past the end.
            const std::string last = id.size() >= 2 ? id.substr(id.size() - 2) : id;
            const std::string fifth = id.size() > 5 ? id.substr(5, 1) : std::string();
            return std::make_pair(last, fifth);
        };
        std::stable_sort(items.begin(), items.end(), [&](const SummonedItem& a, const SummonedItem& b) { return key(a.id) < key(b.id); });
    } else {
        std::stable_sort(items.begin(), items.end(), [](const SummonedItem& a, const SummonedItem& b) { return a.id < b.id; });
    }
    std::vector<SummonedItem> grouped;
    for (const SummonedItem& item : items) {
        if (!grouped.empty() && grouped.back().id == item.id) {
            grouped.back().count += 1;
            continue;
        }
        grouped.push_back(item);
        grouped.back().count = 1;
    }
    return grouped;
}

std::array<int32_t, 3> UIPopupSummonResult::Prices(SummonType type) {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    // Used when there is no server instance or catalog; it must outlive the reference below, which
    // may bind to it.
    const CatalogModel empty;
    const CatalogModel& catalog = live && live->Catalog() ? *live->Catalog() : empty;
    // 11 and 55 pulls cost as much as 10 and 50 single ones: a price of 30 gives 30, 300 and 1500.
    auto times = [](int32_t one) { return std::array<int32_t, 3>{one, one * 10, one * 50}; };
    switch (type) {
    case SummonType::WEAPON:
    case SummonType::CLASS: return {10, 100, 500};
    case SummonType::RELIC: return {100, 1000, 5000};
    case SummonType::PET: return {30, 300, 1500};
    case SummonType::LEGEMDARY_RELIC: return {200, 2000, 10000};
    case SummonType::MERCENARY: return times(setting ? setting->MercenarySummonPrice : 0);
    case SummonType::ECHO: return times(setting ? setting->EchoSummonPrice : 0);
    case SummonType::RUNE: return {catalog.RuneGachaPrice, catalog.RuneGacha11Price, catalog.RuneGacha55Price};
    case SummonType::AURA: return {catalog.AuraGachaPrice, catalog.AuraGacha11Price, catalog.AuraGacha55Price};
    case SummonType::ORB: return {catalog.OrbGachaPrice, catalog.OrbGacha11Price, catalog.OrbGacha55Price};
    default: return {0, 0, 0};
    }
}

// The range is zero-based while the rank labels count from 1, so {3, 8} becomes ranks 4 to 8 in
// FillGrades. Pets and auras start at 3, and their end moves by the same 3 to keep the number of
// grades equal to the total.
std::pair<int32_t, int32_t> UIPopupSummonResult::GradeRange(SummonType type) {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const SummonController* summons = SummonController::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // Without settings the range is empty for every kind, even auras and orbs, whose size comes
    // from the balance tables.
    if (!setting) return {0, 0};
    switch (type) {
    case SummonType::WEAPON: return {summons ? summons->MinimumIndexOfWeaponSummon() : 0, setting->TotalWeaponCount};
    case SummonType::CLASS: return {summons ? summons->MinimumIndexOfClassSummon() : 0, setting->TotalClassCount};
    case SummonType::MERCENARY: return {summons ? summons->MinimumIndexOfMercenarySummon() : 0, setting->TotalMercenaryCount};
    case SummonType::PET: return {3, setting->TotalPetCount + 3};
    case SummonType::AURA: return {3, static_cast<int32_t>(balance ? balance->AuraBalanceInfo.size() : 0) + 3};
    case SummonType::ORB: return {0, static_cast<int32_t>(balance ? balance->OrbInfo.size() : 0)};
    case SummonType::ECHO: return {0, setting->TotalEchoCount};
    default: return {0, 0};
    }
}

void UIPopupSummonResult::Open() { Debug::LogWarning("UIPopupSummonResult shouldn't be open without parameters"); }

void UIPopupSummonResult::OpenWithValues(SummonType type, const std::vector<std::string>& summonedItems,
                                         const std::vector<bool>& newInfoList, const std::vector<bool>& whiteInfoList) {
    UIPopup::Open();
    Refresh(type, summonedItems, newInfoList, whiteInfoList);
}

// The dropdown's active state doubles as the mark of a kind with grades: Refresh sets it, and the
// routine asks here before it stops on a chosen grade.
bool UIPopupSummonResult::DropdownShown() const { return _rankDropdown && _rankDropdown->gameObject().activeSelf(); }

void UIPopupSummonResult::Refresh(SummonType type, const std::vector<std::string>& ids, const std::vector<bool>& newFlags,
                                  const std::vector<bool>& whiteFlags) {
    // 1. a clean grid
    if (engine::ui::RectTransform* content = _summonResult.get()) {
        // gathered first: destroying changes the list being walked
        std::vector<engine::SceneObject*> doomed;
        for (const auto& child : content->gameObject().children())
            if (child && !child->IsDestroyed()) doomed.push_back(child.get());
        for (engine::SceneObject* child : doomed) engine::Destroy(*child);
    }
    _summonedItems.clear();
    resultListCache.clear();
    int chosenGrade = 0;
    if (engine::ui::Dropdown* dropdown = _rankDropdown.get()) {
        // Read before the options are cleared, because FillGrades puts the choice back once the
        // new options are in.
        chosenGrade = dropdown->value();
        dropdown->ClearOptions();
    }
    _selectedRankIndex = -1;
    // Set before step 4, as FillGrades takes the kind from the member.
    summonType = type;

    // 2. the toggle takes the dropdown's place for the kinds without grades
    if (_rankDropdown) _rankDropdown->gameObject().SetActive(true);
    if (engine::ui::RectTransform* toggle = _consecutiveSummon.get()) {
        toggle->gameObject().SetActive(true);
        if (type == SummonType::RELIC || type == SummonType::LEGEMDARY_RELIC || type == SummonType::RUNE) {
            if (_rankDropdown)
                if (auto* place = _rankDropdown->gameObject().GetComponent<engine::ui::RectTransform>())
                    toggle->anchoredPosition = place->anchoredPosition;
            if (_rankDropdown) _rankDropdown->gameObject().SetActive(false);
        } else {
            toggle->anchoredPosition.x = kToggleX;
        }
    }

    // 3. one entry per pull, grouped
    std::vector<SummonedItem> entries;
    // The flag lists may be shorter than the ids; a missing flag counts as false. The count stays
    // 0 until the grouping sets it.
    for (size_t i = 0; i < ids.size(); ++i)
        entries.push_back({ids[i], i < newFlags.size() && newFlags[i], i < whiteFlags.size() && whiteFlags[i], 0});
    // Decided by the pulls, not by the groups: 11 copies of one id make a single card but still
    // offer the 11 and 55 buttons.
    const bool single = ids.size() == 1;
    if (_summon1Button) _summon1Button->gameObject().SetActive(single);
    if (_summon11Button) _summon11Button->gameObject().SetActive(!single);
    if (_summon55Button) _summon55Button->gameObject().SetActive(!single);
    _summonedItems = SortAndGroup(type, std::move(entries));

    // 4. grid, prices, grades
    LayOutGrid();
    const auto prices = Prices(type);
    _summon1Price = prices[0];
    _summon11Price = prices[1];
    _summon55Price = prices[2];
    ApplyPrices();
    // Has to run before the label is read below, since it writes the default option into a blank
    // one.
    if (DropdownShown()) FillGrades(chosenGrade);

    // 5. the cards
    float revealTime = 0;
    const std::string chosen = _selectRank ? _selectRank->text : std::string();
    for (const SummonedItem& item : _summonedItems) {
        if (!cardTemplate || !_summonResult) break;
        ListItemSummonResult& card = cardTemplate(_summonResult->gameObject());
        // The steps add up: a known, a new and a known card get the reveal times 0.2, 1.2 and 1.4.
        revealTime += item.isNew ? kNewCardStep : kKnownCardStep;
        card.UpdateEntity(type, item, revealTime, 1);
        resultListCache.emplace_back(card);
        // The match is by the shown rank text, so the card is filled first. If several cards
        // match, the last one is remembered for the alert.
        if (!IsBlank(chosen) && chosen == card.RankInfoText()) {
            card.IsSelectedRank(true);
            _selectedRankIndex = static_cast<int32_t>(resultListCache.size()) - 1;
        }
    }

    // 6.
    if (consecutive.running()) consecutive.Stop();
    consecutive = StartCoroutine(ConsecutiveRoutine());
}

void UIPopupSummonResult::LayOutGrid() {
    if (_scrollDefence) _scrollDefence->SetActive(true);
    engine::ui::GridLayoutGroup* grid = _gridLayoutGroup.get();
    engine::ui::RectTransform* content = _summonResult.get();
    engine::ui::RectTransform* viewport = _scrollViewport.get();
    if (!grid || !content || !viewport) return;
    // A column count of 0 would divide by zero below.
    if (grid->constraintCount == 0) grid->constraintCount = 1;
    const int32_t columns = grid->constraintCount;
    const int32_t count = static_cast<int32_t>(_summonedItems.size());
    // Rounds up: 11 cards in 5 columns take 3 rows.
    const int32_t rows = (count + columns - 1) / columns;
    const float cell = grid->cellSize.y;
    const float spacing = grid->spacing.y;
    const float height = viewport->sizeDelta.y;
    // Cells, gaps and padding less the viewport, never below 0. Three rows of 200 with gaps of 10
    // and a padding of 20 in a viewport of 400 give 240; the content's sizeDelta holds only this
    // excess, and its position moves by half of it, -120.
    const float overflow = std::max(cell * static_cast<float>(rows) + spacing * static_cast<float>(std::max(rows - 1, 0)) - height +
                                        static_cast<float>(grid->padding->bottom + grid->padding->top),
                                    0.f);
    content->sizeDelta.y = overflow;
    content->anchoredPosition.y = -overflow / 2;
    // The first card below the rows that fit whole. With the same numbers floor(400 / 210) is 1
    // row of 5 cards, so index 5; Update scrolls once that card is open.
    _scrollDownIndex = columns * static_cast<int32_t>(std::floor(height / (cell + spacing)));
}

void UIPopupSummonResult::ApplyPrices() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const int32_t gems = live ? live->TotalGem() : 0;
    const std::pair<engine::ui::Button*, int32_t> buttons[] = {
        {_summon1Button.get(), _summon1Price}, {_summon11Button.get(), _summon11Price}, {_summon55Button.get(), _summon55Price}};
    // Having exactly the price is enough. Without a server instance the gems count as 0, which
    // leaves only a price of 0 clickable.
    for (const auto& [button, price] : buttons)
        if (button) button->SetInteractable(gems >= price);
    SetLabel(_summon1PriceText, Format("{0:N0}", _summon1Price));
    SetLabel(_summon11PriceText, Format("{0:N0}", _summon11Price));
    SetLabel(_summon55PriceText, Format("{0:N0}", _summon55Price));
}

void UIPopupSummonResult::FillGrades(int chosen) {
    engine::ui::Dropdown* dropdown = _rankDropdown.get();
    if (!dropdown) return;
    std::vector<std::string> options{UiText("Continuity_summon_grade_text")};
    // A grade picked earlier stays in the label, because Refresh matches the cards against this
    // text.
    if (_selectRank && IsBlank(_selectRank->text)) _selectRank->SetText(options.front());
    const auto [start, end] = GradeRange(summonType);
    for (int32_t i = start; i < end; ++i) options.push_back(Rank(i + 1));
    dropdown->AddOptions(options);
    // the chosen grade stays from result to result
    dropdown->SetValueWithoutNotify(std::min(chosen, static_cast<int>(dropdown->options.size()) - 1));
}

// Any count other than 11 and 55 takes the single price.
int32_t UIPopupSummonResult::GemsFor(int32_t count) const {
    return count == 55 ? _summon55Price : count == 11 ? _summon11Price : _summon1Price;
}

void UIPopupSummonResult::OnSummonButtonClicked(int32_t count) {
    // The base Close, not this class's own, which would reset the consecutive mode and the chosen
    // grade; both have to last into the next result.
    UIPopup::Close();
    resultListCache.clear();
    _lastButtonSummonCount = count;
    UIPopupSummon2* summon = OutgameSummon::uiPopupSummon2.get();
    if (!summon) return;
    switch (summonType) {
    case SummonType::RUNE: summon->SummonRune(count); break;
    case SummonType::AURA: summon->SummonAura(count); break;
    case SummonType::ORB: summon->SummonOrb(count); break;
    default: summon->Summon(summonType, count); break;
    }
}

void UIPopupSummonResult::OnClickConsecutiveSummon() {
    _isConsecutiveSummon = !_isConsecutiveSummon;
    if (_checkImage) _checkImage->SetActive(_isConsecutiveSummon);
    // Switching on pulls nothing by itself: the routine tests the mode when Refresh starts it, so
    // a result opened with the mode off is not repeated. Switching off unlocks what the routine
    // had locked.
    _isRunningConsecutiveSunnom = false;
    if (!_isConsecutiveSummon) SetUiInteractable(true);
}

void UIPopupSummonResult::OnSkipButtonClicked() {
    if (_isConsecutiveSummon) return;
    for (const auto& card : resultListCache)
        if (ListItemSummonResult* c = card.get()) c->SkipReveal();
}

void UIPopupSummonResult::SetUiInteractable(bool interactable) {
    for (engine::ui::Button* button : {_summon1Button.get(), _summon11Button.get(), _summon55Button.get(), _confirmButton.get()})
        if (button) button->SetInteractable(interactable);
    if (_rankDropdown) _rankDropdown->SetInteractable(interactable);
}

void UIPopupSummonResult::Close() {
    const APP_PLATFORM platform = ApplicationEx::platform();
    // During a consecutive run on Android or Windows a held Escape does not close the popup;
    // without it the call goes on to CanClose.
    if ((platform == APP_PLATFORM::Android || platform == APP_PLATFORM::Windows) && _isRunningConsecutiveSunnom &&
        engine::Input::GetKey(engine::KeyCode::Escape))
        return;
    if (!CanClose()) return;
    UIPopup::Close();
    // From here on the choices are forgotten: the dropdown returns to its first option, and the
    // emptied label gets the default text at the next FillGrades.
    if (_rankDropdown) _rankDropdown->SetValueWithoutNotify(0);
    SetLabel(_selectRank, std::string());
    _isConsecutiveSummon = false;
    _isRunningConsecutiveSunnom = false;
    if (_checkImage) _checkImage->SetActive(false);
}

void UIPopupSummonResult::Update() {
    if (resultListCache.empty()) return;
    const ListItemSummonResult* last = resultListCache.back().get();
    // The last card has the latest reveal time, so once it is open the _scrollDefence object can
    // go. In consecutive mode it stays on.
    if (!_isConsecutiveSummon && last && last->IsOpenResult() && _scrollDefence && _scrollDefence->activeSelf())
        _scrollDefence->SetActive(false);
    engine::ui::GridLayoutGroup* grid = _gridLayoutGroup.get();
    if (!grid || _scrollDownIndex < 0 || _scrollDownIndex >= static_cast<int32_t>(resultListCache.size())) return;
    const ListItemSummonResult* next = resultListCache[static_cast<size_t>(_scrollDownIndex)].get();
    if (!next || !next->IsOpenResult()) return;
    // At most one row per frame: the content moves by a cell and a gap, and with 5 columns the
    // index goes from 5 to 10. Past the last card the check above ends the scrolling.
    if (engine::ui::RectTransform* content = _summonResult.get()) content->anchoredPosition.y += grid->cellSize.y + grid->spacing.y;
    _scrollDownIndex += std::max(grid->constraintCount.get(), 1);
}

engine::Routine UIPopupSummonResult::ConsecutiveRoutine() {
    if (resultListCache.empty() || !_isConsecutiveSummon) co_return;
    _isRunningConsecutiveSunnom = true;
    const float wait = !_summonedItems.empty() && _summonedItems.back().isNew ? kWaitAfterNew : kWaitAfterKnown;
    SetUiInteractable(false);
    // A cleared list or a card that is gone also ends the wait, so the routine cannot hang on a
    // card that will never open.
    co_await engine::WaitUntil([this] {
        if (resultListCache.empty()) return true;
        const ListItemSummonResult* last = resultListCache.back().get();
        return !last || last->IsOpenResult();
    });

    if (_selectedRankIndex != -1 && DropdownShown()) {
        co_await engine::WaitForSeconds(kGradeAlertDelay);
        const ListItemSummonResult* card = static_cast<size_t>(_selectedRankIndex) < resultListCache.size()
                                               ? resultListCache[static_cast<size_t>(_selectedRankIndex)].get()
                                               : nullptr;
        const std::string text =
            Format(UiText("Continuity_summon_gradebreak_popup"), card ? card->RankInfoText() : std::string(), card ? card->ItemName() : std::string());
        // The alert may be answered after the popup is gone, so the callbacks hold a Ref and test
        // it instead of capturing this. The first repeats the pull with the same count, the second
        // flips the consecutive mode.
        engine::Ref<UIPopupSummonResult> self(*this);
        if (UIManager* ui = UIManager::Instance())
            ui->ShowAlert(
                text,
                [self] {
                    if (UIPopupSummonResult* popup = self.get()) popup->OnSummonButtonClicked(popup->_lastButtonSummonCount);
                },
                [self] {
                    if (UIPopupSummonResult* popup = self.get()) popup->OnClickConsecutiveSummon();
                });
        co_return;
    }

    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live || live->TotalGem() < GemsFor(_lastButtonSummonCount)) {
        OnClickConsecutiveSummon();
        // Switching the mode off makes all the buttons clickable, so the prices are applied
        // afterwards to lock those the gems do not cover.
        ApplyPrices();
        co_return;
    }
    co_await engine::WaitForSeconds(wait);
    // Tested again because the player may have switched the mode off during the wait.
    if (_isConsecutiveSummon) OnSummonButtonClicked(_lastButtonSummonCount);
}

} // namespace game
