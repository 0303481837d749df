// The grid of the maker's other games from the cross-promotion's downloads: twelve rows, each opening
// its game's store page; the more button opens the maker's page, the start button closes the screen.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class GridLayoutGroup;
class Image;
class RectTransform;
} // namespace engine::ui

namespace game {

class ListItemMoreGame : public engine::Behaviour {
public:
    std::string packageInfo;
    engine::Ref<engine::ui::Image> shadowImage;
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Image> gotItImage;

    /// The store page of its game.
    void OnItemClick();
};

class UIPopupMoreGame : public UIPopup {
public:
    static constexpr size_t kRows = 12;
    /// The alpha of an installed game's icon.
    static constexpr float kInstalledAlpha = 0.2941f;

    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Image> closeButtonIcon;
    engine::Ref<engine::ui::Image> moreButtonIcon;
    engine::Ref<engine::ui::Image> startButtonIcon;
    engine::Ref<engine::ui::GridLayoutGroup> gridLayoutGroup;
    engine::Ref<engine::ui::RectTransform> moreGameListParentTransform;
    std::array<engine::Ref<ListItemMoreGame>, kRows> moreGameList;

    /// Spreads the grid over six columns and two rows, then Refresh.
    void Open() override;
    /// Rebinds the rows and the images to the cross-promotion's list; an empty list leaves them unbound.
    void Refresh() override;
    /// The picture of a non-empty image file; false (the image keeps its sprite) otherwise.
    static bool loadTextureFromFile(engine::ui::Image& image, const std::filesystem::path& path);
    void OnMoreButtonClicked();
    void OnStartButtonClicked();
};

UIPopupMoreGame& BuildUIPopupMoreGame(engine::SceneObject& canvas);

} // namespace game
