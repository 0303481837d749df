/*
 * Shows the purgatory ladder's lobby and starts its battles and sweeps. Each refresh reads the
 * entry counts, cleared floor and prices anew through Read, then derives the reward boxes, labels
 * and button states from them. Entries come in two kinds, free ones used first and extra ones paid
 * in gems, and that split decides the wording, the price lines and the path a sweep takes. With
 * free entries a sweep opens the batch panel to choose a count; otherwise a single paid sweep goes
 * straight to OutgameControllerSideModes.
 */
#include "game/ui/sidemodes/UIPopupPurgatory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/shell/BigInteger.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/Numbers.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// A snapshot for one refresh. left counts free and extra entries together, so left minus extra is
// the number of free ones: 5 left with 3 extra means 2 free. costs points into the live settings
// and is not owned, so a Lobby should not be kept.
struct Lobby {
    int32_t left = 0, cleared = 0, floors = 0, daily = 0, extra = 0;
    const std::vector<int32_t>* costs = nullptr;
};

// Without user data or settings there is no result and callers leave the screen as it is. Missing
// balance data only makes the floor count 0.
std::optional<Lobby> Read() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!live || !setting) return std::nullopt;
    Lobby l;
    l.left = live->PurgatoryUserInfo.leftEnterCount;
    l.cleared = live->PurgatoryUserInfo.clearedFloor;
    l.floors = balance ? static_cast<int32_t>(balance->PurgatoryStageInfo.size()) : 0;
    l.daily = setting->PurgatoryDailyEnterCount;
    l.extra = setting->PurgatoryExEnterCount;
    l.costs = &setting->PurgatoryExEnterCost;
    return l;
}

int64_t TotalGem() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    return live ? live->TotalGem() : 0;
}

void Tint(const engine::Ref<engine::ui::Button>& button, const engine::Ref<engine::ui::Text>& text,
          const engine::Ref<engine::ui::Image>& gem, const engine::Ref<engine::ui::Text>& price, bool enabled) {
    engine::ui::Button* b = button.get();
    if (!b) return;
    b->SetInteractable(enabled);
    // The label, gem and price take the button's own state colours, so they dim together with it.
    const engine::Color color = enabled ? b->colors.normalColor : b->colors.disabledColor;
    if (text) text->color = color;
    if (gem) gem->color = color;
    if (price) price->color = color;
}

// For a button 80 high, a label sharing it with a price gets height 40 and moves up by 20. Alone
// it gets 70 and sits in the middle.
void SetHeight(const engine::Ref<engine::ui::Text>& text, const engine::Ref<engine::ui::Button>& button, bool half) {
    if (!text || !button) return;
    engine::ui::RectTransform* own = text->rectTransform();
    const engine::ui::RectTransform* box = button->gameObject().GetComponent<engine::ui::RectTransform>();
    if (!own || !box) return;
    const float height = box->sizeDelta.y;
    own->sizeDelta.y = half ? height / 2 : height - 10;
    // the price line takes the lower half
    own->anchoredPosition.y = half ? height / 4 : 0;
}

} // namespace

// ---- batch sweep -------------------------------------------------------------------------------------

void UIPopupPurgatoryBatchSweep::OpenUI() {
    Init();
    gameObject().SetActive(true);
}

void UIPopupPurgatoryBatchSweep::CloseUI() { gameObject().SetActive(false); }

// Prepares the panel for the free entries alone; paid ones are never part of a batch. With none
// free it returns early and keeps its former values, which is why OnSweepClick checks before
// opening it.
void UIPopupPurgatoryBatchSweep::Init() {
    const auto lobby = Read();
    if (!lobby) return;
    const int32_t free = lobby->left - lobby->extra;
    if (free <= 0) return;
    if (button) button->SetInteractable(true);
    _sweepCount = 1;
    if (engine::ui::Slider* s = slider.get()) {
        // Old listeners go first, so reopening the panel does not stack handlers, and changing the
        // range below cannot call OnChangedValue. The new listener is added once the value is back
        // at 1.
        s->onValueChanged.RemoveAllListeners();
        s->SetWholeNumbers(true);
        s->SetMinValue(1);
        s->SetMaxValue(static_cast<float>(free));
        s->SetValueWithoutNotify(1);
        s->onValueChanged.AddListener(*this, [this](float value) { OnChangedValue(value); });
    }
    SetLabel(endValueText, std::to_string(free));
    SetLabel(buttonText, Format(UiText("button_Purgatory_ExText"), _sweepCount));
}

void UIPopupPurgatoryBatchSweep::OnChangedValue(float value) {
    // _sweepCount is what the button later sends, so it is kept in step with the label. A value
    // that is not finite falls back to one run.
    _sweepCount = std::isfinite(value) ? TruncateToInt32(value) : 1;
    SetLabel(buttonText, Format(UiText("button_Purgatory_ExText"), _sweepCount));
}

void UIPopupPurgatoryBatchSweep::OnClickBatchSweepButton() {
    OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance();
    if (!flows || _sweepCount < 1) return;
    engine::Ref<UIPopupPurgatoryBatchSweep> self(*this);
    // The panel stays open until the flow calls back, and the Ref covers the case that it is gone
    // by then.
    flows->PurgatorySweep(_sweepCount, [self] {
        if (UIPopupPurgatoryBatchSweep* panel = self.get()) panel->CloseUI();
    });
}

// ---- lobby -------------------------------------------------------------------------------------------

int32_t UIPopupPurgatory::ExEnterPrice(int32_t leftEnterCount, const std::vector<int32_t>& costs) {
    // The list is indexed by entries remaining, so it is read from the back as entries are used.
    // With costs 300, 200, 100, three left cost 100, two left 200 and the last one 300. More
    // entries than prices use the last price, zero entries the first, and an empty list gives 0.
    if (costs.empty()) return 0;
    const auto at = static_cast<size_t>(std::max(leftEnterCount - 1, 0));
    return at < costs.size() ? costs[at] : costs.back();
}

void UIPopupPurgatory::Open() {
    if (!gameObject().activeSelf()) UIPopup::Open();
    // A batch panel left open from the previous visit is hidden, so the lobby starts without it.
    if (UIPopupPurgatoryBatchSweep* panel = batchSweep.get()) panel->CloseUI();
    Refresh();
}

void UIPopupPurgatory::Close() {
    // The check comes first, so a refused close leaves the main screen's bars untouched.
    if (!CanClose()) return;
    if (UIViewMain* view = UIViewMain::Instance()) {
        view->ShowRightTopContent();
        view->SetEnhanceStoneActive(false);
    }
    UIPopup::Close();
}

// Maps the item type to an icon colour and writes the amount. An unknown type returns before
// touching the slot, which then keeps its previous reward.
void UIPopupPurgatory::SetRewardUI(const PurgatoryRewardSlot& slot, GameItemType type, const std::string& amount) {
    int index = -1;
    bool big = false;
    switch (type) {
    case GameItemType::GOLD: index = 2, big = true; break;
    case GameItemType::GEM: index = 0; break;
    case GameItemType::FEATHER: index = 1; break;
    case GameItemType::HEART: index = 3, big = true; break;
    case GameItemType::ENHANCE_STONE: index = 4; break;
    case GameItemType::ECHO_STONE: index = 5; break;
    default: Debug::LogWarning("Can't find game item type"); return;
    }
    if (slot.icon && index < static_cast<int>(rewardIcons.size())) slot.icon->color = rewardIcons[static_cast<size_t>(index)];
    // Amounts arrive as text and may exceed the built-in integers. Text that does not parse is
    // shown as 0.
    const BigInteger value = BigInteger::Parse(amount).value_or(BigInteger(0));
    const LanguageManager* language = LanguageManager::Instance();
    // Gold and hearts use the language's own number form; the rest, and all types when no language
    // manager exists, use plain N0 formatting.
    SetLabel(slot.amount, big && language ? language->NumberToString(value) : FormatValue(value, "N0"));
}

void UIPopupPurgatory::RefreshPopupText() {
    const auto lobby = Read();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!lobby || !balance) return;
    const auto& rows = balance->PurgatoryStageInfo;
    const int32_t L = lobby->left, C = lobby->cleared, N = lobby->floors, X = lobby->extra;
    // F is the floor to fight next, held at the top. With 50 floors, 7 cleared gives floor 8,
    // while 50 cleared stays at 50 and sets maxFloor.
    const int32_t F = std::min(N, C + 1);
    const bool maxFloor = C + 1 > N;
    const bool firstFloor = C == 0;
    // True once no free entry remains, including when none remain at all. The button states below
    // test L separately for that reason.
    const bool exEnter = X >= L;
    // 1: the sweep reward, the highest cleared floor's
    if (sweepRewardBox) sweepRewardBox->SetActive(C > 0);
    if (C > 0 && N > 0) {
        // The cleared floor is capped by the table length, in case the player's record is higher
        // than the table.
        if (const auto* row = rows.Nth(std::min(C, N))) SetRewardUI(sweepReward, row->_rewardItemId, row->RewardItemCount);
    }
    // 2: the next floor's rewards
    if (const auto* row = rows.Nth(F)) {
        SetRewardUI(battleReward, row->_rewardItemId, row->RewardItemCount);
        SetRewardUI(firstClearReward, row->_firstClearItemId, row->FirstClearItemCount);
    }
    // 3
    SetLabel(floorText, Format(UiText("purgatory_lobby_currentfloor"), F));
    SetLabel(infoText, Format(UiText("purgatory_lobby_info_text2"), lobby->daily, X));
    // 4, 5
    const int32_t free = L - X;
    // An uncleared ladder has nothing to sweep, so that case comes before the choice between free
    // and paid. With 5 left, 3 extra and 7 cleared, the free text is used and receives 7 and 2.
    const char* sweepKey = C == 0  ? "purgatory_lobby_instanceclear_buttonfirstfloor"
                           : L > X ? "purgatory_lobby_instanceclear_button"
                                   : "purgatory_lobby_instanceclear_buttongem";
    SetLabel(sweepButtonText, Format(UiText(sweepKey), C, free));
    if (sweepPrice) sweepPrice->SetActive(exEnter);
    // A finished ladder takes precedence over both entry kinds, and the price line below is hidden
    // for the same reason.
    const char* battleKey = maxFloor ? "purgatory_lobby_last_button" : L > X ? "button_arena_start" : "purgatory_lobby_start_buttongem";
    SetLabel(battleButtonText, Format(UiText(battleKey), free));
    if (battlePrice) battlePrice->SetActive(exEnter && !maxFloor);
    // 6
    if (exEnter) {
        const std::string price = std::to_string(ExEnterPrice(L, *lobby->costs));
        SetLabel(battlePriceText, price);
        SetLabel(sweepPriceText, price);
    }
    // 7: a finished ladder shows its rewards dimmed and checked
    if (rewardBackground) rewardBackground->color = engine::Color{0, 0, 0, maxFloor ? 0.8f : 0.5f};
    const engine::Color faded{1, 1, 1, maxFloor ? 0.5f : 1.0f};
    // Must follow the SetRewardUI calls, which overwrite the whole icon colour including its
    // alpha. The sweep reward is not faded, since it can still be earned on a finished ladder.
    for (const PurgatoryRewardSlot* slot : {&battleReward, &firstClearReward}) {
        if (slot->icon) slot->icon->color.a = faded.a;
        if (slot->amount) slot->amount->color = faded;
    }
    if (firstClearCaption) firstClearCaption->color = faded;
    if (checkMark) checkMark->SetActive(maxFloor);
    // 8
    RefreshButtonInteractable(exEnter, maxFloor, firstFloor);
    SetTextSize(exEnter, maxFloor, firstFloor);
}

// Battle needs a floor left to fight and sweep needs a cleared one; both need an entry. A paid
// entry also needs its price in gems: at a price of 200, a player with 150 gems gets both buttons
// disabled.
void UIPopupPurgatory::RefreshButtonInteractable(bool isExEnter, bool isMaxFloor, bool isFirstFloor) {
    const auto lobby = Read();
    if (!lobby) return;
    const int32_t L = lobby->left;
    bool battle = false, sweep = false;
    if (L > 0 && isExEnter) {
        const int64_t price = ExEnterPrice(L, *lobby->costs);
        const int64_t gems = TotalGem();
        battle = !isMaxFloor && gems >= price;
        sweep = !isFirstFloor && gems >= price;
    } else {
        battle = L > 0 && !isMaxFloor;
        sweep = L > 0 && !isFirstFloor;
    }
    Tint(battleButton, battleButtonText, battleGemImage, battlePriceText, battle);
    Tint(sweepButton, sweepButtonText, sweepGemImage, sweepPriceText, sweep);
}

// A label gives up half its button only when the entry is paid and the action itself is possible.
// For the battle button this is the same condition that shows its price line.
void UIPopupPurgatory::SetTextSize(bool isExEnter, bool isMaxFloor, bool isFirstFloor) {
    SetHeight(sweepButtonText, sweepButton, isExEnter && !isFirstFloor);
    SetHeight(battleButtonText, battleButton, isExEnter && !isMaxFloor);
}

void UIPopupPurgatory::OnBattleClick() {
    if (UIViewMain::BlockIfWithin500(lastBattleClick)) return;
    if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) flows->PurgatoryStart();
}

void UIPopupPurgatory::OnSweepClick() {
    const auto lobby = Read();
    if (!lobby) return;
    // Without free entries the batch panel would have nothing to offer, so one sweep is requested
    // directly.
    if (lobby->left - lobby->extra <= 0) {
        if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) flows->PurgatorySweep(1);
        return;
    }
    if (UIPopupPurgatoryBatchSweep* panel = batchSweep.get()) panel->OpenUI();
}

void UIPopupPurgatory::OnInfoButtonClicked() {
    if (OutgameController* controller = OutgameController::Instance())
        controller->ShowGenericInfo(UiText("purgatory_lobby_info_text3"));
}

} // namespace game
