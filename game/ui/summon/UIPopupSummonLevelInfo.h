// The summon levels of the levelled kinds: each section's level and the experience still needed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "game/model/SummonType.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Text;
}

namespace game {

class UIPopupSummonLevelInfo : public UIPopup {
public:
    struct Section {
        engine::Ref<engine::SceneObject> info;
        engine::Ref<engine::ui::Text> levelText;
        engine::Ref<engine::ui::Text> progressText;
    };
    Section weaponInfo;
    Section classInfo;
    Section mercenaryInfo;
    Section echoInfo;
    Section orbInfo;
    engine::Ref<engine::ui::Text> summonInfoText;

    using UIPopup::Open;
    using UIPopup::Refresh;
    void Open(SummonType summonType);
    void Refresh(SummonType summonType);

    /// The experience the level's next step needs; -1 past the table.
    static int32_t GetRequireExp(int32_t level);
    /// "summon_level_progress_info" with the experience, the need and what remains ("∞" for both when
    /// the need is -1).
    static std::string GetProgressText(int32_t exp, int32_t requireExp);
};

} // namespace game
