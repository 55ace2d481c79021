/*
 * Checks the bytes that exporting survey answers produces, and the notation in which separators
 * are typed and shown. A fixture test adds questions, opens the document, appends raw records,
 * prepares the observations, then marks the questions, exports to a file and reads it back. The
 * settings and the run options are fixture members, so a change made for one export still holds
 * for the next one in the same test. The ExchangeNotation tests need no document and call the
 * parser and the formatter directly.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/exchange/RecordedPassProgress.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/exchange/DelimitedExport.h"
#include "analysis/document/PassProgress.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <filesystem>

using namespace quorin;

namespace
{

class DelimitedExportTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the display options are forced, because the
        // expected texts such as "12,50" depend on two decimals and no digit grouping.
        DocumentFixture::SetUp();
        settings = ExchangeSettings{};
        Display().digitGrouping = false;
        Display().numberDecimals = 2;
    }

    // A single question (Oui;Non), a two-slot multiple one and a double.
    void SmallSurvey()
    {
        AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
        AddQuestion({.type = 2, .maxAnswers = 2, .name = "M", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 4, .numberKind = 4, .name = "D"});
        Open();
    }
    // Builds the answer part of one record, without its first 16 bytes. Field offsets count from
    // the start of the whole record, hence the - 16 on each; the second slot of M is one byte
    // further on, hence - 15. The three questions of SmallSurvey must be open first, since the
    // offsets come from the document.
    std::vector<unsigned char> Fields(unsigned char single, unsigned char m1, unsigned char m2, double d)
    {
        std::vector<unsigned char> f(static_cast<std::size_t>(doc.recordSize - 16), 0);
        f[static_cast<std::size_t>(doc.Question(0).fieldOffset - 16)] = single;
        f[static_cast<std::size_t>(doc.Question(1).fieldOffset - 16)] = m1;
        f[static_cast<std::size_t>(doc.Question(1).fieldOffset - 15)] = m2;
        answer_layout::StoreDouble(f.data() + doc.Question(2).fieldOffset - 16, d);
        return f;
    }
    // Marks the questions again on each call, because an export clears the marks when it is done;
    // a test can therefore call this several times with changed settings. It writes over the same
    // out.txt each time.
    std::string Export()
    {
        MarkEveryQuestion(doc, false);
        std::string path = Path("out.txt");
        EXPECT_EQ(ExportOutcome::Written, ExportAnswersToFile(doc, path, settings, run));
        return ReadFile(path);
    }

    ExchangeSettings settings;
    DelimitedExportRun run;
};

} // namespace

TEST_F(DelimitedExportTest, WritesTheDefaultLine)
{
    SmallSurvey();
    // Category 2 is "Non", the two zero slots of M are unanswered and give a dash each, and 12.5
    // takes two decimals. M fills two columns because it allows two answers.
    AppendObservation(Fields(2, 0, 0, 12.5));
    PrepareObservations(doc);
    EXPECT_EQ("S\tM\tM\tD\r\nNon\t-\t-\t12,50\r\n", Export());
    // The marks are cleared once the export is done.
    EXPECT_FALSE(IsExportMarked(doc, 0));
}

TEST_F(DelimitedExportTest, NumbersAndModes)
{
    SmallSurvey();
    AppendObservation(Fields(1, 3, 1, 1234.5));
    // 32767 is the stored mark of a number without an answer, so the whole second line comes out
    // as dashes.
    AppendObservation(Fields(0, 0, 0, 32767.0));
    PrepareObservations(doc);
    // Grouping is turned on to show that the export ignores it: 1234.5 is still written "1234,50",
    // with no thousands separator.
    Display().digitGrouping = true;
    settings.namesLine = false;
    // Mode 1 writes category numbers instead of labels, so the slots 3 and 1 of M appear as "3"
    // and "1".
    settings.closedMode = 1;
    EXPECT_EQ("1\t3\t1\t1234,50\r\n-\t-\t-\t-\r\n", Export());
    settings.exportDecimalComma = false;
    settings.fieldSeparator = ';';
    settings.recordSeparator = '\n';
    EXPECT_EQ("1;3;1;1234.50\n-;-;-;-\n", Export());
    struct Case
    {
        double value;
        const char* text;
    };
    // Back to the defaults, so the decimal comma returns. -2.005 is the delicate case: its nearest
    // double lies slightly closer to zero, and plain formatting to two decimals would give -2,00
    // where -2,01 is expected.
    settings = {};
    for (Case c : {Case{0, "0,00"}, Case{-2.005, "-2,01"}, Case{32767.0, "-"}, Case{1e6, "1000000,00"}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, FormatDecimalForExport(settings, c.value));
    }
    EXPECT_EQ("-", FormatShortForExport(settings, 32767));
    EXPECT_EQ("-12", FormatLongForExport(settings, -12));
}

TEST_F(DelimitedExportTest, ValueModeWithoutValueWritesTheMissingChar)
{
    SmallSurvey();
    doc.hasCategoryValues = true;
    doc.categoryValuesOn = true;
    // Ponderations is indexed by category number, from 1. Category 1 has the value 5, category 2
    // holds the 32767 mark and so has none, and code 0 is an unanswered question; the last two
    // both give the missing character.
    doc.Question(0).Ponderations[1] = 5;
    doc.Question(0).Ponderations[2] = 32767.0;
    settings.closedMode = 2;
    EXPECT_EQ("5", FormatClosedForExport(doc, settings, 0, 1));
    EXPECT_EQ("-", FormatClosedForExport(doc, settings, 0, 2));
    EXPECT_EQ("-", FormatClosedForExport(doc, settings, 0, 0));
}

TEST_F(DelimitedExportTest, NamesSlotsWhenAsked)
{
    AddQuestion({.type = 2, .maxAnswers = 3, .name = "M", .categories = "a;b;c", .categoryCount = 3});
    Open();
    MarkEveryQuestion(doc, false);
    // The function leaves a field separator after the last name; in an exported file that place is
    // taken by the end of the record, as WritesTheDefaultLine shows.
    EXPECT_EQ("M\tM\tM\t", BuildExportNamesLine(doc, settings));
    settings.numberSlotNames = true;
    EXPECT_EQ("M1\tM2\tM3\t", BuildExportNamesLine(doc, settings));
}

TEST_F(DelimitedExportTest, TextsLoseTheirSeparators)
{
    AddQuestion({.type = 6, .name = "T"});
    AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
    Open();
    std::vector<unsigned char> f(static_cast<std::size_t>(doc.recordSize - 16), 0);
    f[static_cast<std::size_t>(doc.Question(1).fieldOffset - 16)] = 1;
    // The final * closes the stored text and is not exported. The double quote comes out as a
    // dash.
    AppendObservation(f, "a;b\"c\r\nd*");
    PrepareObservations(doc);
    settings.namesLine = false;
    settings.fieldSeparator = ';';
    // The field separator and the CR (the record separator) become blanks, the LF goes.
    EXPECT_EQ("a b-c d;Oui\r\n", Export());
    // With # as the record separator, the CR no longer clashes with anything and stays in the
    // text, while the LF is still dropped. The record then ends with # alone, not followed by an
    // LF as a CR is.
    settings.recordSeparator = '#';
    EXPECT_EQ("a b-c\rd;Oui#", Export());
}

TEST_F(DelimitedExportTest, OnlyTheStratumWhenAsked)
{
    SmallSurvey();
    AppendObservation(Fields(1, 0, 0, 1));
    AppendObservation(Fields(2, 0, 0, 2));
    PrepareObservations(doc);
    settings.namesLine = false;
    doc.selection.currentStratum = 1;
    // Both observations pass the filter but only the second is in the stratum, so the line "Non"
    // alone is expected until stratumOnly is turned off.
    doc.stratumMask = {0, 1};
    doc.filterMask = {1, 1};
    run.stratumOnly = true;
    std::string only = Export();
    EXPECT_EQ("Non\t-\t-\t2,00\r\n", only);
    run.stratumOnly = false;
    EXPECT_EQ("Oui\t-\t-\t1,00\r\nNon\t-\t-\t2,00\r\n", Export());
}

TEST_F(DelimitedExportTest, AFailedWriteLeavesNoFile)
{
    SmallSurvey();
    AppendObservation(Fields(1, 0, 0, 1));
    PrepareObservations(doc);
    MarkEveryQuestion(doc, false);
    // Stands for a disk that refuses a block, which makes the write fail without needing a full
    // disk.
    run.blockWriteCheck = [] { return false; };
    EXPECT_EQ(ExportOutcome::WriteFailed, ExportAnswersToFile(doc, Path("fail.txt"), settings, run));
    EXPECT_FALSE(std::filesystem::exists(Path("fail.txt")));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("Impossible d'\xE9" "crire sur le disque.", messages.shown[0]);
    // Looks for the name anywhere in each file name, so that a working file named after the target
    // with something added would be noticed as well.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find("fail.txt")) << entry.path();
    // No question is marked again before this call: NothingMarked shows that the failed export
    // cleared the marks too.
    EXPECT_EQ(ExportOutcome::NothingMarked, ExportAnswersToFile(doc, Path("none.txt"), settings));
}

TEST(ExchangeNotation, ParsesSeparatorSets)
{
    struct Case
    {
        const char* notation;
        const char* characters;
    };
    // One caret can carry several letters, as in "^ptb", and capitals work as well. Typed blanks
    // are skipped, so a blank has to be written ^b; a caret with nothing after it adds nothing,
    // and an unknown letter such as x stands for itself.
    const Case cases[] = {
        {"^rb", "\r\n "},          {"^tb^p", "\t \r\n"},       {"^ptb", "\r\n\t "},
        {"^t^p", "\t\r\n"},        {"^x", "x"},                 {"a b", "ab"},
        {"^p ^t ^b ;", "\r\n\t ;"}, {"^R", "\r\n"},             {"   ", ""},
        {"^", ""},                  {"^bt", " t"},               {"$ \xA7", "$\xA7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.characters, ParseSeparatorNotation(c.notation)) << c.notation;
}

TEST(ExchangeNotation, FormatsSeparatorSets)
{
    // The CR and LF pair folds into a single ^p, and each item is followed by a blank, the last
    // one included.
    EXPECT_EQ(". ? ! ^p ", FormatSeparatorNotation(std::string{'.', '?', '!', '\r', '\n'}));
    EXPECT_EQ("", FormatSeparatorNotation(""));
    EXPECT_EQ("^p ^t ^b ; ", FormatSeparatorNotation("\r\n\t ;"));
    // A lone CR is a line break too; the character 8 stands for a blank.
    EXPECT_EQ("^p ^b ", FormatSeparatorNotation("\r\x08"));
    // Written back and read again, a set is itself.
    for (const char* set : {"\r\n\t ", ".?!", "$"})
        EXPECT_EQ(set, ParseSeparatorNotation(FormatSeparatorNotation(set))) << set;
    ExchangeSettings s;
    EXPECT_EQ("'^t ' entre variables, \r\n'^p ' entre observations, \r\n'- ' pour les non-r\xE9ponses",
              DescribeSeparators(s));
}

TEST_F(DelimitedExportTest, RecordSeparatorWrittenInNotationEndsRecordsWithCrLf)
{
    SmallSurvey();
    AppendObservation(Fields(1, 0, 0, 1));
    AppendObservation(Fields(2, 0, 0, 2));
    PrepareObservations(doc);
    settings.namesLine = false;
    // The setting holds one character, so only the CR of "\r\n" is kept; the export adds the LF
    // again when it ends a record with a CR.
    settings.recordSeparator = ParseSeparatorNotation("^p").front();
    settings.fieldSeparator = ParseSeparatorNotation("^b").front();
    EXPECT_EQ("Oui - - 1,00\r\nNon - - 2,00\r\n", Export());
}

TEST_F(DelimitedExportTest, TheWaitDialogFollowsEveryObservation)
{
    SmallSurvey();
    AppendObservation(Fields(1, 0, 0, 1.0));
    AppendObservation(Fields(2, 0, 0, 2.0));
    PrepareObservations(doc);
    RecordedPassProgress progress;
    ScopedService<PassProgress> installed(&progress);
    (void)Export();
    // The position is reported before each observation is counted as done, so two observations
    // give 0/2 and 1/2, and the dialog closes without a 2/2.
    EXPECT_EQ(progress.log,
              (std::vector<std::string>{"open " + LoadScreenString(799), "0/2", "1/2", "close"}));
    EXPECT_EQ(LoadScreenString(799), FrenchText("Création d'un document..."));
}
