// The save form of the owned enchant scrolls: sent at every sync, kept by the backend as
// "scroll_inventory" and cached on the device. Its keys match the in-memory scroll inventory's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/model/ScrollInventoryModel.h"

namespace game {

struct ServerScrollItemModel : ModelBase {
    std::string Id;
    int32_t Count = 0;

    ServerScrollItemModel() = default;
    explicit ServerScrollItemModel(const ScrollItemModel& item) : Id(item.Id), Count(item.Count) {}
};
HALBERD_RECORD(ServerScrollItemModel, Id, Count)

struct ServerScrollInventoryModel : ModelBase {
    double TimeStamp = 0; // whole seconds since 1970-01-01 UTC
    bool IsNewWeaponScrollObtained = false;
    bool IsNewClassScrollObtained = false;
    bool IsNewMercenaryScrollObtained = false;
    std::vector<ServerScrollItemModel> OwnedScrollList;

    ServerScrollInventoryModel() = default;
    /// A record of that time holding the given rows.
    ServerScrollInventoryModel(int64_t unixTime, std::vector<ServerScrollItemModel> list)
        : TimeStamp(static_cast<double>(unixTime)), OwnedScrollList(std::move(list)) {}

    /// One row per distinct scroll id (the first wins) and the three new-scroll marks.
    static std::unique_ptr<ServerScrollInventoryModel> FromLocalModel(const ScrollInventoryModel& inventory);
    /// The rows as in-memory scrolls, in row order, duplicates kept.
    std::vector<ScrollItemModel> ToClientModelScrollList() const;
};
HALBERD_RECORD(ServerScrollInventoryModel, TimeStamp, IsNewWeaponScrollObtained, IsNewClassScrollObtained,
               IsNewMercenaryScrollObtained, OwnedScrollList)

} // namespace game
