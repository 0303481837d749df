/*
 * Drives the enchant screen, where scrolls for weapon, class or mercenary are chosen, merged or
 * spent on a roll of stat options. A tab picks the kind of equipment, the grid draws the owned
 * scrolls of that kind, and a tapped cell hands its scroll to Select, which redraws the texts. The
 * popup keeps the selection as a cell, a table row and a scroll id, which are set and cleared
 * together; the owned record is looked up by id when needed. Counts live in the shared scroll
 * inventory, so whatever uses up a scroll must rebuild the grid and drop a selection that ran out.
 */
#include "game/ui/gear/UIPopupEnchant.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/GearRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/model/ClassModel.h"
#include "game/model/EnchantScrollRankText.h"
#include "game/model/EnchantSlotModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/MercenaryModel.h"
#include "game/model/ScrollEnchantModel.h"
#include "game/model/ScrollInventoryModel.h"
#include "game/model/WeaponModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/outgame/OutgameGearShared.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/list/GridViewAdapter.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

using namespace gear;

namespace {

// Passed with both sends of the scroll inventory, the one on closing and the one after a merge, so
// a change here affects the two alike.
constexpr float kScrollDelay = 1.5f;

// Compares without regard to case. The cast to unsigned char is needed because std::tolower is
// undefined for negative char values, which bytes outside ASCII can be.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns a pointer into the balance table, or null for an unknown id. Cells and the popup hold on
// to such pointers, so they rely on the table staying in place while the screen lives.
const ScrollEnchantModel* RowOfId(const std::string& id) {
    for (const auto& row : ServerNetworkManager::EnchantScrollList())
        if (row.Id == id) return &row;
    return nullptr;
}

ScrollInventoryModel* Scrolls() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    return live ? live->ScrollInventory() : nullptr;
}

// Finds the owned record by id, null when the list has none. A record can also exist with a count
// of 0, so callers test both. Look it up again after adding to the list instead of keeping the
// pointer.
ScrollItemModel* OwnedScroll(const std::string& id) {
    ScrollInventoryModel* scrolls = Scrolls();
    if (!scrolls) return nullptr;
    for (auto& scroll : scrolls->OwnedScrollList)
        if (scroll.Id == id) return &scroll;
    return nullptr;
}

// The owned record with the greatest id in text order.
template <class List> std::shared_ptr<typename List::value_type::element_type> Top(const List& list) {
    // Ids are compared as text, so the greatest id is the highest number only while the digits are
    // equally wide: "09" sorts below "10", but "9" would sort above it. An empty list, or one of
    // null entries, gives null.
    std::shared_ptr<typename List::value_type::element_type> top;
    for (const auto& item : list)
        if (item && (!top || item->Id > top->Id)) top = item;
    return top;
}

// The numbers match the tab ids, the order of the scroll sprites and the arrays of text keys
// below, so a new kind has to be added to them in the same position. -1 stands for an unknown
// kind.
int KindIndex(const std::string& kind) {
    if (SameText(kind, "Weapon")) return 0;
    if (SameText(kind, "Class")) return 1;
    if (SameText(kind, "Mercenary")) return 2;
    return -1;
}

// An index outside the list, such as the -1 of KindIndex, leaves the image as it was.
void SetSpriteByName(const engine::Ref<engine::ui::Image>& image, const std::vector<std::string>& sprites, int index) {
    const UIManager* ui = UIManager::Instance();
    if (image && ui && index >= 0 && static_cast<size_t>(index) < sprites.size()) image->sprite = ui->GetSprite(sprites[static_cast<size_t>(index)]);
}

const char* OptionKey(const std::string& type) {
    // The ids are matched exactly, case included, so the spellings here must stay identical to
    // those in the option data, odd ones too. A type not listed yields an empty key.
    static const std::pair<const char*, const char*> keys[] = {
        {"BASE_GOLD", "relic_01_upgrade_desc"},
        {"ATTACK", "relic_02_upgrade_desc"},
        {"CIRITICAL_ATTACK", "relic_03_upgrade_desc"},
        {"SUPER_ATTACK", "relic_04_upgrade_desc"},
        {"ULTRA_ATTACK", "legendary_relic_02_upgrade_desc"},
        {"HYPER_ATTACK", "rune_hyper_upgrade_desc"},
        {"EXCEED_ATTACK", "scroll_enchant_exceedcritical_desc"},
        {"UNLIMITED_ATTACK", "scroll_enchant_unlimitedcritical_desc"},
        {"FEVER_GOLD", "scroll_enchant_fever_gold_desc"},
        {"SKILL_1", "scroll_enchant_skill1_desc"},
        {"SKILL_2", "scroll_enchant_skill2_desc"},
        {"SKILL_3", "scroll_enchant_skill3_desc"},
        {"SKILLEX_1", "scroll_enchant_skillex1_desc"},
        {"SKILLEX_2", "scroll_enchant_skillex2_desc"},
        {"SKILLEX_3", "scroll_enchant_skillex3_desc"},
    };
    for (const auto& [id, key] : keys)
        if (type == id) return key;
    return "";
}

UIPopupEnchant* FindEnchantPopup() { return engine::FindObjectOfType<UIPopupEnchant>(true); }

} // namespace

// ---- the scroll cell --------------------------------------------------------------------------------

void ListItemEnchantScroll::UpdateEntity(const ScrollItemModel* scrollItemModel, const ScrollEnchantModel* scrollEnchantModel) {
    // The grid reuses cells, so the popup and the frame are looked up on the first call and kept;
    // the rest is set anew for whatever scroll the cell now shows.
    if (!_enchantPopup)
        if (UIPopupEnchant* popup = FindEnchantPopup()) _enchantPopup = Ref<UIPopupEnchant>(*popup);
    scrollId = scrollItemModel ? scrollItemModel->Id : std::string();
    _scrollEnchantModel = scrollEnchantModel;
    if (!_selectedFrame)
        if (engine::SceneObject* frame = gameObject().name() == "SelectedFrame" ? &gameObject() : gameObject().FindChild("SelectedFrame"))
            _selectedFrame = Ref<engine::SceneObject>(*frame);
    if (scrollEnchantModel) SetSpriteByName(_scrollImage, _scrollSpriteList, KindIndex(scrollEnchantModel->EnchantEquipment));
    // A missing row or an unreadable rank is drawn as rank X, and a missing owned record as a
    // count of 0.
    const auto rank = scrollEnchantModel ? EnchantScrollRankOfText(scrollEnchantModel->Rank) : std::nullopt;
    Refresh(rank.value_or(EnchantScrollRank::X), scrollItemModel ? scrollItemModel->Count : 0);
    // a cell shown again for the selected scroll keeps its mark
    const UIPopupEnchant* popup = _enchantPopup.get();
    // Both tests are needed: the same cell may have been reused for another scroll, and then the
    // id differs and the frame must go dark.
    Show(_selectedFrame, popup && popup->SelectedItemObject() == this && popup->SelectedScrollItemModel() &&
                             popup->SelectedScrollItemModel()->Id == scrollId);
}

void ListItemEnchantScroll::Refresh(EnchantScrollRank rank, int32_t count) {
    const std::string name = UIPopupEnchant::RankName(rank);
    if (_rankText) {
        _rankText->richText = true;
        // The bold tag goes around the whole name, colour markup included, and depends on the
        // numeric value of the enum: up to 10 is bold, above it plain.
        _rankText->SetText(static_cast<int>(rank) <= 10 ? "<b>" + name + "</b>" : name);
    }
    RefreshScrollItemCount(count);
}

void ListItemEnchantScroll::RefreshScrollItemCount(int32_t count) { SetLabel(_countText, std::to_string(count)); }

void ListItemEnchantScroll::OnScrollSelected() {
    UIPopupEnchant* popup = _enchantPopup.get();
    // Tapping the selected cell again does nothing, so a selection is not toggled off by a second
    // tap.
    if (!popup || popup->SelectedItemObject() == this) return;
    Show(_selectedFrame, true);
    popup->Select(*this, _scrollEnchantModel, scrollId);
}

// ---- the enchant screen ------------------------------------------------------------------------------

UIPopupEnchant::UIPopupEnchant() {
    // The order is that of the drop-down entries after its heading, and it must agree with the
    // targets array in OnMergeButtonClicked. A code that does not parse is left out, which would
    // move the later entries up by one and shift the merge targets.
    for (const char* code : {"X", "Y", "Z", "ββ", "δ", "εεε", "ηη", "ι"})
        if (auto rank = EnchantScrollRankOfText(code)) scrollRankDict.emplace_back(code, *rank);
}

// Any id other than 1 and 2 counts as the weapon tab.
const char* UIPopupEnchant::KindOfTab(int32_t tab) { return tab == 1 ? "Class" : tab == 2 ? "Mercenary" : "Weapon"; }

std::string UIPopupEnchant::RankName(EnchantScrollRank rank) {
    const InterSceneManager* scenes = InterSceneManager::Instance();
    // The localized name is looked up by a two-digit rank number and takes the colour as its
    // format argument, so the result can contain style tags. Plain-text users such as the
    // drop-down have to strip them. White is used while there is no InterSceneManager.
    return Format(UiText("scroll_enchant_rank_" + D2(EnchantScrollRankTextNumber(rank))),
                  scenes ? scenes->GetColorForEnchantScroll(rank) : std::string("#FFFFFF"));
}

ScrollItemModel* UIPopupEnchant::SelectedScrollItemModel() const { return selectedScrollId.empty() ? nullptr : OwnedScroll(selectedScrollId); }

// Gives the grid its contents in inventory order. Scrolls with a count of 0 or without a table row
// are left out, so the size shrinks when a stack is used up. The pointers lead into the live
// inventory and are meant for immediate use.
std::vector<ScrollItemModel*> UIPopupEnchant::GetCurrentTabData() const {
    std::vector<ScrollItemModel*> data;
    ScrollInventoryModel* scrolls = Scrolls();
    if (!scrolls) return data;
    for (auto& scroll : scrolls->OwnedScrollList) {
        const ScrollEnchantModel* row = RowOfId(scroll.Id);
        if (scroll.Count > 0 && row && SameText(row->EnchantEquipment, KindOfTab(_currentTabId))) data.push_back(&scroll);
    }
    return data;
}

// Returns the table rows of the tab's kind whether owned or not; merging needs this, because the
// next rank may not be owned yet.
std::vector<const ScrollEnchantModel*> UIPopupEnchant::GetCurrentTabInstanceModel() const {
    std::vector<const ScrollEnchantModel*> rows;
    for (const auto& row : ServerNetworkManager::EnchantScrollList())
        if (SameText(row.EnchantEquipment, KindOfTab(_currentTabId))) rows.push_back(&row);
    return rows;
}

void UIPopupEnchant::Init(GridViewAdapter& gridViewAdapter) {
    Ref<UIPopupEnchant> self(*this);
    // The callbacks can run long after this call, so they hold a reference to the popup and test
    // it before use.
    gridViewAdapter.Setting(
        [self](int idx, engine::ui::RectTransform*) {
            GridItem item;
            item.cellTemplate = self ? self->_gridItemPrefab.get() : nullptr;
            GridItemInfo info;
            info.value0 = idx;
            item.ItemInfo = info;
            return item;
        },
        [self](int idx, GridItemInfo&, engine::ui::RectTransform& cell) -> std::optional<GridItemInfo> {
            UIPopupEnchant* popup = self.get();
            auto* view = cell.gameObject().GetComponent<ListItemEnchantScroll>();
            if (!popup || !view) return std::nullopt;
            // The list is read afresh for each cell drawn, since it may have shrunk after SetItems
            // was told its size; an index past the end leaves the cell untouched.
            const auto data = popup->GetCurrentTabData();
            if (idx < 0 || static_cast<size_t>(idx) >= data.size()) return std::nullopt;
            view->UpdateEntity(data[static_cast<size_t>(idx)], RowOfId(data[static_cast<size_t>(idx)]->Id));
            return std::nullopt;
        });
    gridViewAdapter.SetItems(static_cast<int>(GetCurrentTabData().size()));
}

void UIPopupEnchant::InitGridViewAdapter() {
    if (GridViewAdapter* grid = _gridViewAdapter.get()) Init(*grid);
}

// The order matters in places: the grid and texts are built for the current tab, the second
// SetRedDot puts out the dot whose flag RefreshSeletedTabFrame has just cleared, and the rank
// drop-down comes after UIPopup::Open because it is not filled while inactive.
void UIPopupEnchant::Open() {
    UIPopup::Open();
    UrlList::ShowWhereLinked(_successChanceLinkButton.get(), UrlList::ProbabilityType::MagicEnchantmentSuccessProbability);
    UrlList::ShowWhereLinked(_optionChanceLinkButton.get(), UrlList::ProbabilityType::MagicEnchantmentOptionProbability);
    InitGridViewAdapter();
    Refresh();
    RefreshSeletedTabFrame();
    SetRedDot();
    SetLineAndScrollImage();
    if (ScrollInventoryModel* scrolls = Scrolls()) scrolls->IsNewWeaponScrollObtained = false;
    if (_selectedScrollImage) Show(Ref<engine::SceneObject>(_selectedScrollImage->gameObject()), false);
    SetCurrentEnchantInfo("Weapon");
    SetRankDropDown();
}

void UIPopupEnchant::Close() {
    if (!CanClose()) return;
    UIPopup::Close();
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    OutgameController* controller = OutgameController::Instance();
    // The inventory is sent on every successful close, changed or not. The overlay goes up before
    // the request and both callbacks take it down; a failure is logged and does not reopen the
    // screen.
    if (backend && backend->ScrollInventory() && controller) {
        controller->ShowLoading();
        GearRequests::SendEnchantScrollInvetory(
            *backend, [] { HideLoading(); },
            [](const std::string& reason) {
                HideLoading();
                Debug::LogError("updateEnchantScrollInventory: " + reason);
            },
            kScrollDelay);
    }
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->SetRuneDustAmountInfoActive(false);
        main->ShowRightTopContent();
    }
    // Clearing the selection and the tab last makes the next Open start on the weapon tab with
    // nothing chosen.
    ResetSelectedItems();
    _currentTabId = 0;
}

void UIPopupEnchant::Refresh() {
    SetEquipmentThumbnails();
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const ScrollStatGruopModel* candidate = live ? live->TempStatGroup.get() : nullptr;
    std::string kind = KindOfTab(_currentTabId);
    // A rolled result that still waits in TempStatGroup decides the kind shown, whichever tab is
    // open, so that the current and the new options compared side by side belong to the same
    // equipment.
    if (candidate && !candidate->enchantEquipment.empty() && !candidate->rank.empty()) kind = candidate->enchantEquipment;
    const ScrollStatGruopModel* current = nullptr;
    if (live && live->EnchantSlot)
        for (const auto& group : live->EnchantSlot->statSlotData)
            if (SameText(group.enchantEquipment, kind)) {
                current = &group;
                break;
            }
    // Without a stat group the title falls back to the name of the selected scroll. For the
    // current side that text stays hidden, because SetCurrentEnchantInfo below shows the title
    // only where the kind already has options.
    SetLabel(_currentEnchantTitleText, GetScrollNameText(current));
    SetLabel(_selectedEnchantTitleText, GetScrollNameText(candidate));
    SetLabel(_currentEnchantOptionText, GetScrollOptionText(current));
    // no scroll chosen: no count to tell (its title is empty as well), rather than a bare "N"
    std::string options;
    SetLabel(_enchantCostText, " - ");
    if (_selectedEnchantScrollModel) {
        options = Format(UiText("scroll_enchant_random_option"), _selectedEnchantScrollModel->RankOptionCount);
        SetLabel(_enchantCostText, std::to_string(_selectedEnchantScrollModel->CostItemCount));
    }
    if (_enchantRateText) {
        _enchantRateText->richText = true;
        _enchantRateText->SetText(Format("<color=#FFCE0E>{0}%</color>", GetEnchantRate()));
    }
    SetLabel(_selectedEnchantOptionText, options);
    SetCurrentEnchantInfo(kind);
}

void UIPopupEnchant::SetEquipmentThumbnails() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!inventory) return;
    // With no weapon or class owned, the image and rank keep their former contents; only the
    // mercenary has a locked look for that case.
    if (auto weapon = Top(inventory->WeaponList)) {
        SetSprite(_weaponImage, "Thumbnails/Weapon_" + D2(Tail(weapon->Id)));
        // The qualifier is needed: inside this class a plain RankName means the member for scroll
        // ranks, which hides the one for equipment.
        SetLabel(_weaponRankText, gear::RankName(Tail(weapon->Id)));
    }
    if (auto cls = Top(inventory->ClassList)) {
        SetSprite(_classImage, "Thumbnails/Class_" + D2(Tail(cls->Id)));
        SetLabel(_classRankText, gear::RankName(Tail(cls->Id)));
    }
    auto mercenary = Top(inventory->MercenaryList);
    if (_mercenaryImage) Show(Ref<engine::SceneObject>(_mercenaryImage->gameObject()), mercenary != nullptr);
    Show(_mercenaryLock, mercenary == nullptr);
    if (mercenary) {
        SetSprite(_mercenaryImage, "Thumbnails/Mercenary_" + D2(Tail(mercenary->Id)));
        SetLabel(_mercenaryRankText, gear::RankName(Tail(mercenary->Id)));
    } else {
        SetLabel(_mercenaryRankText, "");
    }
}

// Hides title, options and scroll image together unless the kind has at least one option in its
// slot, so an equipment that was never enchanted shows no stale texts.
void UIPopupEnchant::SetCurrentEnchantInfo(const std::string& kind) {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    bool shown = false;
    if (live && live->EnchantSlot)
        for (const auto& group : live->EnchantSlot->statSlotData)
            if (SameText(group.enchantEquipment, kind)) shown = !group.enchantOptionList.empty();
    if (_currentEnchantTitleText) Show(Ref<engine::SceneObject>(_currentEnchantTitleText->gameObject()), shown);
    if (_currentEnchantOptionText) Show(Ref<engine::SceneObject>(_currentEnchantOptionText->gameObject()), shown);
    if (_currentScrollImage) Show(Ref<engine::SceneObject>(_currentScrollImage->gameObject()), shown);
}

// Works out the success chance in percent from the chosen scroll and the best owned equipment of
// its kind. It is 0 without a scroll, an inventory or, for a mercenary scroll, a mercenary;
// otherwise it is at least 20.
int32_t UIPopupEnchant::GetEnchantRate() const {
    const ScrollEnchantModel* row = _selectedEnchantScrollModel;
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!row || !inventory) return 0;
    int32_t top = 0;
    // The prefix is the number of characters before the digits of an id: 7, 6 and 10 for the three
    // kinds. An id that is too short or has no number counts as 0 and so takes the full penalty.
    auto number = [](const std::string& id, size_t prefix) { return id.size() > prefix ? ParseInt32(id.substr(prefix)).value_or(0) : 0; };
    if (SameText(row->EnchantEquipment, "Weapon")) {
        if (auto weapon = Top(inventory->WeaponList)) top = number(weapon->Id, 7);
    } else if (SameText(row->EnchantEquipment, "Class")) {
        if (auto cls = Top(inventory->ClassList)) top = number(cls->Id, 6);
    } else if (SameText(row->EnchantEquipment, "Mercenary")) {
        auto mercenary = Top(inventory->MercenaryList);
        if (!mercenary) return 0;
        top = number(mercenary->Id, 10);
    }
    // The chance drops for each rank missing below DecreaseEquipRank. With a maximum of 80, a
    // decrease of 5, a threshold of 10 and equipment 7, the penalty is 5 × 3 = 15 and the chance
    // 65. Equipment at or above the threshold has no penalty.
    const int32_t penalty = top < row->DecreaseEquipRank ? row->DecreaseProbability * (row->DecreaseEquipRank - top) : 0;
    const int32_t chance = row->MaxProbability - penalty;
    return chance <= 20 ? 20 : chance;
}

std::string UIPopupEnchant::GetScrollNameText(const ScrollStatGruopModel* group) const {
    if (!group || group->rank.empty() || group->enchantEquipment.empty()) return GetTextWithoutStatGroup();
    const int kind = KindIndex(group->enchantEquipment);
    static const char* keys[] = {"scroll_enchant_weapon_scroll", "scroll_enchant_class_scroll", "scroll_enchant_mercenary_scroll"};
    const auto rank = EnchantScrollRankOfText(group->rank);
    return Format(kind >= 0 ? UiText(keys[kind]) : std::string(), rank ? RankName(*rank) : std::string());
}

std::string UIPopupEnchant::GetTextWithoutStatGroup() const {
    if (!_selectedEnchantScrollModel) return {};
    static const char* keys[] = {"scroll_enchant_weapon_scroll", "scroll_enchant_class_scroll", "scroll_enchant_mercenary_scroll"};
    const auto rank = EnchantScrollRankOfText(_selectedEnchantScrollModel->Rank);
    // The tab can stand in for the kind of the scroll because changing tabs clears the selection.
    // The clamp keeps the array index valid.
    return Format(UiText(keys[std::clamp(_currentTabId, 0, 2)]), rank ? RankName(*rank) : std::string());
}

std::string UIPopupEnchant::GetScrollOptionText(const ScrollStatGruopModel* group) const {
    if (!group) return {};
    std::string text;
    for (size_t i = 0; i < group->enchantOptionList.size(); ++i) {
        const ScrollStatModel& option = group->enchantOptionList[i];
        // Type and value are each taken from the accessor when it has text, otherwise from the
        // plain field, so a group filled in either way can be shown. A value that does not parse
        // is written as 0.
        const std::string& type = option.BuffTypeId().empty() ? option.buffTypeId : option.BuffTypeId();
        const std::string& value = option.BuffValue().empty() ? option.buffValue : option.BuffValue();
        if (i) text += "\n";
        text += Format(UiText(OptionKey(type)), Big(NumberProcess::DoubleToBigInteger(ParseDouble(value).value_or(0))));
    }
    return text;
}

void UIPopupEnchant::Select(ListItemEnchantScroll& cell, const ScrollEnchantModel* row, const std::string& scrollId) {
    // Must come first: it darkens the old cell and clears the three selection fields, so running
    // it later would wipe the new choice. For the same reason scrollId must not refer to the
    // popup's own selectedScrollId, which is emptied here.
    ResetSelectedItems();
    _selectedEnchantScrollModel = row;
    selectedScrollId = scrollId;
    _selectedItemObject = Ref<ListItemEnchantScroll>(cell);
    Show(cell.SelectedFrame(), true);
    if (_selectedScrollImage) Show(Ref<engine::SceneObject>(_selectedScrollImage->gameObject()), true);
    Refresh();
}

void UIPopupEnchant::ResetSelectedItems() {
    if (ListItemEnchantScroll* cell = _selectedItemObject.get()) {
        Show(cell->SelectedFrame(), false);
        if (_selectedScrollImage) Show(Ref<engine::SceneObject>(_selectedScrollImage->gameObject()), false);
    }
    _selectedItemObject = {};
    _selectedEnchantScrollModel = nullptr;
    selectedScrollId.clear();
}

void UIPopupEnchant::OnTabButtonClicked(int32_t tabID) {
    // This check keeps _currentTabId within 0 to 2, which RefreshSeletedTabFrame relies on when it
    // indexes its arrays without a test.
    if (tabID == _currentTabId || tabID < 0 || tabID > 2) return;
    // The tab is set before anything is redrawn, because the grid, the texts and the line colours
    // read it.
    _currentTabId = tabID;
    ResetSelectedItems();
    InitGridViewAdapter();
    Refresh();
    SetLineAndScrollImage();
    RefreshSeletedTabFrame();
}

void UIPopupEnchant::RefreshSeletedTabFrame() {
    // The dots are drawn before the flag of this tab is cleared further down, so after a tab
    // change its dot stays lit until the next SetRedDot.
    SetRedDot();
    Show(_weaponSelectedFrame, _currentTabId == 0);
    Show(_classSelectedFrame, _currentTabId == 1);
    Show(_mercenarySelectedFrame, _currentTabId == 2);
    const Ref<engine::ui::Image>* buttons[] = {&_weaponTabButtonImage, &_classTabButtonImage, &_mercenaryTabButtonImage};
    // Despite its name the list holds colours: entry 1 tints the chosen tab and entry 0 the other
    // two, so it needs two entries.
    for (int i = 0; i < 3; ++i)
        if (engine::ui::Image* image = buttons[i]->get()) image->color = _buttonSpriteList[i == _currentTabId ? 1 : 0];
    ScrollInventoryModel* scrolls = Scrolls();
    if (!scrolls) return;
    bool* flags[] = {&scrolls->IsNewWeaponScrollObtained, &scrolls->IsNewClassScrollObtained, &scrolls->IsNewMercenaryScrollObtained};
    if (*flags[_currentTabId]) {
        if (OutgameController* controller = OutgameController::Instance()) controller->SaveLocalCache(true);
        *flags[_currentTabId] = false;
    }
}

void UIPopupEnchant::SetRedDot() {
    const ScrollInventoryModel* scrolls = Scrolls();
    Show(_weaponRedDot, scrolls && scrolls->IsNewWeaponScrollObtained);
    Show(_classRedDot, scrolls && scrolls->IsNewClassScrollObtained);
    Show(_mercenaryRedDot, scrolls && scrolls->IsNewMercenaryScrollObtained);
}

void UIPopupEnchant::SetLineAndScrollImage() {
    const Ref<engine::ui::Image>* lines[] = {&_lineToWeaponImage, &_lineToClassImage, &_lineToMercenaryImage};
    for (int i = 0; i < 3; ++i)
        if (engine::ui::Image* line = lines[i]->get())
            line->color = i == _currentTabId ? engine::Color{0x8E / 255.0f, 0x68 / 255.0f, 1, 1} : engine::Color{0x46 / 255.0f, 0x37 / 255.0f, 0x6E / 255.0f, 1};
    SetSpriteByName(_currentScrollImage, _scrollSpriteList, _currentTabId);
    SetSpriteByName(_selectedScrollImage, _scrollSpriteList, _currentTabId);
}

void UIPopupEnchant::SetRankDropDown() {
    engine::ui::Dropdown* dropdown = _rankDropdown.get();
    // Once filled, the options number one more than the ranks, for the heading, and are left
    // alone: with 8 ranks that is 9 entries. Texts already built are therefore kept when the popup
    // opens again.
    if (!dropdown || !dropdown->gameObject().activeInHierarchy() || dropdown->options.size() == scrollRankDict.size() + 1) return;
    dropdown->ClearOptions();
    std::vector<std::string> texts{UiText("Continuity_summon_grade_text")};
    for (const auto& [code, rank] : scrollRankDict) texts.push_back(engine::ui::StripStyleTags(RankName(rank)));
    dropdown->AddOptions(texts);
}

// Checks everything that can be known locally before asking for confirmation: a selection, a
// mercenary to enchant, a scroll left and enough rune dust. Nothing is deducted here; the roll
// itself is UpdateEnchantStatSlot's.
void UIPopupEnchant::OnEnchantButtonClicked() {
    if (!_selectedEnchantScrollModel || selectedScrollId.empty() || !_selectedItemObject) return;
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    OutgameController* controller = OutgameController::Instance();
    UIManager* ui = UIManager::Instance();
    if (!inventory || !controller || !ui) return;
    if (inventory->MercenaryList.empty() && SameText(_selectedEnchantScrollModel->EnchantEquipment, "Mercenary")) {
        controller->ShowToast(UiText("scroll_enchant_mercenary_warnig"));
        return;
    }
    const ScrollItemModel* owned = OwnedScroll(_selectedEnchantScrollModel->Id);
    if (!owned || owned->Count <= 0) return;
    const int32_t hotTime = inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeRuneDust : 0;
    // Hot-time dust counts towards the cost: 30 dust and 15 from hot time cover a cost of 40. The
    // sum is made in 64 bits so that two large 32-bit amounts cannot overflow.
    if (int64_t{inventory->RuneDust} + hotTime < _selectedEnchantScrollModel->CostItemCount) {
        ui->ShowAlertLocalized("message_not_enough_rune_dust");
        return;
    }
    Ref<UIPopupEnchant> self(*this);
    ui->ShowAlertLocalized("scroll_enchant_costconfirm_info", [self] {
        if (UIPopupEnchant* popup = self.get()) popup->UpdateEnchantStatSlot();
    }, [] {});
}

void UIPopupEnchant::UpdateEnchantStatSlot() {
    OutgameGearBackend* gearBackend = OutgameGearBackend::Instance();
    // The selection is tested again because it may have been cleared, for instance by Close, while
    // the confirmation was open.
    if (!gearBackend || selectedScrollId.empty()) return;
    Ref<UIPopupEnchant> self(*this);
    // the backend client shows and hides the overlay, and toasts a roll that gave nothing
    gearBackend->UseEnchantScroll(selectedScrollId, [self](bool isSucceed) {
        UIPopupEnchant* popup = self.get();
        if (!popup) return;
        ListItemEnchantScroll* cell = popup->SelectedItemObject();
        ScrollItemModel* owned = popup->SelectedScrollItemModel();
        if (cell && owned) cell->RefreshScrollItemCount(owned->Count);
        // The last copy is gone when the record is missing or at 0. The grid must then be rebuilt,
        // as it leaves out empty stacks, and the selection dropped so the button has no used-up
        // scroll to spend.
        if (!popup->selectedScrollId.empty() && (!owned || owned->Count <= 0)) {
            popup->ResetSelectedItems();
            popup->InitGridViewAdapter();
            popup->Refresh();
        }
        if (isSucceed)
            OutgameGearScreens::ShowEnchantConfirmPopup();
    });
}

// Merges the current tab's scrolls upward until they reach the target rank, working on the local
// inventory; sending it is left to the caller. Ranks below the target are merged, the target
// itself is not. Returns false, with nothing changed, when no stack below the target is large
// enough to begin with.
bool UIPopupEnchant::MergeUpTo(EnchantScrollRank target) {
    ScrollInventoryModel* scrolls = Scrolls();
    if (!scrolls) return false;
    const auto rows = GetCurrentTabInstanceModel();
    auto below = [target](const ScrollEnchantModel& row) {
        const auto rank = EnchantScrollRankOfText(row.Rank);
        return rank && static_cast<int>(*rank) < static_cast<int>(target);
    };
    // The walk goes through the ids in text order, and scrolls made at one step are merged on at a
    // later one. This needs the id of the next rank to sort after the current one. With 5 to 1, 12
    // X and 4 Y leave 2 X and make 6 Y, which then leave 1 Y and make 1 Z if Y is below the
    // target.
    std::map<std::string, int32_t> work; // ascending text order of the ids
    bool possible = false;
    for (const ScrollEnchantModel* row : rows) {
        const ScrollItemModel* owned = OwnedScroll(row->Id);
        const int32_t c = owned ? owned->Count : 0;
        work[row->Id] = c;
        // Looking at the starting counts is enough: if no stack can merge now, none can grow
        // through a merge either.
        if (below(*row) && row->UpgradeCount > 0 && c >= row->UpgradeCount) possible = true;
    }
    if (!possible) return false;
    Json log = Json::array();
    for (auto& [id, count] : work) {
        const ScrollEnchantModel* cur = RowOfId(id);
        // An upgrade rank of "none" or an empty one ends the ladder.
        if (!cur || cur->UpgradeRank == "none" || cur->UpgradeRank.empty() || !below(*cur)) continue;
        const ScrollEnchantModel* next = nullptr;
        for (const ScrollEnchantModel* row : rows)
            if (row->Rank == cur->UpgradeRank) {
                next = row;
                break;
            }
        // The test for a positive UpgradeCount avoids a division by zero, and the remainders below
        // are reached only when made is above 0.
        const int32_t made = cur->UpgradeCount > 0 ? count / cur->UpgradeCount : 0;
        if (!next || made <= 0) continue;
        // BeforeCount includes what earlier steps made, so in the example above Y is logged as 6
        // before and 1 after, not 4. The entry has to be written before count is reduced at the
        // end of the step.
        log.push_back({{"Id", id}, {"BeforeCount", count}, {"AfterCount", count % cur->UpgradeCount}});
        if (ScrollItemModel* owned = OwnedScroll(next->Id)) owned->Count += made;
        else {
            ScrollItemModel added;
            added.Id = next->Id;
            added.Count = made;
            scrolls->OwnedScrollList.push_back(added);
        }
        if (ScrollItemModel* owned = OwnedScroll(id)) owned->Count = count % cur->UpgradeCount;
        // The next rank comes from the same rows that filled the map, so this raises an existing
        // entry, which the loop reaches later when its id sorts higher.
        work[next->Id] += made;
        count %= cur->UpgradeCount;
    }
    if (ServerNetworkManager* backend = ServerNetworkManager::Instance()) {
        backend->BatchMergeLog(log);
        GearRequests::LogEnchantScrollDrops(*backend, "합성", 0);
    }
    return true;
}

void UIPopupEnchant::OnMergeButtonClicked() {
    // Indexed by the drop-down entry. The heading at 0, which also applies without a drop-down,
    // means up to ι, the same as the last entry; 1 to 8 follow the order of scrollRankDict.
    static const char* targets[] = {"ι", "X", "Y", "Z", "ββ", "δ", "εεε", "ηη", "ι"};
    const int value = _rankDropdown ? _rankDropdown->value() : 0;
    if (value < 0 || value > 8) return;
    const auto target = EnchantScrollRankOfText(targets[value]);
    UIManager* ui = UIManager::Instance();
    if (!target || !ui) return;
    Ref<UIPopupEnchant> self(*this);
    const EnchantScrollRank rank = *target;
    ui->ShowAlert(Format(UiText("Scroll_PackageCompose_PopupText"), RankName(rank)), [self, rank] {
        UIPopupEnchant* popup = self.get();
        if (!popup || !popup->MergeUpTo(rank)) return;
        const ScrollItemModel* owned = popup->SelectedScrollItemModel();
        // A selected scroll can be merged away entirely, so the selection is checked before the
        // grid is drawn again.
        if (!popup->selectedScrollId.empty() && (!owned || owned->Count <= 0)) popup->ResetSelectedItems();
        popup->InitGridViewAdapter();
        ServerNetworkManager* backend = ServerNetworkManager::Instance();
        if (!backend || !backend->ScrollInventory()) return;
        // The merge is already in the local inventory at this point. A failed send is logged
        // without undoing it, and Close sends the inventory again.
        GearRequests::SendEnchantScrollInvetory(
            *backend,
            [] {
                if (UIManager* alerts = UIManager::Instance()) alerts->ShowAlertLocalized("message_complete_upgrade");
                HideLoading();
            },
            [](const std::string& reason) {
                HideLoading();
                Debug::LogError("updateEnchantScrollInventory: " + reason);
            },
            kScrollDelay);
    }, [] {});
}

void UIPopupEnchant::OnInfoButtonClicked(int32_t buttonNum) {
    std::string text;
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (buttonNum == 2 && live) {
        // The options share the chance equally: with 20 options each has 100 / 20 = 5 percent. A
        // count of 0 gives 0 instead of a division by zero. The one figure is then passed 14
        // times, for a text that lists the options separately.
        const float each = live->EnchantScrollOptionCount > 0 ? 100.0f / static_cast<float>(live->EnchantScrollOptionCount) : 0;
        const std::string percent = ToInvariantString(each) + "%";
        text = Format(UiText("scroll_enchant_statprobability_info"), percent, percent, percent, percent, percent, percent, percent,
                      percent, percent, percent, percent, percent, percent, percent);
    } else if (buttonNum == 1) {
        const auto& table = ServerNetworkManager::EnchantScrollList();
        // The UpgradeCount of the first table row speaks for the whole table, so the text holds as
        // long as the rows share one merge count.
        text = Format(UiText("scroll_enchant_total_info"), table.empty() ? 0 : table.front().UpgradeCount);
    }
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowGenericInfo(text);
}

void UIPopupEnchant::OnBuffInfoButton() {
    NumberMainController* stats = NumberMainController::Instance();
    OutgameController* controller = OutgameController::Instance();
    if (!stats || !controller) return;
    // The line break here and the one before each entry leave an empty line between the heading
    // and the list.
    std::string text = UiText("scroll_enchant") + "\n";
    for (const auto& [key, value] : stats->GetEnchantScrollOptionInfo())
        text += "\n" + UiText(key) + " x" + Big(NumberProcess::DoubleToBigInteger(value));
    controller->ShowGenericInfo(text);
}

void UIPopupEnchant::OnSuccessChanceInfoLinkButtonClicked() {
    // Without a link nothing opens; Open passes the same probability type to ShowWhereLinked for
    // this button, so the two must be changed together.
    if (auto url = UrlList::GetLinkByEnum(UrlList::ProbabilityType::MagicEnchantmentSuccessProbability)) PageOpenController::OpenPage(*url);
}

void UIPopupEnchant::OnOptionChanceInfoLinkButtonClicked() {
    if (auto url = UrlList::GetLinkByEnum(UrlList::ProbabilityType::MagicEnchantmentOptionProbability)) PageOpenController::OpenPage(*url);
}

} // namespace game
