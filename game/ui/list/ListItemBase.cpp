/*
 * Logs the row's item id as the default answer to a merge click.
 */
#include "game/ui/list/ListItemBase.h"

#include "game/shell/Debug.h"

namespace game {

void ListItemBase::OnMergeButtonClicked() {
    Debug::Log("This class name is ListItemBase, this item Id is " + id + " (ListItemBase)");
}

} // namespace game
