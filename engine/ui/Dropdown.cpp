/*
 * Keeps the chosen index within the options, mirrors it in the caption and builds the open list
 * from new UI objects at each Show. The list and its blocker are canvases with their own sort
 * order, and their buttons call back into Hide and SetValue. Whether the dropdown is open is known
 * only from list_, so Hide clears it along with the objects.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// The blocker takes one less, 29999, which puts it directly under the list.
constexpr int kListOrder = 30000;
}

void Dropdown::Set(int v, bool notify) {
    int count = static_cast<int>(options.size());
    v = count == 0 ? 0 : std::clamp(v, 0, count - 1);
    if (v == value_) {
        // The index is the same, but the option's text or image may have been edited, so the
        // caption is still brought up to date.
        RefreshShownValue();
        return;
    }
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, std::nullopt});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Written directly instead of through Set, so listeners do not hear of this reset.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // options is public and may have shrunk since value_ was set; an index past the end empties
    // the caption instead of reading out of range.
    const OptionData* o = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
    if (Text* t = captionText.get()) t->text = o ? o->text : std::string();
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : std::nullopt;
        i->SetEnabled(i->sprite.has_value());
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndInteractable()) return;
    Canvas* c = CanvasInParent(&gameObject());
    Canvas* root = c ? c->rootCanvas() : nullptr;
    if (!root) return;

    // Behind the list, over everything else: a press there closes the list.
    auto& blocker = CreateUiObject("Blocker", &root->gameObject());
    blocker.StretchToParent();
    auto& bc = blocker.gameObject().AddComponent<Canvas>();
    bc.overrideSorting = true;
    bc.sortOrder = kListOrder - 1;
    // Hits are collected from graphics only, so the blocker needs one even though it shows
    // nothing.
    blocker.gameObject().AddComponent<Image>().color = Color::clear();
    blocker.gameObject().AddComponent<Button>().onClick.AddListener(*this, [this] { Hide(); });
    blocker_ = &blocker.gameObject();

    auto& list = CreateUiObject("Dropdown List", &gameObject());
    // Stretched along the dropdown's bottom edge with the pivot at the list's own top, so it hangs
    // below at the same width; 3 options of height 60 make it 180 high.
    list.anchorMin = {0, 0};
    list.anchorMax = {1, 0};
    list.pivot = {0.5f, 1};
    list.sizeDelta = {0, itemHeight * static_cast<float>(options.size())};
    auto& lc = list.gameObject().AddComponent<Canvas>();
    lc.overrideSorting = true;
    lc.sortOrder = kListOrder;
    list.gameObject().AddComponent<Image>();
    list_ = &list.gameObject();
    for (size_t i = 0; i < options.size(); ++i) {
        auto& item = CreateUiObject("Item " + std::to_string(i) + ": " + options[i].text, &list.gameObject());
        item.anchorMin = {0, 1};
        item.anchorMax = {1, 1};
        item.pivot = {0.5f, 1};
        item.sizeDelta = {0, itemHeight};
        // Rows are placed down from the list's top edge: with a height of 60, row 2 sits at -120.
        item.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        auto& image = item.gameObject().AddComponent<Image>();
        auto& button = item.gameObject().AddComponent<Button>();
        button.targetGraphic = &image;
        int index = static_cast<int>(i);
        button.onClick.AddListener(*this, [this, index] {
            // Closed first, so that listeners called by SetValue already find the dropdown
            // collapsed.
            Hide();
            SetValue(index);
        });
        auto& label = CreateUiObject("Item Label", &item.gameObject());
        label.StretchToParent();
        auto& text = label.gameObject().AddComponent<Text>();
        text.text = options[i].text;
        text.alignment = TextAnchor::MiddleLeft;
        if (Text* caption = captionText.get()) {
            text.font = caption->font;
            text.fontSize = caption->fontSize;
        }
    }
}

void Dropdown::Hide() {
    if (SceneObject* l = list_.get()) Destroy(l);
    if (SceneObject* b = blocker_.get()) Destroy(b);
    // Cleared here so that IsExpanded is false as soon as Hide returns and a second Hide does
    // nothing.
    list_.reset();
    blocker_.reset();
}

std::vector<SceneObject*> Dropdown::ListItems() const {
    std::vector<SceneObject*> out;
    if (SceneObject* l = list_.get())
        for (size_t i = 0; i < l->childCount(); ++i) out.push_back(l->GetChild(i));
    return out;
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The blocker sits under the root canvas, not under this object, so it would stay up and keep
    // taking presses if the dropdown were hidden while open.
    Hide();
}

} // namespace engine::ui
