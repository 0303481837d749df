#include "server/functions/GemEarnings.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/model/GuideMissionModel.h"
#include "game/model/RecordText.h"
#include "game/model/RecordTextRead.h"
#include "server/Accounts.h"
#include "server/functions/AchievementCounts.h"
#include "server/functions/GuideMissions.h"
#include "server/functions/KeptRecords.h"
#include "server/functions/TitleRules.h"

namespace server {

// What was counted: the gems not settled yet, the furthest guide-mission position and the highest level
// of each achievement (none of them yet: counted from the kept record the first time).
struct EarnedGems {
    std::int64_t unsettled = 0;
    std::int64_t guideMissionsCounted = -1; // -1: not counted yet
    std::optional<std::map<std::string, std::int64_t>> achievementsCounted;
    bool operator==(const EarnedGems&) const = default;
};

namespace {

using nlohmann::json;
using Earnings = EarnedGems;
// A row without a last level pays its gems up to this level only: beyond it the level is nothing but the
// device's count, and every row the title ships stops well below it.
constexpr std::int64_t kUncappedAchievementLevelsPaid = 1000;

// A whole number as the tree keeps one that fits 64 bits signed.
std::int64_t WholeNumber(game::record::TextCursor& in) {
    const game::record::TextNumber n = in.Number();
    if (n.kind == game::record::TextNumber::Kind::Integer) return n.i;
    if (n.kind == game::record::TextNumber::Kind::Unsigned && n.u <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(n.u);
    throw game::record::Unsure{};
}

// The document in the form SaveEarnings writes, read without its tree; none for any other form (a key
// twice, another key or kind), which the tree then reads as before.
std::optional<Earnings> ReadWrittenEarnings(std::string_view text) {
    using game::record::Unsure;
    try {
        game::record::TextCursor in(text);
        Earnings e;
        bool unsettled = false, guide = false;
        std::string scratch;
        in.Open('{');
        if (!in.Closes('}')) {
            do {
                const std::string_view key = in.Key(scratch);
                if (key == "unsettled" && !unsettled) {
                    unsettled = true;
                    e.unsettled = std::max<std::int64_t>(WholeNumber(in), 0);
                } else if (key == "guideMissionsCounted" && !guide) {
                    guide = true;
                    e.guideMissionsCounted = WholeNumber(in);
                } else if (key == "achievementsCounted" && !e.achievementsCounted) {
                    auto& counted = e.achievementsCounted.emplace();
                    in.Open('{');
                    if (!in.Closes('}')) {
                        do {
                            std::string id(in.Key(scratch));
                            if (!counted.try_emplace(std::move(id), WholeNumber(in)).second) throw Unsure{};
                        } while (in.Take(','));
                        in.Close('}');
                    }
                } else {
                    throw Unsure{};
                }
            } while (in.Take(','));
            in.Close('}');
        }
        if (!in.AtEnd()) throw Unsure{};
        return e;
    } catch (const Unsure&) {
        return std::nullopt;
    }
}

Earnings ReadEarnings(const std::string& text) {
    if (auto written = ReadWrittenEarnings(text)) return std::move(*written);
    Earnings e;
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) return e;
    if (auto it = doc.find("unsettled"); it != doc.end() && it->is_number_integer())
        e.unsettled = std::max<std::int64_t>(it->get<std::int64_t>(), 0);
    if (auto it = doc.find("guideMissionsCounted"); it != doc.end() && it->is_number_integer())
        e.guideMissionsCounted = it->get<std::int64_t>();
    if (auto it = doc.find("achievementsCounted"); it != doc.end() && it->is_object()) {
        e.achievementsCounted.emplace();
        for (const auto& [id, level] : it->items())
            if (level.is_number_integer()) (*e.achievementsCounted)[id] = level.get<std::int64_t>();
    }
    return e;
}

// Printed straight to text: the same text as the dump of its tree (keys in order, numbers as the tree's).
std::string EarningsText(const Earnings& e) {
    std::string text = "{";
    if (e.achievementsCounted) {
        text += "\"achievementsCounted\":{";
        bool first = true;
        for (const auto& [id, level] : *e.achievementsCounted) {
            if (!first) text += ',';
            first = false;
            game::record::AppendText(text, id);
            text += ':';
            game::record::AppendInteger(text, level);
        }
        text += "},";
    }
    text += "\"guideMissionsCounted\":";
    game::record::AppendInteger(text, e.guideMissionsCounted);
    text += ",\"unsettled\":";
    game::record::AppendInteger(text, e.unsettled);
    text += '}';
    return text;
}

// The documents as last read or written, beside their texts: a count read from the same text again is
// not parsed again, and one that counted nothing new is not printed again.
struct EarningsTexts {
    static bool Read(Earnings& e, const std::string& text) {
        e = ReadEarnings(text);
        return true;
    }
    static bool PrintAlike(const Earnings& a, const Earnings& b) { return &a == &b || a == b; }
};
using KeptEarnings = KeptRecords<Earnings, EarningsTexts>;

KeptEarnings::Found KeptCount(Call& c, const std::optional<std::string>& text) {
    return KeptEarnings::Shared().Read(c.playerId, kEarnedGemsKey, text.value_or("{}"));
}

std::shared_ptr<const Earnings> LoadEarnings(Call& c) {
    return KeptCount(c, ReadOnlyValue(c.store, c.playerId, kEarnedGemsKey)).record;
}

void SaveEarnings(Call& c, std::shared_ptr<const Earnings> e) {
    EarnedGemsWrite written{EarningsText(*e), std::move(e)};
    SetReadOnlyValue(c.store, c.playerId, kEarnedGemsKey, written.text, c.nowSeconds());
    HoldEarnedGems(c, std::move(written));
}

// The document to write over the row `before` read (as `found`), none when the row would stay as it is:
// the same text again within the second.
std::optional<EarnedGemsWrite> ToWrite(Call& c, std::shared_ptr<const Earnings> e, KeptValue before,
                                       const KeptEarnings::Found& found) {
    if (before.text && KeptEarnings::PrintsAs(found, *e)) {
        if (before.updatedAt == c.nowSeconds()) return std::nullopt;
        return EarnedGemsWrite{std::move(*before.text), std::move(e)};
    }
    std::string text = EarningsText(*e);
    if (before.text == text && before.updatedAt == c.nowSeconds()) return std::nullopt;
    return EarnedGemsWrite{std::move(text), std::move(e)};
}

std::int64_t PaidLevels(const AchievementRow& row, std::int64_t level) {
    const std::int64_t last = row.lastLevel >= 0 ? row.lastLevel : kUncappedAchievementLevelsPaid;
    return std::clamp<std::int64_t>(level, 0, last);
}

// Whether `sent` holds nothing the count would take: every achievement level and the guide-mission
// position at or below the counted ones (and those counted once already).
bool NothingNew(const Earnings& e, const std::map<std::string, AchievementRow>& rows, const game::ServerUserModel& sent) {
    if (!e.achievementsCounted || e.guideMissionsCounted < 0 || sent.CurrentGuideMissionIndex > e.guideMissionsCounted)
        return false;
    for (const game::ServerAchievementModel& a : sent.AchievementInfo) {
        if (!rows.contains(a.Id)) continue;
        auto counted = e.achievementsCounted->find(a.Id);
        if (counted == e.achievementsCounted->end() || a.Level > counted->second) return false;
    }
    return true;
}

// The gems of the achievement levels `sent` holds above the highest counted, up to the level the server's
// own count reaches, which the counted levels then rise to: a level claimed beyond the count is paid once
// the count reaches it.
std::int64_t AchievementGems(Call& c, std::map<std::string, std::int64_t>& counted, const game::ServerUserModel& sent) {
    const auto& rows = AchievementRows(c.title);
    // the server's counts, needed only where a level rose over the counted one
    std::optional<std::map<std::string, std::int64_t>> bounds;
    std::int64_t gems = 0;
    for (const game::ServerAchievementModel& a : sent.AchievementInfo) {
        auto row = rows.find(a.Id);
        if (row == rows.end()) continue;
        std::int64_t& before = counted[a.Id];
        if (a.Level <= before) continue;
        if (!bounds) bounds = AchievementLevelBounds(c, sent);
        std::int64_t level = a.Level;
        if (auto bound = bounds->find(a.Id); bound != bounds->end()) level = std::min<std::int64_t>(level, bound->second);
        const std::int64_t risen = PaidLevels(row->second, level) - PaidLevels(row->second, before);
        if (risen > 0) gems += risen * row->second.gemReward;
        before = std::max<std::int64_t>(before, level);
    }
    return gems;
}

// The guide-mission chain; empty when it does not read.
game::GuideMissionModelData ReadGuideMissions(const TitleData& title) {
    game::GuideMissionModelData chain;
    if (!game::FromJsonValue(chain, TitleDocument(title, "balance_guide_mission"))) return {};
    return chain;
}

// The achievement levels the server accepted: what the achievement claims of the guide missions count.
std::int64_t AcceptedAchievementLevels(const Earnings& e) {
    std::int64_t levels = 0;
    if (e.achievementsCounted)
        for (const auto& [id, level] : *e.achievementsCounted) levels += std::max<std::int64_t>(level, 0);
    return levels;
}

// Moves the counted guide-mission position on towards `to`, one position per mission the server sees
// met, and stops at the first it does not: the gems of the gem rows passed.
std::int64_t CountGuideMissions(Call& c, Earnings& e, const game::ServerUserModel* user, std::int64_t to) {
    const game::GuideMissionModelData& chain = Derived(c.title, &ReadGuideMissions);
    to = std::min(to, static_cast<std::int64_t>(chain.GuideMissionTable.size()));
    if (e.guideMissionsCounted < 0) e.guideMissionsCounted = 0;
    if (to <= e.guideMissionsCounted) return 0;
    const GuideCounts now = CurrentGuideCounts(c, AcceptedAchievementLevels(e));
    GuideCounts used = GuideCountsUsed(c);
    const std::int64_t from = e.guideMissionsCounted;
    std::int64_t gems = 0;
    while (e.guideMissionsCounted < to) {
        const game::GuideMissionModel& row = chain.GuideMissionTable[static_cast<size_t>(e.guideMissionsCounted)];
        if (!GuideMissionMet(c, row, user, now, used)) break;
        if (row.rewardItem == game::GameItemType::GEM && row.RewardCount > 0) gems += row.RewardCount;
        UseGuideCounts(row, used);
        ++e.guideMissionsCounted;
    }
    if (e.guideMissionsCounted != from) KeepGuideCountsUsed(c, used);
    return gems;
}

std::map<std::string, AchievementRow> ReadAchievementRows(const TitleData& title) {
    std::map<std::string, AchievementRow> rows;
    const json& table = TitleDocument(title, "balance_achievement");
    auto list = table.find("AchievementInfo");
    if (list == table.end() || !list->is_array()) return rows;
    for (const json& row : *list) {
        if (!row.is_object() || !row.value("Id", json()).is_string()) continue;
        AchievementRow r;
        if (auto last = row.find("MaxLevel"); last != row.end() && last->is_number_integer())
            r.lastLevel = std::max<std::int64_t>(last->get<std::int64_t>(), -1);
        if (auto gems = row.find("GemReward"); gems != row.end() && gems->is_number_integer())
            r.gemReward = std::max<std::int64_t>(gems->get<std::int64_t>(), 0);
        if (auto goal = row.find("BasicGoal"); goal != row.end() && goal->is_number_integer())
            r.basicGoal = std::max<std::int64_t>(goal->get<std::int64_t>(), 0);
        if (auto increase = row.find("IsIncreaseGoal"); increase != row.end() && increase->is_boolean())
            r.increaseGoal = increase->get<bool>();
        if (auto step = row.find("MaxIncreaseGoal"); step != row.end() && step->is_number_integer())
            r.maxIncreaseGoal = std::max<std::int64_t>(step->get<std::int64_t>(), 0);
        rows[row["Id"].get<std::string>()] = r;
    }
    return rows;
}

} // namespace

const std::map<std::string, AchievementRow>& AchievementRows(const TitleData& title) {
    return Derived(title, &ReadAchievementRows);
}

std::optional<EarnedGemsWrite> CountEarnedGems(Call& c, KeptValue before, const game::ServerUserModel* kept,
                                               const game::ServerUserModel& sent) {
    const KeptEarnings::Found found = KeptCount(c, before.text);
    if (NothingNew(*found.record, AchievementRows(c.title), sent))
        return ToWrite(c, found.record, std::move(before), found);
    Earnings e = *found.record;
    // Counted from where the kept record stood the first time, then from the furthest counted: a level
    // or a position the device steps back over (or leaves out of a record) is not paid again.
    if (!e.achievementsCounted) {
        e.achievementsCounted.emplace();
        if (kept)
            for (const game::ServerAchievementModel& k : kept->AchievementInfo) {
                std::int64_t& level = (*e.achievementsCounted)[k.Id];
                level = std::max<std::int64_t>(level, k.Level);
            }
    }
    std::int64_t gems = AchievementGems(c, *e.achievementsCounted, sent);
    if (e.guideMissionsCounted < 0) e.guideMissionsCounted = kept ? kept->CurrentGuideMissionIndex : 0;
    gems += CountGuideMissions(c, e, &sent, sent.CurrentGuideMissionIndex);
    e.unsettled += gems;
    return ToWrite(c, std::make_shared<const Earnings>(std::move(e)), std::move(before), found);
}

bool CountGuideMissionsThrough(Call& c, std::int64_t position) {
    Earnings e = *LoadEarnings(c);
    const auto user = ReadKeptRecord<game::ServerUserModel>(c, "user_data");
    if (e.guideMissionsCounted < 0) e.guideMissionsCounted = user ? user->CurrentGuideMissionIndex : 0;
    if (e.guideMissionsCounted > position) return true;
    e.unsettled += CountGuideMissions(c, e, user.get(), position + 1);
    const bool reached = e.guideMissionsCounted > position;
    SaveEarnings(c, std::make_shared<const Earnings>(std::move(e)));
    return reached;
}

void HoldEarnedGems(Call& c, EarnedGemsWrite written) {
    KeptEarnings::Shared().Wrote(c.playerId, kEarnedGemsKey, std::move(written.text),
                                 std::move(written.count));
}

std::int64_t EarnedGemRoom(Call& c) { return LoadEarnings(c)->unsettled + HotTimeRoom(c, "GE"); }

void DrawEarnedGems(Call& c, std::int64_t gems) {
    if (gems <= 0) return;
    Earnings e = *LoadEarnings(c);
    const std::int64_t fromEarnings = std::min(gems, e.unsettled);
    e.unsettled -= fromEarnings;
    SaveEarnings(c, std::make_shared<const Earnings>(std::move(e)));
    AccountHotTime(c, "GE", std::min(gems - fromEarnings, HotTimeRoom(c, "GE")));
}

} // namespace server
