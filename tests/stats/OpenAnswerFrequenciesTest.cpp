/*
 * Checks the frequencies of open answers, codes and dates, and the lexicons and word splitting
 * beneath them. Lexicon tests work on the classes directly, while the others fill a question, set
 * the rules and ask the statistics list for the table. Stop word files are found through a media
 * lookup service, which the fixture replaces with a fake that also records what was asked. Labels
 * are compared as one joined string, so a single check covers their content and order.
 */
#include "stats/Lexicon.h"

#include "core/MissingValue.h"
#include "core/Service.h"
#include "core/time/DateTime.h"
#include "stats/frequencies/StatisticFc.h"
#include "stats/frequencies/StatisticFd.h"
#include "stats/frequencies/StatisticFt.h"
#include "stats/StatisticKinds.h"
#include "stats/hooks/MediaFiles.h"
#include "survey/files/DBase.h"
#include "stats/Statistics.h"
#include "stats/hooks/MediaFiles.h"
#include "survey/files/Dictionary.h"
#include "tests/stats/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace statstest;

namespace
{
// A file of the test's own, removed at the end.
class TempFile
{
public:
    // The process number in the name keeps parallel runs apart, but two files of the same name in
    // one process would share a path. The temporary stream closes at the end of its statement, so
    // the content is on disk when the constructor returns.
    TempFile(const char* name, const std::string& content)
        : path((std::filesystem::temp_directory_path() / ("lexicons_" + std::to_string(getpid()) + "_" + name)).string())
    {
        std::ofstream(path) << content;
    }
    ~TempFile() { std::remove(path.c_str()); }
    File GetFile() const { return File(path.c_str()); }
    std::string path;
};

// The bar follows each label, including the last, so an empty label shows up as a bare "|" and an
// empty list gives "".
std::string Join(const Strings& labels)
{
    std::string out;
    for (const String* s : labels)
        out += std::string(s->GetText()) + "|";
    return out;
}

TEST(LexiconTest, AddSumsWeightsAndSortsByWeightThenText)
{
    Lexicon lexicon;
    lexicon.Add("rouge", 1);
    lexicon.Add("vert", 2);
    lexicon.Add("Bleu", 1);
    lexicon.Add("rouge", 0.5);
    lexicon.Add("", 3);
    lexicon.Add("a.b", 1); // patterns are not allowed: an ordinary word
    // The empty word is ignored and both "rouge" share an entry of weight 1 + 0.5, which leaves
    // four.
    EXPECT_EQ(lexicon.GetEntryCount(), 4);
    Strings labels;
    Vector counts;
    lexicon.GetSorted(labels, counts);
    // "Bleu" and "a.b" both weigh 1 and are ordered by text, where a capital comes before a small
    // letter.
    EXPECT_EQ(Join(labels), "vert|rouge|Bleu|a.b|");
    ASSERT_EQ(counts.GetCount(), 4);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 1.5);
    EXPECT_TRUE(lexicon.Contains("Bleu"));
    EXPECT_FALSE(lexicon.Contains("bleu"));
}

TEST(LexiconTest, FileWithPatternsOnlyGivesNoCachedLexicon)
{
    // All three words of this file are patterns, and a file without ordinary words gives no
    // lexicon.
    TempFile patterns("patterns.dic", "re.* ^x\n.*\n");
    EXPECT_EQ(GetLexicons().Get(patterns.GetFile(), true), nullptr);
    // The double space and the blank line produce no entries. One ordinary word is enough for the
    // file to be accepted, and its pattern is then counted apart from the three entries.
    TempFile words("words.dic", "le la  les\n\n.*\n");
    Lexicon* stop = GetLexicons().Get(words.GetFile(), true);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->GetEntryCount(), 3);
    EXPECT_EQ(stop->GetPatternCount(), 1);
    // Asking again returns the same object, so the lexicon belongs to the cache and is not deleted
    // here.
    EXPECT_EQ(GetLexicons().Get(words.GetFile(), true), stop);
    // ".*" matches every word even without the script's matcher.
    EXPECT_TRUE(stop->Matches("anything"));
    EXPECT_EQ(GetLexicons().Get(File("/nonexistent/none.dic"), true), nullptr);
}

TEST(LexiconTest, CodeAndDateLexiconsOrder)
{
    // Codes are ordered by their value and then by text, not by weight: z at -1, then a and b at
    // 2. The two additions of "b" still sum their weights to 2.
    LexiconCode codes;
    codes.Add("b", 2, 1);
    codes.Add("z", -1, 1);
    codes.Add("a", 2, 1);
    codes.Add("b", 7, 1); // a known code keeps its first value
    Strings labels;
    Vector counts;
    codes.GetSorted(labels, counts);
    EXPECT_EQ(Join(labels), "z|a|b|");
    EXPECT_EQ(counts[2], 2);

    // Dates go by their date value, so janvier comes first through its 1 and not through its
    // weight.
    LexiconDate dates;
    dates.Add("mars", 3, 1);
    dates.Add("janvier", 1, 2);
    dates.Add("mars", 3, 1);
    Strings dateLabels;
    Vector dateCounts;
    dates.GetSorted(dateLabels, dateCounts);
    EXPECT_EQ(Join(dateLabels), "janvier|mars|");
    Strings months;
    months.AddString("janvier");
    months.AddString("février");
    months.AddString("mars");
    Vector filled(3);
    for (double& c : filled)
        c = 0;
    // Weights are placed by label: janvier puts 2 at index 0, mars 1 + 1 at index 2. février is
    // not in the lexicon and stays at the 0 set above.
    dates.FillCounts(months, filled);
    EXPECT_EQ(filled[0], 2);
    EXPECT_EQ(filled[1], 0);
    EXPECT_EQ(filled[2], 2);
}

TEST(SplitWordsTest, SeparatorsAndFilters)
{
    struct Case
    {
        const char* text;
        const char* separators;
        const char* words;
    };
    // Each character of the separators cuts on its own, and runs of them give no empty words. A
    // space that is not among them stays inside the word, as in "deux trois".
    const Case cases[] = {
        {"red green", " ", "red|green|"},
        {"  red,,green ", " ,", "red|green|"},
        {"", " ", ""},
        {";;", ";", ""},
        {"un;deux trois", ";", "un|deux trois|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Strings list;
        SplitWords(c.text, c.separators, nullptr, nullptr, nullptr, list);
        EXPECT_EQ(Join(list), c.words);
    }
    Lexicon stop;
    // A weight of 0 is enough to make a stop word, since what matters is that the entry exists.
    stop.Add("le", 0);
    Strings list;
    SplitWords("le chat et le chien", " ", &stop, nullptr, nullptr, list);
    EXPECT_EQ(Join(list), "chat|et|chien|");
    Dictionary animals(String("animal=chat=chien\n"), false);
    Strings kept;
    // The first dictionary keeps the words it knows and replaces them by the head of their line,
    // so chat and chien both become animal. Given in the next position, as below, it drops them
    // and leaves the other words as they are.
    SplitWords("le chat et le chien", " ", &stop, &animals, nullptr, kept);
    EXPECT_EQ(Join(kept), "animal|animal|");
    Strings dropped;
    SplitWords("le chat et le chien", " ", nullptr, nullptr, &animals, dropped);
    EXPECT_EQ(Join(dropped), "le|et|le|");
}

// Media files as a test places them: one answer for every name, and each
// question remembered.
class FixedMediaFiles : public MediaFileLookup
{
public:
    // The method is const, so the lists it records into are mutable.
    String FindMediaFile(const String& name, const String& studyFolder) const override
    {
        names.emplace_back(name.GetText());
        folders.emplace_back(studyFolder.GetText());
        return found;
    }
    String found;
    mutable std::vector<std::string> names, folders;
};

class OpenAnswerFrequenciesTest : public ::testing::Test
{
protected:
    Survey survey;
    Statistics list;
    Samples none;
    FixedMediaFiles media;
    // Declared after media because it takes its address. Destruction runs in reverse, so the
    // service is given up while media still exists.
    ScopedService<MediaFileLookup> installed{&media};
};

TEST_F(OpenAnswerFrequenciesTest, WordsByDecreasingWeight)
{
    survey.SetRecordCount(4);
    Question* q = AddQuestion(survey, TypeText, "T");
    q->SetValueText(0, "red green", -1);
    q->SetValueText(1, "green", -1);
    // Case is kept, so Zebre and zebre are two words. Record 3 has no answer and goes into the
    // missing weight.
    q->SetValueText(2, "Zebre zebre", -1);
    StatisticRules rules;
    rules.textMode = 1;
    rules.wordSeparators = " ";
    auto* ft = dynamic_cast<StatisticFt*>(list.GetStatisticX(none, *q, rules));
    ASSERT_NE(ft, nullptr);
    EXPECT_EQ(ft->GetKind(), KindFt);
    // Equal weights by text, capitals first; the no-answer category removed.
    EXPECT_EQ(Join(ft->GetLabels()), "green|Zebre|red|zebre|");
    ASSERT_FALSE(ft->GetCounts().IsEmpty());
    EXPECT_EQ(ft->GetCounts()[0], 2);
    EXPECT_EQ(ft->GetDistinctCount(), 4);
    EXPECT_EQ(ft->GetMissingWeight(), 1);
    Array<int> categories;
    ft->GetCategoriesOfRecord(0, categories);
    // Categories follow the order of the words in the answer: red is category 2 and green category
    // 0.
    ASSERT_EQ(categories.GetCount(), 2);
    EXPECT_EQ(categories[0], 2);
    EXPECT_EQ(categories[1], 0);
    auto copy = ft->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Equals(*ft));
}

TEST_F(OpenAnswerFrequenciesTest, AnswersModeCutsAtAnswerSeparators)
{
    survey.SetRecordCount(2);
    Question* q = AddQuestion(survey, TypeText, "T");
    q->SetValueText(0, "pas assez cher;trop loin", -1);
    q->SetValueText(1, "trop loin", -1);
    StatisticRules rules;
    rules.textMode = 0;
    // The cut is made at the semicolon alone, so the spaces inside an answer survive and "trop
    // loin" counts 2.
    rules.answerSeparators = ";";
    auto* ft = dynamic_cast<StatisticFt*>(list.GetStatisticX(none, *q, rules));
    ASSERT_NE(ft, nullptr);
    EXPECT_EQ(Join(ft->GetLabels()), "trop loin|pas assez cher|");
}

TEST_F(OpenAnswerFrequenciesTest, StopWordsAndKeepDictionary)
{
    TempFile stopFile("stop.dic", "et le\n");
    TempFile dictionaryFile("couleurs.dic", "couleur=rouge=vert\n");
    // The fake gives this path for whatever name it is asked. The checks on media.names below show
    // which name that was.
    media.found = stopFile.path.c_str();
    survey.SetRecordCount(1);
    Question* q = AddQuestion(survey, TypeText, "T");
    q->SetValueText(0, "le rouge et le vert et le bleu", -1);
    StatisticRules rules;
    rules.textMode = 1;
    rules.wordSeparators = " ";
    rules.ignoreStopWords = 1;
    auto* plain = dynamic_cast<StatisticFt*>(list.GetStatisticX(none, *q, rules));
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->GetStopWords(), nullptr);
    EXPECT_EQ(Join(plain->GetLabels()), "bleu|rouge|vert|");
    ASSERT_EQ(media.names.size(), 1u);
    EXPECT_EQ(media.names[0], "Mots-outils.dic") << "the setting's default name, looked up as a media file";
    EXPECT_EQ(media.folders[0], "") << "a survey without a file has no study folder";
    // Mode 1 keeps the words of the dictionary under their head word: rouge and vert become
    // couleur with a count of 2, and bleu disappears.
    rules.textDictionaryMode = 1;
    rules.textDictionary = dictionaryFile.path.c_str();
    auto* kept = dynamic_cast<StatisticFt*>(list.GetStatisticX(none, *q, rules));
    ASSERT_NE(kept, nullptr);
    // The same question under other rules gets a statistic of its own, and the first one stays
    // valid.
    EXPECT_NE(kept, plain);
    EXPECT_EQ(Join(kept->GetLabels()), "couleur|");
    ASSERT_FALSE(kept->GetCounts().IsEmpty());
    EXPECT_EQ(kept->GetCounts()[0], 2);
}

TEST_F(OpenAnswerFrequenciesTest, StopWordFileIsLookedUpBesideTheStudy)
{
    TempFile stopFile("mots.dic", "et le\n");
    struct Case
    {
        const char* what;
        const char* found; // what the lookup answers
        const char* labels;
    } cases[] = {
        {"found among the media folders", stopFile.path.c_str(), "bleu|rouge|"},
        {"found nowhere: no stop words", "", "le|bleu|et|rouge|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The study folder is the directory of the survey's file, /tmp/etude. The file itself is
        // never created, as the lookup needs its path alone.
        DBase study(File("/tmp/etude/enquete.que"), "enquete");
        study.SetRecordCount(1);
        Question* q = AddQuestion(study, TypeText, "T");
        q->SetValueText(0, "le rouge et le bleu", -1);
        media.found = c.found;
        media.folders.clear();
        // A fresh list for each case, so no table computed in the previous round can be reused.
        Statistics statistics;
        StatisticRules rules;
        rules.textMode = 1;
        rules.wordSeparators = " ";
        rules.ignoreStopWords = 1;
        auto* ft = dynamic_cast<StatisticFt*>(statistics.GetStatisticX(none, *q, rules));
        ASSERT_NE(ft, nullptr);
        EXPECT_EQ(Join(ft->GetLabels()), c.labels);
        ASSERT_EQ(media.folders.size(), 1u);
        EXPECT_EQ(media.folders[0], "/tmp/etude");
    }
}

// The settings' lookup, answering one file for one name and study folder.
class OneMediaFile : public MediaFileLookup
{
public:
    OneMediaFile(std::string name, std::string folder, std::string path)
        : name(std::move(name)), folder(std::move(folder)), path(std::move(path))
    {
    }
    // Name and folder must both match. Otherwise the answer is an empty path, as for a file that
    // was not found.
    String FindMediaFile(const String& wanted, const String& studyFolder) const override
    {
        ++calls;
        return wanted == name.c_str() && studyFolder == folder.c_str() ? String(path.c_str()) : String();
    }
    std::string name, folder, path;
    mutable int calls = 0;
};

TEST_F(OpenAnswerFrequenciesTest, StopWordFileIsLookedUpLikeAStudyMediaFile)
{
    TempFile stopFile("beside.dic", "le\n");
    OneMediaFile lookup("mots-test.dic", "/etudes/enquete", stopFile.path);
    // Takes the place of the fixture's lookup until the end of the test. It is declared after
    // lookup so that it goes first.
    ScopedService<MediaFileLookup> installed(&lookup);
    String saved = GetStopWordFile();
    SetStopWordFile("mots-test.dic");
    // This survey has no file to take a folder from, so the list is told the study folder.
    list.SetStudyFolder("/etudes/enquete");
    survey.SetRecordCount(1);
    Question* q = AddQuestion(survey, TypeText, "T");
    q->SetValueText(0, "le rouge le vert", -1);
    StatisticRules rules;
    rules.textMode = 1;
    rules.wordSeparators = " ";
    rules.ignoreStopWords = 1;
    auto* ft = dynamic_cast<StatisticFt*>(list.GetStatisticX(none, *q, rules));
    // Restored before the assertion below, because a failing ASSERT leaves the test at once and
    // the setting would carry over to later tests.
    SetStopWordFile(saved);
    ASSERT_NE(ft, nullptr);
    EXPECT_GE(lookup.calls, 1);
    EXPECT_NE(ft->GetStopWords(), nullptr);
    EXPECT_EQ(Join(ft->GetLabels()), "rouge|vert|");
}

TEST_F(OpenAnswerFrequenciesTest, CodeCharactersAndEmptyCodes)
{
    survey.SetRecordCount(4);
    Question* q = AddQuestion(survey, TypeCode, "K");
    q->SetValueText(0, "ABCD", -1);
    q->SetValueText(1, "AXCY", -1);
    q->SetValueText(2, "ZZ", -1);
    StatisticRules rules;
    // A bit mask over character positions: 5 = 1 + 4. ABCD and AXCY both reduce to AC, and ZZ,
    // which has no position 2, to Z.
    rules.codeCharacters = 5; // positions 0 and 2
    auto* fc = dynamic_cast<StatisticFc*>(list.GetStatisticX(none, *q, rules));
    ASSERT_NE(fc, nullptr);
    EXPECT_EQ(fc->GetKind(), KindFc);
    EXPECT_EQ(Join(fc->GetLabels()), "AC|Z|");
    ASSERT_FALSE(fc->GetCounts().IsEmpty());
    EXPECT_EQ(fc->GetCounts()[0], 2);
    int value = 0;
    EXPECT_EQ(fc->ReduceCode("Q", value), "Q");
    // Without a dictionary the code has no value, which is reported as -1.
    EXPECT_EQ(value, -1);
    EXPECT_EQ(fc->ReduceCode("", value), "");
    // The text is reduced before the search, so ABCE, which no record holds, still falls into AC.
    EXPECT_EQ(fc->GetCategoryOfText("ABCE"), 0);
}

TEST_F(OpenAnswerFrequenciesTest, CodesTranslatedByDictionaryInEntryOrder)
{
    TempFile dictionaryFile("codes.dic", "CODE=LIBELLE\nB=Beta\nA=Alpha\n");
    survey.SetRecordCount(4);
    Question* q = AddQuestion(survey, TypeCode, "K");
    q->SetValueText(0, "A", -1);
    q->SetValueText(1, "Q", -1);
    q->SetValueText(2, "B", -1);
    q->SetValueText(3, "A", -1);
    StatisticRules rules;
    rules.useCodeDictionary = 1;
    rules.codeDictionary = dictionaryFile.path.c_str();
    auto* fc = dynamic_cast<StatisticFc*>(list.GetStatisticX(none, *q, rules));
    ASSERT_NE(fc, nullptr);
    ASSERT_NE(fc->GetDictionary(), nullptr);
    // Codes outside the dictionary first, then in the dictionary's order.
    EXPECT_EQ(Join(fc->GetLabels()), "Q|Beta|Alpha|");
    EXPECT_EQ(fc->GetCounts()[2], 2);
    EXPECT_EQ(fc->GetCategoryOfText("A"), 2);
}

class DateFrequenciesTest : public OpenAnswerFrequenciesTest
{
protected:
    // Adds one record more than there are dates, so the last one is always without an answer. The
    // values are stored as day numbers.
    Question* AddDates(const std::vector<DateTime>& dates)
    {
        survey.SetRecordCount(static_cast<int>(dates.size()) + 1);
        Question* q = AddQuestion(survey, TypeDate, "D");
        q->GetRecord().Format.Set("jj/mm/aaaa");
        for (size_t r = 0; r < dates.size(); r++)
            q->SetNumericValue(static_cast<int>(r), dates[r].ToDays(), 0);
        return q;
    }
    // The limits matter for period 9, which cuts the dates at the days given.
    StatisticFd* Get(Question* q, int period, const char* limits = "")
    {
        StatisticRules rules;
        rules.groupDates = 1;
        rules.datePeriod = period;
        rules.dateLimits = limits;
        return dynamic_cast<StatisticFd*>(list.GetStatisticX(none, *q, rules));
    }
};

TEST_F(DateFrequenciesTest, PeriodTexts)
{
    Question* q = AddDates({DateTime(2020, 2, 15, 9, 5)});
    StatisticFd* fd = Get(q, 0);
    ASSERT_NE(fd, nullptr);
    struct Case
    {
        int period;
        const char* text;
    };
    // An unknown period gives an empty text, as 99 shows. Periods 2, 6 and 9 are not in this
    // table: the day name follows below, and months and limits have tests of their own.
    const Case cases[] = {{0, "2020"}, {1, "02/2020"}, {3, "15/02"}, {4, "15"},  {5, "7"},  {7, "09"},
                          {8, "09:05"}, {10, "1"},      {11, "1"},     {12, "1"}, {99, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.period);
        StatisticFd* s = Get(q, c.period);
        ASSERT_NE(s, nullptr);
        double d = DateTime(2020, 2, 15, 9, 5).ToDays();
        EXPECT_EQ(s->GetPeriod("x", d), c.text);
    }
    EXPECT_EQ(GetMonthName(2), GetMonthName(2));
    EXPECT_FALSE(GetMonthName(1).IsEmpty());
    // Months are numbered from 1 and days from 0, where 0 is Monday, so 13 and 7 are the first
    // numbers past the end.
    EXPECT_TRUE(GetMonthName(13).IsEmpty());
    EXPECT_TRUE(GetDayName(7).IsEmpty());
    double d = DateTime(2020, 2, 15).ToDays();
    EXPECT_EQ(Get(q, 6)->GetPeriod("x", d), GetDayName(5)); // a Saturday
    EXPECT_EQ(fd->GetFirstDate(), DateTime(2020, 2, 15, 9, 5).ToDays());
    // With a single answered date the sum equals that date.
    EXPECT_DOUBLE_EQ(fd->GetDateSum(), fd->GetFirstDate());
}

TEST_F(DateFrequenciesTest, QuartersJoinYears)
{
    Question* q = AddDates({DateTime(2019, 2, 15), DateTime(2021, 3, 30), DateTime(2020, 7, 1)});
    StatisticFd* fd = Get(q, 11);
    ASSERT_NE(fd, nullptr);
    // February 2019 and March 2021 fall into the same quarter because the year is ignored.
    // Quarters without a date get no category, unlike the months below.
    EXPECT_EQ(Join(fd->GetLabels()), "1|3|");
    ASSERT_FALSE(fd->GetCounts().IsEmpty());
    EXPECT_EQ(fd->GetCounts()[0], 2);
    EXPECT_EQ(fd->GetCategoryOfDate("x", DateTime(2030, 1, 2).ToDays()), 0);
}

TEST_F(DateFrequenciesTest, MonthsShowAllTwelve)
{
    Question* q = AddDates({DateTime(2019, 2, 15), DateTime(2021, 2, 3), DateTime(2020, 7, 1)});
    StatisticFd* fd = Get(q, 2);
    ASSERT_NE(fd, nullptr);
    // Empty months are listed too, so the category number is the month less one: February at 1 and
    // July at 6.
    ASSERT_EQ(fd->GetLabels().GetCount(), 12);
    EXPECT_EQ(*fd->GetLabels()[0], GetMonthName(1));
    ASSERT_FALSE(fd->GetCounts().IsEmpty());
    EXPECT_EQ(fd->GetCounts()[0], 0);
    EXPECT_EQ(fd->GetCounts()[1], 2);
    EXPECT_EQ(fd->GetCounts()[6], 1);
}

TEST_F(DateFrequenciesTest, LimitsGiveBeforeBetweenAfter)
{
    Question* q = AddDates({DateTime(2019, 5, 1), DateTime(2020, 3, 1), DateTime(2020, 8, 1), DateTime(2021, 1, 1),
                            DateTime(2021, 6, 1)});
    // The text that is no date is skipped, and two limits make three categories. May 2019 lies
    // before, March 2020 between, and the remaining three dates after.
    StatisticFd* fd = Get(q, 9, "01/01/2020;01/07/2020;pas une date");
    ASSERT_NE(fd, nullptr);
    ASSERT_EQ(fd->GetLabels().GetCount(), 3);
    ASSERT_FALSE(fd->GetCounts().IsEmpty());
    EXPECT_EQ(fd->GetCounts()[0], 1);
    EXPECT_EQ(fd->GetCounts()[1], 1);
    EXPECT_EQ(fd->GetCounts()[2], 3);
    EXPECT_EQ(fd->GetPeriodLimits().GetCount(), 3);
    EXPECT_EQ(fd->GetCategoryOfDate("x", DateTime(2020, 6, 30).ToDays()), 1);
    // The first category does not reach back without end: 2018 is earlier than the first answer, 1
    // May 2019, and belongs to none.
    EXPECT_EQ(fd->GetCategoryOfDate("x", DateTime(2018, 1, 1).ToDays()), -1);
}

TEST_F(DateFrequenciesTest, NoLimitGivesNoCategory)
{
    Question* q = AddDates({DateTime(2019, 5, 1)});
    StatisticFd* fd = Get(q, 9, "rien;;");
    ASSERT_NE(fd, nullptr);
    // No part of the text is a date. The statistic still exists, but it is empty.
    EXPECT_EQ(fd->GetLabels().GetCount(), 0);
}

TEST_F(DateFrequenciesTest, UngroupedDatesInDateOrder)
{
    Question* q = AddDates({DateTime(2021, 1, 1), DateTime(2019, 1, 1), DateTime(2021, 1, 1)});
    // With the default rules each distinct date is a category, in date order and not by weight:
    // 2019 once, then 2021 twice.
    StatisticRules rules;
    auto* fd = dynamic_cast<StatisticFd*>(list.GetStatisticX(none, *q, rules));
    ASSERT_NE(fd, nullptr);
    ASSERT_EQ(fd->GetLabels().GetCount(), 2);
    ASSERT_FALSE(fd->GetCounts().IsEmpty());
    EXPECT_EQ(fd->GetCounts()[0], 1);
    EXPECT_EQ(fd->GetCounts()[1], 2);
    EXPECT_EQ(fd->GetMissingWeight(), 1);
}
} // namespace
