/*
 * Runs Http requests against a loopback server and checks what comes back for good answers,
 * failures, oversized bodies and redirects. Fetch starts a request and then alternates short
 * sleeps with frames, because the callback is delivered from a frame. The server is a member of
 * the fixture, so each test starts with its own routes and request counts. The redirect rule is
 * also tested alone, as a plain function of two addresses.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/Http.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestWorld.h"

namespace {

class HttpTest : public testsupport::TestWorld {
protected:
    /// Frames until the answer came (real time passes for the worker). The bound only ends a hang: a
    /// loaded machine may take long over an answer that comes, so it is well past the request's own
    /// five-second timeout.
    std::optional<engine::HttpResponse> Fetch(const std::string& url, size_t maxBytes = 1 << 20) {
        std::optional<engine::HttpResponse> answer;
        engine::Http::Get(url, [&](const engine::HttpResponse& r) { answer = r; }, 5, maxBytes);
        // Get must not call back before it returns, even when the request can be refused at once,
        // as with a file address.
        EXPECT_FALSE(answer) << "answered before a frame";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Frame();
        }
        return answer;
    }
    testsupport::LoopbackHttpServer server;
};

TEST_F(HttpTest, AnAnswerArrivesOnTheMainThreadInALaterFrame) {
    server.Serve("/moregame/main.json", "{\"APPS\":{}}");
    auto answer = Fetch(server.base() + "/moregame/main.json");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "{\"APPS\":{}}");
    EXPECT_EQ(engine::Http::Pending(), 0u);
}

TEST_F(HttpTest, FailuresAreAnswersNotSilence) {
    auto missing = Fetch(server.base() + "/nothing");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->ok());
    EXPECT_EQ(missing->status, 404);

    // A scheme other than http or https still gives an answer: not ok, no body, and an error text
    // that says why.
    auto local = Fetch("file:///etc/passwd");
    ASSERT_TRUE(local);
    EXPECT_FALSE(local->ok());
    EXPECT_TRUE(local->body.empty());
    EXPECT_FALSE(local->error.empty());

    server.Serve("/big", std::string(5000, 'x'));
    // The body has 5000 bytes and the limit is 1000, so the answer must not count as ok.
    auto big = Fetch(server.base() + "/big", 1000);
    ASSERT_TRUE(big);
    EXPECT_FALSE(big->ok());
}

TEST_F(HttpTest, RedirectsAreFollowedWithinLimitsAndNeverOutOfHttpOrHttps) {
    server.Serve("/new", "here");
    server.ServeRedirect("/old", server.base() + "/new");
    auto moved = Fetch(server.base() + "/old");
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->ok()) << moved->error;
    EXPECT_EQ(moved->body, "here");
    // One request at the target shows that the redirect was followed once and not repeated.
    EXPECT_EQ(server.RequestCount("/new"), 1);

    server.ServeRedirect("/loop", server.base() + "/loop", 301);
    auto loop = Fetch(server.base() + "/loop");
    ASSERT_TRUE(loop);
    EXPECT_FALSE(loop->ok());
    EXPECT_NE(loop->error.find("redirects"), std::string::npos) << loop->error;
    // The first request is not a redirect, so a limit of n followed redirects makes n + 1 requests
    // in all.
    EXPECT_EQ(server.RequestCount("/loop"), 1 + engine::Http::kMaxRedirects);

    // The scheme is checked again at each hop: a request that began as http may not end up reading
    // a local file.
    server.ServeRedirect("/file", "file:///etc/passwd");
    auto file = Fetch(server.base() + "/file");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->ok());
    EXPECT_TRUE(file->body.empty());
}

TEST(HttpRedirectRule, ASecureRequestNeverContinuesInTheClear) {
    // Each row is one hop, from the address that answered to the address it names, with the
    // verdict expected for it.
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {
        {"https://a.example/x", "http://a.example/x", false},  // the downgrade
        {"HTTPS://a.example/x", "Http://b.example/", false},   // in any case
        {"https://a.example/x", "https://b.example/y", true},
        {"http://a.example/x", "https://a.example/x", true},   // an upgrade is fine
        {"http://a.example/x", "http://b.example/", true},
        {"http://a.example/x", "file:///etc/passwd", false},
        {"https://a.example/x", "ftp://a.example/", false},
        {"http://a.example/x", "no scheme", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Http::IsRedirectAllowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

} // namespace
