/*
 * Shows the titles of one group at a time as a list under a row of group tabs. The first Open
 * builds the tabs and later ones reuse them, while Refresh makes the rows and a close destroys
 * them. Touching a tab sets _selectGroupIdx, and Refresh redraws the rows, the claim button, the
 * count and the red dots from the controller's table and the live user's reward and completed
 * lists. The OutgameTitleScreens functions at the end open or refresh the popup and tell whether a
 * reward waits.
 */
#include "game/ui/titles/UIPopupNamingTitle.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/TitleNamingController.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameTitleScreens.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/common/UITab.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/titles/ListItemNamingTitle.h"

namespace game {

namespace {

TitleNamingController& Titles() { return *TitleNamingController::Instance(); }

bool Holds(const std::vector<int32_t>& list, int32_t index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}

/// The titles a group's tab shows: every title for group 0, else the group's own, in table order.
std::vector<const TitleNamingDataModel*> GroupTitles(int32_t groupIndex) {
    // The pointers lead into the controller's table, so they hold only while that table stays
    // unchanged.
    std::vector<const TitleNamingDataModel*> out;
    for (const auto& row : Titles().LstTitleNamingDataModels())
        if (groupIndex == 0 || row.GroupIndex == groupIndex) out.push_back(&row);
    return out;
}

} // namespace

void UIPopupNamingTitle::Open() {
    UIPopup::Open();
    if (UIViewMain* view = UIViewMain::Instance()) view->HideRightTopContent();
    // Tabs outlive a close but rows do not, so reopening needs Refresh to make the rows again, for
    // the group chosen last.
    if (Init) {
        Refresh();
        FocusItems();
        return;
    }
    const auto& groups = Titles().LstGroupInfo();
    for (size_t i = 0; i < groups.size(); ++i) {
        if (_selectGroupIdx < 0) _selectGroupIdx = groups[i].GroupIndex;
        if (!_tabButton || !tabParent) break;
        UITabButton& tab = _tabButton(*tabParent);
        tab.gameObject().setName(std::to_string(i));
        SetTab(static_cast<int32_t>(i), tab, groups[i]);
    }
    // Runs even when no tab could be made, so the list still fills. With no groups at all it ends
    // in a plain Refresh that shows every title.
    OnTouchTabButton(0);
    Init = true;
}

void UIPopupNamingTitle::SetTab(int32_t idx, UITabButton& tab, const TitleNamingGroupInfo& group) {
    // The handler keeps a Ref and checks it on each touch, so a touch after the popup is gone does
    // nothing.
    engine::Ref<UIPopupNamingTitle> self(*this);
    tab.Init(idx, [self](int i) {
        if (UIPopupNamingTitle* popup = self.get()) popup->OnTouchTabButton(i);
    });
    const std::string icon = "Simbol/" + group.Icon;
    // An unknown icon leaves the tab with the sprite it was made with.
    if (engine::ui::Image* image = tab.icon.get(); image && engine::ui::Sprites::IsKnown(icon))
        image->sprite = engine::ui::Sprites::Load(icon);
    SetLabel(tab.text, UiText(group.NameKey));
    // Tabs are stored in group order; RefreshRedDot pairs tab i with group i by position.
    _tabButtonList.push_back(engine::Ref<UITabButton>(tab));
    if (UITab* strip = _uiTab.get()) strip->AddTabButton(tab, false);
}

void UIPopupNamingTitle::OnTouchTabButton(int32_t idx) {
    const auto& groups = Titles().LstGroupInfo();
    // An index outside the table keeps the chosen group and the scroll position.
    if (idx < 0 || static_cast<size_t>(idx) >= groups.size()) {
        Refresh();
        return;
    }
    if (UITab* strip = _uiTab.get()) strip->OnTabButton(idx);
    // idx is a position in the group table, while rows are filtered by GroupIndex, and the two
    // numbers need not match.
    _selectGroupIdx = groups[static_cast<size_t>(idx)].GroupIndex;
    _selectTabButton = idx;
    Refresh();
    FocusItems();
}

void UIPopupNamingTitle::Refresh() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    if (!user || !listParentTransform) return;
    // Before any group is chosen the index is -1, which becomes 0 here and so lists every title.
    const auto titles = GroupTitles(std::max(_selectGroupIdx, 0));
    for (size_t i = 0; i < titles.size(); ++i) {
        // Rows are reused by position; a slot whose row has gone is filled again in place, so row
        // i keeps showing title i.
        if (i >= _listItemNamingTitles.size() || !_listItemNamingTitles[i]) {
            if (!listItemNamingTitle) break;
            ListItemNamingTitle& made = listItemNamingTitle(listParentTransform->gameObject());
            if (i >= _listItemNamingTitles.size()) _listItemNamingTitles.emplace_back(made);
            else _listItemNamingTitles[i] = engine::Ref<ListItemNamingTitle>(made);
        }
        ListItemNamingTitle& row = *_listItemNamingTitles[i];
        if (!row.gameObject().activeSelf()) row.gameObject().SetActive(true);
        row.UpdateEntity(*this, *titles[i]);
    }
    // Going from a group of 8 titles to one of 5 hides rows 5 to 7 and keeps them for a longer
    // group.
    for (size_t i = titles.size(); i < _listItemNamingTitles.size(); ++i)
        if (ListItemNamingTitle* row = _listItemNamingTitles[i].get(); row && row->gameObject().activeSelf())
            row->gameObject().SetActive(false);
    // Waiting and claimed titles both count as completed: 2 waiting and 3 claimed out of 10 give 5
    // and 10. The sum relies on a title being in only one of the two lists.
    int32_t waiting = 0, claimed = 0;
    for (const TitleNamingDataModel* title : titles) {
        waiting += Holds(user->TitleNamingRewards, title->Index) ? 1 : 0;
        claimed += Holds(user->TitleNamingComplets, title->Index) ? 1 : 0;
    }
    if (engine::ui::Button* all = _allReciveRewardButton.get()) all->SetInteractable(waiting > 0);
    SetLabel(_completCount, Format(UiText("title_titleNaming_Complete"), waiting + claimed, titles.size()));
    RefreshRedDot();
}

void UIPopupNamingTitle::RefreshRedDot() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const auto& groups = Titles().LstGroupInfo();
    // Stops at the shorter list, since tab building can end before every group has a tab.
    for (size_t i = 0; i < groups.size() && i < _tabButtonList.size(); ++i) {
        bool dot = false;
        for (const TitleNamingDataModel* title : GroupTitles(groups[i].GroupIndex))
            dot = dot || (user && Holds(user->TitleNamingRewards, title->Index));
        if (UITabButton* tab = _tabButtonList[i].get()) tab->SetRedDot(dot);
    }
}

// The callback ignores its bool and refreshes either way, so the rows follow the user's lists
// whatever the outcome.
void UIPopupNamingTitle::OnClick_AllReciveReward() {
    engine::Ref<UIPopupNamingTitle> self(*this);
    Titles().GetReward(
        [self](bool) {
            if (UIPopupNamingTitle* popup = self.get()) popup->Refresh();
        },
        -1);
}

void UIPopupNamingTitle::FocusItems() {
    if (engine::ui::RectTransform* list = listParentTransform.get()) {
        engine::Vector2 at = list->anchoredPosition;
        // Only y is reset, so the list returns to its start without moving sideways.
        at.y = 0;
        list->anchoredPosition = at;
    }
}

void UIPopupNamingTitle::Close() {
    if (!CanClose()) return;
    UIPopup::Close();
    if (UIViewMain* view = UIViewMain::Instance()) view->ShowRightTopContent();
    baseClose();
}

// Leaves hidden the main-screen content that Open hid; the caller decides when it returns.
void UIPopupNamingTitle::CloseWithOutShowRightTopContent() {
    if (!CanClose()) return;
    UIPopup::Close();
    baseClose();
}

void UIPopupNamingTitle::baseClose() {
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
    for (auto& row : _listItemNamingTitles)
        if (ListItemNamingTitle* r = row.get()) engine::Destroy(r->gameObject());
    // Without this, the next Refresh could reuse rows that are being destroyed.
    _listItemNamingTitles.clear();
}

void OutgameTitleScreens::ShowNamingTitle() {
    if (UIPopupNamingTitle* popup = uiPopupNamingTitle.get()) popup->Open();
}

void OutgameTitleScreens::RefreshNamingTitle() {
    // A hidden popup is skipped because Open refreshes it anyway, but the main menu is updated in
    // both cases.
    if (UIPopupNamingTitle* popup = uiPopupNamingTitle.get(); popup && popup->gameObject().activeInHierarchy()) popup->Refresh();
    if (UIViewMain* view = UIViewMain::Instance()) view->RefreshMenuGroup();
}

bool OutgameTitleScreens::IsRedDot() {
    // a reward waits when one of the reward numbers is the index of a title of the table
    const UserModel* user = ServerNetworkManager::LiveUser();
    if (!user) return false;
    const auto& titles = Titles().LstTitleNamingDataModels();
    return std::any_of(user->TitleNamingRewards.begin(), user->TitleNamingRewards.end(), [&titles](int32_t reward) {
        return std::any_of(titles.begin(), titles.end(), [reward](const TitleNamingDataModel& t) { return t.Index == reward; });
    });
}

} // namespace game
