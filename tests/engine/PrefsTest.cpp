/*
 * Tests the Prefs store in memory and on disk: typed values, the dirty flag, saving, reopening and
 * recovery from files it can't use. Prefs is one store for the whole process, so the fixture opens
 * it before each test and closes it afterwards, and opening another store replaces the one in use.
 * File tests write, close and open again to see what really reached the disk. Some go round Prefs
 * and change the file through SQLite or a plain stream. The kill test runs the writer in a child
 * process.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "support/TempDir.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <limits>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using engine::Prefs;
using testsupport::TempDir;

namespace {

// Collects the error lines the store logs, with the echo to standard error silenced.
class ErrorLog {
public:
    ErrorLog() {
        engine::Log::SetEcho(false);
        // The hook captures this, so it must not outlive the object; the destructor removes it by
        // the id kept here.
        id_ = engine::Log::AddHook([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) lines.push_back(m);
        });
    }
    ~ErrorLog() {
        engine::Log::RemoveHook(id_);
        engine::Log::SetEcho(true);
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::OpenInMemory(); }
    void TearDown() override { Prefs::Close(); }
    // Close comes first so that pending values are written out before the file is read again.
    void Reopen() {
        Prefs::Close();
        Prefs::OpenFile(file);
    }
    TempDir dir;
    // Built from dir, so it has to be declared after it.
    std::filesystem::path file = dir / "prefs.db";
};

// Binary mode, because the result is compared byte for byte with a database file.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Finds the files a failed open has moved away. SQLite's -wal and -shm companions are left out, so
// one damaged store counts as one file.
std::vector<std::filesystem::path> setAsideFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().starts_with("prefs.db.broken-") &&
            e.path().filename().string().find("-wal") == std::string::npos &&
            e.path().filename().string().find("-shm") == std::string::npos)
            out.push_back(e.path());
    return out;
}

// Runs SQL on the file through its own connection, past the checks of Prefs. It returns void
// because the ASSERT macros need that; a failure ends this helper but not the test that called it.
void rawExec(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

TEST_F(PrefsTest, GetOfAnotherTypeThanStoredReturnsTheDefault) {
    Prefs::SetInt("i", 7);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "text");
    EXPECT_EQ(Prefs::GetInt("i"), 7);
    // A stored int is not converted to float: the caller gets the default, just as for a missing
    // key.
    EXPECT_EQ(Prefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("i", "none"), "none");
    EXPECT_EQ(Prefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetString("f"), "");
    EXPECT_EQ(Prefs::GetString("s"), "text");
    EXPECT_EQ(Prefs::GetInt("s", 3), 3);
    EXPECT_EQ(Prefs::GetFloat("s", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::GetString("missing"), "");
    EXPECT_EQ(Prefs::GetInt("missing", 42), 42);

    // A set of another type replaces the value and its type.
    Prefs::SetString("i", "now text");
    EXPECT_EQ(Prefs::GetInt("i", -5), -5);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "x");
    EXPECT_TRUE(Prefs::HasKey("a"));
    Prefs::DeleteKey("a");
    Prefs::DeleteKey("never there");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", 9), 9);
    EXPECT_TRUE(Prefs::HasKey("b"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, DirtyUntilSavedAndUnchangedSetsStayClean) {
    EXPECT_FALSE(Prefs::Dirty());
    Prefs::SetInt("a", 1);
    EXPECT_TRUE(Prefs::Dirty());
    Prefs::SaveIfDirty();
    EXPECT_FALSE(Prefs::Dirty());
    Prefs::SetInt("a", 1);
    // Deleting a key that isn't there must not mark the store as changed either.
    Prefs::DeleteKey("missing");
    EXPECT_FALSE(Prefs::Dirty()) << "writing the same value or deleting nothing changes nothing";
    Prefs::SetFloat("a", 1.0f);
    EXPECT_TRUE(Prefs::Dirty()) << "same number, other type";
    Prefs::Save();
    Prefs::SetFloat("a", -0.0f);
    EXPECT_TRUE(Prefs::Dirty()) << "-0 is another value than 1";
    Prefs::Save();
    // The two zeros compare equal with ==, so the store has to tell them apart by their bits or
    // sign to notice this change.
    Prefs::SetFloat("a", 0.0f);
    EXPECT_TRUE(Prefs::Dirty()) << "+0 and -0 are stored apart";
    Prefs::Save();
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::Dirty());
}

TEST_F(PrefsTest, InMemoryStoreHasNoFileAndCommitsNothing) {
    // The count runs on across stores, so tests compare it with an earlier reading and not with a
    // fixed number.
    auto before = Prefs::CommitCount();
    Prefs::SetString("k", "v");
    Prefs::Save();
    EXPECT_EQ(Prefs::GetString("k"), "v");
    EXPECT_TRUE(Prefs::File().empty());
    EXPECT_EQ(Prefs::CommitCount(), before);
    Prefs::OpenInMemory();
    EXPECT_FALSE(Prefs::HasKey("k")) << "a new in-memory store starts empty";
}

TEST_F(PrefsTest, ValuesSurviveCloseAndReopenExactly) {
    // Values that a detour through text or a careless comparison could change: the sign of zero,
    // both ends of the range, the smallest denormal and the infinities.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       16777217.0f};
    const std::vector<int> ints = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // The length is given for the text with a NUL, since a bare literal would end at it: 3 + 1 + 6
    // characters make 10. The last text is not valid UTF-8 and must come back unchanged too.
    const std::vector<std::string> texts = {"", "plain", std::string("nul\0inside", 10), "한글 텍스트 🗡️",
                                            "it's \"quoted\"", "\xff\xfe not utf-8"};
    Prefs::OpenFile(file);
    for (size_t i = 0; i < floats.size(); ++i) Prefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < ints.size(); ++i) Prefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < texts.size(); ++i) Prefs::SetString("s" + std::to_string(i), texts[i]);
    // Kept out of the list because it is checked with isnan, not by its exact bits.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // Keys are data, never SQL.
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    Prefs::SetInt(hostileKey, 5);
    Prefs::SetString(std::string("key\0with nul", 12), "n");
    Prefs::Save();
    Reopen();
    EXPECT_EQ(Prefs::File(), file);
    // Compares bits, as -0 would otherwise pass for +0. The default of 123 is in none of the
    // lists, so a lost key can't pass for a stored value.
    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(Prefs::GetFloat("f" + std::to_string(i), 123.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << "float #" << i;
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(Prefs::GetInt("i" + std::to_string(i), 123), ints[i]);
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Prefs::GetString("s" + std::to_string(i), "?"), texts[i]);
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 1.0f)));
    EXPECT_EQ(Prefs::GetInt(hostileKey), 5);
    EXPECT_EQ(Prefs::GetString(std::string("key\0with nul", 12)), "n");
    // Had the key been stored as a C string, it would have been shortened to these three letters.
    EXPECT_FALSE(Prefs::HasKey("key")) << "a key with a NUL is not cut at the NUL";
}

TEST_F(PrefsTest, CloseFlushesAndDeletionsPersist) {
    Prefs::OpenFile(file);
    Prefs::SetInt("keep", 1);
    Prefs::SetInt("drop", 2);
    Prefs::Save();
    // This deletion and the new key below are not saved here, so they reach the file only through
    // Close.
    Prefs::DeleteKey("drop");
    Prefs::SetInt("unsaved", 3);
    Reopen(); // Close saves what is pending
    EXPECT_EQ(Prefs::GetInt("keep"), 1);
    EXPECT_FALSE(Prefs::HasKey("drop"));
    EXPECT_EQ(Prefs::GetInt("unsaved"), 3);

    // The wipe and the set after it are pending together, and their order must hold: the old keys
    // go and the new one stays.
    Prefs::DeleteAll();
    Prefs::SetString("after wipe", "yes");
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("keep"));
    EXPECT_FALSE(Prefs::HasKey("unsaved"));
    EXPECT_EQ(Prefs::GetString("after wipe"), "yes");
}

TEST_F(PrefsTest, HundredChangedKeysAreOneTransaction) {
    Prefs::OpenFile(file);
    for (int i = 0; i < 100; ++i) Prefs::SetInt("k" + std::to_string(i), i);
    // Read after the sets, so a store that committed on each set would not be caught here but by
    // the count after Save.
    auto before = Prefs::CommitCount();
    Prefs::Save();
    EXPECT_EQ(Prefs::CommitCount(), before + 1);
    EXPECT_FALSE(Prefs::Dirty());
    Prefs::Save();
    EXPECT_EQ(Prefs::CommitCount(), before + 1) << "a save with nothing pending writes nothing";
    Reopen();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Prefs::GetInt("k" + std::to_string(i), -1), i);
}

// A process killed in the middle of its saves leaves one whole generation of values behind.
TEST_F(PrefsTest, KillDuringSavesLeavesAWholeGeneration) {
    constexpr int kKeys = 100;
    // The fixture's store is closed before the fork, so parent and child don't both hold an open
    // one. Each opens the file for itself, the parent only after the child is dead.
    Prefs::Close();
    // Different delays let the kill land at different stages, from opening the file to well into
    // the saves.
    for (int delayMs : {5, 20, 60}) {
        std::filesystem::remove(file);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        // The child stays in the endless loop below until it is killed, so it can't return into
        // the test runner and run tests a second time.
        if (child == 0) {
            engine::Log::SetEcho(false);
            Prefs::OpenFile(file);
            for (int generation = 1;; ++generation) {
                // Each generation gives all the keys the same number, so any mixture of two
                // generations can be seen afterwards.
                for (int k = 0; k < kKeys; ++k) Prefs::SetInt("k" + std::to_string(k), generation);
                Prefs::Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // SIGKILL can't be caught, so the child gets no chance to close the store or finish a
        // save.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the child is gone, and its hold on the file with it, before the
        // parent opens the store.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        Prefs::OpenFile(file);
        // If the child died before its first commit, k0 gives 0 and so must all the others; an
        // empty store counts as whole. Otherwise k0 at 3 with another key at 2 would be a torn
        // save.
        int first = Prefs::GetInt("k0", 0);
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(Prefs::GetInt("k" + std::to_string(k), 0), first) << "key " << k;
        Prefs::Close();
    }
}

// One way to spoil a file. The maker is a plain function pointer, so its lambda can't capture
// anything and gets the path as its argument.
struct DamagedCase {
    const char* name;
    void (*make)(const std::filesystem::path&);
};

class PrefsDamagedTest : public PrefsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PrefsDamagedTest, UnusableFileIsSetAsideAndAFreshStoreUsed) {
    GetParam().make(file);
    // Read before the store touches the file, to have something to compare the moved file with.
    const std::string original = readAll(file);
    ErrorLog errors;
    Prefs::OpenFile(file);
    EXPECT_FALSE(errors.lines.empty());
    // The damaged pages case did store this key, so finding it would mean that the old file was
    // still in use.
    EXPECT_FALSE(Prefs::HasKey("old"));
    EXPECT_EQ(Prefs::File(), file);

    auto aside = setAsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(aside[0]), original) << "the damaged file is kept as it was";

    Prefs::SetInt("new", 1);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("new"), 1) << "the fresh store is a working file";
    // Still one: opening the fresh store again must not move that away as well.
    EXPECT_EQ(setAsideFiles(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsDamagedTest,
    ::testing::Values(
        DamagedCase{"NotADatabase",
                    [](const std::filesystem::path& f) {
                        std::ofstream(f, std::ios::binary) << "this is not a database, just some text\n";
                    }},
        DamagedCase{"OtherTablesOnly", [](const std::filesystem::path& f) { rawExec(f, "CREATE TABLE scores(a, b)"); }},
        DamagedCase{"WrongColumns",
                    [](const std::filesystem::path& f) { rawExec(f, "CREATE TABLE prefs(name TEXT, v)"); }},
        DamagedCase{"DamagedPages",
                    [](const std::filesystem::path& f) {
                        Prefs::OpenFile(f);
                        // Five hundred texts of 200 characters fill well over 100,000 bytes, so
                        // the 12,288 bytes touched by the damage below lie inside the file.
                        for (int i = 0; i < 500; ++i) Prefs::SetString("old" + std::to_string(i), std::string(200, 'x'));
                        Prefs::SetInt("old", 1);
                        // Closed first, so that the rows are in the file and no open store writes
                        // over the damage.
                        Prefs::Close();
                        // Opened for both reading and writing, since output alone would cut the
                        // file to nothing.
                        std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                        io.seekp(4096); // past the header page: the table's pages
                        std::string junk(8192, '\xa5');
                        io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of no bytes is taken for a new database and not for a damaged one: no error is logged and
// nothing is set aside.
TEST_F(PrefsTest, EmptyFileBecomesAStore) {
    std::ofstream(file).close();
    ErrorLog errors;
    Prefs::OpenFile(file);
    Prefs::SetInt("a", 1);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_TRUE(setAsideFiles(dir.path()).empty());
}

TEST_F(PrefsTest, UnreadableRowsAreSkippedAndTheRestKept) {
    Prefs::OpenFile(file);
    Prefs::SetInt("good", 4);
    Prefs::Close();
    // Three rows with the right columns but useless contents: an unknown type name, a number above
    // the int limit of 2147483647, and text where a number belongs.
    rawExec(file, "INSERT INTO prefs VALUES('bad type', 'bool', 1), ('too big', 'int', 9999999999),"
                  "('text as int', 'int', 'seven')");
    ErrorLog errors;
    Prefs::OpenFile(file);
    EXPECT_EQ(Prefs::GetInt("good"), 4);
    EXPECT_FALSE(Prefs::HasKey("bad type"));
    EXPECT_FALSE(Prefs::HasKey("too big"));
    EXPECT_FALSE(Prefs::HasKey("text as int"));
    // The three bad rows share a single error line.
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(setAsideFiles(dir.path()).empty());
}

TEST_F(PrefsTest, FileThatCannotBeOpenedIsLeftAloneAndMemoryUsed) {
    std::filesystem::create_directory(file); // a directory where the file should be
    ErrorLog errors;
    Prefs::OpenFile(file);
    EXPECT_FALSE(errors.lines.empty());
    // An empty path tells that the store fell back to memory.
    EXPECT_TRUE(Prefs::File().empty());
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_TRUE(setAsideFiles(dir.path()).empty());
    Prefs::SetInt("a", 1);
    Prefs::Save();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    // Save clears the flag even without a file, so SaveIfDirty doesn't keep finding work.
    EXPECT_FALSE(Prefs::Dirty());
}

TEST_F(PrefsTest, OpenCreatesMissingFolders) {
    // Neither a nor a/b exists yet, so the open has to create both levels.
    auto nested = dir / "a/b/prefs.db";
    Prefs::OpenFile(nested);
    Prefs::SetInt("x", 1);
    Prefs::Close();
    EXPECT_TRUE(std::filesystem::exists(nested));
}
