/*
 * Checks the random secret that a device makes once and keeps in a file in its data folder. Each
 * test gets its own temporary folder, and NextStart() imitates a restart so that the value has to
 * come from the file again. The tests look at the file itself as well, both its content and its
 * permission bits.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "engine/Application.h"
#include "game/shell/Debug.h"
#include "game/shell/DeviceSecret.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using game::DeviceSecret;

class DeviceSecretTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        // The folder is set before persistence is turned on, so the secret file lands in the
        // temporary folder.
        engine::Application::SetPersistentDataPath(folder.path());
        DeviceSecret::SetPersistent(true);
    }
    // Runs before the folder member is destroyed, so the static state is reset while the directory
    // still exists.
    void TearDown() override { DeviceSecret::ResetForTests(); }

    /// A later start of the game: nothing in memory, only the file.
    const std::string& NextStart() {
        // Setting persistence again forgets the value in memory. Without it Get() could answer
        // from there and the file would not be tested.
        DeviceSecret::SetPersistent(true);
        return DeviceSecret::Get();
    }
    static mode_t ModeOf(const std::filesystem::path& file) {
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0);
        // Keeps the nine permission bits and drops the file type that st_mode also carries.
        return info.st_mode & 0777;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        return line;
    }

    testsupport::TempDir folder;
};

TEST_F(DeviceSecretTest, TheFirstStartMakesAPrivateRandomSecretThatLaterStartsReadBack) {
    const std::string first = DeviceSecret::Get();
    EXPECT_TRUE(DeviceSecret::IsWellFormed(first)) << first.size();
    EXPECT_EQ(ModeOf(DeviceSecret::FilePath()), 0600u);
    EXPECT_EQ(Read(DeviceSecret::FilePath()), first);
    EXPECT_EQ(NextStart(), first);

    // another device (another data folder) gets its own
    testsupport::TempDir other;
    engine::Application::SetPersistentDataPath(other.path());
    // The folder has changed, but only a new start looks there, hence NextStart() and not Get().
    EXPECT_NE(NextStart(), first);

    // The debug trail goes into crash reports, so the secret must not turn up in it.
    for (const std::string& line : game::Debug::debugStacks()) EXPECT_EQ(line.find(first), std::string::npos);
}

TEST_F(DeviceSecretTest, AFileOthersCouldReadIsClosedToThemAndKept) {
    const std::string first = DeviceSecret::Get();
    // 0644 lets the group and others read the file. The next start must narrow it back to 0600 and
    // keep the same secret.
    ASSERT_EQ(::chmod(DeviceSecret::FilePath().c_str(), 0644), 0);
    EXPECT_EQ(NextStart(), first);
    EXPECT_EQ(ModeOf(DeviceSecret::FilePath()), 0600u);
}

TEST_F(DeviceSecretTest, ADamagedFileIsSetAsideAndANewSecretMade) {
    // Empty, wrong text, too short, and the right length with a g at the end, which is no
    // hexadecimal digit.
    for (const char* damaged : {"", "not a secret", "ABCDEF", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdeg"}) {
        {
            // Overwrites the good secret left by the previous round. The inner block closes the
            // stream, so the text is on disk before the next start reads it.
            std::ofstream out(DeviceSecret::FilePath(), std::ios::trunc);
            out << damaged;
        }
        const std::string made = NextStart();
        EXPECT_TRUE(DeviceSecret::IsWellFormed(made)) << damaged;
        EXPECT_EQ(Read(DeviceSecret::FilePath()), made);
        // Each round replaces the copy set aside earlier, so it holds the latest damaged text.
        EXPECT_EQ(Read(DeviceSecret::FilePath().string() + ".damaged"), damaged);
        EXPECT_EQ(ModeOf(DeviceSecret::FilePath()), 0600u);
    }
}

TEST_F(DeviceSecretTest, InMemoryForTestsTheSecretStaysForTheRunAndTouchesNoFile) {
    // Undoes the persistence that SetUp turned on. From here the secret lives in memory only.
    DeviceSecret::ResetForTests();
    const std::string secret = DeviceSecret::Get();
    EXPECT_TRUE(DeviceSecret::IsWellFormed(secret));
    EXPECT_EQ(DeviceSecret::Get(), secret);
    EXPECT_FALSE(std::filesystem::exists(DeviceSecret::FilePath()));
}

} // namespace
