/*
 * Checks the list of past analyses kept for a survey: recording, removal, storage as bytes,
 * binding to the survey's own records, and the text shown for an entry. An entry is a type, two
 * lists of numbers and some settings; Record either finds an equal entry or adds one, returns its
 * position and makes it current. Encoded entries have a fixed size, and reading them back bounds
 * counts and question numbers by the number of questions given. A bound history works directly on
 * the survey's vector of analyses, so the tests look at both sides.
 */
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "core/Service.h"

#include <gtest/gtest.h>

#include <string>

using namespace quorin;

namespace
{

// Settings are left at their defaults, so two entries built from the same arguments are the same
// analysis for Record.
AnalysisHistoryEntry Entry(int type, std::vector<int> first, std::vector<int> second = {})
{
    AnalysisHistoryEntry e;
    e.SetType(type);
    e.SetFirst(first);
    e.SetSecond(second);
    return e;
}

// Stands for the lookup of question names that HistoryEntryText asks for, so 4 reads as Q4.
std::string Name(int q) { return "Q" + std::to_string(q); }

} // namespace

TEST(AnalysisHistoryTest, SameAnalysisTwiceLeavesOneEntryMadeCurrent)
{
    SurveyAnalysisHistory h;
    EXPECT_EQ(h.Record(Entry(1, {4})), 0);
    // Record returns a position in both cases, so LastRecordWrote is what tells a caller whether
    // an entry was written or an equal one found.
    EXPECT_TRUE(h.LastRecordWrote());
    EXPECT_EQ(h.Record(Entry(1, {5})), 1);
    // Another display setting does not make another analysis.
    AnalysisHistoryEntry again = Entry(1, {4});
    again.SetSetting(3, 77);
    EXPECT_EQ(h.Record(again), 0);
    EXPECT_FALSE(h.LastRecordWrote());
    EXPECT_EQ(h.Count(), 2);
    EXPECT_EQ(h.Current(), 0);
    // Same questions, other type: another entry.
    EXPECT_EQ(h.Record(Entry(3, {4})), 2);
}

TEST(AnalysisHistoryTest, FullHistoryOverwritesItsLastEntry)
{
    SurveyAnalysisHistory h;
    // The 255 questions differ, so no Record finds an equal entry and each adds one.
    for (int q = 0; q < HistoryMaxEntries; ++q)
        h.Record(Entry(1, {q}));
    ASSERT_EQ(h.Count(), 255);
    // The history is full, so the new analysis takes position 254 and the entry of question 254 is
    // lost; position 253 must still hold question 253.
    EXPECT_EQ(h.Record(Entry(10, {1}, {2})), 254);
    EXPECT_TRUE(h.LastRecordWrote());
    EXPECT_EQ(h.Current(), 254);
    EXPECT_EQ(h.Count(), 255);
    EXPECT_EQ(h.Entry(254).Type(), 10);
    EXPECT_EQ(h.Entry(253).First(0), 253);
}

TEST(AnalysisHistoryTest, RemovingMovesTheFollowingEntriesUp)
{
    SurveyAnalysisHistory h;
    for (int q = 0; q < 4; ++q)
        h.Record(Entry(1, {q}));
    // Finds the entry at position 2 and makes it current. Removing position 0 then has to move the
    // current position from 2 to 1 along with the entry.
    h.Record(Entry(1, {2}));
    h.Remove(0);
    EXPECT_EQ(h.Count(), 3);
    EXPECT_EQ(h.Entry(0).First(0), 1);
    EXPECT_EQ(h.Current(), 1); // still the entry of question 2
    // This removes the current entry itself, which leaves none current (-1) and does not pass the
    // mark to a neighbour.
    h.Remove(1);
    EXPECT_EQ(h.Current(), -1);
    h.Remove(7); // out of range: nothing
    EXPECT_EQ(h.Count(), 2);
    h.Clear();
    EXPECT_EQ(h.Count(), 0);
    EXPECT_EQ(h.Current(), -1);
}

TEST(AnalysisHistoryTest, EntryWrittenAndReadBackIsTheSameBytes)
{
    AnalysisHistoryEntry e = Entry(20, {3, 1, 2}, {});
    e.SetSetting(0, -5);
    // A value with four different bytes shows the byte order: its top byte, 0x12, must be the
    // fourth byte of word 564, where setting 49 is stored.
    e.SetSetting(49, 0x12345678);
    e.SetNonResponseRule(2);
    const std::string bytes = EncodeHistoryEntry(e);
    // 577 words of four bytes, whatever the lengths of the two lists.
    ASSERT_EQ(bytes.size(), 2308u);
    // Little-endian words: the type first.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 20);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4 * 564 + 3]), 0x12);
    const auto back = DecodeHistoryEntry(bytes, 0, 10);
    ASSERT_TRUE(back);
    EXPECT_EQ(EncodeHistoryEntry(*back), bytes);
    // One byte less than an entry gives no entry at all, not a partial one.
    EXPECT_FALSE(DecodeHistoryEntry(bytes.substr(1), 0, 10));
}

TEST(AnalysisHistoryTest, StoredEntriesAreReadBounded)
{
    AnalysisHistoryEntry e = Entry(5, {1, 9, 12}, {-3, 2});
    // Writing the word directly gets a count into the entry that its lists do not have. words[1]
    // counts the first list and words[2] the second; on reading, 9999 is cut to 256 and -4 becomes
    // 0.
    e.words[1] = 9999;
    auto back = DecodeHistoryEntry(EncodeHistoryEntry(e), 0, 10);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FirstCount(), 256);
    EXPECT_EQ(back->First(1), 9);
    EXPECT_EQ(back->First(2), NoHistoryQuestion); // 12 >= 10 questions
    EXPECT_EQ(back->Second(0), NoHistoryQuestion);
    e.words[2] = -4;
    back = DecodeHistoryEntry(EncodeHistoryEntry(e), 0, 10);
    EXPECT_EQ(back->SecondCount(), 0);
    // Second lists that hold other values than questions keep them: a
    // broken-down table's column codes, a listing's options after its sort
    // question, a table of numbers' column count and group number.
    struct Case
    {
        AnalysisHistoryEntry entry;
        std::vector<std::int32_t> second;
    };
    // The entries are read for 10 questions, so 11, 40 and 2001 would be refused as question
    // numbers. Only the 12 is: it is the listing's sort question, the one value here that names a
    // question.
    const Case kept[] = {
        {Entry(6, {1}, {2001, 3002}), {2001, 3002}},
        {Entry(18, {1}, {12, 2, 40}), {NoHistoryQuestion, 2, 40}},
        {Entry(21, {1, 2, 3, 4}, {2, 11}), {2, 11}},
    };
    for (const Case& c : kept)
    {
        back = DecodeHistoryEntry(EncodeHistoryEntry(c.entry), 0, 10);
        ASSERT_TRUE(back);
        std::vector<std::int32_t> second;
        for (int i = 0; i < back->SecondCount(); ++i)
            second.push_back(back->Second(i));
        EXPECT_EQ(second, c.second) << "type " << c.entry.Type();
    }
}

TEST(AnalysisHistoryTest, StoredHistoryIsReadBounded)
{
    SurveyAnalysisHistory h;
    h.Record(Entry(1, {0}));
    h.Record(Entry(1, {1}));
    const std::string bytes = h.Encode();
    auto back = SurveyAnalysisHistory::Decode(bytes, 5);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Encode(), bytes);
    // A count past what the bytes hold keeps the whole entries there.
    std::string damaged = bytes;
    // The low two bytes of the count become 0x7f7f, that is 32639 entries, while the bytes hold
    // two.
    damaged[0] = '\x7f';
    damaged[1] = '\x7f';
    damaged[4] = 9; // current past the entries
    back = SurveyAnalysisHistory::Decode(damaged, 5);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Count(), 2);
    EXPECT_EQ(back->Current(), -1);
    // The count and the current position take 8 bytes before the first entry, so 7 bytes cannot be
    // a history.
    EXPECT_FALSE(SurveyAnalysisHistory::Decode(bytes.substr(0, 7), 5));
}

TEST(AnalysisHistoryTest, BoundHistoryLivesInTheSurveysAnalysesAndReportsARemoval)
{
    std::vector<AnalysisRecord> analyses;
    int changes = 0;
    SurveyAnalysisHistory h;
    // The callback counts the changes reported: recording and replacing must not call it, removing
    // must.
    h.Bind(&analyses, 10, [&changes] { ++changes; });
    AnalysisHistoryEntry cross = Entry(2, {3}, {4});
    cross.SetSetting(7, 2);
    EXPECT_EQ(h.Record(cross), 0);
    EXPECT_EQ(h.Record(Entry(2, {3}, {4})), 0) << "the same analysis";
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(analyses.size(), 1u);
    EXPECT_EQ(analyses[0].Type, 2);
    EXPECT_EQ(analyses[0].NbVariables1, 1);
    EXPECT_EQ(analyses[0].Variables2[0], 4);
    // The second Record found the entry and left it alone, so setting 7 keeps the 2 of the first.
    EXPECT_EQ(analyses[0].Attributs[7], 2);
    // Another form of the entry keeps the plans it belongs to.
    analyses[0].Plan = 5;
    cross.SetSetting(7, 3);
    h.Replace(0, cross);
    h.Replace(0, cross);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(analyses[0].Attributs[7], 3);
    // The plan is a field of the survey's record that the entry does not carry, so Replace must
    // not reset it.
    EXPECT_EQ(analyses[0].Plan, 5);
    h.Remove(0);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(analyses.empty());
    EXPECT_EQ(h.Current(), -1);
}

TEST(AnalysisHistoryTest, SurveysAnalysesAreReadBoundedAsHistory)
{
    std::vector<AnalysisRecord> analyses(300);
    for (std::size_t i = 0; i < analyses.size(); ++i)
    {
        analyses[i].Type = 1;
        analyses[i].NbVariables1 = 1;
        // Questions run from 0 to 11 and the history is bound for 10, so 10 and 11 are out of
        // range. The 300 records also exceed the 255 entries a history shows.
        analyses[i].Variables1[0] = static_cast<int>(i % 12);
    }
    SurveyAnalysisHistory h;
    h.Bind(&analyses, 10, {});
    EXPECT_EQ(h.Count(), HistoryMaxEntries);
    EXPECT_EQ(h.Entry(9).First(0), 9);
    EXPECT_EQ(h.Entry(10).First(0), NoHistoryQuestion) << "past the questions";
    // Full: a new analysis takes the last place shown.
    EXPECT_EQ(h.Record(Entry(10, {1}, {2})), 254);
    EXPECT_EQ(analyses[254].Type, 10);
    EXPECT_EQ(h.Encode().size(), 8u + 255u * HistoryEntryBytes);
}

TEST(AnalysisHistoryTest, EntryTextsNameTheQuestions)
{
    struct Case
    {
        AnalysisHistoryEntry entry;
        const char* text;
    };
    AnalysisHistoryEntry listing = Entry(18, {1, 2}, {3});
    // The type alone decides how the lists are worded: type 20 takes its three names from the
    // first list, type 18 reads the first value of the second list as the sort question, and type
    // 19 names no question.
    const Case cases[] = {
        {Entry(1, {4}), "Q4"},
        {Entry(2, {4}, {5}), "Q4 ==> Q5"},
        {Entry(10, {1}, {2}), "CORRELATION : Q1 / Q2"},
        {Entry(3, {1}, {2, 3}), "TABLEAU DE MOYENNES : Q1 (Q2, Q3)"},
        {Entry(13, {1, 2}), "TABLEAUX ACCOLES : Q1, Q2"},
        {Entry(11, {1}, {2, 3}), "CORRELATIONS MULTIPLES : Q1 / (Q2, Q3)"},
        {Entry(20, {5, 6, 7}), "TABLEAU CROISE DE MOYENNES 'Q5' x 'Q6' (pour 'Q7')"},
        {listing, "LISTE STRUCTUREE : Q1, Q2 TRIEES PAR RAPPORT A Q3"},
        {Entry(19, {}), "TABLEAU COMPOSE"},
        {Entry(22, {8}), "TABLEAU GENERALISE : Q8"},
        // A table of numbers names its questions, not its column count.
        {Entry(21, {1, 2}, {2, 0}), "Q1, Q2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryEntryText(c.entry, Name), c.text) << c.entry.Type();
}

TEST(AnalysisHistoryTest, InstalledHistoryFeedsTheMenus)
{
    // The installed history is shared by the whole program, so the one found here is put back at
    // the end.
    AnalysisHistory* previous = Service<AnalysisHistory>::Find();
    InstallAnalysisHistory();
    TheAnalysisHistory().Clear();
    EXPECT_EQ(RecordFlatTableAnalysis(2), 0);
    EXPECT_EQ(RecordFlatTableAnalysis(2), 0);
    ASSERT_NE(Service<AnalysisHistory>::Find(), nullptr);
    EXPECT_EQ(Service<AnalysisHistory>::Find()->Count(), 1);
    EXPECT_EQ(TheAnalysisHistory().Entry(0).Type(), 1);
    {
        // The menus count the analyses of the survey the engine has now.
        SurveyDocument other;
        AttachSurvey(other);
        EXPECT_EQ(Service<AnalysisHistory>::Find()->Count(), 0);
        // The records are added behind the history's back: the count has to come from the attached
        // survey's vector, not from a copy made when it was attached.
        other.questionnaire.analyses.resize(3);
        EXPECT_EQ(Service<AnalysisHistory>::Find()->Count(), 3);
        // Must come before the end of the block, where other is destroyed while the history would
        // still refer to it.
        AttachSurvey(TheSurvey());
    }
    EXPECT_EQ(Service<AnalysisHistory>::Find()->Count(), 1);
    TheAnalysisHistory().Clear();
    Service<AnalysisHistory>::Install(previous);
}
