/*
 * Picks a font name by language and writes it into a label when the object wakes. FontFor packs
 * the font constants of the class into a LanguageFonts, whose For makes the choice, so another
 * kind of label can use the same rule with its own names.
 */
#include "game/ui/FontSetter.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/shell/Debug.h"

namespace game {

std::string_view LanguageFonts::For(OptionManager::LanguageModeType language) const {
    using L = OptionManager::LanguageModeType;
    switch (language) {
    case L::ko: return kr;
    case L::ja: return jp;
    case L::zh_chs: return sc;
    case L::zh_cht: return tc;
    case L::th: return th;
    default: return global;
    }
}

std::string_view FontSetter::FontFor(OptionManager::LanguageModeType language) {
    // Filled by position in the order global, kr, jp, sc, tc, th. All six are string views, so
    // reordering the struct alone would still compile and mix up the fonts.
    return LanguageFonts{defaultFont, krFont, jpFont, scFont, tcFont, thFont}.For(language);
}

void FontSetter::Awake() {
    if (disabled) return;
    if (!textToUse) textToUse = engine::Ref<engine::ui::Text>(GetComponent<engine::ui::Text>());
    engine::ui::Text* label = textToUse.get();
    if (!label) return;
    OptionManager* options = OptionManager::Instance();
    // Without an OptionManager the language counts as en, which has no case in For and gets the
    // global font.
    label->font = std::string(FontFor(options ? options->Language() : OptionManager::LanguageModeType::en));
    // glyphs are prepared by the renderer when it draws; the flag keeps its meaning for the options
    if (!didSetMinimumFontSize) didSetMinimumFontSize = true;
}

void FontSetter::PreventMultipleSetters() const {
    if (gameObject().GetComponents<FontSetter>().size() > 1) ReportMultipleSetters(gameObject(), " has multiple font setters!");
}

void ReportMultipleSetters(const engine::SceneObject& object, std::string_view what) {
    // Names the direct parent only; a root object is reported by its own name.
    std::string line = object.parent() ? object.parent()->name() + "/" + object.name() : object.name();
    Debug::LogError(line + std::string(what));
}

} // namespace game
