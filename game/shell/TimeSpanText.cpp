/*
 * Converts between duration text and whole seconds. Parse separates the days, splits the rest at
 * colons and checks each field through Whole, so one bad field rejects the whole text. Text goes
 * the other way and also writes negative spans, which Parse does not accept.
 */
#include "game/shell/TimeSpanText.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace game::timespan {

namespace {

std::optional<int64_t> Whole(std::string_view text, int64_t max) {
    // At most nine digits, so the value always fits; an empty field is no number.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first foreign character, so "5x" is refused because the end was not
    // reached.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max) return std::nullopt;
    return value;
}

// Empty pieces are kept: "1::2" gives "1", "" and "2", and Whole then refuses the empty one. The
// views point into `text`.
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t at = text.find(by, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

} // namespace

std::optional<std::chrono::seconds> Parse(std::string_view text) {
    constexpr int64_t kMaxDays = 10'675'199;
    int64_t days = 0;
    std::string_view clock = text;
    if (const size_t colon = text.find(':'); colon == std::string_view::npos) {
        auto d = Whole(text, kMaxDays);
        if (!d) return std::nullopt;
        return std::chrono::seconds(*d * 86400);
    } else if (const size_t dot = text.find('.'); dot != std::string_view::npos && dot < colon) {
        // Only a dot before the first colon separates days: "1.02:30" is 86400 + 7200 + 1800 =
        // 95400 seconds. In "02:30:05.5" the dot stays in the seconds field, which Whole refuses.
        auto d = Whole(text.substr(0, dot), kMaxDays);
        if (!d) return std::nullopt;
        days = *d;
        clock = text.substr(dot + 1);
    }
    const auto parts = Split(clock, ':');
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    auto hours = Whole(parts[0], 23);
    auto minutes = Whole(parts[1], 59);
    auto seconds = parts.size() == 3 ? Whole(parts[2], 59) : std::optional<int64_t>(0);
    if (!hours || !minutes || !seconds) return std::nullopt;
    return std::chrono::seconds(days * 86400 + *hours * 3600 + *minutes * 60 + *seconds);
}

std::string Text(std::chrono::seconds span) {
    const int64_t count = span.count();
    // the magnitude in unsigned arithmetic: the most negative count has no positive twin
    uint64_t left = count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
    // For 93600 seconds this gives 1 day with 7200 left, written "1.02:00:00".
    const uint64_t days = left / 86400;
    left %= 86400;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", static_cast<unsigned>(left / 3600),
                  static_cast<unsigned>(left / 60 % 60), static_cast<unsigned>(left % 60));
    std::string text = count < 0 ? "-" : "";
    if (days) text += std::to_string(days) + ".";
    return text + clock;
}

} // namespace game::timespan
