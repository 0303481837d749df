// The gems a device earns by play and reports through its sync: the server counts them itself from the
// records it keeps and its own tables (achievement levels and guide missions, each paid once and only
// as far as its own records show them met), adds the
// day's hot-time gem drops within the event's cap and the refunds of maxed relics, and lets a synced gem
// gain reach the balance only out of what it counted. Nothing refills with time or with each sync.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/model/ServerUserModel.h"
#include "server/Call.h"
#include "server/TitleData.h"

namespace server {

struct AchievementRow {
    std::int64_t lastLevel = -1; // -1: the row has no last level
    std::int64_t gemReward = 0;
    // the goals: the first level's, then each level's step (the level times the first, at most the
    // largest step) or the first again
    std::int64_t basicGoal = 0;
    bool increaseGoal = false;
    std::int64_t maxIncreaseGoal = 0;
};
/// The title's achievement rows by id, as "balance_achievement" holds them; none when it does not read.
/// Read once with the title.
const std::map<std::string, AchievementRow>& AchievementRows(const TitleData& title);

/// The player's earned-gem document, kept under this key of the read-only data.
inline constexpr std::string_view kEarnedGemsKey = "gem_earnings";
struct EarnedGems;
/// The document as a sync writes it with its other values, then holds it (HoldEarnedGems).
struct EarnedGemsWrite {
    std::string text;
    std::shared_ptr<const EarnedGems> count;
};

struct KeptValue;
/// Counts the gems of the achievement levels and guide missions a synced user record reached beyond
/// the ones counted before (`kept`, the record the server held; none for a new player), into the
/// player's unsettled earnings (the document's row as read, `before`): the document to write under
/// kEarnedGemsKey, none when its row would stay as it is.
std::optional<EarnedGemsWrite> CountEarnedGems(Call& c, KeptValue before, const game::ServerUserModel* kept,
                                               const game::ServerUserModel& sent);
/// Counts the guide missions on up to and with `position`, as the sync does, for a reward the device
/// claims between syncs: whether the server's records show every mission up to it met.
bool CountGuideMissionsThrough(Call& c, std::int64_t position);

/// Holds the document CountEarnedGems gave, just written.
void HoldEarnedGems(Call& c, EarnedGemsWrite written);

/// The most a gem gain may bring now: the unsettled earnings and the hot-time gems the day's account
/// still pays.
std::int64_t EarnedGemRoom(Call& c);

/// Takes `gems` (within EarnedGemRoom) out of the earnings, then out of the day's hot-time account.
void DrawEarnedGems(Call& c, std::int64_t gems);

} // namespace server
