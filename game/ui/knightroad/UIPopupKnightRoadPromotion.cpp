/*
 * Compares the player's grade with the one after it and promotes on request. RefreshUI does all
 * the drawing: it reads the grade from the server singleton, the stats and caps from two balance
 * tables, and matches the torch icons to the owned torches. It runs on opening and again after a
 * successful promotion, not per frame. Grade g uses row g - 1 for the current values and row g for
 * the next ones.
 */
#include "game/ui/knightroad/UIPopupKnightRoadPromotion.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/TorchInfoModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

// Takes the grade counted from 1, as the ladder does with idx + 1, so both screens find the same
// text.
std::string GradeName(int32_t grade) { return UiText(Format("Knightroad_Grade_Name{0}", grade)); }

std::string Hex(float channel) {
    // The clamp keeps the result at two digits, which the colour tag relies on: 0.4 gives 102 and
    // so 66, and a channel above 1 stays at FF.
    const int value = std::clamp(static_cast<int>(std::lround(channel * 255.f)), 0, 255);
    return Format("{0:X2}", value);
}

} // namespace

void ListItemTorchIcon::UpdateEntity(const std::optional<engine::ui::Sprite>& icon, int32_t level, int32_t maxLevel) {
    if (_icon) _icon->sprite = icon;
    const engine::Color colour = level < maxLevel ? _unableColor : _ableColor;
    // The level is coloured by a tag inside the text, which would appear as plain characters
    // without rich text. The tag carries no alpha.
    if (_levelText) _levelText->richText = true;
    SetLabel(_levelText, Format("<color=#{0}>Lv.{1}/{2}</color>", Hex(colour.r) + Hex(colour.g) + Hex(colour.b), level, maxLevel));
}

void UIPopupKnightRoadPromotion::OpenWithValue() {
    UIPopup::Open();
    RefreshUI();
}

void UIPopupKnightRoadPromotion::RefreshUI() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!live || !balance) return;
    const KnightRoadModel& road = balance->KnightRoadInfo;
    const int32_t grade = live->KnightRoadPromotionLevel();
    const int32_t stats = static_cast<int32_t>(road.ReinforceInfo.size());
    // With 10 reinforce rows, grade 9 reads rows 8 and 9, while grade 10 has no next grade and its
    // next labels are emptied.
    const bool hasNext = grade < stats;
    // Yields null outside the table, which percent below turns into an empty text.
    auto reinforce = [&](int32_t row) -> const KnightRoadReinforceModel* {
        return row >= 0 && row < stats ? &road.ReinforceInfo[static_cast<size_t>(row)] : nullptr;
    };
    // The caps come from PromotionInfo, whose length is checked apart from that of ReinforceInfo.
    auto cap = [&](int32_t row) {
        return row >= 0 && static_cast<size_t>(row) < road.PromotionInfo.size() ? road.PromotionInfo[static_cast<size_t>(row)].TorchMaxLevel : 0;
    };
    // The member pointer lets one formatter serve both stats. The number is printed as stored,
    // without scaling.
    auto percent = [](const KnightRoadReinforceModel* row, double KnightRoadReinforceModel::*stat) {
        return row ? Format("{0}%", row->*stat) : std::string();
    };
    SetLabel(_gradeValue, GradeName(grade));
    SetLabel(_nextGradeValue, hasNext ? GradeName(grade + 1) : std::string());
    SetLabel(_attackValue, percent(reinforce(grade - 1), &KnightRoadReinforceModel::RankUpStat1Start));
    SetLabel(_nextAttackValue, hasNext ? percent(reinforce(grade), &KnightRoadReinforceModel::RankUpStat1Start) : std::string());
    SetLabel(_critAttackValue, percent(reinforce(grade - 1), &KnightRoadReinforceModel::RankUpStat2Start));
    SetLabel(_nextCritAttackValue, hasNext ? percent(reinforce(grade), &KnightRoadReinforceModel::RankUpStat2Start) : std::string());
    SetLabel(_maxLevelValue, Format("Lv{0}", cap(grade - 1)));
    SetLabel(_nextMaxLevelValue, hasNext ? Format("Lv{0}", cap(grade)) : std::string());

    // one icon per owned torch, made again when the count changed
    const auto& torches = live->OwnedTorchList();
    if (engine::ui::RectTransform* parent = _torchIconParent.get()) {
        // The icons are gathered before any is removed, so the parent's child list doesn't change
        // while it is being walked.
        std::vector<ListItemTorchIcon*> icons;
        for (const auto& child : parent->gameObject().children())
            if (child && !child->IsDestroyed())
                if (auto* icon = child->GetComponent<ListItemTorchIcon>()) icons.push_back(icon);
        if (icons.size() != torches.size() && torchIconTemplate) {
            for (auto* icon : icons) {
                // Detached before being destroyed, so that the next walk over the parent's
                // children can't count an old icon, whenever the destruction takes effect.
                icon->gameObject().SetParent(nullptr, false);
                engine::Destroy(icon->gameObject());
            }
            icons.clear();
            for (size_t i = 0; i < torches.size(); ++i) icons.push_back(&torchIconTemplate(parent->gameObject()));
        }
        // Icons, sprites and torches are matched by position, and the shorter list ends the loop.
        // A null torch shows level 0.
        for (size_t i = 0; i < icons.size() && i < torches.size(); ++i)
            icons[i]->UpdateEntity(i < _torchIcons.size() ? _torchIcons[i] : std::nullopt, torches[i] ? torches[i]->Level() : 0, cap(grade - 1));
    }
    // Uses the current grade's cap: at cap 20, levels 20, 20 and 19 hold the promotion back. A
    // null entry doesn't block it.
    const bool allAtCap = std::all_of(torches.begin(), torches.end(), [&](const auto& t) { return !t || t->Level() >= cap(grade - 1); });
    if (_promotionButton) _promotionButton->SetInteractable(torches.empty() || (allAtCap && hasNext));
}

void UIPopupKnightRoadPromotion::OnPromotionButtonClicked() {
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (!gear) return;
    // The answer may arrive after the popup is gone, so the callback holds a reference and checks
    // it before refreshing. The sync doesn't depend on the popup and runs either way; a refusal
    // leaves everything as it was.
    engine::Ref<UIPopupKnightRoadPromotion> self(*this);
    // the overlay, the grade and the torches' powers from the answer, the bonuses and the stats are the
    // request's; the screen shows the new grade and pushes the player's data
    gear->LevelUpKnightRoadPromotion([self](bool success) {
        if (!success) return;
        if (UIPopupKnightRoadPromotion* popup = self.get()) popup->RefreshUI();
        if (OutgameController* controller = OutgameController::Instance())
            controller->SyncPlayerData(true, "ReinforceKnightRoadTorch");
    });
}

} // namespace game
