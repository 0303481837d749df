// Time-limited packages of the shop: the catalog item with its price and the package's custom data
// (availability, timer, rewards as listed and as bundled), and the player's timer of each package.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/shell/Timer.h"

namespace game {

struct TimeLimitPackageRewardModel : ModelBase {
    std::string ItemId;
    std::string Type;
    int32_t ItemCount = 0;
};
HALBERD_RECORD_WITH(TimeLimitPackageRewardModel, HALBERD_FIELD(ItemId).Key("itemId"),
                    HALBERD_FIELD(Type).Key("type"), HALBERD_FIELD(ItemCount).Key("count"))

struct TimeLimitPackageInfoModel : ModelBase {
    bool IsAvailable = false;
    std::string TargetTime;
    std::vector<TimeLimitPackageRewardModel> reward_info;
    std::vector<TimeLimitPackageRewardModel> ServerRewardInfo;

    /// The rewards of a bundle's item ids: an id equal (ignoring case) to the one before raises that
    /// reward's count; a new reward has count 1 and as type the upper-cased id prefix (for ids with
    /// "Costume" the id less its last three characters, else the text before the first "_").
    static std::vector<TimeLimitPackageRewardModel>
    BuildServerRewardInfo(const std::vector<std::string>& itemIds);
};
HALBERD_RECORD_WITH(TimeLimitPackageInfoModel, HALBERD_FIELD(IsAvailable).Key("is_available"),
                    HALBERD_FIELD(TargetTime).Key("time"), HALBERD_FIELDS(reward_info, ServerRewardInfo))

struct TimeLimitPackageModel : ModelBase {
    std::string Id;
    std::string Price;
    TimeLimitPackageInfoModel PackageInfo;

    /// The id of the package's free twin.
    std::string FreeId() const { return Id + "_free"; }
};
HALBERD_RECORD_WITH(TimeLimitPackageModel, HALBERD_FIELD(Id).Key("_Id"), HALBERD_FIELD(Price).Key("_Price"),
                    HALBERD_FIELDS(PackageInfo))

/// User data "time_package_progress": one row per package timer.
struct TimePackageProgressServerModel : ModelBase {
    std::string PackageName;
    std::string TargetTime;
};
HALBERD_RECORD(TimePackageProgressServerModel, PackageName, TargetTime)

struct TimePackageProgressModel : ModelBase {
    std::string PackageName;
    std::string _targetTime;

    /// The target time; nullopt when the text is no date.
    std::optional<UtcTime> StartTime() const;
    /// The target time less the server clock's now, negative once passed; nullopt when it is no date.
    std::optional<std::chrono::microseconds> RemainTime() const;
};
HALBERD_RECORD_WITH(TimePackageProgressModel, HALBERD_FIELD(PackageName).Key("_PackageName"),
                    HALBERD_FIELD(_targetTime).Key("_TargetTime"))

} // namespace game
