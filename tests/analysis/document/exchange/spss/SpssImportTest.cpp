/*
 * Checks what an SPSS data file turns into when it is imported as a new survey, and which files
 * are refused. Most tests describe variables and rows as text, have them written to a .sav file in
 * the test folder, import that file into the fixture's document, then read back the question
 * records and the stored answer bytes. Options go in and report lines come out through the state
 * behind TheSpssExchange(), so options must be set before the import and the report read after it.
 * What the user would see is read from the messages the fixture collects.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/exchange/RecordedPassProgress.h"
#include "tests/analysis/document/exchange/SpssReadBack.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/document/exchange/spss/SpssExport.h"
#include "analysis/document/exchange/spss/SpssImport.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "analysis/shell/util/Dates.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/data/SpssFile.h"
#include "survey/answers/AnswerRecordLayout.h"

#include "analysis/document/PassProgress.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace quorin;

namespace
{

class SpssImportTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        // The exchange state is global to the process, so it is put back to its defaults around
        // each test. Without this, options set by one test, such as importOptions = 0, would still
        // rule the imports of the next.
        DocumentFixture::SetUp();
        TheSpssExchange() = SpssExchangeState{};
    }
    void TearDown() override
    {
        TheSpssExchange() = SpssExchangeState{};
        DocumentFixture::TearDown();
    }
    // Writes the fixture to name.sav and imports it as name/name.que, returning the import's own
    // result: 1 when the survey was made, 0 when the file was refused. The blanks after the title
    // are deliberate, since the naming test expects them to be trimmed.
    int Import(const std::vector<SpssFixtureVariable>& variables, const std::vector<std::vector<std::string>>& rows,
               const std::string& name = "new")
    {
        std::string source = Path(name + ".sav");
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns int.
        EXPECT_TRUE(WriteSpssFixture(source, variables, rows, "Mon fichier   "));
        return ImportSpssFile(doc, source, Path(name + "/" + name + ".que"));
    }
    // The flag has no default value, so the three-argument call below reaches the other overload
    // and does not recurse. With true, the survey's folder exists before the import starts.
    int Import(const std::vector<SpssFixtureVariable>& variables, const std::vector<std::vector<std::string>>& rows,
               const std::string& name, bool makeFolder)
    {
        if (makeFolder)
            std::filesystem::create_directories(Path(name));
        return Import(variables, rows, name);
    }
    // Question -1 stands for the whole record. The helpers below add a question's fieldOffset to
    // it, so offsets count from the start of the record and not from its first answer.
    const unsigned char* Record(int i) { return GetAnswerField(doc, -1, i); }
    // A single closed answer is one byte holding the category's number from 1, with 0 for no
    // answer.
    int Category(int q, int i) { return Record(i)[doc.Question(q).fieldOffset]; }
    // The storage differs by question, so TypeNombre must be passed on: these tests meet 2 for
    // 32-bit integers and 4 for decimals. No answer reads as 32767 here, not as 0.
    double Number(int q, int i)
    {
        return answer_layout::LoadNumericField(Record(i) + doc.Question(q).fieldOffset, doc.Question(q).TypeNombre);
    }
    // Dates and times are both stored as a double, in which 0 means no answer.
    double Date(int q, int i) { return answer_layout::LoadDouble(Record(i) + doc.Question(q).fieldOffset); }
    // GetOpenAnswerText leaves its result in the document's openAnswers.current. Returning a
    // string copies it, so a later call cannot change a text already obtained.
    std::string Text(int q, int i)
    {
        GetOpenAnswerText(doc, q, i);
        return doc.openAnswers.current;
    }
};

const SpssFixtureVariable OuiNon{.name = "SAT", .label = "Satisfait", .labels = {{1, "Oui"}, {2, "Non"}}};

} // namespace

TEST_F(SpssImportTest, NamesQuestionsByTheOptions)
{
    // The labels are given in UTF-8 and expected back in the document's single-byte encoding, so
    // the bytes C3 A9 return as E9. X and Y share a label to show that equal names are accepted.
    std::vector<SpssFixtureVariable> vars = {{.name = "AGE", .label = "Age du r\xC3\xA9pondant"},
                                             {.name = "X", .label = "M\xC3\xAAme"},
                                             {.name = "Y", .label = "M\xC3\xAAme"}};
    struct Case
    {
        int options;
        const char* first;
        const char* third;
    };
    // With both options the label follows the name in brackets, with one option that part stands
    // alone, and with none the name is V and the position on three digits.
    const Case cases[] = {
        {spss_import::ByName | spss_import::ByLabel, "AGE (Age du r\xE9pondant)", "Y (M\xEAme)"},
        {spss_import::ByName, "AGE", "Y"},
        {spss_import::ByLabel, "Age du r\xE9pondant", "M\xEAme"},
        {0, "V001", "V003"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        TheSpssExchange().importOptions = c.options;
        // A separate survey for each case, names0 to names3, because an import onto the files of
        // an existing survey is refused.
        std::string name = "names" + std::to_string(n++);
        ASSERT_EQ(1, Import(vars, {{"1", "2", "3"}}, name, true));
        ASSERT_EQ(3, doc.QuestionCount());
        EXPECT_EQ(c.first, std::string(doc.Question(0).Variable.Get()));
        EXPECT_EQ(c.third, std::string(doc.Question(2).Variable.Get()));
        EXPECT_EQ("Mon fichier", std::string(doc.questionnaire.Titre.Get()));
    }
    // Both options cut the name to 40 characters; two equal labels give two equal names.
    TheSpssExchange().importOptions = spss_import::ByName | spss_import::ByLabel;
    // Uncut, the name would be "AGE (", 60 letters and ")", 66 characters in all.
    ASSERT_EQ(1, Import({{.name = "AGE", .label = std::string(60, 'a')}}, {{"1"}}, "cut", true));
    EXPECT_EQ(40u, std::string(doc.Question(0).Variable.Get()).size());
}

TEST_F(SpssImportTest, LabelledNumbersBecomeClosedQuestions)
{
    // Only SAT and ZERO can become closed. NSP labels nothing but its declared missing values and
    // ONE has a single label, so neither offers a choice between answers and both stay numeric.
    std::vector<SpssFixtureVariable> vars = {
        OuiNon,
        {.name = "NSP", .labels = {{8, "NSP"}, {9, "NR"}}, .missing = {8, 9}},
        {.name = "ONE", .labels = {{1, "Seul"}}},
        {.name = "ZERO", .labels = {{0, "Aucun"}, {1, "Un"}, {2, "Deux"}}},
    };
    // The options are a set of bits, and this assignment replaces the defaults altogether.
    // IgnoreZeroLabel is what drops "Aucun" from ZERO below.
    TheSpssExchange().importOptions = spss_import::ByName | spss_import::IgnoreZeroLabel;
    ASSERT_EQ(1, Import(vars, {{"1", "8", "1", "0"}, {"3", "2", "1", "2"}, {".", "9", "1", "1"}}, "closed", true));
    const QuestionRecord& sat = doc.Question(0);
    EXPECT_EQ(1, sat.Type);
    // The unnamed 3 became a third category.
    EXPECT_EQ(3, sat.NbModalites);
    EXPECT_EQ("Oui", GetCategoryLabel(doc, 0, 1));
    EXPECT_EQ("3", GetCategoryLabel(doc, 0, 3));
    EXPECT_EQ(1, Category(0, 0));
    EXPECT_EQ(3, Category(0, 1));
    // The cell "." is system-missing, so it adds no category, unlike the unnamed 3 in the row
    // before.
    EXPECT_EQ(0, Category(0, 2));
    // Values equal to the numbers are cleared afterwards.
    EXPECT_EQ(32767.0, sat.Ponderations[1]);
    EXPECT_EQ(4, doc.Question(1).Type);
    EXPECT_EQ(4, doc.Question(2).Type);
    const QuestionRecord& zero = doc.Question(3);
    EXPECT_EQ(1, zero.Type);
    // With the label of 0 dropped, "Un" and "Deux" are categories 1 and 2. The value 0 then reads
    // as no answer and is not added back as an unnamed category.
    EXPECT_EQ(2, zero.NbModalites);
    EXPECT_EQ("Un", GetCategoryLabel(doc, 3, 1));
    EXPECT_EQ(0, Category(3, 0));
    EXPECT_EQ(2, Category(3, 1));
}

// A value that no label names stays a value: a category at the end while the
// question has fewer than 50, else the question becomes numeric; only
// system-missing and declared missing values are no answer.
TEST_F(SpssImportTest, ValuesOutsideTheLabelsAreKept)
{
    // 49 labels leave room for one more category. The rows hold two unnamed values, 60 and 61,
    // which takes the variable past the limit.
    SpssFixtureVariable many{.name = "C"};
    for (int k = 1; k <= 49; k++)
        many.labels.emplace_back(k, "c" + std::to_string(k));
    // The same labels as SAT, but with 9 declared missing: the same kind of unlabelled number must
    // then be dropped for 9 and kept for 0.
    SpssFixtureVariable declared = OuiNon;
    declared.name = "D";
    declared.missing = {9};
    ASSERT_EQ(1, Import({OuiNon, many, declared}, {{"0", "60", "9"}, {"1", "61", "0"}, {"0", "1", "2"}, {".", ".", "1"}},
                        "outside", true));
    const QuestionRecord& sat = doc.Question(0);
    ASSERT_EQ(1, sat.Type);
    ASSERT_EQ(3, sat.NbModalites);
    EXPECT_EQ("0", GetCategoryLabel(doc, 0, 3));
    // The category's number is 3 but the value it came from is 0, so that value has to be kept in
    // Ponderations. It is cleared to 32767 only where the values match the category numbers, as
    // with 1, 2, 3 in the test above.
    EXPECT_EQ(0.0, sat.Ponderations[3]);
    EXPECT_EQ(3, Category(0, 0));
    EXPECT_EQ(1, Category(0, 1));
    EXPECT_EQ(3, Category(0, 2));
    EXPECT_EQ(0, Category(0, 3));
    // 60 and 61 would make 51 categories: the numbers stay, as a numeric question.
    ASSERT_EQ(4, doc.Question(1).Type);
    EXPECT_EQ(60.0, Number(1, 0));
    EXPECT_EQ(61.0, Number(1, 1));
    EXPECT_EQ(1.0, Number(1, 2));
    EXPECT_EQ(32767.0, Number(1, 3));
    // Declared missing 9 is no answer, the unnamed 0 a category.
    EXPECT_EQ(0, Category(2, 0));
    EXPECT_EQ(3, Category(2, 1));
    // Each variable here leaves one line, in file order: SAT and D gained a category, C turned
    // numeric. The last message shown must carry the same text, so the user sees it without
    // opening the report.
    const auto& report = TheSpssExchange().importReport;
    ASSERT_EQ(3u, report.size());
    EXPECT_NE(std::string::npos, report[0].find("SAT : les valeurs sans label sont ajout"));
    EXPECT_NE(std::string::npos, report[1].find("C : trop de valeurs sans label"));
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(std::string::npos, messages.shown.back().find("C : trop de valeurs sans label"));
}

// A label holding ';' stays one category: the questionnaire separates them by ';'.
TEST_F(SpssImportTest, ALabelWithASemicolonIsOneCategory)
{
    // If the semicolons were kept, these three labels would be read as six categories: two, three
    // and one. They become commas with the blanks around them untouched, while other signs such as
    // '^' pass through.
    SpssFixtureVariable v{.name = "L", .labels = {{1, "court ; long"}, {2, "a;b;c"}, {3, "x ^ y"}}};
    ASSERT_EQ(1, Import({v}, {{"1"}, {"2"}, {"3"}}, "semicolon", true));
    ASSERT_EQ(1, doc.Question(0).Type);
    ASSERT_EQ(3, doc.Question(0).NbModalites);
    EXPECT_EQ("court , long", GetCategoryLabel(doc, 0, 1));
    EXPECT_EQ("a,b,c", GetCategoryLabel(doc, 0, 2));
    EXPECT_EQ("x ^ y", GetCategoryLabel(doc, 0, 3));
    // The answers must still point at the right labels, which they would not if a label had been
    // split and the later ones shifted.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(i + 1, Category(0, i));
}

// The display format's decimals do not change the numbers: F8.0 and DOLLAR12.0
// keep their fractions in decimal storage (and the report says so); whole
// values become an integer question.
TEST_F(SpssImportTest, NumbersKeepTheirFractionsWhateverTheFormat)
{
    // HEIGHT and SALARY have fractions that their formats hide. BIG is whole, but 3000000000 is
    // above 2147483647, the largest signed 32-bit integer, so it needs decimal storage too.
    std::vector<SpssFixtureVariable> vars = {
        {.name = "HEIGHT", .format = "F8.0"},
        {.name = "SALARY", .format = "DOLLAR12.0"},
        {.name = "WHOLE", .format = "F8.0"},
        {.name = "BIG", .format = "F12.0"},
    };
    ASSERT_EQ(1, Import(vars, {{"1798.899", "34355.72", "3", "3000000000"}, {"-2.5", "57000", "-4", "1"}}, "fractions",
                        true));
    struct Case
    {
        int question;
        int storage;
        double first;
        double second;
    };
    const Case cases[] = {
        {0, 4, 1798.899, -2.5},
        {1, 4, 34355.72, 57000},
        {2, 2, 3, -4},
        {3, 4, 3000000000.0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(doc.Question(c.question).Variable.Get());
        ASSERT_EQ(4, doc.Question(c.question).Type);
        EXPECT_EQ(c.storage, doc.Question(c.question).TypeNombre);
        // The comparison is exact on purpose: 1798.899 must come back as the very same double,
        // with no rounding to the format's decimals on the way.
        EXPECT_EQ(c.first, Number(c.question, 0));
        EXPECT_EQ(c.second, Number(c.question, 1));
    }
    const auto& report = TheSpssExchange().importReport;
    // Two lines and not three: BIG is stored as decimal as well, but it has no fraction to
    // mention.
    ASSERT_EQ(2u, report.size());
    // The literal is cut after \xE9 because a hexadecimal escape takes in all the hexadecimal
    // digits that follow, and the 'c' of "cimales" is one.
    EXPECT_NE(std::string::npos, report[0].find("HEIGHT : valeurs d\xE9" "cimales conserv"));
    EXPECT_NE(std::string::npos, report[1].find("SALARY : valeurs d\xE9" "cimales conserv"));
}

TEST_F(SpssImportTest, StringsCodesAndTexts)
{
    // A string variable with value labels becomes a code question (type 7), and one 300 wide
    // becomes an open text (type 6).
    std::vector<SpssFixtureVariable> vars = {
        {.name = "CODE", .width = 20, .textLabels = {{"A", "Alpha"}, {"B", "Beta"}}},
        {.name = "LONG", .width = 300},
    };
    // In stored texts '|' parts the answers and '*' ends the observation, so either sign inside an
    // answer would break the record apart. Both become blanks, a control character becomes '_',
    // and outer blanks are trimmed.
    ASSERT_EQ(1, Import(vars, {{"A", "a*b|c"}, {"B", "  x\x01y  "}}, "codes", true));
    const QuestionRecord& code = doc.Question(0);
    EXPECT_EQ(7, code.Type);
    EXPECT_EQ("Labels SPSS : Alpha / Beta", std::string(code.Consigne.Get()));
    EXPECT_EQ(128, code.Attributs & 128);
    EXPECT_EQ("Alpha", FormatCodedAnswer(doc, 0, Record(0)));
    EXPECT_EQ("Beta", FormatCodedAnswer(doc, 0, Record(1)));
    EXPECT_EQ(6, doc.Question(1).Type);
    EXPECT_EQ("a b c", Text(1, 0));
    EXPECT_EQ("x_y", Text(1, 1));

    // With NoClosedFromLabels the answer keeps the code "A" from the file instead of showing its
    // label "Alpha".
    TheSpssExchange().importOptions = spss_import::ByName | spss_import::NoClosedFromLabels;
    ASSERT_EQ(1, Import(vars, {{"A", ""}}, "rawcodes", true));
    EXPECT_EQ("A", FormatCodedAnswer(doc, 0, Record(0)));
}

// The labels' instruction of a code question is a screen text: it follows
// the screen language.
TEST_F(SpssImportTest, TheCodeLabelsInstructionIsInTheScreenLanguage)
{
    // The program folder and the languages are global too, and the fixture's SetUp and TearDown
    // above do not restore them, so this test saves them and puts them back itself.
    const std::string programBefore = Paths().programFolder;
    const LanguageState languagesBefore = Languages();
    std::filesystem::create_directories(Path("program"));
    // A translation table has a heading line, then a quoted source text, a tab and its translation
    // on each line. The blank at the end of "SPSS labels: " belongs to the text and must survive,
    // since the labels are joined straight after it.
    WriteFile(Path("program/QuorinEN.txt"), "h\r\n\"Labels SPSS : \"\tSPSS labels: \r\n");
    Paths().programFolder = Path("program");
    // Tables already loaded must be dropped after the folder changes, or texts would still come
    // from the former ones. The same is done again below when the folder is restored.
    FreeTranslationTables();
    ResetLanguages();
    Languages().screenLanguage = 1;
    std::vector<SpssFixtureVariable> vars = {{.name = "CODE", .width = 20, .textLabels = {{"A", "Alpha"}, {"B", "Beta"}}}};
    const int imported = Import(vars, {{"A"}, {"B"}}, "english", true);
    // Everything is restored before the first ASSERT. A failing ASSERT leaves the test at once,
    // and the tests after it would then run with the English table.
    Languages() = languagesBefore;
    FreeTranslationTables();
    Paths().programFolder = programBefore;
    ASSERT_EQ(1, imported);
    EXPECT_EQ("SPSS labels: Alpha / Beta", std::string(doc.Question(0).Consigne.Get()));
}

// The survey's comment is a printed text: in the paper language.
TEST_F(SpssImportTest, TheCommentIsInThePaperLanguage)
{
    const std::string programBefore = Paths().programFolder;
    const LanguageState languagesBefore = Languages();
    std::filesystem::create_directories(Path("program"));
    // The '#' in the source text marks where the name of the imported file goes. It is filled with
    // "paper.sav", the name without its folder.
    WriteFile(Path("program/QuorinEN.txt"),
              "h\r\n\"Donn\xE9" "es import\xE9" "es depuis le fichier SPSS '#'\"\tData imported from the SPSS file '#'\r\n");
    Paths().programFolder = Path("program");
    FreeTranslationTables();
    ResetLanguages();
    // Only the paper language is changed, so an import that took this text from the screen
    // language would leave the comment in French and fail.
    Languages().paperTableLanguage = 1;
    const int imported = Import({OuiNon}, {{"1"}, {"2"}}, "paper", true);
    Languages() = languagesBefore;
    FreeTranslationTables();
    Paths().programFolder = programBefore;
    ASSERT_EQ(1, imported);
    EXPECT_EQ("Data imported from the SPSS file 'paper.sav'", std::string(doc.questionnaire.Commentaire.Get()));
}

TEST_F(SpssImportTest, DatesTimesAndMissingValues)
{
    // Besides the date and the time, N and M hold the same 9999 and differ only in declaring it
    // missing, and DEC has a format with decimals but whole values.
    std::vector<SpssFixtureVariable> vars = {
        {.name = "JOUR", .format = "EDATE10"},
        {.name = "HEURE", .format = "TIME5"},
        {.name = "N", .format = "F8.0"},
        {.name = "M", .format = "F8.0", .missing = {9999}},
        {.name = "DEC", .format = "F8.2"},
    };
    std::string day = std::to_string(platform::SpssDateValue(12, 5, 2020));
    // SPSS counts times in seconds: 52200 is 14 * 3600 + 30 * 60, that is 14:30. In the second row
    // the date cell holds 9999 and the time cell is system-missing, two ways to have no answer.
    ASSERT_EQ(1, Import(vars, {{day, "52200", "9999", "9999", "2"}, {"9999", ".", "5", "5", "3"}}, "dates", true));
    EXPECT_EQ(8, doc.Question(0).Type);
    EXPECT_EQ("jj/mm/aaaa", std::string(doc.Question(0).Format.Get()));
    EXPECT_EQ(8, doc.Question(1).Type);
    EXPECT_EQ("hh:nn", std::string(doc.Question(1).Format.Get()));
    // The new survey shows them by their masks at once, not after a reopening.
    EXPECT_EQ(1, doc.Runtime(0).dateFormatKind);
    EXPECT_EQ(3, doc.Runtime(1).dateFormatKind);
    DateParts parts;
    SplitDateValue(Date(0, 0), parts);
    EXPECT_EQ(12, parts.day);
    EXPECT_EQ(2020, parts.year);
    SplitDateValue(Date(1, 0), parts);
    EXPECT_EQ(14, parts.hours);
    EXPECT_EQ(30, parts.minutes);
    // 9999 in a date is missing; kept in an undeclared numeric, missing where declared.
    EXPECT_EQ(0.0, Date(0, 1));
    EXPECT_EQ(0.0, Date(1, 1));
    EXPECT_EQ(9999.0, Number(2, 0));
    EXPECT_EQ(32767.0, Number(3, 0));
    EXPECT_EQ(5.0, Number(3, 1));
    // Whole-number decimals became 32-bit integers.
    EXPECT_EQ(2, doc.Question(4).TypeNombre);
    EXPECT_EQ(3.0, Number(4, 1));

    // Reopened, the time question is still one.
    QuestionnaireDescription description;
    description.filePath = doc.surveyFileName.c_str();
    DescriptionLayout layout;
    // This reads the survey file written by the import, not the document in memory, so it shows
    // that the time mask was saved. The size check on the next line must come first, as
    // formatKinds[1] is the second question.
    ASSERT_EQ(0, ReadSurveyFile(description, 0, layout));
    ASSERT_GE(layout.formatKinds.size(), 2u);
    EXPECT_EQ(3, layout.formatKinds[1]);
}

// Dates and times the survey's storage cannot hold as they are (days from
// 1900, 0 being no answer, a time within one day) are counted per question
// in the report; a numeric variable with more value labels than categories
// can be stays numeric, its values whole, and is named too.
TEST_F(SpssImportTest, ValuesTheStorageCannotHoldAreNamedInTheReport)
{
    // A category is stored in one byte with 0 for no answer, which leaves 1 to 255. 300 labels
    // cannot fit, so the variable has to stay numeric.
    std::vector<std::pair<double, std::string>> many;
    for (int k = 1; k <= 300; k++)
        many.emplace_back(k, "v" + std::to_string(k));
    std::vector<SpssFixtureVariable> vars = {
        {.name = "JOUR", .format = "EDATE10"},
        {.name = "HEURE", .format = "TIME8"},
        {.name = "CODE", .format = "F8.0", .labels = many},
    };
    const auto date = [](int d, int m, int y) { return std::to_string(platform::SpssDateValue(d, m, y)); };
    // JOUR counts two changed values, 1850 being before the first storable day and 1 January 1900
    // falling on the limit. HEURE counts two as well: midnight is 0 and would read as no answer,
    // and 93600 seconds is 26 hours, more than a day.
    ASSERT_EQ(1, Import(vars,
                        {{date(12, 5, 2020), "52200", "7"},
                         {date(3, 4, 1850), "0", "1000"},
                         {date(1, 1, 1900), "93600", "."}},
                        "limits", true));
    EXPECT_EQ(4, doc.Question(2).Type);
    EXPECT_EQ(1000.0, Number(2, 1)) << "an unlabelled value is kept";
    EXPECT_EQ(7.0, Number(2, 0));
    const auto& report = TheSpssExchange().importReport;
    ASSERT_EQ(3u, report.size());
    EXPECT_NE(std::string::npos, report[0].find("JOUR : 2 valeur(s) chang")) << report[0];
    EXPECT_NE(std::string::npos, report[1].find("HEURE : 2 valeur(s) chang")) << report[1];
    EXPECT_NE(std::string::npos, report[2].find("CODE : plus de 255")) << report[2];
}

// A real 32767 (or a value stored as it) is read as no answer, as the
// marker it equals: the import says so, per question, and counts them.
TEST_F(SpssImportTest, RealValuesEqualToTheMarkerAreReported)
{
    // N holds two real 32767 and R one. M holds one too, but declares it missing, so reading it as
    // no answer loses nothing and must not be reported.
    std::vector<SpssFixtureVariable> vars = {
        {.name = "N", .format = "F8.0"},
        {.name = "R", .format = "F8.2"},
        {.name = "M", .format = "F8.0", .missing = {32767}},
    };
    ASSERT_EQ(1, Import(vars, {{"32767", "32767", "32767"}, {"5", "1.5", "1"}, {"32767", "2.5", "2"}}, "marks", true));
    EXPECT_EQ(32767.0, Number(0, 0));
    EXPECT_EQ(5.0, Number(0, 1));
    // Other messages may be shown by the import, so only those that mention the marker are
    // counted, in the order they were shown.
    std::vector<std::string> warnings;
    for (const std::string& shown : messages.shown)
        if (shown.find("32767") != std::string::npos)
            warnings.push_back(shown);
    ASSERT_EQ(warnings.size(), 2u) << "the declared missing value is no real value";
    EXPECT_EQ(warnings[0], "Question \"N\" : 2 valeur(s) \xE9gale(s) \xE0 32767 ont \xE9t\xE9 lues comme "
                           "non-r\xE9ponses (32767 est la marque des non-r\xE9ponses).");
    EXPECT_NE(warnings[1].find("\"R\" : 1 valeur"), std::string::npos);
}

// A declared missing range makes both its bounds and everything between no
// answer, and nothing outside; LO and HI reach to the ends of the numbers, and
// a range with one value besides makes that value no answer too.
TEST_F(SpssImportTest, DeclaredMissingRangesMakeNoAnswer)
{
    struct Case
    {
        SpssFixtureVariable variable;
        std::vector<std::pair<double, bool>> cells; // value, read as no answer
    };
    // Values just outside and on the bounds are both tried: 96 and 100 are kept while 97 and 99
    // are not. The infinities stand for LO and HI.
    const Case cases[] = {
        {{.name = "R", .missingRanges = {{97, 99}}}, {{96, false}, {97, true}, {98, true}, {99, true}, {100, false}}},
        {{.name = "LO", .missingRanges = {{-HUGE_VAL, 0}}},
         {{-100000, true}, {-1, true}, {0, true}, {1, false}, {50, false}}},
        {{.name = "HI", .missingRanges = {{90, HUGE_VAL}}},
         {{0, false}, {89, false}, {90, true}, {91, true}, {100000, true}}},
        {{.name = "RV", .missing = {-1}, .missingRanges = {{97, 99}}},
         {{-2, false}, {-1, true}, {0, false}, {96, false}, {97, true}, {99, true}, {100, false}}},
    };
    // The cases become columns of one file so that a single import covers them all. Their lists
    // differ in length, so the table takes the longest, 7 values for RV, and the shorter columns
    // are filled up.
    std::vector<SpssFixtureVariable> variables;
    std::size_t rowCount = 0;
    for (const Case& c : cases)
    {
        variables.push_back(c.variable);
        rowCount = std::max(rowCount, c.cells.size());
    }
    // Cells past a variable's own list hold 50, outside every range.
    std::vector<std::vector<std::string>> rows(rowCount, std::vector<std::string>(variables.size(), "50"));
    // Case v goes to column v and its cell i to row i. The cast to long writes 97 as "97" and not
    // "97.000000", and loses nothing because the test values are whole.
    for (std::size_t v = 0; v < std::size(cases); v++)
        for (std::size_t i = 0; i < cases[v].cells.size(); i++)
            rows[i][v] = std::to_string(static_cast<long>(cases[v].cells[i].first));
    ASSERT_EQ(1, Import(variables, rows, "ranges", true));
    ASSERT_EQ(static_cast<int>(rowCount), doc.observationCount);
    for (std::size_t v = 0; v < std::size(cases); v++)
        for (std::size_t i = 0; i < cases[v].cells.size(); i++)
        {
            const auto& [value, missing] = cases[v].cells[i];
            SCOPED_TRACE(cases[v].variable.name + " " + std::to_string(value));
            EXPECT_EQ(Number(static_cast<int>(v), static_cast<int>(i)), missing ? 32767.0 : value);
        }
}

TEST_F(SpssImportTest, TestImportReadsTheCount)
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 1000; i++)
        rows.push_back({std::to_string(i)});
    // The count arrives as text, as from an input field, and must be applied before the import.
    // With 1000 rows numbered from 0, observation 99 holding 99 shows that the first 100 rows were
    // taken, in order.
    ApplySpssImportOptions(true, false, true, false, false, true, "100");
    ASSERT_EQ(1, Import({{.name = "N"}}, rows, "sample", true));
    EXPECT_EQ(100, doc.observationCount);
    EXPECT_EQ(99.0, Number(0, 99));
}

TEST_F(SpssImportTest, ADamagedFileCreatesNothing)
{
    std::filesystem::create_directories(Path("bad"));
    std::string source = Path("bad.sav");
    ASSERT_TRUE(WriteSpssFixture(source, {OuiNon}, {{"1"}, {"2"}}));
    // Cutting the end leaves the beginning intact, so the file still looks like a data file when
    // opened and the fault only shows later. The folder must be empty even then, with no
    // half-written survey left in it.
    std::filesystem::resize_file(source, std::filesystem::file_size(source) - 20);
    EXPECT_EQ(0, ImportSpssFile(doc, source, Path("bad/bad.que")));
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(std::string::npos, messages.shown.back().find("endommag"));
    EXPECT_TRUE(std::filesystem::is_empty(Path("bad")));
    WriteFile(source, "garbage");
    // Cleared so that the count below concerns the second file alone: an unreadable file gives
    // exactly one message.
    messages.shown.clear();
    EXPECT_EQ(0, ImportSpssFile(doc, source, Path("bad/bad.que")));
    EXPECT_EQ(1u, messages.shown.size());
    EXPECT_TRUE(std::filesystem::is_empty(Path("bad")));
    EXPECT_EQ(0, doc.QuestionCount());
}

// A portable file, laid out as its writers do (80-character lines, the
// title, the character table, the mark): named as such, not as damaged.
TEST_F(SpssImportTest, APortableFileIsRefusedAsNotReadAndNamesTheFilesThatAre)
{
    std::filesystem::create_directories(Path("por"));
    // The title is five times 40 characters and the table 256, so the mark starts at character
    // 456, on the sixth line. The line ends added below move it further in the file, and it must
    // still be found.
    std::string text;
    for (int k = 0; k < 5; k++)
        text += std::string("ASCII SPSS PORT FILE").append(20, ' ');
    for (int c = 0; c < 256; c++)
        text.push_back(c >= 64 && c < 128 ? static_cast<char>(c) : '0');
    text += "SPSSPORTA8/PSPP 2.0.0";
    std::string lines;
    for (std::size_t at = 0; at < text.size(); at += 80)
        lines += text.substr(at, 80) + "\r\n";
    // The same contents under both names: the refusal has to come from what the file holds, since
    // the .sav ending alone would make it look like a damaged data file.
    for (const char* name : {"enquete.por", "enquete.sav"})
    {
        SCOPED_TRACE(name);
        WriteFile(Path(name), lines);
        messages.shown.clear();
        EXPECT_EQ(0, ImportSpssFile(doc, Path(name), Path("por/por.que")));
        ASSERT_EQ(1u, messages.shown.size());
        EXPECT_NE(std::string::npos, messages.shown[0].find("portables SPSS (.por) ne sont pas lus")) << messages.shown[0];
        EXPECT_NE(std::string::npos, messages.shown[0].find("(.sav)"));
        EXPECT_TRUE(std::filesystem::is_empty(Path("por")));
    }
}

// An SPSS/PC+ system file does not begin with the record type of a data
// file: named as not read, with the files that are, not as damaged.
TEST_F(SpssImportTest, AnSpssPcSystemFileIsRefusedAsNotReadAndNamesTheFilesThatAre)
{
    std::filesystem::create_directories(Path("sys"));
    std::string bytes(512, '\0');
    bytes[0] = 1;
    // Exactly 19 bytes are exchanged for 19 characters, so the block keeps its 512 bytes.
    bytes.replace(0x104, 19, "@(#) SPSS DATA FILE");
    WriteFile(Path("enquete.sys"), bytes);
    EXPECT_EQ(0, ImportSpssFile(doc, Path("enquete.sys"), Path("sys/sys.que")));
    ASSERT_EQ(1u, messages.shown.size());
    const std::string& shown = messages.shown[0];
    EXPECT_EQ(std::string::npos, shown.find("endommag")) << shown;
    EXPECT_NE(std::string::npos, shown.find("'enquete.sys' n'est pas un fichier de donn\xE9" "es SPSS (.sav) : seuls "
                                            "ceux-l\xE0 sont lus"))
        << shown;
    EXPECT_NE(std::string::npos, shown.find("SPSS/PC+ (.sys)")) << shown;
    EXPECT_TRUE(std::filesystem::is_empty(Path("sys")));
    EXPECT_EQ(0, doc.QuestionCount());
}

TEST_F(SpssImportTest, AnExistingSurveyIsNotOverwritten)
{
    std::filesystem::create_directories(Path("kept"));
    // Only the answer file exists, with no .que beside it. That is enough to refuse the import,
    // and the refusal must leave the answers as they were and add no questionnaire.
    WriteFile(Path("kept/kept.rep"), "old answers");
    ASSERT_TRUE(WriteSpssFixture(Path("kept.sav"), {OuiNon}, {{"1"}}));
    EXPECT_EQ(0, ImportSpssFile(doc, Path("kept.sav"), Path("kept/kept.que")));
    EXPECT_EQ("old answers", ReadFile(Path("kept/kept.rep")));
    EXPECT_FALSE(std::filesystem::exists(Path("kept/kept.que")));
}

TEST_F(SpssImportTest, AnExportReadsBackAsTheSameSurvey)
{
    AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non;Peut-\xEAtre", .categoryCount = 3});
    AddQuestion({.type = 4, .numberKind = 2, .name = "N"});
    AddQuestion({.type = 6, .name = "T"});
    Open();
    // AppendObservation takes the fields without the record's first 16 bytes, while fieldOffset
    // counts from the start of the record, hence the 16 taken off both the size and the offsets.
    std::vector<unsigned char> f(static_cast<std::size_t>(doc.recordSize - 16), 0);
    f[static_cast<std::size_t>(doc.Question(0).fieldOffset - 16)] = 3;
    answer_layout::StoreInt32(f.data() + doc.Question(1).fieldOffset - 16, 42);
    AppendObservation(f, "bonjour*");
    PrepareObservations(doc);
    MarkEveryQuestion(doc, true);
    LoadSpssLibrary();
    ASSERT_EQ(1, ExportSpssFile(doc, Path("round.sav")));
    std::filesystem::create_directories(Path("round"));
    // The import goes into a second document, so what is compared can only come from the file and
    // not from questions still present in doc. It has not been through the fixture, so it is given
    // doc's freeSpace by hand.
    SurveyDocument back;
    back.freeSpace = doc.freeSpace;
    ASSERT_EQ(1, ImportSpssFile(back, Path("round.sav"), Path("round/round.que")));
    ASSERT_EQ(3, back.QuestionCount());
    EXPECT_EQ("S", std::string(back.Question(0).Variable.Get()));
    EXPECT_EQ(1, back.Question(0).Type);
    EXPECT_EQ(3, back.Question(0).NbModalites);
    EXPECT_EQ("Peut-\xEAtre", GetCategoryLabel(back, 0, 3));
    EXPECT_EQ(4, back.Question(1).Type);
    EXPECT_EQ(6, back.Question(2).Type);
    ASSERT_EQ(1, back.observationCount);
    const unsigned char* record = GetAnswerField(back, -1, 0);
    EXPECT_EQ(3, record[back.Question(0).fieldOffset]);
    EXPECT_EQ(42, answer_layout::LoadInt32(record + back.Question(1).fieldOffset));
    GetOpenAnswerText(back, 2, 0);
    EXPECT_EQ("bonjour", back.openAnswers.current);
}

TEST_F(SpssImportTest, TheDataPassShowsTheWaitDialog)
{
    RecordedPassProgress progress;
    // The recorder stands in for the wait dialog until the end of the scope, so it must be
    // installed before the import starts.
    ScopedService<PassProgress> installed(&progress);
    ASSERT_EQ(1, Import({OuiNon}, {{"1"}, {"2"}}, "wait", true));
    // Two rows give the positions 0/2 and 1/2: progress is told before a row is handled, so 2/2
    // does not appear before the dialog closes.
    EXPECT_EQ(progress.log,
              (std::vector<std::string>{"open Importation des donn\xE9" "es SPSS...", "0/2", "1/2", "close"}));
}
