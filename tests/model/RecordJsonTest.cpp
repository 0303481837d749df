/*
 * Holds the table-driven JSON form of records to one reference. ToJson and FromJson, which go
 * through a JSON tree, are first checked against literal texts and values; ToJsonText and
 * FromJsonText, which work on the text directly, must then give the same bytes, values and error
 * messages. CopyRecord, SamePrint and PrintOver are judged by those texts too. EveryFieldSet and
 * SampleChanges feed the copy, comparison and overprinting tests, so a new kind of field belongs
 * in Sample and in both of them.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/model/RecordCopy.h"
#include "game/model/RecordSame.h"
#include "game/model/RecordText.h"
#include "game/model/RecordTextRead.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"

namespace game {
namespace {

// None comes first and is 0, which matters to Row: a name that matches nothing falls back to the
// first member.
enum class Flavour { None = 0, Sweet = 1, Sour = 2 };
HALBERD_ENUM_NAMES(Flavour, None, Sweet, Sour)

struct Inner : ModelBase {
    // The default is not empty, so a missing key, which leaves "inner", can be told from a null,
    // which gives an empty text.
    std::string Name = "inner";
    int32_t Count = 0;
};
// The order of names in a table is the order of keys in the text.
HALBERD_RECORD(Inner, Name, Count)

struct Sample : ModelBase {
    // Several fields start away from zero so that a reader which wrongly clears them is noticed.
    std::string Text = "t";
    // Keeps none and empty apart: null reads as no value and "" as an empty text, a difference
    // Text cannot express.
    std::optional<std::string> MaybeText;
    int32_t Int = 1;
    int64_t Long = 2;
    uint32_t Unsigned = 3;
    // 0.1f is not exactly 0.1; widened to a double it would print as 0.10000000149011612, whereas
    // the tests want 0.1.
    float Single = 0.1f;
    double Double = 0.2;
    bool Flag = false;
    BigInteger Big = BigInteger(7);
    Flavour Taste = Flavour::Sweet;
    // Same enumeration as Taste, but its table entry has ByName, so it is written as "Sour" where
    // Taste is written as a number.
    Flavour NamedTaste = Flavour::Sour;
    std::vector<int32_t> Numbers;
    std::array<float, 3> Fixed{};
    Inner Nested;
    std::vector<Inner> Rows;
    // Written as null when empty. A plain copy of a Sample shares this pointee, so a test that
    // changes a copy must replace the pointer, not write through it.
    std::shared_ptr<Inner> Optional;
    // Left out of the table on purpose, to show that writing, reading and copying by the table
    // pass it by.
    int32_t notInJson = 5;
};
// NamedTaste stands outside the grouped lists because its entry carries a modifier; the split does
// not affect the key order.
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
// Parsed and Setter entries take part in reading but print nothing. Need, Cost and Item have no
// plain entry, so they are absent from the written text. R is the record type inside the table.
HALBERD_RECORD_WITH(Row, HALBERD_FIELDS(Type, Multiple, Base), record::Parsed("TypeName", &R::Type),
                    record::Parsed("MultipleValue", &R::Multiple), record::Parsed("BaseValue", &R::Base),
                    record::Parsed("NeedValue", &R::Need), record::Parsed("CostValue", &R::Cost),
                    record::Setter("itemCount", [](R& r, int32_t v) { r.Item.Count = v; }))

struct Derived : Inner {
    bool Extra = false;
};
// Placing the base entry first puts Name and Count ahead of the record's own key. That key is
// "extra" in lower case, so "Extra" in a document is an unknown key.
HALBERD_RECORD_WITH(Derived, record::Base<Inner>(), HALBERD_FIELD(Extra).Key("extra"))

TEST(RecordJson, WritesFieldsInTableOrderWithTheirKinds) {
    Sample s;
    s.Numbers = {1, 2};
    // The literal fixes the form of each kind: a big number as text, a whole float with ".0", an
    // enumeration as number or name, and null for an empty optional or pointer.
    EXPECT_EQ(ToJson(s),
              R"({"Text":"t","MaybeText":null,"Int":1,"Long":2,"Unsigned":3,"Single":0.1,"Double":0.2,"Flag":false,)"
              R"("Big":"7","Taste":1,"NamedTaste":"Sour","Numbers":[1,2],"Fixed":[0.0,0.0,0.0],)"
              R"("Nested":{"Name":"inner","Count":0},"Rows":[],"Optional":null})");
}

// A sample with every field away from its default.
Sample EveryFieldSet() {
    Sample s;
    s.Text = "héllo \"q\"";
    // Set but empty, which differs from the default of no value.
    s.MaybeText = "";
    s.Int = std::numeric_limits<int32_t>::min();
    s.Long = std::numeric_limits<int64_t>::max();
    s.Unsigned = std::numeric_limits<uint32_t>::max();
    // The largest finite float, where a careless rounding step would end in infinity.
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
    // Sets a pointee, which several entries of SampleChanges dereference without a check.
    s.Optional = std::make_shared<Inner>();
    s.Optional->Name = "opt";
    return s;
}

TEST(RecordJson, RoundTripGivesBackEveryField) {
    const Sample s = EveryFieldSet();
    Sample back;
    // 6 differs from the default 5, so a read that reset the field would be seen.
    back.notInJson = 6;
    ASSERT_TRUE(FromJson(back, ToJson(s)).ok());
    EXPECT_EQ(ToJson(back), ToJson(s));
    // Compared directly as well, because a loss in the writer would make both texts equally wrong
    // and therefore equal.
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
// Both fields use the key "First". A tree holds one entry per key, in the first one's place with
// the last one's value, so the result is {"First":2} and a writer cannot simply print field after
// field.
HALBERD_RECORD_WITH(Twice, HALBERD_FIELD(First), HALBERD_FIELD(Second).Key("First"))

struct Holder : ModelBase {
    // Gathers what Sample lacks: a map, a list of pointers, an optional record with a clashing
    // key, and a free JSON value.
    std::map<std::string, Sample> ByName;
    std::vector<std::shared_ptr<Sample>> List;
    std::optional<Twice> Clash;
    Json Free;
};
HALBERD_RECORD(Holder, ByName, List, Clash, Free)

TEST(RecordJson, TheTextIsTheTreesDumpByteForByte) {
    const float inf = std::numeric_limits<float>::infinity();
    // Case 0 stays at its defaults and the later ones each change a group of fields; the index is
    // printed on failure.
    std::vector<Sample> cases(8);
    // Quotes, backslashes and bytes below 0x20 need escaping in JSON; 0x7f and the UTF-8 letters
    // do not.
    cases[1].Text = "héllo \"q\" \\ back\nline\ttab\x01\x1f\x7f 😀 ünï";
    cases[1].MaybeText = "";
    cases[2].Single = std::nanf("");
    cases[2].Double = -std::numeric_limits<double>::infinity();
    // Infinities of both signs, and a negative zero whose sign must survive in the text.
    cases[2].Fixed = {inf, -inf, -0.0f};
    cases[3].Int = std::numeric_limits<int32_t>::min();
    cases[3].Long = std::numeric_limits<int64_t>::min();
    cases[3].Unsigned = std::numeric_limits<uint32_t>::max();
    cases[3].Double = 1e300;
    cases[3].Single = 1e-45f;
    cases[4].Double = 100.0;
    cases[4].Single = 0.3f;
    cases[4].Big = *BigInteger::Parse("-123456789012345678901234567890");
    // 9 has no name. Taste is written as a number, so it can still be printed.
    cases[5].Taste = static_cast<Flavour>(9);
    cases[5].NamedTaste = Flavour::None;
    cases[5].Numbers = {0, -1, 2147483647};
    cases[6].Rows = {Inner{{}, "a\u0000b", 1}, Inner{{}, "", -2}};
    cases[6].Optional = std::make_shared<Inner>();
    // The length is given because a literal alone would end at its zero byte and leave the text
    // empty.
    cases[7].Nested.Name = std::string("\0", 1);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(ToJsonText(cases[i]), ToJson(cases[i])) << i;

    Holder holder;
    // A std::map iterates by key, so these print as the empty key, a"b and z; the quote in the
    // second shows that keys are escaped too.
    holder.ByName = {{"z", cases[1]}, {"a\"b", cases[2]}, {"", cases[0]}};
    // The writers accept a null pointer inside a list.
    holder.List = {std::make_shared<Sample>(cases[3]), nullptr};
    holder.Clash = Twice{};
    holder.Free = Json::parse(R"({"b":[1,2.5,"x"],"a":{"n":null,"t":true}})");
    EXPECT_EQ(ToJsonText(holder), ToJson(holder));
    EXPECT_EQ(ToJsonText(Twice{}), R"({"First":2})") << "a key written twice keeps its first place and last value";
    EXPECT_EQ(ToJsonText(Holder{}), ToJson(Holder{}));

    Sample broken;
    // These bytes cannot occur in UTF-8. Both writers throw, so a caller printing outside text
    // must be ready for an exception rather than a status.
    broken.Text = "\xff\xfe";
    EXPECT_THROW(ToJson(broken), Json::exception);
    EXPECT_THROW(ToJsonText(broken), Json::exception) << "text that is not UTF-8 is refused as before";
}

TEST(RecordJson, EmptyObjectKeepsEverythingAndUnknownKeysAreIgnored) {
    Sample s;
    s.Int = 42;
    std::string before = ToJson(s);
    EXPECT_TRUE(FromJson(s, "{}").ok());
    // Keys match by exact case: "int" is unknown here, so Int stays 42.
    EXPECT_TRUE(FromJson(s, R"({"Nope": [1, {"x": 2}], "int": 7})").ok());
    EXPECT_EQ(ToJson(s), before);
}

TEST(RecordJson, NullTextAndNullPointerReadAsNone) {
    // MaybeText and Optional are filled first and Text is "t" by default, so each null has
    // something to clear. An absent key would have kept all three.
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
    // Accepted forms include group commas ("1,000" is 1000), brackets for a negative ("(4)" is
    // -4), a trailing sign ("5-" is -5), blanks around the number, and exponents in big numbers
    // ("1.500e3" is 1500). A number too large for a float, such as 1e300, becomes infinity instead
    // of an error.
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
        // NaN is unequal to itself, so that case needs its own test.
        if (std::isnan(c.Double)) EXPECT_TRUE(std::isnan(s.Double));
        else EXPECT_DOUBLE_EQ(s.Double, c.Double);
        EXPECT_EQ(s.Single, c.Single);
        EXPECT_EQ(s.Text, c.Text);
        EXPECT_EQ(s.Big.ToString(), c.Big);
    }
}

TEST(RecordJson, EnumerationsReadByNameOrNumber) {
    // The written form does not limit what is read: Taste is written as a number yet takes a name
    // or digits in quotes, and NamedTaste is written by name yet takes a number.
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
    // The message starts with a path of record, field, index from zero and inner field, as in
    // Sample.Rows[1].Count. Text that is not JSON has no field to blame, so the record name stands
    // alone.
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
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(status.error.rfind(c.error, 0), 0u) << status.error;
    }
}

TEST(RecordJson, FailedListReadKeepsThePreviousList) {
    Sample s;
    s.Rows = {Inner{}};
    s.Rows[0].Name = "kept";
    // The first row is good and the second fails, so "new" has been read by the time the error
    // turns up; it must still not reach the record.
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
    // Keys come out sorted although "b" was given first, and the members a document omits take the
    // defaults of a new Inner, hence the Name "inner".
    EXPECT_EQ(ToJson(k), R"({"ById":{"a":{"Name":"x","Count":0},"b":{"Name":"inner","Count":2}}})");
    auto status = FromJson(k, R"({"ById": {"c": {"Count": "many"}}})");
    // A map entry appears in the error path by its key in quotes, where a list entry would show
    // its index.
    EXPECT_NE(status.error.find(R"(Keyed.ById["c"].Count)"), std::string::npos) << status.error;
    EXPECT_EQ(k.ById.size(), 2u);
    EXPECT_FALSE(FromJson(k, R"({"ById": []})").ok());
}

TEST(RecordJson, FixedArrayTakesWhatFits) {
    Sample s;
    // A shorter list is accepted; the third slot was 0 before the read and is 0 after it.
    ASSERT_TRUE(FromJson(s, R"({"Fixed": [1, 2]})").ok());
    EXPECT_EQ(s.Fixed, (std::array<float, 3>{1, 2, 0}));
    // The fourth value has no slot and is dropped without an error.
    ASSERT_TRUE(FromJson(s, R"({"Fixed": [4, 5, 6, 7]})").ok());
    EXPECT_EQ(s.Fixed, (std::array<float, 3>{4, 5, 6}));
}

TEST(RecordJson, BalanceRowPropertiesParseTextsIntoFields) {
    Row r;
    // The values arrive as texts: "2.5e+3" becomes 2500 and, for the bool, "2" becomes true.
    // itemCount goes through the setter and lands inside the nested Item.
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
    // Starts from Sour so that the fallback to None is visible. A plain enumeration field refuses
    // the same "Bitter" with an error.
    r.Type = Flavour::Sour;
    ASSERT_TRUE(FromJson(r, R"({"TypeName": "Bitter"})").ok());
    EXPECT_EQ(r.Type, Flavour::None);
}

TEST(RecordJson, PropertyParseFailureNamesTheKey) {
    Row r;
    // Numbers have no such fallback, and the error names the document's key, BaseValue, not the
    // field Base.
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

TEST(RecordJson, AFloatIsWrittenAsTheDoubleOfItsShortestDigits) {
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.3f, 1e-45f, 3.4028235e38f, 16777215.0f, 16777216.0f,
                                 16777218.0f, -16777215.0f, 8388608.5f, 1e10f, 123.25f};
    // 16777216 is 2^24, the limit up to which a float holds every whole number. The odd step gives
    // 8187 values, even and odd, on both sides of zero.
    for (int i = -16777216; i <= 16777216; i += 4099) values.push_back(static_cast<float>(i));
    for (float v : values) {
        char digits[64];
        // to_chars writes no terminator, and strtod needs one, so the byte after the digits is set
        // to zero next.
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        *end = '\0';
        // For 0.1f the digits are "0.1", so the wanted double is 0.1 and not the widened
        // 0.10000000149011612.
        EXPECT_EQ(record::FloatAsWritten(v), std::strtod(digits, nullptr)) << digits;
        // -0.0 equals 0.0 in a comparison, so the sign is checked apart.
        EXPECT_EQ(std::signbit(record::FloatAsWritten(v)), std::signbit(v)) << digits;
    }
}

// Texts are looked at eight bytes at a time for what needs escaping: each such byte, at each place of
// texts of each length, is printed as the tree prints it (or refused as the tree refuses it).
TEST(RecordJson, TextsArePrintedAsTheTreePrintsThem) {
    // Takes neighbours of the limits: 0x1f and the blank around the last control byte, the blank
    // and "!" around the quote, then a valid two-byte letter and two bytes that are not UTF-8 by
    // themselves.
    const std::string odd[] = {std::string(1, '\0'), "\x1f", " ", "!", "\"", "\\", "~", "\x7f", "\xc3\xa9", "\xff", "\x80", "/"};
    // Lengths up to 19 give texts with no full block of eight, one and two, each with a varying
    // remainder.
    for (size_t length = 0; length <= 19; ++length) {
        for (const std::string& c : odd) {
            for (size_t at = 0; at <= length; ++at) {
                Sample s;
                s.Text = std::string(length, 'a');
                s.Text.insert(at, c);
                SCOPED_TRACE(testing::Message() << length << " at " << at);
                std::string tree;
                // The tree decides what is right. Where it throws, the direct writer must throw as
                // well, and there is no text left to compare.
                try {
                    tree = ToJson(s);
                } catch (const Json::exception&) {
                    EXPECT_THROW(ToJsonText(s), Json::exception);
                    continue;
                }
                EXPECT_EQ(ToJsonText(s), tree);
            }
        }
    }
}

// Numbers are printed straight into the text: the tree's digits, for whole numbers on either side of
// the fifteen digits the tree prints without an exponent, for floats whole and not, and for any bits.
TEST(RecordJson, NumbersArePrintedAsTheTreePrintsThem) {
    // Holds the steps where formatting may change: 1e15 and its neighbours, 2^52, 2^53 and 2^64,
    // along with the smallest subnormal 5e-324. The double just below 1e15 is 999999999999999.875,
    // so it is close to the limit but not whole.
    const double doubles[] = {0.0, -0.0, 1.0, -1.0, 0.5, -0.25, 7.0, 1798416000.0, 123456789012345.0, 999999999999999.0,
                              -999999999999999.0, 1e15, -1e15, 1e15 + 2, 4503599627370496.0, 9007199254740992.0, 1e16,
                              1e21, 1e-5, 0.1, 1e300, 5e-324, -2.2250738585072014e-308, std::nextafter(1.0, 2.0),
                              std::nextafter(1e15, 0.0), 18446744073709551616.0};
    const float floats[] = {0.0f, -0.0f, 1.0f, -3.0f, 16777215.0f, 16777216.0f, 16777218.0f, -16777216.0f, 0.1f, 1.15f,
                            -2.5f, 123.25f, 3.4028235e38f, 1e-45f, 1.17549435e-38f, 1e10f, std::nextafter(1.0f, 2.0f)};
    const int64_t longs[] = {0, -1, 9, 10, -10, 99, 100, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
    // ASSERT needs a function that returns nothing, which this lambda is. The trace set by the
    // caller tells which value failed.
    auto expectSame = [](const Sample& s) {
        const std::string tree = ToJson(s);
        ASSERT_EQ(ToJsonText(s), tree);
    };
    for (double d : doubles) {
        Sample s;
        s.Double = d;
        SCOPED_TRACE(d);
        expectSame(s);
    }
    for (float f : floats) {
        Sample s;
        s.Single = f;
        // A third of the value is rarely whole, so whole and broken floats stand side by side in
        // one array.
        s.Fixed = {f, -f, f / 3};
        SCOPED_TRACE(f);
        expectSame(s);
    }
    for (int64_t n : longs) {
        Sample s;
        s.Long = n;
        // The cast keeps the low 32 bits, so the largest 64-bit value becomes -1 and the smallest
        // becomes 0.
        s.Int = static_cast<int32_t>(n);
        s.Numbers = {static_cast<int32_t>(n), 0};
        SCOPED_TRACE(n);
        expectSame(s);
    }
    // any bits, and whole numbers up to and past 2^53
    std::mt19937_64 bits(7);
    for (int i = 0; i < 4000; ++i) {
        Sample s;
        // Raw bits also produce NaNs, infinities and subnormals, which drawing from a numeric
        // range would seldom or never give.
        s.Double = std::bit_cast<double>(bits());
        s.Single = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        // The first slot takes whole floats between -2^24 and 2^24, the second takes eighths from
        // 0 to 124.875.
        s.Fixed = {static_cast<float>(bits() % 33554432) - 16777216.0f, static_cast<float>(bits() % 1000) / 8, 0};
        s.Long = static_cast<int64_t>(bits());
        // The shift cycles from 0 to 63, so the whole numbers range from 64 bits wide down to 0 or
        // 1.
        const double whole = static_cast<double>(bits() >> (i % 64));
        s.Optional = std::make_shared<Inner>();
        Sample t = s;
        t.Double = i % 2 ? whole : -whole;
        SCOPED_TRACE(i);
        expectSame(s);
        expectSame(t);
    }
}

TEST(RecordJson, ACopyByTheTableIsTheRecordReadAgainWithPointeesOfItsOwn) {
    const Sample sample = EveryFieldSet();
    const Sample copy = CopyRecord(sample);
    EXPECT_EQ(ToJson(copy), ToJson(sample));
    // Equal text with a different address shows that the pointee was made again, so changing the
    // copy cannot reach the original.
    EXPECT_NE(copy.Optional.get(), sample.Optional.get()) << "a read makes the pointed-to record anew";
    EXPECT_EQ(copy.notInJson, Sample{}.notInJson) << "a field the table does not name is not read either";

    Holder holder;
    holder.ByName = {{"a", sample}};
    holder.List = {std::make_shared<Sample>(sample)};
    holder.Clash = Twice{{}, 7, 8};
    holder.Free = Json::parse(R"({"x":[1,{"y":null}]})");
    const Holder held = CopyRecord(holder);
    EXPECT_EQ(ToJson(held), ToJson(holder));
    ASSERT_EQ(held.List.size(), 1u);
    EXPECT_NE(held.List[0].get(), holder.List[0].get());

    ServerUserModel user;
    user.SyncVersion = 3;
    user.AchievementInfo.push_back({{}, "achievement_01", 5, 10, 2, false});
    // A unique_ptr cannot be copied by a default copy constructor; copying by the table gives the
    // new record a pointee of its own.
    user.EventDailyMission = std::make_unique<EventDailyMissionServerModel>();
    user.EventDailyMission->LastDate = "2026-12-28";
    const ServerUserModel again = CopyRecord(user);
    EXPECT_EQ(ToJson(again), ToJson(user));
    ASSERT_TRUE(again.EventDailyMission);
    EXPECT_NE(again.EventDailyMission.get(), user.EventDailyMission.get());
}

// A change in each kind of field of a sample, and changes its text does not show.
using Change = void (*)(Sample&);
// The list is built at the first call and shared by its callers through a const reference. The
// entries expect a record like EveryFieldSet: non-empty Numbers and Rows, an Optional that is set,
// and enumerations other than the values they assign. The zero and NaN entries work on Fixed[2]
// and Fixed[0], which is why callers set those slots first.
const std::vector<std::pair<const char*, Change>>& SampleChanges() {
    static const std::vector<std::pair<const char*, Change>> changes = {
        {"nothing", [](Sample&) {}},
        {"a field the table leaves out", [](Sample& s) { s.notInJson = 99; }},
        {"a text", [](Sample& s) { s.Text += "!"; }},
        {"a text made none", [](Sample& s) { s.MaybeText.reset(); }},
        {"an integer", [](Sample& s) { s.Long -= 1; }},
        {"an unsigned", [](Sample& s) { s.Unsigned = 0; }},
        {"a float by one unit", [](Sample& s) { s.Single = std::nextafter(s.Single, 0.0f); }},
        {"a double by one unit", [](Sample& s) { s.Double = std::nextafter(s.Double, 0.0); }},
        {"a zero made negative", [](Sample& s) { s.Fixed[2] = -s.Fixed[2]; }},
        {"another NaN", [](Sample& s) { s.Fixed[0] = -std::nanf("7"); }},
        {"a flag", [](Sample& s) { s.Flag = !s.Flag; }},
        {"a big number", [](Sample& s) { s.Big += 1; }},
        {"an enumeration by number", [](Sample& s) { s.Taste = Flavour::Sweet; }},
        {"an enumeration by name", [](Sample& s) { s.NamedTaste = Flavour::Sour; }},
        {"a list item", [](Sample& s) { s.Numbers.back() += 1; }},
        {"a list's length", [](Sample& s) { s.Numbers.push_back(0); }},
        {"a nested record", [](Sample& s) { s.Nested.Count += 1; }},
        {"a row of records", [](Sample& s) { s.Rows.front().Name = "other"; }},
        {"a pointee", [](Sample& s) { s.Optional = std::make_shared<Inner>(*s.Optional); }},
        {"a pointee's field", [](Sample& s) { s.Optional = std::make_shared<Inner>(Inner{{}, "x", 1}); }},
        {"a pointee dropped", [](Sample& s) { s.Optional.reset(); }},
    };
    return changes;
}

// Two records print alike exactly when their texts are the same, for a change in each kind of field,
// for changes the text does not show, and for records printed through their trees.
TEST(RecordJson, TwoRecordsPrintAlikeExactlyWhenTheirTextsAreTheSame) {
    const auto& changes = SampleChanges();
    Sample base = EveryFieldSet();
    base.Fixed = {std::nanf(""), 1.5f, 0.0f};
    // Pairing each change with each, itself included, covers records that differ in one field, in
    // two, and not at all: 21 changes give 441 pairs.
    for (const auto& [a, changeA] : changes) {
        for (const auto& [b, changeB] : changes) {
            // These plain copies share the pointee of base. That is harmless since the changes
            // replace the pointer and do not write through it.
            Sample x = base, y = base;
            changeA(x);
            changeB(y);
            // The expected answer comes from the texts, so a new change needs no result written
            // down by hand.
            EXPECT_EQ(SamePrint(x, y), ToJsonText(x) == ToJsonText(y)) << a << " / " << b;
        }
    }

    Holder holder;
    holder.ByName = {{"a", base}};
    holder.List = {std::make_shared<Sample>(base), nullptr};
    holder.Clash = Twice{{}, 7, 8};
    holder.Free = Json::parse(R"({"x":[1,{"y":null}]})");
    using HolderChange = void (*)(Holder&);
    // First and Second share one key and the later value wins, so setting First to 70 leaves the
    // text as it was while setting Second to 80 alters it.
    const std::vector<std::pair<const char*, HolderChange>> holderChanges = {
        {"nothing", [](Holder&) {}},
        {"a mapped record", [](Holder& h) { h.ByName["a"].Int += 1; }},
        {"a key of the map", [](Holder& h) { h.ByName = {{"b", h.ByName["a"]}}; }},
        {"a pointee made none", [](Holder& h) { h.List[0].reset(); }},
        {"a key written twice, its value not shown", [](Holder& h) { h.Clash->First = 70; }},
        {"a key written twice, its value shown", [](Holder& h) { h.Clash->Second = 80; }},
        {"a free tree", [](Holder& h) { h.Free["x"][0] = 2; }},
    };
    for (const auto& [a, changeA] : holderChanges) {
        for (const auto& [b, changeB] : holderChanges) {
            // CopyRecord gives both sides pointees of their own, so a change on one side cannot
            // show on the other.
            Holder x = CopyRecord(holder), y = CopyRecord(holder);
            changeA(x);
            changeB(y);
            EXPECT_EQ(SamePrint(x, y), ToJsonText(x) == ToJsonText(y)) << a << " / " << b;
        }
    }
}

// A record printed over the print of another, the fields that print alike copied from that text, is
// its own print byte for byte, and so is the next printed over it: for each change, from the first
// field to the last, two changes at once, entries that print nothing (a base's, parsed and set ones),
// a record printed through its tree, and a print that came without its fields' ends.
template <class R> void ExpectPrintsOver(const R& was, const R& now, const std::string& what) {
    // Printing with no earlier record gives the full text together with the ends of its fields,
    // which the next print uses to find the pieces it may copy.
    const PrintedText before = PrintOver(was);
    ASSERT_EQ(before.text, ToJsonText(was)) << what;
    // The record and the print handed over must belong together: the text copied for an unchanged
    // field is taken from that print.
    const PrintedText over = PrintOver(now, &was, &before);
    EXPECT_EQ(over.text, ToJsonText(now)) << what;
    // Printing back over the new result shows that its field ends are right too, not just its
    // text.
    EXPECT_EQ(PrintOver(was, &now, &over).text, before.text) << what << ", and back";
    // With the ends left empty there is nothing to locate the fields by, and the result must still
    // be the same text.
    const PrintedText noEnds{before.text, {}};
    EXPECT_EQ(PrintOver(now, &was, &noEnds).text, over.text) << what << ", without the ends";
}

TEST(RecordJson, ARecordPrintedOverAnothersPrintIsItsOwnPrint) {
    Sample base = EveryFieldSet();
    base.Fixed = {std::nanf(""), 1.5f, 0.0f};
    const auto& changes = SampleChanges();
    for (const auto& [a, changeA] : changes) {
        for (const auto& [b, changeB] : changes) {
            Sample x = CopyRecord(base), y = CopyRecord(base);
            changeA(x);
            changeB(y);
            ExpectPrintsOver(x, y, std::string(a) + " / " + b);
            Sample both = CopyRecord(x);
            // After "a pointee dropped" the pointer is null, and "a pointee" would dereference it.
            // "a pointee's field" makes a new Inner without looking at the old one, so it needs no
            // such exception.
            if (!both.Optional && std::string_view(b) == "a pointee") continue; // no pointee to copy
            changeB(both);
            // Here the two changes sit in one record, so unchanged stretches lie before, between
            // and after them.
            ExpectPrintsOver(base, both, std::string(a) + " and " + b);
        }
    }
    Derived derived;
    derived.Name = "d";
    Derived other = derived;
    other.Extra = true;
    ExpectPrintsOver(derived, other, "a field after a base's");
    // Starts again from the original so that Count is the one difference.
    other = derived;
    other.Count = 4;
    ExpectPrintsOver(derived, other, "a base's field");
    Row row;
    row.Base = 3;
    Row raised = row;
    raised.Multiple = 1.25;
    ExpectPrintsOver(row, raised, "a row with parsed and set entries");
    Holder holder;
    holder.Clash = Twice{{}, 7, 8};
    Holder clash = CopyRecord(holder);
    // The key shows Second, so the text changes from 8 to 80 inside a record that cannot be
    // printed field after field.
    clash.Clash->Second = 80;
    ExpectPrintsOver(holder, clash, "a record of its own printed through its tree");
    ServerUserModel user;
    user.SyncVersion = 3;
    ServerUserModel synced = CopyRecord(user);
    synced.TimeStamp = 1798416003;
    synced.KillCountForBestStage = 7;
    ExpectPrintsOver(user, synced, "a synced user record");
}

// The text reader reads without the tree; what it reads, and every refusal, must be the tree's.
template <class R> void ExpectTheTreesRead(std::string_view text, R direct = R()) {
    // Cuts long documents to 200 bytes in the failure trace.
    SCOPED_TRACE(std::string(text.substr(0, 200)));
    R tree;
    const RecordStatus expected = FromJson(tree, text);
    const RecordStatus got = FromJsonText(direct, text);
    EXPECT_EQ(got.ok(), expected.ok());
    EXPECT_EQ(got.error, expected.error);
    // After a refusal just the status and message must agree; the two half-read records are not
    // compared.
    if (expected.ok() && got.ok()) {
        EXPECT_EQ(ToJson(direct), ToJson(tree));
    }
}

// Numbers read in place, where the text has room after them and where it ends soon after; and keys
// that leave the table's order, come again or stand among blanks.
TEST(RecordJson, TheTextReaderReadsNumbersAndKeysAsTheTreeReadsThem) {
    // Mixes valid numbers, limits of the integer kinds with the value just past them, and forms
    // JSON forbids, such as 01, "1." and "-". The forbidden ones must be refused with the same
    // message as the tree's.
    const char* numbers[] = {"0", "-0", "0.0", "-0.0", "7", "-7", "01", "00", "-01", "-", "1.", ".5", "1.5.", "1..5", "1e5",
                             "1E+5", "1.5e-3", "2e", "0.5E1", "123456789012345", "-123456789012345", "1234567890123456",
                             "12345678901234567890", "-9223372036854775808", "-9223372036854775809", "18446744073709551615",
                             "18446744073709551616", "0.000000000000001", "0.00000000000001", "99999999999999.9",
                             "999999999999999.9", "-99999999999999.9", "1798416000.0", "-12345.678", "3.4028236e38",
                             "1e-400", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "1.0x", "0-"};
    for (const char* n : numbers) {
        for (const char* key : {"Int", "Long", "Unsigned", "Single", "Double"}) {
            const std::string field = std::string("\"") + key + "\":" + n;
            // The same number is tried with plenty of text behind it, right before the closing
            // brace, and before a blank, since reading ahead must not pass the end of the text.
            ExpectTheTreesRead<Sample>("{" + field + ",\"Text\":\"room enough after the number\"}");
            ExpectTheTreesRead<Sample>("{" + field + "}");
            ExpectTheTreesRead<Sample>("{\"Text\":\"t\"," + field + " }");
        }
        // Numbers in lists end at a comma or a bracket, so they are tried there as well.
        ExpectTheTreesRead<Sample>(std::string(R"({"Numbers":[)") + n + "," + n + R"(],"Fixed":[)" + n + "]}");
    }
    // Keys that follow the table and then repeat, go back or turn unknown check that a reader
    // expecting the next key can leave that path. The last entries add a stray comma and a second
    // closing brace.
    for (const char* text : {
             R"({"Text":"a","MaybeText":null,"Int":1,"Int":2})", R"({"Text":"a","MaybeText":null,"Int":1,"Text":"b"})",
             R"({"Int":1,"Text":"x","MaybeText":"y","Long":4})", R"({"Text":"a","Zzz":1,"MaybeText":"b","Int":3})",
             R"({"Text":"a" , "MaybeText" : null ,"Int" :1})", "{\n \"Text\": \"a\",\n \"MaybeText\": \"b\"\n}",
             R"({"Text":"a","MaybeText":"b","Int":1,"Long":2,"Unsigned":3,"Single":4,"Double":5,"Flag":true,"Big":"6","Zzz":0})",
             R"({"Text":"a","MaybeText":"b","Int":1,"Long":2,"Unsigned":3,"Single":4,"Double":5,"Flag":true,"Big":"6","Int":0})",
             R"({"Optional":{"Name":"o","Count":1,"Name":"p"},"Text":"a"})", R"({"Text":"a","MaybeText":"b",})",
             R"({"Text":"a","MaybeText":"b"} )", R"({"Text":"a","MaybeText":"b"}})"})
        ExpectTheTreesRead<Sample>(text);
}

// Texts are passed eight bytes at a time up to what ends a plain run: each such piece, at each place of
// texts of each length, in a value and in a key, reads as the tree reads it; and the two flags.
TEST(RecordJson, TheTextReaderReadsTextsAndFlagsAsTheTreeReadsThem) {
    // Beside good escapes and letters stand a bad escape, raw control bytes, a cut-off two-byte
    // letter and an encoded surrogate, which UTF-8 does not allow.
    const char* pieces[] = {"\\\"", "\\\\", "\\n", "\\u00e9", "\\ud83d\\ude00", "\\x", "\x01", "\x1f", " ", "\x7f",
                            "\xc3\xa9", "\xf0\x9f\x98\x80", "\xff", "\xc3", "\xed\xa0\x80", "/"};
    for (size_t length = 0; length <= 17; ++length) {
        for (const char* piece : pieces) {
            for (size_t at = 0; at <= length; ++at) {
                std::string text(length, 'b');
                text.insert(at, piece);
                ExpectTheTreesRead<Sample>(R"({"Text":")" + text + R"(","Flag":true})");
                // As a key the text is mostly unknown to the table, yet its bytes must be checked
                // as strictly as those of a value.
                ExpectTheTreesRead<Sample>(R"({")" + text + R"(":1,"Int":2})");
            }
        }
        // a text that ends within its last eight bytes, or runs to the end without its quote
        ExpectTheTreesRead<Sample>(R"({"Text":")" + std::string(length, 'c') + R"("})");
        ExpectTheTreesRead<Sample>(R"({"Text":")" + std::string(length, 'c'));
    }
    // Prefixes, longer words and a capital must be refused as the tree refuses them. Each is
    // followed by a brace, by the end of the text, and by another field, so that a short remainder
    // is not read past.
    for (const char* flag : {"true", "false", "tru", "fals", "falsey", "trueish", "True", "t", "f", "nul", "null"}) {
        ExpectTheTreesRead<Sample>(std::string(R"({"Flag":)") + flag + "}");
        ExpectTheTreesRead<Sample>(std::string(R"({"Flag":)") + flag);
        ExpectTheTreesRead<Sample>(std::string(R"({"Flag":)") + flag + R"(,"Text":"x"})");
    }
}

// Deep is an unknown key, so its value is skipped. The outer object counts as a level as well: 127
// brackets make 128 levels, the deepest the test below calls allowed, and 128 make one too many.
std::string Nested(int levels) {
    return R"({"Int": 4, "Deep": )" + std::string(static_cast<size_t>(levels), '[') +
           std::string(static_cast<size_t>(levels), ']') + "}";
}

TEST(RecordJson, TheTextReaderReadsWhatTheTreeReads) {
    const Sample full = EveryFieldSet();
    // The entries on repeated keys come in both orders: a bad value before a good one and after
    // it. A reader that reports the first bad value at once could differ from the tree, which
    // judges the value it keeps. The entry with a zero byte states its length, 11, so the byte is
    // not cut off.
    const std::vector<std::string> samples = {
        ToJson(Sample{}), ToJson(full), "{}", " \t\r\n{ } \n",
        // keys in another order, unknown keys of every kind, a key given twice
        R"({"Rows": [{"Count": 2}, {}], "Nope": [1, {"x": [true, false, null, "s", -1.5e3]}], "Int": 9, "Text": "z"})",
        R"({"Int": 1, "Int": 2})", R"({"Int": "x", "Int": 2})", R"({"Nested": {"Count": 3}, "Nested": {"Name": "n"}})", R"({"Int": 2, "Int": "x"})", R"({"\u0049nt": 5, "T\"x": 1})",
        // numbers at the edges of their kinds, and lenient values
        R"({"Int": 2147483647, "Long": 9223372036854775807, "Unsigned": 0})", R"({"Int": -2147483648, "Long": -9223372036854775808})",
        R"({"Int": 2147483648})", R"({"Int": -2147483649})", R"({"Long": 9223372036854775808})", R"({"Unsigned": 4294967296})",
        R"({"Unsigned": -1})", R"({"Int": -0, "Double": -0.0, "Single": -0})", R"({"Int": 7.0, "Long": 1e3, "Unsigned": 2.5})",
        R"({"Big": 123456789012345678901234567890, "Long": 18446744073709551616, "Double": 18446744073709551615})",
        R"({"Double": 0.1, "Single": 0.3, "Fixed": [1e-45, 3.4028235e38, 1.17549435e-38]})",
        R"({"Double": 2.2250738585072011e-308, "Single": 4.9e-324})", R"({"Double": 1e-400})", R"({"Double": 1e400})",
        R"({"Nope": 1e400})", R"({"Nope": 1)" + std::string(400, '0') + "}", R"({"Double": 123456789012345678901234567890e-10})",
        R"({"Double": 9007199254740993, "Single": 16777217})",
        R"({"Double": 12345678901234.5, "Single": 0.000001, "Fixed": [-0.1, 99999.99999, 0.1234567890123]})",
        R"({"Double": 123456789012345.6, "Single": 3.4028236e38, "Fixed": [-98765.4321e0, 1.0E+2, 5e-1]})", R"({"Double": 0.30000000000000004, "Long": 12E2})",
        R"({"Int": "12", "Double": "1.5", "Single": " 2.5 ", "Text": 3, "Big": "15e+3"})",
        R"({"Text": 2.5, "MaybeText": 1e300, "Double": "NaN", "Single": "Infinity", "Big": 1e3})",
        R"({"Text": null, "MaybeText": null, "Optional": null, "Flag": 1, "Taste": "Sour", "NamedTaste": 2})",
        R"({"Flag": "TRUE"})", R"({"Flag": "yes"})", R"({"Taste": "Bitter"})", R"({"Int": "twelve"})",
        // texts: escapes, UTF-8, what the parser refuses
        R"({"Text": "\"\\\/\b\f\n\r\t", "MaybeText": "\u00e9\u20ac\ud83d\ude00\u0000"})", "{\"Text\": \"é😀\x7f\"}",
        R"({"Text": "\ud83d"})", R"({"Text": "\udc00"})", R"({"Text": "\ud83d\u0041"})", R"({"Text": "\x"})", R"({"Text": "\u12"})",
        "{\"Text\": \"\xC0\x80\"}", "{\"Text\": \"\xED\xA0\x80\"}", "{\"Text\": \"\xF4\x90\x80\x80\"}", "{\"Text\": \"\xE2\x82\"}",
        "{\"Text\": \"a\x01\"}", "{\"Nope\": \"\xFF\"}", "{\"N\xC3\xA9\": 1}", "{\"Text\": \"open}",
        // containers
        R"({"Numbers": [1, "2", 3.0], "Fixed": [1, 2, 3, 4, [5]], "Nested": {"Count": 3, "Name": "n"}})", R"({"Fixed": [7]})",
        R"({"Numbers": "x"})", R"({"Numbers": [1, "x"]})", R"({"Rows": [null]})", R"({"Rows": {}})", R"({"Nested": 5})",
        R"({"Optional": {"Name": "o"}, "Rows": []})", R"({"Fixed": []})", R"({"Fixed": {}})",
        // not JSON, or not a record
        "", "   ", "{", "}", "[1]", "null", "7", R"("x")", "{} x", "{}{}", R"({"Int": 1,})", R"({,})", R"({"Int" 1})",
        R"({"Int": 01})", R"({"Int": -})", R"({"Int": 1.})", R"({"Int": 1e})", R"({"Int": +1})", R"({"Int": .5})",
        R"({"Flag": tru})", R"({"Flag": nul})", "/* note */{}", "\xEF\xBB\xBF{}", std::string("{\"Int\": 1}\0", 11),
        R"({Int: 1})", R"({'Int': 1})", R"({"Int": NaN})", "{\"Int\":\n1\n}",
        // nesting: as deep as a text may, and one level more
        Nested(127), Nested(128),
    };
    for (const std::string& text : samples) ExpectTheTreesRead<Sample>(text);
    // the record is made anew, whatever it held
    Sample dirty = full;
    // The record arrives full of other values; for "{}" the expected result is a default Sample,
    // so a leftover 99 would show.
    dirty.Int = 99;
    for (const char* text : {"{}", R"({"Int": 1, "Int": 2})", "{"}) ExpectTheTreesRead<Sample>(text, Sample(dirty));

    // maps, lists of records, a free value, a record whose table writes a key twice or has properties
    for (const char* text : {R"({"ByName": {"b": {"Int": 2}, "a": {"Text": "x"}}, "List": [{"Long": 3}], "Free": {"y": [1, {"z": null}], "x": 2.5}})",
                             R"({"ByName": {"a": {"Int": 1}, "a": {"Long": 2}}})", R"({"ByName": {"\u0061": {}, "b": 1}})",
                             R"({"List": [null]})", R"({"List": null, "Clash": {"First": 5}, "Free": null})",
                             R"({"Clash": {"First": 5, "First": 6}, "Free": "text"})", R"({"Clash": null, "Free": [1, 2]})",
                             R"({"Clash": {"First": "x"}})"})
        ExpectTheTreesRead<Holder>(text);
    // Type and TypeName set the same field, so the first two texts give them in opposite orders to
    // check that both readers let the same one win.
    for (const char* text : {R"({"Type": 1, "TypeName": "Sour", "itemCount": 3, "MultipleValue": "2"})",
                             R"({"TypeName": "Sour", "Type": 1})", R"({"BaseValue": "ten"})"})
        ExpectTheTreesRead<Row>(text);
    // Covers the base's keys given after the record's own, the wrong case "Extra", and a bad value
    // that a later one replaces.
    for (const char* text : {R"({"extra": true, "Count": 2, "Name": "n"})", R"({"Extra": true})", R"({"extra": 1, "extra": false})"})
        ExpectTheTreesRead<Derived>(text);

    // the sync's own records, as a late game sends them and spoilt
    ServerUserModel user;
    user.SyncVersion = 41;
    user.StageProgress = 4000;
    // A text in this server record, where UserModel keeps an enumeration under the same name.
    user.GuideMissionMainType = "Stage";
    for (int i = 0; i < 30; ++i) {
        user.SkillInfo.push_back({{}, "skill_" + std::to_string(i), 90, 3, 1, 0, 2});
        user.AchievementInfo.push_back({{}, "achievement_" + std::to_string(i), 123456, 200, 12, i % 2 == 0});
    }
    user.CostumeBodyBuff[3] = 0.25f;
    user.EventDailyMission = std::make_unique<EventDailyMissionServerModel>();
    user.EventDailyMission->LastDate = "2026-12-28";
    const std::string userText = ToJsonText(user);
    ServerInventoryModel inventory;
    // Gold is held as text in this record, so its forty digits need no number type.
    inventory.Gold = "1234567890123456789012345678901234567890";
    inventory.PetIdList = std::vector<std::string>{"pet_1", "pet_2"};
    for (int i = 0; i < 20; ++i) {
        inventory.OwnedWeaponList.push_back({{}, "weapon_" + std::to_string(i), 100, 2, i == 3});
        inventory.OwnedPetList.push_back({{}, "pet_" + std::to_string(i), 5, 1, false, 1, 2, 3});
    }
    const std::string inventoryText = ToJsonText(inventory);
    // Replaces the first match in a copy of the text. If the wanted piece is absent, find gives
    // npos and replace throws, so a renamed key breaks the test instead of leaving the text
    // unspoilt.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    // The untouched text comes first, then a number in quotes, one with an exponent, one beyond 32
    // bits, an array bracket that is not closed, a repeated key, and a text cut in half.
    for (const std::string& text : {userText, replaced(userText, "\"SyncVersion\":41", "\"SyncVersion\":\"41\""),
                                    replaced(userText, "\"StageProgress\":4000", "\"StageProgress\":4e3"),
                                    replaced(userText, "\"Level\":90", "\"Level\":2147483648"),
                                    replaced(userText, "\"EventDailyMission\":{", "\"EventDailyMission\":[{"),
                                    replaced(userText, "\"TimeStamp\":0.0", "\"TimeStamp\":0.0,\"TimeStamp\":1.0"),
                                    userText.substr(0, userText.size() / 2)})
        ExpectTheTreesRead<ServerUserModel>(text);
    // The last variant gives Gold as the number 12 and moves the long text under an unknown key;
    // the others put a word where a level belongs and a null into a list of texts.
    for (const std::string& text : {inventoryText, replaced(inventoryText, "\"level\":100", "\"level\":\"x\""),
                                    replaced(inventoryText, "\"PetIdList\":[", "\"PetIdList\":[null,"),
                                    replaced(inventoryText, "\"Gold\":\"", "\"Gold\":12,\"Nope\":\"")})
        ExpectTheTreesRead<ServerInventoryModel>(text);
}

} // namespace
} // namespace game
