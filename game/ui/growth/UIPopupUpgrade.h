// The hero's growth screen: five tabs of gold-bought stats, basic-attack tiers, skills with their extra
// skills, enchant skills and mercenary skills. Every purchase is the controller's, decided on the device;
// the screen shows the rows, keeps a red dot on each tab, refreshes after each purchase, and reports a
// visit that changed something through a player-data sync and the change log.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/BasicAttackType.h"
#include "game/model/RecordJson.h"
#include "game/model/UpgradeType.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine::ui

namespace game {

class ListItemBasicAttackStat;
class ListItemEnchantSkill;
class ListItemMercenarySkill;
class ListItemSkill;
class ListItemSkillEx;
class ListItemStat;
class UITab;

class UIPopupUpgrade : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;

    /// The growth levels and currencies of one moment, for the change log; failed attempts are counted
    /// into the snapshot taken at opening.
    struct chageUserAndInventoryData {
        std::array<int32_t, 5> skillLv{}, skillExLv{}, skillExLv_fail{}, enchantSkillLv{}, mercenarySKillLv{},
            mercenarySKillLv_fail{};
        std::array<int32_t, 17> stateLv{};
        std::array<int32_t, 9> basicAttackLv{};
        std::optional<std::string> gold, gem, enhanceStone;

        /// The wire form: every field by its name, arrays with all their slots, texts as strings (null
        /// when never taken).
        Json ToJson() const;
    };

    enum Tab { STAT = 0, BASIC_ATTACK = 1, SKILL = 2, ENCHANT_SKILL = 3, MERCENARY_SKILL = 4, TAB_COUNT = 5 };
    static constexpr float EXChangeTime = 0.25f;

    Ref<UITab> uiTab;
    Ref<engine::SceneObject> mercenarySkillInfoHeadline, chanceInfoButton;
    Ref<engine::SceneObject> statRedDot, baseAttackStatReddot, skillRedDot, enchantSkillReddot, mercenarySkillReddot;
    std::vector<Ref<ListItemStat>> statInfoList;
    std::vector<Ref<ListItemBasicAttackStat>> basicAttackStatInfoList;
    std::vector<Ref<ListItemSkill>> skillInfoList;
    std::vector<Ref<ListItemSkillEx>> skillExInfoList;
    std::vector<Ref<ListItemEnchantSkill>> enchantSkillInfoList;
    std::vector<Ref<ListItemMercenarySkill>> mercenarySkillInfoList;
    Ref<engine::ui::ScrollRect> statRect;
    Ref<engine::ui::RectTransform> statList;
    /// The player's gold, shown at the top of every tab.
    Ref<engine::ui::Text> goldText;
    int32_t currentTabId = 0;
    float exChangeTime = 0;
    bool isExChange = false;
    BigInteger shownGold{-1}; // what the gold counter shows; the battle earns more while the screen is open
    bool isChanged = false;
    chageUserAndInventoryData prvChangeData, aftChangeData;

    /// Only warns: the screen opens on a tab.
    void Open() override;
    void OpenWithValues(int32_t tabId);
    void OnTabButtonClicked(int32_t tabId);
    void Refresh() override;
    void Close() override;
    void CloseWithOutShowRightTopContent();
    void FocusItems();

    void RequestStatUpgrade(UpgradeType type);
    void RequestBasicAttackStatUpgrade(BasicAttackType type);
    void RequestSkillUpgrade(int32_t index);
    void RequestSkillExUpgrade(int32_t index);
    void RequestEnchantSkillUpgrade(int32_t index);
    void RequestMercenarySkillUpgrade(int32_t index);

    void RefreshWithStatUpgradeEffect(UpgradeType type);
    void RefreshWithBasicAttackUpgradeEffect(BasicAttackType type);
    void RefreshWithSkillUpgradeEffect(int32_t skillIndex, bool exUpdate);
    void RefreshWithSkillExUpgradeEffect(int32_t skillExIndex, bool normalUpdate);
    void RefreshWithEnchantSKillUpgradeEffect(int32_t index);
    void RefreshWithMercenarySkillUpgradeEffect(int32_t index);
    void ShowUpgradeEffect(bool isSuccess);
    void OnChanceInfoLinkButtonClicked();
    void OnMercenarySkillInfoButtonClicked();

    /// A snapshot of the current levels and currencies; a list longer than its slots ends it there.
    static chageUserAndInventoryData SetCangeData();

    // The tabs' markers: some purchase of the tab is possible now.
    static bool IsStatRedDot();
    static bool IsBasicAttackRedDot();
    static bool IsSkillRedDot();
    static bool IsEnchantSkillRedDot();
    static bool IsMercenarySkillRedDot();

protected:
    void Update() override;

private:
    /// The markers of the stat, basic-attack, skill and enchant-skill tabs.
    void RefreshGrowthRedDots();
    void RefreshRedDots();
    void RefreshGold();
    void BindStatRows(std::optional<UpgradeType> effect);
    /// Binds the extra-skill rows; whether any is shown.
    bool BindSkillExRows(int32_t effectIndex);
    void SendChangeLog();
    engine::Routine FocusRoutine();
    engine::RoutineHandle focusRoutine_;
};

} // namespace game
