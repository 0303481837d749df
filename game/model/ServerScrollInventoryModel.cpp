/*
 * Turns the in-memory scroll inventory into its timestamped save record, and the record's rows
 * back into in-memory scrolls. The way out drops repeated ids; the way back copies the rows as
 * they stand and leaves the time and the marks to the caller.
 */
#include "game/model/ServerScrollInventoryModel.h"

#include <chrono>

#include "game/shell/Timer.h"

namespace game {

std::unique_ptr<ServerScrollInventoryModel>
ServerScrollInventoryModel::FromLocalModel(const ScrollInventoryModel& inventory) {
    auto r = std::make_unique<ServerScrollInventoryModel>();
    const auto now = std::chrono::floor<std::chrono::seconds>(Timer::NowUTC());
    r->TimeStamp = static_cast<double>(now.time_since_epoch().count());
    r->OwnedScrollList.reserve(inventory.OwnedScrollList.size());
    for (const auto& scroll : inventory.OwnedScrollList) {
        bool seen = false;
        // Searches the rows written so far: ids a, b, a with counts 3, 1, 5 give a = 3 and b = 1.
        // The later count is dropped, not added.
        for (const auto& row : r->OwnedScrollList)
            if (row.Id == scroll.Id) {
                seen = true;
                break;
            }
        if (!seen) r->OwnedScrollList.emplace_back(scroll);
    }
    r->IsNewWeaponScrollObtained = inventory.IsNewWeaponScrollObtained;
    r->IsNewClassScrollObtained = inventory.IsNewClassScrollObtained;
    r->IsNewMercenaryScrollObtained = inventory.IsNewMercenaryScrollObtained;
    return r;
}

std::vector<ScrollItemModel> ServerScrollInventoryModel::ToClientModelScrollList() const {
    std::vector<ScrollItemModel> list;
    list.reserve(OwnedScrollList.size());
    for (const auto& row : OwnedScrollList) {
        ScrollItemModel item;
        item.Id = row.Id;
        item.Count = row.Count;
        list.push_back(std::move(item));
    }
    return list;
}

} // namespace game
