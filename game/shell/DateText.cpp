/*
 * Reads date texts into UTC moments and writes them back in a fixed form, independent of locale.
 * Parse trims the text and moves one Cursor through it: ReadDate takes the date, ReadTime an
 * optional time, and anything left over makes the text invalid. ParseDate and the formatters build
 * on the same types, with DateOf as the one place that cuts a moment down to its day.
 */
#include "game/shell/DateText.h"

#include <cstdio>

namespace game::datetext {

namespace {

using namespace std::chrono;

// A read position that moves forward and is not put back on failure, so a caller that gets a
// failed read has to give up on the text.
struct Cursor {
    std::string_view text;
    size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    // Moves on when the character matches; otherwise the position stays, which lets callers test
    // for optional parts.
    bool Take(char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    /// Between minDigits and maxDigits decimal digits; -1 when fewer.
    int Number(size_t minDigits, size_t maxDigits) {
        // Stops at maxDigits and leaves further digits unread: with a maximum of 4, "12345" gives
        // 1234 and the cursor stays on the 5.
        size_t start = pos;
        int n = 0;
        while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
            n = n * 10 + (text[pos++] - '0');
        return pos - start < minDigits ? -1 : n;
    }
};

std::optional<year_month_day> ReadDate(Cursor& c) {
    const size_t start = c.pos;
    int first = c.Number(1, 4);
    if (first < 0) return std::nullopt;
    int y = 0, m = 0, d = 0;
    // The number of digits, not the value, picks the form: "2024" starts a year-first date, "5" or
    // "05" a month-first one, and three digits are refused.
    if (c.pos - start == 4) {
        // year first: yyyy-M-d, yyyy/M/d, yyyy.M.d
        char sep = c.AtEnd() ? '\0' : c.text[c.pos];
        if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
        ++c.pos;
        y = first;
        m = c.Number(1, 2);
        // The second separator must equal the first, so "2024-1/5" is refused.
        if (m < 0 || !c.Take(sep)) return std::nullopt;
        d = c.Number(1, 2);
    } else {
        // month first: M/d/yyyy
        if (c.pos - start > 2 || !c.Take('/')) return std::nullopt;
        m = first;
        d = c.Number(1, 2);
        if (d < 0 || !c.Take('/')) return std::nullopt;
        const size_t yearStart = c.pos;
        y = c.Number(4, 4);
        if (c.pos - yearStart != 4) return std::nullopt;
    }
    if (y < 1 || m < 1 || d < 1) return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // Checks the day against the month and leap years: 2024-02-29 passes, 2023-02-29 does not.
    if (!ymd.ok()) return std::nullopt;
    return ymd;
}

std::optional<microseconds> ReadTime(Cursor& c) {
    int h = c.Number(1, 2);
    if (h < 0 || h > 23 || !c.Take(':')) return std::nullopt;
    // Minutes and seconds need exactly two digits, while the hour may have one: "9:05" is read,
    // "9:5" is not.
    int mi = c.Number(2, 2);
    if (mi < 0 || mi > 59) return std::nullopt;
    int s = 0;
    long long micros = 0;
    if (c.Take(':')) {
        s = c.Number(2, 2);
        if (s < 0 || s > 59) return std::nullopt;
        if (c.Take('.')) {
            const size_t start = c.pos;
            long long frac = 0;
            while (!c.AtEnd() && c.text[c.pos] >= '0' && c.text[c.pos] <= '9') {
                // Digits past the sixth are consumed but not counted, so ".1234567" gives 123456
                // microseconds, cut rather than rounded.
                if (c.pos - start < 6) frac = frac * 10 + (c.text[c.pos] - '0');
                ++c.pos;
            }
            if (c.pos == start) return std::nullopt;
            // Scales short fractions up to microseconds: ".5" is read as 5 and multiplied five
            // times to 500000.
            for (size_t digits = c.pos - start; digits < 6; ++digits)
                frac *= 10;
            micros = frac;
        }
    }
    return hours{h} + minutes{mi} + seconds{s} + microseconds{micros};
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<UtcTime> Parse(std::string_view text) {
    Cursor c{Trim(text)};
    auto date = ReadDate(c);
    if (!date) return std::nullopt;
    microseconds timeOfDay{0};
    // Once a blank or "T" is taken, a valid time must follow. Trailing blanks are already trimmed,
    // so they do not trigger this.
    if (c.Take(' ') || c.Take('T')) {
        while (c.Take(' ')) {
        }
        auto time = ReadTime(c);
        if (!time) return std::nullopt;
        timeOfDay = *time;
    }
    c.Take('Z');
    // Refuses leftovers such as the last digit of "2024-01-051".
    if (!c.AtEnd()) return std::nullopt;
    return UtcTime{sys_days{*date}.time_since_epoch() + timeOfDay};
}

std::optional<sys_days> ParseDate(std::string_view text) {
    auto moment = Parse(text);
    if (!moment) return std::nullopt;
    return DateOf(*moment);
}

sys_days DateOf(UtcTime moment) {
    // Rounds down rather than toward zero, so a moment just before 1970-01-01 belongs to
    // 1969-12-31.
    return floor<days>(moment);
}

std::string FormatDate(sys_days date) {
    const year_month_day ymd{date};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buffer;
}

std::string FormatDateTime(UtcTime moment) {
    const sys_days date = DateOf(moment);
    // The date was rounded down, so the difference is never negative and stays below 24 hours.
    const hh_mm_ss<seconds> tod{floor<seconds>(moment - date)};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", static_cast<int>(tod.hours().count()),
                  static_cast<int>(tod.minutes().count()), static_cast<int>(tod.seconds().count()));
    return FormatDate(date) + buffer;
}

} // namespace game::datetext
