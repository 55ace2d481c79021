/*
 * Checks the text that listings of survey answers produce, in the numbered, structured, card and
 * template forms, together with their titles. The tests build a small questionnaire, then either
 * append observations and compare the file made by WriteListing, or hand a record straight to the
 * formatting functions. WriteListing also fills a ListingState with the count and ranks, which
 * BuildListingTitle needs afterwards to word the title.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/listing/ObservationListing.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "core/que/QuestionnaireRecords.h"

using namespace quorin;

class ListingTest : public DocumentFixture
{
protected:
    // Gives the settings a format needs in these tests. closedMode is 0 for format 0, where closed
    // answers are written as numbers, and 1 for the others, where they are written as labels.
    // Formats 3, 4 and 5 keep the default separators.
    ListingSettings Settings(int format, std::vector<int> questions)
    {
        ListingSettings s;
        s.format = format;
        s.questions = std::move(questions);
        s.file = Path("listing.txt");
        s.closedMode = format == 0 ? 0 : 1;
        if (format == 2)
        {
            s.fieldSeparator = " ; ";
            s.observationSeparator = "\r\n";
        }
        if (format == 0 || format == 1)
        {
            s.fieldSeparator = "\t";
            s.observationSeparator = "\r\n";
        }
        return s;
    }
    // Splits a listing at CR LF. Empty lines in the middle are kept, but a CR LF at the very end
    // starts no further line: "a\r\n\r\nb\r\n" gives "a", "" and "b".
    std::vector<std::string> Lines(const std::string& path)
    {
        std::string text = ReadFile(path);
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; at < text.size(); at = end + 2)
        {
            end = text.find("\r\n", at);
            if (end == std::string::npos)
                end = text.size();
            lines.push_back(text.substr(at, end - at));
        }
        return lines;
    }
};

TEST_F(ListingTest, ListFormatPadsTheObservationNumbers)
{
    AddQuestion({.type = 1, .name = "C", .categories = "a;b", .categoryCount = 2});
    Open();
    // The categories alternate from 1, so observation 1 answers "a" and observation 1234 answers
    // "b". The four digits of the last number set the width, which puts three blanks before the 1.
    for (int i = 0; i < 1234; i++)
        AppendObservation({static_cast<unsigned char>(1 + i % 2)});
    ListingSettings s = Settings(2, {0});
    ListingState state;
    ASSERT_TRUE(WriteListing(doc, s, state, 0));
    std::vector<std::string> lines = Lines(s.file);
    ASSERT_EQ(lines.size(), 1234u);
    EXPECT_EQ(lines.front(), "n\xB0   1 : a");
    // Cut after \xB0 because the digits of 1234 would otherwise be read as part of the hexadecimal
    // escape.
    EXPECT_EQ(lines.back(), "n\xB0" "1234 : b");
    EXPECT_EQ(state.listedCount, 1234);
}

TEST_F(ListingTest, ClosedMultipleAnswersAsNumbers)
{
    // Three possible answers take three bytes, one category number in each. Twelve categories make
    // the numbers two characters wide, so 3 and 11 give " 3 11", the unused third byte writes
    // nothing, and no answer is a dash of the same width.
    AddQuestion({.type = 2, .maxAnswers = 3, .name = "M", .categories = "1;2;3;4;5;6;7;8;9;10;11;12", .categoryCount = 12});
    Open();
    std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize), 0);
    // The record is built whole here, so the first question's answer is at byte 16, after the
    // record's head.
    record[16] = 3;
    record[17] = 11;
    ListingSettings s = Settings(0, {0});
    EXPECT_EQ(FormatListingAnswer(doc, s, record.data(), 0, 0), " 3 11");
    std::vector<unsigned char> empty(static_cast<std::size_t>(doc.recordSize), 0);
    EXPECT_EQ(FormatListingAnswer(doc, s, empty.data(), 0, 0), " -");
}

TEST_F(ListingTest, CustomTemplateWritesLabelsNamesAndAnswers)
{
    AddQuestion({.type = 1, .name = "A", .categories = "oui;non", .categoryCount = 2});
    AddQuestion({.type = 1, .name = "B", .categories = "x;y", .categoryCount = 2});
    Open();
    doc.Question(0).Libelle.Set("Question A");
    std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize), 0);
    record[16] = 1;
    record[17] = 2;
    ListingSettings s = Settings(5, {0, 1});
    // '#' writes an answer and moves on to the next question. The sign \xA4 before it puts the
    // question's label in front, and \xB5 its name, so the two halves read "Question A : oui" and
    // "B : y".
    s.templateText = "\xA4#/\xB5#";
    std::string text;
    AppendObservationListing(doc, s, record.data(), 0, text);
    EXPECT_EQ(text, "Question A : oui/B : y");
    EXPECT_EQ(DefaultListingTemplate(2), "# # ");
}

TEST_F(ListingTest, RandomLimitAndObservationsWithoutAnswers)
{
    AddQuestion({.type = 1, .name = "C", .categories = "a;b", .categoryCount = 2});
    Open();
    // Nine observations, of which the fifth has no answer. The limit of 10 is above the eight that
    // remain, so the draw takes them all.
    for (int i = 0; i < 9; i++)
        AppendObservation({static_cast<unsigned char>(i == 4 ? 0 : 1)});
    ListingSettings s = Settings(2, {0});
    s.randomLimit = true;
    s.limitCount = 10;
    ListingState state;
    ASSERT_TRUE(WriteListing(doc, s, state, 0));
    EXPECT_EQ(state.listedCount, 8);
    EXPECT_EQ(state.ranks[4], 32767) << "no answer: no rank";
    // Ranks count from 0 over the answered observations only: the sixth observation gets 4 because
    // the fifth was passed over.
    EXPECT_EQ(state.ranks[5], 4);
    EXPECT_EQ(Lines(s.file).size(), 8u);

    // A copy with its own file and state, so the first listing is not overwritten. Which three are
    // drawn is left to chance, so only their number is checked, and the title must give that
    // number and not the eight available.
    ListingSettings three = s;
    three.file = Path("three.txt");
    three.limitCount = 3;
    ListingState drawn;
    ASSERT_TRUE(WriteListing(doc, three, drawn, 0));
    EXPECT_EQ(drawn.listedCount, 3);
    EXPECT_EQ(BuildListingTitle(doc, three, drawn), "Liste structur\xE9" "e\r\n3 r\xE9ponses \xE0 : C");
}

// A card has one line per listed question: an empty text answer, or any
// answer without a word character, keeps its line so that the answers stay
// in their places.
TEST_F(ListingTest, CardKeepsALinePerQuestion)
{
    AddQuestion({.type = 6, .name = "T1"});
    AddQuestion({.type = 1, .name = "C", .categories = "a;b", .categoryCount = 2});
    AddQuestion({.type = 6, .name = "T2"});
    Open();
    // In texts, '|' parts T1 from T2 and '*' ends the observation: "un|*" is "un" for T1 and
    // nothing for T2. The lines are what the card must show for it.
    struct Case
    {
        std::string texts;
        unsigned char category;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"|*", 1, {"", "a", ""}},
        {"un|*", 2, {"un", "b", ""}},
        {"|...*", 1, {"", "a", "..."}},
        {"|deux*", 2, {"", "b", "deux"}},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
        fields[static_cast<std::size_t>(doc.Question(1).fieldOffset - 16)] = c.category;
        AppendObservation(fields, c.texts);
    }
    PrepareObservations(doc);
    ListingSettings s = Settings(3, {0, 1, 2});
    ListingState state;
    ASSERT_TRUE(WriteListing(doc, s, state, 0));
    ASSERT_EQ(4, state.listedCount);
    // Each observation: its lines joined by CR LF, then the observations' separator.
    std::string expected;
    for (const Case& c : cases)
    {
        for (std::size_t k = 0; k < c.lines.size(); k++)
            expected += (k ? "\r\n" : "") + c.lines[k];
        expected += "\r\n\r\n";
    }
    EXPECT_EQ(expected, ReadFile(s.file));
}

// The listing's own words are printed ones: they follow the paper language.
TEST_F(ListingTest, TheListingsWordsFollowThePaperLanguage)
{
    AddQuestion({.type = 1, .name = "C", .categories = "a;b", .categoryCount = 2});
    Open();
    AppendObservation({1});
    // The path of quorin.ini and the languages are global, so they are saved here and restored
    // before the first ASSERT, which would otherwise leave the test with the English table still
    // in force.
    const std::string savedIni = Paths().quorinIniPath;
    const LanguageState languages = Languages();
    ResetLanguages();
    // In a table, %0D stands for a line break within a text and '#' for a value filled in later,
    // so the last entry becomes a title of two lines with the count on the second.
    WriteFile(Path("QuorinEN.txt"), "h\r\n\"Observation n\xB0\"\tRecord no.\r\n"
                                    "\"tri\xE9" "es par rapport \xE0 #\"\tsorted by #\r\n"
                                    "\"Liste structur\xE9" "e%0D# r\xE9ponses \xE0 :\"\tStructured list%0D# answers to:\r\n");
    // Here the table is found through its entry in quorin.ini, not through the program folder.
    WriteFile(Path("quorin.ini"), "[FICHIERS]\r\nQuorinEN=" + Path("QuorinEN.txt") + "\r\n");
    Paths().quorinIniPath = Path("quorin.ini");
    FreeTranslationTables();
    Languages().paperTableLanguage = 1; // the English table
    ListingSettings s = Settings(4, {0});
    // Grouping by the question is what adds the "sorted by" words to the title.
    s.grouped = true;
    s.groupQuestion = 0;
    ListingState state;
    const bool written = WriteListing(doc, s, state, 1);
    const std::string title = BuildListingTitle(doc, s, state);
    Languages() = languages;
    FreeTranslationTables();
    Paths().quorinIniPath = savedIni;
    ASSERT_TRUE(written);
    // 18 characters are the heading "Record no. : 1" and two line ends.
    EXPECT_EQ(ReadFile(s.file).substr(0, 18), "Record no. : 1\r\n\r\n");
    EXPECT_NE(title.find(" sorted by C"), std::string::npos) << title;
    EXPECT_EQ(title.find("Structured list\r\n1 answers to: C"), 0u) << title;
}
