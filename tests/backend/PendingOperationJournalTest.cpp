// The journal entry that several owners share: each owner's write, confirmation and going away leaves
// the others' steps and the steps a run left behind in the entry; the replay takes out only what it sent.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Prefs.h"
#include "game/backend/PendingOperationJournal.h"
#include "support/TestWorld.h"

namespace {

using game::JournalJson;
using game::PendingOperationJournal;

class PendingOperationJournalTest : public testsupport::TestWorld {
protected:
    static constexpr const char* kKey = "DCostumeAddBuff";
    static JournalJson Steps(std::initializer_list<int> ids) {
        JournalJson list = JournalJson::array();
        for (int id : ids) list.push_back({{"retAddBuff", {{"AddBuffType", 1}}}, {"error", 0}, {"itemInstanceId", std::to_string(id)}});
        return list;
    }
    static std::string Stored() { return engine::Prefs::HasKey(kKey) ? engine::Prefs::GetString(kKey) : std::string("<none>"); }
    static std::string Text(std::initializer_list<int> ids) { return ids.size() == 0 ? std::string("<none>") : Steps(ids).dump(); }
};

TEST_F(PendingOperationJournalTest, EachOwnerWritesAndSettlesOnlyItsOwnStepsAroundTheLeftOverOnes) {
    engine::Prefs::SetString(kKey, Steps({9}).dump()); // left by a run that ended
    PendingOperationJournal screen(kKey);
    auto row = std::make_unique<PendingOperationJournal>(kKey);

    screen.Write(Steps({1}));
    EXPECT_EQ(Stored(), Text({9, 1}));
    row->Write(Steps({2, 3}));
    EXPECT_EQ(Stored(), Text({9, 1, 2, 3})) << "the row's write keeps the screen's step";
    screen.Write(Steps({1, 4}));
    EXPECT_EQ(Stored(), Text({9, 1, 4, 2, 3}));
    screen.Confirmed();
    EXPECT_EQ(Stored(), Text({9, 2, 3}));
    EXPECT_EQ(Stored().find("retAddBuff"), 3u) << "the keys keep the order they were written in";

    // the row goes away with its steps unconfirmed: they stay for the replay
    row.reset();
    screen.Write(Steps({5}));
    EXPECT_EQ(Stored(), Text({9, 2, 3, 5}));

    // the replay settled what it read; what came after stays
    PendingOperationJournal::SettleReplayed(kKey, nlohmann::json::parse(Text({9, 2, 3})));
    EXPECT_EQ(Stored(), Text({5}));
    PendingOperationJournal::SettleReplayed(kKey, nlohmann::json::parse(Text({7})));
    EXPECT_EQ(Stored(), Text({5})) << "a list the entry does not start with is not taken out";
    screen.Confirmed();
    EXPECT_EQ(Stored(), "<none>") << "nothing left: the entry goes";
}

} // namespace
