// The chat's text forms and text helpers: the "@"-separated envelope of player messages and notices,
// the raid rooms' system messages, the word filter, the markup stripper and the English ordinal. Pure
// functions, shared by the chat client, the guild texts and the server.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::chattext {

/// The tags without a value, and those that carry one ("<color=...>").
const std::vector<std::string_view>& RichText();
const std::vector<std::string_view>& RichTextDynamic();

/// Removes every tag of the two lists, opening and closing, in any letter case, until none is left
/// (a tag rebuilt by a removal goes too). A value-carrying tag with no ">" after it cuts the text there.
std::string RemoveRichText(std::string_view text);
/// Removes "<tag=...>" (up to and including the next ">"), "</tag>", "<tag>" and "</tag>" once over.
std::string RemoveRichTextDynamicTag(std::string text, std::string_view tag);
/// Removes "<tag>" when isStart, else "</tag>".
std::string RemoveRichTextTag(std::string text, std::string_view tag, bool isStart);

/// n followed by "st", "nd", "rd" or "th"; n <= 0 gives n alone.
std::string AddOrdinal(std::int64_t n);

/// Each word of the list, in order, replaced wherever it occurs (letter case of A-Z ignored) by one "*".
std::string FilteredText(std::string_view text, const std::vector<std::string>& words);
/// The lines of a word-list resource ("\n" or "\r\n"), empty lines dropped.
std::vector<std::string> WordList(std::string_view resource);

std::vector<std::string> Split(std::string_view text, char separator);
/// Splits at "@", ":" and the full-width colon.
std::vector<std::string> SplitParts(std::string_view text);
/// The text with line breaks turned into blanks: a received text never adds a line to a log.
std::string OneLine(std::string_view text);

/// A message on a user channel (main, sub, guild, ingame), read from its text: head "@" body.
struct ChatMessageEnvelope {
    enum class Kind { Plain, Other, Normal, Summon, Merge, Raid };
    Kind kind = Kind::Plain;
    /// The head's fields, split at "_" (kind word first).
    std::vector<std::string> head;
    /// Part 1, the body up to its first colon: the sender's decorated name as the sender wrote it.
    std::string name;
    /// Parts 2, 3, ... joined directly: a colon typed inside the words vanishes.
    std::string words;
    /// The body as part 1 + ":" + the words (the fallback line).
    std::string fallback;
};
ChatMessageEnvelope ReadChatMessageEnvelope(std::string_view text);

/// The head of a normal message: "normal_" + player id + "_" + ranking position + "_" + unix seconds.
std::string NormalHead(std::string_view playerId, std::int32_t rankingPosition, std::int64_t unixSeconds);
/// The guild lines' age: the hours between the two times in whole minutes, rounded half to even; 0 for
/// under one hour.
std::int64_t AgeHours(std::int64_t nowSeconds, std::int64_t sentSeconds);

/// A welcome on a raid room's info channel: "welcome_from_" + id, then nickname, class, weapon, costume
/// body, costume weapon, aura, wing index, title key and main orb, "@"-separated.
struct Welcome {
    std::string nickname, classId, weaponId, costumeBody, costumeWeapon, aura, titleKey, orb;
    bool hasCostumeBody = false, hasCostumeWeapon = false, hasAura = false, hasWing = false, hasTitle = false,
         hasOrb = false;
    std::int32_t wing = -1;
};
/// The fields of a welcome text; the first three always, later ones only when the text has them.
Welcome ReadWelcome(std::string_view text);

/// A line of a raid room's system channel as the log keeps it, on one line: the room announcement's
/// host (field 1) is the stamped sender, whatever the text says; other lines are kept as sent.
std::string SystemLine(std::string_view channel, std::string_view sender, std::string_view text);

} // namespace game::chattext
