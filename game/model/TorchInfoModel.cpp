/*
 * Works out a torch's stat value from its level and the knight road row of the current promotion.
 * The constructors fill the powers and the start level from the table, and GetPowerValue later
 * combines them without the table. Changing the option or the promotion therefore calls for
 * SetPower and SetStartLevel again, while a new level needs only SetLevel.
 */
#include "game/model/TorchInfoModel.h"

#include <algorithm>

#include "game/shell/Numbers.h"

namespace game {

TorchInfoModel::TorchInfoModel(TorchOption option, const KnightRoadModel& table, int32_t promotionLevel)
    : _option(option), _level(1) {
    SetPower(EnumName(option), table, promotionLevel);
    SetStartLevel(table, promotionLevel);
}

TorchInfoModel::TorchInfoModel(std::string_view option, int32_t level, const KnightRoadModel& table,
                               int32_t promotionLevel)
    : _level(level) {
    SetOption(option);
    // The slot is matched by the stored text, not by the parsed option.
    SetPower(option, table, promotionLevel);
    SetStartLevel(table, promotionLevel);
}

void TorchInfoModel::SetOption(std::string_view name) {
    _option = EnumFromName<TorchOption>(name).value_or(TorchOption::NONE);
}

void TorchInfoModel::SetPower(std::string_view optionName, const KnightRoadModel& table,
                              int32_t promotionLevel) {
    // Cleared first so that a missing row or slot cannot leave the powers of an earlier promotion
    // behind.
    _basePower = 0;
    _multiplierPower = 0;
    const KnightRoadReinforceModel* row = table.ReinforceRow(promotionLevel);
    if (!row) return;
    const struct {
        const std::string& name;
        double start;
        double add;
    } slots[] = {{row->TorchStat1, static_cast<double>(row->TorchStat1Start), row->TorchStatAdd1},
                 {row->TorchStat2, static_cast<double>(row->TorchStat2Start), row->TorchStatAdd2},
                 {row->TorchStat3, row->TorchStat3Start, row->TorchStatAdd3},
                 {row->TorchStat4, static_cast<double>(row->TorchStat4Start), row->TorchStatAdd4},
                 {row->TorchStat5, static_cast<double>(row->TorchStat5Start), row->TorchStatAdd5}};
    for (const auto& slot : slots) {
        if (slot.name == optionName) {
            _basePower = slot.start;
            _multiplierPower = slot.add;
            return;
        }
    }
}

void TorchInfoModel::SetStartLevel(const KnightRoadModel& table, int32_t promotionLevel) {
    _startLevel = 0;
    // Promotion 2 reads entry 0, the cap of promotion 1; the empty check keeps size() - 1 from
    // wrapping.
    if (promotionLevel < 2 || table.PromotionInfo.empty()) return;
    // A promotion past the table starts where the table's last cap ends.
    const size_t previous = std::min(static_cast<size_t>(promotionLevel - 2), table.PromotionInfo.size() - 1);
    _startLevel = table.PromotionInfo[previous].TorchMaxLevel;
}

double TorchInfoModel::GetPowerValue(int32_t level) const {
    const int64_t own = level == -1 ? _level : level;
    const int64_t a = std::max<int64_t>(own - 1, 0);
    const int64_t b = std::max<int64_t>(int64_t{_startLevel} - 1, 0);
    // With base 500, 50 per level and start level 11, level 13 gives (500 + 50 × (12 - 10)) / 100
    // = 6. Start levels 0 and 1 count alike, and a level below the start falls under the base.
    return RoundHalfEven((_basePower + _multiplierPower * static_cast<double>(a - b)) / 100, 2);
}

} // namespace game
