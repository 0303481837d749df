// What the chat service and the guild and moderation functions share of the world's records: the
// guild a player belongs to, chat bans, and the chat log the moderators read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/Store.h"

namespace server {

/// The group id of the player's guild, or none.
std::optional<std::string> GuildGroupOf(Store& store, const std::string& playerId);
/// A guild's channel ("guild_" + group id) only for its members; every other channel for anyone.
bool MayFollowChannel(Store& store, const std::string& playerId, const std::string& channel);
bool IsChatBanned(Store& store, const std::string& playerId);
/// Keeps the line for the moderators, the newest 200 per player.
void AppendChatLog(Store& store, const std::string& playerId, const std::string& channel, const std::string& text,
                   std::int64_t now);

/// A name others see: no markup, one line, at most 25 characters (cut between characters).
std::string CleanName(const std::string& name);

} // namespace server
