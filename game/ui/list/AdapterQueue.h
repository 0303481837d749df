// What the list and grid adapters share: the item entries, and the queue of changes (reset, add,
// insert, remove, scroll to) that an adapter applies one per frame once its view has initialised.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/ListData.h"
#include "game/ui/list/ScrollItemInfo.h"

namespace game {

template <class Entry> class AdapterOperations {
public:
    using ItemState = AdapterItemState;
    using EItemState = AdapterItemState::EItemState;

    /// The view will hold exactly `count` fresh items.
    void SetItems(int count) { Queue({EItemState::SET, 0, count}); }
    void AddItem(int count) { Queue({EItemState::ADD, 0, count}); }
    void InsertItem(int index, int count) { Queue({EItemState::INSERT, index, count}); }
    void RemoveItems(int index, int count) { Queue({EItemState::DEL, index, count}); }

    /// The item entries; null until the view has started.
    engine::ui::ListData<Entry>* Data() const { return data_.get(); }
    size_t pendingOperations() const { return _ItemStates.size(); }

protected:
    void Queue(ItemState state) { _ItemStates.push_back(state); }
    void MakeData(engine::ui::RecyclingListView& view) { data_ = std::make_unique<engine::ui::ListData<Entry>>(view); }

    /// Applies the first queued change to the entries (the view follows them); a MOVE is handed back
    /// for the adapter to scroll. Nothing before the view has initialised.
    std::optional<ItemState> ApplyNext(bool initialised) {
        if (!initialised || !data_ || _ItemStates.empty()) return std::nullopt;
        const ItemState state = _ItemStates.front();
        _ItemStates.pop_front();
        const auto fresh = [](int count) { return std::vector<Entry>(static_cast<size_t>(std::max(0, count))); };
        switch (state.State) {
        case EItemState::ADD: data_->InsertItemsAtEnd(fresh(state.count)); break;
        case EItemState::INSERT: data_->InsertItems(state.startIdx, fresh(state.count)); break;
        case EItemState::SET: data_->ResetItems(fresh(state.count)); break;
        case EItemState::DEL: data_->RemoveItems(state.startIdx, state.count); break;
        case EItemState::MOVE: return state;
        }
        return std::nullopt;
    }

    /// On every count change the sizes asked before are applied again; a reset (and a rebuild after the
    /// viewport's size changed) also measures every row again.
    void MarkCountChange(bool reset) {
        if (!data_) return;
        for (Entry& entry : data_->List()) {
            if (reset) entry.HasPendingSizeChange = true;
            entry.bkSize = 0;
        }
    }
    void MarkRebuild() {
        if (!data_) return;
        for (Entry& entry : data_->List()) entry.HasPendingSizeChange = true;
    }

    std::deque<ItemState> _ItemStates;
    std::unique_ptr<engine::ui::ListData<Entry>> data_;
};

} // namespace game
