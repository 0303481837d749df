// One summon kind's row on the summon screen: its name, its summon level with the experience bar, its
// lock cover, the gem gates of the one-pull and eleven-pull buttons, and the info buttons.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/SummonType.h"

namespace engine::ui {
class Button;
class Slider;
class Text;
} // namespace engine::ui

namespace game {

class ListItemSummon : public engine::Behaviour {
public:
    /// What the echo row binds from.
    struct ListItemSummonData {
        bool isOpenByServer = false;
        int32_t userStageProgress = 0;
        int32_t contentOpenStageProgress = 0;
        int32_t maxStageInWorld = 0;
        int32_t contentGachaLevel = 0;
        int32_t contentGachaExp = 0;
        bool isMaxSummonLevel = false;
        int32_t nextGachaExp = 0;
        int32_t totalGem = 0;
    };

    SummonType summonType = SummonType::NONE;
    // any of these may be absent on a row
    engine::Ref<engine::ui::Text> summonNameText;
    engine::Ref<engine::ui::Text> summonExpInfoText;
    engine::Ref<engine::ui::Text> summonLevelInfoText;
    engine::Ref<engine::ui::Text> priceFor1Text;
    engine::Ref<engine::ui::Text> priceFor11Text;
    engine::Ref<engine::ui::Text> summon1PriceText;
    engine::Ref<engine::ui::Text> summon11PriceText;
    engine::Ref<engine::ui::Text> lockText;
    engine::Ref<engine::ui::Slider> summonExpSlider;
    engine::Ref<engine::ui::Button> summon1Button;
    engine::Ref<engine::ui::Button> summon11Button;
    engine::Ref<engine::SceneObject> lockPanel;

    /// The player's level of the kind, as the odds button passes it.
    int32_t summonLevel = 1;

    void UpdateEntity();
    void ApplyData(const ListItemSummonData& data);
    void OnSummon1Clicked() { SummonItem(1); }
    void OnSummon11Clicked() { SummonItem(11); }
    void SummonItem(int32_t itemCount);
    void OnSummonInfoButtonClicked();
    void OnSummonChanceInfoButtonClicked();
    void OnSummonBewareInfoButtonClicked();

    /// The text of a locked row whose open stage the player has not reached: world and stage of
    /// progress - 2.
    static std::string UnlockText(int32_t openStageProgress, int32_t maxStageInWorld);

private:
    void SetGates(int64_t one, int64_t eleven, int32_t gems);
    /// The level, bar and texts of a levelled kind; requirement -1 or atEnd shows "MAX".
    void ShowLevel(const char* levelKey, int32_t level, int32_t exp, bool atEnd, int32_t requirement);
    void Lock(const std::string& text);
    void Unlock();
    /// The open switch and stage rule of the mercenary, rune, orb and echo rows.
    void StageLock(bool isOpen, int32_t stageProgress, int32_t openStageProgress, int32_t maxStageInWorld);
};

} // namespace game
