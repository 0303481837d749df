// Reading the title's documents as the functions judge requests by them: the remote settings, a public
// document as JSON, and the server's account of the hot-time drops a device reports.
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/model/SettingModel.h"
#include "game/model/NicknameRules.h"
#include "server/Call.h"
#include "server/TitleData.h"

namespace server {

/// The remote settings of the edition (the QA one when qa); the defaults when the document is missing
/// or does not read.
game::SettingModel RemoteSettings(const TitleData& title, bool qa);
/// A public title document as a JSON object, as parsed at loading; an empty object when missing or
/// damaged.
const nlohmann::json& TitleDocument(const TitleData& title, const char* key);
/// The largest daily drop cap of the hot-time events; 0 without events.
std::int64_t HotTimeDailyCap(const TitleData& title);
/// Whether a player's name passes the name rules the device applies too: the characters, the length,
/// the forbidden words of the data folder's word file and the special case.
bool IsAcceptableName(const Call& c, const std::string& name);

/// How many hot-time drops of a backend currency ("FE", "RD", "LA", "GE") the server still pays the
/// player today: only on a day a hot-time event runs, once that day's window has opened (drops fall only
/// inside it), up to the event's daily cap of the kind less what was paid this UTC day. 0 otherwise.
std::int64_t HotTimeRoom(Call& c, std::string_view code);
/// The part of the hot-time drops the device names under `key` that the account takes (at most the
/// room); nothing is paid yet.
std::int64_t HotTimeCredit(Call& c, const nlohmann::json& args, const char* key, std::string_view code);
/// Pays hot-time drops into the balance and the day's account; `amount` within HotTimeRoom.
void PayHotTime(Call& c, std::string_view code, std::int64_t amount);
/// Counts hot-time drops that reach the balance another way (the gems of a sync) into the day's account.
void AccountHotTime(Call& c, std::string_view code, std::int64_t amount);

} // namespace server
