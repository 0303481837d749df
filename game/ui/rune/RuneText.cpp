/*
 * Turns rune types, ranks and ids into the texts and icon paths shown for them, and answers small
 * questions about level caps and the dust balance. The text functions build a key from their input
 * and leave the wording to the text tables; the others read the live balance and inventory data
 * and fall back to null, false or 0 without it. FocusTop is a coroutine that needs one frame
 * between its two halves.
 */
#include "game/ui/rune/RuneText.h"

#include <algorithm>
#include <cctype>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/InventoryModel.h"
#include "game/model/RuneInstanceModel.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"

namespace game::rune {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

// StatLine builds its text key from this prefix too, so renaming an icon prefix also changes which
// text is looked up.
std::string IconPrefix(RuneType type) {
    switch (type) {
    case RuneType::GOLD: return "Rune_Gold_";
    case RuneType::ATTACK: return "Rune_Atk_";
    case RuneType::CRITICAL: return "Rune_Critical_";
    case RuneType::SUPER: return "Rune_Super_";
    case RuneType::ULTIMATE: return "Rune_Ultimate_";
    case RuneType::HYPER: return "Rune_Hyper_";
    }
    return "Rune_Atk_";
}

std::string IconPath(RuneType type, int32_t rank) { return "Thumbnails/" + IconPrefix(type) + gear::D2(rank); }

std::string Name(std::string_view runeId) {
    // The size check keeps the unsigned subtraction from wrapping; an id of three characters or
    // fewer gives an empty key. An id ending in "_07" loses exactly those three characters.
    const std::string_view key = runeId.size() > 3 ? runeId.substr(0, runeId.size() - 3) : std::string_view();
    return gear::EntityText(Lower(key));
}

std::string StatLine(RuneType type, float statValue) {
    // For GOLD the key is "rune_gold_upgrade_desc"; the value is formatted first and then put into
    // that text.
    return Format(UiText(Lower(IconPrefix(type)) + "upgrade_desc"), Format("{0:#,###.#}", statValue));
}

// Ranks 1, 2 and 3 become 1, 4 and 7, so runes use every third gear rank name. Widening before the
// multiplication avoids 32-bit overflow.
std::string RankName(int32_t rank) { return gear::RankName(3 * int64_t{rank} - 2); }

int32_t RankOfId(std::string_view runeId) {
    if (runeId.size() < 2) return 0;
    return ParseInt32(runeId.substr(runeId.size() - 2)).value_or(0);
}

const RuneRankInfoModel* RankRow(int32_t rank) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return nullptr;
    // The caller only borrows this pointer; the row stays with the balance table.
    return balance->RuneRankInfo.FindFirst([rank](const RuneRankInfoModel& row) { return row.Rank == rank; }).get();
}

bool IsMaxLevel(const RuneInstanceModel& rune) {
    const RuneRankInfoModel* row = RankRow(rune.Rank);
    // A level above the cap counts as reached too.
    return row && rune.Level >= row->MaxLevel;
}

int64_t RuneDust() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!inventory) return 0;
    // The hot-time container may be absent and then adds nothing.
    const int64_t hotTime = inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeRuneDust : 0;
    return int64_t{inventory->RuneDust} + hotTime;
}

} // namespace game::rune

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/SceneObject.h"

namespace game::rune {

engine::Routine FocusTop(engine::Ref<engine::ui::RectTransform> list) {
    using engine::ui::ScrollRect;
    // The scroll view is expected on the list's direct parent; without one, only the position is
    // reset.
    engine::SceneObject* view = list ? list->gameObject().parent() : nullptr;
    engine::Ref<ScrollRect> scroll;
    if (auto* found = view ? view->GetComponent<ScrollRect>() : nullptr) scroll = engine::Ref<ScrollRect>(*found);
    if (scroll) scroll->movementType = ScrollRect::MovementType::Unrestricted;
    // The list or its view may be gone after this wait, so both references are tested again below.
    co_await engine::NextFrame();
    if (scroll) scroll->movementType = ScrollRect::MovementType::Elastic;
    // The layout has to be settled before the position is set, or a later layout pass could move
    // the list again.
    engine::ui::Canvas::ForceUpdateCanvases();
    if (list) list->anchoredPosition = {list->anchoredPosition.x, 0};
}

} // namespace game::rune
