/*
 * Draws the road as a chain of rows, one per entry of the promotion table, and turns the summed
 * levels of the owned torches into the half-gauges between neighbouring rows. OpenWithValue opens
 * the popup and lets Init make the rows once; after that Update binds them again from the server
 * and balance singletons. A bind runs from UpdateVisibleItems through UpdateEntity to
 * RefreshGauge, with the arithmetic kept in the static GaugeFor. Grades count from 1 and rows from
 * 0, so grade 3 is row 2.
 */
#include "game/ui/knightroad/UIPopupKnightRoad.h"

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/TorchInfoModel.h"
#include "game/outgame/OutgameSummon.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// Takes a row counted from 0; a row outside the table has a cap of 0, so callers may ask for the
// row before the first.
int32_t CapOf(const KnightRoadModel& road, int32_t idx) {
    return idx >= 0 && static_cast<size_t>(idx) < road.PromotionInfo.size() ? road.PromotionInfo[static_cast<size_t>(idx)].TorchMaxLevel : 0;
}

// Rows are bound every frame, so SetActive is called only when the state really changes. An empty
// reference is skipped.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

} // namespace

// A total is measured against torches * cap. With 3 torches and caps 10, 20 and 30 the marks are
// 30, 60 and 90: a total of 50 fills left to (50 - 45) / 15 = 0.33, and 70 gives left 1, right 10
// / 15 = 0.67 and the light. This row's right half ends at 75, just where the next row's left half
// begins, so the two read as one bar.
ListItemKnightRoad::Gauge ListItemKnightRoad::GaugeFor(int32_t torchTotal, int32_t torches, int32_t previousCap, int32_t cap,
                                                       int32_t nextCap) {
    // Floats keep the midpoints exact: marks of 15 and 30 meet at 22.5, which integer division
    // would cut to 22.
    const float t = static_cast<float>(torchTotal);
    const float prev = static_cast<float>(torches) * static_cast<float>(previousCap);
    const float cur = static_cast<float>(torches) * static_cast<float>(cap);
    const float next = static_cast<float>(torches) * static_cast<float>(nextCap);
    Gauge gauge;
    if ((cur + next) / 2 <= t) {
        gauge = {1, 1, true};
    } else if (t >= cur) {
        const float half = (next - cur) / 2;
        gauge = {1, half > 0 ? (t - cur) / half : 1, true};
    } else {
        const float half = (cur - prev) / 2;
        // Below the midpoint between the previous mark and this one the left half stays empty,
        // since that stretch belongs to the previous row's right half.
        gauge.left = t >= (prev + cur) / 2 && half > 0 ? (t - (prev + cur) / 2) / half : 0;
    }
    return gauge;
}

void ListItemKnightRoad::UpdateEntity(const std::optional<engine::ui::Sprite>& background,
                                      const std::optional<engine::ui::Sprite>& outline, int32_t idx) {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!live || !balance) return;
    const int32_t grade = live->KnightRoadPromotionLevel();
    const int32_t grades = static_cast<int32_t>(balance->KnightRoadInfo.PromotionInfo.size());
    if (_thumbnail) _thumbnail->sprite = background;
    if (_outline) _outline->sprite = outline;
    // Must be set before RefreshGauge below, which picks its three caps by _idx.
    _idx = idx;
    SetLabel(_gradeText, UiText(Format("Knightroad_Grade_Name{0}", idx + 1)));
    if (_insignia && !_insigniaImages.empty()) {
        const size_t n = _insigniaImages.size();
        _insignia->sprite = _insigniaImages[std::min(static_cast<size_t>(idx) / n, n - 1)];
    }
    // At grade 3 the row with idx 2 gets both buttons, rows 0 and 1 the complete image, and later
    // rows neither.
    Show(_reinforceButton, grade == idx + 1);
    Show(_promotionButton, grade == idx + 1);
    Show(_completeImage, idx + 1 < grade);
    // The first row has no neighbour on its left and the last none on its right, so those halves
    // are hidden. A missing gauge is passed as an empty reference, which Show ignores.
    Show(_leftGauge ? engine::Ref<engine::SceneObject>(_leftGauge->gameObject()) : engine::Ref<engine::SceneObject>(), idx != 0);
    Show(_leftGaugeBackground, idx != 0);
    Show(_rightGauge ? engine::Ref<engine::SceneObject>(_rightGauge->gameObject()) : engine::Ref<engine::SceneObject>(), idx < grades - 1);
    Show(_rightGaugeBackground, idx < grades - 1);
    RefreshGauge();
    const size_t m = _stars.size();
    // The stars start over every m rows: with 5 stars, idx 7 gives 7 % 5 = 2 and shows stars 0 to
    // 2. With no stars the loop never runs, so there is no modulo by zero.
    for (size_t s = 0; s < m; ++s) Show(_stars[s], s <= static_cast<size_t>(idx) % m);
}

void ListItemKnightRoad::RefreshGauge() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!live || !balance) return;
    const KnightRoadModel& road = balance->KnightRoadInfo;
    int32_t total = 0;
    int32_t torches = 0;
    // Null entries are left out of both the sum and the count, so they don't raise the marks the
    // total has to reach.
    for (const auto& torch : live->OwnedTorchList())
        if (torch) {
            total += torch->Level();
            torches += 1;
        }
    const int32_t grades = static_cast<int32_t>(road.PromotionInfo.size());
    const int32_t cap = CapOf(road, _idx);
    // The last row passes its own cap as the next one. Its marks then coincide, and it turns full
    // and lit as soon as the total reaches its own mark.
    const Gauge gauge = GaugeFor(total, torches, _idx == 0 ? 0 : CapOf(road, _idx - 1), cap, _idx + 1 < grades ? CapOf(road, _idx + 1) : cap);
    if (_leftGauge) _leftGauge->SetFillAmount(gauge.left);
    if (_rightGauge) _rightGauge->SetFillAmount(gauge.right);
    Show(_completeLightOn, gauge.light);
}

void ListItemKnightRoad::OnReinforceButtonClicked() { OutgameSummon::ShowKnightRoadEmberPopup(); }

void ListItemKnightRoad::OnPromotionButtonClicked() { OutgameSummon::ShowKnightRoadPromotionPopup(); }

void UIPopupKnightRoad::OpenWithValue() {
    Open();
    Init();
}

void UIPopupKnightRoad::Open() {
    UIPopup::Open();
    // Close undoes these two changes of the main screen, so a change here needs its counterpart
    // there.
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->HideRightTopContent();
        main->SetSkyEmberActive(true);
    }
}

// Safe to call on every opening: the rows are made the first time and only bound again later. When
// the balance, the parent or the template is missing, _isInit stays false and the next opening
// tries again.
void UIPopupKnightRoad::Init() {
    if (_isInit) {
        UpdateVisibleItems();
        return;
    }
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    engine::ui::RectTransform* parent = listParent.get();
    if (!balance || !parent || !_listItemKnightRoad) return;
    _isInit = true;
    for (size_t i = 0; i < balance->KnightRoadInfo.PromotionInfo.size(); ++i) rows.emplace_back(_listItemKnightRoad(parent->gameObject()));
    UpdateVisibleItems();
}

void UIPopupKnightRoad::Close() {
    // A refused close must return before the main screen is touched, or its top bar would change
    // back under a popup that is still open.
    if (!CanClose()) return;
    UIPopup::Close();
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->ShowRightTopContent();
        main->SetSkyEmberActive(false);
    }
}

void UIPopupKnightRoad::UpdateVisibleItems() {
    for (size_t i = 0; i < rows.size(); ++i)
        if (ListItemKnightRoad* row = rows[i].get()) {
            // Thumbnails repeat along the road, while each outline belongs to one row: with 3
            // thumbnails row 4 takes number 1, but a row past the outlines gets none.
            const std::optional<engine::ui::Sprite> background = _thumbnails.empty() ? std::nullopt : _thumbnails[i % _thumbnails.size()];
            const std::optional<engine::ui::Sprite> outline = i < _outlines.size() ? _outlines[i] : std::nullopt;
            row->UpdateEntity(background, outline, static_cast<int32_t>(i));
        }
}

// This is how a new grade or torch level reaches the rows; the promotion and torch screens don't
// notify the ladder.
void UIPopupKnightRoad::Update() { UpdateVisibleItems(); }

} // namespace game
