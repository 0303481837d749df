/*
 * Lists the players of one tower floor by name. OpenWithValues stores the floor number, and
 * Refresh then builds both the title and the rows from it, so the number must be set first. The
 * players come from the live backend client, the cap on their count from the live setting. After
 * the rows are built, FocusItems scrolls the list back to its top.
 */
#include "game/ui/modes/UIPopupTowerPlayer.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/model/SettingModel.h"
#include "game/model/TowerModel.h"
#include "game/shell/Debug.h"
#include "game/ui/UiText.h"
#include "game/ui/common/RankRowText.h"
#include "game/ui/popup/UIPopupGenericInfo.h"

namespace game {

void ListItemTowerPlayer::UpdateEntity(const std::string& nickname, const std::string& titleNaming) {
    if (engine::ui::Text* text = nicknameText.get()) text->SetText(NameWithTitle(text->fontSize, titleNaming, nickname));
}

void UIPopupTowerPlayer::OpenWithValues(int32_t floorIndex) {
    UIPopup::Open();
    currentFloor = floorIndex;
    Refresh();
    FocusItems();
}

void UIPopupTowerPlayer::Open() { Debug::LogWarning("UIPopupTowerPlayer shouldn't be open without parameters"); }

void UIPopupTowerPlayer::Refresh() {
    engine::ui::RectTransform* parent = userListParentTransform.get();
    // The old rows go before the checks below, so an early return leaves an empty list under the
    // new title and not the players of the floor shown before.
    if (parent)
        for (const auto& child : parent->gameObject().children())
            if (!child->IsDestroyed()) engine::Destroy(*child);
    SetLabel(titleText, UiText("button_tower") + " " + std::to_string(currentFloor) + "F");
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Floors count from 1 and the list from 0: floor 3 reads index 2. Floor 0, or one beyond the
    // list, gets no rows.
    if (!live || !parent || !rowTemplate || currentFloor < 1 || static_cast<size_t>(currentFloor) > live->TowerFloorPlayers.size())
        return;
    const TowerFloorModel& floor = live->TowerFloorPlayers[static_cast<size_t>(currentFloor - 1)];
    // the floor shows no more players than its share of the tower (a share below 0 caps nothing)
    const size_t at = static_cast<size_t>(currentFloor - 1);
    // Without a setting, or with fewer sizes than floors, the size is -1 and the loop runs
    // uncapped.
    const int32_t size = setting && at < setting->TowerSizes.size() ? setting->TowerSizes[at] : -1;
    size_t shown = 0;
    for (const auto& [id, user] : floor.CurrentPlayers) {
        // With a size of 2 and five players the loop stops before the third row; a size of 0 shows
        // nobody.
        if (size >= 0 && shown >= static_cast<size_t>(size)) break;
        const std::string title =
            ServerNetworkManager_Arena::GetTitleNamingInTags(ServerNetworkManager_Arena::TagTexts(user.Tags));
        rowTemplate(parent->gameObject()).UpdateEntity(user.DisplayName, title);
        ++shown;
    }
}

void UIPopupTowerPlayer::FocusItems() { StartCoroutine(FocusListToTop(userListParentTransform)); }

} // namespace game
