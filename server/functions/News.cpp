// The title news the operators publish (the server's table "news"): items whose time has come, newest first.
#include <algorithm>

#include "game/shell/DateText.h"
#include "server/Server.h"
#include "server/functions/Mail.h"

namespace server {

namespace {

using nlohmann::json;

constexpr std::int64_t kDefaultCount = 10;
constexpr std::int64_t kMaxCount = 100;

} // namespace

json GetTitleNews(Call& c) {
    std::int64_t count = kDefaultCount;
    // An absent or null Count means 10. A float such as 5.0 is refused, and integers are pulled
    // into range: 250 becomes 100, and -3 becomes 0, which yields an empty list.
    if (auto it = c.body.find("Count"); it != c.body.end() && !it->is_null()) {
        if (!it->is_number_integer()) throw ApiError(services::BackendErrorCode::InvalidParams, "Count must be an integer");
        count = std::clamp<std::int64_t>(it->get<std::int64_t>(), 0, kMaxCount);
    }
    struct Item {
        game::UtcTime at;
        json entry;
    };
    std::vector<Item> items;
    auto doc = c.title.tables.find("news");
    const json table = doc == c.title.tables.end() ? json() : json::parse(doc->second, nullptr, false);
    // A missing table is a null value and one that fails to parse a discarded value; neither is an
    // object, so both give an empty news list instead of an error.
    if (table.is_object() && table.contains("News") && table["News"].is_array()) {
        for (const auto& row : table["News"]) {
            if (!row.is_object() || !row.contains("Timestamp") || !row["Timestamp"].is_string()) continue;
            auto at = game::datetext::Parse(row["Timestamp"].get<std::string>());
            // An item dated exactly now is shown; a later one stays hidden until a request made at
            // or after its time.
            if (!at || *at > c.now) continue;
            items.push_back({*at,
                             {{"NewsId", row.value("NewsId", "")},
                              {"Timestamp", IsoUtc(std::chrono::time_point_cast<std::chrono::system_clock::duration>(*at))},
                              {"Title", row.value("Title", "")},
                              {"Body", row.value("Body", "")}}});
        }
    }
    // Sorted before the cut below, so the count keeps the newest; items of the same time stay in
    // table order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at > b.at; });
    json news = json::array();
    for (const auto& item : items) {
        if (static_cast<std::int64_t>(news.size()) >= count) break;
        news.push_back(item.entry);
    }
    return {{"News", news}};
}

} // namespace server
