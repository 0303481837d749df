// The two mailboxes: player mail (one attachment each, taken one by one or all at once; the device applies
// what it took) and system mail (taken all together; the server applies it and the device reads its state
// afresh). Mails live in the table `mails`; the boxes the device reads ("inbox", "inbox_system") are
// written from it after every change. An attachment is taken once: the mail goes in the same transaction.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/PostListModel.h"
#include "game/shell/DateText.h"
#include "server/Accounts.h"
#include "server/functions/Mail.h"

namespace server {

namespace {

using nlohmann::json;

constexpr int kPlayerBox = 0;
constexpr int kSystemBox = 1;
constexpr const char* kBoxKeys[] = {"inbox", "inbox_system"};
constexpr std::int64_t kDaySeconds = 86400;

json Refused(const char* reason) { return {{"error", true}, {"reasonOfError", reason}}; }

struct Mail {
    std::int64_t id = 0;
    std::string message, itemId, itemCode, count;
    std::int64_t expiresAt = 0;
};

game::SystemPostRewardModel SystemItem(const Mail& m) {
    game::SystemPostRewardModel item;
    item.ItemId = m.itemId;
    item.ItemCode = m.itemCode;
    item.Count = m.count;
    return item;
}

std::vector<Mail> LoadBox(Call& c, const std::string& playerId, int box) {
    auto st = c.store.Prepare("SELECT mail_id, message, item_id, item_code, count, expires_at FROM mails "
                              "WHERE player_id = ? AND box = ? ORDER BY mail_id");
    st.Bind(1, playerId).Bind(2, box);
    std::vector<Mail> out;
    while (st.Step()) out.push_back({st.Int(0), st.Text(1), st.Text(2), st.Text(3), st.Text(4), st.Int(5)});
    return out;
}

// The box's text as the device reads it, written into the read-only data from the mails it holds now.
std::string WriteBox(Call& c, const std::string& playerId, int box, const std::vector<Mail>& mails) {
    std::string text;
    if (box == kPlayerBox) {
        game::PostListModel list;
        for (const Mail& m : mails) {
            game::PostModel post;
            post.Id = static_cast<std::int32_t>(m.id);
            post.Message = m.message;
            post.AttachedItem.ItemId = m.itemId;
            post.AttachedItem.Count = m.itemId.empty() ? 0 : static_cast<std::int32_t>(std::stoll(m.count));
            post.ExpiredTime = static_cast<double>(m.expiresAt);
            list.MailList.push_back(std::move(post));
        }
        text = game::ToJson(list);
    } else {
        game::SystemPostListModel list;
        for (const Mail& m : mails) {
            game::SystemPostModel post;
            post.Id = static_cast<std::int32_t>(m.id);
            post.Message = m.message;
            post.AttachedItem = SystemItem(m);
            post.ExpiredTime = static_cast<double>(m.expiresAt);
            list.MailList.push_back(std::move(post));
        }
        text = game::ToJson(list);
    }
    SetReadOnlyValue(c.store, playerId, kBoxKeys[box], text, c.nowSeconds());
    return text;
}

std::string WriteBox(Call& c, const std::string& playerId, int box) { return WriteBox(c, playerId, box, LoadBox(c, playerId, box)); }

void RemoveMail(Call& c, int box, std::int64_t mailId) {
    c.store.Prepare("DELETE FROM mails WHERE player_id = ? AND box = ? AND mail_id = ?")
        .Bind(1, c.playerId)
        .Bind(2, box)
        .Bind(3, mailId)
        .Run();
}


// Every taken attachment is kept with what it granted.
void RecordClaim(Call& c, int box, const Mail& m) {
    c.store
        .Prepare("INSERT INTO mail_claims (player_id, box, mail_id, item_id, item_code, count, at) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, box)
        .Bind(3, m.id)
        .Bind(4, m.itemId)
        .Bind(5, m.itemCode)
        .Bind(6, m.count)
        .Bind(7, c.nowSeconds())
        .Run();
}

std::int64_t MailIdParam(const json& args) {
    auto it = args.is_object() ? args.find("mailId") : args.end();
    if (it == args.end() || !it->is_number_integer()) throw ScriptError("InvalidParams", "mailId must be an integer");
    return it->get<std::int64_t>();
}

std::optional<std::int64_t> Seconds(const json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_string()) return std::nullopt;
    auto moment = game::datetext::Parse(it->get<std::string>());
    if (!moment) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(moment->time_since_epoch()).count();
}

// A row of the "mail" table as a mail of its box; none for a row that does not read (logged at load).
struct Campaign {
    std::string key;
    int box = kPlayerBox;
    Mail mail;
    std::int64_t from = 0, until = 0, lifetime = 0;
};

std::optional<Campaign> ReadCampaign(const json& row) {
    if (!row.is_object()) return std::nullopt;
    Campaign out;
    out.key = row.value("Key", "");
    const std::string box = row.value("Box", "");
    if (out.key.empty() || (box != "inbox" && box != "inbox_system")) return std::nullopt;
    out.box = box == "inbox" ? kPlayerBox : kSystemBox;
    out.mail.message = row.value("Message", "");
    out.mail.itemId = row.value("ItemId", "");
    out.mail.itemCode = row.value("ItemCode", "");
    const json count = row.value("Count", json());
    if (count.is_number_integer() && count.get<std::int64_t>() > 0) out.mail.count = std::to_string(count.get<std::int64_t>());
    else if (count.is_string() && !count.get<std::string>().empty()) out.mail.count = count.get<std::string>();
    else if (!out.mail.itemId.empty()) return std::nullopt;
    if (out.box == kPlayerBox && !out.mail.count.empty() &&
        (out.mail.count.size() > 10 || std::stoll(out.mail.count) > 2147483647))
        return std::nullopt;
    const auto from = Seconds(row, "From"), until = Seconds(row, "Until");
    const std::int64_t days = row.value("LifetimeDays", 0);
    if (!from || !until || days <= 0 || out.mail.message.empty()) return std::nullopt;
    out.from = *from;
    out.until = *until;
    out.lifetime = days * kDaySeconds;
    return out;
}

std::vector<Campaign> ReadCampaigns(const TitleData& title) {
    std::vector<Campaign> out;
    const json& table = TableJson(title, "mail");
    const json* rows = table.is_object() && table.contains("Mails") ? &table["Mails"] : nullptr;
    if (!rows || !rows->is_array()) return out;
    for (const auto& row : *rows)
        if (auto campaign = ReadCampaign(row)) out.push_back(std::move(*campaign));
    return out;
}

// read once per title, not at every sign-in
const std::vector<Campaign>& Campaigns(Call& c) { return Derived(c.title, &ReadCampaigns); }

// What a sign-in checks of the player's mail, read in one go: the campaigns' keys delivered, the boxes the
// read-only data holds, and whether a mail has outlived its day of grace. Each box is looked up by its own
// key: a list of keys would cost a temporary table at every sign-in.
struct MailState {
    std::vector<std::string> delivered;
    bool kept[2] = {false, false};
    bool expired = false;
};

MailState ReadMailState(Call& c, const std::string& playerId, std::int64_t now) {
    static_assert(kBoxKeys[kPlayerBox] == std::string_view("inbox") && kBoxKeys[kSystemBox] == std::string_view("inbox_system"));
    MailState out;
    auto st = c.store.Prepare(
        "SELECT 0, mail_key FROM mail_deliveries WHERE player_id = ?1 "
        "UNION ALL SELECT 1, '' FROM read_only_data WHERE player_id = ?1 AND key = 'inbox' "
        "UNION ALL SELECT 2, '' FROM read_only_data WHERE player_id = ?1 AND key = 'inbox_system' "
        "UNION ALL SELECT 3, '' WHERE EXISTS (SELECT 1 FROM mails WHERE player_id = ?1 AND expires_at <= ?2)");
    st.Bind(1, playerId).Bind(2, now - kDaySeconds);
    while (st.Step()) {
        switch (st.Int(0)) {
        case 0: out.delivered.push_back(st.Text(1)); break;
        case 1: out.kept[kPlayerBox] = true; break;
        case 2: out.kept[kSystemBox] = true; break;
        default: out.expired = true;
        }
    }
    return out;
}

// past every mail the player holds or took: a taken mail's id is never given again
std::int64_t NextMailId(Call& c, const std::string& playerId) {
    auto st = c.store.Prepare("SELECT (SELECT COALESCE(MAX(mail_id), 0) FROM mails WHERE player_id = ?1), "
                              "(SELECT COALESCE(MAX(mail_id), 0) FROM mail_claims WHERE player_id = ?1)");
    st.Bind(1, playerId);
    st.Step();
    return std::max(st.Int(0), st.Int(1)) + 1;
}

} // namespace

void DeliverMail(Call& c, const std::string& playerId) {
    const std::int64_t now = c.nowSeconds();
    MailState state = ReadMailState(c, playerId, now);
    bool changed[2] = {false, false};
    std::int64_t nextId = 0;
    for (const Campaign& campaign : Campaigns(c)) {
        if (now < campaign.from || now >= campaign.until) continue;
        if (std::find(state.delivered.begin(), state.delivered.end(), campaign.key) != state.delivered.end()) continue;
        if (nextId == 0) nextId = NextMailId(c, playerId);
        const Mail& m = campaign.mail;
        c.store
            .Prepare("INSERT INTO mails (player_id, box, mail_id, message, item_id, item_code, count, expires_at) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, playerId)
            .Bind(2, campaign.box)
            .Bind(3, nextId++)
            .Bind(4, m.message)
            .Bind(5, m.itemId)
            .Bind(6, m.itemCode)
            .Bind(7, m.count)
            .Bind(8, now + campaign.lifetime)
            .Run();
        c.store.Prepare("INSERT INTO mail_deliveries (player_id, mail_key, delivered_at) VALUES (?, ?, ?)")
            .Bind(1, playerId)
            .Bind(2, campaign.key)
            .Bind(3, now)
            .Run();
        state.delivered.push_back(campaign.key);
        changed[campaign.box] = true;
    }
    // Mail past its lifetime cannot be taken any more; a day later it leaves the box, and both boxes are
    // written again. A mail just delivered is not among them: its lifetime has only begun.
    if (state.expired)
        c.store.Prepare("DELETE FROM mails WHERE player_id = ? AND expires_at <= ?")
            .Bind(1, playerId)
            .Bind(2, now - kDaySeconds)
            .Run();
    for (int box : {kPlayerBox, kSystemBox})
        if (changed[box] || state.expired || !state.kept[box]) WriteBox(c, playerId, box);
}

std::int64_t SendMail(Call& c, bool systemBox, const std::string& message, const std::string& itemId,
                      const std::string& count, std::int64_t lifetimeSeconds) {
    const int box = systemBox ? kSystemBox : kPlayerBox;
    const std::int64_t id = NextMailId(c, c.playerId);
    c.store
        .Prepare("INSERT INTO mails (player_id, box, mail_id, message, item_id, item_code, count, expires_at) "
                 "VALUES (?, ?, ?, ?, ?, '', ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, static_cast<std::int64_t>(box))
        .Bind(3, id)
        .Bind(4, message)
        .Bind(5, itemId)
        .Bind(6, count)
        .Bind(7, c.nowSeconds() + lifetimeSeconds)
        .Run();
    WriteBox(c, c.playerId, box);
    return id;
}

// {"mailId"} -> {"itemId", "count"}: the attachment of one unexpired player mail, which leaves the box.
json RequestAttachedItem(FunctionCall& f) {
    Call& c = f.call;
    const std::int64_t mailId = MailIdParam(f.args);
    auto box = LoadBox(c, c.playerId, kPlayerBox);
    auto mail = std::find_if(box.begin(), box.end(), [&](const Mail& m) { return m.id == mailId; });
    if (mail == box.end()) return Refused("mail_not_found");
    if (mail->expiresAt <= c.nowSeconds()) return Refused("mail_expired");
    if (mail->itemId.empty()) return Refused("no_attachment");
    switch (GrantItemById(c, mail->itemId, std::stoll(mail->count))) {
    case GrantResult::Granted: break;
    case GrantResult::UnknownItem: return Refused("unknown_item");
    case GrantResult::DamagedRecord: return Refused("invalid_data");
    }
    RecordClaim(c, kPlayerBox, *mail);
    RemoveMail(c, kPlayerBox, mailId);
    const json out{{"error", false}, {"itemId", mail->itemId}, {"count", std::stoll(mail->count)}};
    box.erase(mail);
    WriteBox(c, c.playerId, kPlayerBox, box);
    return out;
}

namespace {

// Takes every unexpired attachment of the box by `grant`, telling `taken` of each; a mail whose item
// cannot be granted stays, as do the mails without one. The mails that stay; none when a kept record is
// damaged.
template <class Grant, class Taken>
std::optional<std::vector<Mail>> TakeAttachments(FunctionCall& f, int box, std::string_view function, Grant grant,
                                                 Taken taken) {
    Call& c = f.call;
    std::vector<Mail> staying;
    for (Mail& m : LoadBox(c, c.playerId, box)) {
        if (m.itemId.empty() || m.expiresAt <= c.nowSeconds()) {
            staying.push_back(std::move(m));
            continue;
        }
        const auto result = grant(m);
        if (result == GrantResult::DamagedRecord) return std::nullopt;
        if (result != GrantResult::Granted) {
            f.Log("Error", std::string(function) + ": mail " + std::to_string(m.id) + " holds no item of the title");
            staying.push_back(std::move(m));
            continue;
        }
        RecordClaim(c, box, m);
        RemoveMail(c, box, m.id);
        taken(m);
    }
    return staying;
}

} // namespace

// none -> {"receiveItemList": {"ItemList": [{"ItemId", "Count"}]} as text}: every unexpired attachment of the
// player box; a mail whose item cannot be granted stays. Mails without an attachment stay.
json RequestAttachedItemAll(FunctionCall& f) {
    Call& c = f.call;
    game::PostRewardListModel received;
    const auto staying = TakeAttachments(
        f, kPlayerBox, "requestAttachedItemAll", [&](const Mail& m) { return GrantItemById(c, m.itemId, std::stoll(m.count)); },
        [&](const Mail& m) {
            game::PostRewardModel item;
            item.ItemId = m.itemId;
            item.Count = static_cast<std::int32_t>(std::stoll(m.count));
            received.ItemList.push_back(std::move(item));
        });
    if (!staying) return Refused("invalid_data");
    WriteBox(c, c.playerId, kPlayerBox, *staying);
    return {{"error", false}, {"receiveItemList", game::ToJson(received)}};
}

// {"mailId"} -> {}: the mail leaves the box, with its attachment if it still held one. A mail that is
// gone already is no failure.
json RequestDeleteMail(FunctionCall& f) {
    Call& c = f.call;
    RemoveMail(c, kPlayerBox, MailIdParam(f.args));
    WriteBox(c, c.playerId, kPlayerBox);
    return {{"error", false}};
}

// none -> {"receiveItemList": text, "updatedSystemPost": text}: every unexpired system attachment, applied
// on the server (balances and the kept records); the device then reads its state afresh.
json RequestAttachedItemSystemMailItemAll(FunctionCall& f) {
    Call& c = f.call;
    game::SystemPostRewardListModel received;
    const auto staying = TakeAttachments(
        f, kSystemBox, "requestAttachedItemSystemMailItemAll",
        [&](const Mail& m) { return GrantSystemItem(c, m.itemId, m.itemCode, m.count); },
        [&](const Mail& m) { received.ItemList.push_back(SystemItem(m)); });
    if (!staying) return Refused("invalid_data");
    const std::string box = WriteBox(c, c.playerId, kSystemBox, *staying);
    return {{"error", false}, {"receiveItemList", game::ToJson(received)}, {"updatedSystemPost", box}};
}

// {"mailId"} -> {"updatedSystemPost": text}.
json RequestDeleteSystemMail(FunctionCall& f) {
    Call& c = f.call;
    RemoveMail(c, kSystemBox, MailIdParam(f.args));
    return {{"error", false}, {"updatedSystemPost", WriteBox(c, c.playerId, kSystemBox)}};
}

} // namespace server
