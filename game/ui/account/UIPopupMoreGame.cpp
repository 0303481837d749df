/*
 * Builds a popup that advertises other games and fills it with pictures MoreManager has as files
 * on disk. The builder creates empty images and buttons; Open works out the grid spacing and calls
 * Refresh, which gives each cell its picture, package and installed mark and then dresses the
 * background and buttons. Pictures go through loadTextureFromFile, which leaves an image as it was
 * when its file cannot be used. A click on a cell opens the page of the package that Refresh
 * stored there.
 */
#include "game/ui/account/UIPopupMoreGame.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/MoreManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

// The list area and cell size fix the gaps that Open computes: six cells across take 1320 of 1500,
// two cells down take 520 of 620. Larger cells could make the spacing negative.
constexpr engine::Vector2 kListArea{1500, 620};
constexpr engine::Vector2 kCell{220, 260};

// An image that takes touches, for the pictures and icon buttons of the list.
engine::ui::Image& TouchImage(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                              engine::Vector2 position) {
    engine::ui::RectTransform& rect = layout::Box(name, parent, size, position);
    return rect.gameObject().AddComponent<engine::ui::Image>();
}

} // namespace

// ---- layout --------------------------------------------------------------------------------------------
// The background picture with its title, the grid of twelve games, and the close, more and start buttons.
UIPopupMoreGame& BuildUIPopupMoreGame(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupMoreGame>(canvas, "More Game Popup", {1700, 960});
    engine::SceneObject* o = &popup.gameObject();
    popup.backgroundImage = engine::Ref<engine::ui::Image>(TouchImage("Background Image", o, {1700, 960}, {0, 0}));
    Label("Title Text", o, {1200, 80}, {0, 420}, 44).SetText(UiText("title_more_game"));

    engine::ui::RectTransform& list = Box("More Game List", o, kListArea, {0, 40});
    auto& grid = list.gameObject().AddComponent<engine::ui::GridLayoutGroup>();
    grid.cellSize = kCell;
    grid.constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    // Open counts on six columns and two rows in its spacing formula, so a change here or in the
    // number of cells must be made there as well.
    grid.constraintCount = 6;
    grid.padding = {0, 0, 20, 20};
    popup.gridLayoutGroup = engine::Ref<engine::ui::GridLayoutGroup>(grid);
    popup.moreGameListParentTransform = engine::Ref<engine::ui::RectTransform>(list);
    for (size_t i = 0; i < UIPopupMoreGame::kRows; ++i) {
        engine::ui::RectTransform& cell = Box("More Game Item " + std::to_string(i), &list.gameObject(), kCell);
        engine::SceneObject* c = &cell.gameObject();
        auto& item = c->AddComponent<ListItemMoreGame>();
        item.shadowImage = engine::Ref<engine::ui::Image>(TouchImage("Shadow Image", c, kCell, {0, 0}));
        item.iconImage = engine::Ref<engine::ui::Image>(TouchImage("Icon Image", c, {200, 200}, {0, 20}));
        item.gotItImage = engine::Ref<engine::ui::Image>(TouchImage("Got It Image", c, {120, 60}, {0, -100}));
        auto& button = c->AddComponent<engine::ui::Button>();
        // The listener belongs to the item and not to the popup, and captures that cell's own
        // item, so each button opens its own game.
        button.onClick.AddListener(item, [&item] { item.OnItemClick(); });
        popup.moreGameList[i] = engine::Ref<ListItemMoreGame>(item);
    }

    auto iconButton = [o](const std::string& name, engine::Vector2 size, engine::Vector2 position) -> engine::ui::Button& {
        engine::ui::Image& image = TouchImage(name, o, size, position);
        return image.gameObject().AddComponent<engine::ui::Button>();
    };
    engine::ui::Button& close = iconButton("Close Button", {90, 90}, {790, 420});
    close.onClick.AddListener(popup, [&popup] { popup.Close(); });
    // The icon is the Image that iconButton put on the same object as the button, so GetComponent
    // finds it and the result can be dereferenced directly.
    popup.closeButtonIcon = engine::Ref<engine::ui::Image>(*close.gameObject().GetComponent<engine::ui::Image>());
    engine::ui::Button& more = iconButton("More Button", {360, 110}, {-220, -380});
    more.onClick.AddListener(popup, [&popup] { popup.OnMoreButtonClicked(); });
    popup.moreButtonIcon = engine::Ref<engine::ui::Image>(*more.gameObject().GetComponent<engine::ui::Image>());
    engine::ui::Button& start = iconButton("Start Button", {360, 110}, {220, -380});
    start.onClick.AddListener(popup, [&popup] { popup.OnStartButtonClicked(); });
    popup.startButtonIcon = engine::Ref<engine::ui::Image>(*start.gameObject().GetComponent<engine::ui::Image>());
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------

void ListItemMoreGame::OnItemClick() {
    // A cell that has not been given a package, such as before the first successful Refresh,
    // ignores clicks.
    if (!packageInfo.empty()) MoreManager::openMoregameUrl(packageInfo);
}

void UIPopupMoreGame::Open() {
    UIPopup::Open();
    engine::ui::GridLayoutGroup* grid = gridLayoutGroup.get();
    engine::ui::RectTransform* area = moreGameListParentTransform.get();
    if (grid && area) {
        const engine::Vector2 size = area->sizeDelta;
        // Spreads the room left by the cells over the gaps: five between six columns, one between
        // two rows. With the builder's sizes that is (1500 - 1320) / 5 = 36 across and 620 - 520 -
        // 20 - 20 = 60 down.
        grid->spacing = {(size.x - 6 * grid->cellSize.x) / 5,
                         size.y - 2 * grid->cellSize.y - grid->padding->bottom - grid->padding->top};
    }
    // Runs on each opening, so changes in the icon list or in the installed games show up the next
    // time the popup opens.
    Refresh();
}

// Returns false and leaves the image untouched for an empty path, a file that does not exist or is
// empty, or content that does not look like an image. The error_code overloads report file system
// trouble without throwing.
bool UIPopupMoreGame::loadTextureFromFile(engine::ui::Image& image, const std::filesystem::path& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) == 0)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::string head(16, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cuts the buffer to the bytes really read, so a 10-byte file is judged by 10 bytes and not by
    // the zeros behind them. A file that could not be opened gives an empty head.
    head.resize(static_cast<size_t>(in.gcount()));
    if (!MoreManager::LooksLikeImage(head)) return false;
    image.sprite = engine::ui::Sprite{path.string()};
    return true;
}

void UIPopupMoreGame::Refresh() {
    MoreManager* more = MoreManager::Instance();
    std::array<MoreManager::IconInfo, MoreManager::kIconSlots> icons;
    MoreManager::MoreEtcImgInfo images;
    // Without a manager or a list everything stays as it is, including the packages and pictures
    // of an earlier Refresh.
    if (!more || !more->getIconlist(icons, images)) return;
    // Bounded by both the cells and the icon slots, as the two counts are separate constants.
    for (size_t i = 0; i < kRows && i < icons.size(); ++i) {
        ListItemMoreGame* row = moreGameList[i].get();
        if (!row) continue;
        if (engine::ui::Image* shadow = row->shadowImage.get()) loadTextureFromFile(*shadow, images.strBtnbackfile);
        // Stored whether or not the icon picture loads, so the cell can be clicked even without
        // its picture.
        row->packageInfo = icons[i].strPackage;
        engine::ui::Image* icon = row->iconImage.get();
        if (icon) loadTextureFromFile(*icon, icons[i].strImgfile);
        const bool installed = icons[i].nExist == 1;
        // Alpha is set in both cases, so a game that has been removed since the last Refresh goes
        // back to full strength.
        if (icon) icon->SetAlpha(installed ? kInstalledAlpha : 1.0f);
        if (engine::ui::Image* gotIt = row->gotItImage.get()) {
            // The mark is switched off as well as on, since the cells are reused on each opening;
            // its picture is loaded only when it will be seen.
            gotIt->SetEnabled(installed);
            if (installed) loadTextureFromFile(*gotIt, images.strGotitfile);
        }
    }
    if (engine::ui::Image* image = backgroundImage.get()) loadTextureFromFile(*image, images.strBackgroundfile);
    if (engine::ui::Image* image = closeButtonIcon.get()) loadTextureFromFile(*image, images.strXbtnfile);
    if (engine::ui::Image* image = moreButtonIcon.get()) loadTextureFromFile(*image, images.strMorebtnfile);
    if (engine::ui::Image* image = startButtonIcon.get()) loadTextureFromFile(*image, images.strStartbtnfile);
}

void UIPopupMoreGame::OnMoreButtonClicked() { MoreManager::openMoregameDeveloperPage(); }

void UIPopupMoreGame::OnStartButtonClicked() { Close(); }

} // namespace game
