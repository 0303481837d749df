// The database files a server refuses to start on, each named with its fault: one another server
// holds, one it cannot write, one whose pages are damaged. A refused file is left as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "server/Store.h"
#include "support/TempDir.h"

namespace {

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

} // namespace
