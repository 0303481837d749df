// The local cache: its layout, its writer, the reader that sets damaged copies aside, and a write
// interrupted by the death of the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/Prefs.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/LocalServerCache.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/UIManager.h"
#include "support/SignedInWorld.h"
#include "support/TempDir.h"

namespace {

using game::LocalServerCache;
using engine::Prefs;

// SignedInWorld is built with this id and Key() appends it to a prefix, so the entries the
// controller writes and the ones a test plants or looks up are the same.
const std::string kPlayer = "5EA1D00D";

// Prefix and id are joined with nothing between them. A key that merely starts with another
// player's key is therefore possible, which the delete test relies on.
std::string Key(std::string_view prefix) { return std::string(prefix) + kPlayer; }

TEST(LocalCacheLayout, TheInventoryIsSplitAtHalfItsUtf16LengthAndJoinsBackExactly) {
    struct Case {
        std::string text, first;
    };
    const Case cases[] = {
        {"", ""},
        {"a", ""},
        {"ab", "a"},
        {"abc", "a"},          // odd length 2k + 1: k characters, then k + 1
        {"{\"a\":1}", "{\"a"}, // 7 -> 3 + 4
        {"\xC3\xA9" "ab", "\xC3\xA9"},                 // é is one unit
        {"\xED\x95\x9C" "abc", "\xED\x95\x9C" "a"},     // a Hangul syllable is one unit
        {"\xF0\x9F\x98\x80" "a", "\xF0\x9F\x98\x80"},  // an emoji is two units: never cut in half
        {"x\xF0\x9F\x98\x80" "ab", "x\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        // The cut is counted in UTF-16 units although the text is UTF-8. The emoji followed by "a"
        // is 3 units, so half is 1, which falls inside the pair; the cut moves forward past the
        // emoji. With "x" in front and "ab" behind there are 5 units, half is 2, again inside the
        // pair, and the cut moves to 3.
        auto [first, second] = LocalServerCache::SplitHalves(c.text);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(std::string(first) + std::string(second), c.text);
    }
}

// Fills the client's models with values a test can recognise after a round trip: stage 42, gold
// 123456789 and three scrolls. Nothing is saved here, so each test starts without cache entries
// and decides itself when to write them.
class LocalCacheTest : public testsupport::SignedInWorld {
protected:
    LocalCacheTest() : SignedInWorld(kPlayer) {
        client->user->StageProgress = 42;
        client->inventory->Gold = game::BigInteger(123456789);
        client->scrollInventory->OwnedScrollList.push_back({{}, "WeaponScroll_01", 3});
    }

};

TEST_F(LocalCacheTest, SaveWritesTheFourEntriesUnderThePlayerIdAndOnlyAForcedSaveFlushes) {
    controller->SaveLocalCache(false);
    for (auto prefix : {LocalServerCache::kInventoryFirst, LocalServerCache::kInventorySecond, LocalServerCache::kUser,
                        LocalServerCache::kScroll})
        EXPECT_TRUE(Prefs::HasKey(Key(prefix))) << prefix;
    EXPECT_TRUE(Prefs::Dirty()) << "not forced: the store saves at the end of the frame";

    // Neither half is JSON by itself. Only the two joined in this order give back the text of the
    // whole inventory, compared here with a fresh serialization of the same model.
    const std::string joined = Prefs::GetString(Key(LocalServerCache::kInventoryFirst)) +
                               Prefs::GetString(Key(LocalServerCache::kInventorySecond));
    EXPECT_EQ(joined, game::ToJson(*game::ServerInventoryModel::FromLocalModel(*client->inventory)));

    auto inventory = LocalServerCache::ReadInventory(kPlayer);
    ASSERT_TRUE(inventory);
    // Gold is kept as a decimal string in the saved record, while the client's model holds a
    // BigInteger.
    EXPECT_EQ(inventory->Gold, "123456789");
    auto user = LocalServerCache::ReadUser(kPlayer);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->StageProgress, 42);
    auto scrolls = LocalServerCache::ReadScroll(kPlayer);
    ASSERT_TRUE(scrolls);
    ASSERT_EQ(scrolls->OwnedScrollList.size(), 1u);
    EXPECT_EQ(scrolls->OwnedScrollList[0].Count, 3);

    // Starts the second part from a flushed store. The gold of 7 read back below shows that the
    // forced save did write, so a store that is not dirty means flushed and not untouched.
    Prefs::Save();
    client->inventory->Gold = game::BigInteger(7);
    controller->SaveLocalCache(true);
    EXPECT_FALSE(Prefs::Dirty()) << "forced: flushed at once";
    EXPECT_EQ(LocalServerCache::ReadInventory(kPlayer)->Gold, "7");
    EXPECT_EQ(LocalServerCache::SetAsideCount(), 0);
}

TEST_F(LocalCacheTest, NothingIsWrittenWithoutASignedInPlayer) {
    // The counter is static and belongs to no single controller, so the test compares it with its
    // starting value instead of with zero.
    const uint64_t before = game::OutgameController::LocalCacheSaveCount();
    // Two ways of having no player are tried: a user whose id is empty, then no user object at
    // all. A save that checked only the id would dereference null in the second.
    client->user->PlayerId.clear();
    controller->SaveLocalCache(true);
    EXPECT_FALSE(LocalServerCache::Exists(""));
    client->user.reset();
    controller->SaveLocalCache(true);
    EXPECT_EQ(game::OutgameController::LocalCacheSaveCount(), before);
}

TEST_F(LocalCacheTest, ADamagedCopyIsSetAsideUnchangedAndThePlayerIsToldOnce) {
    struct Case {
        const char* what;
        std::string_view key;
        std::string text;
    };
    // The texts fail at different depths. The first is not JSON, the second is JSON but an array,
    // and the rest are well-formed objects in which a single field cannot be accepted.
    const Case cases[] = {
        {"cut short", LocalServerCache::kUser, "{\"TimeStamp\":1767000000,\"StageProg"},
        {"not an object", LocalServerCache::kUser, "[1,2,3]"},
        {"a field of the wrong kind", LocalServerCache::kUser, "{\"StageProgress\":\"many\"}"},
        {"a stamp that is no time", LocalServerCache::kUser, "{\"TimeStamp\":\"NaN\"}"},
        {"a stamp that would win for ever", LocalServerCache::kScroll, "{\"TimeStamp\":\"Infinity\"}"},
        {"gold that is no number", LocalServerCache::kInventoryFirst, "{\"TimeStamp\":1,\"Gold\":\"12abc\"}"},
    };
    std::map<std::string, int> uses;
    for (const Case& c : cases) {
        const std::string key = Key(c.key);
        Prefs::SetString(key, c.text);
        // The inventory's second half must exist too. Otherwise the read would fail because a half
        // stands alone, and the bad gold would never be looked at.
        if (c.key == LocalServerCache::kInventoryFirst) Prefs::SetString(Key(LocalServerCache::kInventorySecond), "");
        const int before = LocalServerCache::SetAsideCount();
        bool read = false;
        if (c.key == LocalServerCache::kUser) read = LocalServerCache::ReadUser(kPlayer) != nullptr;
        if (c.key == LocalServerCache::kScroll) read = LocalServerCache::ReadScroll(kPlayer) != nullptr;
        if (c.key == LocalServerCache::kInventoryFirst) read = LocalServerCache::ReadInventory(kPlayer) != nullptr;
        EXPECT_FALSE(read) << c.what;
        // Only growth is asked for, because a damaged inventory consists of two entries while the
        // others have one.
        EXPECT_GT(LocalServerCache::SetAsideCount(), before) << c.what;
        EXPECT_FALSE(Prefs::HasKey(key)) << c.what << ": the next login reads the backend's copy";
        // a key set aside before keeps its copy: the next one takes a numbered name
        const int earlier = uses[key]++;
        std::string kept = std::string(LocalServerCache::kSetAsidePrefix) + key;
        // The four damaged user entries share one key, so their copies end in nothing, "_2", "_3"
        // and "_4". The scroll and inventory keys are each used once and keep the plain name.
        if (earlier > 0) kept += "_" + std::to_string(earlier + 1);
        EXPECT_EQ(Prefs::GetString(kept), c.text) << c.what << ": kept as it was";
        // SetString above changed the store, so a clean store here means the reader itself saved
        // after moving the copy.
        EXPECT_FALSE(Prefs::Dirty()) << c.what << ": the move is saved at once";
    }
    // All six failures happen before the alerts are looked at, so a single alert shows that the
    // notice is given once and not per damaged entry.
    Advance(0.5);
    const auto alerts = AlertTexts();
    ASSERT_EQ(alerts.size(), 1u) << "told once";
    EXPECT_NE(alerts[0].find("nothing is lost"), std::string::npos) << alerts[0];
}

TEST_F(LocalCacheTest, ALoneInventoryHalfIsSetAsideAndMissingEntriesAreNoDamage) {
    EXPECT_FALSE(LocalServerCache::ReadUser(kPlayer));
    EXPECT_FALSE(LocalServerCache::ReadInventory(kPlayer));
    EXPECT_EQ(LocalServerCache::SetAsideCount(), 0) << "no cache is no damage";

    // The tail of an inventory without its head. It cannot be joined into an object, and unlike a
    // cache with no entries this counts as damage.
    Prefs::SetString(Key(LocalServerCache::kInventorySecond), "\"Gold\":\"5\"}");
    EXPECT_FALSE(LocalServerCache::ReadInventory(kPlayer));
    EXPECT_EQ(LocalServerCache::SetAsideCount(), 1);
    EXPECT_FALSE(Prefs::HasKey(Key(LocalServerCache::kInventorySecond)));
}

TEST_F(LocalCacheTest, DeleteRemovesTheFourEntriesOfThatPlayerOnly) {
    controller->SaveLocalCache(false);
    // One character longer than this player's own key. A delete that matched by prefix instead of
    // by exact key would remove it as well.
    Prefs::SetString(Key(LocalServerCache::kUser) + "X", "{}");
    LocalServerCache::Delete(kPlayer);
    EXPECT_FALSE(LocalServerCache::Exists(kPlayer));
    EXPECT_TRUE(Prefs::HasKey(Key(LocalServerCache::kUser) + "X"));
}

// The store file as a killed process leaves it: the previous save whole, the one being written lost.
TEST_F(LocalCacheTest, AWriteCutShortByTheProcessDyingLeavesThePreviousCopyWhole) {
    testsupport::TempDir dir;
    const auto file = dir / "prefs.db";
    Prefs::OpenFile(file);
    controller->SaveLocalCache(true); // gold 123456789, on storage
    // Ten to the power 5000 has 5001 digits, so this save alone puts more than 4096 bytes into the
    // log and the cut below lands inside it, not in the earlier save.
    client->inventory->Gold = game::BigInteger::Pow(game::BigInteger(10), 5000);
    client->user->StageProgress = 43;
    controller->SaveLocalCache(false);
    Prefs::Save(); // committed to the log, not yet checkpointed

    // copy what is on disk while the store is open, then cut the last write short as a death mid-write does
    const auto crashed = dir / "crashed";
    std::filesystem::create_directory(crashed);
    // Copied while the store is open, because closing could fold the log into the main file and
    // leave no unfinished write to cut. The log has to come along, as the earlier save may still
    // be only there.
    std::filesystem::copy_file(file, crashed / "prefs.db");
    std::filesystem::copy_file(file.string() + "-wal", crashed / "prefs.db-wal");
    const auto walSize = std::filesystem::file_size(crashed / "prefs.db-wal");
    ASSERT_GT(walSize, 4096u);
    // Losing the last 1000 bytes damages the end of the newest save, where a write-ahead log keeps
    // what commits it. That save must then be ignored as a whole.
    std::filesystem::resize_file(crashed / "prefs.db-wal", walSize - 1000);
    Prefs::Close();

    Prefs::OpenFile(crashed / "prefs.db");
    EXPECT_TRUE(std::filesystem::exists(crashed / "prefs.db")) << "the store was not set aside";
    auto inventory = LocalServerCache::ReadInventory(kPlayer);
    auto user = LocalServerCache::ReadUser(kPlayer);
    ASSERT_TRUE(inventory);
    ASSERT_TRUE(user);
    // Gold and stage must come from the same save. The old gold beside stage 43 would mean that
    // half of the interrupted save had got through.
    EXPECT_EQ(inventory->Gold, "123456789");
    EXPECT_EQ(user->StageProgress, 42);
    EXPECT_EQ(LocalServerCache::SetAsideCount(), 0);
    // Lets go of the file in the temporary directory before `dir` goes out of scope, and leaves
    // later tests a store in memory.
    Prefs::OpenInMemory();
}

} // namespace
