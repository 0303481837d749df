/*
 * Runs the push manager against a local push service on the test world's clock and reads what it
 * writes to the log through a hook. The service is registered, the edition set and the log hooked
 * before a test adds the manager, so its first lines are captured too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/PushManager.h"
#include "services/LocalPushService.h"
#include "services/ServiceRegistry.h"
#include "support/TestWorld.h"

namespace {

class PushManagerTest : public testsupport::TestWorld {
protected:
    PushManagerTest() {
        // the information lines show on a development edition
        game::ApplicationEx::EditorControllerData().ProjectType = game::ProjectType::DevServer_Dev;
        hook = engine::Log::AddHook([this](const std::string& line, const std::string&, engine::LogType) {
            log += line + "\n";
        });
    }
    // The hook holds a pointer to this fixture and appends to its string, so it is removed before
    // the members go.
    ~PushManagerTest() override { engine::Log::RemoveHook(hook); }
    int hook = 0;
    std::string log;
    services::LocalPushService& push =
        services::ServiceRegistry::Use<services::LocalPushService>(std::string("fcm:SECRET-TOKEN-0123456789abcdef"));
};

TEST_F(PushManagerTest, TheTokenIsKeptAndALaterOneReplacesItButNeitherIsLoggedInFull) {
    auto& manager = engine::SceneObject::Create("Push").AddComponent<game::PushManager>();
    Advance(0.1);
    EXPECT_EQ(manager.Token(), "fcm:SECRET-TOKEN-0123456789abcdef");
    ASSERT_TRUE(push.DeliverToken("fcm:NEWER-TOKEN-fedcba9876543210"));
    EXPECT_EQ(manager.Token(), "fcm:NEWER-TOKEN-fedcba9876543210");
    // Both searched parts begin after "fcm:", so the six characters that the log line keeps,
    // "fcm:SE", do not match them.
    EXPECT_EQ(log.find("SECRET-TOKEN"), std::string::npos);
    EXPECT_EQ(log.find("NEWER-TOKEN"), std::string::npos);
    EXPECT_NE(log.find("Received Registration Token: fcm:SE..."), std::string::npos);
}

TEST_F(PushManagerTest, NoTokenIsDeliveredAfterTheManagerIsGone) {
    auto& object = engine::SceneObject::Create("Push");
    object.AddComponent<game::PushManager>();
    Frame();
    engine::Destroy(object);
    Advance(0.1);
    EXPECT_FALSE(push.subscribed());
}

} // namespace
