// The database files a server refuses to start on, each named with its fault: one another server
// holds, one it cannot write, one whose pages are damaged. A refused file is left as it was. And a file
// written without a pause keeps its write-ahead log short.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "game/model/RecordJson.h"
#include "game/model/ServerUserModel.h"
#include "server/Server.h"
#include "server/Store.h"
#include "server/WalCheckpoints.h"
#include "support/TempDir.h"
#include "ServerTestSupport.h"

namespace {

using nlohmann::json;

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The StoreError's text of opening the file; empty when it opened.
std::string Refusal(const std::filesystem::path& file) {
    try {
        server::Store store(file);
        return {};
    } catch (const server::StoreError& e) {
        return e.what();
    }
}

TEST(StoreFile, AFileOneServerHoldsIsRefusedToASecondUntilTheFirstEnds) {
    testsupport::TempDir dir;
    const auto file = dir / "world.db";
    auto first = std::make_unique<server::DatabaseLock>(file);
    std::string refusal;
    try {
        server::DatabaseLock second(file);
    } catch (const server::StoreError& e) {
        refusal = e.what();
    }
    EXPECT_NE(refusal.find(file.string()), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("another server is already using this database"), std::string::npos) << refusal;
    first.reset();
    EXPECT_NO_THROW(server::DatabaseLock again(file));
    EXPECT_NO_THROW(server::DatabaseLock inMemory(":memory:"); server::DatabaseLock another(":memory:"));
}

// A link to the file, symbolic or hard, or a link to its folder, names the same world: a second
// server through it would be a second writer of one file.
TEST(StoreFile, AFileOneServerHoldsIsRefusedThroughALinkToIt) {
    testsupport::TempDir dir;
    const auto file = dir / "world.db";
    { server::Store made(file); }
    server::DatabaseLock first(file);
    std::filesystem::create_directory(dir / "other");
    std::filesystem::create_symlink(file, dir / "other" / "symbolic.db");
    std::filesystem::create_hard_link(file, dir / "other" / "hard.db");
    std::filesystem::create_directory_symlink(dir.path(), dir / "folder");
    for (const auto& link : {dir / "other" / "symbolic.db", dir / "other" / "hard.db", dir / "folder" / "world.db"}) {
        std::string refusal;
        try {
            server::DatabaseLock second(link);
        } catch (const server::StoreError& e) {
            refusal = e.what();
        }
        EXPECT_NE(refusal.find("another server is already using this database"), std::string::npos)
            << link << ": " << refusal;
        EXPECT_NE(refusal.find(link.string()), std::string::npos) << refusal;
    }
}

TEST(StoreFile, ADamagedFileIsRefusedNamingTheFaultAndLeftAsItWas) {
    testsupport::TempDir dir;
    const auto file = dir / "world.db";
    {
        server::Store store(file);
        store.Exec("CREATE TABLE t (n INTEGER, text TEXT)");
        server::Transaction fill(store);
        for (int i = 0; i < 2000; ++i)
            store.Prepare("INSERT INTO t (n, text) VALUES (?, ?)").Bind(1, i).Bind(2, std::string(100, 'x')).Run();
        fill.Commit();
    }
    std::string bytes = Bytes(file);
    ASSERT_GT(bytes.size(), 40u * 4096);
    // a leaf page of the table in the middle of the file, overwritten
    for (size_t i = 0; i < 200; ++i) bytes[20 * 4096 + i] = static_cast<char>(0xA5);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    const std::string refusal = Refusal(file);
    EXPECT_NE(refusal.find(file.string()), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("the database is damaged"), std::string::npos) << refusal;
    EXPECT_EQ(Bytes(file), bytes);
}

// A new player's sync record, the n-th of its syncs.
json SyncArgument(int n) {
    game::ServerUserModel u;
    u.StageProgress = 5 + n;
    return {{"localCacheLost", false}, {"userData", game::ToJson(u)}, {"progressValue", 0}, {"stageProgress", 5 + n},
            {"dps", 69310}, {"killedMobsForCurrentStage", 3}, {"syncOrigin", "test"}, {"userEnchantScrollData", "{}"}};
}

// A small disk of the test's own (a tmpfs, which only the superuser may mount), unmounted at the end.
class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& at) : at_(at) {
        std::filesystem::create_directory(at_);
        mounted_ = geteuid() == 0 && mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=4m") == 0;
    }
    ~SmallDisk() {
        if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    /// Fills what is left of the disk.
    void Fill() const {
        std::ofstream filler(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

// A full disk is named as such, with the folder on it, whether the world is opened on it or fills it while
// it serves: never only "disk I/O error".
TEST(StoreFile, AFullDiskIsNamedWithTheFolderOnIt) {
    testsupport::TempDir dir;
    const SmallDisk disk(dir / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "a small disk of the test's own needs the superuser's mount";
    const auto file = dir / "disk" / "world.db";
    { server::Store made(file); }
    disk.Fill();
    const std::string where = "no space is left on the disk that holds " + (dir / "disk").string();
    std::string opening;
    bool full = false;
    try {
        server::Store store(file);
        // the log is already long enough for the few pages a migrated world writes at its start: a
        // write of its own fills it
        store.Exec("CREATE TABLE t (text TEXT)");
        for (int i = 0; i < 1000; ++i) store.Prepare("INSERT INTO t (text) VALUES (?)").Bind(1, std::string(4000, 'x')).Run();
    } catch (const server::StoreFull& e) {
        full = true;
        opening = e.what();
    } catch (const server::StoreError& e) {
        opening = e.what();
    }
    EXPECT_TRUE(full) << opening;
    EXPECT_NE(opening.find(where), std::string::npos) << opening;
}

// On a full disk what is stored still reads: a player with an account signs in, the session held in the
// server's memory, and reads with it, while what must be written (a sync, a new account) is refused as
// the full disk's, and the log says once what is full and where. Once there is room again the held
// session writes, and a stored sign-in of the player takes its place.
TEST(StoreFile, OnAFullDiskAPlayerSignsInAndReadsWhileWritesAreRefused) {
    testsupport::TempDir dir;
    const SmallDisk disk(dir / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "a small disk of the test's own needs the superuser's mount";
    servertest::ManualClock clock;
    server::Server s(servertest::Options(clock, dir / "disk" / "world.db"));
    const auto made = servertest::SignIn(s, "knight");
    ASSERT_TRUE(made.ok) << made.error.message;
    const std::string playerId = made.data.value("PlayerId", "");
    ASSERT_TRUE(s.Handle("/Client/RegisterWithEmail", {{"Email", "a@example.com"}, {"Password", "right-password"}}, "").ok);
    const std::string storedTicket = made.data.value("SessionTicket", "");
    ASSERT_TRUE(servertest::Script(s, storedTicket, "syncPlayerDataV2", SyncArgument(1)).ok);

    std::mutex mutex;
    std::vector<std::string> warnings;
    const int hook = engine::Log::AddHook([&](const std::string& line, const std::string&, engine::LogType type) {
        std::lock_guard lock(mutex);
        if (type == engine::LogType::Warning && line.find("sessions held") != std::string::npos) warnings.push_back(line);
    });
    struct Unhook {
        int id;
        ~Unhook() { engine::Log::RemoveHook(id); }
    } unhook{hook};
    s.WithStore([](server::Store& st) {
        st.Exec("CREATE TABLE filler (text TEXT)");
        return 0;
    });
    disk.Fill();
    // the room the world's log had left is taken too
    bool full = false;
    s.WithStore([&](server::Store& st) {
        for (int i = 0; i < 2000 && !full; ++i) try {
                server::Transaction t(st);
                st.Prepare("INSERT INTO filler (text) VALUES (?)").Bind(1, std::string(4000, 'x')).Run();
                t.Commit();
            } catch (const server::StoreFull&) {
                full = true;
            }
        return 0;
    });
    ASSERT_TRUE(full);

    const std::string where = (dir / "disk").string();
    struct Case {
        const char* what;
        std::string endpoint;
        json body;
    } signIns[] = {
        {"a custom id", "/Client/LoginWithCustomID", {{"CustomId", "knight"}, {"InfoRequestParameters", servertest::FullInfo()}}},
        {"an e-mail address", "/Client/LoginWithEmailAddress", {{"Email", "a@example.com"}, {"Password", "right-password"}}},
    };
    std::vector<std::string> heldTickets;
    for (const auto& c : signIns) {
        const auto reply = s.Handle(c.endpoint, c.body, "");
        ASSERT_TRUE(reply.ok) << c.what << ": " << reply.error.message;
        heldTickets.push_back(reply.data.value("SessionTicket", ""));
        EXPECT_EQ(heldTickets.back().size(), 64u) << c.what;
        if (heldTickets.size() == 1) {
            EXPECT_EQ(reply.data["InfoResultPayload"]["AccountInfo"].value("PlayerId", ""), playerId);
        }
    }
    const std::string heldTicket = heldTickets.front(); // the custom id's
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(warnings.size(), 1u) << "said once";
        EXPECT_NE(warnings[0].find("no space is left on the disk that holds " + where), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("world.db"), std::string::npos) << warnings[0];
    }
    // reads answer with the held session
    EXPECT_TRUE(s.Handle("/Client/GetUserReadOnlyData", json::object(), heldTicket).ok);
    const auto board = s.Handle("/Client/GetLeaderboard", {{"StatisticName", "star"}, {"MaxResultsCount", 10}}, heldTicket);
    EXPECT_TRUE(board.ok) << board.error.message;
    // writes do not, and say why
    const auto sync = servertest::Script(s, heldTicket, "syncPlayerDataV2", SyncArgument(2));
    EXPECT_FALSE(sync.ok && !sync.data.contains("Error")) << sync.data.dump();
    EXPECT_NE(sync.error.message.find("disk is full"), std::string::npos) << sync.error.message;
    const auto created = servertest::SignIn(s, "a-new-player");
    EXPECT_FALSE(created.ok);
    EXPECT_NE(created.error.message.find("disk is full"), std::string::npos) << created.error.message;
    EXPECT_FALSE(s.Handle("/Client/GetUserReadOnlyData", json::object(), std::string(64, 'a')).ok) << "no other ticket is let in";

    // room again: the held session is the player's newest, and syncs
    std::filesystem::remove(dir / "disk" / "filler");
    s.WithStore([](server::Store& st) {
        st.Exec("DROP TABLE IF EXISTS filler");
        return 0;
    });
    const auto later = servertest::Script(s, heldTicket, "syncPlayerDataV2", SyncArgument(2));
    EXPECT_TRUE(later.ok && !later.data.contains("Error")) << later.error.message << later.data.dump();
    const auto stored = servertest::SignIn(s, "knight");
    ASSERT_TRUE(stored.ok) << stored.error.message;
    EXPECT_FALSE(s.Handle("/Client/GetUserReadOnlyData", json::object(), heldTicket).ok) << "the stored sign-in took its place";
    EXPECT_TRUE(s.Handle("/Client/GetUserReadOnlyData", json::object(), stored.data.value("SessionTicket", "")).ok);
}

TEST(StoreFile, AFileTheServerCannotWriteIsRefusedNamingIt) {
    testsupport::TempDir dir;
    const auto file = dir / "world.db";
    { server::Store store(file); }
    // the owner only may write the file; the folder stays open to all, for the lock beside it
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    // the superuser writes any file: the open is tried as a user without that right
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        const std::string refusal = Refusal(file);
        if (write(pipeFds[1], refusal.data(), refusal.size()) < 0) _exit(4);
        _exit(0);
    }
    close(pipeFds[1]);
    std::string refusal;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) refusal.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(refusal.find(file.string()), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("read-only"), std::string::npos) << refusal;
}

// The log's copies run beside the writer, which never waits for them: its commits go on while they
// copy, and once the log is long it is started over, written again from its start over its file. Here
// the writer commits without a pause while a reader reads beside it: the log must be started over (its
// header counts the starts), its file kept no longer than the writer's bound, and the file must hold
// every row.
TEST(StoreFile, ALogWrittenWithoutPauseIsCopiedIntoTheFileAndStartedOver) {
    testsupport::TempDir dir;
    const auto file = dir / "world.db";
    const std::filesystem::path log = file.string() + "-wal";
    constexpr std::uintmax_t kPage = 4096;
    server::Store store(file);
    store.Exec("CREATE TABLE t (n INTEGER PRIMARY KEY, size INTEGER NOT NULL, text TEXT NOT NULL)");
    server::Store reader(file, server::Store::ReadOnly{});
    auto count = [&reader](const char* sql) {
        server::Transaction read(reader);
        auto st = reader.Prepare(sql);
        st.Step();
        return std::pair{st.Int(0), st.Int(1)};
    };
    // the log's header: bytes 12 to 15 count the times it was started over
    auto starts = [&log] {
        std::ifstream in(log, std::ios::binary);
        unsigned char header[16] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        return std::uint32_t{header[12]} << 24 | std::uint32_t{header[13]} << 16 | std::uint32_t{header[14]} << 8 |
               header[15];
    };
    // each large row is a copy's worth of pages; once the log is long, small rows follow until it is
    // started over (the copies run on their own thread: the bound only ends a hang)
    const std::string large(static_cast<size_t>(server::WalCheckpoints::kPagesPerCopy) * kPage, 'x');
    const std::string small(100, 'y');
    std::int64_t rows = 0, bytes = 0;
    std::uintmax_t longest = 0;
    std::uint32_t startsWhenLong = 0;
    bool logIsLong = false, startedOver = false;
    for (int commit = 0; commit < 3000 && !startedOver; ++commit) {
        const std::string& text = logIsLong ? small : large;
        const auto size = static_cast<std::int64_t>(text.size());
        store.Prepare("INSERT INTO t (n, size, text) VALUES (?, ?, ?)").Bind(1, rows).Bind(2, size).Bind(3, text).Run();
        ++rows;
        bytes += size;
        EXPECT_EQ(count("SELECT count(*), sum(size) FROM t"), (std::pair{rows, bytes}));
        longest = std::max(longest, std::filesystem::file_size(log));
        if (logIsLong) {
            startedOver = starts() != startsWhenLong;
            if (!startedOver) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else if (longest >= server::WalCheckpoints::kPagesToRestart * kPage) {
            logIsLong = true;
            startsWhenLong = starts();
        }
    }
    ASSERT_TRUE(startedOver) << "the log stayed at " << longest << " bytes";
    EXPECT_LE(std::filesystem::file_size(log), static_cast<std::uintmax_t>(server::WalCheckpoints::kLogBytesKept));
    EXPECT_GE(std::filesystem::file_size(file), static_cast<std::uintmax_t>(bytes));
    EXPECT_EQ(count("SELECT count(*), sum(length(text)) FROM t"), (std::pair{rows, bytes}));
}

} // namespace
