// The per-item data of the recycling list and grid adapters, their callbacks, and one queued operation.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"

namespace game {

/// What a screen keeps per list item.
struct ScrollItemInfo {
    int32_t value0 = 0;
    int32_t value1 = 0;
    /// As a rule the item's model (a balance row, an event item), by pointer.
    std::any obj;
    /// The row's size along the scroll direction; -1 keeps the template's own size.
    float size = -1;
};

/// What a screen keeps per grid cell (cell sizes are not applied: every cell has the cell template's).
struct GridItemInfo {
    int32_t value0 = 0;
    int32_t value1 = 0;
    std::any obj;
    float size = -1;
};

/// What the grid's create callback gives: the cell's info (may be none) and the cell template.
struct GridItem {
    std::optional<GridItemInfo> ItemInfo;
    engine::ui::RectTransform* cellTemplate = nullptr;
};

/// (item index) -> the item's info or none, and its row template.
using CreatScrollItem =
    std::function<std::pair<std::optional<ScrollItemInfo>, engine::ui::RectTransform*>(int index)>;
/// (item index, its info, the row) -> a new info, or none to keep the stored one.
using UpdateScrollItem =
    std::function<std::optional<ScrollItemInfo>(int index, ScrollItemInfo& info, engine::ui::RectTransform& row)>;
/// (item index, cell: always null from the adapter) -> the cell's info and template.
using CreateGridItem = std::function<GridItem(int index, engine::ui::RectTransform* cell)>;
using UpdateGridItem =
    std::function<std::optional<GridItemInfo>(int index, GridItemInfo& info, engine::ui::RectTransform& cell)>;

/// A screen that passes itself instead of two callbacks.
class ScrollViewAdapterInterface {
public:
    virtual ~ScrollViewAdapterInterface() = default;
    virtual std::pair<std::optional<ScrollItemInfo>, engine::ui::RectTransform*> CreatScrollItem(int index) = 0;
    virtual std::optional<ScrollItemInfo> UpdateScrollItem(int index, ScrollItemInfo& info,
                                                           engine::ui::RectTransform& row) = 0;
};

/// One queued change of an adapter's items, applied one per frame in the order queued.
struct AdapterItemState {
    enum class EItemState { ADD = 0, INSERT = 1, SET = 2, DEL = 3, MOVE = 4 };
    EItemState State = EItemState::ADD;
    /// First item (INSERT, DEL) or target item (MOVE).
    int32_t startIdx = 0;
    /// Number of items (ADD, INSERT, SET, DEL).
    int32_t count = 0;
    bool isLerp = false;
    float LerpTime = 0;
};

/// One entry per item: its info once made, the template its row comes from, the size last applied.
template <class Info> struct AdapterDataInfo {
    std::optional<Info> itemInfo;
    engine::Ref<engine::ui::RectTransform> itemTemplate;
    float bkSize = 0;
    bool HasPendingSizeChange = false;
};

} // namespace game
