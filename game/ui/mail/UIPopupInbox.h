// The mail box of one list: the player's mail with the rows of the two-tab mail box, receive all and
// close; no system mail.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "game/ui/mail/UIPopupInbox2.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
} // namespace engine::ui

namespace game {

class UIPopupInbox : public UIPopup {
public:
    /// The popup of the loaded scene, or null.
    static UIPopupInbox* Instance();

    engine::Ref<engine::ui::RectTransform> listParentTransform;
    std::string listItemPostPrefab = UIPopupInbox2::kPostRowTemplate;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::SceneObject> noItemText;

    /// Rebuilds the rows: the player's mails with at least a second left.
    void Refresh() override;
    void OnReceiveAllButtonClick();
    /// Closes, refreshes the main screen and shows its right-top content.
    void Close() override;
    /// Closes and refreshes the main screen only.
    void CloseWithOutShowRightTopContent();

protected:
    void Awake() override;
    /// Once open: the rows, the list at its top, then the base's opening.
    void OnOpen() override;

private:
    bool baseClose();
    static inline engine::Ref<UIPopupInbox> instance_;
};

} // namespace game
