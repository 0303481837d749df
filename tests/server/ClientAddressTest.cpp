// Who a request comes from when the server stands behind a reverse proxy: the client the proxy names,
// only when the connection comes from a proxy the operator trusts; and where the server listens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/HttpFront.h"
#include "support/TempDir.h"
#include "RawHttp.h"
#include "ServerProcess.h"
#include "ServerTestSupport.h"

namespace {

using namespace servertest;
using server::ForwardedHeader;

TEST(ClientAddress, OnlyATrustedProxysForwardedHopsAreTakenFromTheNearestBack) {
    server::TrustedProxies proxies;
    ASSERT_TRUE(proxies.Add("10.0.0.5"));
    ASSERT_TRUE(proxies.Add("172.16.0.0/12"));
    ASSERT_TRUE(proxies.Add("fd00::/8"));
    // Add must refuse what it cannot read in full: a text that is no address, a prefix that is
    // missing or not a number, and a prefix wider than the address, 33 against IPv4's 32 bits and
    // 129 against IPv6's 128.
    for (const char* wrong : {"", "proxy", "10.0.0.0/33", "10.0.0.0/", "10.0.0.0/x", "::1/129"})
        EXPECT_FALSE(server::TrustedProxies().Add(wrong)) << wrong;
    constexpr auto X = ForwardedHeader::XForwardedFor;
    constexpr auto F = ForwardedHeader::Forwarded;
    struct Case {
        const char* peer;
        const char* forwarded;
        ForwardedHeader header;
        const char* client;
    } cases[] = {
        {"198.51.100.7", "203.0.113.1", X, "198.51.100.7"}, // no proxy: the header is the client's own
        {"10.0.0.5", "", X, "10.0.0.5"},
        {"10.0.0.5", "203.0.113.1", X, "203.0.113.1"},
        // what the client put before the proxy's hop is passed over
        {"10.0.0.5", "6.6.6.6, 203.0.113.1", X, "203.0.113.1"},
        // a chain of trusted proxies is walked back to the first untrusted hop
        {"10.0.0.5", "6.6.6.6, 203.0.113.1, 172.20.1.1", X, "203.0.113.1"},
        {"10.0.0.5", "172.20.1.1", X, "172.20.1.1"},
        {"10.0.0.5", "203.0.113.1:4711", X, "203.0.113.1"},
        {"10.0.0.5", "[2001:db8::1]:4711", X, "2001:db8::1"},
        {"10.0.0.5", "unknown", X, "10.0.0.5"},
        {"10.0.0.5", "203.0.113.1, garbage", X, "10.0.0.5"},
        {"10.0.0.5", "203.0.113.1,", X, "203.0.113.1"},
        {"::ffff:10.0.0.5", "203.0.113.1", X, "203.0.113.1"},
        {"fd12::3", "2001:db8::2", X, "2001:db8::2"},
        {"10.0.0.5", "for=203.0.113.1;proto=http;by=10.0.0.5", F, "203.0.113.1"},
        {"10.0.0.5", "for=6.6.6.6, For=\"[2001:db8::3]:80\"", F, "2001:db8::3"},
        {"10.0.0.5", "for=_hidden", F, "10.0.0.5"},
        {"10.0.0.5", "proto=https", F, "10.0.0.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(server::ClientAddress(c.peer, c.forwarded, c.header, proxies), c.client) << c.peer << " / " << c.forwarded;
}

// The headers argument is raw header text whose lines end in CRLF. "made" stands for status 200,
// whether or not the account is new, so the tests use an id once per server. A refusal comes back
// as its error name; a body that is no JSON object, or has no "error", gives "?" because parse is
// told not to throw.
std::string NewAccount(int port, const std::string& id, const std::string& headers) {
    const std::string answer = Post(port, "/Client/LoginWithCustomID", json{{"CustomId", id}, {"CreateAccount", true}}.dump(), headers);
    const json body = json::parse(BodyOf(answer), nullptr, false);
    return StatusOf(answer) == 200 ? "made" : body.is_object() ? body.value("error", "?") : "?";
}

// Member order carries lifetime: front is built on *server, and the server's options are made from
// clock and a path in dir, so the later members have to be destroyed before the earlier ones.
struct Front {
    ManualClock clock;
    testsupport::TempDir dir;
    std::unique_ptr<server::Server> server;
    std::unique_ptr<server::HttpFront> front;
    std::thread serving;
    int port = -1;

    Front(server::FrontLimits limits, const char* address = "127.0.0.1") {
        auto options = Options(clock, dir / "world.db");
        // With one new account per address and hour, the second account charged to an address is
        // refused, which shows the tests whom the server took a request to come from.
        options.accountsPerAddressHour = 1;
        server = std::make_unique<server::Server>(options);
        front = std::make_unique<server::HttpFront>(*server, server::ChatLimits{}, std::move(limits));
        port = front->Bind(0, address);
        if (port > 0) serving = std::thread([this] { front->Serve(); });
    }
    // Stop comes before join, since join waits for Serve to return. A thread destroyed while still
    // joinable would end the process through std::terminate; after a failed Bind there is no
    // thread to join.
    ~Front() {
        front->Stop();
        if (serving.joinable()) serving.join();
    }
};

TEST(ClientAddress, TheLimitsOfAnAddressCountTheClientATrustedProxyNames) {
    server::FrontLimits limits;
    ASSERT_TRUE(limits.trustedProxies.Add("127.0.0.1"));
    limits.connectionsPerAddress = 2;
    Front f(limits);
    ASSERT_GT(f.port, 0);
    EXPECT_EQ(NewAccount(f.port, "a", "X-Forwarded-For: 198.51.100.1\r\n"), "made");
    EXPECT_EQ(NewAccount(f.port, "b", "X-Forwarded-For: 198.51.100.1\r\n"), "RequestRateLimitExceeded");
    EXPECT_EQ(NewAccount(f.port, "c", "X-Forwarded-For: 198.51.100.2, 198.51.100.1\r\n"), "RequestRateLimitExceeded")
        << "the hop the client wrote itself names no one";
    EXPECT_EQ(NewAccount(f.port, "d", "X-Forwarded-For: 198.51.100.2\r\n"), "made");
    EXPECT_EQ(NewAccount(f.port, "e", "X-Forwarded-For: 198.51.100.3\r\nX-Forwarded-For: 198.51.100.1\r\n"),
              "RequestRateLimitExceeded") << "every line of the field, the last hop last";
    // the header this proxy does not set names no one either: the proxy's own address counts
    EXPECT_EQ(NewAccount(f.port, "f", "Forwarded: for=198.51.100.4\r\n"), "made");
    EXPECT_EQ(NewAccount(f.port, "g", "Forwarded: for=198.51.100.5\r\n"), "RequestRateLimitExceeded");
    // the proxy's connections carry many clients: they are not bounded per address
    std::vector<std::unique_ptr<RawConnection>> held;
    // The four connections stay open together in held, twice what connectionsPerAddress allows,
    // and an answer on each shows that it was served.
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(f.port));
        ASSERT_TRUE(held.back()->Send("POST /Client/GetTime HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}"));
        EXPECT_EQ(StatusOf(held.back()->ReadAnswer()), 200) << i;
    }
}

TEST(ClientAddress, AForwardedClientFromAPeerNotTrustedIsIgnored) {
    server::FrontLimits limits;
    ASSERT_TRUE(limits.trustedProxies.Add("10.0.0.5"));
    Front f(limits);
    ASSERT_GT(f.port, 0);
    EXPECT_EQ(NewAccount(f.port, "a", "X-Forwarded-For: 198.51.100.1\r\n"), "made");
    EXPECT_EQ(NewAccount(f.port, "b", "X-Forwarded-For: 198.51.100.2\r\n"), "RequestRateLimitExceeded");
}

TEST(ClientAddress, TheServerListensOnTheAddressItIsGiven) {
    EXPECT_EQ(Front({}, "no address").port, -1);
    Front f({}, "127.0.0.2");
    ASSERT_GT(f.port, 0);
    RawConnection there(f.port, 0, "127.0.0.2");
    ASSERT_TRUE(there.Send("POST /Client/GetTime HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}"));
    EXPECT_EQ(StatusOf(there.ReadAnswer()), 200);
    // The same port on another loopback address: a server bound to every interface would accept
    // this connection.
    RawConnection elsewhere(f.port, 0, "127.0.0.1");
    EXPECT_FALSE(elsewhere.connected());
}

// halberd-server's own options: where it listens, whom it trusts and which header it reads.
TEST(ClientAddress, HalberdServerTakesItsProxiesFromTheCommandLine) {
    testsupport::TempDir dir;
    ServerProcess process(dir / "world.db", {"--listen", "127.0.0.1", "--trusted-proxy", "127.0.0.0/8",
                                             "--forwarded-header", "Forwarded", "--accounts-per-address-hour", "1"});
    ASSERT_GT(process.port(), 0) << process.firstLine();
    EXPECT_EQ(NewAccount(process.port(), "a", "Forwarded: for=198.51.100.1\r\n"), "made");
    EXPECT_EQ(NewAccount(process.port(), "b", "Forwarded: for=198.51.100.1\r\n"), "RequestRateLimitExceeded");
    EXPECT_EQ(NewAccount(process.port(), "c", "Forwarded: for=\"198.51.100.2:5000\"\r\n"), "made");
    for (const auto& wrong : std::vector<std::vector<std::string>>{{"--trusted-proxy", "a proxy"}, {"--forwarded-header", "Via"}}) {
        const auto [text, status] = RunServer(wrong);
        EXPECT_EQ(status, 2) << text;
        EXPECT_NE(text.find(wrong[0] + " needs"), std::string::npos) << text;
    }
}

} // namespace
