// Per-language fonts of a label, set once when its object wakes; a later language change reaches the
// labels that wake afterwards.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/shell/OptionManager.h"

namespace engine::ui {
class Text;
}

namespace game {

class FontSetter : public engine::Behaviour {
public:
    /// Set once the characters have been prepared at the large size for the current language; the
    /// options clear it when the language changes.
    static inline bool didSetMinimumFontSize = false;

    static constexpr const char* defaultFont = "Font-Global";
    static constexpr const char* krFont = "Font-KR";
    static constexpr const char* jpFont = "Font-JP";
    static constexpr const char* scFont = "Font-SC";
    static constexpr const char* tcFont = "Font-TC";
    static constexpr const char* thFont = "NotoSansThai-Regular-Adjusted";

    /// The label; its own when none is set.
    engine::Ref<engine::ui::Text> textToUse;
    bool disabled = false;

    /// The font resource of a language.
    static std::string_view FontFor(OptionManager::LanguageModeType language);
    /// An authoring check: an error line when the object carries more than one font setter.
    void PreventMultipleSetters() const;

protected:
    void Awake() override;
};

/// The font names of one kind of label, one per script the game ships.
struct LanguageFonts {
    std::string_view global, kr, jp, sc, tc, th;
    /// Korean, Japanese, simplified and traditional Chinese and Thai their own; every other language global.
    std::string_view For(OptionManager::LanguageModeType language) const;
};

/// The error line of a setter found twice on one object: "parent/object" + what.
void ReportMultipleSetters(const engine::SceneObject& object, std::string_view what);

} // namespace game
