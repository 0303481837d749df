/*
 * Turns raw chat text into fields and display-ready strings, and prepares text for sending. A
 * player line is cut at "@" and colons into head, name and words, and the head is cut again at "_"
 * to pick its kind; welcome and system lines are cut at "@" alone and read by position. Markup
 * removal and the word filter share one search that ignores the case of A-Z. Nothing is kept
 * between calls except constant tag tables, so the functions can be called in any order.
 */
#include "game/chat/ChatText.h"

#include <algorithm>
#include <cstdlib>

#include "game/shell/Numbers.h"

namespace game::chattext {

namespace {

constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A"; // U+FF1A

// Folds ASCII only, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// unchanged.
char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// The first place at or after `from` where `needle` occurs, letter case of A-Z ignored; npos when none.
size_t FindFolded(std::string_view text, std::string_view needle, size_t from = 0) {
    // An empty needle must count as not found: it would match everywhere, and the loops that
    // resume at the match plus the needle's length would never advance.
    if (needle.empty() || needle.size() > text.size()) return std::string_view::npos;
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && Lower(text[i + k]) == Lower(needle[k])) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

// Makes one pass from left to right and does not look again at text joined by a removal;
// RemoveRichText repeats its passes for that.
std::string RemoveAll(std::string text, std::string_view needle) {
    std::string out;
    size_t from = 0;
    for (size_t at; (at = FindFolded(text, needle, from)) != std::string::npos; from = at + needle.size())
        out.append(text, from, at - from);
    out.append(text, from);
    return out;
}

} // namespace

const std::vector<std::string_view>& RichText() {
    static const std::vector<std::string_view> tags{"b", "i", "u", "s", "sup", "sub", "allcaps", "smallcaps", "uppercase"};
    return tags;
}

// A name is matched together with the "=" right after it, so "a" does not cover "<a href=" and the
// two-word forms need entries of their own.
const std::vector<std::string_view>& RichTextDynamic() {
    static const std::vector<std::string_view> tags{
        "color", "a", "a href", "align", "size", "cspace", "font", "indent", "line-height", "line-indent",
        "link", "margin", "margin-left", "margin-right", "mark", "mspace", "noparse", "nobr", "page", "pos",
        "space", "sprite index", "sprite name", "sprite", "style", "voffset", "width"};
    return tags;
}

// Drops the opening tag with its value, then the bare and closing forms: "<size=20>Hi</size>"
// becomes "Hi".
std::string RemoveRichTextDynamicTag(std::string text, std::string_view tag) {
    const std::string open = "<" + std::string(tag) + "=";
    std::string out;
    size_t from = 0;
    for (size_t at; (at = FindFolded(text, open, from)) != std::string::npos;) {
        out.append(text, from, at - from);
        const size_t close = text.find('>', at + open.size());
        if (close == std::string::npos) {
            from = text.size(); // no end to the tag: the rest goes with it
            break;
        }
        from = close + 1;
    }
    out.append(text, std::min(from, text.size()));
    out = RemoveAll(std::move(out), "</" + std::string(tag) + ">");
    out = RemoveAll(std::move(out), "<" + std::string(tag) + ">");
    return RemoveAll(std::move(out), "</" + std::string(tag) + ">");
}

std::string RemoveRichTextTag(std::string text, std::string_view tag, bool isStart) {
    return RemoveAll(std::move(text), (isStart ? "<" : "</") + std::string(tag) + ">");
}

std::string RemoveRichText(std::string_view input) {
    std::string text(input);
    // each pass only shortens the text, so this ends
    for (;;) {
        // Removing a tag can join its neighbours into a new one: "<<b>b>x" becomes "<b>x" after
        // the first pass and "x" after the second. Only a pass that changes nothing ends the loop.
        std::string before = text;
        for (auto tag : RichTextDynamic()) text = RemoveRichTextDynamicTag(std::move(text), tag);
        for (auto tag : RichText()) {
            text = RemoveRichTextTag(std::move(text), tag, true);
            text = RemoveRichTextTag(std::move(text), tag, false);
        }
        if (text == before) return text;
    }
}

std::string AddOrdinal(std::int64_t n) {
    std::string out = std::to_string(n);
    if (n <= 0) return out;
    // The teens are tested before the last digit: 111 gives "111th", while 121 falls through to
    // "121st".
    switch (n % 100) {
    case 11:
    case 12:
    case 13: return out + "th";
    default: break;
    }
    switch (n % 10) {
    case 1: return out + "st";
    case 2: return out + "nd";
    case 3: return out + "rd";
    default: return out + "th";
    }
}

// Each match becomes a single "*", whatever its length. Words apply in list order to the result so
// far: with "ab" listed before "abc", the text "abc" turns into "*c" and the second word finds
// nothing.
std::string FilteredText(std::string_view input, const std::vector<std::string>& words) {
    std::string text(input);
    for (const auto& word : words) {
        if (word.empty()) continue;
        std::string out;
        size_t from = 0;
        for (size_t at; (at = FindFolded(text, word, from)) != std::string::npos; from = at + word.size()) {
            out.append(text, from, at - from);
            out += '*';
        }
        out.append(text, from);
        text = std::move(out);
    }
    return text;
}

// Accepts both LF and CRLF line ends. Lines are not trimmed otherwise, so a trailing space is part
// of the word.
std::vector<std::string> WordList(std::string_view resource) {
    std::vector<std::string> out;
    for (auto& line : Split(resource, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(std::move(line));
    }
    return out;
}

// Returns one piece more than there are separators, empty ones included, so even an empty text
// gives one piece and element 0 can be read unchecked.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string_view::npos; from = at + 1)
        out.emplace_back(text.substr(from, at - from));
    out.emplace_back(text.substr(from));
    return out;
}

std::vector<std::string> SplitParts(std::string_view text) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '@' || text[i] == ':') {
            out.emplace_back();
            // Compares whole UTF-8 sequences; near the end of the text compare() shortens the
            // range itself, so no bounds check is needed.
            ++i;
        } else if (text.compare(i, kFullWidthColon.size(), kFullWidthColon) == 0) {
            out.emplace_back();
            i += kFullWidthColon.size();
        } else {
            out.back() += text[i++];
        }
    }
    return out;
}

// Logs are joined by line breaks, so a break inside a message would make it count as two lines.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return out;
}

ChatMessageEnvelope ReadChatMessageEnvelope(std::string_view text) {
    ChatMessageEnvelope m;
    // Colons separate parts too, so "a:b:c" would reach three parts without being an envelope; the
    // "@" is required first.
    if (text.find('@') == std::string_view::npos) return m;
    const std::vector<std::string> parts = SplitParts(text);
    if (parts.size() < 3) return m;
    m.name = parts[1];
    for (size_t i = 2; i < parts.size(); ++i) m.words += parts[i];
    m.fallback = m.name + ":" + m.words;
    m.head = Split(parts[0], '_');
    const std::string& head = parts[0];
    auto begins = [&](std::string_view word) { return head.rfind(word, 0) == 0; };
    // The piece count is checked here so that code handling a Summon, Merge or Raid can index the
    // head up to that count. A normal head is accepted with any number of pieces.
    if (begins("summon")) m.kind = m.head.size() == 4 ? ChatMessageEnvelope::Kind::Summon : ChatMessageEnvelope::Kind::Other;
    else if (begins("merge")) m.kind = m.head.size() == 5 ? ChatMessageEnvelope::Kind::Merge : ChatMessageEnvelope::Kind::Other;
    else if (begins("raid")) m.kind = m.head.size() == 4 ? ChatMessageEnvelope::Kind::Raid : ChatMessageEnvelope::Kind::Other;
    else if (begins("normal")) m.kind = ChatMessageEnvelope::Kind::Normal;
    else m.kind = ChatMessageEnvelope::Kind::Other;
    return m;
}

std::string NormalHead(std::string_view playerId, std::int32_t rankingPosition, std::int64_t unixSeconds) {
    return "normal_" + std::string(playerId) + "_" + std::to_string(rankingPosition) + "_" +
           std::to_string(static_cast<std::int32_t>(unixSeconds));
}

std::int64_t AgeHours(std::int64_t nowSeconds, std::int64_t sentSeconds) {
    // Both times are cut to whole minutes before subtracting, and the sign is dropped, so a
    // sender's clock running ahead still gives a positive age. 100 minutes is 1.67 hours and gives
    // 2.
    const std::int64_t minutes = std::llabs(nowSeconds / 60 - sentSeconds / 60);
    return static_cast<std::int64_t>(RoundHalfEven(static_cast<double>(minutes) / 60.0));
}

Welcome ReadWelcome(std::string_view text) {
    Welcome w;
    const std::vector<std::string> f = Split(text, '@');
    auto at = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
    w.nickname = at(1);
    w.classId = at(2);
    w.weaponId = at(3);
    // From here on, the flag tells a field that was not sent from one sent empty; the three fields
    // above just read as empty when missing.
    if ((w.hasCostumeBody = f.size() > 4)) w.costumeBody = f[4];
    if ((w.hasCostumeWeapon = f.size() > 5)) w.costumeWeapon = f[5];
    if ((w.hasAura = f.size() > 6)) w.aura = f[6];
    if (f.size() > 7) {
        // An unreadable number only leaves the wing unset; the fields after it are still read from
        // their own positions.
        if (auto wing = ParseInt32(f[7])) {
            w.hasWing = true;
            w.wing = *wing;
        }
    }
    if ((w.hasTitle = f.size() > 8)) w.titleKey = f[8];
    if ((w.hasOrb = f.size() > 9)) w.orb = f[9];
    return w;
}

std::string SystemLine(std::string_view channel, std::string_view sender, std::string_view input) {
    const std::string text = OneLine(input);
    // score and position lines stay as sent: their readers check field 1 against the publisher the
    // chat client hands over with each line, and pass over a line that names someone else
    if (channel.find("list") == std::string_view::npos) return text;
    const size_t field = 1;
    std::vector<std::string> f = Split(text, '@');
    if (f.size() <= field) return text;
    // On a list channel the sender passed in replaces whatever name the text carries: "a@Ann@3"
    // from "u7" becomes "a@u7@3". Other fields keep their positions.
    f[field] = std::string(sender);
    std::string out = f[0];
    for (size_t i = 1; i < f.size(); ++i) out += "@" + f[i];
    return out;
}

} // namespace game::chattext
