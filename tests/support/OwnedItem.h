// A new owned record of an item kind: an id, a level and one copy, appended to a list of the inventory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace testsupport {

template <class T, class List> std::shared_ptr<T> OwnItem(List& list, std::string id, int32_t level = 1) {
    auto item = std::make_shared<T>();
    item->Id = std::move(id);
    item->Level = level;
    item->Count = 1;
    list.push_back(item);
    return item;
}

} // namespace testsupport
