// Reading the title's documents as the functions judge requests by them: the remote settings, a public
// document as JSON, and the hot-time drops a device reports.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "game/model/SettingModel.h"
#include "server/TitleData.h"

namespace server {

/// The remote settings of the edition (the QA one when qa); the defaults when the document is missing
/// or does not read.
game::SettingModel RemoteSettings(const TitleData& title, bool qa);
/// A public title document as a JSON object; an empty object when missing or damaged.
nlohmann::json TitleDocument(const TitleData& title, const char* key);
/// The largest daily drop cap of the hot-time events; 0 without events.
std::int64_t HotTimeDailyCap(const TitleData& title);
/// Hot-time drops the device gathered and reports with a batch: credited up to the largest daily cap of
/// the hot-time events, never more.
std::int64_t HotTimeCredit(const TitleData& title, const nlohmann::json& args, const char* key);

} // namespace server
