// The store's PostgreSQL engine on a cluster of the test's own: the schema migrated once however many
// servers start at once, values as SQLite gives them back, and a write that lost a race to another
// connection turned back as a conflict with nothing of it kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <thread>

#include "server/Store.h"
#include "PostgresWorld.h"

namespace {

using PostgresStore = servertest::PostgresWorldTest;

// These tests open one or several stores on the same PostgreSQL world and check what each of them
// sees of the others' work. Opening a store for writing brings the schema up to date, or throws
// StoreError if the world is newer than the server knows; a read-only store opens either way.
// Within a transaction a failed write throws, and the caller has to roll back before it uses the
// store again.
TEST_F(PostgresStore, ServersStartingAtOnceMigrateTheWorldOnce) {
    std::unique_ptr<server::Store> stores[4];
    std::thread starts[4];
    // Each thread gets its own copy of the index and fills only its own slot, so the array needs
    // no lock; the joins come before the first read.
    for (int i = 0; i < 4; ++i) starts[i] = std::thread([&, i] { stores[i] = std::make_unique<server::Store>(world); });
    for (auto& t : starts) t.join();
    for (const auto& store : stores) EXPECT_EQ(store->SchemaVersion(), server::Store::LatestSchemaVersion());
    auto applied = stores[0]->Prepare("SELECT COUNT(*), MAX(version) FROM schema_migrations");
    ASSERT_TRUE(applied.Step());
    // The count and the highest version agree when each migration has been entered exactly once.
    EXPECT_EQ(applied.Int(0), server::Store::LatestSchemaVersion());
    EXPECT_EQ(applied.Int(1), server::Store::LatestSchemaVersion());
    server::Store reader(world, server::Store::ReadOnly{});
    EXPECT_EQ(reader.SchemaVersion(), server::Store::LatestSchemaVersion());
    reader.Begin();
    EXPECT_THROW(reader.Exec("INSERT INTO server_settings (key, value) VALUES ('a', 'b')"), server::StoreError);
    reader.Rollback();
}

TEST_F(PostgresStore, AWorldOfANewerServerIsRefusedAndLeftAsItIs) {
    {
        server::Store store(world);
        // A row one above the latest version makes the world look like one a newer server has
        // migrated.
        store.Prepare("INSERT INTO schema_migrations (version, applied_at) VALUES (?, 0)")
            .Bind(1, server::Store::LatestSchemaVersion() + 1)
            .Run();
    }
    try {
        server::Store again(world);
        ADD_FAILURE() << "a newer world was opened";
    } catch (const server::StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("newer than this server's"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("postgresql://"), std::string::npos) << "names the server: " << e.what();
    }
    server::Store reader(world, server::Store::ReadOnly{});
    EXPECT_EQ(reader.SchemaVersion(), server::Store::LatestSchemaVersion() + 1);
}

TEST_F(PostgresStore, ValuesComeBackAsTheyWereBound) {
    server::Store store(world);
    store.Exec("CREATE TABLE sample (k TEXT PRIMARY KEY, n BIGINT, x DOUBLE PRECISION, t TEXT)");
    // This number needs more bits than a double can hold exactly, so a detour through floating
    // point would show.
    const std::int64_t big = std::numeric_limits<std::int64_t>::max() - 7;
    // The text has a question mark and quotes of its own, which must be stored as data and not be
    // taken for a placeholder or the end of a string.
    store.Prepare("INSERT INTO sample (k, n, x, t) VALUES (?, ?, ?, ?)").Bind(1, "a").Bind(2, big).Bind(3, 0.1).Bind(4, "späť ? 'x'").Run();
    EXPECT_EQ(store.Changes(), 1);
    store.Prepare("INSERT INTO sample (k, n, x, t) VALUES (?, ?, ?, ?)").Bind(1, "b").BindNull(2).Bind(3, -2.5).BindNull(4).Run();
    // This is SQLite's wording, which PostgreSQL does not know, so the store has to put it into
    // the engine's own terms.
    store.Prepare("INSERT OR IGNORE INTO sample (k, n) VALUES (?, 1)").Bind(1, "a").Run();
    EXPECT_EQ(store.Changes(), 0) << "a row already held is left as it is";
    auto read = store.Prepare("SELECT n, x, t, n > 0, k FROM sample ORDER BY k");
    ASSERT_TRUE(read.Step());
    EXPECT_EQ(read.Int(0), big);
    EXPECT_DOUBLE_EQ(read.Real(1), 0.1);
    EXPECT_EQ(read.Text(2), "späť ? 'x'");
    EXPECT_EQ(read.Int(3), 1) << "a truth value reads as 1";
    ASSERT_TRUE(read.Step());
    EXPECT_TRUE(read.IsNull(0));
    // A null reads as 0 or as empty text, so IsNull is what tells it from a real value.
    EXPECT_EQ(read.Int(0), 0);
    EXPECT_EQ(read.Text(2), "");
    EXPECT_FALSE(read.Step());
    store.Prepare("UPDATE sample SET n = 5").Run();
    EXPECT_EQ(store.Changes(), 2);
}

TEST_F(PostgresStore, AWriteThatLostARaceIsAConflictAndKeepsNothing) {
    server::Store a(world), b(world);
    a.Exec("CREATE TABLE counter (k TEXT PRIMARY KEY, n BIGINT NOT NULL)");
    a.Exec("INSERT INTO counter VALUES ('c', 0)");
    auto readCount = [](server::Store& s) {
        auto st = s.Prepare("SELECT n FROM counter WHERE k = 'c'");
        return st.Step() ? st.Int(0) : -1;
    };
    a.Begin();
    b.Begin();
    // Both transactions read 0. If b could write its 1 over a's 1, two increments would count as
    // one.
    const std::int64_t seenByA = readCount(a), seenByB = readCount(b);
    a.Prepare("UPDATE counter SET n = ? WHERE k = 'c'").Bind(1, seenByA + 1).Run();
    a.Commit();
    // b read the row before a's change: its own change on that reading would lose a's
    EXPECT_THROW(
        {
            b.Prepare("UPDATE counter SET n = ? WHERE k = 'c'").Bind(1, seenByB + 1).Run();
            b.Commit();
        },
        server::StoreConflict);
    b.Rollback();
    // The rollback ended b's old view of the data, so it now reads the value a committed.
    EXPECT_EQ(readCount(b), 1);
}

} // namespace
