/*
 * Checks which users count as properly signed in, then runs the manager's sign-in against a local
 * service on the test clock. The automatic attempt needs more than one frame and has ended after
 * 0.1 s. Being complete and being proper are separate: a refused attempt is complete too.
 */
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "game/shell/SocialPlatformManager.h"
#include "services/LocalSignInService.h"
#include "services/ServiceRegistry.h"
#include "support/TestWorld.h"

namespace {

using game::SocialPlatformManager;

TEST(SocialPlatformUser, PlaceholderAndShortIdsAreNotProperSignIns) {
    struct Case {
        const char* id;
        bool authenticated;
        bool proper;
    };
    // Six characters pass and five do not. "Unavailable" is caught behind other letters as well,
    // and a good id still fails when the user is not authenticated.
    const Case cases[] = {{"UnknownID12345", true, false}, {"xxUnavailable", true, false}, {"abcdef", true, true},
                          {"abcde", true, false},          {"abcdef", false, false},       {"한국어계정아이", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(SocialPlatformManager::IsProperUser({c.id, c.authenticated, {}}), c.proper);
    }
}

class SocialPlatformTest : public testsupport::TestWorld {
protected:
    SocialPlatformTest() {
        // Adding the component does not finish the sign-in, so a test can still change the
        // service's answer before the first Advance.
        manager = &engine::SceneObject::Create("Social").AddComponent<SocialPlatformManager>();
    }
    services::LocalSignInService& signIn =
        services::ServiceRegistry::Use<services::LocalSignInService>("g1234567890");
    SocialPlatformManager* manager = nullptr;
};

TEST_F(SocialPlatformTest, StartSignsInAutomaticallyAndMarksTheAttemptComplete) {
    Frame();
    EXPECT_FALSE(manager->IsSocialAuthenticatedComplete);
    Advance(0.1);
    EXPECT_TRUE(manager->IsSocialAuthenticatedComplete);
    EXPECT_TRUE(manager->IsSocialAuthenticatedProperly());
    EXPECT_EQ(signIn.automaticSignIns(), 1);
    EXPECT_EQ(signIn.activations(), 1);
}

TEST_F(SocialPlatformTest, AFailedSignInIsCompleteButNotProper) {
    signIn.SetAuthenticates(false);
    Advance(0.1);
    EXPECT_TRUE(manager->IsSocialAuthenticatedComplete);
    EXPECT_FALSE(manager->IsSocialAuthenticatedProperly());
    int failures = 0;
    // The service still refuses, so this new attempt must end in the failure callback, and only
    // once.
    manager->LoginSocialService([] { FAIL() << "not signed in"; }, [&] { ++failures; });
    Advance(0.1);
    EXPECT_EQ(failures, 1);
}

TEST_F(SocialPlatformTest, LoginWhileProperlySignedInSucceedsAtOnceWithoutANewSignIn) {
    Advance(0.1);
    int before = signIn.localAuthentications();
    int successes = 0;
    manager->LoginSocialService([&] { ++successes; }, {});
    // Checked before any time passes: the success callback runs inside the call, and no new
    // authentication is counted.
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(signIn.localAuthentications(), before);
    manager->LogoutSocialService();
    // Logging out leaves the sign-in in place, so the user still counts as proper.
    EXPECT_TRUE(manager->IsSocialAuthenticatedProperly());
}

TEST_F(SocialPlatformTest, LoginAfterAFailedStartAuthenticatesAgain) {
    signIn.SetAuthenticates(false);
    Advance(0.1);
    signIn.SetAuthenticates(true);
    int successes = 0;
    manager->LoginSocialService([&] { ++successes; }, [] { FAIL() << "signed in this time"; });
    Advance(0.1);
    EXPECT_EQ(successes, 1);
    manager->ManuallyAuthenticate();
    // A manual attempt clears the mark at once, and it is set again only when the answer arrives.
    EXPECT_FALSE(manager->IsSocialAuthenticatedComplete);
    Advance(0.1);
    EXPECT_TRUE(manager->IsSocialAuthenticatedComplete);
    EXPECT_EQ(signIn.interactiveSignIns(), 1);
}

} // namespace
