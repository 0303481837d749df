// The result of a continuous arena series: games, wins, defeats, the points won less those lost, the
// longest win streak and the streak bonus. Closing it leaves the series idle.
#pragma once

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Text;
}

namespace game {

class UIPopupArenaContinueResultInfo : public UIPopup {
public:
    engine::Ref<engine::ui::Text> _infoText;

    void Open() override;
    void Refresh() override;

protected:
    void OnPopupCloseCompleted() override;
};

} // namespace game
