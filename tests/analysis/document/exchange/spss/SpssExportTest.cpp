/*
 * Checks the SPSS export by building small surveys, writing them to real .sav files and reading
 * those back. A test adds its questions and opens the survey before it builds records, because
 * record size and field offsets come from the opened survey; Export then marks every question,
 * writes the file and returns what was read. Other tests call the name maker, the option parser or
 * ExportSpssFile directly, to reach name clashes, odd entries and failures. The exchange settings
 * are shared by all of them, so the fixture resets the missing value and the text limit before
 * each of its tests.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/exchange/RecordedPassProgress.h"
#include "tests/analysis/document/exchange/SpssReadBack.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/document/exchange/spss/SpssExport.h"
#include "analysis/document/PassProgress.h"
#include "analysis/shell/util/Dates.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/data/SpssFile.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstring>
#include <cmath>
#include <filesystem>

using namespace quorin;

namespace
{

class SpssExportTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        LoadSpssLibrary();
        TheSpssExchange().textLimit = false;
    }
    // An observation with nothing answered, without the first 16 bytes of the record. In a closed
    // question a zero byte means no answer. Call it after Open, which settles recordSize.
    std::vector<unsigned char> Blank() { return std::vector<unsigned char>(static_cast<std::size_t>(doc.recordSize - 16), 0); }
    // A closed question uses one byte per slot, so slot 1 is the second answer of a multiple
    // question. The 16 matches the bytes that Blank leaves out.
    unsigned char& At(std::vector<unsigned char>& f, int q, int slot = 0)
    {
        return f[static_cast<std::size_t>(doc.Question(q).fieldOffset - 16 + slot)];
    }
    // Marks every question itself, so a test about unmarked questions has to call ExportSpssFile
    // directly. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    SpssReadBack Export()
    {
        MarkEveryQuestion(doc, true);
        std::string path = Path("out.sav");
        EXPECT_EQ(1, ExportSpssFile(doc, path));
        SpssReadBack back = ReadSpssBack(path);
        EXPECT_TRUE(back.ok);
        return back;
    }
    std::vector<std::string> Names(const SpssReadBack& back)
    {
        std::vector<std::string> names;
        for (const auto& v : back.variables)
            names.push_back(v.name);
        return names;
    }
};

} // namespace

TEST(SpssNames, CleanedByTheRules)
{
    struct Case
    {
        const char* variable;
        int type;
        const char* name;
    };
    // Accents are dropped, letters are raised and other signs become underscores, then one
    // trailing underscore goes. "Q.1 (b)" turns into Q_1__B_ and ends as Q_1__B; "x.." turns into
    // X__ and keeps one, X_. A leading digit is replaced by V, and an empty name becomes V alone.
    const Case cases[] = {
        {"\xE2ge", 1, "AGE"},  {"Q.1 (b)", 1, "Q_1__B"}, {"NOTE_", 4, "NOTE"}, {"1er", 1, "VER"},
        {"", 1, "V"},          {"a-b", 6, "A_B"},         {"x..", 1, "X_"},     {"\xC9t\xE9", 2, "ETE"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.variable);
        EXPECT_EQ(c.name, CleanSpssVariableName(c.variable, c.type));
    }
    EXPECT_EQ(64u, CleanSpssVariableName(std::string(70, 'A'), 1).size());
    // Type 2 stops two characters earlier, which leaves room for a slot suffix such as "_1" within
    // the 64.
    EXPECT_EQ(62u, CleanSpssVariableName(std::string(70, 'A'), 2).size());
}

TEST_F(SpssExportTest, NamesAreMadeUnique)
{
    for (const char* name : {"ORANG", "RANG", "AGE", "V4_", "age", "AND"})
        AddQuestion({.type = 4, .name = name});
    Open();
    MarkEveryQuestion(doc, true);
    // Collects the names given so far. The same list must go through every call, or clashes
    // between questions would not be seen.
    SpssNameList used;
    std::vector<std::string> names;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        std::string name;
        ASSERT_EQ(1, MakeSpssVariableName(doc, q, name, false, used));
        names.push_back(name);
    }
    // RANG ends ORANG; the fifth question's V5_ is free; V4_ is taken by the
    // fourth, so the sixth (a reserved word) would be V6_.
    EXPECT_EQ((std::vector<std::string>{"ORANG", "V2_", "AGE", "V4", "V5_", "V6_"}), names);
    // A question that is not marked gets no name, and the call returns 0.
    SetTransferMark(doc, 0, false);
    std::string name;
    EXPECT_EQ(0, MakeSpssVariableName(doc, 0, name, false, used));
}

TEST_F(SpssExportTest, ATakenReplacementGetsTheNextFreeSuffix)
{
    AddQuestion({.type = 4, .name = "V2_"});
    AddQuestion({.type = 4, .name = "V2_"});
    AddQuestion({.type = 4, .name = "V2_"});
    Open();
    MarkEveryQuestion(doc, true);
    // All three names are cleaned to V2. The first question keeps it; the others fall back to V,
    // their own number and an underscore, giving V2_ and V3_.
    SpssNameList used;
    std::vector<std::string> names;
    for (int q = 0; q < 3; q++)
    {
        std::string name;
        (void)MakeSpssVariableName(doc, q, name, false, used);
        names.push_back(name);
    }
    EXPECT_EQ((std::vector<std::string>{"V2", "V2_", "V3_"}), names);
    used.Clear();
    // Blocks the cleaned name, the fallback V2_ and the first numbered form V2_2, so the search
    // has to go on to V2_3.
    used.Add("V2");
    used.Add("V2_");
    used.Add("V2_2");
    std::string name;
    (void)MakeSpssVariableName(doc, 1, name, false, used);
    EXPECT_EQ("V2_3", name);
}

TEST_F(SpssExportTest, LongNamesAllBecomeShort)
{
    // Names hold 40 characters: 800 of them make 32,000, one more is too many.
    std::string longName(40, 'N');
    for (int i = 0; i < 800; i++)
        AddQuestion({.type = 4, .name = longName.c_str()});
    Open();
    EXPECT_FALSE(NeedsShortSpssNames(doc));
    AddQuestion({.type = 4, .name = longName.c_str()});
    // Opened again so that the document takes in question 801.
    Open();
    EXPECT_TRUE(NeedsShortSpssNames(doc));
    SpssReadBack back = Export();
    ASSERT_EQ(801u, back.variables.size());
    // Short names are built from the question's number, counted from 1, and not from its own name.
    // This is also what keeps 801 identical names apart.
    EXPECT_EQ("V1_", back.variables[0].name);
    EXPECT_EQ("V801_", back.variables[800].name);
}

// Numbers are measured on a scale, a scale question's categories are ordered,
// other categories and texts are names; a date shows its four-digit year.
TEST_F(SpssExportTest, MeasuresAndDateFormat)
{
    AddQuestion({.type = 1, .name = "C", .categories = "a;b", .categoryCount = 2});
    AddQuestion({.type = 5, .name = "E", .categories = "1;2;3", .categoryCount = 3});
    AddQuestion({.type = 4, .numberKind = 2, .name = "N"});
    AddQuestion({.type = 2, .maxAnswers = 2, .name = "M", .categories = "a;b", .categoryCount = 2});
    AddQuestion({.type = 7, .name = "K"});
    AddQuestion({.type = 8, .name = "J"});
    Open();
    PrepareObservations(doc);
    SpssReadBack back = Export();
    struct Case
    {
        const char* name;
        int measure;
    };
    // SPSS codes the measure as 1 nominal, 2 ordinal and 3 scale. M allows two answers and becomes
    // M_1 and M_2, so six questions give seven variables and J sits at index 6.
    const Case cases[] = {{"C", 1}, {"E", 2}, {"N", 3}, {"M_1", 1}, {"M_2", 1}, {"K", 1}, {"J", 3}};
    ASSERT_EQ(std::size(cases), back.variables.size());
    for (std::size_t i = 0; i < std::size(cases); i++)
    {
        EXPECT_EQ(cases[i].name, back.variables[i].name);
        EXPECT_EQ(cases[i].measure, back.variables[i].measure) << cases[i].name;
    }
    EXPECT_EQ("EDATE10", back.variables[6].format);
}

TEST_F(SpssExportTest, WritesTheDictionaryAndValues)
{
    AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
    // The temporary string lives until this call ends, so the pointer is valid while AddQuestion
    // runs.
    AddQuestion({.type = 2, .maxAnswers = 3, .name = std::string(70, 'M').c_str(), .categories = "a;b;c",
                 .categoryCount = 3});
    AddQuestion({.type = 4, .numberKind = 4, .name = "D"});
    AddQuestion({.type = 6, .name = "T"});
    AddQuestion({.type = 8, .name = "J"});
    AddQuestion({.type = 8, .name = "H"});
    Open();
    doc.Question(0).Libelle.Set("Satisfait ?");
    doc.questionnaire.Titre.Set("Enqu\xEAte test");
    // J and H have the same type; these settings make J come out as a date and H, with its "hh:nn"
    // format, as a time of day.
    doc.Runtime(4).dateFormatKind = 5;
    doc.Runtime(5).dateFormatKind = 3;
    doc.Question(5).Format.Set("hh:nn");
    auto f = Blank();
    // Fills the first of M's three slots only, so its variables read 2, 9999, 9999.
    At(f, 1, 0) = 2;
    answer_layout::StoreDouble(f.data() + doc.Question(2).fieldOffset - 16, 12.5);
    // The 10:20 must not reach the file: J is expected to equal the plain date.
    double when = DayNumberOf(2020, 5, 12, 10, 20, 0);
    answer_layout::StoreDouble(f.data() + doc.Question(4).fieldOffset - 16, when);
    // Only the time counts here: 14 * 3600 + 30 * 60 = 52200 seconds.
    answer_layout::StoreDouble(f.data() + doc.Question(5).fieldOffset - 16, DayNumberOf(1900, 1, 1, 14, 30, 0));
    AppendObservation(f, std::string(600, 'x') + "*");
    auto g = Blank();
    At(g, 0) = 1;
    // In a number field 32767 stands for no answer, so the export writes 9999 in its place.
    answer_layout::StoreDouble(g.data() + doc.Question(2).fieldOffset - 16, 32767.0);
    // A text that begins with the non-response text is exported empty, whatever follows it.
    AppendObservation(g, NonResponseText() + " rien*");
    PrepareObservations(doc);
    SpssReadBack back = Export();
    // M takes three variables, so the indexes are S 0, M 1 to 3, D 4, T 5, J 6 and H 7.
    ASSERT_EQ(8u, back.variables.size());
    // The survey holds one byte per accented letter, while the file is read back as UTF-8: EA
    // becomes C3 AA.
    EXPECT_EQ("Enqu\xC3\xAAte test", back.fileLabel);
    EXPECT_EQ("S", back.variables[0].name);
    EXPECT_EQ("Satisfait ?", back.variables[0].label);
    ASSERT_EQ(2u, back.variables[0].labels.size());
    EXPECT_EQ("Non", back.variables[0].labels[1].second);
    // The stored name holds 40 characters; the slot variables add "_1" ...
    EXPECT_EQ(std::string(40, 'M') + "_1", back.variables[1].name);
    EXPECT_EQ(std::string(40, 'M') + "_3", back.variables[3].name);
    EXPECT_EQ(3u, back.variables[3].labels.size());
    EXPECT_EQ(1, back.variables[3].missingCount);
    EXPECT_EQ(9999.0, back.variables[3].firstMissing);
    EXPECT_EQ("F8.2", back.variables[4].format);
    EXPECT_EQ("EDATE10", back.variables[6].format);
    // A missing date is system-missing: no value of a date is declared missing.
    EXPECT_EQ(0, back.variables[6].missingCount);
    EXPECT_EQ("TIME5", back.variables[7].format);
    ASSERT_EQ(2u, back.cells.size());
    const auto& first = back.cells[0];
    // A closed non-answer and the empty slots write the missing value.
    EXPECT_EQ("9999", first[0]);
    EXPECT_EQ("2", first[1]);
    EXPECT_EQ("9999", first[2]);
    EXPECT_EQ("9999", first[3]);
    EXPECT_EQ("12.5", first[4]);
    EXPECT_EQ(std::string(600, 'x'), first[5]);
    // The date alone, and 14 h 30 min.
    EXPECT_EQ(std::to_string(static_cast<long long>(platform::SpssDateValue(12, 5, 2020))), first[6]);
    EXPECT_EQ("52200", first[7]);
    EXPECT_EQ("1", back.cells[1][0]);
    EXPECT_EQ("9999", back.cells[1][4]);
    EXPECT_EQ("", back.cells[1][5]);
    // SPSS counts dates in seconds from October 1582, so an empty date written as plain 0 would
    // show up as a day of that year.
    EXPECT_EQ(".", back.cells[1][6]) << "no day of 1582";
    EXPECT_EQ(".", back.cells[1][7]);
}

TEST_F(SpssExportTest, TheTextLimitCutsAt255)
{
    AddQuestion({.type = 6, .name = "T"});
    Open();
    AppendObservation(Blank(), std::string(600, 'y') + "*");
    PrepareObservations(doc);
    // Set after SetUp, which turns the limit off. With it on, 600 characters come back as 255.
    TheSpssExchange().textLimit = true;
    SpssReadBack back = Export();
    ASSERT_EQ(1u, back.cells.size());
    EXPECT_EQ(std::string(255, 'y'), back.cells[0][0]);
}

TEST_F(SpssExportTest, NoSelectedObservationWritesTheDictionaryOnly)
{
    AddQuestion({.type = 4, .name = "N"});
    Open();
    AppendObservation(Blank());
    PrepareObservations(doc);
    // The mask has one entry per observation, 0 leaving it out, and it is paired with
    // filterActive. The only observation is left out, so the file has its variable but no row.
    doc.filterMask.assign(1, 0);
    doc.selection.filterActive = true;
    SpssReadBack back = Export();
    EXPECT_EQ(1u, back.variables.size());
    EXPECT_EQ(0, back.rows);
    EXPECT_TRUE(back.cells.empty());
}

TEST_F(SpssExportTest, AFailedWriteLeavesNoFile)
{
    AddQuestion({.type = 4, .name = "N"});
    Open();
    AppendObservation(Blank());
    PrepareObservations(doc);
    MarkEveryQuestion(doc, true);
    SpssExportRun run;
    // Forces a failure while the file is being written. Neither the target nor the .tmp file
    // beside it may remain, and the user gets a single message naming the file.
    run.failAfterWrites = 1;
    EXPECT_EQ(0, ExportSpssFile(doc, Path("fail.sav"), run));
    EXPECT_FALSE(std::filesystem::exists(Path("fail.sav")));
    EXPECT_FALSE(std::filesystem::exists(Path("fail.sav.tmp")));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_NE(std::string::npos, messages.shown[0].find("fail.sav"));
}

// A date field that holds no day (a damaged answers file: not a number, far
// past year 9999, before 1900) is exported as no date, never as a number
// split into a day it cannot be.
TEST_F(SpssExportTest, ADateFieldHoldingNoDayIsSystemMissing)
{
    AddQuestion({.type = 8, .name = "J"});
    Open();
    // The last value is the control: 43000 is an ordinary day number and must come out as a date,
    // otherwise exporting every date as missing would pass.
    for (double value : {std::nan(""), 1e300, -5.0, 43000.0})
    {
        auto f = Blank();
        answer_layout::StoreDouble(f.data() + doc.Question(0).fieldOffset - 16, value);
        AppendObservation(f);
    }
    PrepareObservations(doc);
    SpssReadBack back = Export();
    ASSERT_EQ(4u, back.cells.size());
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(".", back.cells[static_cast<std::size_t>(i)][0]) << i;
    EXPECT_NE(".", back.cells[3][0]);
}

TEST_F(SpssExportTest, NoQuestionMarkedWritesNoFileAndSaysSo)
{
    AddQuestion({.type = 4, .name = "N"});
    Open();
    AppendObservation(Blank());
    PrepareObservations(doc);
    // Has to be followed by a direct ExportSpssFile, since Export would mark the question again.
    MarkEveryQuestion(doc, false);
    EXPECT_EQ(0, ExportSpssFile(doc, Path("none.sav")));
    EXPECT_FALSE(std::filesystem::exists(Path("none.sav")));
    EXPECT_FALSE(std::filesystem::exists(Path("none.sav.tmp")));
    ASSERT_EQ(1u, messages.shown.size());
    // The searched text stops before the accented letter, so the check does not depend on its
    // encoding.
    EXPECT_NE(std::string::npos, messages.shown[0].find("Aucune question n'est marqu")) << messages.shown[0];
}

TEST(SpssExportOptions, TheMissingValueEdit)
{
    struct Case
    {
        const char* edit;
        double value;
    };
    // Leading digits are read and the rest is ignored, so "12abc" gives 12. An empty or negative
    // entry gives 0.
    for (Case c : {Case{"", 0}, Case{"-5", 0}, Case{"99", 99}, Case{"12abc", 12}})
    {
        SCOPED_TRACE(c.edit);
        ApplySpssExportOptions(c.edit, true);
        EXPECT_EQ(c.value, TheSpssExchange().missingValue);
    }
    EXPECT_TRUE(TheSpssExchange().textLimit);
    // This test has no fixture to clean up after it, so it restores the shared settings itself:
    // the missing value here and the text limit below.
    LoadSpssLibrary();
    EXPECT_EQ(9999.0, TheSpssExchange().missingValue);
    TheSpssExchange().textLimit = false;
}

// The wait dialog counts the cases written out of the selected observations.
TEST_F(SpssExportTest, TheDataPassShowsTheWaitDialog)
{
    AddQuestion({.type = 1, .name = "C", .categories = "a;b", .categoryCount = 2});
    Open();
    AppendObservation({1});
    AppendObservation({2});
    AppendObservation({1});
    PrepareObservations(doc);
    doc.selection.filterActive = true;
    // Keeps the first and third of three observations, so the progress must run to 2 and not to 3.
    doc.filterMask = {1, 0, 1};
    RecordedPassProgress progress;
    // Declared after progress, so the service is released before the object it points to is
    // destroyed.
    ScopedService<PassProgress> installed(&progress);
    (void)Export();
    // The title is split in two literals because the "e" after \xE9 would otherwise be read as
    // another hex digit.
    EXPECT_EQ(progress.log, (std::vector<std::string>{"open Exportation des donn\xE9" "es pour SPSS...", "1/2", "2/2",
                                                      "close"}));
}
