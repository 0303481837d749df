// How an owned record finds its balance row: the first row of its table whose `Id` equals the record's,
// on first use, kept for the record's life. No tables yet: nothing is kept and the next use looks again.
#pragma once

#include <memory>
#include <string_view>

#include "game/model/BalanceInfoManager.h"
#include "game/model/BalanceTable.h"
#include "game/model/RowNumber.h"

namespace game {

template <class T>
const T* FindRowOnce(std::shared_ptr<const T>& cache, BalanceTable<T> BalanceInfoManager::*table,
                     std::string_view tableName, std::string_view id) {
    if (!cache) {
        if (auto* balance = BalanceInfoManager::Instance()) {
            cache = (balance->*table).FindById(id);
            if (!cache) rownumber::LogMissingRow(tableName, id);
        }
    }
    return cache.get();
}

} // namespace game
