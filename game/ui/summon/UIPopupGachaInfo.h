// The published odds of one summon kind at one summon level: a row per item that can come out with its
// chance. Device-side kinds are computed from the balance tables, aura and orb come from the backend's
// drop tables, the costume extra buff shows its rating table. The summon rows and the costume screen
// open it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/SummonType.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Text;
class RectTransform;
} // namespace engine::ui

namespace game {

class ListItemGachaInfo : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> itemNameAndGrade;
    engine::Ref<engine::ui::Text> gachaChance;

    /// "name (grade)", or the name alone without a grade; the chance in percent with four decimals.
    void UpdateEntity(const std::string& itemName, const std::string& itemRank, float chance);
};

class UIPopupGachaInfo : public UIPopup {
public:
    /// One row: name, grade (may be empty) and chance in [0, 1].
    struct Row {
        std::string name;
        std::string grade;
        float chance = 0;
    };
    using RowTemplate = std::function<ListItemGachaInfo&(engine::SceneObject& parent)>;

    /// Drop-table ids by summon kind; only aura and orb are read.
    static inline const std::vector<std::string> DropTableIds = {"", "", "", "", "", "", "gacha_rune", "gacha_aura", "", "gacha_orb"};

    engine::Ref<engine::ui::Text> gachaNameText;
    engine::Ref<engine::SceneObject> prevButton;
    engine::Ref<engine::SceneObject> nextButton;
    /// The scroll view's content; its parent holds the scroll view.
    engine::Ref<engine::ui::RectTransform> listParentTransform;
    RowTemplate listItemGachaInfo;

    SummonType summonType = SummonType::NONE;
    int32_t summonLevel = 1;

    void Open() override;
    void OpenWithValues(SummonType type, int32_t level);
    void Refresh() override;
    void OnPrevButtonClicked();
    void OnNextButtonClicked();
    void FocusItems();
    void SetOrbDropTable();

    /// The rows of a kind whose odds the balance tables give (every kind but aura and orb), in table order.
    static std::vector<Row> TableRows(SummonType type, int32_t level);
    /// The highest level the kind's odds can be browsed to; 0 for kinds without levels.
    static int32_t MaxLevel(SummonType type);
    /// The orb drop-table id of a level: "gacha_orb" ("_qa" on QA environments), "_" and two digits.
    static std::string OrbTableId(int32_t level);

private:
    void ShowRows(const std::vector<Row>& rows);
    void ClearRows();
    void RequestAuraTable();
    void RequestOrbTables();
};

} // namespace game
