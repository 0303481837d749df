/*
 * Drives calls through a backend that runs the server in the same process and checks when replies
 * reach their callbacks. A call hands work over, WaitIdle lets that work finish, and Frame then
 * runs the callbacks, so a test goes through them in that order before it reads a captured result.
 * The fixture's clock feeds the server's options, which makes the answered time predictable. Other
 * cases share one server between two backends, destroy the backend before the frame, or install
 * none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "server/EmbeddedBackend.h"
#include "services/MainThread.h"
#include "services/ServiceRegistry.h"
#include "support/TestWorld.h"
#include "ServerTestSupport.h"

namespace {

using namespace servertest;

class EmbeddedBackendTest : public testsupport::TestWorld {
protected:
    ManualClock clock;
};

TEST_F(EmbeddedBackendTest, RepliesArriveInCallOrderOnALaterFrameNeverInsideTheCall) {
    auto& backend = services::ServiceRegistry::Use<server::EmbeddedBackend>(Options(clock));
    std::vector<std::string> seen;
    std::string ticket;
    services::ServiceRegistry::Backend().Call(
        "/Client/LoginWithCustomID", {{"CustomId", "embedded"}, {"CreateAccount", true}}, "",
        [&](services::BackendReply r) {
            seen.push_back("signed in");
            ticket = r.data.value("SessionTicket", "");
        });
    services::ServiceRegistry::Backend().Call("/Client/GetTime", json::object(), "",
                                              [&](services::BackendReply r) { seen.push_back(r.data["Time"]); });
    // The replies are ready after this but undelivered, so the empty check proves the wait for the
    // frame and not a slow server.
    backend.WaitIdle();
    EXPECT_TRUE(seen.empty());
    Frame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "signed in");
    EXPECT_EQ(seen[1], "2026-12-27T01:00:00.000Z");

    services::BackendReply script;
    backend.Call("/Client/ExecuteCloudScript", {{"FunctionName", "checkDeveloper"}}, ticket,
                 [&](services::BackendReply r) { script = std::move(r); });
    backend.WaitIdle();
    Frame();
    ASSERT_TRUE(script.ok);
    EXPECT_EQ(script.data["FunctionResult"]["isDeveloper"], false);
}

TEST_F(EmbeddedBackendTest, TwoClientsOnOneServerShareItsWorld) {
    auto world = std::make_shared<server::Server>(Options(clock));
    server::EmbeddedBackend first(world), second(world);
    std::string a, b;
    first.Call("/Client/LoginWithCustomID", {{"CustomId", "same"}, {"CreateAccount", true}}, "",
               [&](services::BackendReply r) { a = r.data["PlayerId"]; });
    first.WaitIdle();
    // No CreateAccount here: the sign-in finds the account because first already made it in the
    // shared world.
    second.Call("/Client/LoginWithCustomID", {{"CustomId", "same"}}, "",
                [&](services::BackendReply r) { b = r.data["PlayerId"]; });
    second.WaitIdle();
    Frame();
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(EmbeddedBackendTest, NoReplyIsDeliveredAfterTheTransportIsGone) {
    bool called = false;
    {
        server::EmbeddedBackend backend(Options(clock));
        backend.Call("/Client/GetTime", json::object(), "", [&](services::BackendReply) { called = true; });
        backend.WaitIdle();
    }
    Frame();
    EXPECT_FALSE(called);
}

TEST_F(EmbeddedBackendTest, TheEmptySlotRefusesEveryCallOnALaterFrame) {
    services::BackendReply reply;
    // Starts as true so that the later false can only have come from the callback.
    reply.ok = true;
    services::ServiceRegistry::Backend().Call("/Client/GetTime", json::object(), "",
                                              [&](services::BackendReply r) { reply = std::move(r); });
    EXPECT_TRUE(reply.ok);
    Frame();
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error.name, "ServiceUnavailable");
}

} // namespace
