#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/Format.h"
#include "game/ui/main/UIViewBase.h"
#include "support/TestWorld.h"

namespace {

using engine::ui::Text;
using game::UIViewBase;

class CoolTimeTextTest : public testsupport::TestWorld {
protected:
    engine::SceneObject& button = engine::ui::CreateUiObject("Skill Button").gameObject();
    Text& first = engine::ui::CreateUiObject("Cool Time 1", &button).gameObject().AddComponent<Text>();
    Text& second = engine::ui::CreateUiObject("Cool Time 2", &button).gameObject().AddComponent<Text>();

    static std::string Expected(float time) { return game::Format("{0:0.0}", static_cast<double>(time)); }
};

TEST_F(CoolTimeTextTest, TheWordsAreTheTimeInTenthsAtEveryFrameAndAtEachRoundingEdge) {
    // A cool time running down frame by frame, then times on, just above and just below the edges
    // between tenths (where float steps and ties decide), asked in an order that jumps about.
    std::vector<float> times;
    for (float t = 2.5f; t > 0; t -= 1.0f / 60) times.push_back(t);
    for (float edge : {0.05f, 0.25f, 0.35f, 1.45f, 2.95f, 3.45f, 9.95f, 99.95f, 1234.55f}) {
        times.push_back(std::nextafter(edge, 100000.0f));
        times.push_back(edge);
        times.push_back(std::nextafter(edge, 0.0f));
        times.push_back(edge);
    }
    for (float t : {0.0f, 3.0f, 0.04f, 1e-7f, 0.0f, 7.0f, 7.0f, 1e7f, 12.34f}) times.push_back(t);
    for (size_t i = 0; i < times.size(); ++i) {
        const float t = times[i];
        UIViewBase::UpdateSkillCoolTimeText(&button, &first, t);
        EXPECT_EQ(first.text, Expected(t)) << "time " << t << " at step " << i;
        EXPECT_EQ(first.gameObject().activeSelf(), t != 0) << t;
        // A second label on its own times between the first one's: each keeps its own words.
        const float other = times[times.size() - 1 - i];
        UIViewBase::UpdateSkillCoolTimeText(&button, &second, other);
        EXPECT_EQ(second.text, Expected(other)) << "time " << other << " at step " << i;
    }
}

TEST_F(CoolTimeTextTest, ALabelWrittenOverElsewhereShowsItsTimeAgainAtTheNextCall) {
    // The skill's time between two calls stays the same or shows the same tenth, so only the write
    // itself can tell the label that its words are gone.
    struct Write {
        const char* what;
        std::function<void(Text&)> write;
    };
    const std::vector<Write> writes = {
        {"other words", [](Text& t) { t.SetText("Ready"); }},
        {"emptied", [](Text& t) { t.text = ""; }},
        {"added to", [](Text& t) { t.text += "s"; }},
        {"the same words", [](Text& t) { t.text = std::string(t.text); }},
        {"a copy of another label", [this](Text& t) { t.text = second.text; }},
    };
    for (const float time : {3.2f, 3.21f}) {
        for (const Write& w : writes) {
            UIViewBase::UpdateSkillCoolTimeText(&button, &first, 3.2f);
            UIViewBase::UpdateSkillCoolTimeText(&button, &second, 8.0f);
            w.write(first);
            UIViewBase::UpdateSkillCoolTimeText(&button, &first, time);
            EXPECT_EQ(first.text, "3.2") << w.what << ", then " << time;
            EXPECT_EQ(second.text, "8.0") << w.what << ": the other label is left as it was";
        }
    }
    // A label whose kept words were pushed out by many others is written again when it comes back.
    std::vector<Text*> many;
    for (int i = 0; i < 12; ++i) many.push_back(&engine::ui::CreateUiObject("Cool Time", &button).gameObject().AddComponent<Text>());
    UIViewBase::UpdateSkillCoolTimeText(&button, &first, 4.5f);
    for (Text* label : many) UIViewBase::UpdateSkillCoolTimeText(&button, label, 1.0f);
    first.SetText("");
    UIViewBase::UpdateSkillCoolTimeText(&button, &first, 4.5f);
    EXPECT_EQ(first.text, "4.5");
    for (Text* label : many) EXPECT_EQ(label->text, "1.0");
}

} // namespace
