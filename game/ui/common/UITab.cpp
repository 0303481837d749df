/*
 * Switches tab contents and restyles tab buttons by index. A click passes the index given to Init
 * to the callback; the strip does not connect the two itself, so the callback has to lead to
 * OnTabButton.
 */
#include "game/ui/common/UITab.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

void Look(const UITab::TabButton& button, const std::string& sprite, engine::Color color,
          const std::optional<engine::Color>& backgroundColor) {
    if (engine::ui::Image* background = button.background.get()) {
        background->SetSprite(sprite);
        // Without a colour the background keeps its current one; text and icon are tinted
        // regardless.
        if (backgroundColor) background->color = *backgroundColor;
    }
    if (engine::ui::Text* text = button.text.get()) text->color = color;
    if (engine::ui::Image* icon = button.icon.get()) icon->color = color;
}

} // namespace

void UITabButton::Init(int idx, std::function<void(int)> clickCallback) {
    _idx = idx;
    _clickCallback = std::move(clickCallback);
}

void UITabButton::OnTouchClick() {
    if (_clickCallback) _clickCallback(_idx);
}

void UITabButton::SetRedDot(bool active) {
    if (engine::ui::Image* dot = RedDot.get()) dot->gameObject().SetActive(active);
}

void UITabButton::Start() {
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.AddListener(*this, [this] { OnTouchClick(); });
}

void UITab::OnTabButton(int buttonId) {
    for (size_t i = 0; i < tabContents.size(); ++i)
        if (engine::SceneObject* content = tabContents[i].get())
            content->SetActive(static_cast<int>(i) == buttonId);
    // All buttons are reset before the chosen one is styled over that. An index such as -1 leaves
    // none chosen and hides all contents.
    for (const TabButton& button : tabButtons) Look(button, unSelectedSprite, unSelectedColor, unSelectedBackgroundColor);
    if (TabButton* chosen = GetTabButton(buttonId)) Look(*chosen, selectedSprite, selectedColor, selectedBackgroundColor);
}

void UITab::AddTabButton(UITabButton& tabButton, bool isAddtabContents) {
    // Copies the references as they are now, so the button's parts must be assigned beforehand.
    tabButtons.push_back({tabButton.background, tabButton.text, tabButton.icon});
    // Contents pair with buttons by position, so earlier buttons need their entries first.
    if (isAddtabContents) tabContents.emplace_back(tabButton.gameObject());
}

// The pointer goes into the vector, so adding a tab can invalidate it.
UITab::TabButton* UITab::GetTabButton(int idx) {
    if (idx < 0 || idx >= GetTabButtonsCount()) return nullptr;
    return &tabButtons[static_cast<size_t>(idx)];
}

} // namespace game
