// Every item the server's reward tables hand out (calendars, mail, the attendance event) and every row of
// the currency table reads by its name from the language tables, never by its id or text key.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/SceneObject.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopupCurrency.h"
#include "support/TestWorld.h"
#include "paths/BuildPaths.h"

namespace {

using nlohmann::json;

// Walks the whole tree, since the tables nest their items at different depths. The set keeps an
// item that many rows hand out from being looked up more than once.
void CollectItemIds(const json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            // An empty or non-string id is passed over, but the value under every key is still
            // searched for further items.
            if (it.key() == "ItemId" && it->is_string() && !it->get<std::string>().empty()) out.insert(it->get<std::string>());
            CollectItemIds(*it, out);
        }
    } else if (node.is_array()) {
        for (const json& v : node) CollectItemIds(v, out);
    }
}

class ItemNamesTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        // Set up before any lookup, as the names come from its tables. If the assertion below
        // fails, the test body is not run.
        engine::SceneObject::Create("Managers").AddComponent<game::LanguageManager>();
        ASSERT_NE(game::LanguageManager::Instance(), nullptr);
    }
};

TEST_F(ItemNamesTest, EveryRewardItemOfTheServersTablesHasAName) {
    for (const char* file : {"server/daily_rewards.json", "server/mail.json", "title/attendance_event_data.json"}) {
        SCOPED_TRACE(file);
        std::ifstream in(std::string(buildpaths::DataDir()) + "/" + file);
        // Stops here on an unopened file, because parsing an empty stream would throw.
        ASSERT_TRUE(in) << "the table is shipped";
        std::set<std::string> ids;
        CollectItemIds(json::parse(in), ids);
        // With no ids the loop below would pass without checking anything.
        EXPECT_FALSE(ids.empty());
        for (const std::string& id : ids)
            EXPECT_FALSE(game::TableText(game::LanguageDataType::ENTITY, id).empty()) << "no name for " << id;
    }
}

TEST_F(ItemNamesTest, TheCurrencyTableHasItsTitleAndEachRowItsNameAndTexts) {
    EXPECT_NE(game::UiText("title_currency"), "title_currency");
    const auto& table = engine::SceneObject::Create("Currency Popup").AddComponent<game::UIPopupCurrency>();
    ASSERT_FALSE(table.currencyDatas.empty());
    // A text equal to its own key counts as no text.
    for (const auto& row : table.currencyDatas)
        for (const std::string& key : {row.name, row.acquisitionText, row.locationText})
            EXPECT_NE(game::UiText(key), key) << "no text for " << key;
}

} // namespace
