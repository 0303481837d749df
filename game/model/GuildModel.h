// The guild records of the backend client: the current guild with its management data, members,
// applicants, applications and recommendations, the guild ranking row and the guild-raid season.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ArenaModel.h"
#include "game/model/ModelBase.h"
#include "game/model/SettingModel.h"

namespace game {

/// The member cap of a guild level: the entry of the remote setting GuildMemberCountList chosen by
/// level (2 and below 0, 3-5 1, 6-8 2, 9-11 3, 12 4, 13 5, 14 6, 15 and above 7). A list too short for
/// the entry gives its last entry, an empty list the setting's default list.
int32_t GuildMemberCap(int32_t guildLevel, const std::vector<int32_t>& memberCountList);

// A kicked member as an id and name; GuildManagementModel carries the list of them.
struct GuildKickMemberModel : ModelBase {
    std::string Id;
    std::string Name;
};
HALBERD_RECORD(GuildKickMemberModel, Id, Name)

struct GuildKickMemberListModel : ModelBase {
    // The list has a record of its own around it, so in the document it sits one object deeper
    // than the field that holds it. The member, applicant, application and recommendation lists
    // follow the same shape.
    std::vector<GuildKickMemberModel> KickMemberList;
};
HALBERD_RECORD(GuildKickMemberListModel, KickMemberList)

struct GuildManagementModel : ModelBase {
    std::string GroupId;
    std::string GuildId;
    std::string GuildName;
    std::string GuildNotice;
    int32_t GuildFlagIndex = 0;
    bool IsPrivate = false;
    // Starts at 1, whereas GuildRequiredStageProgress of a recommendation starts at 0, so unread
    // records of the two types differ.
    int32_t RequiredStageProgress = 1;
    GuildKickMemberListModel GuildKickMemberData;
};
// The record covers just the members named here, so a member added to the struct must be added to
// this list to be read and written.
HALBERD_RECORD(GuildManagementModel, GroupId, GuildId, GuildName, GuildNotice, GuildFlagIndex, IsPrivate,
               RequiredStageProgress, GuildKickMemberData)

struct GuildMemberModel : ModelBase {
    std::string Id;
    std::string Name;
    int32_t StageProgress = 0;
    // A 32-bit stamp, the same width as CurrentServerTimeStamp in GuildModel.
    int32_t LastTimeStamp = 0;
    int32_t TotalContribution = 0;
    int32_t RaidScore = 0;
};
HALBERD_RECORD(GuildMemberModel, Id, Name, StageProgress, LastTimeStamp, TotalContribution, RaidScore)

struct GuildMemberListModel : ModelBase {
    std::vector<GuildMemberModel> MemberCacheDataList;
};
HALBERD_RECORD(GuildMemberListModel, MemberCacheDataList)

struct GuildApplicantModel : ModelBase {
    // An applicant has the id, name and stage progress of a member, but no contribution, raid
    // score or time stamp.
    std::string Id;
    std::string Name;
    int32_t StageProgress = 0;
};
HALBERD_RECORD(GuildApplicantModel, Id, Name, StageProgress)

struct GuildApplicantListModel : ModelBase {
    std::vector<GuildApplicantModel> ApplicantList;
};
HALBERD_RECORD(GuildApplicantListModel, ApplicantList)

/// The guilds the player applied to, by id.
struct GuildApplyListModel : ModelBase {
    std::vector<std::string> ApplyGuildList;
};
HALBERD_RECORD(GuildApplyListModel, ApplyGuildList)

struct GuildRecommendationModel {
    // A recommendation is flat: the id, name, notice, flag and privacy that GuildModel keeps
    // inside GuildManagementData are direct fields here.
    std::string GuildId;
    std::string GuildName;
    std::string GuildNotice;
    int32_t GuildRanking = 0;
    int32_t GuildLevel = 0;
    int32_t GuildRequiredStageProgress = 0;
    int32_t GuildFlagIndex = 0;
    int32_t GuildMemberCount = 0;
    bool IsPrivate = false;

    // Worked out on every call from the level and the setting given, so it follows a change of
    // either. Level 7, for example, takes entry 2 of the list.
    int32_t MaxMemeberCount(const SettingModel& setting) const {
        return GuildMemberCap(GuildLevel, setting.GuildMemberCountList);
    }
};
HALBERD_RECORD(GuildRecommendationModel, GuildId, GuildName, GuildNotice, GuildRanking, GuildLevel,
               GuildRequiredStageProgress, GuildFlagIndex, GuildMemberCount, IsPrivate)

struct GuildRecommendationListModel : ModelBase {
    std::vector<GuildRecommendationModel> GuildDataList;
};
HALBERD_RECORD(GuildRecommendationListModel, GuildDataList)

/// The backend client's current guild.
struct GuildModel {
    // The guild's id, name, notice, flag and entry conditions are found in here; level, experience
    // and ranking are fields of GuildModel itself.
    GuildManagementModel GuildManagementData;
    std::string GuildMasterName;
    int32_t Ranking = 0;
    int32_t RankingScore = 0;
    int32_t GuildLevel = 0;
    int32_t GuildExp = 0;
    int32_t GuildNextExp = 0;
    GuildMemberListModel GuildMemberData;
    // Players who ask to join this guild; the opposite direction, guilds the player asked to join,
    // is GuildApplyData.
    GuildApplicantListModel ApplicantData;
    GuildApplyListModel GuildApplyData;
    // Other guilds on offer, each with its own level and therefore its own member cap.
    GuildRecommendationListModel RecommendedGuildData;
    // Free and other donations are counted down separately; both start at 0, so a record not yet
    // filled in allows neither.
    int32_t DailyLimitFreeDonateLeft = 0;
    int32_t DailyLimitDonateLeft = 0;
    int32_t CurrentServerTimeStamp = 0;

    // Shares its rule with GuildRecommendationModel, so a guild shows the same cap in both places
    // as long as level and setting agree. Level 12 takes entry 4.
    int32_t MaxMemeberCount(const SettingModel& setting) const {
        return GuildMemberCap(GuildLevel, setting.GuildMemberCountList);
    }
};
// The nested records are read through their own field lists, so a change inside one of them needs
// no change here.
HALBERD_RECORD(GuildModel, GuildManagementData, GuildMasterName, Ranking, RankingScore, GuildLevel, GuildExp,
               GuildNextExp, GuildMemberData, ApplicantData, GuildApplyData, RecommendedGuildData,
               DailyLimitFreeDonateLeft, DailyLimitDonateLeft, CurrentServerTimeStamp)

struct GuildRankModel : ModelBase {
    // A ranking row identifies its guild by name and master name alone; it carries no guild id.
    std::string GuildName;
    std::string GuildMasterName;
    int32_t Position = 0;
    int32_t Score = 0;
};
HALBERD_RECORD(GuildRankModel, GuildName, GuildMasterName, Position, Score)

/// The guild-raid season.
struct GuildRaidModel : ModelBase {
    // Starts at 5 while DailyLimitLeft starts at 0, so an unfilled record has a limit but no
    // entries left.
    int32_t DailyLimitMaxCount = 5;
    int32_t DailyLimitLeft = 0;
    int32_t Season = 0;
    // Starts at -1 so that an unfilled position can be told from one of 0 or above; Score has no
    // such mark and starts at a plain 0.
    int32_t Position = -1;
    int32_t Score = 0;
    // Uses the same -1 start for the previous season, independently of the current one.
    int32_t LastSeasonPosition = -1;
    int32_t LastSeasonScore = 0;
    // Uses the arena's row type, so a change to ArenaRankModel reaches the guild raid as well.
    std::vector<ArenaRankModel> rankList;
};
HALBERD_RECORD(GuildRaidModel, DailyLimitMaxCount, DailyLimitLeft, Season, Position, Score,
               LastSeasonPosition, LastSeasonScore, rankList)

} // namespace game
