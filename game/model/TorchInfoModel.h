// One owned torch of the knight road: its stat, its level, and its power inside the current
// promotion, which starts at the slot's base value where the previous promotion's cap left the torch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/model/KnightRoadModel.h"

namespace game {

class TorchInfoModel {
public:
    /// Level 1, powers of the option's slot at the promotion level.
    TorchInfoModel(TorchOption option, const KnightRoadModel& table, int32_t promotionLevel);
    /// From a stored option name (NONE when it names no option) and level.
    TorchInfoModel(std::string_view option, int32_t level, const KnightRoadModel& table,
                   int32_t promotionLevel);

    TorchOption Option() const { return _option; }
    void SetOption(std::string_view name);
    int32_t Level() const { return _level; }
    void SetLevel(int32_t level) { _level = level; }
    double BasePower() const { return _basePower; }
    double MultiplierPower() const { return _multiplierPower; }
    int32_t StartLevel() const { return _startLevel; }

    /// Base and per-level value of the first slot of the promotion's row named like the option; 0 and 0
    /// when no slot matches or the level has no row.
    void SetPower(std::string_view optionName, const KnightRoadModel& table, int32_t promotionLevel);
    /// The first torch level of the promotion: the previous promotion's torch cap, 0 for promotion 1.
    void SetStartLevel(const KnightRoadModel& table, int32_t promotionLevel);
    /// The torch's stat at a level (-1: its own) as a factor: percent ÷ 100, 2 decimals, halves to even.
    double GetPowerValue(int32_t level = -1) const;

private:
    TorchOption _option = TorchOption::NONE;
    int32_t _level = 1;
    double _basePower = 0;
    double _multiplierPower = 0;
    int32_t _startLevel = 0;
};

} // namespace game
