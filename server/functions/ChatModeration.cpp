// Chat moderation and the block lists. Only a moderator (read-only "is_moderator", set by the operator)
// bans, lifts a ban or reads a player's chat log; the chat service refuses a banned player's messages.
// Each player's block list is kept here with its limit, and mirrored into the read-only data the
// sign-in hands out ("chat_block_data"; "chat_ban_data" of the moderator; "is_chat_banned").
#include <algorithm>

#include "game/chat/ChatText.h"
#include "game/model/SettingModel.h"
#include "server/Accounts.h"
#include "server/functions/Functions.h"
#include "server/functions/Social.h"

namespace server {

namespace {

using nlohmann::json;

constexpr int kChatLogPerPlayer = 200;
constexpr size_t kMaxEvidenceBytes = 16 * 1024;

// A refusal is a normal reply with a reason, and the callers return it before changing a table.
// Malformed arguments raise a ScriptError in TargetArg instead.
json Refused(const std::string& reason) { return {{"error", true}, {"reasonOfError", reason}}; }

std::string TargetArg(FunctionCall& f, const char* key) {
    if (!f.args.is_object()) throw ScriptError("InvalidParams", std::string(key) + " is required");
    auto it = f.args.find(key);
    if (it == f.args.end() || !it->is_string() || it->get<std::string>().empty())
        throw ScriptError("InvalidParams", std::string(key) + " must be a player id");
    return it->get<std::string>();
}

// Read from the store on each request, so a change of the value applies to the next one. Exactly
// three spellings count as yes; a missing value or anything else, such as "TRUE", is no.
bool IsModerator(Call& c) {
    auto value = ReadOnlyValue(c.store, c.playerId, "is_moderator");
    return value && (*value == "true" || *value == "True" || *value == "1");
}

json BanList(Store& s) {
    json list = json::array();
    // The id breaks ties between bans of the same second, which keeps the order steady from one
    // reply to the next.
    auto st = s.Prepare("SELECT player_id, at FROM chat_bans ORDER BY at, player_id");
    while (st.Step()) list.push_back({{"Id", st.Text(0)}, {"BanTime", static_cast<double>(st.Int(1))}});
    return {{"BanList", list}};
}

json BlockList(Store& s, const std::string& player) {
    json list = json::array();
    auto st = s.Prepare("SELECT nickname, target_id FROM chat_blocks WHERE player_id = ? ORDER BY at, target_id");
    st.Bind(1, player);
    while (st.Step()) list.push_back({{"Nickname", st.Text(0)}, {"Id", st.Text(1)}});
    return {{"ChatBlockList", list}};
}

// Must run after chat_bans has changed, because it reads the table again for the list. The flag
// goes to the target, while the full list is mirrored only for the moderator who made this call;
// another moderator's stored copy stays as it was.
json BanChanged(Call& c, const std::string& target, bool banned) {
    SetReadOnlyValue(c.store, target, "is_chat_banned", banned ? "true" : "false", c.nowSeconds());
    const json bans = BanList(c.store);
    SetReadOnlyValue(c.store, c.playerId, "chat_ban_data", bans.dump(), c.nowSeconds());
    return {{"error", false}, {"updatedBanData", bans}};
}

// Call it after the change to chat_blocks: the mirror and the reply are both built from the table
// as it stands then.
json BlockChanged(Call& c) {
    const json blocks = BlockList(c.store, c.playerId);
    SetReadOnlyValue(c.store, c.playerId, "chat_block_data", blocks.dump(), c.nowSeconds());
    return {{"error", false}, {"updatedChatBlockData", blocks}};
}

} // namespace

// Strips the markup and keeps at most 25 characters, counted as UTF-8 characters and not as bytes.
std::string CleanName(const std::string& name) {
    std::string out = game::chattext::OneLine(game::chattext::RemoveRichText(name));
    size_t characters = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut below
        // always falls on the first byte of the 26th. A name of 30 two-byte characters is cut at
        // byte 50, leaving 25 whole ones.
        if ((static_cast<unsigned char>(out[i]) & 0xC0) == 0x80) continue;
        if (++characters > 25) {
            out.resize(i);
            break;
        }
    }
    return out;
}

bool IsChatBanned(Store& store, const std::string& playerId) {
    auto st = store.Prepare("SELECT 1 FROM chat_bans WHERE player_id = ?");
    st.Bind(1, playerId);
    return st.Step();
}

void AppendChatLog(Store& store, const std::string& playerId, const std::string& channel, const std::string& text,
                   std::int64_t now) {
    store.Prepare("INSERT INTO chat_log (player_id, channel, text, at) VALUES (?, ?, ?, ?)")
        .Bind(1, playerId)
        .Bind(2, channel)
        .Bind(3, text)
        .Bind(4, now)
        .Run();
    // Skipping the newest 200 rows finds the 201st, and that row and older ones go. With 200 or
    // fewer the subquery gives null, the comparison is not true, and nothing is deleted.
    store
        .Prepare("DELETE FROM chat_log WHERE player_id = ?1 AND id <= "
                 "(SELECT id FROM chat_log WHERE player_id = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)")
        .Bind(1, playerId)
        .Bind(2, kChatLogPerPlayer)
        .Run();
}

json RequestChatBan(FunctionCall& f) {
    Call& c = f.call;
    const std::string target = TargetArg(f, "targetPlayfabId");
    std::string evidence;
    if (f.args.contains("chatLog") && f.args["chatLog"].is_string()) evidence = f.args["chatLog"].get<std::string>();
    if (evidence.size() > kMaxEvidenceBytes) {
        // evidence[cut] is the first byte to be dropped. If it continues a character, the cut
        // moves back to where that character starts: one of three bytes starting at 16383 is
        // dropped whole, not split.
        size_t cut = kMaxEvidenceBytes;
        while (cut > 0 && (static_cast<unsigned char>(evidence[cut]) & 0xC0) == 0x80) --cut;
        evidence.resize(cut);
    }
    // Asked before the lookups, so a caller who is no moderator gets the same answer whether or
    // not the target exists or is banned.
    if (!IsModerator(c)) return Refused("not_moderator");
    if (!LoadPlayer(c.store, target)) return Refused("user_not_found");
    // A second ban is refused, so the time, the moderator and the evidence of the first one stay.
    if (IsChatBanned(c.store, target)) return Refused("ban_duplicate");
    c.store.Prepare("INSERT INTO chat_bans (player_id, banned_by, at, evidence) VALUES (?, ?, ?, ?)")
        .Bind(1, target)
        .Bind(2, c.playerId)
        .Bind(3, c.nowSeconds())
        .Bind(4, evidence)
        .Run();
    return BanChanged(c, target, true);
}

json RequestChatBanCancel(FunctionCall& f) {
    Call& c = f.call;
    const std::string target = TargetArg(f, "targetPlayfabId");
    if (!IsModerator(c)) return Refused("not_moderator");
    // Only the ban row is needed here; unlike a new ban, lifting one does not look the player up.
    if (!IsChatBanned(c.store, target)) return Refused("ban_not_exist");
    c.store.Prepare("DELETE FROM chat_bans WHERE player_id = ?").Bind(1, target).Run();
    return BanChanged(c, target, false);
}

json RequestChatLog(FunctionCall& f) {
    Call& c = f.call;
    const std::string target = TargetArg(f, "targetPlayfabId");
    if (!IsModerator(c)) return Refused("not_moderator");
    std::string log;
    auto st = c.store.Prepare("SELECT channel, text FROM chat_log WHERE player_id = ? ORDER BY id");
    st.Bind(1, target);
    while (st.Step()) {
        // The break goes between entries, so the text has none at its end, and a player without
        // messages gives an empty string.
        if (!log.empty()) log += "\n";
        log += st.Text(0) + ": " + game::chattext::OneLine(game::chattext::RemoveRichText(st.Text(1)));
    }
    return {{"error", false}, {"chatLog", log}};
}

json AddChatBlockList(FunctionCall& f) {
    Call& c = f.call;
    const std::string target = TargetArg(f, "targetId");
    if (target == c.playerId) return Refused("ban_self");
    {
        auto st = c.store.Prepare("SELECT 1 FROM chat_blocks WHERE player_id = ? AND target_id = ?");
        st.Bind(1, c.playerId).Bind(2, target);
        // Tested before the limit, so a full list still answers ban_duplicate for someone already
        // on it.
        if (st.Step()) return Refused("ban_duplicate");
    }
    game::SettingModel setting;
    // Without a "setting_json" entry the limit is the default that SettingModel starts with.
    if (auto it = c.title.title.find("setting_json"); it != c.title.title.end()) (void)game::FromJson(setting, it->second);
    auto count = c.store.Prepare("SELECT COUNT(*) FROM chat_blocks WHERE player_id = ?");
    count.Bind(1, c.playerId).Step();
    // With a limit of 50, a player with 49 blocks may add one more and a player with 50 may not.
    if (count.Int(0) >= setting.ChatBlockLimitCount) return Refused("ban_over_limit");
    // the list shows the name the world knows for the player, else the one sent, without markup
    auto row = LoadPlayer(c.store, target);
    // The name is stored as it is now, so a later rename does not change the entry. A target the
    // server does not know is still accepted, with the name sent or an empty one.
    std::string nickname = row && !row->displayName.empty() ? row->displayName
                           : f.args.contains("targetNickname") && f.args["targetNickname"].is_string()
                               ? f.args["targetNickname"].get<std::string>()
                               : std::string();
    nickname = CleanName(nickname);
    c.store.Prepare("INSERT INTO chat_blocks (player_id, target_id, nickname, at) VALUES (?, ?, ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, target)
        .Bind(3, nickname)
        .Bind(4, c.nowSeconds())
        .Run();
    return BlockChanged(c);
}

json RemoveChatBlockList(FunctionCall& f) {
    Call& c = f.call;
    const std::string target = TargetArg(f, "targetId");
    // Removing someone who is not on the list is no error: nothing is deleted and the reply
    // carries the current list.
    c.store.Prepare("DELETE FROM chat_blocks WHERE player_id = ? AND target_id = ?").Bind(1, c.playerId).Bind(2, target).Run();
    return BlockChanged(c);
}

} // namespace server
