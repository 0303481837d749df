/*
 * Picks a font asset name by language and writes it to the label once, in Awake, so a later
 * language change does not reach the label through this code.
 */
#include "game/ui/TmpFontSetter.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ui/FontSetter.h"

namespace game {

std::string_view TmpFontSetter::FontFor(OptionManager::LanguageModeType language) {
    return LanguageFonts{defaultFont, krFont, jpFont, scFont, tcFont, thFont}.For(language);
}

void TmpFontSetter::Awake() {
    if (disabled) return;
    if (!TmpToUse) {
        // Only a signed-distance-field label takes these assets; a plain one is the font setter's.
        auto* own = GetComponent<engine::ui::Text>();
        // A label assigned beforehand skips this style test; only the object's own label has to
        // pass it.
        if (own && own->style == engine::ui::TextStyle::SignedDistanceField) TmpToUse = engine::Ref<engine::ui::Text>(own);
    }
    engine::ui::Text* label = TmpToUse.get();
    if (!label) return;
    OptionManager* options = OptionManager::Instance();
    // Without an OptionManager in the scene, the English choice applies.
    label->font = std::string(FontFor(options ? options->Language() : OptionManager::LanguageModeType::en));
}

void TmpFontSetter::PreventMultipleSetters() const {
    if (gameObject().GetComponents<TmpFontSetter>().size() > 1) ReportMultipleSetters(gameObject(), " has multiple font setters!");
}

} // namespace game
