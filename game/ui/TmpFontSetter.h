// Per-language font assets of a signed-distance-field label, set once when its object wakes.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/shell/OptionManager.h"

namespace engine::ui {
class Text;
}

namespace game {

class TmpFontSetter : public engine::Behaviour {
public:
    static constexpr const char* defaultFont = "Font-Global SDF";
    static constexpr const char* krFont = "Font-KR SDF";
    static constexpr const char* jpFont = "Font-JP SDF";
    static constexpr const char* scFont = "Font-SC SDF";
    static constexpr const char* tcFont = "Font-TC SDF";
    static constexpr const char* thFont = "NotoSansThai-Regular-Adjusted SDF";

    bool disabled = false;
    /// The signed-distance-field label; its own when none is set.
    engine::Ref<engine::ui::Text> TmpToUse;

    /// The font asset of a language.
    static std::string_view FontFor(OptionManager::LanguageModeType language);
    /// An authoring check: an error line when the object carries more than one of these setters.
    void PreventMultipleSetters() const;

protected:
    void Awake() override;
};

} // namespace game
