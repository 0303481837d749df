// The naming titles by group on tabs (group 0 holds every title), each a row with its progress and
// reward; claims one reward or every waiting one of the group, and wears or takes off a claimed title.
// Claims and the worn title are the controller's; the server pays and wears.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ListItemNamingTitle;
class UITab;
class UITabButton;
struct TitleNamingGroupInfo;

class UIPopupNamingTitle : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;

    UIPopupNamingTitle() { addBackground = true; }

    /// Makes a tab button under the parent (the template's).
    std::function<UITabButton&(engine::SceneObject& parent)> _tabButton;
    Ref<engine::SceneObject> tabParent;
    std::vector<Ref<UITabButton>> _tabButtonList;
    Ref<UITab> _uiTab;
    Ref<engine::ui::RectTransform> listParentTransform;
    /// Makes a row under the list.
    std::function<ListItemNamingTitle&(engine::SceneObject& parent)> listItemNamingTitle;
    Ref<engine::ui::Button> _allReciveRewardButton;
    Ref<engine::ui::Text> _completCount;
    std::vector<Ref<ListItemNamingTitle>> _listItemNamingTitles;
    int32_t _selectGroupIdx = -1;
    int32_t _selectTabButton = 0;
    bool Init = false;

    void Open() override;
    void SetTab(int32_t idx, UITabButton& tab, const TitleNamingGroupInfo& group);
    void OnTouchTabButton(int32_t idx);
    void Refresh() override;
    void RefreshRedDot();
    void OnClick_AllReciveReward();
    void FocusItems();
    void Close() override;
    void CloseWithOutShowRightTopContent();

private:
    void baseClose();
};

} // namespace game
