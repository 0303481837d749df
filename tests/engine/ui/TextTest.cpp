/*
 * Checks the stripping of style tags and the change count of a label's text, on plain Text objects
 * without a scene or frames.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Text.h"

namespace {

using engine::ui::StripStyleTags;

TEST(TextTest, StyleTagsAreTakenOutWhateverTheirCaseAndOtherMarkupStays) {
    // the battle's damage numbers write their tier label in capital tags
    EXPECT_EQ(StripStyleTags("<SIZE=38>Critical</SIZE>\n1.50A"), "Critical\n1.50A");
    EXPECT_EQ(StripStyleTags("<b>bold</B> <Color=#ff0000>red</color>"), "bold red");
    // A tag name has to match whole: sizes is not size, and a lone < is plain text.
    EXPECT_EQ(StripStyleTags("<sizes=3> a < b <unknown>"), "<sizes=3> a < b <unknown>");
    engine::ui::Text plain;
    plain.text = "<SIZE=38>x</SIZE>";
    EXPECT_EQ(plain.displayText(), "<SIZE=38>x</SIZE>") << "markup shows as typed without rich text";
}

TEST(TextTest, TheChangeCountMovesOnEveryWriteOfOtherContentAndOnNoOther) {
    engine::ui::Text label, other;
    other.text = "abc";
    struct Write {
        const char* what;
        std::function<void()> write;
        bool moved;
    };
    // The writes run in this order on one label, so a row's outcome depends on the content left by
    // the rows before it: after "abd" and "!" the label holds "abd!", so taking "abc" from the
    // other label is a change. Moving a row alters what later ones should expect.
    const std::vector<Write> writes = {
        {"a text", [&] { label.text = "abc"; }, true},
        {"the same text", [&] { label.text = std::string("abc"); }, false},
        {"the same through SetText", [&] { label.SetText("abc"); }, false},
        {"another through SetText", [&] { label.SetText("abd"); }, true},
        {"nothing added", [&] { label.text += ""; }, false},
        {"something added", [&] { label.text += "!"; }, true},
        {"another label's text", [&] { label.text = other.text; }, true},
        {"that text again", [&] { label.text = other.text; }, false},
        {"a view", [&] { label.text = std::string_view("ab"); }, true},
        {"emptied", [&] { label.text = ""; }, true},
        {"emptied again", [&] { label.text = ""; }, false},
    };
    for (const Write& w : writes) {
        // Compared by difference, so a write may move the count by any step.
        const uint64_t before = label.text.changes();
        w.write();
        EXPECT_EQ(label.text.changes() != before, w.moved) << w.what;
    }
    EXPECT_EQ(other.text, "abc") << "a label's count and content are its own";
}

} // namespace
