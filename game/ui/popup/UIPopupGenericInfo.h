// A scrolling information text under the title "title_alert": the info buttons' explanations and a
// fetched chat log.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupGenericInfo : public UIPopup {
public:
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> contentText;
    /// The content rectangle inside the scroll view; its parent carries the scroll view.
    engine::Ref<engine::ui::RectTransform> listParent;

    void OpenWithValues(const std::string& text);
    /// The information text is needed: this only warns.
    void Open() override;
    /// Puts the list back to its top once the layout has been rebuilt.
    void FocusItems();
};

/// The focus routine of the scrolling popups: unrestricted movement for one frame, then elastic again,
/// the layout rebuilt and the content's anchored y set to 0.
engine::Routine FocusListToTop(engine::Ref<engine::ui::RectTransform> content);

} // namespace game
