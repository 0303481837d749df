// The shared base of the equipment rows (class, weapon, mercenary, echo and costume rows): the item id,
// its owned-item record and the merge button's hook.
#pragma once

#include <string>

#include "engine/Component.h"

namespace game {

struct ItemModel;

class ListItemBase : public engine::Behaviour {
public:
    const std::string& Id() const { return id; }
    /// The owned-item record, or null when the player does not own the item.
    ItemModel* GetItemModel() const { return itemModel; }

    /// The rows of items that merge override it to ask for the merge.
    virtual void OnMergeButtonClicked();

protected:
    std::string id;
    ItemModel* itemModel = nullptr;
};

} // namespace game
