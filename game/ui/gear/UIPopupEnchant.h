// The enchant screen: the owned scrolls of the shown kind (weapon, class, mercenary) in a grid, the kind's
// confirmed option group, the selected scroll with its success chance and cost. A roll spends the scroll
// and rune dust on the server, which decides success and the options; a successful roll is offered in the
// confirmation with its damage preview. Lower scrolls merge into higher ranks on the device. The
// confirmation keeps the candidate through the server or drops it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/model/EnchantScrollRank.h"
#include "game/shell/BigInteger.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Dropdown;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class GridViewAdapter;
class NumberProcess;
struct ScrollEnchantModel;
struct ScrollItemModel;
struct ScrollStatGruopModel;
class UIPopupEnchant;

class ListItemEnchantScroll : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Image> _scrollImage;
    Ref<engine::ui::Text> _rankText, _countText;
    Ref<engine::SceneObject> _selectedFrame;
    std::vector<std::string> _scrollSpriteList{"scrollWeapon", "scrollClass", "scrollMercenary"};

    void UpdateEntity(const ScrollItemModel* scrollItemModel, const ScrollEnchantModel* scrollEnchantModel);
    void Refresh(EnchantScrollRank rank, int32_t count);
    void RefreshScrollItemCount(int32_t count);
    void OnScrollSelected();

    const engine::Ref<engine::SceneObject>& SelectedFrame() const { return _selectedFrame; }
    const std::string& ScrollId() const { return scrollId; }

private:
    std::string scrollId;
    const ScrollEnchantModel* _scrollEnchantModel = nullptr;
    Ref<UIPopupEnchant> _enchantPopup;
};

class UIPopupEnchant : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;

    std::vector<std::pair<std::string, EnchantScrollRank>> scrollRankDict;
    Ref<engine::ui::RectTransform> _gridItemPrefab;
    Ref<GridViewAdapter> _gridViewAdapter;
    Ref<engine::ui::Text> _currentEnchantTitleText, _currentEnchantOptionText, _selectedEnchantTitleText,
        _selectedEnchantOptionText, _enchantRateText, _enchantCostText, _weaponRankText, _classRankText, _mercenaryRankText;
    Ref<engine::ui::Image> _currentScrollImage, _selectedScrollImage, _weaponImage, _classImage, _mercenaryImage,
        _weaponTabButtonImage, _classTabButtonImage, _mercenaryTabButtonImage, _lineToWeaponImage, _lineToClassImage,
        _lineToMercenaryImage;
    Ref<engine::SceneObject> _mercenaryLock, _weaponSelectedFrame, _classSelectedFrame, _mercenarySelectedFrame, _weaponRedDot,
        _classRedDot, _mercenaryRedDot;
    Ref<engine::ui::Dropdown> _rankDropdown;
    std::vector<std::string> _scrollSpriteList{"scrollWeapon", "scrollClass", "scrollMercenary"};
    std::vector<engine::Color> _buttonSpriteList{{0.85f, 0.62f, 0.2f, 1}, {1, 0.85f, 0.4f, 1}};

    UIPopupEnchant();

    void Open() override;
    void Refresh() override;
    void Close() override;

    void Init(GridViewAdapter& gridViewAdapter);
    void InitGridViewAdapter();
    void OnTabButtonClicked(int32_t tabID);
    void OnEnchantButtonClicked();
    void OnMergeButtonClicked();
    void OnInfoButtonClicked(int32_t buttonNum);
    void OnBuffInfoButton();
    /// Shown only where the edition has their odds pages (the rate text and "%" give the table's odds).
    Ref<engine::SceneObject> _successChanceLinkButton, _optionChanceLinkButton;
    void OnSuccessChanceInfoLinkButtonClicked();
    void OnOptionChanceInfoLinkButtonClicked();

    int32_t GetEnchantRate() const;
    std::string GetScrollNameText(const ScrollStatGruopModel* statGroup) const;
    std::string GetScrollOptionText(const ScrollStatGruopModel* statGroup) const;
    std::string GetTextWithoutStatGroup() const;
    /// Owned scrolls of the tab's kind with copies, in owned order.
    std::vector<ScrollItemModel*> GetCurrentTabData() const;
    std::vector<const ScrollEnchantModel*> GetCurrentTabInstanceModel() const;
    void ResetSelectedItems();
    void UpdateEnchantStatSlot();
    /// The merge of every rank below `target` of the tab's kind, upward; false when nothing could merge.
    bool MergeUpTo(EnchantScrollRank target);

    void SetEquipmentThumbnails();
    void SetCurrentEnchantInfo(const std::string& kind);
    void SetRankDropDown();
    void SetLineAndScrollImage();
    void RefreshSeletedTabFrame();
    void SetRedDot();

    /// The selected cell calls this.
    void Select(ListItemEnchantScroll& cell, const ScrollEnchantModel* row, const std::string& scrollId);

    const ScrollEnchantModel* SelectedEnchantScrollModel() const { return _selectedEnchantScrollModel; }
    ScrollItemModel* SelectedScrollItemModel() const;
    ListItemEnchantScroll* SelectedItemObject() const { return _selectedItemObject.get(); }
    int32_t CurrentTabId() const { return _currentTabId; }
    /// "Weapon", "Class" or "Mercenary" of a tab.
    static const char* KindOfTab(int32_t tab);
    /// The rank name: "scroll_enchant_rank_" + its text number, with the rank's colour.
    static std::string RankName(EnchantScrollRank rank);

private:
    const ScrollEnchantModel* _selectedEnchantScrollModel = nullptr;
    std::string selectedScrollId;
    Ref<ListItemEnchantScroll> _selectedItemObject;
    int32_t _currentTabId = 0;
};

class UIPopupEnchantConfirm : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Text> _currentEnchantTitleText, _currentEnchantOptionText, _currentEnchantInfoText, _selectedEnchantTitleText,
        _selectedEnchantOptionText, _selectedEnchantInfoText;
    Ref<engine::ui::Image> _currentScrollImage, _selectedScrollImage;
    std::vector<std::string> _scrollSpriteList{"scrollWeapon", "scrollClass", "scrollMercenary"};

    void Open() override;
    void Refresh() override;
    void Close() override;
    void OnConfirmButtonClicked();
    void OnCancelButtonClicked();
    void ConfirmEnchant();
    BigInteger CalculatePreviewDPS();
    void SetScrollImage(const ScrollStatGruopModel& group);
    bool IsDpsIncreasing() const { return _isDpsIncreasing; }

    /// The engine's DPS with the seven attack tiers' enchant factors in place of its own (ATTACK,
    /// CIRITICAL_ATTACK, SUPER_ATTACK, ULTRA_ATTACK, HYPER_ATTACK, EXCEED_ATTACK, UNLIMITED_ATTACK); the
    /// engine is left as it was.
    static BigInteger PreviewDPS(NumberProcess& stats, const std::array<double, 7>& enchantFactors);
    /// The seven factors of the groups: each tier's option sum, 1 where it is not above 0.
    static std::array<double, 7> EnchantFactors(const std::vector<const ScrollStatGruopModel*>& groups);

private:
    UIPopupEnchant* EnchantPopup();
    Ref<UIPopupEnchant> _enchantPopup;
    bool _isDpsIncreasing = false;
};

} // namespace game
