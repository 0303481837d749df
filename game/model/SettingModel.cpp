/*
 * Reads the maintenance end from text into a moment and formats that moment for display. The
 * setter peels off a trailing zone offset, parses the rest and shifts the result by the offset;
 * text that doesn't parse clears the stored moment. The text getter shows the moment in the
 * device's local zone, or gives an empty string when there is none.
 */
#include "game/model/SettingModel.h"

#include <cctype>
#include <ctime>

#include "game/shell/DateText.h"
#include "game/shell/Format.h"

namespace game {

namespace {

bool AllDigits(std::string_view text) {
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !text.empty();
}

// A trailing "+HH:MM", "-HH:MM", "+HHMM" or "+HH" after a time part: the zone offset in minutes.
std::optional<int> TrailingOffset(std::string_view& text) {
    const size_t sign = text.find_last_of("+-");
    // The date's own dashes stand before the time part; an offset follows a ':' of the time.
    if (sign == std::string_view::npos || text.find(':') == std::string_view::npos || sign < text.find(':'))
        return std::nullopt;
    std::string_view zone = text.substr(sign + 1);
    std::string hours, minutes;
    if (zone.size() == 5 && zone[2] == ':') {
        hours = zone.substr(0, 2);
        minutes = zone.substr(3, 2);
    } else if (zone.size() == 4) {
        hours = zone.substr(0, 2);
        minutes = zone.substr(2, 2);
    } else if (zone.size() == 2) {
        hours = zone;
        minutes = "00";
    } else {
        return std::nullopt;
    }
    // std::stoi throws on text without digits, so both parts are checked first.
    if (!AllDigits(hours) || !AllDigits(minutes)) return std::nullopt;
    const int offset = std::stoi(hours) * 60 + std::stoi(minutes);
    if (offset > 14 * 60) return std::nullopt;
    const bool west = text[sign] == '-';
    // The text is cut here, after the checks, so a rejected offset leaves it whole for the parser.
    text = text.substr(0, sign);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return west ? -offset : offset;
}

} // namespace

void SettingModel::MaintenanceEndTime(std::string_view text) {
    std::string_view dateText = text;
    // Trailing whitespace would spoil the length tests that recognise the zone.
    while (!dateText.empty() && std::isspace(static_cast<unsigned char>(dateText.back())))
        dateText.remove_suffix(1);
    std::optional<int> offset = TrailingOffset(dateText);
    auto moment = datetext::Parse(dateText);
    if (!moment) {
        maintenanceEndTime.reset();
        return;
    }
    // 10:00 with +09:00 gives an offset of 540 minutes and a stored 01:00; a west offset is
    // negative and moves the time later.
    if (offset) *moment -= std::chrono::minutes(*offset);
    maintenanceEndTime = *moment;
}

std::string SettingModel::MaintenanceEndTimeText() const {
    if (!maintenanceEndTime) return {};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::seconds>(*maintenanceEndTime));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    return Format("{0:0000}.{1:00}.{2:00} {3:00}:{4:00}:{5:00}", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

} // namespace game
