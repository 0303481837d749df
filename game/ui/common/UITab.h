// A tab strip: one content object per tab, the chosen button marked by sprite and colour; and the tab
// button, which reports its index when clicked and can show a red dot.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class UITabButton : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> RedDot;

    void Init(int idx, std::function<void(int)> clickCallback);
    /// Calls the click callback with the index when one is set.
    void OnTouchClick();
    /// Shows or hides the red dot when the button has one.
    void SetRedDot(bool active);
    int idx() const { return _idx; }

protected:
    /// Listens to its own button's clicks.
    void Start() override;

private:
    std::function<void(int)> _clickCallback;
    int _idx = 0;
};

class UITab : public engine::Behaviour {
public:
    struct TabButton {
        engine::Ref<engine::ui::Image> background;
        engine::Ref<engine::ui::Text> text;
        /// May be none.
        engine::Ref<engine::ui::Image> icon;
    };

    std::string selectedSprite;
    std::string unSelectedSprite;
    engine::Color selectedColor = engine::Color::white();
    engine::Color unSelectedColor = engine::Color::white();
    /// The buttons' own colours, chosen and not, where no sprite marks the chosen one (the flat look);
    /// none leaves the backgrounds as they are.
    std::optional<engine::Color> selectedBackgroundColor, unSelectedBackgroundColor;
    std::vector<TabButton> tabButtons;
    /// One per tab, in the buttons' order; empty when the strip switches no contents.
    std::vector<engine::Ref<engine::SceneObject>> tabContents;

    /// Shows content `buttonId` only and marks its button as chosen.
    void OnTabButton(int buttonId);
    /// Registers a tab button made at run time, with its own object as the tab's content when asked.
    void AddTabButton(UITabButton& tabButton, bool isAddtabContents);
    int GetTabButtonsCount() const { return static_cast<int>(tabButtons.size()); }
    /// The entry, or null when idx is negative or not below the count.
    TabButton* GetTabButton(int idx);
};

} // namespace game
