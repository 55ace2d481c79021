/*
 * Checks the binary record through which a hook library sees and edits one observation of a
 * survey. A test builds the record, changes it directly or through the loaded test library,
 * applies it back and then looks at both the survey and the list of changed entries. Entries are
 * numbered in the order the fixture adds its questions, so 0 is single, 3 is numeric and 7 is date
 * throughout. The library tests reuse the same survey and only add the folder to load from.
 */
#include "forms/hooks/HookLibrary.h"
#include "forms/hooks/HookRecord.h"
#include "forms/hooks/HookRecordLayout.h"

#include "platform/sys/KnownFolders.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string ManyLabels(int n)
{
    std::string labels;
    for (int i = 0; i < n; ++i)
        labels += (i ? ";c" : "c") + std::to_string(i + 1);
    return labels;
}

// One question of each type; observation 1 answered, observation 0 empty.
class HookRecordTest : public ::testing::Test
{
protected:
    // The order of the AddQuestion calls fixes the entry numbers that the tests use, so a new
    // question belongs at the end. The 300 labels of the scale allow an answer code that does not
    // fit in one byte.
    void SetUp() override
    {
        survey.SetRecordCount(3);
        using studytest::AddQuestion;
        single = AddQuestion(survey, TypeClosed, "single", "a;b;c");
        multiple = AddQuestion(survey, TypeMultiple, "multiple", "a;b;c;d", 3);
        ordered = AddQuestion(survey, TypeOrdered, "ordered", "a;b;c", 2);
        numeric = AddQuestion(survey, TypeNumeric, "numeric");
        scale = AddQuestion(survey, TypeScale, "scale", ManyLabels(300).c_str());
        text = AddQuestion(survey, TypeText, "text");
        code = AddQuestion(survey, TypeCode, "code");
        date = AddQuestion(survey, TypeDate, "date");
        single->SetClosedAnswer(1, 2, 0);
        // The arguments are observation, category code and position: code 1 goes to position 0 and
        // code 4 to position 1, while the third position stays empty.
        multiple->SetClosedAnswer(1, 1, 0);
        multiple->SetClosedAnswer(1, 4, 1);
        ordered->SetClosedAnswer(1, 3, 0);
        numeric->SetNumericValue(1, 12, -1);
        scale->SetClosedAnswer(1, 300, 0);
        text->SetValueText(1, "bonjour", -1);
        code->SetValueText(1, "A12", -1);
        date->SetNumericValue(1, 737000, -1);
    }

    static std::int32_t Int(const void* record, int offset)
    {
        // Copying the bytes allows a read at any offset, without regard to alignment or to the
        // type stored there.
        std::int32_t v = 0;
        std::memcpy(&v, static_cast<const char*>(record) + offset, 4);
        return v;
    }
    static double Double(const void* record, int offset)
    {
        double v = 0;
        std::memcpy(&v, static_cast<const char*>(record) + offset, 8);
        return v;
    }
    // Follows two steps: the integer at offsetField is itself an offset, which HookAt turns into
    // an address within the record.
    static const char* At(void* record, int offsetField) { return HookAt(record, Int(record, offsetField)); }

    Survey survey;
    Question* single = nullptr;
    Question* multiple = nullptr;
    Question* ordered = nullptr;
    Question* numeric = nullptr;
    Question* scale = nullptr;
    Question* text = nullptr;
    Question* code = nullptr;
    Question* date = nullptr;
};

// Spells the layout out in plain numbers instead of using the record's structs, so a shifted field
// shows up here. Entries of 24 bytes follow an 8-byte header; within an entry the name offset is
// at 0, the type at 4, the positions at 8 and the value at 16. The value of entry 3 is thus at 8 +
// 72 + 16 = 96, written below as 24 + 72.
TEST_F(HookRecordTest, LayoutAtThePartsOffsets)
{
    auto record = HookRecord::Build(survey, 1);
    ASSERT_TRUE(record);
    void* r = record->GetData();
    EXPECT_EQ(Int(r, 0), 1);
    EXPECT_EQ(Int(r, 4), 8);
    struct Case
    {
        const char* name;
        int type;
        int positions;
    } cases[] = {{"single", 1, 1}, {"multiple", 2, 3}, {"ordered", 3, 2}, {"numeric", 4, 1},
                 {"scale", 5, 1},  {"text", 6, 1},     {"code", 7, 1},    {"date", 8, 1}};
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(cases[i].name);
        EXPECT_STREQ(At(r, 8 + 24 * i), cases[i].name);
        EXPECT_EQ(Int(r, 12 + 24 * i), cases[i].type);
        EXPECT_EQ(Int(r, 16 + 24 * i), cases[i].positions);
        EXPECT_EQ(Int(r, 20 + 24 * i), 1);
        // Types 2, 3, 6 and 7 keep an offset in the value field, the others the value itself. As
        // an unsigned number a negative offset becomes huge and fails the upper bound as well.
        const auto offset = static_cast<std::uint32_t>(Int(r, 24 + 24 * i));
        if (cases[i].type == 2 || cases[i].type == 3 || cases[i].type == 6 || cases[i].type == 7)
        {
            EXPECT_LT(offset, record->GetSize());
        }
    }
    EXPECT_EQ(static_cast<unsigned char>(*(static_cast<char*>(r) + 24)), 2);
    // One byte per position, zero for an empty one. The explicit length is needed because a plain
    // C string would stop at that zero.
    EXPECT_EQ(std::string(At(r, 24 + 24), 3), std::string("\x01\x04\x00", 3));
    EXPECT_EQ(std::string(At(r, 24 + 48), 2), std::string("\x03\x00", 2));
    EXPECT_EQ(Double(r, 24 + 72), 12.0);
    // Only the low byte of the code fits: 300 is stored as 44.
    EXPECT_EQ(static_cast<unsigned char>(*(static_cast<char*>(r) + 24 + 96)), 300 & 0xFF);
    EXPECT_STREQ(At(r, 24 + 120), "bonjour");
    EXPECT_STREQ(At(r, 24 + 144), "A12");
    // Dates are shifted by 693595 days in the record, so 737000 becomes 43405.
    EXPECT_EQ(Double(r, 24 + 168), 737000.0 - 693595.0);
    // Text buffers hold at least 256 bytes and one more zero byte.
    EXPECT_GE(record->GetSize(), 8u + 24u * 8u + 2u * 257u);
    // The survey has 3 observations, so 2 is the last valid index.
    EXPECT_FALSE(HookRecord::Build(survey, 3));
    EXPECT_FALSE(HookRecord::Build(survey, -1));
}

TEST_F(HookRecordTest, AppliesOnlyWhatTheLibraryChanged)
{
    // Each row edits a freshly built record and names the entries that Apply should report. The
    // edits are plain function pointers, so their lambdas can't capture anything.
    struct Case
    {
        const char* what;
        int observation;
        void (*edit)(void* record);
        std::vector<int> changed;
    } cases[] = {
        {"nothing touched", 1, [](void*) {}, {}},
        {"empty date left alone", 0, [](void*) {}, {}},
        {"date written", 0, [](void* r) { HookEntry(r, 7)->value.number = 44000; }, {7}},
        {"apply flag cleared", 1,
         [](void* r) {
             // The new number alone would count as a change; the cleared flag keeps it out of the
             // survey.
             HookEntry(r, 3)->value.number = 99;
             HookEntry(r, 3)->apply = 0;
         },
         {}},
        {"code byte changed", 1, [](void* r) { HookEntry(r, 0)->value.code = 3; }, {0}},
        {"one position changed", 1, [](void* r) { HookAt(r, HookEntry(r, 1)->value.offset)[2] = 2; }, {1}},
        {"text changed", 1, [](void* r) { std::strcpy(HookAt(r, HookEntry(r, 5)->value.offset), "salut"); }, {5}},
        {"text rewritten as it was", 1,
         [](void* r) { std::strcpy(HookAt(r, HookEntry(r, 5)->value.offset), "bonjour"); },
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const String before = survey.GetRecordText(c.observation);
        auto record = HookRecord::Build(survey, c.observation);
        ASSERT_TRUE(record);
        c.edit(record->GetData());
        std::vector<int> changed;
        record->Apply(survey, c.observation, &changed);
        EXPECT_EQ(changed, c.changed);
        if (c.changed.empty())
        {
            EXPECT_STREQ(survey.GetRecordText(c.observation).GetText(), before.GetText());
        }
        // The rows share one survey. Without this the "salut" of one row would remain, and the
        // next row, which writes "bonjour", would report a change instead of none.
        survey.SetRecordFromText(c.observation, before);
    }
}

TEST_F(HookRecordTest, ValuesWrittenBack)
{
    auto record = HookRecord::Build(survey, 0);
    void* r = record->GetData();
    HookEntry(r, 7)->value.number = 44000;
    HookEntry(r, 3)->value.number = 7;
    HookEntry(r, 0)->value.code = 1;
    std::strcpy(HookAt(r, HookEntry(r, 6)->value.offset), "Z9");
    // The list of changed entries is optional. The date goes back with the shift reversed: 44000 +
    // 693595 = 737595.
    record->Apply(survey, 0, nullptr);
    EXPECT_EQ(date->GetNumericValue(0, -1), 737595.0);
    EXPECT_EQ(numeric->GetNumericValue(0, -1), 7.0);
    EXPECT_EQ(single->GetClosedAnswer(0, 0), 1);
    EXPECT_STREQ(code->GetValueText(0, -1).GetText(), "Z9");
    // A code above 255 that the library left alone keeps its value.
    auto second = HookRecord::Build(survey, 1);
    // The record holds 44 for this scale answer, so writing the byte back unasked would turn 300
    // into 44.
    second->Apply(survey, 1, nullptr);
    EXPECT_EQ(scale->GetClosedAnswer(1, 0), 300);
    EXPECT_EQ(date->GetNumericValue(1, -1), 737000.0);
}

class HookLibraryTest : public HookRecordTest
{
protected:
    void SetUp() override
    {
        HookRecordTest::SetUp();
        // Library names are looked up in the Modules folder below this one, so it must be set
        // before a Load.
        platform::SetProgramFolder(HOOK_PROGRAM_FOLDER);
    }
    void TearDown() override { platform::SetProgramFolder(""); }
};

// The last two rows point into the Modules folder itself and are still refused, because a name may
// not carry a path. After a failed load no entry point may be reported as present.
TEST_F(HookLibraryTest, OnlyPlainNamesFromTheModulesFolder)
{
    struct Case
    {
        const char* name;
        bool loads;
    } cases[] = {{"TestHook.dll", true},
                 {"TestHook.so", true},
                 {"", false},
                 {"Missing.dll", false},
                 {"../Modules/TestHook.so", false},
                 {HOOK_PROGRAM_FOLDER "/Modules/TestHook.so", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new object for each row, so that a library loaded by one can't make the next appear
        // loaded.
        HookLibrary library;
        EXPECT_EQ(library.Load(c.name), c.loads);
        EXPECT_EQ(library.Has(HookLibrary::BeforeEntry), c.loads);
        EXPECT_EQ(library.Has(HookLibrary::DuringEntry), c.loads);
    }
}

TEST_F(HookLibraryTest, CallsWithTheRecordAndAppliesIt)
{
    HookLibrary library;
    ASSERT_TRUE(library.Load("TestHook.dll"));
    auto record = HookRecord::Build(survey, 2);
    // The last argument is a script for the test library. It sets three answers but withdraws the
    // apply flag of single, so only entries 3 and 5 are reported and single stays empty.
    const auto result = library.Call(HookLibrary::AfterEntry, "/données/étude.que", "ret=5;set:numeric=3;set:text=oui;noapply:single;set:single=1",
                                     *record);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 5);
    std::vector<int> changed;
    record->Apply(survey, 2, &changed);
    EXPECT_EQ(changed, (std::vector<int>{3, 5}));
    EXPECT_EQ(numeric->GetNumericValue(2, -1), 3.0);
    EXPECT_STREQ(text->GetValueText(2, -1).GetText(), "oui");
    EXPECT_EQ(single->GetClosedAnswer(2, 0), 0);
}

// A library that overwrites the offsets, types and count and fills a text
// buffer to its end makes the program read nothing outside the block (the
// sanitizer build would report it) and keeps the types it built.
TEST_F(HookLibraryTest, SmashedRecordReadsOnlyItsOwnBlock)
{
    HookLibrary library;
    ASSERT_TRUE(library.Load("TestHook.dll"));
    auto record = HookRecord::Build(survey, 1);
    // The fallback of -2 makes a call without a result differ from the expected 0.
    ASSERT_EQ(library.Call(HookLibrary::DuringEntry, "", "smash", *record).value_or(-2), 0);
    std::vector<int> changed;
    record->Apply(survey, 1, &changed);
    EXPECT_EQ(changed, (std::vector<int>{5, 6}));
    // The text fills its 256 bytes without a terminator of its own; the extra zero byte behind the
    // buffer ends it there.
    EXPECT_EQ(text->GetValueText(1, -1).GetLength(), 256);
    EXPECT_EQ(numeric->GetNumericValue(1, -1), 12.0);
    EXPECT_EQ(multiple->GetClosedAnswer(1, 1), 4);
}

} // namespace
