// Per-language fonts of a label. For now only the flag that the options clear when the language changes,
// so text sizes are prepared again for the new language.
#pragma once

namespace game {

class FontSetter {
public:
    /// Set once the characters have been prepared at the large size for the current language.
    static inline bool didSetMinimumFontSize = false;
};

} // namespace game
