/*
 * Reads the options of the expertise, judges values against its criteria and keeps the study
 * context with the survey. Judging is tested on criteria built in memory, while the reading tests
 * write a small options file or use the shipped one and look at the result in ExpertiseSetup. A
 * Judgement carries a level, a range and a verdict, and stays unjudged when the criterion or the
 * context gives no basis. Context items are numbered from 1, and a choice of -1 means unset. The
 * last tests store ten context values as one survey setting and load them back.
 */
#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/document/exchange/panels/Panels.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "tests/analysis/design/expertise/ExpertiseTestSupport.h"
#include "tests/analysis/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

using namespace quorin;

namespace
{

ExpertiseCriterion IdealCriterion(double ideal, double gap1, double gap2, int nbdec)
{
    ExpertiseCriterion c;
    c.ideal = ideal;
    c.ecarts[0] = gap1;
    c.ecarts[1] = gap2;
    c.nbdec = nbdec;
    return c;
}

// Takes zero-based choices for items 1 to 4, with -1 for a choice not made; the remaining items
// keep their defaults.
StudyContext Context(int objective, int mode, int target, int volume)
{
    StudyContext context;
    context.items[1].value = objective;
    context.items[2].value = mode;
    context.items[3].value = target;
    context.items[4].value = volume;
    return context;
}

class ExpertiseOptionsTest : public DocumentFixture
{
protected:
    void UseOptionsFile(const std::string& utf8) { ExpertiseSetupGuard::UseOptions(Path("check.txt"), utf8); }
    ExpertiseSetupGuard guard;
};

// Each limit is widened by a tolerance of 1 when there are no decimals. For ideal 50 with gaps 4
// and 8, 45 is still level 0 although the range shown starts at 46; 44 and 41 are level -1, and
// 40, more than 1 below 42, is level -2. A negative lower end is shown as 0, as in 3 - 5.
TEST_F(ExpertiseOptionsTest, TheIdealRuleGivesTheFiveLevelsAtTheEdgesOfBothGaps)
{
    struct Case
    {
        double ideal, gap1, gap2, value;
        int level;
        const char* range;
    };
    for (const Case& c : std::vector<Case>{
             {50, 4, 8, 40, -2, "[46  54]"}, {50, 4, 8, 41, -1, "[46  54]"}, {50, 4, 8, 44, -1, "[46  54]"},
             {50, 4, 8, 45, 0, "[46  54]"},  {50, 4, 8, 55, 0, "[46  54]"},  {50, 4, 8, 56, 1, "[46  54]"},
             {50, 4, 8, 59, 1, "[46  54]"},  {50, 4, 8, 60, 2, "[46  54]"},  {30, 5, 10, 18, -2, "[25  35]"},
             {30, 5, 10, 19, -1, "[25  35]"}, {30, 5, 10, 24, 0, "[25  35]"}, {30, 5, 10, 37, 1, "[25  35]"},
             {30, 5, 10, 42, 2, "[25  35]"}, {3, 5, 10, 3, 0, "[0  8]"},
         })
    {
        SCOPED_TRACE(std::to_string(c.ideal) + " / " + std::to_string(c.value));
        ExpertiseCriterion criterion = IdealCriterion(c.ideal, c.gap1, c.gap2, 0);
        // Only this message is emptied, so the default word appears at level -2 while the other
        // levels show the messages the criterion starts with.
        criterion.messTF = "";
        const Judgement j = JudgeAgainstIdeal(criterion, Context(-1, -1, -1, -1), c.value);
        EXPECT_TRUE(j.judged);
        EXPECT_EQ(j.level, c.level);
        EXPECT_EQ(j.range, c.range);
        // Levels run from -2 to 2, hence the shift by 2 into the word list.
        const char* words[] = {"Trop faible", "PF", "I", "PE", "TE"};
        EXPECT_EQ(j.verdict, FrenchText(words[c.level + 2])) << "an empty message shows the default word";
    }
}

TEST_F(ExpertiseOptionsTest, DecimalsSetTheToleranceAndTheRange)
{
    const ExpertiseCriterion c = IdealCriterion(5, 1.5, 3, 1);
    // One decimal narrows the tolerance to 0.1: the band 3.5 to 6.5 reaches 6.6 and 3.4, so 6.65
    // and 3.35 fall outside and 6.55 stays inside.
    EXPECT_EQ(JudgeAgainstIdeal(c, {}, 6.65).level, 1) << "beyond the band by more than 0.1";
    EXPECT_EQ(JudgeAgainstIdeal(c, {}, 6.65).range, "[3.5  6.5]");
    EXPECT_EQ(JudgeAgainstIdeal(c, {}, 6.55).level, 0) << "within the tolerance of 0.1";
    EXPECT_EQ(JudgeAgainstIdeal(c, {}, 3.35).level, -1);
    Display().decimalComma = true;
    EXPECT_EQ(JudgeAgainstIdeal(c, {}, 5).range, "[3,5  6,5]");
}

TEST_F(ExpertiseOptionsTest, WithoutGapsNothingIsJudged)
{
    // The value 10 is far from 50, yet with both gaps at 0 there is no band to hold it against.
    const Judgement j = JudgeAgainstIdeal(IdealCriterion(50, 0, 0, 0), {}, 10);
    EXPECT_FALSE(j.judged);
    EXPECT_EQ(j.range, "");
    EXPECT_EQ(j.verdict, "");
}

// The factors of the chosen items multiply the ideal but not the gaps. 50 * 0.8 * 0.5 is 20, shown
// as [16  24]; 0.5 and 2 cancel out to 50; and 50 * 0.1 is 5, shown as [1  9]. A factor of 0
// leaves the ideal as it is instead of wiping it out.
TEST_F(ExpertiseOptionsTest, FactorsApplyByChoiceAndAnUnsetOrZeroFactorIsNone)
{
    ExpertiseCriterion c = IdealCriterion(50, 4, 8, 0);
    c.objectif = {1.2, 0, 0.8};
    c.collecte = {1, 0.5};
    c.cible = {2};
    c.volume = {1, 1, 0.1};
    struct Case
    {
        StudyContext context;
        const char* range;
    };
    for (const Case& k : std::vector<Case>{
             {Context(0, -1, -1, -1), "[56  64]"},
             {Context(1, -1, -1, -1), "[46  54]"},
             {Context(2, -1, -1, -1), "[36  44]"},
             {Context(2, 1, -1, -1), "[16  24]"},
             {Context(-1, 1, 0, -1), "[46  54]"},
             {Context(-1, -1, -1, 2), "[1  9]"},
             {Context(6, 4, 5, 3), "[46  54]"},
         })
    {
        SCOPED_TRACE(k.range);
        const Judgement j = JudgeAgainstIdeal(c, k.context, 50);
        EXPECT_TRUE(j.judged) << "an unset choice still gives a verdict";
        EXPECT_EQ(j.range, k.range);
    }
}

TEST_F(ExpertiseOptionsTest, TheMinimumRuleNeedsACollectionModeAndATarget)
{
    ExpertiseCriterion c;
    // The tables are flat, indexed by mode + 5 * target, so mode 2 with target 1 is slot 7. An
    // unset mode or target of -1 selects no slot, which is why both are required.
    c.txideal[2 + 5 * 1] = 60;
    c.txfaible[2 + 5 * 1] = 40;
    c.txtresfaible[2 + 5 * 1] = 20;
    c.messPF = "";
    struct Case
    {
        int mode, target;
        double value;
        bool judged;
        const char* range;
        const char* verdict;
    };
    // Below 20 the verdict is TF, from 20 it is PF, emptied here, and from 40 it is I. The range
    // names 60 all the same, the ideal rather than the limit of the verdict.
    for (const Case& k : std::vector<Case>{
             {2, 1, 19.9, true, "[min 60%]", "TF"},
             {2, 1, 20, true, "[min 60%]", ""},
             {2, 1, 39, true, "[min 60%]", ""},
             {2, 1, 40, true, "[min 60%]", "I"},
             {-1, 1, 10, false, "", ""},
             {2, -1, 10, false, "", ""},
         })
    {
        SCOPED_TRACE(std::to_string(k.mode) + "," + std::to_string(k.target) + " " + std::to_string(k.value));
        const Judgement j = JudgeAgainstMinimum(c, Context(0, k.mode, k.target, 0), k.value);
        EXPECT_EQ(j.judged, k.judged);
        EXPECT_EQ(j.range, k.range);
        EXPECT_EQ(j.verdict, k.verdict) << "no default word for the minimum rule";
    }
}

TEST_F(ExpertiseOptionsTest, FixedThresholdsJudgeHigherOrLowerAsWorse)
{
    ExpertiseCriterion c;
    // The higher rule uses 80 and 60, the lower rule starts from 20. A value exactly on a limit
    // gets the milder verdict, as 80 gives PF and 81 TF.
    c.coeffs = {20, 80, 60};
    EXPECT_EQ(JudgeHigherIsWorse(c, 81), "TF");
    EXPECT_EQ(JudgeHigherIsWorse(c, 80), "PF");
    EXPECT_EQ(JudgeHigherIsWorse(c, 60), "I");
    EXPECT_EQ(JudgeLowerIsWorse(c, 19), "TF");
    EXPECT_EQ(JudgeLowerIsWorse(c, 20), "PF");
    EXPECT_EQ(JudgeLowerIsWorse(c, 80), "I");
}

TEST_F(ExpertiseOptionsTest, CoefficientListsSplitAtRunsOfSemicolonsAndBlanks)
{
    EXPECT_EQ(ParseCoefficientList("1; 2;; 3", 10), (std::vector<double>{1, 2, 3}));
    // Separators at either end add no value, and a word that is no number reads 0 but keeps its
    // place, so later coefficients do not shift.
    EXPECT_EQ(ParseCoefficientList(" ;0.5 x;-2 ", 10), (std::vector<double>{0.5, 0, -2}));
    EXPECT_EQ(ParseCoefficientList("1;2;3;4", 2), (std::vector<double>{1, 2})) << "values beyond capacity are ignored";
    EXPECT_TRUE(ParseCoefficientList("", 5).empty());
}

TEST_F(ExpertiseOptionsTest, MissingKeysTakeTheirDefaults)
{
    // The file asks for the wording check, gives one gap instead of two and leaves out C1-3, so
    // that C1-4 lies behind a hole in the numbering.
    UseOptionsFile("[OPTIONS]\naveclemmck=1\n[CK_NBQ]\nnom=N\necarts=2\n[CK_CONTENU]\nC1=Titre\nC1-1=a\nC1-2=b\nC1-4=d\n");
    const ExpertiseOptions& o = ExpertiseSetup().options;
    EXPECT_EQ(o.nbmaxcheck, 50);
    EXPECT_EQ(o.checkverbeux, 0);
    EXPECT_FALSE(o.wordingOn) << "no lemmatiser to ask";
    const ExpertiseCriterion& c = o.Criterion(CK_NBQ);
    EXPECT_EQ(c.nom, "N");
    EXPECT_EQ((std::vector<std::string>{c.messTF, c.messPF, c.messI, c.messPE, c.messTE}),
              (std::vector<std::string>{"TF", "PF", "I", "PE", "TE"}));
    EXPECT_EQ(c.ecarts[0], 2);
    EXPECT_EQ(c.ecarts[1], 0);
    EXPECT_EQ(ExpertiseSetup().context.items[1].title, "Titre");
    EXPECT_EQ(ExpertiseSetup().context.items[1].choices, (std::vector<std::string>{"a", "b"}))
        << "the choices end at the first empty label";
    // Without a file, reading still replaces the earlier options: messages return to their
    // defaults and the gaps to 0, so nothing is judged.
    ExpertiseSetup().optionsPath = Path("absent.txt");
    ReadExpertiseOptions(true);
    EXPECT_EQ(ExpertiseSetup().options.Criterion(CK_LIB).messTE, "TE");
    EXPECT_FALSE(ExpertiseSetup().options.wordingOn);
    EXPECT_FALSE(JudgeAgainstIdeal(ExpertiseSetup().options.Criterion(CK_LIB), {}, 3).judged);
}

TEST_F(ExpertiseOptionsTest, CatalogueTextsTurnSectionSignsIntoLineBreaks)
{
    UseOptionsFile("[CK_CONTENU]\nR4=un§deux§§trois\nlong=" + std::string(300, 'x') + "\n");
    std::string text;
    // The result 3 matches the three signs, each turned into a CR LF; the doubled one leaves an
    // empty line.
    EXPECT_EQ(ReadContentText(text, "R4"), 3);
    EXPECT_EQ(text, "un\r\ndeux\r\n\r\ntrois");
    // An absent key also empties the text, so a caller does not keep what the previous key gave.
    EXPECT_EQ(ReadContentText(text, "absent"), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(ContentText("long").size(), 254u) << "the reader's buffer holds 254 characters";
}

TEST_F(ExpertiseOptionsTest, TheShippedFileHasEveryCriterionAndCatalogueText)
{
    ExpertiseSetupGuard::UseShippedOptions();
    const ExpertiseOptions& o = ExpertiseSetup().options;
    for (int slot = CK_NBQ; slot < CriterionSlotCount; slot++)
    {
        SCOPED_TRACE(CriterionSectionName(slot));
        EXPECT_FALSE(o.Criterion(slot).nom.empty());
    }
    // These criteria need a first gap above 0, because a criterion without gaps yields no verdict.
    for (int slot : {CK_NBQ, CK_LIB, CK_MOD, CK_OT, CK_FE, CK_VBS, CK_CONJ, CK_NEG, CK_RVS})
        EXPECT_GT(o.Criterion(slot).ecarts[0], 0) << CriterionSectionName(slot);
    const char* keys[] = {"C1", "C2", "C3", "C4", "C0-1", "C0-2", "C0-3", "C0-4", "C0-6", "C0-7", "C0-8", "C0-9",
                          "C0-12", "C0-14", "STD_Q", "STD_R", "STD_T", "R1", "R1-1", "R1-2", "R2", "R4", "R5",
                          "R6", "R4-1", "R4-2", "R4-3", "R4-4", "R4-5", "R4-6", "R4-7", "R5-2", "R5-3", "R6-1",
                          "R6-2", "R6-3", "R6-4", "R6-5", "ch1", "ch2", "ch3", "ch4", "ch5", "ch6", "ch7", "ch8",
                          "ch10", "ch11", "ch12", "ch15", "ch16", "ch17", "ch18", "ch19", "ch20", "ch22", "ch23",
                          "ch24", "ch25"};
    // A missing key gives an empty text and no error, so each key is looked up here.
    for (const char* key : keys)
        EXPECT_FALSE(ContentText(key).empty()) << key;
    // Slot 0 is a filler that lets the item number serve as index.
    const std::size_t choices[] = {0, 6, 5, 4, 3};
    for (int item = 1; item <= 4; item++)
        EXPECT_EQ(ExpertiseSetup().context.items[static_cast<std::size_t>(item)].choices.size(), choices[item]);
    EXPECT_EQ(ExpertiseSetup().context.items[1].title, FrenchText("Objectif de l'étude : "))
        << "the quotes keep the title's last blank";
}

class StudyContextTest : public ExpertiseOptionsTest
{
protected:
    void SetUp() override
    {
        ExpertiseOptionsTest::SetUp();
        // Thirty questions make 0 to 29 the valid key variables, so 12 is kept below and 40
        // becomes -1.
        for (int i = 0; i < 30; i++)
            AddQuestion({.type = 4, .name = "N"});
        Open();
    }
};

TEST_F(StudyContextTest, AStoredContextLoadsItsTenValuesAndDropsAKeyVariableOutsideTheSurvey)
{
    ASSERT_TRUE(WriteSurveySetting(doc, "contexteenquete", "2 1 0 1 150 1 0 12 -1 40 "));
    LoadStudyContext(doc);
    std::vector<int> values;
    for (int item = 1; item <= 10; item++)
        values.push_back(ExpertiseSetup().context.Value(item));
    EXPECT_EQ(values, (std::vector<int>{2, 1, 0, 1, 150, 1, 0, 12, -1, -1}));
}

TEST_F(StudyContextTest, AShortOrDamagedTextLeavesTheRestReset)
{
    ASSERT_TRUE(WriteSurveySetting(doc, "contexteenquete", "3 x"));
    LoadStudyContext(doc);
    std::vector<int> values;
    for (int item = 1; item <= 10; item++)
        values.push_back(ExpertiseSetup().context.Value(item));
    // The x reads as 0, and items 3 to 10 keep their reset values: -1 for choices and key
    // variables, 0 for the numbers in between.
    EXPECT_EQ(values, (std::vector<int>{3, 0, -1, -1, 0, 0, 0, -1, -1, -1}));
}

TEST_F(StudyContextTest, SavingWritesOnlyAChangedContext)
{
    ASSERT_TRUE(WriteSurveySetting(doc, "contexteenquete", "2 1 0 1 150 1 0 12 -1 -1 "));
    LoadStudyContext(doc);
    // Cleared after the setup has written its setting, so that the flag shows what
    // SaveStudyContext does.
    doc.modified = false;
    SaveStudyContext(doc);
    EXPECT_FALSE(doc.modified) << "an unchanged context";
    ExpertiseSetup().context.items[9].value = 3;
    SaveStudyContext(doc);
    EXPECT_TRUE(doc.modified);
    EXPECT_NE(ReadFile(Path("s.v50")).find("contexteenquete=2 1 0 1 150 1 0 12 3 -1 \r\n"), std::string::npos)
        << "ten values, each followed by one blank";
}

} // namespace
