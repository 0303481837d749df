// A recycling list fed through two callbacks: one names an item's row template (and optional per-item
// data), one binds a row to an item. Screens change the items through a queue (reset, add, insert,
// remove, scroll to) that is applied one operation per frame, so "set, then scroll" in one frame
// scrolls once the items exist.
#pragma once

#include "engine/ui/RecyclingListView.h"
#include "game/ui/list/AdapterQueue.h"
#include "game/ui/list/ScrollItemInfo.h"

namespace game {

class ScrollViewAdapter : public engine::ui::RecyclingListView, public AdapterOperations<AdapterDataInfo<ScrollItemInfo>> {
public:
    using DataInfo = AdapterDataInfo<ScrollItemInfo>;
    using AdapterOperations::RemoveItems;

    void Setting(CreatScrollItem createCallback, UpdateScrollItem updateCallback);
    /// The screen's two operations as the callbacks; the screen outlives its list.
    void Setting(ScrollViewAdapterInterface& screen);

    /// Puts the item at the viewport's start, smoothly over lerpTime seconds when isLerp.
    void MoveTo(int index, bool isLerp, float lerpTime) { Queue({EItemState::MOVE, index, 0, isLerp, lerpTime}); }

    /// Binds every visible row again (after a model change that keeps the count); nothing before the
    /// list has initialised.
    void UpdateVisibleItems() { UpdateVisibleRows(); }
    /// The full refresh of the list; nothing before it has initialised.
    void Refresh(bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);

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
    /// Runs the create callback for an item that has no info yet.
    void EnsureCreated(int itemIndex) const;
    engine::Routine ResizeWhenEnabled(int itemIndex, engine::Ref<engine::SceneObject> row, float size);

    CreatScrollItem _creatCallack;
    UpdateScrollItem _updateCallback;
};

} // namespace game
