// A recycling list fed through two callbacks: one names an item's row template (and optional per-item
// data), one binds a row to an item. Screens change the items through a queue (reset, add, insert,
// remove, scroll to) that is applied one operation per frame, so "set, then scroll" in one frame
// scrolls once the items exist.
#pragma once

#include <deque>
#include <memory>

#include "engine/ui/ListData.h"
#include "engine/ui/RecyclingListView.h"
#include "game/ui/list/ScrollItemInfo.h"

namespace game {

class ScrollViewAdapter : public engine::ui::RecyclingListView {
public:
    using ItemState = AdapterItemState;
    using EItemState = AdapterItemState::EItemState;
    using DataInfo = AdapterDataInfo<ScrollItemInfo>;

    void Setting(CreatScrollItem createCallback, UpdateScrollItem updateCallback);
    /// The screen's two operations as the callbacks; the screen outlives its list.
    void Setting(ScrollViewAdapterInterface& screen);

    /// The list will hold exactly `count` fresh items.
    void SetItems(int count) { Queue({EItemState::SET, 0, count}); }
    void AddItem(int count) { Queue({EItemState::ADD, 0, count}); }
    void InsertItem(int index, int count) { Queue({EItemState::INSERT, index, count}); }
    void RemoveItems(int index, int count) { Queue({EItemState::DEL, index, count}); }
    /// Puts the item at the viewport's start, smoothly over lerpTime seconds when isLerp.
    void MoveTo(int index, bool isLerp, float lerpTime) { Queue({EItemState::MOVE, index, 0, isLerp, lerpTime}); }

    /// Binds every visible row again (after a model change that keeps the count); nothing before the
    /// list has initialised.
    void UpdateVisibleItems() { UpdateVisibleRows(); }
    /// The full refresh of the list; nothing before it has initialised.
    void Refresh(bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);

    /// The item entries; null until the component has started.
    engine::ui::ListData<DataInfo>* Data() const { return data_.get(); }
    size_t pendingOperations() const { return _ItemStates.size(); }

protected:
    std::unique_ptr<engine::ui::RowHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(engine::ui::RowHolder& holder) override;
    bool IsRecyclable(const engine::ui::RowHolder& holder, int itemIndex) const override;
    void ChangeItemsCount(ChangeMode mode, int count, int index, bool contentPanelEndEdgeStationary,
                          bool keepVelocity) override;
    void RebuildLayoutDueToScrollViewSizeChange() override;

    void Start() override;
    void Update() override;

private:
    void Queue(ItemState state) { _ItemStates.push_back(state); }
    /// Runs the create callback for an item that has no info yet.
    void EnsureCreated(int itemIndex) const;
    engine::Routine ResizeWhenEnabled(int itemIndex, engine::Ref<engine::SceneObject> row, float size);

    CreatScrollItem _creatCallack;
    UpdateScrollItem _updateCallback;
    std::deque<ItemState> _ItemStates;
    std::unique_ptr<engine::ui::ListData<DataInfo>> data_;
};

} // namespace game
