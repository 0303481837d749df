// The mail box: a player-mail tab (each mail with at most one attachment, taken into the inventory) and
// a system-mail tab (attachments taken all together, after which the game signs in afresh). Every
// action goes through the out-of-battle controller.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
} // namespace engine::ui

namespace game {

class UITab;

class UIPopupInbox2 : public UIPopup {
public:
    static constexpr const char* kPostRowTemplate = "List Item Post";
    static constexpr const char* kSystemPostRowTemplate = "List Item System Post";

    /// The popup of the loaded scene, or null.
    static UIPopupInbox2* Instance();

    engine::Ref<UITab> uiTab;
    engine::Ref<engine::ui::RectTransform> listParentTransform;
    std::string listItemPostPrefab = kPostRowTemplate;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::SceneObject> noItemText;
    engine::Ref<engine::ui::RectTransform> systemPostListParentTransform;
    std::string listItemSystemPostPrefab = kSystemPostRowTemplate;
    engine::Ref<engine::ui::ScrollRect> systemPostScrollRect;
    engine::Ref<engine::SceneObject> systemPostNoItemText;
    int32_t currentTabId = 0;
    /// Unix milliseconds of the device clock of the last accepted receive-all tap.
    double lastClickTimeStampMilliseconds = 0;

    /// Needs its tab: logs a warning and shows nothing.
    void Open() override;
    void OpenWithValues(int32_t tabId);
    void OnTabButtonClicked(int32_t tabId);
    /// Rebuilds the current tab's rows: the mails with at least a second left, in stored order.
    void Refresh() override;
    void OnReceiveAllButtonClick();
    /// A taken attachment lives in the device-kept records: closing asks for a sync ("InboxUpdate").
    void SetSyncInventory() { _isSyncInventory = true; }
    bool IsSyncInventory() const { return _isSyncInventory; }
    void FocusItems();
    /// Closes, refreshes the main screen and shows its right-top content.
    void Close() override;
    /// Closes and refreshes the main screen only.
    void CloseWithOutShowRightTopContent();

    /// The whole seconds a mail has left on the device clock.
    static int64_t RemainingSeconds(double expiredTime);
    /// The player-mail rows made again under `parent` from the template: one per mail with a second
    /// left, in stored order; the number made.
    static int RebuildPostRows(const engine::Ref<engine::ui::RectTransform>& parent, const std::string& prefab);

protected:
    void Awake() override;

private:
    bool baseClose();
    bool _isSyncInventory = false;
    static inline engine::Ref<UIPopupInbox2> instance_;
};

} // namespace game
