/*
 * Checks the codec that turns a QuestionnaireDescription into the bytes of a .que image and back.
 * A typical test builds an image from literal lines, or has the writer make one, reads it into a
 * fresh description and compares fields, counts or bytes. Accented keys and texts go through L,
 * because the image holds one byte per accented letter. The fixture on disk ties reader, writer
 * and BuildEveryTypeDescription together, so a change in one of them shows up as a byte
 * difference. The last test is disabled and rewrites that fixture on request.
 */
#include "core/que/QueCodec.h"

#include "QueTestSupport.h"
#include "core/io/FileHandle.h"
#include "core/io/FileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace
{

using quetest::L;

// Passes the length explicitly, so a zero byte inside the image is content and not its end; the
// damaged images below contain such bytes. The result is the reader's own code, and by default
// nothing stops the reading early.
int Read(const std::string& bytes, QuestionnaireDescription& d, int stopAfter = QueReadAll)
{
    return ReadQuestionnaireDescriptionBytes(bytes.data(), bytes.size(), d, stopAfter);
}

// A file image from lines joined with CR LF (every line ended).
std::string Image(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string FixturePath() { return std::string(SUITE_FIXTURES_DIR) + "/every_type.que"; }

// Binary mode keeps CR LF as two bytes on platforms that translate line ends; without it the byte
// comparisons with the fixture would fail there. A file that can't be opened gives an empty
// string, which is why the callers assert that the text isn't empty.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(QueCodec, VersionLineDecidesTheForm)
{
    // Versions 3000 to 5999 are read: 2999 is the older form and 6000 is too new. The version has
    // to stand on the first line, so "Titre=x" before "Version=4000" makes the image an older
    // form, as does an empty image.
    struct Case
    {
        std::string image;
        int expected;
    } cases[] = {
        {Image({"VERSION=2999", L("Entête"), "Fin"}), QueReadOlderForm},
        {Image({"Version=6000"}), QueReadTooNew},
        {Image({"version=3000"}), QueReadDone},
        {Image({"Version=5999"}), QueReadDone},
        {Image({"Titre=x", "Version=4000"}), QueReadOlderForm},
        {"Version=4000", QueReadOlderForm}, // a last line without an end is not read
        {"", QueReadOlderForm},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.image);
        QuestionnaireDescription d;
        EXPECT_EQ(Read(c.image, d), c.expected);
    }
}

TEST(QueCodec, KeysIgnoreAsciiCaseOnlyAndBlanksBelongToTheKey)
{
    QuestionnaireDescription d;
    // Four lines here must have no effect or lose to another. "Modalites" lacks the accent of the
    // real key, and only ASCII letters are folded. "Variable " and "Type " carry a blank before
    // the equals sign, so they match no key and Type stays 4. A tab before a key does no harm.
    std::string image = Image({"Version=4000", L("Questions"), "\tQuestion", "TYPE=4", "Modalites=a ; b",
                               "Variable = AGE", "\tVARIABLE=X  \t", "Type = 7", "Fin", "Fin"});
    ASSERT_EQ(Read(image, d), QueReadDone);
    ASSERT_EQ(d.questions.size(), 1u);
    const QuestionRecord& q = *d.questions[0];
    EXPECT_EQ(q.Type, 4);
    EXPECT_STREQ(q.Modalites.Get(), "");
    EXPECT_STREQ(q.Variable.Get(), "X") << "trailing blanks and tabs are lost, the key with blanks is none";
    EXPECT_EQ(q.MaxReponses, 2) << "defaults stay for properties without a line";
}

TEST(QueCodec, FinInAnyCaseOrIndentedEndsTheSection)
{
    for (const char* fin : {"fin", "FIN", "\t  Fin"})
    {
        SCOPED_TRACE(fin);
        QuestionnaireDescription d;
        // The first end closes question one, the next two close question two and the Questions
        // section, and the last closes Options. If a spelling weren't recognised, the lines after
        // it would count as nested, and the second question or GroupesActifs would be lost.
        std::string image = Image({"Version=4000", "Questions", "Question", "Type=6", fin, "Question", "Type=8",
                                   fin, fin, "Options", "GroupesActifs=1", fin});
        ASSERT_EQ(Read(image, d), QueReadDone);
        ASSERT_EQ(d.questions.size(), 2u);
        EXPECT_EQ(d.questions[1]->Type, 8);
        EXPECT_EQ(d.GroupesActifs, 1);
    }
}

TEST(QueCodec, LineBreaksInsideTextsTravelAs80And81)
{
    QuestionnaireDescription d;
    d.Version = 4000;
    // A text has to fit on one line of the image, so the writer turns CR into 0x80 and LF into
    // 0x81, and the reader turns the pair back.
    d.Titre.Set("a\r\nb");
    std::string image = WriteQuestionnaireDescriptionBytes(d);
    // The literal is split before "b" because b is a hex digit and would otherwise become part of
    // the \x81 escape.
    EXPECT_NE(image.find(L("Titre=a\x80\x81" "b\r\n")), std::string::npos);

    QuestionnaireDescription back;
    ASSERT_EQ(Read(image, back), QueReadDone);
    EXPECT_STREQ(back.Titre.Get(), "a\r\nb");

    // A single 0x80 (the euro sign) stays as it is.
    QuestionnaireDescription euro;
    // Only the pair 0x80 0x81 stands for a line break, so a text ending in a lone 0x80 must come
    // back unchanged.
    ASSERT_EQ(Read(Image({"Version=4000", L("Entête"), "Titre=5 \x80", "Fin"}), euro), QueReadDone);
    EXPECT_STREQ(euro.Titre.Get(), "5 \x80");
}

TEST(QueCodec, WeightsListStopsAfterTheLastNonNeutralItem)
{
    QuestionnaireDescription d;
    d.Version = 4000;
    QuestionRecord& q = *d.AddOwnedQuestion();
    q.Modalites.Set("A ; B ; C");
    q.NbModalites = 3;
    // Only elements 1 and 2 are set; elements 0 and 3 keep the unset value 32767.
    q.Ponderations[1] = 1.5;
    q.Ponderations[2] = 2;
    std::string image = WriteQuestionnaireDescriptionBytes(d);
    // The list starts at element 0, so its unset 32767 comes first, as a place holder for the
    // positions after it. Element 3 is neutral with nothing behind it and is left out, although
    // NbModalites is 3. Each item has a blank before it, the first one too.
    std::string line = "\n\t\t" + L("Pondérations") + "= 32767 1.5 2\r\n";
    EXPECT_NE(image.find(line), std::string::npos) << image;
    // Proves that L gives the single byte E9 for the accented letter; the search above would mean
    // little if both sides held another encoding.
    EXPECT_EQ(std::string("\x50\x6F\x6E\x64\xE9\x72\x61\x74\x69\x6F\x6E\x73"), L("Pondérations"));
    EXPECT_EQ(image.find(L("AttributsModalités")), std::string::npos) << "a list of neutral items is left out";

    QuestionnaireDescription back;
    ASSERT_EQ(Read(image, back), QueReadDone);
    EXPECT_EQ(back.questions[0]->Ponderations[1], 1.5);
    // The list in the image ended at element 2, so element 3 must still have its default after
    // reading.
    EXPECT_EQ(back.questions[0]->Ponderations[3], UnsetNumber);
    // Nothing in this test sets the flag on the written question; it has to come from reading the
    // weights.
    EXPECT_EQ(back.questions[0]->weightsPresent, 1);
}

TEST(QueCodec, RealsHaveSixDigitsAndThreeDigitExponents)
{
    QuestionnaireDescription d;
    d.Version = 4000;
    QuestionRecord& q = *d.AddOwnedQuestion();
    q.Type = 4;
    // Seven significant digits, one more than the image keeps, so writing must round to 0.123457.
    q.MinNombre = 0.1234567;
    q.MaxNombre = 1e20;
    std::string image = WriteQuestionnaireDescriptionBytes(d);
    EXPECT_NE(image.find("MinNombre=0.123457\r\n"), std::string::npos) << image;
    // Standard C formatting prints only as many exponent digits as needed, at least two, which
    // gives 1e+20. The image needs three, so a plain printf result isn't enough.
    EXPECT_NE(image.find("MaxNombre=1e+020\r\n"), std::string::npos) << image;

    QuestionnaireDescription back;
    ASSERT_EQ(Read(image, back), QueReadDone);
    // Compares with the rounded value: the seventh digit is lost in the image. Exact equality
    // holds because both sides are parsed from the same decimal text.
    EXPECT_EQ(back.questions[0]->MinNombre, 0.123457);
    EXPECT_EQ(back.questions[0]->MaxNombre, 1e20);
}

TEST(QueCodec, NumericBoundsAlsoSetTheDateLimits)
{
    QuestionnaireDescription d;
    // The image has no line for the date limits, so MinDate and MaxDate can only get 5 and 10 from
    // the numeric bounds.
    ASSERT_EQ(Read(Image({"Version=4000", "Questions", "Question", "Type=4", "MinNombre=5", "MaxNombre=10",
                          "Fin", "Fin"}),
                   d),
              QueReadDone);
    const QuestionRecord& q = *d.questions[0];
    EXPECT_EQ(q.MinNombre, 5);
    EXPECT_EQ(q.MaxNombre, 10);
    EXPECT_EQ(q.MinDate, 5);
    EXPECT_EQ(q.MaxDate, 10);
}

TEST(QueCodec, QuestionTranslationsFollowTheHeaderLanguageCount)
{
    // The header declares two languages, EN and DE. The first question then gives three
    // translations and the second only one, so the same image checks both cutting and filling up
    // to two.
    std::string image = Image({"Version=4000", L("Entête"), "Traductions", "Traduction", "Langue=EN", "Fin",
                               "Traduction", "Langue=DE", "Fin", "Fin", "Fin", "Questions", "Question",
                               "Traductions", "Traduction", L("Libellé=one"), "Fin", "Traduction",
                               L("Libellé=two"), "Fin", "Traduction", L("Libellé=three"), "Fin", "Fin", "Fin",
                               "Question", "Traductions", "Traduction", L("Libellé=only"), "Fin", "Fin", "Fin",
                               "Fin"});
    QuestionnaireDescription d;
    ASSERT_EQ(Read(image, d), QueReadDone);
    ASSERT_EQ(d.GetLanguageCount(), 2);
    EXPECT_EQ(*d.Traductions[1].texts[SlotLanguage], "DE");
    ASSERT_EQ(d.questions[0]->Traductions.size(), 2u);
    EXPECT_EQ(*d.questions[0]->Traductions[1].texts[SlotLabel], "two");
    ASSERT_EQ(d.questions[1]->Traductions.size(), 2u) << "exactly the header's count, even when fewer are given";
    // The filled-up entry has no label at all, which differs from an empty one.
    EXPECT_FALSE(d.questions[1]->Traductions[1].texts[SlotLabel].has_value());

    std::string again = WriteQuestionnaireDescriptionBytes(d);
    // The line feed and single tab before "Question" keep the search from matching the "Questions"
    // line or a deeper level.
    size_t first = again.find("\n\tQuestion\r\n");
    size_t second = again.find("\n\tQuestion\r\n", first + 1);
    ASSERT_NE(second, std::string::npos);
    // Cuts out the first question alone, from its opening line up to the second one's, so the
    // header's and the second question's translations aren't counted.
    std::string one = again.substr(first, second - first);
    size_t count = 0;
    // The CR LF in the pattern excludes the enclosing "Traductions" line, whose s comes before the
    // line end.
    for (size_t at = one.find("Traduction\r\n"); at != std::string::npos; at = one.find("Traduction\r\n", at + 1))
        count++;
    EXPECT_EQ(count, 2u);
}

TEST(QueCodec, ListsAreCutToTheirCapacity)
{
    // The sample and its section stay open here; the conditions are appended in the loop, and the
    // two ends after it close them.
    std::string image = Image({"Version=4000", "Strates", "Strate", "Nom=S"});
    for (int i = 0; i < 120; i++)
        image += Image({"Filtre", "Variable=" + std::to_string(i), "Fin"});
    // Counts that are too large are stored as the limit of their array, not rejected, so later
    // loops up to the count stay within it.
    image += Image({"Fin", "Fin", "Questions", "Question", L("NbModalités=100000"), L("MaxRéponses=1000000"),
                    "Fin", "Fin", "Groupes", "Groupe", L("NbCritères=999"), "NbColonnes=40"});
    for (int i = 0; i < 14; i++)
        image += Image({"NomColonne=C" + std::to_string(i)});
    image += Image({"Fin", "Fin", "Analyses", "Analyse", "NbVariables1=5000", "NbVariables2=-3", "Fin", "Fin"});
    QuestionnaireDescription d;
    ASSERT_EQ(Read(image, d), QueReadDone);
    ASSERT_EQ(d.samples.size(), 1u);
    ASSERT_EQ(d.samples[0].conditions.size(), 100u);
    // The first 100 of the 120 conditions are kept: the one at index 99 carries Variable 99. The
    // reader must still consume the other 20, or the sections behind them would be misread.
    EXPECT_EQ(d.samples[0].conditions[99].Variable, 99);
    EXPECT_EQ(d.questions[0]->NbModalites, MaxModalityCount);
    EXPECT_EQ(d.questions[0]->MaxReponses, MaxAnswerPositions);
    ASSERT_FALSE(d.groups.empty());
    EXPECT_EQ(d.groups[0].NbCriteres, MaxGroupMembers);
    EXPECT_EQ(d.groups[0].NbColonnes, MaxGroupColumns);
    EXPECT_STREQ(d.groups[0].NomColonne[11].Get(), "C11");
    ASSERT_FALSE(d.analyses.empty());
    EXPECT_EQ(d.analyses[0].NbVariables1, MaxAnalysisVariables);
    // A negative count, here -3, becomes 0 instead of being kept.
    EXPECT_EQ(d.analyses[0].NbVariables2, 0);
}

TEST(QueCodec, SampleJumpAndPlanLimits)
{
    std::string image = Image({"Version=4000", "Strates"});
    // 260 samples, of which the first 255 stay, S0 to S254; the surplus is skipped section by
    // section so that the jumps and plans behind it are still found.
    for (int i = 0; i < 260; i++)
        image += Image({"Strate", "Nom=S" + std::to_string(i), "Fin"});
    // The first jump has no Strate section and is dropped. The second has an empty one, and that
    // is enough to keep it.
    image += Image({"Fin", "Renvois", "Renvoi", L("Départ=1"), "Fin", "Renvoi", L("Départ=2"), "Strate", "Fin",
                    "Fin", "Fin", "Plans"});
    for (int i = 0; i < 12; i++)
        image += Image({"Plan", "NumPlan=" + std::to_string(i), "Fin"});
    image += Image({"Fin"});
    QuestionnaireDescription d;
    ASSERT_EQ(Read(image, d), QueReadDone);
    EXPECT_EQ(d.samples.size(), 255u);
    EXPECT_STREQ(d.samples[254].Nom.Get(), "S254");
    ASSERT_EQ(d.jumps.size(), 1u) << "a skip rule without a condition is dropped";
    EXPECT_EQ(d.jumps[0].Depart, 2);
    // The image gives no target, so Arrivee keeps its default of -1.
    EXPECT_EQ(d.jumps[0].Arrivee, -1);
    EXPECT_EQ(d.plans.size(), 10u);
    EXPECT_EQ(d.plans[9].NumPlan, 9);
}

TEST(QueCodec, SubPlansAreAlwaysFifteenAndShareChoix2)
{
    QuestionnaireDescription d;
    d.Version = 4000;
    PlanRecord p;
    // Both members are written under the same key, Choix2, so only the order of the two lines
    // tells them apart. Different values, 4 and 7, reveal a swap.
    p.subPlans[3].Choix2 = 4;
    p.subPlans[3].fourth = 7;
    d.plans.push_back(p);
    std::string image = WriteQuestionnaireDescriptionBytes(d);
    size_t count = 0;
    // Fifteen are expected although only one sub-plan was changed: the position in the list
    // identifies a sub-plan, so unchanged ones have to be written too. The CR LF keeps "SousPlans"
    // from matching.
    for (size_t at = image.find("SousPlan\r\n"); at != std::string::npos; at = image.find("SousPlan\r\n", at + 1))
        count++;
    EXPECT_EQ(count, 15u);
    EXPECT_NE(image.find("\t\t\t\tChoix2=4\r\n\t\t\t\tChoix2=7\r\n"), std::string::npos) << image;

    QuestionnaireDescription back;
    ASSERT_EQ(Read(image, back), QueReadDone);
    ASSERT_FALSE(back.plans.empty());
    // Read back by their order: the chart box and the chart type both survive.
    EXPECT_EQ(back.plans[0].subPlans[3].Choix2, 4);
    EXPECT_EQ(back.plans[0].subPlans[3].fourth, 7);

    // A chart type of 0 beside a wanted chart is written too, so it is not
    // read as the chart box's value; a file with one line gives it to both.
    d.plans[0].subPlans[3].fourth = 0;
    image = WriteQuestionnaireDescriptionBytes(d);
    EXPECT_NE(image.find("\t\t\t\tChoix2=4\r\n\t\t\t\tChoix2=0\r\n"), std::string::npos) << image;
    QuestionnaireDescription again;
    ASSERT_EQ(Read(image, again), QueReadDone);
    EXPECT_EQ(again.plans[0].subPlans[3].Choix2, 4);
    EXPECT_EQ(again.plans[0].subPlans[3].fourth, 0);
    QuestionnaireDescription single;
    ASSERT_EQ(Read(Image({"Version=4000", "Plans", "Plan", "SousPlans", "SousPlan", "Choix2=5", "Fin", "Fin", "Fin", "Fin"}),
                   single),
              QueReadDone);
    ASSERT_FALSE(single.plans.empty());
    EXPECT_EQ(single.plans[0].subPlans[0].Choix2, 5);
    EXPECT_EQ(single.plans[0].subPlans[0].fourth, 5);
}

TEST(QueCodec, UnknownSectionsAndValuesThatAreNoNumbers)
{
    // The first three ends close Question, Questions and Inconnue in turn. The reader has to count
    // levels inside a section it doesn't know; stopping at the first end would bring the Type=6
    // question into the result.
    std::string image = Image({"Version=4000", "Inconnue", "Questions", "Question", "Type=6", "Fin", "Fin", "Fin",
                               "Questions", "Question", "Type=abc", "NbLignes=-", "Id=12x", "Autre", "Type=5",
                               "Fin", "Fin", "Fin"});
    QuestionnaireDescription d;
    ASSERT_EQ(Read(image, d), QueReadDone);
    ASSERT_EQ(d.questions.size(), 1u) << "the questions inside the unknown section are skipped with it";
    // "abc" isn't a number and leaves the default 1. The Type=5 line sits in the unknown section
    // "Autre" and must not reach the question around it.
    EXPECT_EQ(d.questions[0]->Type, 1);
    EXPECT_EQ(d.questions[0]->NbLignes, 2);
    // Leading digits count and the rest is ignored, so "12x" gives 12.
    EXPECT_EQ(d.questions[0]->Id, 12);
}

TEST(QueCodec, StopAfterHeaderOrQuestions)
{
    QuestionnaireDescription full;
    quetest::BuildEveryTypeDescription(full);
    std::string image = WriteQuestionnaireDescriptionBytes(full);
    struct Case
    {
        // An early stop is still a success: the code is QueReadDone in all three cases, and the
        // title from the header is filled each time.
        int stopAfter;
        size_t questions;
        size_t groups;
    } cases[] = {{QueStopAfterHeader, 0, 0}, {QueStopAfterQuestions, 8, 0}, {QueReadAll, 8, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stopAfter);
        QuestionnaireDescription d;
        ASSERT_EQ(Read(image, d, c.stopAfter), QueReadDone);
        EXPECT_STREQ(d.Titre.Get(), full.Titre.Get());
        EXPECT_EQ(d.questions.size(), c.questions);
        EXPECT_EQ(d.groups.size(), c.groups);
    }
}

TEST(QueCodec, ConditionsOnNoQuestionKeepMinusOne)
{
    QuestionnaireDescription d;
    d.Version = 4000;
    FilterRecord f;
    FilterCondition c;
    c.Operateur = -2;
    // The value -1 means that no question is referred to. It must not come back as 0, which is the
    // index of the first question.
    c.Variable = -1;
    c.Compris = -1;
    c.Numerique = -1;
    c.Rang = UnsetRank;
    c.BorneInf = c.BorneSup = UnsetNumber;
    f.conditions.push_back(c);
    d.samples.push_back(f);
    std::string image = WriteQuestionnaireDescriptionBytes(d);
    QuestionnaireDescription back;
    ASSERT_EQ(Read(image, back), QueReadDone);
    const FilterCondition& r = back.samples[0].conditions[0];
    EXPECT_EQ(r.Operateur, -2);
    EXPECT_EQ(r.Variable, -1);
    EXPECT_EQ(r.Compris, -1);
    EXPECT_EQ(r.Numerique, -1);
    EXPECT_EQ(r.Rang, UnsetRank);
    EXPECT_EQ(r.BorneInf, UnsetNumber);
}

TEST(QueCodec, SectionOrderOfTheWriter)
{
    QuestionnaireDescription d;
    quetest::BuildEveryTypeDescription(d);
    std::string image = WriteQuestionnaireDescriptionBytes(d);
    const std::string order[] = {"Version=5000\r\n", L("Entête\r\n"), "Questions\r\n", "Groupes\r\n",
                                 "Titres\r\n", "Strates\r\n", "Plans\r\n", "Analyses\r\n",
                                 L("TrisCroisés\r\n"), "Options\r\n", "Renvois\r\n"};
    size_t last = 0;
    for (const std::string& line : order)
    {
        SCOPED_TRACE(line);
        // The leading line feed restricts the match to unindented lines, so a nested section with
        // the same name isn't taken for the outer one.
        size_t at = image.find("\n" + line);
        // The version line opens the image and has no line feed before it, so the search above
        // can't find it. It is accepted only at position 0.
        if (line.rfind("Version", 0) == 0)
            at = image.rfind(line, 0) == 0 ? 0 : std::string::npos;
        ASSERT_NE(at, std::string::npos);
        EXPECT_GE(at, last);
        last = at;
    }

    // Even without content the header, Questions and Options sections are written; the other
    // sections are left out when they are empty.
    QuestionnaireDescription empty;
    empty.Version = 3000;
    EXPECT_EQ(WriteQuestionnaireDescriptionBytes(empty),
              Image({"Version=3000", L("Entête"), "Fin", "Questions", "Fin", "Options", "Fin"}));
    // With a version of -1 no version line is written and the image starts directly with the
    // header section.
    empty.Version = -1;
    EXPECT_EQ(WriteQuestionnaireDescriptionBytes(empty).rfind(L("Entête"), 0), 0u);
}

// The fixture was written by WriteFixture below from BuildEveryTypeDescription.
TEST(QueCodec, FixtureReadsAndWritesBackByteForByte)
{
    std::string fixture = ReadFile(FixturePath());
    ASSERT_FALSE(fixture.empty()) << FixturePath();

    QuestionnaireDescription built;
    quetest::BuildEveryTypeDescription(built);
    EXPECT_EQ(WriteQuestionnaireDescriptionBytes(built), fixture) << "the writer's layout changed";

    QuestionnaireDescription d;
    ASSERT_EQ(Read(fixture, d), QueReadDone);
    ASSERT_EQ(d.questions.size(), 8u);
    // The builder adds the questions in order of type, so type n stands at index n - 1.
    for (int type = 1; type <= 8; type++)
        EXPECT_EQ(d.questions[type - 1]->Type, type);
    EXPECT_STREQ(d.Commentaire.Get(), built.Commentaire.Get());
    // The builder sets 0.1234567; the fixture holds only six digits of it.
    EXPECT_EQ(d.questions[3]->Classes[1], 0.123457);
    EXPECT_EQ(d.questions[7]->MinDate, 45000);
    ASSERT_FALSE(d.groups.empty());
    EXPECT_STREQ(d.groups[0].NomColonne[1].Get(), "Non");
    EXPECT_EQ(d.jumps.size(), 2u);
    ASSERT_TRUE(d.questions[4]->Restriction.has_value());
    // The restriction's condition marks category 2, and the index must survive the round trip
    // without a shift.
    EXPECT_EQ(d.questions[4]->Restriction->conditions[0].Modalites[2], 1);

    // Compares the images after one and after two readings, so a field that changes a little on
    // each pass would be caught.
    std::string second = WriteQuestionnaireDescriptionBytes(d);
    QuestionnaireDescription d2;
    ASSERT_EQ(Read(second, d2), QueReadDone);
    EXPECT_EQ(WriteQuestionnaireDescriptionBytes(d2), second);
    // The fixture holds a real of seven digits, written with six: from the first
    // reading on, the image is stable.
    EXPECT_EQ(second, fixture);
}

TEST(QueCodec, ReadsAndWritesFiles)
{
    String folder = GetRunTempFolder();
    ASSERT_FALSE(folder.IsEmpty());
    QuestionnaireDescription d;
    quetest::BuildEveryTypeDescription(d);
    d.filePath = folder + "/q.que";
    // With a null handle the functions open d.filePath themselves.
    ASSERT_EQ(WriteQuestionnaireDescription(nullptr, d), 0);

    QuestionnaireDescription back;
    back.filePath = d.filePath;
    ASSERT_EQ(ReadQuestionnaireDescription(nullptr, back, QueReadAll), QueReadDone);
    EXPECT_EQ(back.questions.size(), 8u);

    FileHandle open;
    ASSERT_TRUE(open.OpenRead(d.filePath));
    // Its filePath stays unset, so the content has to come from the open handle.
    QuestionnaireDescription viaHandle;
    EXPECT_EQ(ReadQuestionnaireDescription(&open, viaHandle, QueStopAfterHeader), QueReadDone);
    EXPECT_TRUE(viaHandle.questions.empty());
    open.Close();

    QuestionnaireDescription missing;
    missing.filePath = folder + "/none.que";
    // A missing file gives the same code as an empty image.
    EXPECT_EQ(ReadQuestionnaireDescription(nullptr, missing, QueReadAll), QueReadOlderForm);

    QuestionnaireDescription unwritable;
    unwritable.filePath = folder + "/no/such/folder/q.que";
    // The folders in this path don't exist, and the writer must report that, not create them.
    EXPECT_EQ(WriteQuestionnaireDescription(nullptr, unwritable), QueWriteFailed);
}

// Damaged copies of the fixture: cut anywhere, bytes overwritten, lines swapped
// for section ends. Reading must stop cleanly whatever the bytes say.
TEST(QueCodec, DamagedImagesReadWithoutHarm)
{
    std::string fixture = ReadFile(FixturePath());
    ASSERT_FALSE(fixture.empty());
    // A fixed seed makes the same 300 images on each run, so a failure can be repeated.
    unsigned seed = 12345;
    auto next = [&seed]() {
        // Unsigned arithmetic wraps by definition, which this generator relies on. The shift drops
        // the low bits, which repeat after short periods with a power-of-two modulus.
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    // Bytes that mean something to the format: separator, line ends, indentation, signs and
    // digits, both halves of the line break pair, and the first letter of "Fin". The final 0 is an
    // element like the others, so sizeof gives the number of choices.
    const char noise[] = {'=', '\r', '\n', '\t', ' ', '-', '9', '\x80', '\x81', 'F', 0};
    for (int round = 0; round < 300; round++)
    {
        // The + 1 makes the full length possible, so the cut may leave anything from nothing to
        // the whole fixture. An empty image skips the overwriting loop, whose modulo would
        // otherwise divide by zero.
        std::string image = fixture.substr(0, next() % (fixture.size() + 1));
        for (int i = 0; i < 20 && !image.empty(); i++)
            image[next() % image.size()] = noise[next() % sizeof noise];
        QuestionnaireDescription d;
        int result = Read(image, d);
        // Any of the three codes is fine, since the damage may hit the version line; what counts
        // is that reading returns and that the limits below hold.
        EXPECT_TRUE(result == QueReadDone || result == QueReadOlderForm || result == QueReadTooNew);
        for (const QuestionRecord* q : d.questions)
        {
            EXPECT_GE(q->NbModalites, 0);
            EXPECT_LE(q->NbModalites, MaxModalityCount);
        }
        EXPECT_LE(d.samples.size(), static_cast<size_t>(MaxSamples));
    }
    // None of the 20000 sections is closed. The end of the image ends them all, and the result is
    // still QueReadDone.
    std::string deep = Image({"Version=4000"});
    for (int i = 0; i < 20000; i++)
        deep += "Section\r\n";
    QuestionnaireDescription d;
    EXPECT_EQ(Read(deep, d), QueReadDone) << "deep nesting is skipped without recursion";
}

// Regenerates tests/fixtures/every_type.que; run with --gtest_also_run_disabled_tests
// after a deliberate change of the written layout.
TEST(QueCodec, DISABLED_WriteFixture)
{
    QuestionnaireDescription d;
    quetest::BuildEveryTypeDescription(d);
    std::ofstream out(FixturePath(), std::ios::binary);
    out << WriteQuestionnaireDescriptionBytes(d);
    EXPECT_TRUE(out.good());
}

} // namespace
