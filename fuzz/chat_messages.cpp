// Chat texts come from other players through the chat service: any text must be read into its
// envelope, roster fields and log line, and stripped of markup, without a crash; a stripped text holds
// no tag of the lists and never grows; a log line never holds a line break.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/chat/ChatText.h"
#include "services/chat/ChatService.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace game::chattext;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string stripped = RemoveRichText(text);
    Require(stripped.size() <= text.size());
    Require(RemoveRichText(stripped) == stripped);

    const ChatMessageEnvelope m = ReadChatMessageEnvelope(text);
    if (m.kind == ChatMessageEnvelope::Kind::Summon) Require(m.head.size() == 4);
    if (m.kind == ChatMessageEnvelope::Kind::Merge) Require(m.head.size() == 5);
    if (m.kind == ChatMessageEnvelope::Kind::Raid) Require(m.head.size() == 4);
    if (m.kind == ChatMessageEnvelope::Kind::Normal && m.head.size() > 3) (void)AgeHours(1'700'000'000, std::strtoll(m.head[3].c_str(), nullptr, 10));

    (void)ReadWelcome(text);
    for (const char* channel : {"system_raid_score_0_A_1", "system_raid_list_01", "system_raid_info_0_A_1"})
        Require(SystemLine(channel, "SENDER", text).find('\n') == std::string::npos);
    (void)FilteredText(text, {"bad", "x", "\xEF\xBC\x9A"});

    // the events a halberd-server's long poll hands the client
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded())
        if (auto event = services::ChatEvent::FromJson(parsed)) (void)services::ChatEvent::FromJson(event->ToJson());
    return 0;
}
