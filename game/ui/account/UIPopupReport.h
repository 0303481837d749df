// The moderators' chat report screen: tab 0 the players recently heard in chat (a report bans one with
// the lines heard from them), tab 1 the bans in force (a cancel lifts one). Both lists show a player's
// stored chat log on request. The rights are the backend's to check.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class UITab;
class UIPopupReport;

/// A row of either list: the player's id, the shown name (the decorated chat name, or the ban's time)
/// and whether a ban holds the player.
class ListItemReport : public engine::Behaviour {
public:
    std::string id;
    bool isBanned = false;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> idText;
    engine::Ref<engine::ui::Text> stateText;
    engine::Ref<UIPopupReport> owner;

    void OnReportButton();
    void OnReportCancelButton();
    void OnChatLogButton();
};

class UIPopupReport : public UIPopup {
public:
    engine::Ref<UITab> uiTab;
    engine::Ref<engine::ui::RectTransform> userListParentTransform;
    engine::Ref<engine::ui::RectTransform> banListParentTransform;
    int currentTabId = 0;

    /// Only logs: the screen opens on a tab.
    void Open() override;
    void OpenWithValues(int tabId);
    void OnTabButtonClicked(int tabId);
    /// Rebuilds the current tab's list.
    void Refresh() override;
    /// The current list back at its top.
    void FocusItems();
    void Report(const std::string& id);
    void ReportCancel(const std::string& id);
    void ShowChatLog(const std::string& id);
};

UIPopupReport& BuildUIPopupReport(engine::SceneObject& canvas);

} // namespace game
