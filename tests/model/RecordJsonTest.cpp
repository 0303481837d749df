#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/model/RecordText.h"

namespace game {
namespace {

enum class Flavour { None = 0, Sweet = 1, Sour = 2 };
HALBERD_ENUM_NAMES(Flavour, None, Sweet, Sour)

struct Inner : ModelBase {
    std::string Name = "inner";
    int32_t Count = 0;
};
HALBERD_RECORD(Inner, Name, Count)

struct Sample : ModelBase {
    std::string Text = "t";
    std::optional<std::string> MaybeText;
    int32_t Int = 1;
    int64_t Long = 2;
    uint32_t Unsigned = 3;
    float Single = 0.1f;
    double Double = 0.2;
    bool Flag = false;
    BigInteger Big = BigInteger(7);
    Flavour Taste = Flavour::Sweet;
    Flavour NamedTaste = Flavour::Sour;
    std::vector<int32_t> Numbers;
    std::array<float, 3> Fixed{};
    Inner Nested;
    std::vector<Inner> Rows;
    std::shared_ptr<Inner> Optional;
    int32_t notInJson = 5;
};
HALBERD_RECORD_WITH(Sample, HALBERD_FIELDS(Text, MaybeText, Int, Long, Unsigned, Single, Double, Flag, Big, Taste),
                    HALBERD_FIELD(NamedTaste).ByName(),
                    HALBERD_FIELDS(Numbers, Fixed, Nested, Rows, Optional))

// A balance row: the document gives texts under the property names, the fields keep the parsed values.
struct Row : ModelBase {
    Flavour Type = Flavour::None;
    double Multiple = 0;
    int32_t Base = 0;
    bool Need = false;
    BigInteger Cost;
    Inner Item;
};
HALBERD_RECORD_WITH(Row, HALBERD_FIELDS(Type, Multiple, Base), record::Parsed("TypeName", &R::Type),
                    record::Parsed("MultipleValue", &R::Multiple), record::Parsed("BaseValue", &R::Base),
                    record::Parsed("NeedValue", &R::Need), record::Parsed("CostValue", &R::Cost),
                    record::Setter("itemCount", [](R& r, int32_t v) { r.Item.Count = v; }))

struct Derived : Inner {
    bool Extra = false;
};
HALBERD_RECORD_WITH(Derived, record::Base<Inner>(), HALBERD_FIELD(Extra).Key("extra"))

TEST(RecordJson, WritesFieldsInTableOrderWithTheirKinds) {
    Sample s;
    s.Numbers = {1, 2};
    EXPECT_EQ(ToJson(s),
              R"({"Text":"t","MaybeText":null,"Int":1,"Long":2,"Unsigned":3,"Single":0.1,"Double":0.2,"Flag":false,)"
              R"("Big":"7","Taste":1,"NamedTaste":"Sour","Numbers":[1,2],"Fixed":[0.0,0.0,0.0],)"
              R"("Nested":{"Name":"inner","Count":0},"Rows":[],"Optional":null})");
}

TEST(RecordJson, RoundTripGivesBackEveryField) {
    Sample s;
    s.Text = "héllo \"q\"";
    s.MaybeText = "";
    s.Int = std::numeric_limits<int32_t>::min();
    s.Long = std::numeric_limits<int64_t>::max();
    s.Unsigned = std::numeric_limits<uint32_t>::max();
    s.Single = 3.4028235e38f;
    s.Double = -1.2345678901234567e-300;
    s.Flag = true;
    s.Big = *BigInteger::Parse("123456789012345678901234567890");
    s.Taste = Flavour::Sour;
    s.NamedTaste = Flavour::None;
    s.Numbers = {5, -6};
    s.Fixed = {1.5f, std::numeric_limits<float>::infinity(), 0.3f};
    s.Nested.Count = 9;
    s.Rows = {Inner{{}, "a", 1}, Inner{{}, "b", 2}};
    s.Optional = std::make_shared<Inner>();
    s.Optional->Name = "opt";

    Sample back;
    back.notInJson = 6;
    ASSERT_TRUE(FromJson(back, ToJson(s)).ok());
    EXPECT_EQ(ToJson(back), ToJson(s));
    EXPECT_EQ(back.Single, s.Single);
    EXPECT_EQ(back.Double, s.Double);
    EXPECT_TRUE(std::isinf(back.Fixed[1]));
    EXPECT_EQ(back.notInJson, 6);
    ASSERT_TRUE(back.Optional);
    EXPECT_EQ(back.Optional->Name, "opt");
}

// The text writer prints without the tree; what it prints must be the tree's dump, byte for byte.
struct Twice : ModelBase {
    int32_t First = 1;
    int32_t Second = 2;
};
HALBERD_RECORD_WITH(Twice, HALBERD_FIELD(First), HALBERD_FIELD(Second).Key("First"))

struct Holder : ModelBase {
    std::map<std::string, Sample> ByName;
    std::vector<std::shared_ptr<Sample>> List;
    std::optional<Twice> Clash;
    Json Free;
};
HALBERD_RECORD(Holder, ByName, List, Clash, Free)

TEST(RecordJson, TheTextIsTheTreesDumpByteForByte) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Sample> cases(8);
    cases[1].Text = "héllo \"q\" \\ back\nline\ttab\x01\x1f\x7f 😀 ünï";
    cases[1].MaybeText = "";
    cases[2].Single = std::nanf("");
    cases[2].Double = -std::numeric_limits<double>::infinity();
    cases[2].Fixed = {inf, -inf, -0.0f};
    cases[3].Int = std::numeric_limits<int32_t>::min();
    cases[3].Long = std::numeric_limits<int64_t>::min();
    cases[3].Unsigned = std::numeric_limits<uint32_t>::max();
    cases[3].Double = 1e300;
    cases[3].Single = 1e-45f;
    cases[4].Double = 100.0;
    cases[4].Single = 0.3f;
    cases[4].Big = *BigInteger::Parse("-123456789012345678901234567890");
    cases[5].Taste = static_cast<Flavour>(9);
    cases[5].NamedTaste = Flavour::None;
    cases[5].Numbers = {0, -1, 2147483647};
    cases[6].Rows = {Inner{{}, "a\u0000b", 1}, Inner{{}, "", -2}};
    cases[6].Optional = std::make_shared<Inner>();
    cases[7].Nested.Name = std::string("\0", 1);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(ToJsonText(cases[i]), ToJson(cases[i])) << i;

    Holder holder;
    holder.ByName = {{"z", cases[1]}, {"a\"b", cases[2]}, {"", cases[0]}};
    holder.List = {std::make_shared<Sample>(cases[3]), nullptr};
    holder.Clash = Twice{};
    holder.Free = Json::parse(R"({"b":[1,2.5,"x"],"a":{"n":null,"t":true}})");
    EXPECT_EQ(ToJsonText(holder), ToJson(holder));
    EXPECT_EQ(ToJsonText(Twice{}), R"({"First":2})") << "a key written twice keeps its first place and last value";
    EXPECT_EQ(ToJsonText(Holder{}), ToJson(Holder{}));

    Sample broken;
    broken.Text = "\xff\xfe";
    EXPECT_THROW(ToJson(broken), Json::exception);
    EXPECT_THROW(ToJsonText(broken), Json::exception) << "text that is not UTF-8 is refused as before";
}

TEST(RecordJson, EmptyObjectKeepsEverythingAndUnknownKeysAreIgnored) {
    Sample s;
    s.Int = 42;
    std::string before = ToJson(s);
    EXPECT_TRUE(FromJson(s, "{}").ok());
    EXPECT_TRUE(FromJson(s, R"({"Nope": [1, {"x": 2}], "int": 7})").ok());
    EXPECT_EQ(ToJson(s), before);
}

TEST(RecordJson, NullTextAndNullPointerReadAsNone) {
    Sample s;
    s.MaybeText = "x";
    s.Optional = std::make_shared<Inner>();
    ASSERT_TRUE(FromJson(s, R"({"Text": null, "MaybeText": null, "Optional": null})").ok());
    EXPECT_EQ(s.Text, "");
    EXPECT_FALSE(s.MaybeText);
    EXPECT_FALSE(s.Optional);
}

TEST(RecordJson, LenientValuesTheInvariantWay) {
    struct Case {
        const char* json;
        int32_t Int;
        double Double;
        float Single;
        const char* Text;
        const char* Big;
    };
    const Case cases[] = {
        {R"({"Int": "12", "Double": "1.5", "Single": " 2.5 ", "Text": 3, "Big": "15e+3"})", 12, 1.5, 2.5f, "3", "15000"},
        {R"j({"Int": "1,000", "Double": "-1e-2", "Single": "(4)", "Text": 2.5, "Big": "1,000"})j", 1000, -0.01, -4.f, "2.5", "1000"},
        {R"({"Int": 7.0, "Double": 7, "Single": "Infinity", "Text": "x", "Big": 12345678901234567890})", 7, 7.0,
         std::numeric_limits<float>::infinity(), "x", "12345678901234567890"},
        {R"({"Int": "5-", "Double": "NaN", "Single": 1e300, "Text": "", "Big": "1.500e3"})", -5, std::nan(""),
         std::numeric_limits<float>::infinity(), "", "1500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Sample s;
        ASSERT_TRUE(FromJson(s, c.json).ok()) << FromJson(s, c.json).error;
        EXPECT_EQ(s.Int, c.Int);
        if (std::isnan(c.Double)) EXPECT_TRUE(std::isnan(s.Double));
        else EXPECT_DOUBLE_EQ(s.Double, c.Double);
        EXPECT_EQ(s.Single, c.Single);
        EXPECT_EQ(s.Text, c.Text);
        EXPECT_EQ(s.Big.ToString(), c.Big);
    }
}

TEST(RecordJson, EnumerationsReadByNameOrNumber) {
    Sample s;
    ASSERT_TRUE(FromJson(s, R"({"Taste": "Sour", "NamedTaste": 1})").ok());
    EXPECT_EQ(s.Taste, Flavour::Sour);
    EXPECT_EQ(s.NamedTaste, Flavour::Sweet);
    ASSERT_TRUE(FromJson(s, R"({"Taste": "2"})").ok());
    EXPECT_EQ(s.Taste, Flavour::Sour);
}

TEST(RecordJson, MalformedValuesNameTheRecordAndField) {
    struct Case {
        const char* json;
        const char* error; // start of the message
    };
    const Case cases[] = {
        {R"({"Int": "twelve"})", "Sample.Int: \"twelve\" is not a whole number"},
        {R"({"Int": 3000000000})", "Sample.Int: 3000000000 is out of range"},
        {R"({"Int": 1.5})", "Sample.Int: 1.5 is not a whole number"},
        {R"({"Unsigned": -1})", "Sample.Unsigned: -1 is out of range"},
        {R"({"Text": {}})", "Sample.Text: expected a text, got an object"},
        {R"({"Flag": "yes"})", "Sample.Flag: expected a bool, got a text \"yes\""},
        {R"({"Big": "1.5"})", "Sample.Big: \"1.5\" is not a whole number"},
        {R"({"Taste": "Bitter"})", "Sample.Taste: \"Bitter\" names no value"},
        {R"({"Numbers": 3})", "Sample.Numbers: expected an array, got an integer"},
        {R"({"Rows": [{}, {"Count": "x"}]})", "Sample.Rows[1].Count: \"x\" is not a whole number"},
        {R"({"Nested": []})", "Sample.Nested: expected an object, got an array"},
        {R"([1])", "Sample: expected an object, got an array"},
        {R"({"Int": )", "Sample: not valid JSON"},
        {"", "Sample: not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Sample s;
        auto status = FromJson(s, c.json);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error.rfind(c.error, 0), 0u) << status.error;
    }
}

TEST(RecordJson, FailedListReadKeepsThePreviousList) {
    Sample s;
    s.Rows = {Inner{}};
    s.Rows[0].Name = "kept";
    EXPECT_FALSE(FromJson(s, R"({"Rows": [{"Name": "new"}, {"Count": []}]})").ok());
    ASSERT_EQ(s.Rows.size(), 1u);
    EXPECT_EQ(s.Rows[0].Name, "kept");
}

struct Keyed : ModelBase {
    std::map<std::string, Inner> ById;
};
HALBERD_RECORD(Keyed, ById)

TEST(RecordJson, MapsByTextAreObjectsAndAFailedReadKeepsTheOldMap) {
    Keyed k;
    ASSERT_TRUE(FromJson(k, R"({"ById": {"b": {"Count": 2}, "a": {"Name": "x"}}})").ok());
    EXPECT_EQ(ToJson(k), R"({"ById":{"a":{"Name":"x","Count":0},"b":{"Name":"inner","Count":2}}})");
    auto status = FromJson(k, R"({"ById": {"c": {"Count": "many"}}})");
    EXPECT_NE(status.error.find(R"(Keyed.ById["c"].Count)"), std::string::npos) << status.error;
    EXPECT_EQ(k.ById.size(), 2u);
    EXPECT_FALSE(FromJson(k, R"({"ById": []})").ok());
}

TEST(RecordJson, FixedArrayTakesWhatFits) {
    Sample s;
    ASSERT_TRUE(FromJson(s, R"({"Fixed": [1, 2]})").ok());
    EXPECT_EQ(s.Fixed, (std::array<float, 3>{1, 2, 0}));
    ASSERT_TRUE(FromJson(s, R"({"Fixed": [4, 5, 6, 7]})").ok());
    EXPECT_EQ(s.Fixed, (std::array<float, 3>{4, 5, 6}));
}

TEST(RecordJson, BalanceRowPropertiesParseTextsIntoFields) {
    Row r;
    ASSERT_TRUE(FromJson(r, R"({"TypeName": "Sour", "MultipleValue": "1.25", "BaseValue": "10",
                                "NeedValue": "2", "CostValue": "2.5e+3", "itemCount": 4})")
                    .ok());
    EXPECT_EQ(r.Type, Flavour::Sour);
    EXPECT_EQ(r.Multiple, 1.25);
    EXPECT_EQ(r.Base, 10);
    EXPECT_TRUE(r.Need);
    EXPECT_EQ(r.Cost, 2500);
    EXPECT_EQ(r.Item.Count, 4);
    // The properties are not written; the fields are.
    EXPECT_EQ(ToJson(r), R"({"Type":2,"Multiple":1.25,"Base":10})");
}

TEST(RecordJson, EnumerationPropertyFallsBackToTheFirstMember) {
    Row r;
    r.Type = Flavour::Sour;
    ASSERT_TRUE(FromJson(r, R"({"TypeName": "Bitter"})").ok());
    EXPECT_EQ(r.Type, Flavour::None);
}

TEST(RecordJson, PropertyParseFailureNamesTheKey) {
    Row r;
    auto status = FromJson(r, R"({"BaseValue": "ten"})");
    EXPECT_EQ(status.error, "Row.BaseValue: \"ten\" is not a whole number");
}

TEST(RecordJson, DerivedRecordWritesBaseFieldsFirst) {
    Derived d;
    d.Count = 3;
    d.Extra = true;
    EXPECT_EQ(ToJson(d), R"({"Name":"inner","Count":3,"extra":true})");
    Derived back;
    ASSERT_TRUE(FromJson(back, ToJson(d)).ok());
    EXPECT_EQ(back.Count, 3);
    EXPECT_TRUE(back.Extra);
}

} // namespace
} // namespace game
