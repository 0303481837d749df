// The result of a single arena battle: won or lost, the points it moved and, on a streak, the streak.
#pragma once

#include "engine/Ref.h"
#include "game/model/ArenaRecords.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Text;
}

namespace game {

class UIPopupArenaResult : public UIPopup {
public:
    /// The title and the lines under it.
    engine::Ref<engine::ui::Text> resultText, pointText;

    void OpenWithValues(const N_ArenaEndResult& endResult);
    void Refresh() override;
    N_ArenaEndResult _arenaEndResult;
    /// The result is needed: this only warns.
    void Open() override;
};

} // namespace game
