#include "game/ui/guild/UIPopupRanking.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Debug.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Title, STAGE / ARENA / SEASON tab buttons and close; one column of rows (position, name, score); the
// player's own line at the foot.
UIPopupRanking& BuildUIPopupRanking(engine::SceneObject& canvas) {
    using namespace layout;
    namespace ui = engine::ui;
    ui::RectTransform& root = Box("Ranking Popup", &canvas, {1100, 900});
    Fill(root, kPanel);
    engine::SceneObject* o = &root.gameObject();
    auto& popup = o->AddComponent<UIPopupRanking>();
    Label("Title Text", o, {800, 70}, {0, 400}, 44).SetText("RANKING");
    const char* tabs[] = {"STAGE", "ARENA", "SEASON"};
    for (int i = 0; i < 3; ++i) {
        ui::Text* label = nullptr;
        LabelledButton(std::string(tabs[i]) + " Tab Button", o, {-300 + 250.0f * i, 320}, label, {220, 70})
            .onClick.AddListener(popup, [&popup, i] { popup.OnTabButtonClicked(i); });
        label->SetText(tabs[i]);
    }
    ui::Text* label = nullptr;
    LabelledButton("Close Button", o, {480, 400}, label, {80, 70}).onClick.AddListener(popup, [&popup] { popup.Close(); });
    label->SetText("X");
    // the rows scroll between the tabs and the player's own line
    ui::ScrollRect& rows = ScrollList("Ranking List", o, {1000, 560}, {0, -20}, 4);
    popup.listParent = engine::Ref<ui::RectTransform>(*rows.content.get());
    popup.myRankingText = engine::Ref<ui::Text>(Label("My Ranking Text", o, {1000, 60}, {0, -360}, 30));
    o->SetActive(false);
    UIPopupRanking::instance = engine::Ref<UIPopupRanking>(popup);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------

void ShowRankingPopup() {
    if (UIPopupRanking* popup = UIPopupRanking::instance.get()) popup->OpenWithValues(0);
}

void UIPopupRanking::Open() { Debug::LogWarning("UIPopupRanking shouldn't be open without parameters"); }

void UIPopupRanking::OpenWithValues(int tabId) {
    UIPopup::Open();
    OnTabButtonClicked(tabId);
}

void UIPopupRanking::OnTabButtonClicked(int tabId) {
    currentTabId = tabId < 0 || tabId > 2 ? 0 : tabId;
    Refresh();
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes) return;
    engine::Ref<UIPopupRanking> self(*this);
    const int asked = currentTabId;
    modes->RefreshRanking(
        asked,
        [self, asked] {
            if (UIPopupRanking* p = self.get(); p && p->currentTabId == asked) p->Refresh();
        },
        {});
}

void UIPopupRanking::Refresh() {
    namespace ui = engine::ui;
    if (ui::RectTransform* list = listParent.get())
        for (const auto& child : list->gameObject().children())
            if (!child->IsDestroyed()) engine::Destroy(*child);
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    const RankingModel& board = currentTabId == 0 ? live->StageRank() : currentTabId == 1 ? live->arenaRank : live->totalArenaRank;
    auto line = [](const ArenaRankModel& row) {
        return std::to_string(row.position) + ". " + row.name + "  " + std::to_string(row.score);
    };
    if (ui::RectTransform* list = listParent.get())
        for (const ArenaRankModel& row : board.RankingList) {
            ui::RectTransform& rect = layout::Box("Row", &list->gameObject(), {1000, 50});
            layout::Label("Text", &rect.gameObject(), {980, 50}, {}, 26, ui::TextAnchor::MiddleLeft).SetText(line(row));
        }
    SetLabel(myRankingText, board.MyRankingModel.position > 0 ? line(board.MyRankingModel) : std::string("-"));
}

} // namespace game
