/*
 * Builds and runs the growth support screen, where data flows one way. Open decides which tabs to
 * offer, SelectTab records the chosen one, and Refresh rebuilds the rows from the backend's lists.
 * Tab t, counted from 0, owns packages 2t + 1 and 2t + 2, and package number 0 stands for the free
 * track. Each row keeps the stage, page and ownership it was last given, and its buttons act on
 * those stored values, so a row shows a new state only after another Refresh.
 */
#include "game/ui/reward/UIPopupGrowthSupport2.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameRewards.h"
#include "game/shell/AnalyticsController.h"
#include "game/shell/Format.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Package numbers start at 1 and run on across tabs: tab 0 uses 1 and 2, tab 1 uses 3 and 4, so
// PackageId(3) is "bundle_package_growth_3".
std::string PackageId(int32_t number) { return "bundle_package_growth_" + std::to_string(number); }

// One milestone: its stage, then per track (free, first package, second package) the amount, the claim
// button and the claimed mark.
ListItemGrowthSupportReward2& BuildRow(SceneObject* parent) {
    RectTransform& root = Box("Growth Support Reward Item", parent, {1100, 80});
    Fill(root, {0.2f, 0.22f, 0.3f, 1});
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemGrowthSupportReward2>();
    row.requireLevelText = engine::Ref<Text>(Label("Require Level Text", o, {260, 60}, {-410, 0}, 28));
    const char* names[] = {"Free", "Package 1", "Package 2"};
    for (int i = 0; i < 3; ++i) {
        // The track centres fall at x = -150, 110 and 370. Each amount sits 60 left of its centre,
        // and the button and the claimed mark share the spot 60 right of it, so UpdateEntity must
        // show just one of the two.
        const float x = -150.0f + 260.0f * static_cast<float>(i);
        row.gemAmountTextList[static_cast<size_t>(i)] =
            engine::Ref<Text>(Label(std::string(names[i]) + " Amount Text", o, {100, 60}, {x - 60, 0}, 26));
        Button& gain = TextButton(std::string(names[i]) + " Gain Button", o, {x + 60, 0}, "GET", {120, 60});
        row.gainButtonList[static_cast<size_t>(i)] = engine::Ref<Button>(gain);
        Text& gained = Label(std::string(names[i]) + " Gained Text", o, {120, 60}, {x + 60, 0}, 26);
        gained.SetText("✓");
        row.gainedTextList[static_cast<size_t>(i)] = engine::Ref<SceneObject>(gained.gameObject());
    }
    // The listeners are wired before UpdateEntity has set the page. They read row._page when
    // tapped, not now, so the package number matches the tab the row was filled for: on page 1 the
    // paid buttons pass 3 and 4.
    row.gainButtonList[0]->onClick.AddListener(row, [&row] { row.OnGrowthRewardFreeGainButtonClicked(); });
    row.gainButtonList[1]->onClick.AddListener(row, [&row] { row.OnGrowRewardButtonClick(2 * row._page + 1); });
    row.gainButtonList[2]->onClick.AddListener(row, [&row] { row.OnGrowRewardButtonClick(2 * row._page + 2); });
    return row;
}

} // namespace

// Stores what the click handlers need later, then fills the labels and sets each track's look.
// Index 0 of the lists is the free track, 1 and 2 the page's two packages.
void ListItemGrowthSupportReward2::UpdateEntity(int32_t page, int32_t stage, Track free, bool owned1, Track paid1,
                                                bool owned2, Track paid2) {
    requireStage = stage;
    _page = page;
    isOwnedGrowthSupport1 = owned1;
    isOwnedGrowthSupport2 = owned2;
    SetLabel(requireLevelText, Format(UiText("growth_support_clear_stage"), stage));
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // The dash stays when there is no backend, no free table or no entry for this stage.
    std::string freeAmount = "-";
    if (backend && backend->FreeGrowthRewardTable())
        for (const auto& row : backend->FreeGrowthRewardTable()->GrowthSupportFreeRewardList)
            if (row.RequireStage == stage) {
                freeAmount = std::to_string(row.ItemCount);
                break;
            }
    SetLabel(gemAmountTextList[0], freeAmount);
    // The paid amounts are set only when the catalog has both packages of the page. Each is the
    // package's first "gem" reward and does not depend on the stage, so every row of a tab shows
    // the same two amounts.
    if (const CatalogModel* catalog = backend ? backend->Catalog() : nullptr) {
        auto find = [&](int32_t number) -> const GrowthPackageModel* {
            for (const auto& package : catalog->GrowthPackageList)
                if (package.Id == PackageId(number)) return &package;
            return nullptr;
        };
        const GrowthPackageModel* first = find(2 * page + 1);
        const GrowthPackageModel* second = find(2 * page + 2);
        if (first && second)
            for (size_t i = 1; i <= 2; ++i)
                for (const auto& reward : (i == 1 ? first : second)->GrowthRewardList)
                    if (reward.ItemId == "gem") {
                        SetLabel(gemAmountTextList[i], std::to_string(reward.Amount));
                        break;
                    }
    }
    const Track tracks[] = {free, paid1, paid2};
    for (size_t i = 0; i < 3; ++i) {
        // A track counts as claimed only when it is reached and no longer available; a locked one
        // keeps its button, disabled. A reached track of a package not yet owned arrives as
        // available, so its button can be pressed and leads to the toast that asks for the
        // package.
        const bool claimed = !tracks[i].locked && !tracks[i].available;
        if (Button* button = gainButtonList[i].get()) {
            button->gameObject().SetActive(!claimed);
            button->SetInteractable(!tracks[i].locked);
        }
        if (SceneObject* mark = gainedTextList[i].get()) mark->SetActive(claimed);
    }
}

// The three buttons of a row share one timestamp, so a tap on one also holds back the others. Only
// accepted taps move it: after one at 1000 ms, a tap at 1300 is dropped and one at 1500 passes.
bool ListItemGrowthSupportReward2::Debounced() {
    const double now = UIViewMain::NowMilliseconds();
    if (now - lastClickTimeStampMilliseconds < 500) return true;
    lastClickTimeStampMilliseconds = now;
    return false;
}

void ListItemGrowthSupportReward2::OnGrowthRewardFreeGainButtonClicked() {
    if (Debounced()) return;
    // The event goes out for stages 10, 20 and so on up to 60, so stage 70 sends none. It is
    // pushed before the claim is requested, whatever the answer, and after the debounce, so a
    // dropped tap is not counted.
    if (requireStage <= 60 && requireStage % 10 == 0)
        if (AnalyticsController* analytics = AnalyticsController::Instance())
            analytics->SingleEventPush(AnalyticsController::EVENTNAME::growth_event, requireStage, true);
    if (OutgameRewards* rewards = OutgameRewards::Instance()) rewards->RequestGrowthSupportPackageReward(0, requireStage);
}

void ListItemGrowthSupportReward2::OnGrowRewardButtonClick(int32_t packageNumber) {
    if (Debounced()) return;
    // Odd numbers are the first package of a page and even ones the second: on page 1, package 3
    // checks isOwnedGrowthSupport1 and package 4 isOwnedGrowthSupport2. Without ownership the tap
    // ends in a toast and no claim is sent.
    const bool owned = packageNumber % 2 == 1 ? isOwnedGrowthSupport1 : isOwnedGrowthSupport2;
    if (!owned) {
        if (OutgameController* controller = OutgameController::Instance())
            controller->ShowToast(UiText("message_need_growth_support_package_" + std::to_string(packageNumber)), true);
        return;
    }
    if (OutgameRewards* rewards = OutgameRewards::Instance()) rewards->RequestGrowthSupportPackageReward(packageNumber, requireStage);
}

std::vector<int32_t> UIPopupGrowthSupport2::Milestones(int32_t tab, int32_t levelSection, int32_t maxLevel) {
    std::vector<int32_t> stages;
    // With levelSection 10 and maxLevel 150, tab 0 gives 10 to 100 and tab 1 gives 110 to 150, cut
    // short of its band's end at 200. Tab 2 would start at 210 and is empty, which is how Open
    // knows to hide it.
    for (int32_t s = 10 * levelSection * tab + 10; s <= 10 * levelSection * (tab + 1) && s <= maxLevel; s += 10)
        stages.push_back(s);
    return stages;
}

std::string UIPopupGrowthSupport2::RewardId(int32_t packageNumber, int32_t stage) {
    return OutgameRewards::GrowthSupportRewardId(packageNumber, stage);
}

void UIPopupGrowthSupport2::Open() {
    UIPopup::Open();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    for (size_t t = 0; t < _tabButtons.size(); ++t)
        if (Button* tab = _tabButtons[t].get()) {
            if (Text* label = tab->gameObject().GetComponentInChildren<Text>())
                label->SetText(Format(UiText("growth_support_tab"), static_cast<int32_t>(t + 1)));
            // a tab without milestones (past the last one) or whose packages the catalog does not sell
            // is not offered
            const int32_t tier = static_cast<int32_t>(t);
            tab->gameObject().SetActive(setting && OnSale(tier) &&
                                        !Milestones(tier, setting->GrowthSupportStageSection, setting->MaxGrowthSupportStage).empty());
        }
    // On a reopen with tab 0 still selected SelectTab returns at once, so Refresh is called
    // separately to pick up claims and purchases made since.
    SelectTab(0);
    Refresh();
}

// Both packages are required because each row shows the pair; with only one in the catalog, or no
// catalog, the tab is not offered.
bool UIPopupGrowthSupport2::OnSale(int32_t tab) {
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const CatalogModel* catalog = backend ? backend->Catalog() : nullptr;
    if (!catalog) return false;
    auto sold = [&](int32_t number) {
        return std::any_of(catalog->GrowthPackageList.begin(), catalog->GrowthPackageList.end(),
                           [&](const GrowthPackageModel& p) { return p.Id == PackageId(number); });
    };
    return sold(2 * tab + 1) && sold(2 * tab + 2);
}

void UIPopupGrowthSupport2::SelectTab(int32_t tabIdx) {
    // The index starts at -1, so the first selection always gets past this check and sets the
    // buttons. The selected tab's own button is the one disabled.
    if (tabIdx == __selectIndex) return;
    for (size_t t = 0; t < _tabButtons.size(); ++t)
        if (Button* tab = _tabButtons[t].get()) tab->SetInteractable(static_cast<int32_t>(t) != tabIdx);
    __selectIndex = tabIdx;
}

void UIPopupGrowthSupport2::OnTab(int32_t tabIdx) {
    SelectTab(tabIdx);
    Refresh();
}

void UIPopupGrowthSupport2::OnBuyButtonClicked(int32_t growthSupportPackageNumber) {
    // Before any selection the index is -1 and counts as tab 0. On tab 1 the second buy button
    // passes 2, giving package 2 + 2 * 1 = 4.
    const int32_t t = std::max(__selectIndex, 0);
    if (OutgameRewards* rewards = OutgameRewards::Instance())
        rewards->ShowGrowthSupportPurchasePopup(t, PackageId(growthSupportPackageNumber + 2 * t));
}

// Rebuilds the header and all rows from the backend's current lists. Without settings, user or
// list parent it returns early and leaves the screen as it was.
void UIPopupGrowthSupport2::Refresh() {
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const SettingModel* setting = backend ? backend->Setting() : nullptr;
    const UserModel* user = backend ? backend->User() : nullptr;
    RectTransform* parent = growthSupportRewardListParentTransform.get();
    if (!setting || !user || !parent) return;
    const int32_t t = std::max(__selectIndex, 0);
    const auto& bought = backend->PurchasedGrowthPackageList();
    for (int i = 0; i < 2; ++i) {
        const std::string id = PackageId(2 * t + i + 1);
        // A bought package loses its buy button; its title stays, falling back to the package id
        // when the text table has no entry.
        if (SceneObject* buy = growthSupportPackageBuyButton[static_cast<size_t>(i)].get()) buy->SetActive(!Contains(bought, id));
        const std::string title = TableText(LanguageDataType::ENTITY, id);
        SetLabel(GrowthSupportPackageTitles[static_cast<size_t>(i)], title.empty() ? id : title);
    }
    // Only children that carry the row component are removed, so anything else under the list
    // parent survives a rebuild.
    for (const auto& child : parent->gameObject().children())
        if (child->GetComponent<ListItemGrowthSupportReward2>()) engine::Destroy(*child);
    const auto& freeReceived = backend->ReceivedGrowthSupportFreeRewardList();
    const auto& paidReceived = backend->ReceivedGrowthSupportRewardList();
    for (int32_t s : Milestones(t, setting->GrowthSupportStageSection, setting->MaxGrowthSupportStage)) {
        // A milestone opens once progress equals it: at StageProgress 30, stage 30 is reached and
        // 40 is locked.
        const bool locked = user->StageProgress < s;
        ListItemGrowthSupportReward2::Track free{!Contains(freeReceived, RewardId(0, s)), locked};
        bool owned[2];
        ListItemGrowthSupportReward2::Track paid[2];
        for (int j = 0; j < 2; ++j) {
            // The received lists are indexed by package number less one: on tab 1, j = 0 gives
            // package 3 and list 2. If the backend has sent fewer lists, the size check makes the
            // reward count as unclaimed.
            const int32_t k = 2 * t + j + 1;
            owned[j] = Contains(bought, PackageId(k));
            const bool claimed = static_cast<size_t>(k - 1) < paidReceived.size() &&
                                 Contains(paidReceived[static_cast<size_t>(k - 1)], RewardId(k, s));
            // A paid reward shows as claimed only if the package is owned as well, so a track that
            // is not owned keeps its button.
            paid[j] = {!(owned[j] && claimed), locked};
        }
        BuildRow(&parent->gameObject()).UpdateEntity(t, s, free, owned[0], paid[0], owned[1], paid[1]);
    }
}

void UIPopupGrowthSupport2::Close() {
    // Checked first, so a refused close does not refresh the main menu either.
    if (!CanClose()) return;
    if (UIViewMain* main = UIViewMain::Instance()) main->RefreshMenuGroup();
    UIPopup::Close();
}

} // namespace game
