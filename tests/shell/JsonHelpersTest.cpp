/*
 * Checks small helpers for JSON text, enum values, maps with two keys, shuffled lists and object
 * references. Most tests are plain calls on literal input with no engine world; only the last one
 * uses the fixture, because it creates and destroys scene objects.
 */
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/JsonHelpers.h"
#include "support/TestWorld.h"

using namespace game;

TEST(JsonFormatterTest, IndentsObjectsAndArrays) {
    EXPECT_EQ(JsonFormatter::FormatJson(R"({"a":[1,2]})"), "{\n    \"a\": [\n        1,\n        2\n    ]\n}");
}

TEST(JsonFormatterTest, EscapedQuotesStayInsideTheString) {
    // \" does not end the string; a string ending in \\ does end
    EXPECT_EQ(JsonFormatter::FormatJson(R"({"k":"a\",b"})"), "{\n    \"k\": \"a\\\",b\"\n}");
    EXPECT_EQ(JsonFormatter::FormatJson(R"({"k":"a\\","j":1})"), "{\n    \"k\": \"a\\\\\",\n    \"j\": 1\n}");
}

TEST(EnumHelperTest, ParsesNamesAndDefinedNumbers) {
    struct Case {
        const char* text;
        ProjectType expected;
    };
    // A name must match in case, and a number must belong to a defined value; spaces around it are
    // ignored, so " 2 " gives LiveServer_Qa. Anything else, such as "99" or an empty text, gives
    // the fallback.
    for (Case c : {Case{"LiveServer_Qa", ProjectType::LiveServer_Qa}, Case{"1", ProjectType::DevServer_QA},
                   Case{" 2 ", ProjectType::LiveServer_Qa}, Case{"99", ProjectType::DevServer_Dev},
                   Case{"liveserver_qa", ProjectType::DevServer_Dev}, Case{"", ProjectType::DevServer_Dev}})
        EXPECT_EQ(EnumHelper::Parse(std::string_view(c.text), ProjectType::DevServer_Dev), c.expected) << c.text;
    // The fallback differs from the expected value, so the 3 must really have been converted. On
    // the next line -1 is no defined value and the fallback comes back.
    EXPECT_EQ(EnumHelper::Parse(3, ProjectType::DevServer_Dev), ProjectType::LiveServer_Live);
    EXPECT_EQ(EnumHelper::Parse(-1, ProjectType::LiveServer_Live), ProjectType::LiveServer_Live);
}

TEST(MultiKeyDictionaryTest, IndexingAddsContainsKeyDoesNot) {
    MultiKeyDictionary<int, std::string, int> d;
    EXPECT_FALSE(d.ContainsKey(1, "a"));
    EXPECT_TRUE(d.empty());
    // Reading through the index inserts an empty inner map for key 1, which is why the size is 1
    // before any value is stored.
    EXPECT_TRUE(d[1].empty());
    EXPECT_EQ(d.size(), 1u);
    d[1]["a"] = 5;
    EXPECT_TRUE(d.ContainsKey(1, "a"));
}

TEST(ShuffleTest, KeepsTheElementsAndDrawsNewOrders) {
    // A fixed seed makes both shuffles repeat from run to run, so the comparison of the two orders
    // cannot fail by chance.
    engine::Random::InitState(3);
    EXPECT_TRUE(ListExtensions::Shuffle(std::vector<int>{}).empty());
    std::vector<int> in{1, 2, 3, 4, 5, 6, 7, 8};
    auto a = ListExtensions::Shuffle(in);
    auto b = ListExtensions::Shuffle(in);
    EXPECT_NE(a, b);
    // Sorting undoes the shuffle; equality with the input then shows that no element was lost or
    // doubled and that the input itself kept its order.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, in);
}

TEST(JsonUtilityArraysTest, WrapsAndUnwrapsItems) {
    std::string text = JsonUtilityArrays::ToJson(std::vector<int>{1, 2});
    EXPECT_EQ(text, R"({"Items":[1,2]})");
    EXPECT_EQ(*JsonUtilityArrays::FromJson<int>(text), (std::vector<int>{1, 2}));
    // An item of the wrong type gives no result at all, not a shorter list, and broken text does
    // the same without throwing.
    EXPECT_FALSE(JsonUtilityArrays::FromJson<int>(R"({"Items":["x"]})"));
    EXPECT_FALSE(JsonUtilityArrays::FromJson<int>("garbage"));
}

class CommonUtilObjTest : public testsupport::TestWorld {};

TEST_F(CommonUtilObjTest, ObjectDestroyedIsNoneAtOnce) {
    auto& kept = engine::SceneObject::Create("kept");
    engine::Ref<engine::SceneObject> keptRef(kept);
    engine::Ref<engine::SceneObject> goneRef(engine::SceneObject::Create("gone"));
    // No frame runs after this, so Obj must already treat the object as gone within the frame that
    // destroyed it.
    engine::Destroy(*goneRef);
    EXPECT_EQ(CommonUtil::Obj(keptRef), &kept);
    EXPECT_EQ(CommonUtil::Obj(goneRef), nullptr);
    EXPECT_EQ(CommonUtil::Obj(engine::Ref<engine::SceneObject>()), nullptr);
}
