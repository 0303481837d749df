// The steps the list and grid adapters share: applying one queued change to the entries, and marking
// the entries when the item count changes.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/ui/ListData.h"
#include "game/ui/list/ScrollItemInfo.h"

namespace game {

/// Applies an ADD, INSERT, SET or DEL to the entries (the list follows them); false for a MOVE, which
/// the adapter applies itself.
template <class Entry> bool ApplyItemState(engine::ui::ListData<Entry>& data, const AdapterItemState& state) {
    using E = AdapterItemState::EItemState;
    const auto fresh = [](int count) { return std::vector<Entry>(static_cast<size_t>(std::max(0, count))); };
    switch (state.State) {
    case E::ADD: data.InsertItemsAtEnd(fresh(state.count)); return true;
    case E::INSERT: data.InsertItems(state.startIdx, fresh(state.count)); return true;
    case E::SET: data.ResetItems(fresh(state.count)); return true;
    case E::DEL: data.RemoveItems(state.startIdx, state.count); return true;
    case E::MOVE: return false;
    }
    return false;
}

/// On every count change the sizes asked before are applied again; a reset also measures every row again.
template <class Entry> void MarkCountChange(std::vector<Entry>& entries, bool reset) {
    for (Entry& entry : entries) {
        if (reset) entry.HasPendingSizeChange = true;
        entry.bkSize = 0;
    }
}

} // namespace game
