// The arena as the backend tells it: the player's arena state, the arena's configuration and the
// replies of the arena requests. The server writes and the client reads the same records, so their keys
// agree by construction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/model/GameItemType.h"
#include "game/model/ModelBase.h"
#include "game/model/RecordJson.h"

namespace game {

enum class ARENATYPE : int32_t { NONE = 0, PLACEMENT = 1, ARENA = 2 };

/// One reward the arena grants: a currency kind, an id and a count.
struct EventRewardItem : ModelBase {
    GameItemType rewardtype = GameItemType::None;
    int32_t reward_id = 0;
    int32_t reward_count = 0;
};
HALBERD_RECORD_WITH(EventRewardItem, HALBERD_FIELDS(rewardtype, reward_id, reward_count),
                    record::Parsed("reward_type", &EventRewardItem::rewardtype))

struct ArenaPlayingInfo : ModelBase {
    int32_t ArenaType = 0;
    int32_t ArenaSeason = 0;
    int32_t ArenaDayIdx = 0;
    int32_t ArenaDayCount = 0;
    int32_t PlacementArenaDailyIdx = 0;
    int32_t PlacementPlayingCount = 0;
    std::vector<std::string> PlacementPlayingOpponentIds;
    int32_t ArenaTicketCount = 0;
    /// Whole seconds since 1970-01-01 00:00 UTC.
    int32_t TicketChargeTime = 0;
    int32_t EnterArenaBattleCount = 0;
    int32_t GemChargeCount = 0;
    /// Zero-based; 100000 or more is none.
    int32_t HightestRank = 100000;
    int32_t PrvHightestRank = 100000;
    int32_t LastSeasonRank = 100000;
    int32_t ContinueWinCount = 0;
    int32_t ContinueDefeatCount = 0;
    int32_t TodayWinCount = 0;
    int32_t TodayDefeatCount = 0;
    bool PrvArenaSystem = false;
    /// The season's start as the backend writes it (ISO-8601 UTC).
    std::string DefaultServerInitTime;

    ARENATYPE ArenaBattleType() const { return static_cast<ARENATYPE>(ArenaType); }
};
HALBERD_RECORD(ArenaPlayingInfo, ArenaType, ArenaSeason, ArenaDayIdx, ArenaDayCount, PlacementArenaDailyIdx,
               PlacementPlayingCount, PlacementPlayingOpponentIds, ArenaTicketCount, TicketChargeTime,
               EnterArenaBattleCount, GemChargeCount, HightestRank, PrvHightestRank, LastSeasonRank,
               ContinueWinCount, ContinueDefeatCount, TodayWinCount, TodayDefeatCount, PrvArenaSystem,
               DefaultServerInitTime)

struct Arena_Data : ModelBase {
    struct ArenaReward : ModelBase {
        std::string itemType;
        int32_t itemId = 0;
        int32_t itemCount = 0;
    };
    struct CSeasonReward : ModelBase {
        /// The last zero-based position of the tier.
        int32_t Rank = 0;
        ArenaReward Reward;
    };
    bool isArenaOpen = true;
    int32_t maxTicketCount = 5;
    int32_t maxGemTicketCount = 3;
    int32_t ticketBuyGemCount = 100;
    int32_t maxTicketChargeTimeSec = 1800;
    int32_t maxArenaEnterCount = 10;
    std::vector<CSeasonReward> SeasonReward;
    std::vector<CSeasonReward> DailyReward;
    std::vector<CSeasonReward> PlacementReward;
    std::vector<CSeasonReward> RankUpReward;
};
HALBERD_RECORD(Arena_Data::ArenaReward, itemType, itemId, itemCount)
HALBERD_RECORD(Arena_Data::CSeasonReward, Rank, Reward)
HALBERD_RECORD(Arena_Data, isArenaOpen, maxTicketCount, maxGemTicketCount, ticketBuyGemCount, maxTicketChargeTimeSec,
               maxArenaEnterCount, SeasonReward, DailyReward, PlacementReward, RankUpReward)

struct IN_ArenaRefreshResult : ModelBase {
    int32_t error = 0;
    int32_t starLastVersion = 0;
    int32_t arenaLastVersion = 0;
    std::string minAndroidVersion;
    std::string miniOSVersion;
    bool IsMaintenance = false;
    std::string MaintenanceEndTime;
};
HALBERD_RECORD(IN_ArenaRefreshResult, error, starLastVersion, arenaLastVersion, minAndroidVersion, miniOSVersion,
               IsMaintenance, MaintenanceEndTime)

struct IN_GetArenaRewardResult : ModelBase {
    int32_t error = 0;
    ArenaPlayingInfo arenaPlayingInfo;
    Arena_Data arenaData;
    std::optional<EventRewardItem> starReward;
    std::optional<EventRewardItem> arenaDayReward;
    std::optional<EventRewardItem> hightRankReward;
    int32_t nowHightRank = 100000;
    int32_t prvHightRank = 100000;
};
HALBERD_RECORD(IN_GetArenaRewardResult, error, arenaPlayingInfo, arenaData, starReward, arenaDayReward,
               hightRankReward, nowHightRank, prvHightRank)

struct IN_ArenaStartResult : ModelBase {
    int32_t error = 0;
    ArenaPlayingInfo arenaPlayingInfo;
    std::string opponentUserData;
    std::string opponentInventoryData;
    int32_t opponentBonusStat = 0;
};
HALBERD_RECORD(IN_ArenaStartResult, error, arenaPlayingInfo, opponentUserData, opponentInventoryData,
               opponentBonusStat)

struct N_ArenaEndResult : ModelBase {
    int32_t error = 0;
    ArenaPlayingInfo arenaPlayingInfo;
    bool win = false;
    int32_t point = 0;
    int32_t continue_Win_Point = 0;
};
HALBERD_RECORD(N_ArenaEndResult, error, arenaPlayingInfo, win, point, continue_Win_Point)

struct IN_BuyTicketBuyCountResult : ModelBase {
    int32_t error = 0;
    ArenaPlayingInfo arenaPlayingInfo;
    int32_t requiredGem = 0;
};
HALBERD_RECORD(IN_BuyTicketBuyCountResult, error, arenaPlayingInfo, requiredGem)

/// The device's ticket refill: whole intervals since the last charge add tickets, up to the most held at
/// once and the entries left today; returns the seconds already run in the current interval.
int32_t RefillArenaTickets(ArenaPlayingInfo& info, const Arena_Data& data, int64_t nowSeconds);

} // namespace game
