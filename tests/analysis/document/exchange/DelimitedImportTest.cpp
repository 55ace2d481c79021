/*
 * Imports delimited text into a survey and checks the stored records, the open answers, the
 * questions put to the user and the files on disk. A test adds questions, opens the document and
 * marks the questions that the columns feed; Import then writes the text to a file and runs the
 * import with the fixture's settings and run options. Questions from the import reach a callback
 * that notes them in asked and replies from the answers queue. Successive imports in one test add
 * observations unless update mode is on, so observation indexes carry on from one to the next.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/exchange/RecordedPassProgress.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/exchange/DelimitedExport.h"
#include "analysis/document/exchange/DelimitedImport.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstring>

using namespace quorin;

namespace
{

class DelimitedImportTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        settings.namesLine = false;
        // Replaces the question box. The replies are 1 for yes, 2 for no and 3 for cancel; with an
        // empty queue the reply is yes, so a test that expects no question has to check asked as
        // well.
        run.ask = [this](const std::string& text, bool) {
            asked.push_back(text);
            return answers.empty() ? 1 : Next();
        };
    }
    // Takes the replies in the order they were queued. The queue must not be empty, which the
    // callback checks before calling.
    int Next()
    {
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    // A single (Oui;Non), a four-slot multiple, a 16-bit numeric, a text and a code.
    void MixedSurvey()
    {
        AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
        AddQuestion({.type = 2, .maxAnswers = 4, .name = "M", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 4, .numberKind = 1, .name = "N"});
        AddQuestion({.type = 6, .name = "T"});
        AddQuestion({.type = 7, .codeLength = 6, .name = "K"});
        Open();
        // The second argument is true ahead of an import and false ahead of an export. The marked
        // questions take 8 columns per line here: one for S, four for M and one each for N, T and
        // K.
        MarkEveryQuestion(doc, true);
    }
    ImportOutcome Import(const std::string& bytes)
    {
        WriteFile(Path("in.txt"), bytes);
        return ImportAnswersFromText(doc, Path("in.txt"), settings, run);
    }
    // Points at the first byte of question q in observation i. Unlike the Fields helper of the
    // export tests, nothing is subtracted, because the pointer it starts from is that of the whole
    // record.
    const unsigned char* Field(int q, int i) { return GetAnswerField(doc, -1, i) + doc.Question(q).fieldOffset; }
    // The lookup leaves the text in a buffer of the document that the next lookup reuses;
    // returning a string by value lets a test compare two texts.
    std::string Text(int q, int i)
    {
        GetOpenAnswerText(doc, q, i);
        return doc.openAnswers.current;
    }

    ExchangeSettings settings;
    DelimitedImportRun run;
    std::vector<std::string> asked;
    std::vector<int> answers;
};

} // namespace

TEST_F(DelimitedImportTest, BuildsRecordsFromFields)
{
    MixedSurvey();
    // Each line has its 8 columns, so no question is expected. In the first, the slots "3", empty,
    // "3", "1" become 3, 1, 0, 0: the gap is closed up and the repeated 3 is stored once. 12,5
    // goes into a 16-bit whole number as 12.
    const std::string file = "Non\t3\t\t3\t1\t12,5\ta*b|c\t  AB  \r\nOui\t-\t-\t-\t-\t-\t\t-\r\n2\tc\tb\ta\t\t7\tz\tX";
    ASSERT_EQ(ImportOutcome::Imported, Import(file));
    ASSERT_EQ(3, doc.observationCount);
    EXPECT_EQ(2, Field(0, 0)[0]);
    const unsigned char* m = Field(1, 0);
    EXPECT_EQ((std::vector<int>{3, 1, 0, 0}), (std::vector<int>{m[0], m[1], m[2], m[3]}));
    EXPECT_EQ(12, answer_layout::LoadInt16(Field(2, 0)));
    // A * closes a text in the stored form, so one coming from the file is replaced by the
    // character 0x9D, and | becomes a slash.
    EXPECT_EQ("a\x9D" "b/c", Text(3, 0));
    // Comparing three characters takes in the closing zero, so the blanks around AB must be gone,
    // not just the leading ones.
    EXPECT_EQ(0, std::strncmp(reinterpret_cast<const char*>(Field(4, 0)), "AB", 3));
    EXPECT_EQ(1, Field(0, 1)[0]);
    EXPECT_EQ(0, Field(1, 1)[0]);
    // A dash in a numeric column is stored as the 32767 mark, while the closed questions use 0 for
    // no answer.
    EXPECT_EQ(32767, answer_layout::LoadInt16(Field(2, 1)));
    EXPECT_EQ("", Text(3, 1));
    // The last line has no record separator; "2" is category 2.
    EXPECT_EQ(2, Field(0, 2)[0]);
    const unsigned char* last = Field(1, 2);
    // The labels c, b, a become 3, 2, 1 in the order of the file; the codes are not sorted.
    EXPECT_EQ((std::vector<int>{3, 2, 1, 0}), (std::vector<int>{last[0], last[1], last[2], last[3]}));
    EXPECT_TRUE(asked.empty());
    // The user's file is left as it was.
    EXPECT_EQ(file, ReadFile(Path("in.txt")));
}

// The records pass shows "Importation en cours..." over the observations imported.
TEST_F(DelimitedImportTest, TheRecordsPassShowsTheWaitDialog)
{
    MixedSurvey();
    RecordedPassProgress progress;
    ScopedService<PassProgress> installed(&progress);
    ASSERT_EQ(ImportOutcome::Imported, Import("Oui\t\t\t\t\t1\tx\tA\r\nNon\t\t\t\t\t2\ty\tB\r\n"));
    EXPECT_EQ(progress.log, (std::vector<std::string>{"open Importation en cours...", "0/2", "1/2", "close"}));
}

// 32767 is the stored form's marker of no answer: a real one read from the
// file is said, with its question and count, as the other imports do.
TEST_F(DelimitedImportTest, RealValuesOf32767AreReportedAsReadAsNoAnswer)
{
    MixedSurvey();
    // Whatever was shown while the survey was being set up is dropped, so the count of one message
    // below concerns the import alone.
    messages.shown.clear();
    ASSERT_EQ(ImportOutcome::Imported,
              Import("Oui\t-\t-\t-\t-\t32767\t\t-\r\nOui\t-\t-\t-\t-\t-\t\t-\r\nNon\t-\t-\t-\t-\t32767\t\t-"));
    EXPECT_EQ(32767, answer_layout::LoadInt16(Field(2, 0)));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Question \"N\" : 2 valeur(s) \xE9gale(s) \xE0 32767 ont \xE9t\xE9 lues comme "
                                 "non-r\xE9ponses (32767 est la marque des non-r\xE9ponses).");
}

TEST_F(DelimitedImportTest, RankedAnswersKeepTheFileOrder)
{
    AddQuestion({.type = 3, .maxAnswers = 3, .name = "R", .categories = "a;b;c", .categoryCount = 3});
    Open();
    MarkEveryQuestion(doc, true);
    // The rank is the position of the slot: category 3 comes second and must stay ahead of 2.
    ASSERT_EQ(ImportOutcome::Imported, Import("1\t3\t2\r\n"));
    const unsigned char* r = Field(0, 0);
    EXPECT_EQ((std::vector<int>{1, 3, 2}), (std::vector<int>{r[0], r[1], r[2]}));
}

TEST_F(DelimitedImportTest, LabelsNumbersAndTheNonResponse)
{
    AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
    Open();
    MarkEveryQuestion(doc, true);
    run.tolerantLabels = false;
    struct Case
    {
        const char* text;
        int code;
    };
    // A found label gives its category number, with or without quotes around it. An empty text or
    // a dash gives 0, which differs from the -1 of a label that matches nothing.
    for (Case c : {Case{"Oui", 1}, Case{"\"Non\"", 2}, Case{"-", 0}, Case{"", 0}, Case{"Rien", -1}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.code, FindCategoryByLabel(doc, 0, c.text, false));
    }
    // "02" is no integer text: a label not found; 9 is past the categories.
    answers = {2, 2};
    // The first two lines store 0 without a question. "02" raises two: whether to add it as a
    // category, then, after that no, a warning that the answer is not recognised. Refusing the new
    // category thus does not silence the warning that follows.
    ASSERT_EQ(ImportOutcome::Imported, Import(std::string(NonResponseText()) + "\r\n9\r\n02\r\n"));
    EXPECT_EQ(0, Field(0, 0)[0]);
    EXPECT_EQ(0, Field(0, 1)[0]);
    EXPECT_EQ(0, Field(0, 2)[0]);
    ASSERT_EQ(2u, asked.size());
    EXPECT_NE(std::string::npos, asked[0].find("'02' n'est pas une modalit"));
    EXPECT_NE(std::string::npos, asked[1].find("R\xE9ponse '02' de l'observation 3 non reconnue pour la question 1."));
    EXPECT_EQ(2, doc.Question(0).NbModalites);
}

// A label added to categories written with a closing separator (as the
// opening of a tabulated file writes them) is the new last category, read
// back under its own label.
TEST_F(DelimitedImportTest, ALabelAddedAfterAClosingSeparatorIsTheNewLastCategory)
{
    // The same two categories written three ways: without a closing separator, with one, and as
    // lines. Adding a label has to give category 3 in each form, with no empty category before it
    // and "Non" still in second place.
    const char* forms[] = {"Oui;Non", "Oui ; Non ;", "Oui\r\nNon\r\n"};
    for (const char* categories : forms)
        AddQuestion({.type = 1, .name = "S", .categories = categories, .categoryCount = 2});
    Open();
    MarkEveryQuestion(doc, true);
    // One yes for each of the three questions that meet the unknown label.
    answers = {1, 1, 1};
    ASSERT_EQ(ImportOutcome::Imported, Import("Peut-\xEAtre\tPeut-\xEAtre\tPeut-\xEAtre\r\n"));
    for (int q = 0; q < 3; q++)
    {
        SCOPED_TRACE(forms[q]);
        EXPECT_EQ(3, doc.Question(q).NbModalites);
        EXPECT_EQ(3, Field(q, 0)[0]);
        EXPECT_EQ("Peut-\xEAtre", GetCategoryLabel(doc, q, 3));
        EXPECT_EQ("Non", GetCategoryLabel(doc, q, 2));
    }
}

TEST_F(DelimitedImportTest, ALabelCanBeAddedAndNoSilencesTheWarnings)
{
    AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
    Open();
    MarkEveryQuestion(doc, true);
    answers = {1};
    ASSERT_EQ(ImportOutcome::Imported, Import("Peut-\xEAtre\r\n"));
    EXPECT_EQ(3, doc.Question(0).NbModalites);
    EXPECT_EQ(3, Field(0, 0)[0]);
    // "Non" to the first question: the rest imports without questions, nothing added.
    asked.clear();
    // "A\t1" has two columns for one question, which raises a warning; the no given to it also
    // covers the unknown labels A, B and C, so they are stored as no answer and no category is
    // added. The earlier import left observation 0, so observation 2 is the line B.
    answers = {2};
    settings.namesLine = false;
    ASSERT_EQ(ImportOutcome::Imported, Import("A\t1\r\nB\r\nC\r\n"));
    EXPECT_EQ(1u, asked.size());
    EXPECT_EQ(3, doc.Question(0).NbModalites);
    EXPECT_EQ(0, Field(0, 2)[0]);
}

TEST_F(DelimitedImportTest, ANamesLineAloneChangesNothing)
{
    MixedSurvey();
    // The single line is taken as the names, which leaves no observation to import; the outcome is
    // NotConform and the answers file must keep its bytes.
    settings.namesLine = true;
    std::string before = ReadFile(doc.answersFileName);
    EXPECT_EQ(ImportOutcome::NotConform, Import("S\tM\tM\tM\tM\tN\tT\tK\r\n"));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("L'importation a \xE9" "chou\xE9" ". Le fichier '" + Path("in.txt") +
                  "' n'est pas conforme \xE0 l'enqu\xEAte en cours et ne peut \xEAtre import\xE9.",
              messages.shown[0]);
    EXPECT_EQ(before, ReadFile(doc.answersFileName));
    EXPECT_EQ(0, doc.observationCount);
}

TEST_F(DelimitedImportTest, AFileOfExactBlocksImportsEveryLine)
{
    AddQuestion({.type = 7, .codeLength = 20, .name = "K"});
    Open();
    MarkEveryQuestion(doc, true);
    // 64,000 lines of ten bytes: 640,000 bytes.
    std::string file;
    for (int i = 0; i < 64000; i++)
    {
        char line[16];
        // One letter, seven digits and CR LF make ten bytes, so the end of the file falls exactly
        // on a multiple of the read block and no partial block follows. The last line, L0063999,
        // is the one that would be lost if the end were handled badly.
        std::snprintf(line, sizeof line, "L%07d\r\n", i);
        file += line;
    }
    ASSERT_EQ(640000u, file.size());
    ASSERT_EQ(ImportOutcome::Imported, Import(file));
    EXPECT_EQ(64000, doc.observationCount);
    EXPECT_EQ(0, std::strcmp(reinterpret_cast<const char*>(Field(0, 63999)), "L0063999"));
}

TEST_F(DelimitedImportTest, UpdateModeLeavesUnmarkedFieldsByteForByte)
{
    MixedSurvey();
    ASSERT_EQ(ImportOutcome::Imported, Import("Oui\ta\t\t\t\t5\tmot\tK1\r\nNon\tb\t\t\t\t6\tautre\tK2\r\n"));
    // Copied out before the second import, which rewrites the records, so that the two states can
    // be compared.
    std::vector<unsigned char> before(GetAnswerField(doc, -1, 1), GetAnswerField(doc, -1, 1) + doc.recordSize);
    // With the marks cleared and only question 0 marked again, the next file needs a single
    // column.
    ClearExchangeMarks(doc);
    SetTransferMark(doc, 0, true);
    run.update = true;
    ASSERT_EQ(ImportOutcome::Imported, Import("Non\r\nOui\r\n"));
    ASSERT_EQ(2, doc.observationCount);
    EXPECT_EQ(2, Field(0, 0)[0]);
    std::vector<unsigned char> after(GetAnswerField(doc, -1, 1), GetAnswerField(doc, -1, 1) + doc.recordSize);
    EXPECT_EQ(1, after[static_cast<std::size_t>(doc.Question(0).fieldOffset)]);
    // The one byte that was meant to change is put back, after which the rest of the record must
    // match. The comparison starts at byte 16, so the header before the fields is left out of it.
    after[static_cast<std::size_t>(doc.Question(0).fieldOffset)] = before[static_cast<std::size_t>(doc.Question(0).fieldOffset)];
    EXPECT_EQ(std::vector<unsigned char>(before.begin() + 16, before.end()),
              std::vector<unsigned char>(after.begin() + 16, after.end()));
    // The texts are kept in a file of their own; each observation must still find its own one
    // although T was not marked.
    EXPECT_EQ("autre", Text(3, 1));
    EXPECT_EQ("mot", Text(3, 0));
}

TEST_F(DelimitedImportTest, NoRoomOnTheDiskChangesNothing)
{
    MixedSurvey();
    ASSERT_EQ(ImportOutcome::Imported, Import("Oui\ta\t\t\t\t5\tmot\tK1\r\n"));
    std::string answersBefore = ReadFile(doc.answersFileName);
    std::string textsBefore = ReadFile(doc.openAnswersFileName);
    // Claims 100 free bytes, too few for the import. The earlier import gives both files some
    // content, so that leaving them untouched can be told from having nothing to write.
    doc.freeSpace = [](const std::string&) { return 100LL; };
    EXPECT_EQ(ImportOutcome::NoRoom, Import("Non\tb\t\t\t\t6\tautre\tK2\r\n"));
    // Stops the test here if no message was shown, as calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(std::string::npos, messages.shown.back().find("pas assez de place sur le disque"));
    EXPECT_EQ(answersBefore, ReadFile(doc.answersFileName));
    EXPECT_EQ(textsBefore, ReadFile(doc.openAnswersFileName));
    EXPECT_EQ(1, doc.observationCount);
}

TEST_F(DelimitedImportTest, CancellingAWarningChangesNothing)
{
    MixedSurvey();
    // A cancel given to the column count warning, here 2 columns where 8 are due, must abandon the
    // import before the answers file is touched.
    answers = {3};
    std::string before = ReadFile(doc.answersFileName);
    EXPECT_EQ(ImportOutcome::Cancelled, Import("Oui\ta\r\n"));
    ASSERT_EQ(1u, asked.size());
    EXPECT_NE(std::string::npos, asked[0].find("La r\xE9ponse n\xB0 1 comporte 2 variable/colonne(s) au lieu des 8"));
    EXPECT_EQ(before, ReadFile(doc.answersFileName));
}

TEST_F(DelimitedImportTest, ReadsWhatTheExportWrote)
{
    MixedSurvey();
    ASSERT_EQ(ImportOutcome::Imported, Import("Non\tc\ta\t\t\t-3\tun texte\tZZ\r\nOui\t\t\t\t\t4\t\tY\r\n"));
    for (int q = 0; q < doc.QuestionCount(); q++)
        SetExportMark(doc, q, true);
    ExchangeSettings out;
    out.namesLine = true;
    ASSERT_EQ(ExportOutcome::Written, ExportAnswersToFile(doc, Path("round.txt"), out));
    std::string exported = ReadFile(Path("round.txt"));
    // The questions are marked anew for the import, and the names line is now turned on so that
    // the first exported line is skipped instead of being read as an observation.
    MarkEveryQuestion(doc, true);
    settings.namesLine = true;
    ASSERT_EQ(ImportOutcome::Imported, ImportAnswersFromText(doc, Path("round.txt"), settings, run));
    ASSERT_EQ(4, doc.observationCount);
    // Each text is followed by its closing *, and an empty text is that character alone. The
    // observations "un texte" and empty therefore give "un texte**", found twice after the second
    // import.
    EXPECT_EQ("un texte**un texte**", ReadFile(doc.openAnswersFileName));
    for (int q = 0; q < doc.QuestionCount(); q++)
        SetExportMark(doc, q, true);
    ASSERT_EQ(ExportOutcome::Written, ExportAnswersToFile(doc, Path("again.txt"), out));
    std::string twice = ReadFile(Path("again.txt"));
    // Cuts off the names line. The second export holds 4 observations, the first two and their
    // copies, so it must equal the first export followed by its own lines once more.
    std::string body = exported.substr(exported.find("\r\n") + 2);
    EXPECT_EQ(exported + body, twice);
}

// A survey not saved yet keeps in memory what the import added to its
// questionnaire: it is marked modified, so that closing it asks or saves.
TEST_F(DelimitedImportTest, ALabelAddedToASurveyNotSavedYetMarksItModified)
{
    AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
    Open();
    ASSERT_FALSE(PathExists(doc.surveyFileName));
    // Cleared after opening, so that a true value at the end can only come from the import.
    doc.modified = false;
    MarkEveryQuestion(doc, true);
    answers = {1};
    ASSERT_EQ(ImportOutcome::Imported, Import("Peut-\xEAtre\r\n"));
    EXPECT_EQ(3, doc.Question(0).NbModalites);
    EXPECT_TRUE(doc.modified);
}

// The same with open answers, placed with the records as one set.
TEST_F(DelimitedImportTest, ALabelAddedToASurveyWithTextsNotSavedYetMarksItModified)
{
    AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
    AddQuestion({.type = 6, .name = "T"});
    Open();
    ASSERT_FALSE(PathExists(doc.surveyFileName));
    doc.modified = false;
    MarkEveryQuestion(doc, true);
    answers = {1};
    // Both columns feed one record: the label adds category 3 to S and the text goes to T, and the
    // modified mark must be set on this path too.
    ASSERT_EQ(ImportOutcome::Imported, Import("Peut-\xEAtre\tavis\r\n"));
    EXPECT_EQ(3, doc.Question(0).NbModalites);
    EXPECT_EQ("avis", Text(1, 0));
    EXPECT_TRUE(doc.modified);
}

// A saved survey: the label the import added is in its questionnaire on the
// disk, so nothing is left to save.
TEST_F(DelimitedImportTest, ALabelAddedToASavedSurveyIsSavedWithTheAnswers)
{
    AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
    Open();
    WriteFile(doc.surveyFileName, "");
    // Once the questionnaire is on disk, the import has a file to write the new category to. The
    // label must then be found in that file and the modified mark must stay off, the opposite of a
    // survey that was not saved.
    ASSERT_EQ(1, SaveSurvey(doc));
    MarkEveryQuestion(doc, true);
    answers = {1};
    ASSERT_EQ(ImportOutcome::Imported, Import("Peut-\xEAtre\r\n"));
    EXPECT_NE(std::string::npos, ReadFile(doc.surveyFileName).find("Peut-\xEAtre"));
    EXPECT_FALSE(doc.modified);
}

TEST_F(DelimitedImportTest, AValueOutsideTheBoundsIsToldAndStoredAnyway)
{
    AddQuestion({.type = 4, .numberKind = 2, .name = "AGE"});
    Open();
    // The bounds are set straight on the question. 18 itself is in the file below and raises no
    // question, so the lower bound counts as inside, and a dash is not compared with the bounds.
    doc.Question(0).MinNombre = 18;
    doc.Question(0).MaxNombre = 99;
    MarkEveryQuestion(doc, true);
    struct Case
    {
        std::vector<int> answers; // 1 yes, 2 no, 3 cancel
        std::vector<std::string> asked;
        int imported;
    };
    const std::string low = "La valeur '12' pour la variable '1.AGE' est en dehors des bornes.";
    const std::string high = "La valeur '120' pour la variable '1.AGE' est en dehors des bornes.";
    const Case cases[] = {
        {{1, 1}, {low, high}, 4},
        {{2}, {low}, 4}, // "Non": no more warnings
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answers.size());
        // The second case adds its four observations after those of the first, so the indexes
        // checked below count from here.
        const int before = doc.observationCount;
        asked.clear();
        answers = c.answers;
        ASSERT_EQ(ImportOutcome::Imported, Import("12\r\n18\r\n120\r\n-\r\n"));
        EXPECT_EQ(asked, c.asked);
        ASSERT_EQ(doc.observationCount, before + c.imported);
        EXPECT_EQ(answer_layout::LoadInt32(Field(0, before)), 12) << "stored all the same";
        EXPECT_EQ(answer_layout::LoadInt32(Field(0, before + 2)), 120);
    }
}
