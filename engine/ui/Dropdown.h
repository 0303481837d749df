// A dropdown: a list of options with one chosen, shown in a caption. A click opens the list below the
// dropdown over everything else (with a blocker behind it that closes it); choosing an option sets the
// value and closes the list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::optional<Sprite> image;
    };

    Ref<Text> captionText;
    Ref<Image> captionImage;
    std::vector<OptionData> options;
    /// Height of one row of the open list, in canvas units.
    float itemHeight = 60;
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    /// Clamped to the options (0 when there are none); listeners hear of a change.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();
    /// Shows the chosen option in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    /// The open list's rows (for tests and the dump), empty when closed.
    std::vector<SceneObject*> ListItems() const;

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
    int value_ = 0;
};

} // namespace engine::ui
