/*
 * Converts chat events to and from JSON and keeps the process's current chat service. One table
 * names the event kinds for both directions, and a field that ToJson leaves out because it is
 * empty reads back as empty in FromJson. When no service has been put in, Current supplies
 * NoChatService, which reports its refusal through the sink and hands out a link that does
 * nothing.
 */
#include "services/chat/ChatService.h"

#include <array>
#include <climits>
#include <string_view>
#include <utility>

namespace services {

namespace {

constexpr std::array<std::pair<ChatEvent::Kind, std::string_view>, 8> kKinds{{
    {ChatEvent::Kind::Connected, "connected"},
    {ChatEvent::Kind::Disconnected, "disconnected"},
    {ChatEvent::Kind::Subscribed, "subscribed"},
    {ChatEvent::Kind::Unsubscribed, "unsubscribed"},
    {ChatEvent::Kind::Messages, "messages"},
    {ChatEvent::Kind::UserSubscribed, "userSubscribed"},
    {ChatEvent::Kind::UserUnsubscribed, "userUnsubscribed"},
    {ChatEvent::Kind::Debug, "debug"},
}};

// A value of another type counts as missing, so a numeric "user" reads as empty text.
std::string TextOf(const nlohmann::json& value, const char* key) {
    auto it = value.find(key);
    return it != value.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives the caller of a refused Open a real object instead of null, so ChatClient can treat it
// like any other link until the Disconnected event clears it.
class RefusedLink final : public ChatLink {
public:
    void Subscribe(const std::vector<std::string>&, bool) override {}
    void Unsubscribe(const std::vector<std::string>&) override {}
    void Publish(const std::string&, const std::string&) override {}
    void Close() override {}
};

} // namespace

nlohmann::json ChatEvent::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [k, name] : kKinds)
        if (k == kind) out["kind"] = name;
    if (!channel.empty()) out["channel"] = channel;
    if (!channels.empty()) out["channels"] = channels;
    if (!messages.empty()) {
        auto& list = out["messages"] = nlohmann::json::array();
        // Each inner list consists of pairs that start with a string, which the JSON library turns
        // into an object rather than an array.
        for (const auto& m : messages)
            list.push_back({{"id", m.id},
                            {"sender", m.sender},
                            {"senderName", m.senderName},
                            {"text", m.text},
                            {"senderRank", m.senderRank}});
    }
    if (!user.empty()) out["user"] = user;
    // Debug events carry both fields even when they are zero or empty; for other kinds, level and
    // text are not written.
    if (kind == Kind::Debug) {
        out["level"] = level;
        out["text"] = text;
    }
    return out;
}

// Strict about structure and lenient about single values: an unknown kind, a list that is no array
// or an entry of the wrong type refuses the whole event, while a mistyped text or number just
// keeps its default.
std::optional<ChatEvent> ChatEvent::FromJson(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    ChatEvent event;
    const std::string kind = TextOf(value, "kind");
    bool known = false;
    for (const auto& [k, name] : kKinds)
        if (name == kind) {
            event.kind = k;
            known = true;
        }
    if (!known) return std::nullopt;
    event.channel = TextOf(value, "channel");
    event.user = TextOf(value, "user");
    event.text = TextOf(value, "text");
    if (auto it = value.find("level"); it != value.end() && it->is_number_integer()) event.level = it->get<int>();
    if (auto it = value.find("channels"); it != value.end()) {
        if (!it->is_array()) return std::nullopt;
        for (const auto& c : *it) {
            if (!c.is_string()) return std::nullopt;
            event.channels.push_back(c.get<std::string>());
        }
    }
    if (auto it = value.find("messages"); it != value.end()) {
        if (!it->is_array()) return std::nullopt;
        // One entry that is no object discards the event with the messages already read, so a
        // caller never gets part of a batch.
        for (const auto& m : *it) {
            if (!m.is_object()) return std::nullopt;
            ChatMessage message;
            if (auto id = m.find("id"); id != m.end() && id->is_number_integer()) message.id = id->get<std::int64_t>();
            message.sender = TextOf(m, "sender");
            message.senderName = TextOf(m, "senderName");
            message.text = TextOf(m, "text");
            if (auto rank = m.find("senderRank"); rank != m.end() && rank->is_number_integer()) {
                const auto value = rank->get<std::int64_t>();
                // The rank is read as 64 bits and checked before it is narrowed: 3000000000
                // becomes 0 instead of wrapping to a negative number, and negative ranks become 0
                // too.
                message.senderRank = value > 0 && value <= INT32_MAX ? static_cast<std::int32_t>(value) : 0;
            }
            event.messages.push_back(std::move(message));
        }
    }
    return event;
}

// Both events go out before Open returns, the reason first and Disconnected last. ChatClient only
// queues them, so its listener hears of the refusal in the next Service, when the returned link is
// already stored.
std::unique_ptr<ChatLink> NoChatService::Open(const ChatCredentials&, ChatSink sink) {
    if (sink) {
        ChatEvent why;
        why.level = 1;
        why.text = "no chat service is configured";
        sink(why);
        ChatEvent gone;
        gone.kind = ChatEvent::Kind::Disconnected;
        sink(gone);
    }
    return std::make_unique<RefusedLink>();
}

namespace {
// A local static is built on first use, so the slot works even when called during the start-up of
// other globals.
std::unique_ptr<ChatService>& Slot() {
    static std::unique_ptr<ChatService> slot;
    return slot;
}
} // namespace

// The check runs on each call, so putting in null with Use brings the refusing service back.
ChatService& ChatServices::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<NoChatService>();
    return *slot;
}

// Replacing the service destroys the previous one, so a reference from Current must not be kept
// across this call.
void ChatServices::Use(std::unique_ptr<ChatService> service) { Slot() = std::move(service); }

} // namespace services
