// The game's chat client: one connection to the chat service, one subscribed channel per channel kind,
// one text log per kind rebuilt whenever its channel receives messages, the raid rooms' roster, and the
// publishing of player messages, notices and raid-room messages. A component of the persistent
// "Managers" object; every callback of the service arrives inside its per-frame pump.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/shell/OrderedMap.h"
#include "services/chat/ChatClient.h"

namespace game {

class ChatManager : public engine::Behaviour, public services::ChatListener {
public:
    /// The scene's chat client, found on first use and kept; null without one.
    static ChatManager* Instance();

    // --- the connection and the channels
    bool IsConnected() const { return isConnected; }
    /// Connects as the signed-in player with the backend's chat token.
    void Connect();
    /// Asks the service to disconnect; the connected flag drops when it has.
    void Disconnect();
    /// Makes the channel the one channel of its kind (re-subscribing refills its log from the history).
    void Subscribe(const std::string& channel);
    void Unsubscribe(const std::string& channel);
    /// Rebuilds the log of the channel's kind from the service's channel.
    void UpdateChatLog(const std::string& channel);
    /// The first subscribed channel whose name contains the kind word; empty when none.
    std::string ChannelOfKind(std::string_view kindWord) const;
    const std::vector<std::string>& ChannelsSubscribed() const { return channelsSubscribed; }

    // --- the logs: the display lines of one channel each, oldest first, joined by "\n"
    std::string ChatLogMain, ChatLogSub, ChatLogGuild, ChatLogIngame, ChatLogList, ChatLogInfo, ChatLogScore,
        ChatLogPosition;
    /// The chat user id that published each line of the score and position logs, line for line: the
    /// raid scenes take a line only from the member it names.
    std::vector<std::string> ChatLogScorePublishers, ChatLogPositionPublishers;
    /// Player id -> the decorated sender name of the latest normal message from that player.
    std::map<std::string, std::string> RecentPlayers;

    // --- publishing; a text is dropped without a subscribed channel of its kind
    /// Player messages (the body built by MakeMessageBody); dropped when empty or while chat-banned.
    void SendChatTextMessageToMain(const std::string& body);
    void SendChatTextMessageToSub(const std::string& body);
    void SendChatTextMessageToGuild(const std::string& body);
    void SendChatTextMessageToIngame(const std::string& body);
    void SendChatSummonMessageToMain(const std::string& itemId);
    void SendChatMergeMessageToMain(const std::string& itemId);
    void SendChatRaidRoomMessageToMain(int32_t rank, int32_t roomNumber);
    void SendChatRaidRoomMessageToSub(int32_t rank, int32_t roomNumber);
    void SendChatRaidRoomMessageToGuild(int32_t rank, int32_t roomNumber);
    /// The text as is, only to a channel whose name holds "system".
    void SendChatSystemMessage(const std::string& channel, const std::string& text);
    void SendChatWelcomeMessage(const std::string& channel);
    void SendChatFloorChangeMessage(const std::string& channel, int32_t floor);
    /// The body of a player message as the sending screens build it: "chat_message_format_2" with the
    /// player's ranking, nickname and the typed text filtered and stripped of markup, "@" removed.
    std::string MakeMessageBody(const std::string& typed);

    // --- display builders and text helpers
    std::string BuildSummonMessage(const std::string& nickname, const std::string& itemId) const;
    std::string BuildMergeMessage(const std::string& nickname, const std::string& itemId) const;
    std::string BuildRaidMessage(const std::string& nickname, const std::string& rankText,
                                 const std::string& roomText) const;
    /// The word filter over the list of "Setting/filter_text.txt", read once.
    std::string FilteredText(const std::string& text);
    static std::string RemoveRichText(const std::string& text);
    static std::string AddOrdinal(int64_t n);
    /// The player's plain messages on the main channel, "\n", then those on the raid channel: for a
    /// moderator's report. Keyed on the sender the service stamped.
    std::string GetPlayerRecentChatLog(const std::string& playerId) const;

    // --- the raid room's roster, by the members' player ids, in the order the members were added (the
    // player's own entry first): that order fills the battle's ally slots and its score board
    using RosterTable = OrderedMap<std::string, std::string>;
    const RosterTable& PlayersInPrivateRoom() const { return playersInPrivateRoom; }
    const RosterTable& TitleNamingInPrivateRoom() const { return titleNamingInPrivateRoom; }
    const RosterTable& ClassesInPrivateRoom() const { return classesInPrivateRoom; }
    const RosterTable& WeaponsInPrivateRoom() const { return weaponsInPrivateRoom; }
    const RosterTable& AuraInPrivateRoom() const { return auraInPrivateRoom; }
    const RosterTable& CostumeBInPrivateRoom() const { return _costumeBInPrivateRoom; }
    const RosterTable& CostumeWInPrivateRoom() const { return _costumeWInPrivateRoom; }
    const RosterTable& OrbInPrivateRoom() const { return _orbInPrivateRoom; }
    const OrderedMap<std::string, int32_t>& WingIndicesInPrivateRoom() const { return wingsInPrivateRoom; }
    std::vector<std::string> PlayerInPrivateRoomAfterThisPlayer;
    /// Told the floor of a room's floor-change message and who published it (the raid-room manager
    /// listens, and takes it only from the room's host).
    std::function<void(int32_t floor, const std::string& sender)> onChangeRaidFloor;

    /// The user id the service confirmed for this connection.
    std::string UserId() const { return chatClient ? chatClient->UserId() : std::string(); }
    /// Unix seconds for the guild lines' age; empty: the server clock.
    std::function<int64_t()> nowSeconds;

    // --- service callbacks
    void DebugReturn(int level, const std::string& message) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void OnSubscribed(const std::vector<std::string>& channels) override;
    void OnUnsubscribed(const std::vector<std::string>& channels) override;
    void OnGetMessages(const std::string& channel, const std::vector<services::ChatMessage>& messages) override;
    void OnUserSubscribed(const std::string& channel, const std::string& user) override;
    void OnUserUnsubscribed(const std::string& channel, const std::string& user) override;

    /// The channel's log field, by the first kind word its name contains; null for none.
    std::string* LogOf(std::string_view channel);
    /// The publishers' list kept beside the channel's log (score and position); null for other kinds.
    std::vector<std::string>* PublishersOf(std::string_view channel);
    /// The main channel for the server and language.
    static std::string MainChannelName(const std::string& serverId, const std::string& languageCode, bool forceGlobal,
                                       const std::vector<std::string>& localChatList);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The display line of one message on a user channel; none when it is hidden.
    std::optional<std::string> DisplayLine(const std::string& channel, const services::ChatMessage& message);
    std::string AddMetaInformation(const std::string& body) const;
    void Publish(std::string_view kindWord, const std::string& text);
    void ClearRoster();
    void EnterOwnRosterEntry();
    void MarkChannel(const std::string& channel);
    std::string SenderName(const services::ChatMessage& message) const;
    int64_t NowSeconds() const;
    std::string Text(std::string_view key) const;

    static inline engine::Ref<ChatManager> instance;
    std::unique_ptr<services::ChatClient> chatClient;
    std::optional<std::vector<std::string>> filterWords;
    std::vector<std::string> channelsSubscribed;
    RosterTable playersInPrivateRoom, titleNamingInPrivateRoom, classesInPrivateRoom, weaponsInPrivateRoom,
        auraInPrivateRoom, _costumeBInPrivateRoom, _costumeWInPrivateRoom, _orbInPrivateRoom;
    OrderedMap<std::string, int32_t> wingsInPrivateRoom;
    bool isConnected = false;
    std::map<std::string, double> ChnnelsNeedToBeUpdated;
    double lastUpdateTime = 0;

    // --- lines that wait for their channel: the service drops a line on a channel it has not
    // subscribed this connection to, so a line for a channel asked for and not yet confirmed is held
    // and sent, in order, once the service confirms it (on this connection or the next one)
    void PublishTo(const std::string& channel, const std::string& text);
    void ReleaseHeldLines(const std::string& channel);
    /// Before the channel is left: what waits for it goes first while a connection is up.
    void GiveUpChannel(const std::string& channel);
    static constexpr size_t kHeldLinesPerChannel = 20;
    std::set<std::string> channelsConfirmed;
    std::map<std::string, std::vector<std::string>> heldLines;
};

} // namespace game
