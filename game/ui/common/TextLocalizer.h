// A label with a fixed text key: its text is looked up once when its object wakes.
#pragma once

#include <string>

#include "engine/Component.h"
#include "game/shell/LanguageData.h"

namespace game {

class TextLocalizer : public engine::Behaviour {
public:
    LanguageDataType type = LanguageDataType::UI;
    std::string key;
    bool disabled = false;

protected:
    void Awake() override;
};

} // namespace game
