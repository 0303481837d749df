#include "game/model/RecordText.h"

#include <charconv>

namespace game::record {

void AppendText(std::string& out, std::string_view v) {
    // Printable ASCII needs no escape; anything else takes the tree's own escaping and UTF-8 checks.
    const bool plain = std::all_of(v.begin(), v.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    });
    if (!plain) {
        AppendTree(out, OrderedJson(std::string(v)));
        return;
    }
    out += '"';
    out += v;
    out += '"';
}

void AppendInteger(std::string& out, int64_t v) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

void AppendUnsigned(std::string& out, uint64_t v) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

void AppendDouble(std::string& out, double v) {
    if (const char* text = NonFiniteText(v)) {
        AppendText(out, text);
        return;
    }
    // the tree's own shortest digits, as its dump prints a number
    char digits[64];
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, static_cast<size_t>(end - digits));
}

void AppendFloat(std::string& out, float v) {
    if (const char* text = NonFiniteText(v)) {
        AppendText(out, text);
        return;
    }
    AppendDouble(out, FloatAsWritten(v));
}

void AppendTree(std::string& out, const OrderedJson& v) { out += v.dump(); }

} // namespace game::record
