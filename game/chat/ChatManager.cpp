/*
 * Runs the player's chat on top of a service client that reports back through the On… callbacks.
 * Connect logs in, OnConnected asks for the channels, and Update pumps the client and rebuilds the
 * display logs of channels that got messages. channelsSubscribed holds what was asked for and
 * channelsConfirmed what the service granted; a line published between the two waits in heldLines
 * until OnSubscribed releases it. Channel kinds are recognised by words inside the channel name. A
 * channel with "info" in its name also carries the private room's roster, kept in maps keyed by
 * the sender's id.
 */
#include "game/live/TitleNamingController.h"
#include "game/chat/ChatManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatText.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/shell/Debug.h"
#include "game/shell/Enum.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/Numbers.h"
#include "game/shell/OptionManager.h"
#include "game/shell/Timer.h"

namespace game {

namespace {

// The kind words in the order a subscription replaces channels of the same kind.
constexpr std::string_view kSubscribeOrder[] = {"main", "sub", "guild", "ingame", "info", "score", "position", "list"};
// The kind words in the order a channel's kind is recognised.
constexpr std::string_view kKindOrder[] = {"main", "sub", "guild", "ingame", "list", "info", "score", "position"};

constexpr const char* kFilterResource = "Setting/filter_text.txt";

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}

std::string TwoDigits(int64_t n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

// "weapon_07" gives 7; an id shorter than two characters, or one whose ending is no number, gives
// 0.
int32_t LastTwoDigits(const std::string& id) {
    if (id.size() < 2) return 0;
    return ParseInt32(id.substr(id.size() - 2)).value_or(0);
}

std::string RankColour(int32_t rank) {
    if (InterSceneManager* scene = InterSceneManager::Instance()) return scene->GetColorForRank(rank);
    return "#FFFFFF";
}

} // namespace

// Searches the scene only when the cached reference no longer resolves, and caches what it finds.
// While nothing is found, each call searches again.
ChatManager* ChatManager::Instance() {
    if (auto* live = instance.get()) return live;
    instance = engine::Ref<ChatManager>(engine::FindObjectOfType<ChatManager>());
    return instance.get();
}

// The client gets this object as its listener. Until this has run chatClient is null, which is why
// the other methods test it.
void ChatManager::Awake() { chatClient = std::make_unique<services::ChatClient>(*this); }

void ChatManager::OnDestroy() {
    // quitting disconnects the way the player does
    if (chatClient) chatClient->Disconnect();
}

// Without a language manager the key itself is shown in place of the text.
std::string ChatManager::Text(std::string_view key) const {
    if (LanguageManager* language = LanguageManager::Instance()) return language->GetTextData(LanguageDataType::UI, key);
    return std::string(key);
}

// When nowSeconds is set it replaces the clock, for the stamps on sent lines as well as for the
// ages shown.
int64_t ChatManager::NowSeconds() const {
    if (nowSeconds) return nowSeconds();
    return std::chrono::duration_cast<std::chrono::seconds>(Timer::NowUTC().time_since_epoch()).count();
}

// Server "01" with language "ko" gives "main_01_ko" if "ko" is in the list, otherwise "main_01".
// Servers "03" and "04" always get the name without a language.
std::string ChatManager::MainChannelName(const std::string& serverId, const std::string& languageCode, bool forceGlobal,
                                         const std::vector<std::string>& localChatList) {
    const bool local = std::find(localChatList.begin(), localChatList.end(), languageCode) != localChatList.end();
    if (serverId == "03" || serverId == "04" || !local || forceGlobal) return "main_" + serverId;
    return "main_" + serverId + "_" + languageCode;
}

void ChatManager::Connect() {
    Debug::Log("ChatManager.Connect");
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    UserModel* user = backend ? backend->User() : nullptr;
    if (!chatClient || !user) return;
    // the service takes the player only with the token the backend issued to that player
    chatClient->SetAuthValues(user->PlayerId, {{"username", user->PlayerId}, {"token", backend->ChatAuthKey}});
    // The region has to be set before the connection is opened below.
    if (SettingModel* setting = backend->Setting()) chatClient->SetChatRegion(setting->ChatServerRegion);
    chatClient->ConnectUsingSettings(ServerNetworkManager::GetChatApplicationId(), "1.0", "asia");
}

void ChatManager::Disconnect() {
    // the player leaves the chat: nothing held is sent on a later connection
    heldLines.clear();
    if (chatClient) chatClient->Disconnect(services::ChatDisconnectCause::ClientLogic);
}

void ChatManager::DebugReturn(int level, const std::string& message) {
    if (level == 2) Debug::LogWarning(message);
    else if (level == 1) Debug::LogError(message);
    else Debug::Log(message);
}

void ChatManager::OnConnected() {
    isConnected = true;
    Debug::Log("ChatManager.OnConnected");
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const std::string serverId = backend && backend->User() ? backend->User()->ServerId : std::string();
    OptionManager* options = OptionManager::Instance();
    const std::string language = options ? EnumName(options->Language()) : std::string("en");
    const bool forceGlobal = options && options->ForceGlobalChat();
    // Declared outside the expression below so that the reference bound to it stays valid to the
    // end of the method.
    SettingModel defaults;
    const SettingModel& setting = backend && backend->Setting() ? *backend->Setting() : defaults;
    // the channels asked for while no connection was up, or on the connection before, are asked again
    const std::vector<std::string> wanted = channelsSubscribed;
    const std::string mainChannel = MainChannelName(serverId, language, forceGlobal, setting.LocalChatList);
    const std::string subChannel = "sub_raid_2_" + serverId;
    Subscribe(mainChannel);
    Subscribe(subChannel);
    // Subscribe has just dropped older channels of the same kinds, so a wanted name is asked again
    // only if it is still listed: after a change from "main_01_en" to "main_01_ko" the first is
    // not revived. The client is called directly because the name is already in channelsSubscribed
    // and its log should stay.
    for (const auto& channel : wanted)
        if (channel != mainChannel && channel != subChannel &&
            std::find(channelsSubscribed.begin(), channelsSubscribed.end(), channel) != channelsSubscribed.end())
            chatClient->Subscribe({channel}, Contains(channel, "info"));
    if (OutgameController* controller = OutgameController::Instance()) OutgameChat::ChatOn(*controller);
}

void ChatManager::OnDisconnected() {
    // channelsSubscribed is kept on purpose: OnConnected asks for those channels again, and until
    // they are confirmed PublishTo holds their lines.
    isConnected = false;
    channelsConfirmed.clear();
    Debug::Log("ChatManager.OnDisconnected");
}

// Keeps one channel per kind: for each kind word in the new name, the other channels with that
// word are left and the kind's log is emptied. A name without a kind word is simply added.
void ChatManager::Subscribe(const std::string& channel) {
    for (std::string_view word : kSubscribeOrder) {
        if (!Contains(channel, word)) continue;
        std::vector<std::string> others;
        for (const auto& name : channelsSubscribed)
            if (Contains(name, word) && name != channel) others.push_back(name);
        // Must come before the client's Unsubscribe, since it may still send lines held for the
        // old channel.
        for (const auto& name : others) GiveUpChannel(name);
        if (!others.empty() && chatClient) chatClient->Unsubscribe(others);
        // This also removes the channel itself if it was listed, so the push_back at the end
        // leaves a single entry.
        std::erase_if(channelsSubscribed, [&](const std::string& name) { return Contains(name, word); });
        if (std::string* log = LogOf(word)) log->clear();
        if (auto* publishers = PublishersOf(word)) publishers->clear();
    }
    Debug::Log("ChatManager.Subscribe: " + channel);
    if (chatClient) chatClient->Subscribe({channel}, Contains(channel, "info"));
    channelsSubscribed.push_back(channel);
}

void ChatManager::Unsubscribe(const std::string& channel) {
    // The name is copied out before the entry is erased below. An unknown channel leaves the list
    // empty, and nothing is given up.
    std::vector<std::string> names;
    for (const auto& name : channelsSubscribed)
        if (name == channel) names.push_back(name);
    for (const auto& name : names) GiveUpChannel(name);
    if (chatClient) chatClient->Unsubscribe(names);
    if (auto it = std::find(channelsSubscribed.begin(), channelsSubscribed.end(), channel); it != channelsSubscribed.end())
        channelsSubscribed.erase(it);
}

// Any part of a name can serve as the kind word; the channel asked for earliest wins, and an empty
// string means there is none.
std::string ChatManager::ChannelOfKind(std::string_view kindWord) const {
    for (const auto& name : channelsSubscribed)
        if (Contains(name, kindWord)) return name;
    return {};
}

// The entries of logs pair by index with kKindOrder, so the two must change together. The first
// word found decides: "sub_raid_2_01" goes to ChatLogSub.
std::string* ChatManager::LogOf(std::string_view channel) {
    std::string* logs[] = {&ChatLogMain, &ChatLogSub,  &ChatLogGuild, &ChatLogIngame,
                           &ChatLogList, &ChatLogInfo, &ChatLogScore, &ChatLogPosition};
    for (size_t i = 0; i < std::size(kKindOrder); ++i)
        if (Contains(channel, kKindOrder[i])) return logs[i];
    return nullptr;
}

void ChatManager::Update() {
    if (chatClient) chatClient->Service();
    const double now = engine::Time::time();
    std::vector<std::string> due;
    // Only channels marked since the previous update are rebuilt, so several messages arriving in
    // one frame cost one rebuild per channel.
    for (const auto& [channel, at] : ChnnelsNeedToBeUpdated)
        if (at > lastUpdateTime) due.push_back(channel);
    for (const auto& channel : due) UpdateChatLog(channel);
    lastUpdateTime = now;
}

void ChatManager::MarkChannel(const std::string& channel) { ChnnelsNeedToBeUpdated[channel] = engine::Time::time(); }

std::string ChatManager::SenderName(const services::ChatMessage& message) const {
    // the name the service knows for the sender, never one written in the text
    std::string name = chattext::OneLine(chattext::RemoveRichText(message.senderName));
    // A name that is empty once its markup is stripped gives way to the sender's id, so a line
    // always names somebody.
    return name.empty() ? message.sender : name;
}

// Turns one stored message into the line to show, or nullopt when its sender is blocked. Notices
// return straight from the switch; only normal talk goes on to update RecentPlayers and, in a
// guild channel, to get its age.
std::optional<std::string> ChatManager::DisplayLine(const std::string& channel, const services::ChatMessage& message) {
    using Kind = chattext::ChatMessageEnvelope::Kind;
    const chattext::ChatMessageEnvelope m = chattext::ReadChatMessageEnvelope(message.text);
    auto clean = [](const std::string& text) { return chattext::OneLine(chattext::RemoveRichText(text)); };
    const std::string sender = SenderName(message);
    // whatever the text claims, a blocked player's lines stay hidden
    if (ServerNetworkManager* backend = ServerNetworkManager::Instance())
        if (ChatBlockInfoListModel* blocks = backend->ChatBlockInfo())
            for (const auto& entry : blocks->ChatBlockList)
                if (entry.Id == message.sender) return std::nullopt;
    // a player's line is rebuilt around the sender the service stamped: no sender, ranking colour or
    // markup written in the text passes for another player's
    auto under = [&](int32_t rank, const std::string& words) {
        return FormatArgs(Text("chat_message_format_2"),
                          {rank == 0 ? std::string("?") : AddOrdinal(rank), sender, clean(words), RankColour(rank)});
    };
    switch (m.kind) {
    // Text without a recognised head is shown with rank "?", since rank 0 stands for unranked.
    case Kind::Plain: return under(0, message.text);
    case Kind::Other: return under(0, m.fallback);
    // The item id was split along with the head, so its pieces are joined again: "weapon" and "07"
    // become "weapon_07". A merge id has three such pieces.
    case Kind::Summon: return BuildSummonMessage(sender, m.head[2] + "_" + m.head[3]);
    case Kind::Merge: return BuildMergeMessage(sender, m.head[2] + "_" + m.head[3] + "_" + m.head[4]);
    // the ranking position is the one the service stamped, never the one the head claims
    case Kind::Raid: return BuildRaidMessage(sender, std::to_string(message.senderRank), m.head[3]);
    case Kind::Normal: break;
    }
    std::string line = under(message.senderRank, m.words);
    // Looks for the ASCII colon and the full-width one. npos is the largest value, so min yields
    // whichever comes first, or npos if neither occurs.
    const size_t colon = std::min(line.find(':'), line.find("\xEF\xBC\x9A"));
    // Keeps the part before the colon: "Ann: hi" stores "Ann". This is done before the guild age
    // is put in front, so the age never gets into the stored name.
    RecentPlayers[message.sender] = colon == std::string::npos ? line : line.substr(0, colon);
    if (Contains(channel, "guild") && m.head.size() > 3) {
        const int64_t sent = ParseInt64(m.head[3]).value_or(0);
        // The fourth head part is the sending time in seconds. An age of 0 hours reads as recent,
        // 5 as hours, and 50 as 50 / 24 = 2 days.
        const int64_t hours = chattext::AgeHours(NowSeconds(), sent);
        LanguageManager* language = LanguageManager::Instance();
        std::string prefix;
        if (hours < 1) prefix = Text("tower_time_recent");
        else if (hours < 24 && language)
            prefix = FormatArgs(Text("tower_time_hours"), {hours});
        else if (language)
            prefix = FormatArgs(Text("tower_time_days"), {hours / 24});
        line = "(" + prefix + ") " + line;
    }
    return line;
}

// Rebuilds the whole log from the messages the client holds instead of appending, so a changed
// block list takes effect on old lines too.
void ChatManager::UpdateChatLog(const std::string& channel) {
    const services::ChatChannel* found = chatClient ? chatClient->TryGetChannel(channel) : nullptr;
    // Leaves the old log standing, because the clearing comes only after the channel was found.
    if (!found) {
        Debug::Log("ShowChannel failed to find channel: " + channel);
        return;
    }
    std::string* log = LogOf(channel);
    if (!log) return;
    log->clear();
    std::vector<std::string>* publishers = PublishersOf(channel);
    if (publishers) publishers->clear();
    // System channels bypass DisplayLine, so neither the block list nor RecentPlayers plays a part
    // in them.
    const bool system = Contains(channel, "system");
    bool first = true;
    for (const auto& message : found->Messages) {
        std::optional<std::string> line =
            system ? std::optional<std::string>(chattext::SystemLine(channel, message.sender, message.text))
                   : DisplayLine(channel, message);
        if (!line) continue;
        if (!first) *log += "\n";
        *log += *line;
        // Added only for messages that are shown, in the same order, so that publishers and
        // displayed messages stay aligned even when a blocked sender is skipped.
        if (publishers) publishers->push_back(message.sender);
        first = false;
    }
}

std::vector<std::string>* ChatManager::PublishersOf(std::string_view channel) {
    // the kind words in the order LogOf recognises them: "position" and "score" come last
    std::string* log = LogOf(channel);
    // The kind is told by the address of the log LogOf returns, so both methods agree on it. Only
    // score and position channels keep publishers.
    if (log == &ChatLogScore) return &ChatLogScorePublishers;
    if (log == &ChatLogPosition) return &ChatLogPositionPublishers;
    return nullptr;
}

void ChatManager::ClearRoster() {
    // A new roster map has to be added here and in OnUserUnsubscribed, or entries of players who
    // left would linger.
    for (auto* map : {&playersInPrivateRoom, &titleNamingInPrivateRoom, &classesInPrivateRoom, &weaponsInPrivateRoom,
                      &auraInPrivateRoom, &_costumeBInPrivateRoom, &_costumeWInPrivateRoom, &_orbInPrivateRoom})
        map->clear();
    wingsInPrivateRoom.clear();
    PlayerInPrivateRoomAfterThisPlayer.clear();
}

// OnGetMessages skips the player's own messages, so the player's own name and title are entered
// here.
void ChatManager::EnterOwnRosterEntry() {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->User()) return;
    // Prefers the id the service knows the player by, since the other entries are keyed by sender
    // id; the backend's id stands in while that is empty.
    const std::string id = UserId().empty() ? backend->User()->PlayerId : UserId();
    playersInPrivateRoom[id] = backend->User()->NickName;
    titleNamingInPrivateRoom[id] = TitleNamingController::Instance()->GetMyTitleNamingKey();
}

void ChatManager::OnSubscribed(const std::vector<std::string>& channels) {
    Debug::Log("ChatManager.OnSubscribed: " + Join(channels, ", "));
    // All confirmations are recorded before the info step below, so that the welcome passes
    // PublishTo at once instead of being held.
    for (const auto& channel : channels) {
        channelsConfirmed.insert(channel);
        ReleaseHeldLines(channel);
    }
    for (const auto& channel : channels) {
        if (!Contains(channel, "info")) continue;
        // The room starts from an empty roster, then gets the player's own entry; the others are
        // added as their welcomes arrive.
        ClearRoster();
        EnterOwnRosterEntry();
        SendChatWelcomeMessage(channel);
        break;
    }
    const std::vector<std::string> subscribed = channelsSubscribed;
    // Goes through all the channels asked for, not just the new ones; UpdateChatLog passes over
    // those the client does not hold yet.
    for (const auto& channel : subscribed) UpdateChatLog(channel);
}

void ChatManager::OnUnsubscribed(const std::vector<std::string>& channels) {
    Debug::Log("ChatManager.OnUnsubscribed: " + Join(channels, ", "));
    for (const auto& channel : channels) channelsConfirmed.erase(channel);
    for (const auto& channel : channels)
        if (Contains(channel, "info")) {
            ClearRoster();
            break;
        }
}

void ChatManager::OnGetMessages(const std::string& channel, const std::vector<services::ChatMessage>& messages) {
    if (Contains(channel, "info")) {
        const std::string self = UserId();
        // in the order they arrived: a newcomer's entries go after those already in the room
        for (const auto& message : messages) {
            if (message.sender == self) continue;
            if (Contains(message.text, "welcome_from_")) {
                const chattext::Welcome w = chattext::ReadWelcome(message.text);
                // Entries are keyed by the sender the service stamped, not by the id written after
                // "welcome_from_".
                const std::string& id = message.sender;
                playersInPrivateRoom[id] = w.nickname;
                classesInPrivateRoom[id] = w.classId;
                weaponsInPrivateRoom[id] = w.weaponId;
                // From here on each field is stored only if the welcome carried it, so a reader of
                // these maps must expect a player without an entry.
                if (w.hasCostumeBody) _costumeBInPrivateRoom[id] = w.costumeBody;
                if (w.hasCostumeWeapon) _costumeWInPrivateRoom[id] = w.costumeWeapon;
                if (w.hasAura) auraInPrivateRoom[id] = w.aura;
                if (w.hasWing) wingsInPrivateRoom[id] = w.wing;
                if (w.hasTitle) titleNamingInPrivateRoom[id] = w.titleKey;
                if (w.hasOrb) _orbInPrivateRoom[id] = w.orb;
            } else if (Contains(message.text, "floor_change_to")) {
                // "floor_change_to@12" splits into the word and "12"; a missing or non-numeric
                // floor is ignored.
                const auto fields = chattext::Split(message.text, '@');
                if (fields.size() > 1 && onChangeRaidFloor)
                    if (auto floor = ParseInt32(fields[1])) onChangeRaidFloor(*floor, message.sender);
            }
        }
    }
    // Only marks the channel; the log itself is rebuilt in Update.
    MarkChannel(channel);
}

void ChatManager::OnUserSubscribed(const std::string& channel, const std::string& user) {
    if (!Contains(channel, "info")) return;
    // The newcomer was not there for the earlier welcome, so the player's own is sent again at
    // each arrival.
    SendChatWelcomeMessage(channel);
    auto& after = PlayerInPrivateRoomAfterThisPlayer;
    // The list keeps the order of arrival, and a repeated notice for the same user adds nothing.
    if (std::find(after.begin(), after.end(), user) == after.end()) after.push_back(user);
}

void ChatManager::OnUserUnsubscribed(const std::string& channel, const std::string& user) {
    if (!Contains(channel, "info")) return;
    for (auto* map : {&playersInPrivateRoom, &titleNamingInPrivateRoom, &classesInPrivateRoom, &weaponsInPrivateRoom,
                      &auraInPrivateRoom, &_costumeBInPrivateRoom, &_costumeWInPrivateRoom, &_orbInPrivateRoom})
        map->erase(user);
    wingsInPrivateRoom.erase(user);
    std::erase(PlayerInPrivateRoomAfterThisPlayer, user);
}

// --- publishing

std::string ChatManager::AddMetaInformation(const std::string& body) const {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const std::string id = backend && backend->User() ? backend->User()->PlayerId : std::string();
    const int32_t position = backend ? backend->RankingPosition() : 0;
    // The first '@' separates this head from the body, which is why MakeMessageBody removes that
    // character from what was typed.
    return chattext::NormalHead(id, position, NowSeconds()) + "@" + body;
}

void ChatManager::Publish(std::string_view kindWord, const std::string& text) {
    const std::string channel = ChannelOfKind(kindWord);
    // Without a channel of this kind the text is dropped, not held: only channels already asked
    // for have a waiting list.
    if (channel.empty() || !chatClient) return;
    PublishTo(channel, text);
}

// Sends at once when the channel is confirmed on a live connection, or when it was never asked for
// here and so no confirmation would release a held line. Otherwise the line waits for
// OnSubscribed.
void ChatManager::PublishTo(const std::string& channel, const std::string& text) {
    if (!chatClient) return;
    const bool asked = std::find(channelsSubscribed.begin(), channelsSubscribed.end(), channel) != channelsSubscribed.end();
    if (!asked || (isConnected && channelsConfirmed.count(channel))) {
        chatClient->PublishMessage(channel, text);
        return;
    }
    std::vector<std::string>& held = heldLines[channel];
    // Caps the wait: at the limit the oldest line makes room, so the newest lines survive a long
    // outage.
    if (held.size() >= kHeldLinesPerChannel) {
        Debug::LogWarning("ChatManager: the oldest line held for " + channel + " is dropped");
        held.erase(held.begin());
    }
    held.push_back(text);
}

void ChatManager::ReleaseHeldLines(const std::string& channel) {
    auto it = heldLines.find(channel);
    if (it == heldLines.end()) return;
    const std::vector<std::string> lines = std::move(it->second);
    // The entry is gone before anything is sent, so no line can go out twice. The client needs no
    // test, since PublishTo holds lines only when there is one.
    heldLines.erase(it);
    for (const auto& line : lines) chatClient->PublishMessage(channel, line);
}

void ChatManager::GiveUpChannel(const std::string& channel) {
    // what waited was asked before the leave, so it goes ahead of it
    if (isConnected) ReleaseHeldLines(channel);
    // Without a connection the waiting lines are discarded here, so they cannot turn up if the
    // channel is joined again later.
    heldLines.erase(channel);
    channelsConfirmed.erase(channel);
}

std::string ChatManager::MakeMessageBody(const std::string& typed) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const int32_t rank = backend ? backend->RankingPosition() : 0;
    const std::string nickname = backend && backend->User() ? backend->User()->NickName : std::string();
    std::string body = FormatArgs(Text("chat_message_format_2"),
                                  {rank == 0 ? std::string("?") : AddOrdinal(rank), nickname,
                                   RemoveRichText(FilteredText(chattext::OneLine(typed))), RankColour(rank)});
    // '@' separates the fields of a message, so one left in the typed text or the nickname would
    // be read as a boundary.
    std::erase(body, '@');
    return body;
}

namespace {
bool MayTalk(const std::string& body) {
    if (body.empty()) return false;
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // Without a backend no ban is known, and the text passes.
    return !(backend && backend->IsChatBanned());
}
} // namespace

void ChatManager::SendChatTextMessageToMain(const std::string& body) {
    if (MayTalk(body)) Publish("main", AddMetaInformation(body));
}
void ChatManager::SendChatTextMessageToSub(const std::string& body) {
    if (MayTalk(body)) Publish("sub", AddMetaInformation(body));
}
void ChatManager::SendChatTextMessageToGuild(const std::string& body) {
    if (MayTalk(body)) Publish("guild", AddMetaInformation(body));
}
void ChatManager::SendChatTextMessageToIngame(const std::string& body) {
    if (MayTalk(body)) Publish("ingame", AddMetaInformation(body));
}

namespace {
std::string OwnNickname() {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    return backend && backend->User() ? backend->User()->NickName : std::string();
}
} // namespace

void ChatManager::SendChatSummonMessageToMain(const std::string& itemId) {
    // Ann and "weapon_07" give "summon_Ann_weapon_07@t:message". On display the name comes from
    // the service's sender, and only the item pieces are taken from the head.
    Publish("main", "summon_" + OwnNickname() + "_" + itemId + "@t:message");
}
void ChatManager::SendChatMergeMessageToMain(const std::string& itemId) {
    Publish("main", "merge_" + OwnNickname() + "_" + itemId + "@t:message");
}

namespace {
std::string RaidNotice(int32_t rank, int32_t roomNumber) {
    // Rank 3 and room 12 give "raid_Ann_3_12@t:message". DisplayLine takes the room from the
    // fourth piece and uses the rank the service stamped instead of the third.
    return "raid_" + OwnNickname() + "_" + std::to_string(rank) + "_" + std::to_string(roomNumber) + "@t:message";
}
} // namespace

void ChatManager::SendChatRaidRoomMessageToMain(int32_t rank, int32_t roomNumber) { Publish("main", RaidNotice(rank, roomNumber)); }
void ChatManager::SendChatRaidRoomMessageToSub(int32_t rank, int32_t roomNumber) { Publish("sub", RaidNotice(rank, roomNumber)); }
void ChatManager::SendChatRaidRoomMessageToGuild(int32_t rank, int32_t roomNumber) {
    Publish("guild", RaidNotice(rank, roomNumber));
}

void ChatManager::SendChatSystemMessage(const std::string& channel, const std::string& text) {
    // Only channels with "system" in their name are accepted, matching the test by which
    // UpdateChatLog picks the system format.
    if (channel.empty() || !Contains(channel, "system") || !chatClient) return;
    PublishTo(channel, text);
}

void ChatManager::SendChatWelcomeMessage(const std::string& channel) {
    if (channel.empty() || !chatClient) return;
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    UserModel* user = backend ? backend->User() : nullptr;
    InventoryModel* inventory = backend ? backend->Inventory() : nullptr;
    std::string text = "welcome_from_" + (user ? user->PlayerId : std::string());
    // Fields are told apart by position alone, so each one is written even when empty, and their
    // order must match what chattext::ReadWelcome expects.
    auto field = [&text](const std::string& value) { text += "@" + value; };
    field(user ? user->NickName : "");
    field(inventory && inventory->SelectedClass ? inventory->SelectedClass->Id : "");
    field(inventory && inventory->SelectedWeapon ? inventory->SelectedWeapon->Id : "");
    field(inventory ? inventory->EquipCostumeBodyIdx : "");
    field(inventory ? inventory->EquipCostumeWeaponIdx : "");
    field(inventory ? inventory->AuraId : "");
    field(inventory ? std::to_string(inventory->WingIndex) : "");
    field(TitleNamingController::Instance()->GetMyTitleNamingKey());
    field(inventory ? inventory->MainOrbId : "");
    PublishTo(channel, text);
}

void ChatManager::SendChatFloorChangeMessage(const std::string& channel, int32_t floor) {
    if (channel.empty() || !chatClient) return;
    PublishTo(channel, "floor_change_to@" + std::to_string(floor));
}

// --- display builders and helpers

std::string ChatManager::BuildSummonMessage(const std::string& nickname, const std::string& itemId) const {
    // An id that names no other category counts as a class.
    std::string category = "class", colour = "#227766";
    if (Contains(itemId, "weapon")) category = "weapon", colour = "#B21E43";
    else if (Contains(itemId, "pet")) category = "pet", colour = "#63338C";
    else if (Contains(itemId, "mercenary")) category = "mercenary", colour = "#8B4BCA";
    const int32_t n = LastTwoDigits(itemId);
    LanguageManager* language = LanguageManager::Instance();
    auto entity = [&](const std::string& key) {
        return language ? language->GetTextData(LanguageDataType::ENTITY, key) : key;
    };
    const std::string itemName = entity(category + "_name_" + TwoDigits(n));
    // Pet ranks start three names higher: pet 2 uses "rank_name_05", while weapon 2 uses
    // "rank_name_02".
    const std::string rankName = entity("rank_name_" + TwoDigits(category == "pet" ? n + 3 : n));
    return FormatArgs(Text("chat_message_summon_format"), {nickname, rankName, itemName, colour});
}

std::string ChatManager::BuildMergeMessage(const std::string& nickname, const std::string& itemId) const {
    // Cuts the last three characters, the underscore and the two digits, so "Abc_De_02" becomes
    // the text key "abc_de".
    std::string key = itemId.size() >= 3 ? itemId.substr(0, itemId.size() - 3) : std::string();
    // tolower is undefined for negative values, hence the unsigned char.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    const int32_t n = LastTwoDigits(itemId);
    LanguageManager* language = LanguageManager::Instance();
    auto entity = [&](const std::string& k) { return language ? language->GetTextData(LanguageDataType::ENTITY, k) : k; };
    // Each merge step spans three ranks: n = 1, 2, 3 gives rank names 01, 04 and 07.
    return FormatArgs(Text("chat_message_merge_format"),
                      {nickname, entity("rank_name_" + TwoDigits(3 * int64_t{n} - 2)), entity(key), "#227766"});
}

std::string ChatManager::BuildRaidMessage(const std::string& nickname, const std::string& rankText,
                                          const std::string& roomText) const {
    // Text that is no number counts as rank 0 and is shown as "?".
    const int32_t rank = ParseInt32(rankText).value_or(0);
    return FormatArgs(Text("message_raid_created"),
                      {rank == 0 ? std::string("?") : AddOrdinal(rank), nickname, chattext::OneLine(roomText), RankColour(rank)});
}

std::string ChatManager::FilteredText(const std::string& text) {
    // The word list is loaded on first use and kept. If the resource is missing, an empty list is
    // kept, so the warning appears once and the text is filtered against no words.
    if (!filterWords) {
        const std::optional<std::string> resource = engine::Resources::LoadText(kFilterResource);
        if (!resource) Debug::LogWarning(std::string("ChatManager: no word list ") + kFilterResource);
        filterWords = chattext::WordList(resource ? *resource : std::string());
    }
    return chattext::FilteredText(text, *filterWords);
}

std::string ChatManager::RemoveRichText(const std::string& text) { return chattext::RemoveRichText(text); }
std::string ChatManager::AddOrdinal(int64_t n) { return chattext::AddOrdinal(n); }

std::string ChatManager::GetPlayerRecentChatLog(const std::string& playerId) const {
    auto extract = [&](std::string_view word) {
        const std::string channel = ChannelOfKind(word);
        if (channel.empty()) return std::string();
        const services::ChatChannel* found = chatClient ? chatClient->TryGetChannel(channel) : nullptr;
        if (!found) {
            Debug::Log("ShowChannel failed to find channel: " + channel);
            return std::string();
        }
        std::vector<std::string> lines;
        for (const auto& message : found->Messages) {
            if (message.sender != playerId) continue;
            const chattext::ChatMessageEnvelope m = chattext::ReadChatMessageEnvelope(message.text);
            // Only normal talk is collected; summon, merge and raid notices from the same player
            // are left out.
            if (m.kind == chattext::ChatMessageEnvelope::Kind::Normal) lines.push_back(chattext::OneLine(m.fallback));
        }
        return Join(lines, "\n");
    };
    // "raid" is no kind word of its own but matches the "sub_raid_2_" channel joined in
    // OnConnected. The line break between the two parts is there even when one of them is empty.
    return extract("main") + "\n" + extract("raid");
}

} // namespace game
