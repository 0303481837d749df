#include "game/ui/modes/UIPopupTowerPlayer.h"

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/model/TowerModel.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

constexpr engine::Vector2 kRowSize{600, 44};

} // namespace

void UIPopupTowerPlayer::OpenWithValues(const TowerFloorModel& floorModel) {
    UIPopup::Open();
    floor = floorModel.Floor;
    SetLabel(titleText, Format("{0}F", floorModel.Floor));
    engine::ui::RectTransform* parent = listParent.get();
    if (!parent) return;
    for (const auto& child : parent->gameObject().children())
        if (!child->IsDestroyed()) engine::Destroy(*child);
    const auto count = static_cast<float>(floorModel.CurrentPlayers.size());
    float y = (count - 1) * kRowSize.y / 2;
    for (const auto& [id, user] : floorModel.CurrentPlayers) {
        const std::string title =
            ServerNetworkManager_Arena::GetTitleNamingInTags(ServerNetworkManager_Arena::TagTexts(user.Tags));
        engine::ui::RectTransform& box = layout::Box("Player Row", &parent->gameObject(), kRowSize, {0, y});
        layout::Fill(box, {0.18f, 0.18f, 0.24f, 1}).raycastTarget = false;
        engine::ui::Text& label = layout::Label("Row Text", &box.gameObject(), kRowSize, {}, 26);
        label.raycastTarget = false;
        label.SetText(title.empty() ? user.DisplayName : Format("[{0}] {1}", title, user.DisplayName));
        y -= kRowSize.y;
    }
}

void UIPopupTowerPlayer::Open() { Debug::LogWarning("UIPopupTowerPlayer shouldn't be open without parameters"); }

} // namespace game
