// The result of a single arena game: won or lost, the points it moved and the win streak.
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
    engine::Ref<engine::ui::Text> resultText, pointText, streakText;

    void OpenWithValues(const N_ArenaEndResult& endResult);
    /// The result is needed: this only warns.
    void Open() override;
};

} // namespace game
