// A running halberd-server against the inputs that used to stop or stall it: each gets a clear answer
// and the server goes on serving.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "server/Store.h"
#include "support/TempDir.h"
#include "RawHttp.h"
#include "ServerProcess.h"

namespace {

using namespace servertest;
using nlohmann::json;

std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

json BodyJson(const std::string& answer) { return json::parse(BodyOf(answer), nullptr, false); }

// The error name of an answer's body; empty when it has none.
std::string ErrorOf(const std::string& answer) {
    const json body = BodyJson(answer);
    return body.is_object() ? body.value("error", "") : "";
}

class ServiceFront : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<ServerProcess> process = std::make_unique<ServerProcess>(dir / "world.db");
    int port() const { return process->port(); }

    void ExpectStillServing(const std::string& after) {
        const std::string answer = Post(port(), "/Client/GetTime", "{}");
        EXPECT_EQ(StatusOf(answer), 200) << "after " << after << ": " << answer.substr(0, 200);
    }
    std::string SignIn(const std::string& customId, json info = json::object()) {
        const json reply = BodyJson(Post(port(), "/Client/LoginWithCustomID",
                                         json{{"CustomId", customId}, {"CreateAccount", true}, {"InfoRequestParameters", info}}.dump()));
        return reply["data"].value("SessionTicket", "");
    }
};

TEST_F(ServiceFront, EachBadRequestIsAnsweredClearlyAndTheServerStaysUp) {
    ASSERT_GT(port(), 0) << process->firstLine();
    const std::string ticket = SignIn("bad-input");
    ASSERT_FALSE(ticket.empty());
    const std::string auth = "X-Authorization: " + ticket + "\r\n";

    // a report whose text nests 20,000 deep is kept, as text
    for (const char* function : {"netErrorLog", "clientErrorLog", "uiPopupUpgradeLog"}) {
        const json call{{"FunctionName", function}, {"FunctionParameter", {{"log", Nested(20000)}}}};
        const std::string answer = Post(port(), "/Client/ExecuteCloudScript", call.dump(), auth);
        EXPECT_EQ(StatusOf(answer), 200) << function << ": " << answer.substr(0, 200);
        ExpectStillServing(function);
    }

    struct Case {
        const char* what;
        std::string request;
        int status;
        const char* error;
    } cases[] = {
        {"a body nested too deep", "POST /Client/GetTime HTTP/1.1\r\nContent-Length: 40000\r\nConnection: close\r\n\r\n" + Nested(20000),
         400, "InvalidRequest"},
        {"an unknown method", "BREW /Client/GetTime HTTP/1.1\r\nConnection: close\r\n\r\n", 400, "BadRequest"},
        {"an unknown operation", "POST /Client/NoSuch HTTP/1.1\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}", 404,
         "UnknownEndpoint"},
    };
    for (const auto& c : cases) {
        RawConnection connection(port());
        ASSERT_TRUE(connection.Send(c.request)) << c.what;
        const std::string answer = connection.ReadAnswer();
        EXPECT_EQ(StatusOf(answer), c.status) << c.what << ": " << answer.substr(0, 300);
        EXPECT_EQ(ErrorOf(answer), c.error) << c.what << ": " << BodyOf(answer).substr(0, 300);
        ExpectStillServing(c.what);
    }
    EXPECT_EQ(process->Stop(), 0);
}

TEST_F(ServiceFront, AKeptTextThatIsNoValidUtf8IsAnsweredWithReplacementCharacters) {
    ASSERT_GT(port(), 0) << process->firstLine();
    ASSERT_FALSE(SignIn("kept-bytes").empty());
    ASSERT_EQ(process->Stop(), 0);
    {
        server::Store store(dir / "world.db");
        store.Prepare("UPDATE read_only_data SET value = ? WHERE key = (SELECT MIN(key) FROM read_only_data)")
            .Bind(1, std::string("broken \xff\xfe text"))
            .Run();
        ASSERT_EQ(store.Changes(), 1);
    }
    process = std::make_unique<ServerProcess>(dir / "world.db");
    ASSERT_GT(port(), 0) << process->firstLine();
    const std::string answer = Post(port(), "/Client/LoginWithCustomID",
                                    json{{"CustomId", "kept-bytes"}, {"InfoRequestParameters", {{"GetUserReadOnlyData", true}}}}.dump());
    EXPECT_EQ(StatusOf(answer), 200) << answer.substr(0, 300);
    EXPECT_NE(BodyOf(answer).find("broken \xEF\xBF\xBD\xEF\xBF\xBD text"), std::string::npos);
    ExpectStillServing("a broken text");
}

TEST_F(ServiceFront, ASecondServerOnTheSameFileIsRefusedWithItsReason) {
    ASSERT_GT(port(), 0) << process->firstLine();
    auto [text, status] = RunServer({"--port", "0", "--db", (dir / "world.db").string()});
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(text.find("another server is already using this database"), std::string::npos) << text;
    EXPECT_NE(text.find("world.db"), std::string::npos) << text;
    ExpectStillServing("a second server");
}

} // namespace
