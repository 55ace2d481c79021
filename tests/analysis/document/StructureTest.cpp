/*
 * Checks the text report on a survey's structure and the tab-separated questionnaire listing, line
 * by exact line, in single-byte French text. Most tests fill the document in memory, build the
 * report, split it at CR LF and look for whole lines. Questions are added before Open(), whereas
 * jumps, strata and hidden marks are set on the document afterwards. The clipboard test sends a
 * written report through TransferTextFile to recording targets installed for its duration, and a
 * table of cases covers the common part of two labels.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/PdfPrintSupport.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyStructure.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>

using namespace quorin;

namespace
{

// The CR LF pairs are dropped and empty lines kept, but a closing CR LF adds no empty last line:
// "a\r\n\r\nb\r\n" gives "a", "" and "b", because the position then equals the size and the loop
// stops.
std::vector<std::string> StructureLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; at < text.size(); at = end + 2)
    {
        end = text.find("\r\n", at);
        // A last line without CR LF runs to the end of the text; the step of 2 then puts the
        // position past the size, which also ends the loop.
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

// Compares whole lines, indentation included. The tests rely on this to tell an entry of the
// contents ("  II.  1 RENVOI(S) :") from the heading of the section itself ("II.  1 RENVOI(S) :").
bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Same exact comparison as HasLine, but a count also shows a line written twice or one that must
// be absent.
int CountLine(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

} // namespace

class StructureTest : public DocumentFixture
{
protected:
    // Leaves questions 0 to 2: a closed one with two categories, a numeric one and an open text.
    // Tests address them by these indexes, so their order matters: a jump from 0 to 2 must read as
    // SEXE to AVIS. No observation is added.
    void Basic()
    {
        AddQuestion({.type = 1, .name = "SEXE", .categories = "Homme;Femme", .categoryCount = 2});
        AddQuestion({.type = 4, .numberKind = 4, .name = "AGE"});
        AddQuestion({.type = 6, .name = "AVIS"});
        Open();
    }
};

TEST_F(StructureTest, AnEmptyOfItemsSurveyHasSectionsOneAndSixWhileTheContentsNameAll)
{
    Basic();
    std::vector<std::string> lines = StructureLines(BuildSurveyStructure(doc));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "STRUCTURE DE L'ENQUETE 's'");
    const std::vector<std::string> contents = {
        "  I.   QUESTIONNAIRE :", "  II.  0 RENVOI(S) :",
        "  III. 0 TRI(S) CROISE(S) :", "  IV.  0 DEFINITION(S) DE STRATE :",
        "  V.   0 ANALYSE(S) COMPLEMENTAIRE(S) :", "  VI.  TAILLES DES FICHIERS",
    };
    // The title and six contents lines: the iterator range compared next would run past the end of
    // a shorter report.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 7), contents);
    // The sections themselves: I and VI, each after a blank line.
    EXPECT_EQ(CountLine(lines, "I.   QUESTIONNAIRE :"), 1);
    EXPECT_EQ(CountLine(lines, "VI.  TAILLES DES FICHIERS"), 1);
    // With nothing to list, sections II to V keep their indented entry in the contents but get no
    // heading of their own.
    EXPECT_EQ(CountLine(lines, "II.  0 RENVOI(S) :"), 0);
    EXPECT_EQ(CountLine(lines, "III. 0 TRI(S) CROISE(S) :"), 0);
    EXPECT_EQ(CountLine(lines, "IV.  0 DEFINITION(S) DE STRATE :"), 0);
    EXPECT_EQ(CountLine(lines, "V.   0 ANALYSE(S) COMPLEMENTAIRE(S) :"), 0);
    EXPECT_EQ(lines[7], "");
    EXPECT_TRUE(HasLine(lines, "3 questions :"));
    // The literal is split after \xE9 because a hexadecimal escape takes in every hex digit that
    // follows, and the "e" of "es" is one.
    EXPECT_TRUE(HasLine(lines, "1 de type Ferm\xE9" "es \xE0 r\xE9ponse unique"));
    EXPECT_TRUE(HasLine(lines, "1 de type Ouvertes num\xE9riques"));
    EXPECT_TRUE(HasLine(lines, "1 de type Ouvertes textes"));
    // A type no question has gets no line at all, rather than a line with zero.
    EXPECT_FALSE(HasLine(lines, "0 de type Dates"));
    // No observations: no answers line; a text question: the texts line.
    EXPECT_TRUE(HasLine(lines, "Questionnaire : 0 octets dans '" + doc.surveyFileName + "'"));
    EXPECT_FALSE(HasLine(lines, "R\xE9ponses : 0 octets dans '" + doc.answersFileName + "'"));
    EXPECT_TRUE(HasLine(lines, "Textes : 0 octets dans '" + doc.openAnswersFileName + "'"));
}

TEST_F(StructureTest, EachQuestionTypeIsDescribedWithItsCategoriesAndBounds)
{
    AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
    AddQuestion({.type = 2, .maxAnswers = 3, .name = "M", .categories = "a;b;c", .categoryCount = 3});
    AddQuestion({.type = 3, .maxAnswers = 2, .name = "O", .categories = "a;b", .categoryCount = 2});
    AddQuestion({.type = 4, .name = "N1"});
    AddQuestion({.type = 4, .name = "N2"});
    AddQuestion({.type = 4, .name = "N3"});
    AddQuestion({.type = 5, .name = "E", .categories = "1;2;3;4", .categoryCount = 4});
    AddQuestion({.type = 6, .name = "T"});
    AddQuestion({.type = 7, .name = "C"});
    AddQuestion({.type = 8, .name = "D"});
    // Indexes 3 to 5 are N1, N2 and N3: both bounds, a minimum only, and none. N2 shows that a
    // minimum of 0 is a real bound and has to be printed.
    doc.Question(3).MinNombre = 18;
    doc.Question(3).MaxNombre = 65.5;
    doc.Question(4).MinNombre = 0;
    // An NbModalites of 3 goes with two limits, at indexes 1 and 2. The report puts them on one
    // line with six decimals, each followed by " ; ".
    doc.Question(5).NbModalites = 3;
    doc.Question(5).Classes[1] = 10;
    doc.Question(5).Classes[2] = 20;
    Open();
    std::vector<std::string> lines = StructureLines(BuildSurveyStructure(doc));
    // A sample of lines looked up anywhere in the report, so their order here proves nothing.
    // Categories are indented by six spaces and numbered from 1: "      4. 4" is the fourth
    // category of the scale question E, whose label is also 4.
    const char* const expected[] = {
        "S : F(unique)",
        "M : F(multiples) (3 r\xE9ponses au maximum)",
        "O : F(ordonnn\xE9" "es) (2 r\xE9ponses au maximum)",
        "N1 : O(num\xE9rique) (minimum : 18, maximum : 65.5)",
        "N2 : O(num\xE9rique) (minimum : 0)",
        "N3 : O(num\xE9rique)",
        "E : F(\xE9" "chelle) (4 \xE9" "chelons)",
        "T : O(texte)",
        "C : O(code)",
        "D : Date",
        "      1. Oui",
        "      2. Non",
        "      4. 4",
        "      10.000000 ; 20.000000 ; ",
    };
    for (const char* line : expected)
    {
        SCOPED_TRACE(line);
        EXPECT_TRUE(HasLine(lines, line));
    }
}

TEST_F(StructureTest, RoutingsCrossTablesStrataAndAnalysesHaveTheirSections)
{
    Basic();
    JumpRecord jump;
    // Both ends of a jump are question indexes from 0; the report prints the names found there,
    // SEXE and AVIS.
    jump.Depart = 0;
    jump.Arrivee = 2;
    jump.Type = JumpWithoutCondition;
    doc.questionnaire.jumps.push_back(jump);
    // The first two values are the indexes of the crossed questions, which come out as "SEXE x
    // AGE".
    doc.questionnaire.crossTables.push_back({0, 1, 0});
    AnalysisRecord analysis;
    analysis.Type = 3;
    // Tells how many entries of Variables1 count; the two indexes set there become "SEXE, AGE" in
    // the report.
    analysis.NbVariables1 = 2;
    analysis.Variables1[0] = 0;
    analysis.Variables1[1] = 1;
    doc.questionnaire.analyses.push_back(analysis);
    auto stratum = std::make_unique<FilterRecord>();
    stratum->conditions.resize(2);
    FilterCondition& first = stratum->conditions[0];
    // The operator links a condition to the one before it, so the first has -1. The 1 of the
    // second condition comes out as "  ou " in the definition checked further on.
    first.Operateur = -1;
    first.Variable = 0;
    first.Compris = 1;
    first.Modalites[1] = 1;
    FilterCondition& second = stratum->conditions[1];
    second.Operateur = 1;
    second.Variable = 0;
    second.Compris = 1;
    second.Modalites[2] = 1;
    doc.selection.strata.push_back(std::move(stratum));
    std::vector<std::string> lines = StructureLines(BuildSurveyStructure(doc));
    EXPECT_TRUE(HasLine(lines, "  II.  1 RENVOI(S) :"));
    EXPECT_TRUE(HasLine(lines, "II.  1 RENVOI(S) :"));
    EXPECT_TRUE(HasLine(lines, "  SEXE : Aller \xE0 la question AVIS"));
    EXPECT_TRUE(HasLine(lines, "III. 1 TRI(S) CROISE(S) :"));
    EXPECT_TRUE(HasLine(lines, "  SEXE x AGE"));
    EXPECT_TRUE(HasLine(lines, "IV.  1 DEFINITION(S) DE STRATE :"));
    // The expected text comes from DescribeFilter, run on a copy so that the document's stratum
    // stays as the report saw it. The report must then show that same text after the stratum's
    // number, counted from 1.
    FilterRecord copy = *doc.selection.strata[0];
    const std::string definition = DescribeFilter(doc, copy);
    EXPECT_NE(definition.find("  ou "), std::string::npos) << definition;
    EXPECT_TRUE(HasLine(lines, "  1. " + definition));
    EXPECT_TRUE(HasLine(lines, "V. 1ANALYSE(S) COMPLEMENTAIRE(S) :"));
    EXPECT_TRUE(HasLine(lines, "  V.   1 ANALYSE(S) COMPLEMENTAIRE(S) :")) << "the contents list keeps its layout";
    EXPECT_TRUE(HasLine(lines, "  Analyse de type 3 : SEXE, AGE"));
}

TEST_F(StructureTest, TheReportIsAppendedWithTheFileSizes)
{
    Basic();
    // A size that nothing else in this test produces, so the 1234 in the report can only come from
    // this file.
    WriteFile(doc.surveyFileName, std::string(1234, 'q'));
    AppendObservation({1, 0, 0, 0, 0}, "bien*");
    const std::string path = Path("rapport.txt");
    // Seven bytes already in the file. They must still come first after the write, and what
    // follows from byte 7 on must equal the report built in memory.
    WriteFile(path, "avant\r\n");
    ASSERT_TRUE(WriteSurveyStructure(doc, path));
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.rfind("avant\r\nSTRUCTURE DE L'ENQUETE 's'\r\n", 0), 0u);
    EXPECT_EQ(text.substr(7), BuildSurveyStructure(doc));
    std::vector<std::string> lines = StructureLines(text);
    EXPECT_TRUE(HasLine(lines, "Questionnaire : 1234 octets dans '" + doc.surveyFileName + "'"));
    // The answers file holds a header of 320 bytes and the single record appended above.
    EXPECT_TRUE(HasLine(lines, "R\xE9ponses : " + std::to_string(320 + doc.recordSize) + " octets dans '" +
                                   doc.answersFileName + "'"));
    EXPECT_TRUE(HasLine(lines, "Textes : 5 octets dans '" + doc.openAnswersFileName + "'"));
    // The folder does not exist, so the file can't be opened and the writer has to return false.
    EXPECT_FALSE(WriteSurveyStructure(doc, Path("absent/rapport.txt")));
}

TEST_F(StructureTest, ALargeQuestionnaireIsWrittenWhole)
{
    // The 25 questions share one name, so a single line counted 25 times shows that none was lost
    // on the way to the file.
    for (int i = 0; i < 25; i++)
        AddQuestion({.type = 6, .name = "T"});
    Open();
    const std::string path = Path("grand.txt");
    ASSERT_TRUE(WriteSurveyStructure(doc, path));
    EXPECT_EQ(ReadFile(path), BuildSurveyStructure(doc));
    EXPECT_EQ(CountLine(StructureLines(ReadFile(path)), "T : O(texte)"), 25);
}

TEST_F(StructureTest, HiddenQuestionsAreMarkedOnlyWhenShown)
{
    Basic();
    doc.Question(1).Cachee = 1;
    // ListSwitches() gives access to settings shared beyond this test, so they are copied here and
    // put back at the end. The checks in between are EXPECT and not ASSERT: an ASSERT that failed
    // would return before the settings are restored.
    const QuestionListSwitches saved = ListSwitches();
    ListSwitches().hideHiddenQuestions = false;
    EXPECT_TRUE(HasLine(StructureLines(BuildSurveyStructure(doc)), "AGE : O(num\xE9rique) (cach\xE9" "e)"));
    ListSwitches().hideHiddenQuestions = true;
    std::string hidden = BuildSurveyStructure(doc);
    EXPECT_EQ(hidden.find("AGE :"), std::string::npos);
    // The hidden question loses its own lines but still counts in the total: 3, although only SEXE
    // and AVIS are described.
    EXPECT_TRUE(HasLine(StructureLines(hidden), "3 questions :"));
    ListSwitches() = saved;
}

TEST_F(StructureTest, TheQuestionnaireListingIsTabSeparated)
{
    Basic();
    // A tab inside a label would add a column to its row; the listing must turn it into a space.
    doc.Question(0).Libelle.Set("Votre\tsexe");
    const std::string path = Path("liste.txt");
    ASSERT_TRUE(WriteQuestionnaireListing(doc, path));
    std::vector<std::string> lines = StructureLines(ReadFile(path));
    // One line of column titles and one for each of the three questions.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "N\xB0\tType\tVariable\tLibell\xE9\tModalit\xE9s\tFormat");
    EXPECT_EQ(lines[1], "1\tFU\tSEXE\tVotre sexe\tHomme ; Femme\tF(unique)");
    // Six columns need five tabs, even for AGE, which has no categories to fill its column.
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), '\t'), 5);
}

// The common beginning is tried first and the common ending only serves when there is none. The
// comparison goes by characters, not words: "ab" and "abc" share "ab". "prix - satisfaction" and
// "service - satisfaction" differ at once, so their ending " - satisfaction" is the result; an
// empty label shares nothing.
TEST(CommonLabelPart, BeginningsThenEndings)
{
    struct Case
    {
        const char* first;
        const char* second;
        const char* common;
    };
    const Case cases[] = {
        {"Satisfaction prix", "Satisfaction service", "Satisfaction "},
        {"prix - satisfaction", "service - satisfaction", " - satisfaction"},
        {"abc", "xyz", ""},
        {"", "abc", ""},
        {"same", "same", "same"},
        {"ab", "abc", "ab"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_EQ(CommonLabelPart(c.first, c.second), c.common);
    }
}

namespace
{

// Notes which target was called and reads the file during the call, so that contents hold what the
// target was given even if the file changes or goes later.
class RecordingTargets : public TextFileTargets
{
public:
    void AppendToReport(const std::string& path) override
    {
        calls.push_back("report");
        contents = Read(path);
    }
    void SaveTextFileAs(const std::string& path) override
    {
        calls.push_back("file");
        contents = Read(path);
        // Taken while the call runs, to record the tab setting in force at that moment; -1 means
        // that no file was saved.
        firstTab = TabPositions()[0];
    }
    // Opened in binary mode so that CR LF stays as written. A file that can't be opened gives
    // "<absent>", which a test can tell from an empty one.
    static std::string Read(const std::string& path)
    {
        std::string text;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            return "<absent>";
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            text.append(buffer, n);
        std::fclose(f);
        return text;
    }
    std::vector<std::string> calls;
    std::string contents;
    int firstTab = -1;
};

// Accepts every operation so that a transfer runs to its end, and keeps only the texts put, in
// order.
class RecordingClipboard : public ClipboardSession
{
public:
    bool Open() override { return true; }
    bool Empty() override { return true; }
    bool PutText(const std::string& text) override
    {
        texts.push_back(text);
        return true;
    }
    bool PutHtml(const std::string&) override { return true; }
    bool PutPicture(const platform::Bitmap&) override { return true; }
    void Close() override {}
    std::vector<std::string> texts;
};

} // namespace

TEST_F(StructureTest, TheReportPrintsAndCopiesToTheClipboard)
{
    Basic();
    const std::string path = Path("rapport.txt");
    ASSERT_TRUE(WriteSurveyStructure(doc, path));
    RecordingTargets targets;
    RecordingClipboard clipboard;
    // The targets and the clipboard are declared before the objects that install them, and so are
    // destroyed after them: no installed pointer outlives what it points to.
    ScopedService<TextFileTargets> installedTargets(&targets);
    ScopedService<ClipboardSession> installedClipboard(&clipboard);
    PdfPrintDialog printer;
    printer.output = Path("rapport.pdf");
    ScopedService<PrintDialog> installedPrinter(&printer);
    EXPECT_EQ(TransferTextFile(path, TransferPrint), TransferPrint);
    // Printing must not pass through the report or file targets.
    EXPECT_TRUE(targets.calls.empty());
    EXPECT_GE(CountPdfPages(printer.output), 1);
    EXPECT_EQ(TransferTextFile(path, TransferClipboard), TransferClipboard);
    ASSERT_EQ(clipboard.texts.size(), 1u);
    EXPECT_EQ(clipboard.texts[0], ReadFile(path));
    EXPECT_EQ(TransferTextFile(path, TransferReport), TransferReport);
    // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(targets.calls.empty());
    EXPECT_EQ(targets.calls.back(), "report");
    // 9 is none of the known choices, and the answer is the same as for a cancelled transfer.
    EXPECT_EQ(TransferTextFile(path, 9), TransferCancelled);
}
