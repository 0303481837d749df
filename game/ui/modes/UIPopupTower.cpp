#include "game/ui/modes/UIPopupTower.h"

#include <chrono>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Format.h"
#include "game/shell/Timer.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

constexpr engine::Vector2 kRowSize{640, 40};

void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button && button->gameObject().activeSelf() != shown) button->gameObject().SetActive(shown);
}

} // namespace

void UIPopupTower::Refresh() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    const TowerModel& tower = live->myTowerData;
    SetLabel(floorText, tower.IsDeployed ? Format("FLOOR {0}", tower.Floor) : std::string("NOT DEPLOYED"));
    SetLabel(collectedText, tower.IsDeployed ? Format("GEM {0}  FEATHER {1}  STONE {2}",
                                                      static_cast<int64_t>(tower.CollectedGems),
                                                      static_cast<int64_t>(tower.CollectedFeathers),
                                                      static_cast<int64_t>(tower.CollectedLatentAbilityStones))
                                             : std::string());
    const auto left = static_cast<int64_t>(tower.SecondLeft > 0 ? tower.SecondLeft : 0);
    SetLabel(timeLeftText, tower.IsDeployed ? Format("{0:00}:{1:00}:{2:00}", left / 3600, left / 60 % 60, left % 60)
                                            : std::string());
    const auto floors = static_cast<int32_t>(live->TowerFloorPlayers.size());
    SetShown(deployButton, !tower.IsDeployed);
    // a challenge needs a floor above
    SetShown(challengeButton, tower.IsDeployed && !tower.IsCompleted && tower.Floor < floors);
    SetShown(retreatButton, tower.IsDeployed);
}

void UIPopupTower::RefreshFloors() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    engine::ui::RectTransform* parent = listParent.get();
    if (!live || !parent) return;
    for (const auto& child : parent->gameObject().children())
        if (!child->IsDestroyed()) engine::Destroy(*child);
    const auto& floors = live->TowerFloorPlayers;
    const int32_t mine = live->myTowerData.IsDeployed ? live->myTowerData.Floor : 0;
    const float top = static_cast<float>(floors.size() - (floors.empty() ? 0 : 1)) * kRowSize.y / 2;
    for (size_t i = floors.size(); i-- > 0;) {
        const TowerFloorModel& floor = floors[i];
        const float y = top - static_cast<float>(floors.size() - 1 - i) * kRowSize.y;
        // a row's tap shows the floor's players
        engine::ui::Text* caption = nullptr;
        engine::ui::Button& row = layout::LabelledButton(Format("Floor Row {0}", floor.Floor), &parent->gameObject(),
                                                         {0, y}, caption, kRowSize);
        caption->gameObject().SetActive(false);
        const bool here = floor.Floor == mine;
        if (auto* image = row.gameObject().GetComponent<engine::ui::Image>())
            image->color = here ? engine::Color{0.45f, 0.35f, 0.1f, 1} : engine::Color{0.18f, 0.18f, 0.24f, 1};
        const int32_t number = floor.Floor;
        row.onClick.AddListener(*this, [number] {
            if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->ShowTowerPlayerPopup(number);
        });
        engine::ui::RectTransform& box = *row.gameObject().GetComponent<engine::ui::RectTransform>();
        const auto held = static_cast<int64_t>(floor.CurrentPlayers.size());
        const std::string places = floor.MaxAllowedPlayersNumber < 0
                                       ? Format("{0}", held)
                                       : Format("{0}/{1}", held, floor.MaxAllowedPlayersNumber);
        engine::ui::Text& label = layout::Label("Row Text", &box.gameObject(), kRowSize, {}, 24);
        label.raycastTarget = false;
        label.SetText(Format("{0}F  {1}{2}", floor.Floor, places, here ? std::string("  YOU") : std::string()));
    }
    Refresh();
}

bool UIPopupTower::InCooldown() const {
    OutgameController* controller = OutgameController::Instance();
    return !controller || controller->IsNetworkCooldown(controller->TimeTowerFunction);
}

void UIPopupTower::OnDeployButtonClicked() {
    if (InCooldown()) return;
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->DeployTower();
}

void UIPopupTower::OnChallengeButtonClicked() {
    if (InCooldown()) return;
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->GetTowerOpponentAndTryBattle();
}

void UIPopupTower::OnRetreatButtonClicked() {
    if (InCooldown()) return;
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->RetreatTower();
}

void UIPopupTower::OnRefreshButtonClicked() {
    if (InCooldown()) return;
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->RefreshTower();
}

void UIPopupTower::OnPopupCloseCompleted() {
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes) return;
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(Timer::NowUTC().time_since_epoch()).count();
    modes->LastCloseTowerPopupTimeStampMinute(static_cast<double>(minutes));
}

} // namespace game
