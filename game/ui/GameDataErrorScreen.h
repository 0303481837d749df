// The screen a run ends on when a required balance document is missing or damaged: it names the document
// and the error over everything else, since no battle can start without the tables.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"

namespace game {

class GameDataErrorScreen : public engine::Behaviour {
public:
    /// The text the screen shows for the last failed balance load, or none when the tables loaded.
    static std::optional<std::string> FailureText();

    void Update() override;
    bool IsShown() const { return shown; }

private:
    bool shown = false;
};

} // namespace game
