#include "server/functions/TitleRules.h"

#include <algorithm>

namespace server {

using nlohmann::json;

game::SettingModel RemoteSettings(const TitleData& title, bool qa) {
    game::SettingModel setting;
    auto doc = title.title.find(qa ? "qa_setting_json" : "setting_json");
    if (doc != title.title.end()) {
        game::SettingModel read;
        if (FromJson(read, doc->second)) setting = std::move(read);
    }
    return setting;
}

json TitleDocument(const TitleData& title, const char* key) {
    auto doc = title.title.find(key);
    if (doc == title.title.end()) return json::object();
    json parsed = json::parse(doc->second, nullptr, false);
    return parsed.is_object() ? parsed : json::object();
}

std::int64_t HotTimeDailyCap(const TitleData& title) {
    std::int64_t cap = 0;
    const json doc = TitleDocument(title, "hot_time_event");
    if (auto events = doc.find("HotTimeEvent"); events != doc.end() && events->is_array())
        for (const auto& event : *events)
            for (const char* field : {"dropItem1max", "dropItem2max", "dropItem3max", "dropItem4max"})
                if (event.is_object() && event.contains(field) && (*event.find(field)).is_number_integer())
                    cap = std::max(cap, (*event.find(field)).get<std::int64_t>());
    return cap;
}

std::int64_t HotTimeCredit(const TitleData& title, const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_number_integer() || it->get<std::int64_t>() <= 0) return 0;
    return std::min(it->get<std::int64_t>(), HotTimeDailyCap(title));
}

} // namespace server
