// The shared base of the equipment rows (class, weapon, mercenary, echo and costume rows): the item id,
// its owned-item record and the merge button's hook.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"

namespace game {

struct ItemModel;

class ListItemBase : public engine::Behaviour {
public:
    const std::string& Id() const { return id; }
    /// The owned-item record, or null when the player does not own the item. A record the inventory has
    /// dropped since the row was bound (a merge, a sale) reads as null too.
    std::shared_ptr<ItemModel> GetItemModel() const { return itemModel.lock(); }

    /// The rows of items that merge override it to ask for the merge.
    virtual void OnMergeButtonClicked();

protected:
    /// Binds the row to an item id and the player's record of it (null when not owned).
    void BindItem(std::string itemId, const std::shared_ptr<ItemModel>& record) {
        id = std::move(itemId);
        itemModel = record;
    }

    std::string id;
    // Not an owner: the inventory's lists own the records.
    std::weak_ptr<ItemModel> itemModel;
};

} // namespace game
