/*
 * Types into one input field through the event system and checks what it keeps, shows and reports.
 * The fixture builds a field whose image takes the tap and whose child label shows the text, and
 * it collects the onEndEdit values in `ended`. Typed text reaches the field only while it has
 * focus, so the tests tap it before sending text. SetText needs no focus but goes through the same
 * limit and filters.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/WidgetDump.h"
#include "support/UiTouch.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class InputFieldTest : public testsupport::TestWorld {
protected:
    InputFieldTest() {
        canvas = &uitest::MakeCanvas("Popup Canvas");
        auto& rt = uitest::MakePanel(canvas->gameObject(), "Nickname", {0, 0}, {600, 80});
        rt.gameObject().AddComponent<Image>();
        auto& label = uitest::MakePanel(rt.gameObject(), "Text", {0, 0}, {600, 80});
        text = &label.gameObject().AddComponent<Text>();
        field = &rt.gameObject().AddComponent<InputField>();
        field->textComponent = text;
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    }
    // The field ends its edit as the world shuts down: shut it down while `ended` still exists.
    ~InputFieldTest() override { engine.reset(); }
    void Focus() { testsupport::Tap(field->gameObject()); }

    Canvas* canvas;
    Text* text;
    InputField* field;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TheLimitCountsCharactersNotBytes) {
    struct Case {
        int limit;
        const char* typed;
        const char* kept;
    };
    // Each Hangul syllable here takes three bytes in UTF-8 and each emoji four, so three syllables
    // keep nine bytes. The unfinished sequence E2 82 is kept as it came, and a limit of 0 means no
    // limit.
    for (Case c : {Case{5, "abcdefg", "abcde"}, Case{3, "한글입니다", "한글입"}, Case{2, "😀😀😀", "😀😀"},
                   Case{4, "ab\xE2\x82", "ab\xE2\x82"}, Case{0, "no limit at all", "no limit at all"}}) {
        field->characterLimit = c.limit;
        field->SetText("");
        Focus();
        EventSystem::current()->SendText(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
        EXPECT_EQ(text->text, c.kept);
    }
    field->characterLimit = 3;
    field->SetText("가나다라마");
    EXPECT_EQ(field->text(), "가나다") << "text set from code obeys the limit too";
    field->Backspace();
    EXPECT_EQ(field->text(), "가나") << "backspace removes one whole character";
}

TEST_F(InputFieldTest, ContentTypesFilterWhatIsTyped) {
    using CT = InputField::ContentType;
    struct Case {
        CT type;
        const char* typed;
        const char* kept;
    };
    // A minus counts only at the start and a decimal point only once: "-12-3a4" loses its second
    // minus and its letter. Pin drops the minus but keeps the leading zero.
    for (Case c : {Case{CT::IntegerNumber, "-12-3a4", "-1234"}, Case{CT::DecimalNumber, "1.2.5x", "1.25"},
                   Case{CT::Alphanumeric, "ab_12 한", "ab12"}, Case{CT::Pin, "-0421", "0421"},
                   Case{CT::Standard, "line\nbreak\ttab", "linebreaktab"}}) {
        field->contentType = c.type;
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
    }
    field->contentType = CT::Password;
    field->SetText("비밀pw");
    // Four characters but eight bytes, 3 + 3 + 1 + 1.
    EXPECT_EQ(text->text, "****") << "one star per character";
}

TEST_F(InputFieldTest, TypedMarkupIsShownAsTyped) {
    // Rich text starts on, so the field itself has to turn it off; otherwise the tags would be
    // taken as markup and vanish from the display.
    text->richText = true;
    Focus();
    EventSystem::current()->SendText("<color=red>Me</color>");
    EXPECT_FALSE(text->richText);
    EXPECT_EQ(text->displayText(), "<color=red>Me</color>");
    EXPECT_NE(DumpCanvas(*canvas).find(R"(input "<color=red>Me</color>")"), std::string::npos);
}

TEST_F(InputFieldTest, FocusAndTheEndOfAnEditAreToldOnce) {
    EventSystem::Ensure().SendText("ignored");
    EXPECT_EQ(field->text(), "") << "nothing is typed into a field that is not focused";
    Focus();
    EXPECT_TRUE(field->isFocused());
    EventSystem::current()->SendText("knight");
    testsupport::TapAt({100, 100}); // elsewhere
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "knight");
    testsupport::TapAt({100, 100});
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, ReturnSubmitsAndEscapeGivesUpTheEdit) {
    std::vector<std::string> submitted;
    field->onSubmit.AddListener([&](const std::string& s) { submitted.push_back(s); });
    field->SetText("old");
    Focus();
    // Focusing keeps the old text and typing appends to it, so "old" becomes "older".
    EventSystem::current()->SendText("er");
    Input::InjectKey(KeyCode::Return, true);
    Frame();
    Input::InjectKey(KeyCode::Return, false);
    EXPECT_EQ(submitted, std::vector<std::string>{"older"});
    EXPECT_EQ(ended, std::vector<std::string>{"older"});
    EXPECT_FALSE(field->isFocused());

    Focus();
    EventSystem::current()->SendText("!!");
    Input::InjectKey(KeyCode::Escape, true);
    Frame();
    // Escape drops "!!" and brings back the text the field had when this edit began.
    EXPECT_EQ(field->text(), "older");
    EXPECT_EQ(ended.back(), "older");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, AReadOnlyOrNonInteractableFieldTakesNoText) {
    field->readOnly = true;
    Focus();
    EventSystem::current()->SendText("x");
    EXPECT_EQ(field->text(), "");
    field->readOnly = false;
    // Ends any focus left from the read-only half, so the next check is about the tap on the
    // disabled field.
    testsupport::TapAt({100, 100});
    field->SetInteractable(false);
    Focus();
    EXPECT_FALSE(field->isFocused());
}

} // namespace
