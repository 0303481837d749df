/*
 * Runs a raid room from entry to exit, for the normal raid (type 0) and the guild raid alike. The
 * prepare room subscribes to a list channel; opening or joining then fills the current host, index
 * and floor, and the room's chat channels carry floor, score and position. Requests go out through
 * RaidRequests, and their answers reach the manager through an engine::Ref, as it may be gone by
 * then. Channel names are built afresh from the current fields, so these must be set before
 * SubscribeRoom and still name the same room when OnEndRaid unsubscribes.
 */
#include "game/raid/RaidManager.h"

#include <cstdio>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/chat/ChatText.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"
#include "game/shell/OptionManager.h"

namespace game {

namespace {

// SubscribeRoom and OnEndRaid both walk this list, so a prefix added here is joined and left
// without further change. The senders below spell the info, score and position prefixes out again
// and must match these texts.
constexpr const char* kRoomChannels[] = {"ingame_raid_", "system_raid_info_", "system_raid_score_",
                                         "system_raid_position_"};
// Ranking places up to this one announce a new raid in the main channel as well.
constexpr int32_t kMainNoticeRank = 24;

ServerNetworkManager* Backend() { return ServerNetworkManager::Instance(); }

} // namespace

RaidManager* RaidManager::Instance() {
    // The found object is cached; once the reference is empty the scene is searched again, and the
    // result is null if it holds no manager.
    if (auto* live = instance.get()) return live;
    instance = engine::Ref<RaidManager>(engine::FindObjectOfType<RaidManager>());
    return instance.get();
}

void RaidManager::Awake() {
    // The handler keeps a Ref instead of a bare this, because the chat manager can still hold it
    // after this object is destroyed.
    if (ChatManager* chat = ChatManager::Instance())
        chat->onChangeRaidFloor = [self = engine::Ref<RaidManager>(*this)](int32_t floor, const std::string& sender) {
            if (RaidManager* live = self.get()) live->OnChangeRaidFloor(floor, sender);
        };
}

void RaidManager::OnDestroy() {
    if (instance.get() == this) instance = {};
}

std::string RaidManager::OwnPlayerId() const {
    ServerNetworkManager* backend = Backend();
    return backend && backend->User() ? backend->User()->PlayerId : std::string();
}

// The empty test matters: without a signed-in user OwnPlayerId is empty too, and before any room
// two empty ids would compare equal and make this player a host.
bool RaidManager::IsHost() const { return !currentHostPlayerId.empty() && currentHostPlayerId == OwnPlayerId(); }

// For type 0, host "abc" and index 7, the prefix "system_raid_info_" gives
// "system_raid_info_0_abc_7". The room number is not part of the name, so two rooms that share a
// number still have separate channels.
std::string RaidManager::RoomChannel(const char* prefix) const {
    return prefix + std::to_string(raidType) + "_" + currentHostPlayerId + "_" + std::to_string(currentRaidIndex);
}

std::string RaidManager::ListChannel(int32_t type) const {
    ServerNetworkManager* backend = Backend();
    if (!backend) return {};
    // Type 0 rooms are listed per game server, the others per type and guild: type 1 in group "g5"
    // gives "system_raid_list_1_g5".
    if (type == 0) return "system_raid_list_" + (backend->User() ? backend->User()->ServerId : std::string());
    return "system_raid_list_" + std::to_string(type) + "_" + backend->guildData.GuildManagementData.GroupId;
}

void RaidManager::EnterRaidPrepareRoom(int32_t type) {
    // The choice of requests, channels, floor cache and player cap reads raidType later, so it has
    // to be set before a room is opened or joined.
    raidType = type;
    if (ChatManager* chat = ChatManager::Instance()) chat->Subscribe(ListChannel(type));
}

// Leaves the list channel but keeps raidType, which a room already entered still needs.
void RaidManager::LeaveRaidPrepareRoom(int32_t type) {
    if (ChatManager* chat = ChatManager::Instance()) chat->Unsubscribe(ListChannel(type));
}

void RaidManager::SetFloorCache() {
    (raidType == 0 ? currentRaidFloorCache : currentGuildRaidFloorCache) = currentFloor;
}

void RaidManager::SubscribeRoom() {
    if (ChatManager* chat = ChatManager::Instance())
        for (const char* prefix : kRoomChannels) chat->Subscribe(RoomChannel(prefix));
}

void RaidManager::OnEndRaid() {
    if (ChatManager* chat = ChatManager::Instance())
        for (const char* prefix : kRoomChannels) chat->Unsubscribe(RoomChannel(prefix));
}

void RaidManager::OpenRaid(int32_t floor, Done onSuccess, Reason onFailure) {
    ServerNetworkManager* backend = Backend();
    if (!backend) {
        if (onFailure) onFailure("unknown");
        return;
    }
    // The new room exists once the backend returns its index, so the state is set and the room
    // announced here, before the caller's onSuccess. If the manager is gone by then, neither
    // happens.
    auto opened = [self = engine::Ref<RaidManager>(*this), floor, onSuccess](int32_t index) {
        RaidManager* live = self.get();
        if (!live) return;
        live->OnOpenRaid(live->OwnPlayerId(), index, floor);
        if (onSuccess) onSuccess();
    };
    if (raidType == 0) RaidRequests::OpenRaid(*backend, opened, onFailure);
    else RaidRequests::OpenGuildRaid(*backend, opened, onFailure);
}

void RaidManager::OnOpenRaid(const std::string& hostPlayerId, int32_t raidIndex, int32_t floor) {
    currentRaidIndex = raidIndex;
    currentHostPlayerId = hostPlayerId;
    currentFloor = floor;
    SetFloorCache();
    // room numbers may collide; a join finds the newest announcement of a number
    currentRoomNumber = engine::Random::Range(1000, 10000);
    // The fields and the floor cache are already set at this point; without chat or backend the
    // room is simply not announced and its channels are not joined.
    ChatManager* chat = ChatManager::Instance();
    ServerNetworkManager* backend = Backend();
    if (!chat || !backend) return;
    const int32_t rank = backend->RankingPosition();
    if (raidType != 0) {
        // Guild raids are announced to the guild whatever the option says; the toggle governs just
        // the sub and main channel messages.
        chat->SendChatRaidRoomMessageToGuild(rank, currentRoomNumber);
    } else if (OptionManager* options = OptionManager::Instance(); options && options->NotifyNewRaidsToggle()) {
        chat->SendChatRaidRoomMessageToSub(rank, currentRoomNumber);
        // Rank 24 still reaches the main channel, rank 25 no longer does.
        if (rank <= kMainNoticeRank) chat->SendChatRaidRoomMessageToMain(rank, currentRoomNumber);
    }
    // The machine-readable line that JoinRaid parses, in the order number, host, index, floor:
    // "4821@abc@7@12". It is sent even when the toggle is off, so the room can still be joined by
    // number. A change of order or separator must be made on both sides.
    chat->SendChatSystemMessage(ListChannel(raidType), std::to_string(currentRoomNumber) + "@" + hostPlayerId + "@" +
                                                           std::to_string(raidIndex) + "@" + std::to_string(floor));
    SubscribeRoom();
}

void RaidManager::JoinRaid(const std::string& roomId, Done onSuccess, Reason onFailure) {
    ChatManager* chat = ChatManager::Instance();
    if (!chat || !Backend() || roomId.empty()) {
        if (onFailure) onFailure("raid_not_open");
        return;
    }
    // The list log names each announcement's real publisher as its host, whatever the line claimed, so
    // a line another player forged names a room of the forger's, which the backend does not know: the
    // join then tries the next older announcement of the number.
    std::vector<RaidRoomAnnouncement> found;
    const std::vector<std::string> lines = chattext::Split(chat->ChatLogList, '\n');
    // Walks the log from its end so that the newest announcement comes first, and stops at
    // kJoinCandidates matches, which bounds the number of join requests one attempt can cause.
    for (auto line = lines.rbegin(); line != lines.rend() && found.size() < kJoinCandidates; ++line) {
        const std::vector<std::string> fields = chattext::Split(*line, '@');
        // Lines with fewer than four fields are dropped before fields 1 to 3 are read; other lines
        // in the log would otherwise index past the end.
        if (fields.size() < 4 || fields[0].find(roomId) == std::string::npos) continue;
        const auto index = ParseInt32(fields[2]);
        const auto floor = ParseInt32(fields[3]);
        // Skips lines whose index or floor is no number, and the player's own rooms, which cannot
        // be joined as a guest.
        if (!index || !floor || fields[1] == OwnPlayerId()) continue;
        found.push_back({fields[1], *index, *floor});
    }
    // An empty list is fine here: TryJoin then reports "raid_not_open" at once.
    TryJoin(roomId, std::move(found), 0, std::move(onSuccess), std::move(onFailure));
}

void RaidManager::TryJoin(const std::string& roomId, std::vector<RaidRoomAnnouncement> found, size_t next, Done onSuccess,
                          Reason onFailure) {
    ServerNetworkManager* backend = Backend();
    // Ends the chain of attempts: with 3 candidates refused in turn, next reaches 3 and the caller
    // hears "raid_not_open" once.
    if (!backend || next >= found.size()) {
        if (onFailure) onFailure("raid_not_open");
        return;
    }
    // Copied out of the list because the callbacks run after this call has returned.
    const RaidRoomAnnouncement room = found[next];
    engine::Ref<RaidManager> self(*this);
    auto joined = [self, roomId, room, onSuccess, onFailure] {
        if (RaidManager* live = self.get()) live->OnJoinRaid(roomId, room.host, room.index, room.floor, onSuccess, onFailure);
    };
    auto refused = [self, roomId, found, next, onSuccess, onFailure](const std::string& reason) {
        RaidManager* live = self.get();
        // Only "raid_not_open" moves on to the next candidate; any other reason concerns more than
        // a stale announcement and goes to the caller unchanged, as does every refusal once the
        // manager is gone.
        if (live && reason == "raid_not_open") return live->TryJoin(roomId, found, next + 1, onSuccess, onFailure);
        if (onFailure) onFailure(reason);
    };
    if (raidType == 0) RaidRequests::JoinRaid(*backend, room.host, room.index, joined, refused);
    else RaidRequests::JoinGuildRaid(*backend, room.host, room.index, joined, refused);
}

void RaidManager::OnJoinRaid(const std::string& roomId, const std::string& hostPlayerId, int32_t raidIndex, int32_t floor,
                             Done onSuccess, Reason onFailure) {
    // A room id that is no number leaves 0 here; the join still holds, since the backend and the
    // channels go by host and index.
    currentRoomNumber = ParseInt32(roomId).value_or(0);
    currentHostPlayerId = hostPlayerId;
    currentFloor = floor;
    currentRaidIndex = raidIndex;
    SetFloorCache();
    SubscribeRoom();
    // Success is not reported yet: the backend has accepted the join, but the caller hears of it
    // only after the player count check.
    StartCoroutine(CheckPlayersCount(std::move(onSuccess), std::move(onFailure)));
}

engine::Routine RaidManager::CheckPlayersCount(Done onSuccess, Reason onFailure) {
    // The counts are read after this pause, so that what chat learns of the room's members in the
    // meantime is included.
    co_await engine::WaitForSeconds(kPlayerCountCheckSeconds);
    ChatManager* chat = ChatManager::Instance();
    ServerNetworkManager* backend = Backend();
    // The fixed cap serves the normal raid, and also a guild raid whose settings are not loaded;
    // otherwise the guild's own member limit applies.
    int32_t cap = kRaidRoomCap;
    if (raidType != 0 && backend && backend->Setting()) cap = backend->guildData.MaxMemeberCount(*backend->Setting());
    // the player's place in the room: every member present who came before it, and itself
    const auto present = static_cast<int32_t>(chat ? chat->PlayersInPrivateRoom().size() : 1);
    const auto after = static_cast<int32_t>(chat ? chat->PlayerInPrivateRoomAfterThisPlayer.size() : 0);
    // With a cap of 4, 6 present and 2 of them later, the place is 4 and the player stays; with 1
    // later it is 5 and the player leaves. Counting by arrival makes the latecomers go and not the
    // whole room.
    if (present - after <= cap) {
        if (onSuccess) onSuccess();
        co_return;
    }
    Debug::Log("RaidManager: the room is full for this player (" + std::to_string(present - after) + " of " +
               std::to_string(cap) + ")");
    // Leaves as a dodge with no score and no callbacks. The caller hears "raid_full" right away,
    // while the channels are left when the backend answers.
    if (raidType == 0) LeaveRaid(true, false, 0, 0, {}, {});
    else LeaveGuildRaid(true, backend ? backend->guildRaidData.Season : 0, 0, 0, {}, {});
    if (onFailure) onFailure("raid_full");
}

void RaidManager::StartRaid() {
    ServerNetworkManager* backend = Backend();
    if (!backend) return;
    auto started = [self = engine::Ref<RaidManager>(*this)] {
        // The normal raid sends its floor with the start, the guild raid does not; both continue
        // in OnStartRaid.
        if (RaidManager* live = self.get()) live->OnStartRaid();
    };
    // a failed start is ignored: the host's battle runs on and the others start from its scores
    if (raidType == 0) RaidRequests::StartRaid(*backend, currentFloor, started, {});
    else RaidRequests::StartGuildRaid(*backend, started, {});
}

void RaidManager::OnStartRaid() {
    // The floor goes out before the first score, so the room has its floor notice when this
    // player's 0 is posted.
    ChangeRaidFloor(currentFloor);
    SyncScore(0);
}

void RaidManager::ChangeRaidFloor(int32_t floor) {
    // Set locally first, because OnChangeRaidFloor does not take the value over on the host, not
    // even from its own message.
    currentFloor = floor;
    if (ChatManager* chat = ChatManager::Instance()) chat->SendChatFloorChangeMessage(RoomChannel("system_raid_info_"), floor);
    SetFloorCache();
}

void RaidManager::OnChangeRaidFloor(int32_t floor, const std::string& sender) {
    // Guests follow the host alone, so a floor sent by another member changes nothing. The host
    // keeps the value it set in ChangeRaidFloor, and an older message cannot move it back.
    if (!IsHost() && sender == currentHostPlayerId) currentFloor = floor;
    SetFloorCache();
}

void RaidManager::SyncScore(const BigInteger& score) {
    // The score travels as decimal text, since it may exceed any built-in integer: "abc@1500" for
    // player "abc".
    if (ChatManager* chat = ChatManager::Instance())
        chat->SendChatSystemMessage(RoomChannel("system_raid_score_"), OwnPlayerId() + "@" + score.ToString());
}

std::string RaidManager::PositionText(engine::Vector3 p) {
    char text[96];
    // Two decimals keep the message short: (1.5, 0, -2.25) becomes "(1.50, 0.00, -2.25)". Text
    // longer than the buffer is cut, and snprintf still terminates it.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

void RaidManager::SyncPosition(engine::Vector3 position) {
    if (ChatManager* chat = ChatManager::Instance())
        chat->SendChatSystemMessage(RoomChannel("system_raid_position_"), OwnPlayerId() + "@" + PositionText(position));
}

namespace {

// Every end or leave leaves the room's channels, whatever the backend answered, before the caller hears.
template <class Success> auto AfterEnd(engine::Ref<RaidManager> self, Success onSuccess) {
    // Takes any number of results, so one wrapper fits successes with or without a value and
    // failures with their reason. The caller's callback runs even when the manager is gone; an
    // empty one is skipped.
    return [self, onSuccess](const auto&... result) {
        if (RaidManager* live = self.get()) live->LeaveRoomChannels();
        if (onSuccess) onSuccess(result...);
    };
}

} // namespace

// A named step that AfterEnd, a free function, can call on the manager.
void RaidManager::LeaveRoomChannels() { OnEndRaid(); }

// A dodge outweighs a win: didWin and didDodge both true are reported as not won. Without a
// backend no request is sent and neither callback runs.
void RaidManager::EndRaid(bool didDodge, bool didWin, int32_t skillUseCount, const BigInteger& score, EndDone onSuccess,
                          Reason onFailure) {
    if (ServerNetworkManager* backend = Backend())
        RaidRequests::EndRaid(*backend, didWin && !didDodge, skillUseCount, score, AfterEnd(engine::Ref<RaidManager>(*this), onSuccess),
                              AfterEnd(engine::Ref<RaidManager>(*this), onFailure));
}

void RaidManager::LeaveRaid(bool didDodge, bool didWin, int32_t skillUseCount, const BigInteger& score, EndDone onSuccess,
                            Reason onFailure) {
    if (ServerNetworkManager* backend = Backend())
        RaidRequests::LeaveRaid(*backend, didWin && !didDodge, skillUseCount, score,
                                AfterEnd(engine::Ref<RaidManager>(*this), onSuccess),
                                AfterEnd(engine::Ref<RaidManager>(*this), onFailure));
}

// Guild raids have no win flag; the backend is told just whether the player stayed, as the
// opposite of didDodge.
void RaidManager::EndGuildRaid(bool didDodge, int32_t score, const std::vector<std::string>& participantList,
                               const std::vector<int32_t>& participantScoreList, int32_t season, int32_t skillUseCount,
                               Done onSuccess, Reason onFailure) {
    if (ServerNetworkManager* backend = Backend())
        RaidRequests::EndGuildRaid(*backend, !didDodge, score, participantList, participantScoreList, season, skillUseCount,
                                   AfterEnd(engine::Ref<RaidManager>(*this), onSuccess),
                                   AfterEnd(engine::Ref<RaidManager>(*this), onFailure));
}

// CheckPlayersCount uses this too when the room is full, with didDodge true and zero scores.
void RaidManager::LeaveGuildRaid(bool didDodge, int32_t season, int32_t personalScore, int32_t skillUseCount, Done onSuccess,
                                 Reason onFailure) {
    if (ServerNetworkManager* backend = Backend())
        RaidRequests::LeaveGuildRaid(*backend, !didDodge, season, personalScore, skillUseCount,
                                     AfterEnd(engine::Ref<RaidManager>(*this), onSuccess),
                                     AfterEnd(engine::Ref<RaidManager>(*this), onFailure));
}

} // namespace game
