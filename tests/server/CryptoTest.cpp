#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/Crypto.h"

namespace {

// The published SHA-256 examples: empty, one block, a message whose padding needs a second block, and
// a million bytes.
const std::vector<std::pair<std::string, std::string>>& Vectors() {
    static const std::vector<std::pair<std::string, std::string>> vectors{
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    return vectors;
}

// Hashes follow one another on a thread and on several at once: none carries anything into the next.
TEST(Sha256Hex, GivesThePublishedDigestsInAnyOrderAndOnAnyThread) {
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < Vectors().size(); ++i) {
            const auto& [text, digest] = Vectors()[pass == 0 ? i : Vectors().size() - 1 - i];
            EXPECT_EQ(server::Sha256Hex(text), digest) << text.size() << " bytes, pass " << pass;
        }
    std::vector<std::string> got(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < got.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) got[t] = server::Sha256Hex(Vectors()[(t + round) % 3].first);
        });
    for (auto& thread : threads) thread.join();
    for (size_t t = 0; t < got.size(); ++t) EXPECT_EQ(got[t], Vectors()[(t + 49) % 3].second) << "thread " << t;
}

// Draws of every size, those longer than one read of the generator too, are upper-case hexadecimal of
// twice their bytes, and no two are alike.
TEST(RandomHex, GivesFreshHexOfTheAskedSize) {
    for (size_t bytes : {size_t{0}, size_t{1}, size_t{8}, size_t{32}, size_t{256}, size_t{257}, size_t{1000}}) {
        const std::string a = server::RandomHex(bytes), b = server::RandomHex(bytes);
        EXPECT_EQ(a.size(), 2 * bytes);
        EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF"), std::string::npos) << a;
        // the end of a long draw is filled as its start is
        if (bytes >= 8) {
            EXPECT_NE(a.substr(a.size() - 16), b.substr(b.size() - 16)) << bytes << " bytes";
        }
    }
}

} // namespace
