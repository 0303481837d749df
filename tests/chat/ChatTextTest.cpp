// The chat's text forms and helpers: ordinals, the word filter, the markup stripper, the envelope of
// user messages, the guild lines' age and the raid rooms' system lines.
#include <gtest/gtest.h>

#include "game/chat/ChatText.h"

namespace {

using namespace game::chattext;

TEST(ChatText, AddOrdinal) {
    const std::pair<int64_t, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},     {4, "4th"},
                                                     {11, "11th"}, {12, "12th"}, {13, "13th"},   {21, "21st"},
                                                     {101, "101st"}, {111, "111th"}, {0, "0"}, {-5, "-5"}};
    for (const auto& [n, expected] : cases) EXPECT_EQ(AddOrdinal(n), expected) << n;
}

TEST(ChatText, FilterReplacesEachListedWordIgnoringLetterCase) {
    EXPECT_EQ(FilteredText("BadBADbad", {"bad"}), "***");
    EXPECT_EQ(FilteredText("a badge, a cat", {"bad", "cat"}), "a *ge, a *");
    EXPECT_EQ(FilteredText("nothing here", {}), "nothing here");
    EXPECT_EQ(WordList("bad\r\n\nworse\n"), (std::vector<std::string>{"bad", "worse"}));
}

TEST(ChatText, MarkupIsRemoved) {
    const std::pair<const char*, const char*> cases[] = {
        {"<color=#FF0000>red</color> <b>bold</b>", "red bold"},
        {"<B>loud</B> <Size=300>big</SIZE>", "loud big"},
        // a tag rebuilt by removing another goes too
        {"<<b>b>x</b>", "x"},
        {"<sprite name=\"x\">ok", "ok"},
        // a value-carrying tag that never closes takes the rest with it
        {"keep <size=9 and the rest", "keep "},
        {"a < b and c > d", "a < b and c > d"},
        {"plain", "plain"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(RemoveRichText(text), expected) << text;
}

TEST(ChatText, UserMessageEnvelope) {
    ChatMessageEnvelope normal = ReadChatMessageEnvelope("normal_ABC_3_1700000000@<b>3rd</b> Knight : hello: there");
    EXPECT_EQ(normal.kind, ChatMessageEnvelope::Kind::Normal);
    EXPECT_EQ(normal.head, (std::vector<std::string>{"normal", "ABC", "3", "1700000000"}));
    EXPECT_EQ(normal.name, "<b>3rd</b> Knight ");
    // a colon typed inside the words vanishes, the words around it join
    EXPECT_EQ(normal.words, " hello there");
    EXPECT_EQ(normal.fallback, "<b>3rd</b> Knight : hello there");

    EXPECT_EQ(ReadChatMessageEnvelope("no separators").kind, ChatMessageEnvelope::Kind::Plain);
    EXPECT_EQ(ReadChatMessageEnvelope("a@b").kind, ChatMessageEnvelope::Kind::Plain);
    EXPECT_EQ(ReadChatMessageEnvelope("summon_Knight_weapon_17@t:message").kind, ChatMessageEnvelope::Kind::Summon);
    EXPECT_EQ(ReadChatMessageEnvelope("summon_Knight_weapon@t:message").kind, ChatMessageEnvelope::Kind::Other);
    EXPECT_EQ(ReadChatMessageEnvelope("merge_Knight_rune_atk_07@t:message").kind, ChatMessageEnvelope::Kind::Merge);
    EXPECT_EQ(ReadChatMessageEnvelope("raid_Knight_0_1234@t:message").kind, ChatMessageEnvelope::Kind::Raid);
    EXPECT_EQ(ReadChatMessageEnvelope("raid_Knight_0@t:message").kind, ChatMessageEnvelope::Kind::Other);
    // the full-width colon separates as well
    EXPECT_EQ(ReadChatMessageEnvelope("x@name\xEF\xBC\x9Awords").words, "words");
}

TEST(ChatText, GuildLineAgeRoundsHalfToEven) {
    const int64_t now = 1'700'000'000;
    EXPECT_EQ(AgeHours(now, now - 90 * 60), 2);
    EXPECT_EQ(AgeHours(now, now - 30 * 60), 0);
    EXPECT_EQ(AgeHours(now, now - 150 * 60), 2);
    EXPECT_EQ(AgeHours(now, now - 36 * 3600), 36);
}

TEST(ChatText, SystemLinesNameTheStampedHostAndKeepScoresAsSent) {
    // score and position lines stay as sent: their readers compare field 1 with the publisher
    EXPECT_EQ(SystemLine("system_raid_score_0_H_1", "REAL", "FORGED@1000"), "FORGED@1000");
    EXPECT_EQ(SystemLine("system_raid_position_0_H_1", "REAL", "FORGED@(1.00, 0.00, 2.00)"), "FORGED@(1.00, 0.00, 2.00)");
    EXPECT_EQ(SystemLine("system_raid_list_01", "HOST", "4321@FORGED@3@200"), "4321@HOST@3@200");
    EXPECT_EQ(SystemLine("system_raid_info_0_H_1", "X", "floor_change_to@5"), "floor_change_to@5");
    // a line break inside a text never makes a second line
    EXPECT_EQ(SystemLine("system_raid_score_0_H_1", "REAL", "A@1\nB@999"), "A@1 B@999");
}

TEST(ChatText, WelcomeFieldsAsFarAsTheTextGoes) {
    Welcome full = ReadWelcome("welcome_from_ID@Knight@class_01@weapon_02@cb@cw@aura_01@3@title_a@Orb_05");
    EXPECT_EQ(full.nickname, "Knight");
    EXPECT_EQ(full.weaponId, "weapon_02");
    EXPECT_TRUE(full.hasWing);
    EXPECT_EQ(full.wing, 3);
    EXPECT_EQ(full.orb, "Orb_05");
    Welcome shortOne = ReadWelcome("welcome_from_ID@Knight@class_01@weapon_02@cb");
    EXPECT_TRUE(shortOne.hasCostumeBody);
    EXPECT_FALSE(shortOne.hasCostumeWeapon);
    EXPECT_FALSE(shortOne.hasWing);
    EXPECT_FALSE(ReadWelcome("welcome_from_ID@K@c@w@@@@notanumber").hasWing);
}

} // namespace
