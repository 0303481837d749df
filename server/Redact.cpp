#include "server/Redact.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "server/JsonText.h"

namespace server {

namespace {

constexpr std::array<std::string_view, 10> kSecretParts{"password", "passwd",   "ticket", "token",      "secret",
                                                        "authkey",  "customid", "apikey", "credential", "deviceid"};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Names longer than this are no member names: they are not looked up, so that a text of few quotes
// costs no more than one of many.
constexpr size_t kMaxNameBytes = 64;

// Runs of 32 or more hexadecimal characters: session tickets, keys and hashes. One pass into a new text.
std::string MaskHexRuns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (!IsHex(text[i])) {
            out.push_back(text[i++]);
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsHex(text[end])) ++end;
        if (end - i >= 32) out.append(kRedacted);
        else out.append(text.substr(i, end - i));
        i = end;
    }
    return out;
}

size_t SkipSpacesAndEscapes(std::string_view text, size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\\')) ++at;
    return at;
}

// `"name" : "value"` (or an unquoted value) with a secret name, inside a text that is not JSON as a
// whole (a log message that quotes a request). Every quote may open a name: in a text cut short or
// with stray quotes, the pairs are still found wherever they stand. One pass into a new text.
std::string MaskQuotedPairs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t copied = 0; // text before this is in out
    size_t pos = text.find('"');
    while (pos != std::string_view::npos) {
        const size_t nameEnd = text.find('"', pos + 1);
        if (nameEnd == std::string_view::npos) break;
        const std::string_view name = text.substr(pos + 1, nameEnd - pos - 1);
        size_t cursor = SkipSpacesAndEscapes(text, nameEnd + 1);
        if (cursor < text.size() && text[cursor] == ':' && name.size() <= kMaxNameBytes && IsSecretKey(name)) {
            cursor = SkipSpacesAndEscapes(text, cursor + 1);
            const bool quoted = cursor < text.size() && text[cursor] == '"';
            size_t valueStart = cursor, valueEnd = cursor, resume = cursor;
            if (quoted) {
                valueStart = cursor + 1;
                const size_t close = text.find('"', valueStart);
                valueEnd = close == std::string_view::npos ? text.size() : close;
                resume = close == std::string_view::npos ? text.size() : close + 1;
                // an escaped quote ends the value as well: the mask may cut a little more than the value
                if (valueEnd > valueStart && text[valueEnd - 1] == '\\') --valueEnd;
            } else {
                // a number or a bare word; null stays, as it does in JSON
                while (valueEnd < text.size() && !std::strchr(",}] \t\r\n\"\\", text[valueEnd])) ++valueEnd;
                if (text.substr(valueStart, valueEnd - valueStart) == "null") valueEnd = valueStart;
                resume = valueEnd;
            }
            if (quoted || valueEnd > valueStart) {
                out.append(text.substr(copied, valueStart - copied));
                out.append(kRedacted);
                copied = valueEnd;
            }
            pos = resume < text.size() ? text.find('"', resume) : std::string_view::npos;
            continue;
        }
        pos = nameEnd;
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace

bool IsSecretKey(std::string_view name) {
    std::string lower = Lower(name);
    lower.erase(std::remove(lower.begin(), lower.end(), '_'), lower.end());
    for (auto part : kSecretParts)
        if (lower.find(part) != std::string::npos) return true;
    return false;
}

nlohmann::json Redact(const nlohmann::json& value) {
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, member] : value.items())
            out[key] = IsSecretKey(key) && !member.is_null() ? nlohmann::json(kRedacted) : Redact(member);
        return out;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& member : value) out.push_back(Redact(member));
        return out;
    }
    if (value.is_string()) return RedactText(value.get_ref<const std::string&>());
    return value;
}

std::string RedactText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && (text[first] == '{' || text[first] == '[')) {
        // a text nested too deep for the walk is masked as plain text
        nlohmann::json parsed = ParseBoundedJson(text);
        if (!parsed.is_discarded())
            return Redact(parsed).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return MaskHexRuns(MaskQuotedPairs(text));
}

namespace {

// A text cut to `budget` bytes: whole characters only, and no partial ticket-shaped run left at its end
// (cut below 32 characters it would no longer be masked).
std::string_view CutText(std::string_view text, size_t budget) {
    size_t cut = std::min(budget, text.size());
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    if (cut < text.size())
        while (cut > 0 && IsHex(text[cut - 1])) --cut;
    return text.substr(0, cut);
}

// Redact with a budget of text bytes: what lies beyond it is left out (`cut` is set), so that the work
// is bounded by the budget, not by the value.
nlohmann::json RedactWithin(const nlohmann::json& value, size_t& budget, bool& cut) {
    if (value.is_object() || value.is_array()) {
        nlohmann::json out = value.is_object() ? nlohmann::json::object() : nlohmann::json::array();
        for (const auto& [key, member] : value.items()) {
            if (budget == 0) {
                cut = true;
                break;
            }
            const size_t cost = std::min(budget, value.is_object() ? key.size() + 4 : size_t{1});
            budget -= cost;
            nlohmann::json kept = value.is_object() && IsSecretKey(key) && !member.is_null() ? nlohmann::json(kRedacted)
                                                                                            : RedactWithin(member, budget, cut);
            if (value.is_object()) out[key] = std::move(kept);
            else out.push_back(std::move(kept));
        }
        return out;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const std::string_view kept = text.size() > budget ? CutText(text, budget) : std::string_view(text);
        if (kept.size() < text.size()) cut = true;
        budget -= std::min(budget, std::max(kept.size(), size_t{1}));
        return RedactText(kept);
    }
    budget -= std::min(budget, size_t{8});
    return value;
}

} // namespace

std::string RedactReport(const nlohmann::json& value, size_t maxBytes) {
    size_t budget = maxBytes;
    bool cut = false;
    std::string body = RedactWithin(value, budget, cut).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!cut && body.size() <= maxBytes) return body;
    size_t end = std::min(body.size(), maxBytes);
    while (end > 0 && end < body.size() && (static_cast<unsigned char>(body[end]) & 0xC0) == 0x80) --end; // whole characters only
    body.resize(end);
    // a cut report says so, and is no longer JSON on purpose
    body += "...(cut)";
    return body;
}

} // namespace server
