/*
 * Turns the title's documents into settings and limits, and keeps a daily account of the hot-time
 * drops each player was paid. HotTimeCredit cuts a reported number to HotTimeRoom, which is
 * today's event cap less the sum in hot_time_credits. It writes nothing: the room shrinks only
 * when PayHotTime or AccountHotTime adds to that table. Reads and writes derive the day from
 * c.nowSeconds() in the same way, so they meet on the same row. The name check stands apart and
 * shares a per-folder cache of word lists.
 */
#include "server/functions/TitleRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "game/model/HotTimeEventModel.h"
#include "server/Server.h"
#include "server/functions/Rewards.h"

namespace server {

using nlohmann::json;

// The QA edition does not fall back to setting_json: without its own document it gets the model's
// defaults.
game::SettingModel RemoteSettings(const TitleData& title, bool qa) {
    game::SettingModel setting;
    auto doc = title.title.find(qa ? "qa_setting_json" : "setting_json");
    if (doc != title.title.end()) {
        // Parsed into a second object, so a document that fails partway leaves no partial values
        // in the defaults.
        game::SettingModel read;
        if (FromJson(read, doc->second)) setting = std::move(read);
    }
    return setting;
}

const json& TitleDocument(const TitleData& title, const char* key) {
    // Static because the result is a reference and the fallback must outlive the call.
    static const json kNone = json::object();
    const json& parsed = TitleJson(title, key);
    return parsed.is_object() ? parsed : kNone;
}

std::int64_t HotTimeDailyCap(const TitleData& title) {
    // The largest single column over all events, whatever their dates: caps of 10 and 20 in one
    // event and 30 in another give 30, not a sum.
    std::int64_t cap = 0;
    const json& doc = TitleDocument(title, "hot_time_event");
    if (auto events = doc.find("HotTimeEvent"); events != doc.end() && events->is_array())
        for (const auto& event : *events)
            for (const char* field : {"dropItem1max", "dropItem2max", "dropItem3max", "dropItem4max"})
                if (event.is_object() && event.contains(field) && (*event.find(field)).is_number_integer())
                    cap = std::max(cap, (*event.find(field)).get<std::int64_t>());
    return cap;
}

namespace {

struct NameWords {
    std::vector<std::string> words;
    game::nickname::SpecialCaseGroups special;
};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The word file and the special case of a data folder, read once per folder.
const NameWords& NameWordsOf(const std::filesystem::path& root) {
    static std::mutex guard;
    static std::map<std::filesystem::path, NameWords> read;
    // Held while the files are read, so a second thread cannot see a half-filled entry. The
    // returned reference outlives the lock: map nodes stay in place when other folders are added,
    // and an entry is not changed after its first fill.
    std::lock_guard lock(guard);
    auto [it, fresh] = read.try_emplace(root);
    if (fresh) {
        it->second.words = game::nickname::ParseWordList(ReadText(root / "Setting" / "filter_text.txt"));
        (void)game::nickname::ParseSpecialCase(ReadText(root / "Setting" / "special_case.json"), it->second.special);
    }
    return it->second;
}

constexpr std::int64_t kDaySeconds = 24 * 3600;

// The cap of one kind in an event: gems, feathers, latent-ability stones by their own column; rune dust
// drops without a cap of its own on the device, so the largest of the event's caps bounds it here.
std::int64_t KindCap(const game::HotTimeEventModel& event, std::string_view code) {
    if (code == "GE") return event.DropItem1max;
    if (code == "FE") return event.DropItem2max;
    if (code == "LA") return event.DropItem4max;
    if (code == "RD")
        return std::max({event.DropItem1max, event.DropItem2max, event.DropItem3max, event.DropItem4max});
    return 0;
}

// The daily cap of the kind of the event whose window opened today before now; 0 when none did.
std::int64_t OpenedTodayCap(const Call& c, std::string_view code) {
    const json& doc = TitleDocument(c.title, "hot_time_event");
    auto events = doc.find("HotTimeEvent");
    if (events == doc.end() || !events->is_array()) return 0;
    const std::int64_t now = c.nowSeconds();
    const std::int64_t day = now / kDaySeconds;
    std::int64_t cap = 0;
    for (const auto& row : *events) {
        game::HotTimeEventModel event;
        if (!row.is_object() || !game::FromJson(event, row.dump()) || event.EventId.empty()) continue;
        const auto first = event.StartDate();
        const auto last = event.EndDate();
        if (!first || !last) continue;
        if (day < first->time_since_epoch().count() || day > last->time_since_epoch().count()) continue;
        // An event starting at 12:30 opens 45,000 s into the UTC day; at that exact second it is
        // still closed, one second later it counts.
        const std::int64_t opens = day * kDaySeconds + std::int64_t{event.StartHour} * 3600 + std::int64_t{event.StartMin} * 60;
        if (now <= opens) continue;
        // Events that overlap do not add up; the most generous one sets the cap.
        cap = std::max(cap, KindCap(event, code));
    }
    return cap;
}

std::int64_t PaidToday(Call& c, std::string_view code) {
    auto st = c.store.Prepare("SELECT amount FROM hot_time_credits WHERE player_id = ? AND day = ? AND currency = ?");
    st.Bind(1, c.playerId);
    st.Bind(2, c.nowSeconds() / kDaySeconds);
    st.Bind(3, std::string(code));
    return st.Step() ? st.Int(0) : 0;
}

} // namespace

bool IsAcceptableName(const Call& c, const std::string& name) {
    if (!game::nickname::IsAllowedNickname(name)) return false;
    const NameWords& rules = NameWordsOf(c.options.dataRoot);
    return game::nickname::PassesWordRules(name, rules.words, rules.special);
}

std::int64_t HotTimeRoom(Call& c, std::string_view code) {
    const std::int64_t cap = OpenedTodayCap(c, code);
    if (cap <= 0) return 0;
    // Clamped because the cap can fall below what was already paid when the title data changes:
    // cap 100, paid 120 gives 0.
    return std::max<std::int64_t>(cap - PaidToday(c, code), 0);
}

std::int64_t HotTimeCredit(Call& c, const json& args, const char* key, std::string_view code) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_number_integer() || it->get<std::int64_t>() <= 0) return 0;
    // With a cap of 60 and 40 already paid, a report of 50 is credited as 20.
    return std::min(it->get<std::int64_t>(), HotTimeRoom(c, code));
}

void PayHotTime(Call& c, std::string_view code, std::int64_t amount) {
    if (amount <= 0) return;
    AddCurrency(c, code, amount, "hot time");
    // Without this second write the room would stay the same and the day's cap could be paid
    // again.
    AccountHotTime(c, code, amount);
}

void AccountHotTime(Call& c, std::string_view code, std::int64_t amount) {
    if (amount <= 0) return;
    c.store
        .Prepare("INSERT INTO hot_time_credits (player_id, day, currency, amount) VALUES (?, ?, ?, ?) ON CONFLICT "
                 "(player_id, day, currency) DO UPDATE SET amount = hot_time_credits.amount + excluded.amount")
        .Bind(1, c.playerId)
        .Bind(2, c.nowSeconds() / kDaySeconds)
        .Bind(3, std::string(code))
        .Bind(4, amount)
        .Run();
}

} // namespace server
