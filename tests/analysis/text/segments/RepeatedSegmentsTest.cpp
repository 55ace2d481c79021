/*
 * Runs the repeated segment search on small made-up corpora and compares the listed lines, the
 * header and the counts by length. Most tests go through Run, which builds the lexicon from the
 * answers, points the source at the same answers and searches. Tests that change the lexicon first
 * fill the source by hand, since Run would build the lexicon again. Each search leaves a result
 * file that the test deletes. The occurrence list and the lexical log are checked on their own.
 */
#include "analysis/text/segments/RepeatedSegments.h"

#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/util/FileUtilities.h"
#include "core/io/FileSystem.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "tests/analysis/text/TextFixture.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quorin;

namespace
{

class RepeatedSegmentsTest : public TextFixture
{
protected:
    SegmentSearchResult Run(const std::vector<std::string>& answers, SegmentSettings settings = {})
    {
        // The source is filled after Build and from the same answers, so that the lexicon and the
        // text being read agree.
        Build(answers);
        source.observationCount = static_cast<int>(answers.size());
        source.read = Corpus(answers);
        source.environmentLimit = 2;
        return SearchRepeatedSegments(lexicon, source, settings);
    }

    static std::string ReadFile(const std::string& path)
    {
        // Binary mode keeps the \r\n of the file as written, which the expected strings spell out.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static int TempFileCount()
    {
        const std::string folder = ToNativePath(GetRunTempFolder());
        int n = 0;
        // Only regular files directly in the folder count; subfolders are not entered.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            n += entry.is_regular_file() ? 1 : 0;
        return n;
    }

    std::vector<std::string> Lines(const SegmentSearchResult& r)
    {
        std::vector<std::string> lines;
        // The lines are made from the records in memory, in their present order, so a sort shows
        // here without the result file being written again.
        for (const SegmentRecord& s : r.segments)
            lines.push_back(FormatSegmentLine(lexicon, source, s, r.quasiSegments, r.noToolWordAtEnds));
        return lines;
    }

    SegmentSource source;
};

std::vector<std::string> Six(const std::string& tail)
{
    // Each head occurs once and the tail six times. With the default minimum of 5 the tail's words
    // can form segments and the heads cannot.
    std::vector<std::string> answers;
    for (const char* head : {"un", "deux", "trois", "quatre", "cinq", "six"})
        answers.push_back(std::string(head) + " " + tail);
    return answers;
}

} // namespace

TEST_F(RepeatedSegmentsTest, OnlyTheLeftMaximalSegmentIsListed)
{
    // Taken before the search, so that files already in the folder do not disturb the comparison.
    // The result file is deleted before counting again, which leaves only forgotten work files to
    // make a difference.
    const int before = TempFileCount();
    SegmentSearchResult r = Run(Six("prix trop \xE9lev\xE9"));
    ASSERT_EQ(r.status, SegmentStatus::Found);
    // "prix trop" and "trop élevé" also occur six times, but they are parts of the longer segment
    // and get no line of their own.
    EXPECT_EQ(ReadFile(r.resultFile), "prix trop \xE9lev\xE9 : 6\r\n");
    EXPECT_EQ(r.header, FrenchText("Il y a 1 segments (de 2 à 10 mots) répétés au moins 5 fois  : 1 de longueur 3 ;"));
    (void)DeleteNamedFile(r.resultFile);
    // The record files went with the search.
    EXPECT_EQ(TempFileCount(), before);

    SegmentSettings rare;
    // Six occurrences stay below 7: the result file is still there to be read, but empty, and the
    // header ends at the colon with no lengths after it.
    rare.minFrequency = 7;
    r = Run(Six("prix trop \xE9lev\xE9"), rare);
    EXPECT_EQ(ReadFile(r.resultFile), "");
    EXPECT_EQ(r.header, FrenchText("Il y a 0 segments (de 2 à 10 mots) répétés au moins 7 fois  :"));
    (void)DeleteNamedFile(r.resultFile);
    EXPECT_EQ(TempFileCount(), before);
}

// The minimum is reached, not passed: a segment repeated exactly that many
// times is listed, whether its words occur as often or more often.
TEST_F(RepeatedSegmentsTest, ASegmentRepeatedExactlyTheMinimumIsListed)
{
    SegmentSettings six;
    six.minFrequency = 6;
    SegmentSearchResult r = Run(Six("prix trop \xE9lev\xE9"), six);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"prix trop \xE9lev\xE9 : 6\r\n"}));
    (void)DeleteNamedFile(r.resultFile);

    std::vector<std::string> answers(5, "le prix est \xE9lev\xE9");
    // These answers raise "élevé" to 8 occurrences while "le" and "est" stay at 5. The segment
    // must still be found with 5, the count of the whole sequence and not of its commonest word.
    for (int i = 0; i < 3; i++)
        answers.push_back("prix" + std::to_string(i) + " \xE9lev\xE9 encore prix");
    SegmentSettings five;
    five.minFrequency = 5;
    r = Run(answers, five);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"le prix est \xE9lev\xE9 : 5\r\n"}));
    (void)DeleteNamedFile(r.resultFile);
}

TEST_F(RepeatedSegmentsTest, ASegmentAlwaysAfterTheSameWordGivesWayToTheLongerOne)
{
    // "de côté" always follows "mettre": only "mettre de côté" is listed.
    SegmentSearchResult r = Run(Six("mettre de c\xF4t\xE9, alors"));
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"mettre de c\xF4t\xE9 : 6\r\n"}));
    (void)DeleteNamedFile(r.resultFile);
}

TEST_F(RepeatedSegmentsTest, SegmentsNeverCrossAnswersOrGroupSeparators)
{
    // "b c" would be repeated across the comma and across answer ends.
    std::vector<std::string> answers;
    // Read end to end, the six answers would also hold "d a" five times, which reaches the default
    // minimum, so a search that ran over answer ends would list it.
    for (int i = 0; i < 6; i++)
        answers.push_back("a b, c d");
    SegmentSearchResult r = Run(answers);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"a b : 6\r\n", "c d : 6\r\n"}));
    (void)DeleteNamedFile(r.resultFile);
}

TEST_F(RepeatedSegmentsTest, ARareWordBreaksRunsAndTheMaximumLengthIsKept)
{
    std::vector<std::string> answers;
    // The numbered word differs in each answer and so stays under the minimum. "d" and "e" stand
    // on either side of it, and no segment may join them.
    for (int i = 0; i < 6; i++)
        answers.push_back("x a b c d rare" + std::to_string(i) + " e f");
    SegmentSettings s;
    s.maxLength = 3;
    SegmentSearchResult r = Run(answers, s);
    // Length 3 is the maximum: "a b c" (always after x) and "b c d" are both kept.
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"a b c : 6\r\n", "b c d : 6\r\n", "e f : 6\r\n", "x a b : 6\r\n"}));
    // The index is the segment length itself: "a b c", "b c d" and "x a b" make three of length 3,
    // "e f" the one of length 2.
    EXPECT_EQ(r.countByLength[3], 3);
    EXPECT_EQ(r.countByLength[2], 1);
    (void)DeleteNamedFile(r.resultFile);
}

TEST_F(RepeatedSegmentsTest, RequiredAndExcludedWordsReduceTheList)
{
    std::vector<std::string> answers;
    for (int i = 0; i < 6; i++)
        answers.push_back("a b, c d");
    // The settings hold word numbers, so a lexicon must exist before Word("c") is asked for. Run
    // builds it again from the same answers, and the test relies on "c" having the same number
    // then.
    Build(answers);
    SegmentSettings s;
    s.required = {Word("c")};
    SegmentSearchResult r = Run(answers, s);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"c d : 6\r\n"}));
    EXPECT_TRUE(r.reducedList);
    EXPECT_NE(r.header.find("(liste r\xE9" "duite)"), std::string::npos);
    (void)DeleteNamedFile(r.resultFile);
    // Emptied so that the exclusion is tested alone; with "c" both required and excluded no
    // segment could pass.
    s.required.clear();
    s.excluded = {Word("c")};
    r = Run(answers, s);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"a b : 6\r\n"}));
    (void)DeleteNamedFile(r.resultFile);
}

TEST_F(RepeatedSegmentsTest, ADeletedWordMakesQuasiSegments)
{
    std::vector<std::string> answers;
    // The closing number differs each time, which keeps it out of the segments. The capitals of
    // the answer come back in lower case in the listed line.
    for (int i = 0; i < 6; i++)
        answers.push_back("Mettre de C\xF4t\xE9 " + std::to_string(i));
    Build(answers);
    Mark("de");
    lexicon.DeleteMarkedWords();
    // Run is not used here: its Build would make the lexicon anew after the deletion of "de".
    source.observationCount = 6;
    source.read = Corpus(answers);
    SegmentSearchResult r = SearchRepeatedSegments(lexicon, source, {});
    EXPECT_TRUE(r.quasiSegments);
    // "mettre" and "côté" are neighbours only once "de" is gone. A quasi-segment line has two
    // spaces before the colon, an ordinary one has a single space.
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"mettre c\xF4t\xE9  : 6\r\n"}));
    EXPECT_NE(r.header.find("quasi-segments"), std::string::npos);
    (void)DeleteNamedFile(r.resultFile);
}

TEST_F(RepeatedSegmentsTest, DisplayOrders)
{
    std::vector<std::string> answers;
    // "b a" occurs 7 + 2 = 9 times and "z y x" 7 times. The first leads by frequency and alphabet,
    // the second by length, so order 3 can be told from the other two, while 1 and 2 give the same
    // lines on this data.
    for (int i = 0; i < 7; i++)
        answers.push_back("z y x, b a");
    for (int i = 0; i < 2; i++)
        answers.push_back("b a");
    SegmentSearchResult r = Run(answers);
    struct Case
    {
        int order;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{1, {"b a : 9\r\n", "z y x : 7\r\n"}}, Case{2, {"b a : 9\r\n", "z y x : 7\r\n"}},
                          Case{3, {"z y x : 7\r\n", "b a : 9\r\n"}}})
    {
        SCOPED_TRACE(c.order);
        // Sorts the records in place, so each case starts from the order the previous one left.
        SortSegments(lexicon, r.segments, c.order);
        EXPECT_EQ(Lines(r), c.lines);
    }
    (void)DeleteNamedFile(r.resultFile);
}

TEST_F(RepeatedSegmentsTest, AFullOccurrenceListStopsWithTheMessage)
{
    std::string answer = "a";
    // One word and 200 more make 201 occurrences of the same word in a single answer.
    for (int i = 0; i < 200; i++)
        answer += " a";
    const std::vector<std::string> answers(1, answer);
    Build(answers);
    source.observationCount = 1;
    source.read = Corpus(answers);
    std::vector<SegmentOccurrence> list;
    // 200 blocks of one entry: 201 occurrences do not fit, in blocks of two they do.
    EXPECT_FALSE(BuildOccurrenceList(lexicon, source, 16, list));
    EXPECT_TRUE(BuildOccurrenceList(lexicon, source, 32, list));
    // The size is asserted first because the next lines index the list.
    ASSERT_EQ(list.size(), 201u);
    EXPECT_EQ(list.back().separatorClass, 4);
    EXPECT_EQ(list[0].separatorClass, 1);
    // The first "a" is at 0 and the space at 1, so the second word starts at 2.
    EXPECT_EQ(list[1].offset, 2);
}

TEST_F(RepeatedSegmentsTest, TheLogIsKeptWhileTheSettingIsZero)
{
    const auto folder = testsupport::PerTestOutput("segmentlog");
    std::filesystem::create_directories(folder);
    const std::string result = (folder / "result.txt").string();
    const std::string log = LexicalLogPath((folder / "enquete.que").string());
    EXPECT_EQ(log, (folder / "enquete.LOG").string());
    std::ofstream(result, std::ios::binary) << "a b : 6\r\n";
    // The log is appended to, so one left by an earlier run would spoil the exact comparison
    // below.
    std::filesystem::remove(log);
    // The setting works the other way round from its name: 1 writes no log, 0 writes it.
    Prefs().avecjournallexical = 1;
    AppendToLexicalLog("Segments", result, log);
    EXPECT_FALSE(std::filesystem::exists(log));
    Prefs().avecjournallexical = 0;
    AppendToLexicalLog("Segments", result, log);
    AppendToLexicalLog("Encore", result, log);
    // Each call adds its title, the content of the result file and two empty lines, and the second
    // call leaves the first entry in place.
    EXPECT_EQ(ReadFile(log), "Segments\r\na b : 6\r\n\r\n\r\nEncore\r\na b : 6\r\n\r\n\r\n");
}

TEST_F(RepeatedSegmentsTest, AQuasiSegmentWritesAGroupHeadAsItsOwnWord)
{
    std::vector<std::string> answers;
    // Each spelling occurs three times, under the minimum of 5; only as one group of six can they
    // carry a segment.
    for (int i = 0; i < 6; i++)
        answers.push_back(std::string(i % 2 == 0 ? "le chat noir " : "le chats noir ") + std::to_string(i));
    Build(answers);
    Mark("chat");
    Mark("chats");
    lexicon.GroupMarkedWords("felins");
    lexicon.Sort(1);
    source.observationCount = 6;
    source.read = Corpus(answers);
    SegmentSearchResult r = SearchRepeatedSegments(lexicon, source, {});
    EXPECT_TRUE(r.quasiSegments);
    // The segment shows "chat", a word of the group, and not the group's name "felins".
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"le chat noir  : 6\r\n"}));
    (void)DeleteNamedFile(r.resultFile);
}
