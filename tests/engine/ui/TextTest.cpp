#include <gtest/gtest.h>

#include "engine/ui/Text.h"

namespace {

using engine::ui::StripStyleTags;

TEST(TextTest, StyleTagsAreTakenOutWhateverTheirCaseAndOtherMarkupStays) {
    // the battle's damage numbers write their tier label in capital tags
    EXPECT_EQ(StripStyleTags("<SIZE=38>Critical</SIZE>\n1.50A"), "Critical\n1.50A");
    EXPECT_EQ(StripStyleTags("<b>bold</B> <Color=#ff0000>red</color>"), "bold red");
    EXPECT_EQ(StripStyleTags("<sizes=3> a < b <unknown>"), "<sizes=3> a < b <unknown>");
    engine::ui::Text plain;
    plain.text = "<SIZE=38>x</SIZE>";
    EXPECT_EQ(plain.displayText(), "<SIZE=38>x</SIZE>") << "markup shows as typed without rich text";
}

} // namespace
