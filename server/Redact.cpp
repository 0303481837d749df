#include "server/Redact.h"

#include <algorithm>
#include <array>
#include <cctype>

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

// Runs of 32 or more hexadecimal characters: session tickets, keys and hashes.
std::string MaskHexRuns(std::string text) {
    size_t i = 0;
    while (i < text.size()) {
        if (!IsHex(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsHex(text[end])) ++end;
        if (end - i >= 32) {
            text.replace(i, end - i, kRedacted);
            i += kRedacted.size();
        } else {
            i = end;
        }
    }
    return text;
}

// `"name" : "value"` with a secret name, inside a text that is not JSON as a whole (a log message that
// quotes a request).
std::string MaskQuotedPairs(std::string text) {
    size_t pos = 0;
    while ((pos = text.find('"', pos)) != std::string::npos) {
        const size_t nameEnd = text.find('"', pos + 1);
        if (nameEnd == std::string::npos) break;
        const std::string_view name(text.data() + pos + 1, nameEnd - pos - 1);
        size_t cursor = nameEnd + 1;
        while (cursor < text.size() && (text[cursor] == ' ' || text[cursor] == '\\')) ++cursor;
        if (cursor < text.size() && text[cursor] == ':' && IsSecretKey(name)) {
            ++cursor;
            while (cursor < text.size() && (text[cursor] == ' ' || text[cursor] == '\\')) ++cursor;
            if (cursor < text.size() && text[cursor] == '"') {
                size_t valueEnd = cursor + 1;
                while (valueEnd < text.size() && text[valueEnd] != '"') ++valueEnd;
                // an escaped quote ends the value as well: the mask may cut a little more than the value
                if (valueEnd > cursor + 1 && text[valueEnd - 1] == '\\') --valueEnd;
                text.replace(cursor + 1, valueEnd - cursor - 1, kRedacted);
                pos = cursor + 1 + kRedacted.size();
                continue;
            }
        }
        pos = nameEnd + 1;
    }
    return text;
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
    return MaskHexRuns(MaskQuotedPairs(std::string(text)));
}

} // namespace server
