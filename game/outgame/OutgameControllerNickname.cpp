// The nickname text rules of the out-of-battle controller.
#include <unicode/utf8.h>

#include <algorithm>

#include "game/outgame/OutgameController.h"
#include "game/shell/ApplicationEx.h"

namespace game {

namespace {

bool IsKoreanChineseOrJapanese(UChar32 c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x1112) || (c >= 0x3130 && c <= 0x3163) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3040 && c <= 0x30FC);
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

} // namespace

std::string OutgameController::KJCFillter(const std::string& text) {
    if (ApplicationEx::platform() != APP_PLATFORM::Windows) return text;
    if (IsBlank(text)) return {};
    std::string kept;
    kept.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // broken bytes are kept as they came; the name check refuses them
        if (c >= 0 && IsKoreanChineseOrJapanese(c)) continue;
        kept.append(text, static_cast<size_t>(start), static_cast<size_t>(i - start));
    }
    return kept;
}

} // namespace game
