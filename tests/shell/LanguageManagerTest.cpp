/*
 * Checks how texts are looked up by language, table and key, how numbers are written with letters
 * or unit words, and how the language tables are read and kept consistent. Most tests put a few
 * hand-made rows into a LanguageManager, load them and then switch the language through the
 * OptionManager on the same object. Others use the game's own tables, so they also fail when the
 * data is wrong. The rest call static helpers for reading tables, naming units and upper-casing.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Utf8.h"
#include "game/GameScenes.h"
#include "game/shell/LanguageManager.h"
#include "support/TestWorld.h"

using namespace game;
using Lang = OptionManager::LanguageModeType;

namespace {

// A language that is not given stays without a value, which lookups treat differently from an
// empty text.
LocalizationModel Row(std::string id, std::optional<std::string> english, std::optional<std::string> korean = {}) {
    LocalizationModel row;
    row.Id = std::move(id);
    row.English = std::move(english);
    row.Korean = std::move(korean);
    return row;
}

class LanguageManagerTest : public testsupport::TestWorld {
protected:
    // Options and texts as the managers object holds them, on the given rows.
    LanguageManager& Manager(std::shared_ptr<LanguageData> data) {
        auto& object = engine::SceneObject::Create("Managers");
        // Kept so that a test can change the language after the texts are loaded.
        options = &object.AddComponent<OptionManager>();
        auto& manager = object.AddComponent<LanguageManager>();
        // The rows must be in place before LoadData, because lookups answer from what was last
        // loaded and not from this field.
        manager._languageData = std::move(data);
        manager.LoadData();
        return manager;
    }
    // The game's own tables from data/.
    LanguageManager& GameManager() { return Manager(LanguageData::Shared()); }

    // Null until Manager or GameManager has run, so a test must call one of them before it sets a
    // language.
    OptionManager* options = nullptr;
};

// One set of rows for several tests. The first greet row holds each kind of cell: filled, empty
// (German) and absent (French, Dutch). A second row with the same key shows that the first one
// wins.
std::shared_ptr<LanguageData> LookupRows() {
    auto data = std::make_shared<LanguageData>();
    LocalizationModel greet = Row("greet", "Hello", "안녕");
    greet.Tag = "tagged";
    greet.German = "";
    greet.Thai = "สวัสดี";
    greet.Japanese = "こんにちは";
    data->UI = {greet,
                Row("button_start", "start é ß", "시작"),
                Row("title_shop", "Shop"),
                Row("no_korean", "English only"),
                Row("greet", "second row with the same key"),
                Row("fmt", "{0} of {1:N0}"),
                Row("three", "{0}/{1}/{2}")};
    // The same key as in the UI table, to show that keys are looked up per table.
    data->Entity = {Row("greet", "Entity hello")};
    return data;
}

TEST_F(LanguageManagerTest, LookupByLanguageWithEnglishStandingInForAbsentCells) {
    LanguageManager& texts = Manager(LookupRows());
    struct Case {
        Lang language;
        LanguageDataType type;
        std::string key;
        bool askTag;
        std::string expected;
    };
    // A value outside the tables used here; a lookup with it must fall back to the default and not
    // fail.
    const auto unknownType = static_cast<LanguageDataType>(7);
    // Keys that begin with button_ or title_ come back in upper case, while ß has no single
    // capital letter and stays. Such keys give an empty text where others give the default, and so
    // does a title asked for a tag it lacks. An empty key also gives an empty text, whatever the
    // default is.
    const std::vector<Case> cases = {
        {Lang::en, LanguageDataType::UI, "greet", false, "Hello"},
        {Lang::ko, LanguageDataType::UI, "greet", false, "안녕"},
        {Lang::ja, LanguageDataType::UI, "greet", false, "こんにちは"},
        {Lang::fr, LanguageDataType::UI, "greet", false, "Hello"},  // absent cell: English
        {Lang::de, LanguageDataType::UI, "greet", false, "dflt"},   // present but empty: the default
        {Lang::th, LanguageDataType::UI, "greet", false, "สวัสดี"},
        {Lang::nl, LanguageDataType::UI, "greet", true, "tagged"},
        {Lang::ko, LanguageDataType::UI, "no_korean", false, "dflt"}, // a missing Korean cell is empty
        {Lang::en, LanguageDataType::ENTITY, "greet", false, "Entity hello"},
        {Lang::en, LanguageDataType::NARRATIVE, "greet", false, "dflt"},
        {Lang::en, unknownType, "greet", false, "dflt"},
        {Lang::en, LanguageDataType::UI, "missing", false, "dflt"},
        {Lang::en, LanguageDataType::UI, "", false, ""},
        {Lang::en, LanguageDataType::UI, "button_start", false, "START É ß"},
        {Lang::ko, LanguageDataType::UI, "button_start", false, "시작"},
        {Lang::en, LanguageDataType::UI, "title_shop", false, "SHOP"},
        {Lang::en, LanguageDataType::UI, "button_missing", false, ""}, // upper-cased keys skip the default
        {Lang::en, LanguageDataType::UI, "title_shop", true, ""},
    };
    for (const Case& c : cases) {
        // The language changes with no new LoadData, so a lookup must use the language of the
        // moment and not the one at loading.
        options->SetLanguage(c.language);
        EXPECT_EQ(texts.GetTextData(c.type, c.key, c.askTag, "dflt"), c.expected)
            << EnumName(c.language) << " " << c.key;
    }
}

TEST_F(LanguageManagerTest, FormattedTexts) {
    LanguageManager& texts = Manager(LookupRows());
    // The second value goes through the N0 format, which groups thousands and writes no decimals:
    // 1000 becomes 1,000.
    const std::array<FormatArg, 2> arguments{3, 1000};
    EXPECT_EQ(texts.GetTextData(LanguageDataType::UI, "fmt", arguments), "3 of 1,000");
    // one value per "{": missing ones are empty, extra ones are ignored
    EXPECT_EQ(texts.GetTextData("three", std::vector<int>{1}, LanguageDataType::UI), "1//");
    EXPECT_EQ(texts.GetTextData("three", std::vector<int>{1, 2, 3, 4}, LanguageDataType::UI), "1/2/3");
    EXPECT_EQ(texts.GetTextData("three", std::vector<std::string>{"a", "b", "c"}, LanguageDataType::UI), "a/b/c");
    // This form takes no default, so an unknown key gives an empty text.
    EXPECT_EQ(texts.GetTextData("missing", std::vector<int>{1}, LanguageDataType::UI), "");
}

TEST_F(LanguageManagerTest, InboxRowsJoinTheUiTableOnceById) {
    auto data = LookupRows();
    LanguageManager& texts = Manager(data);
    const std::size_t before = data->UI.size();
    // greet is already in the table, so that row is dropped and its old text stays. Only mail_1 is
    // added, which makes the table one row longer, and it can be looked up without another
    // LoadData.
    texts.AddInboxMessage({Row("greet", "replaced?"), Row("mail_1", "Your reward")});
    EXPECT_EQ(data->UI.size(), before + 1);
    EXPECT_EQ(texts.GetTextData(LanguageDataType::UI, "greet"), "Hello");
    EXPECT_EQ(texts.GetTextData(LanguageDataType::UI, "mail_1"), "Your reward");
}

TEST_F(LanguageManagerTest, ANewAssetTakesEffectAtLoadDataAndTheOldOneStaysUsableUntilThen) {
    LanguageManager& texts = Manager(LookupRows());
    auto replacement = std::make_shared<LanguageData>();
    replacement->UI = {Row("greet", "Hi again")};
    texts._languageData = replacement;
    // The manager's field is now the owner of the new rows. The old ones have no owner left in
    // this test, so the manager must hold them itself for the next lookup to work before LoadData.
    replacement.reset();
    EXPECT_EQ(texts.GetTextData(LanguageDataType::UI, "greet"), "Hello");
    texts.LoadData();
    EXPECT_EQ(texts.GetTextData(LanguageDataType::UI, "greet"), "Hi again");
}

TEST_F(LanguageManagerTest, LetterUnitsByThousands) {
    struct Case {
        std::string n;
        const char* expected;
    };
    // Each letter stands for one more factor of 1000, with two decimals: 12345 is 12.345 thousands
    // and rounds to 12.35A. Rounding does not move a number to the next letter, so 999999 gives
    // 1000.00A. A one with 30 zeros is ten factors, the letter J; with 81 zeros it is 27 factors,
    // which needs two letters. Numbers below 1000 and negative ones are written out plainly.
    const std::vector<Case> cases = {
        {"999", "999"},
        {"-5000", "-5000"},
        {"1000", "1.00A"},
        {"12345", "12.35A"},
        {"999999", "1000.00A"},
        {"1234567", "1.23B"},
        {"1000000000000000000000000000000", "1.00J"},
        {"1" + std::string(81, '0'), "1.00AA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageManager::NumberToStringBy3(*BigInteger::Parse(c.n)), c.expected) << c.n;
    }
    struct Column {
        std::int64_t column;
        const char* name;
    };
    // The letters count like spreadsheet columns, with no digit for zero: 27 is 1 * 26 + 1, so AA,
    // and 702 is 26 * 26 + 26, so ZZ. Zero and negative columns have no name.
    for (Column c : {Column{0, ""}, Column{-3, ""}, Column{1, "A"}, Column{2, "B"}, Column{26, "Z"}, Column{27, "AA"},
                     Column{28, "AB"}, Column{52, "AZ"}, Column{53, "BA"}, Column{702, "ZZ"}, Column{703, "AAA"}}) {
        EXPECT_EQ(LanguageManager::GetPlaceName(c.column), c.name) << c.column;
    }
}

TEST_F(LanguageManagerTest, GroupsOfTenThousandWithUnitWords) {
    auto data = std::make_shared<LanguageData>();
    // The number in the key is the position of the group of four digits, counted from the lowest,
    // whose word is empty. There is no row for position 3, which the last case needs.
    data->Entity = {Row("number_place_000", ""), Row("number_place_001", "U1"), Row("number_place_002", "U2")};
    LanguageManager& texts = Manager(data);
    struct Case {
        const char* n;
        const char* expected;
    };
    // At most the two highest groups are written. 123456789 splits into 1, 2345 and 6789 and gives
    // 1U2 followed by 2345U1, without the 6789. Groups are not padded, so the 0001 in 100010000 is
    // written as 1, and a group of zeros is left out. Negative numbers are not grouped.
    const std::vector<Case> cases = {
        {"9999", "9999"},
        {"-123456", "-123456"},
        {"12345", "1U12345"},
        {"10000", "1U1"},
        {"123456789", "1U22345U1"},
        {"100000000", "1U2"},
        {"100010000", "1U21U1"},
        {"1000000000000", "1.00D"}, // no unit word for the top group: letters
    };
    for (const Case& c : cases) EXPECT_EQ(texts.NumberToStringBy4(*BigInteger::Parse(c.n)), c.expected) << c.n;
}

TEST_F(LanguageManagerTest, NumberTextsFollowTheLanguage) {
    LanguageManager& texts = GameManager();
    struct Case {
        Lang language;
        std::string int32Text;
        std::string bigText;
    };
    const BigInteger big = 123456789;
    // 123456789 splits into 1, 2345 and 6789, and the unit words of the first four languages come
    // from the game's tables. The others fall back to letters: 123.456789 millions becomes
    // 123.46B.
    const std::vector<Case> cases = {
        {Lang::ko, "1억2345만", "1억2345만"},
        {Lang::ja, "1億2345万", "1億2345万"},
        {Lang::zh_chs, "1亿2345万", "1亿2345万"},
        {Lang::zh_cht, "1億2345萬", "1億2345萬"},
        {Lang::en, "123.46B", "123.46B"},   // no unit words: letters even for machine integers
        {Lang::de, "123.46B", "123.46B"},
    };
    for (const Case& c : cases) {
        options->SetLanguage(c.language);
        // The three calls reach the overloads for int, 64-bit and big integers, which must all
        // agree.
        EXPECT_EQ(texts.NumberToString(123456789), c.int32Text) << EnumName(c.language);
        EXPECT_EQ(texts.NumberToString(std::int64_t{123456789}), c.int32Text) << EnumName(c.language);
        EXPECT_EQ(texts.NumberToString(big), c.bigText) << EnumName(c.language);
    }
    options->SetLanguage(Lang::ko);
    // 1.5 times ten to the 8th is 150000000, so the groups are 1 and 5000 and the zeros are
    // dropped.
    EXPECT_EQ(texts.NumberToString(SoftNumber(1.5, 8)), "1억5000만");
    EXPECT_EQ(texts.NumberToString(SoftNumber(1.0, 999999999)), "1.00e999999999"); // too large to expand
    options->SetLanguage(Lang::fr);
    EXPECT_EQ(texts.NumberToString(SoftNumber(2.5, 3)), "2.50A");
}

TEST_F(LanguageManagerTest, TheGameTablesReadWithoutErrorsAndCarryTheCommonButtons) {
    std::vector<std::string> errors;
    // The hook writes into a local list by reference, so it has to be removed before the test
    // ends.
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error) errors.push_back(text);
    });
    // Tables that an earlier test had already read would not be read again, and their errors would
    // go unseen. Dropping them makes the reading happen while the hook is listening.
    LanguageData::ResetShared();
    LanguageManager& texts = GameManager();
    engine::Log::RemoveHook(hook);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (LanguageDataType type : {LanguageDataType::ENTITY, LanguageDataType::UI}) {
        for (const LocalizationModel& row : texts._languageData->Table(type)) {
            EXPECT_TRUE(row.English && row.Korean) << row.Id << " needs English and Korean";
        }
    }
    // a text held twice shows only its first row: a later one is a change that never takes effect
    for (LanguageDataType type : {LanguageDataType::ENTITY, LanguageDataType::UI, LanguageDataType::NARRATIVE,
                                  LanguageDataType::NetError}) {
        // A new set for each table, since the same key may stand in two tables.
        std::set<std::string> ids;
        for (const LocalizationModel& row : texts._languageData->Table(type))
            EXPECT_TRUE(ids.insert(row.Id).second) << LanguageData::TablePath(type) << " holds " << row.Id << " twice";
    }
    options->SetLanguage(Lang::ko);
    EXPECT_EQ(texts.GetTextData(LanguageDataType::UI, "button_common_cancel"), "취소");
    options->SetLanguage(Lang::es);
    EXPECT_EQ(texts.GetTextData(LanguageDataType::UI, "button_common_ok"), "OK");
}

TEST(LanguageDataTest, MalformedTablesNameTheFileAndRow) {
    struct Case {
        const char* text;
        std::size_t rows;
        const char* error; // the start of the only error, "" for none
    };
    // Text that is not JSON, or not an array, gives no rows. A bad row is left out and reading
    // goes on, so with a broken second row of three the first and third remain. Rows are counted
    // from 1 in the messages, and a null cell is no error.
    const std::vector<Case> cases = {
        {R"([{"Id":"a","English":"A"},{"Id":"b","Korean":null}])", 2, ""},
        {"not json", 0, "Language/UI.json"},
        {R"({"Id":"a"})", 0, "Language/UI.json: expected an array of rows"},
        {R"([{"Id":"a"}, 5])", 1, "Language/UI.json row 2: expected an object"},
        {R"([{"Id":"a"}, {"Id":"b","Korean":["x"]}, {"Id":"c"}])", 2, "Language/UI.json row 2 (b): "},
        {R"([{"English":"no key"}])", 0, "Language/UI.json row 1: no Id"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const auto rows = LanguageData::ReadTable(c.text, "Language/UI.json", errors);
        EXPECT_EQ(rows.size(), c.rows) << c.text;
        if (*c.error == '\0') {
            EXPECT_TRUE(errors.empty()) << c.text;
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.text;
            // rfind from position 0 can match only at the start, so this compares the beginning of
            // the message and leaves the rest open.
            EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        }
    }
    std::vector<std::string> errors;
    const auto rows = LanguageData::ReadTable(R"([{"Id":"b","Korean":["x"]}])", "Language/UI.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    // The message must also name the column at fault, not just the row.
    EXPECT_NE(errors[0].find("Korean"), std::string::npos) << errors[0];
}

TEST_F(LanguageManagerTest, TheMainSceneBringsUpTheTexts) {
    game::RegisterScenes();
    // Stored before the scene loads, so that the options created with the scene start in Korean.
    engine::Prefs::SetString(OptionManager::kLanguageKey, "ko");
    engine::SceneManager::LoadScene("MainGame");
    Frame();
    LanguageManager* texts = LanguageManager::Instance();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->GetTextData(LanguageDataType::UI, "button_common_ok"), "확인");
}

TEST(Utf8UpperTest, InvariantUpperCase) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each letter maps to one letter, so ß is kept and does not become two. Scripts without case
    // pass through. The overlong bytes C1 A1 would decode to 0x61, the letter a, so a loose
    // decoder would turn them into A where they must come back untouched.
    const std::vector<Case> cases = {
        {"abc xyz 123", "ABC XYZ 123"},
        {"àéîõü ÿ", "ÀÉÎÕÜ Ÿ"},
        {"straße", "STRAßE"},
        {"ăđơư ịễ", "ĂĐƠƯ ỊỄ"},
        {"привет ёж", "ПРИВЕТ ЁЖ"},
        {"한글 かな 漢字 ไทย", "한글 かな 漢字 ไทย"},
        {"ｂｕｔｔｏｎ", "ＢＵＴＴＯＮ"},
        {"\xC3", "\xC3"},           // truncated sequence kept
        {"\xC1\xA1", "\xC1\xA1"},   // overlong form kept
    };
    for (const Case& c : cases) EXPECT_EQ(engine::utf8::ToUpperInvariant(c.text), c.expected) << c.text;
}

} // namespace
