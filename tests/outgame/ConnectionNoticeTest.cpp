// A backend that stops answering, as the main screen shows it: the notice comes with the first call that
// gets no answer, the backend is asked again after 2, 4, 8 and 16 s, and when it answers the notice goes
// and the player's state is synced.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/ui/main/ConnectionNotice.h"
#include "GearScreenWorld.h"

namespace {

using namespace game;

class ConnectionNoticeTest : public testsupport::GearScreenWorld {
protected:
    void SetUp() override {
        GearScreenWorld::SetUp();
        screen = {engine::ui::Screen::width(), engine::ui::Screen::height()};
        backend->answerInstead = [this](const std::string& endpoint,
                                        const nlohmann::json&) -> std::optional<services::BackendReply> {
            if (endpoint == "/Client/GetTime") asked.push_back(engine::Time::realtimeSinceStartup());
            if (!down) return std::nullopt;
            services::BackendReply none;
            none.error.code = 2;
            none.error.name = "ConnectionError";
            none.error.message = "No answer from the backend";
            return none;
        };
    }
    void TearDown() override {
        engine::ui::Screen::SetSize(screen.first, screen.second);
        GearScreenWorld::TearDown();
    }
    engine::SceneObject& Notice() {
        engine::SceneObject* notice = engine::SceneObject::Find("Main View")->FindChild("Connection Notice");
        EXPECT_NE(notice, nullptr);
        return *notice;
    }
    std::string NoticeText() { return Notice().FindChild("Text")->GetComponent<engine::ui::Text>()->text; }

    std::pair<int, int> screen;
    bool down = false;
    std::vector<double> asked; // when the backend's time was asked, in real seconds
};

TEST_F(ConnectionNoticeTest, ALostBackendIsShownAskedAgainWithGrowingWaitsAndSyncedOnceItAnswers) {
    engine::ui::Screen::SetSize(1280, 720);
    Advance(0.1);
    EXPECT_FALSE(Notice().activeSelf()) << "nothing while the backend answers";
    const size_t syncsBefore = backend->Sent("syncPlayerDataV2").size();

    down = true;
    OutgameController::Instance()->SyncPlayerData(true, "ConnectionNoticeTest", {}, true);
    ASSERT_TRUE(RunUntil([&] { return Notice().activeSelf(); }, 1));
    EXPECT_EQ(NoticeText(), "The connection to the server is lost. Trying again in 2 s.");
    // on the screen, clear of the stage bar, the berserk gauge and the new-stage caption beside it
    const engine::Vector2 centre = testsupport::CentreOf(Notice());
    EXPECT_GT(centre.y, 0);
    EXPECT_LT(centre.y, engine::ui::Screen::height());
    auto* rect = Notice().GetComponent<engine::ui::RectTransform>();
    for (const char* other : {"Stage Bar", "Berserk Outline", "New Stage Info Text"}) {
        engine::SceneObject* widget = Notice().parent()->FindChild(other);
        ASSERT_NE(widget, nullptr) << other;
        auto* o = widget->GetComponent<engine::ui::RectTransform>();
        const bool apart = std::abs(rect->anchoredPosition.y - o->anchoredPosition.y) * 2 >= rect->sizeDelta.y + o->sizeDelta.y;
        EXPECT_TRUE(apart) << other;
    }

    const double lost = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(RunUntil([&] { return asked.size() == 4; }, 40));
    const double expected[] = {2, 6, 14, 30};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(asked[i] - lost, expected[i], 0.2) << "ask " << i;
    EXPECT_TRUE(Notice().activeSelf());
    EXPECT_EQ(NoticeText(), "Connecting to the server again...") << "while it asks";
    Advance(0.5);
    EXPECT_EQ(NoticeText(), "The connection to the server is lost. Trying again in 30 s.") << "the longest wait";
    EXPECT_EQ(backend->Sent("syncPlayerDataV2").size(), syncsBefore + 1) << "no sync is sent into the void";

    // the backend answers the next call (the next question at the latest, 30 s on): the notice goes and a
    // sync carries what was played
    down = false;
    ASSERT_TRUE(RunUntil([&] { return !Notice().activeSelf(); }, 31));
    EXPECT_LE(asked.size(), 5u);
    ASSERT_TRUE(RunUntil([&] { return SyncsFrom("ConnectionNotice.Answered") == 1; }, 2));
    EXPECT_FALSE(BackendClient::Unreachable());
    const size_t askedWhenBack = asked.size();
    Advance(40);
    EXPECT_EQ(asked.size(), askedWhenBack) << "no more questions once it answers";
    EXPECT_FALSE(Notice().activeSelf());
}

} // namespace
