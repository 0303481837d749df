// Children in a grid of equal cells, filled row by row (or column by column) from a start corner.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    LayoutVector2<LayoutReach::Placement> cellSize{*this, {100, 100}};
    LayoutVector2<LayoutReach::Placement> spacing{*this, {}};
    LayoutInput<Corner> startCorner{*this, Corner::UpperLeft};
    LayoutInput<Axis> startAxis{*this, Axis::Horizontal};
    LayoutInput<Constraint> constraint{*this, Constraint::Flexible};
    LayoutInput<int> constraintCount{*this, 2};

    void SetLayout() override;
    /// Columns and rows for `count` children in the current rectangle.
    std::pair<int, int> GridSize(int count) const;

protected:
    void AddState(std::vector<std::uint32_t>& state) const override;
};

} // namespace engine::ui
