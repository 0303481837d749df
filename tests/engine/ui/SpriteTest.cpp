// Sprites known by name, by kind (a stem followed by a number) and from a placeholder list.
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The hook gets log lines of any type, so a test can check both that a message came and that none
// did. Echo is off meanwhile, since the messages are expected.
class SpriteTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        hook = Log::AddHook([this](const std::string& line, const std::string&, LogType) { logged.push_back(line); });
        Log::SetEcho(false);
    }
    // The hook captures `this`, so it has to be gone before the fixture is.
    void TearDown() override {
        Log::RemoveHook(hook);
        Log::SetEcho(true);
    }
    int hook = 0;
    std::vector<std::string> logged;
};

TEST_F(SpriteTest, AListNamesKindsAndSpritesAndRefusesWhatIsUnsafe) {
    // The list mixes the forms the parser has to cope with: comments on their own line or after a
    // name, trailing blanks, a carriage return and an empty line. Refused names come back to the
    // caller in list order.
    const auto refused = Sprites::RegisterPlaceholders("# art to come\n"
                                                       "Thumbnails/Weapon_   \r\n"
                                                       "\n"
                                                       "Currency/gem # the gem\n"
                                                       "../outside_\n"
                                                       "/etc/passwd\n");
    EXPECT_EQ(refused, (std::vector<std::string>{"../outside_", "/etc/passwd"}));
    struct Case {
        const char* name;
        bool known;
        const char* kind;
    };
    // A kind is the stem before a number, so Weapon_03 and Weapon_120 share one. A plain name such
    // as Currency/gem is known as it stands, has an empty kind and takes no number.
    const Case cases[] = {
        {"Thumbnails/Weapon_03", true, "Thumbnails/Weapon_"},
        {"Thumbnails/Weapon_120", true, "Thumbnails/Weapon_"},
        {"Thumbnails/Weapon_", false, ""},    // a stem without its number
        {"Thumbnails/Weapon_0a", false, ""},  // not a number
        {"Thumbnails/Weapons_01", false, ""}, // another stem
        {"thumbnails/weapon_01", false, ""},  // names are exact
        {"Currency/gem", true, ""},
        {"Currency/gem2", false, ""},
        {"# art to come", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sprites::IsKnown(c.name), c.known);
        EXPECT_EQ(Sprites::KindOf(c.name), c.kind);
    }
    // a kind resolves in an atlas too, as its placeholder
    Sprites::RegisterPlaceholders("shop_package_background_\n");
    // The atlas itself lists icon_gold alone; the numbered background is found through the
    // registered stem, while name_2 has neither.
    const SpriteAtlas atlas("UI", {"icon_gold"});
    EXPECT_TRUE(atlas.GetSprite("shop_package_background_2").has_value());
    EXPECT_FALSE(atlas.GetSprite("shop_package_name_2").has_value());
}

TEST_F(SpriteTest, NoNameIsNoSpriteWithoutAnErrorAndAnUnknownNameIsReportedOnce) {
    EXPECT_FALSE(Sprites::Load("").has_value());
    // The streamed front() is evaluated when the check fails, that is when there is a line, so it
    // is not called on an empty vector.
    EXPECT_TRUE(logged.empty()) << logged.front();
    EXPECT_FALSE(Sprites::Load("Thumbnails/Nothing_01").has_value());
    EXPECT_FALSE(Sprites::Load("Thumbnails/Nothing_01").has_value());
    EXPECT_EQ(logged, (std::vector<std::string>{"Missing sprite \"Thumbnails/Nothing_01\" in resources"}));
    EXPECT_FALSE(Sprites::Load("../x").has_value());
    EXPECT_EQ(logged.back(), "Sprites: refused the unsafe name \"../x\"");
}

} // namespace
