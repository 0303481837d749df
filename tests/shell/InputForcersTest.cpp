/*
 * Checks two things that follow the widgets on screen: the count of live selectables, and whether
 * a text field is taking the keyboard. The tests build a small canvas tree on the world of the
 * fixture, then disable, hide, show or destroy parts of it and ask again after each step.
 */
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/CommonUtil.h"
#include "support/TestWorld.h"

namespace {

using engine::ui::Selectable;
using game::CommonUtil;

class InputForcersTest : public testsupport::TestWorld {};

TEST_F(InputForcersTest, TheSelectableCountFollowsWidgetsAsTheyComeAndGo) {
    // The world may already hold selectables, so later counts are compared with this one and not
    // with fixed numbers.
    const int start = Selectable::allSelectableCount();
    auto& canvas = engine::ui::CreateUiObject("Canvas").gameObject();
    canvas.AddComponent<engine::ui::Canvas>();
    auto& button = engine::ui::CreateUiObject("Button", &canvas).gameObject().AddComponent<engine::ui::Button>();
    auto& field = engine::ui::CreateUiObject("Field", &canvas).gameObject().AddComponent<engine::ui::InputField>();
    EXPECT_EQ(Selectable::allSelectableCount(), start + 2);
    button.SetEnabled(false);
    EXPECT_EQ(Selectable::allSelectableCount(), start + 1);
    // Hiding the canvas takes out the field as well. Showing it again brings back only the field,
    // because the button's own enabled flag is still off: start + 1, not start + 2.
    canvas.SetActive(false);
    EXPECT_EQ(Selectable::allSelectableCount(), start);
    canvas.SetActive(true);
    EXPECT_EQ(Selectable::allSelectableCount(), start + 1);
    engine::Destroy(&field.gameObject());
    Frame();
    EXPECT_EQ(Selectable::allSelectableCount(), start);
}

TEST_F(InputForcersTest, AFieldShownAfterTheFirstLookIsFound) {
    auto& canvas = engine::ui::CreateUiObject("Chat Canvas").gameObject();
    canvas.AddComponent<engine::ui::Canvas>();
    auto& holder = engine::ui::CreateUiObject("Chat", &canvas).gameObject();
    auto& field = engine::ui::CreateUiObject("ChatInput", &holder).gameObject().AddComponent<engine::ui::InputField>();
    holder.SetActive(false);
    // This first look finds no field on show. An answer remembered from it would make the check
    // after the field is shown and focused fail.
    EXPECT_FALSE(CommonUtil::IsInputForcers());
    holder.SetActive(true);
    field.ActivateInputField();
    EXPECT_TRUE(CommonUtil::IsInputForcers());
    holder.SetActive(false); // a hidden field takes no keys, even with the focus it had
    EXPECT_FALSE(CommonUtil::IsInputForcers());
}

} // namespace
