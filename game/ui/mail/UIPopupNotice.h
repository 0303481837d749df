// The notice board: the title news as a list of titles with their dates and a "new" badge on recent
// ones, and the body of the selected one. Opening it marks the newest notice as read.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupNotice : public UIPopup {
public:
    static constexpr const char* kRowTemplate = "List Item Notice";
    static constexpr const char* kLastReadKey = "last_read_notice_time_stamp";
    /// A notice is new within this many seconds of the device clock, either way.
    static constexpr double kNewSeconds = 259200;

    /// The popup of the loaded scene, or null.
    static UIPopupNotice* Instance();

    engine::Ref<engine::ui::RectTransform> noticeListParentTransform;
    std::string listItemNoticePrefab = kRowTemplate;
    /// The body's scrolling area; its content is moved back to the top.
    engine::Ref<engine::ui::RectTransform> contentParent;
    engine::Ref<engine::ui::Text> contentTitle;
    std::string selectedId;

    /// Selects the newest notice, refreshes and scrolls the body to the top.
    void Open() override;
    void Refresh() override;
    void SelectNotice(const std::string& id);
    void FocusItems();
    void Close() override;

protected:
    void Awake() override;

private:
    static inline engine::Ref<UIPopupNotice> instance_;
};

class ListItemNotice : public engine::Behaviour {
public:
    /// Unselected, selected.
    std::vector<std::string> backgroundSpriteList;
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> dateText;
    engine::Ref<engine::SceneObject> newBdage;
    engine::Ref<engine::ui::Button> listItemButton;
    std::string noticeId;

    void UpdateEntity(const std::string& id, const std::string& date, const std::string& title, bool isNew, bool isSelected);
    /// Selects this notice in the open notice board; nothing without one.
    void OnListItemClicked();
};

} // namespace game
