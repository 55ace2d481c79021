/*
 * Turns the results of a factor analysis into new survey questions and reads them back. The
 * fixtures fill a survey, an analysis leaves its coordinates in Observations() and its axes in
 * CurrentMapBlock(), and AppendFactorVariables or the dialog adds questions holding those
 * coordinates or the class from Typology(). This state is shared, so the analysis must be computed
 * before a variable is asked for. Axes are counted from 0 in the code and from 1 in the texts.
 */
#include "tests/analysis/analyses/mca/McaTestSupport.h"
#include "analysis/shell/util/Regional.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/typology/FactorVariables.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cmath>

using namespace quorin;

namespace
{

class FactorVariablesTest : public McaFixture
{
protected:
    std::string Text(platform::HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 256);
        return Utf8(text);
    }
    // The answers of question q, observation by observation.
    std::vector<double> Values(int q)
    {
        // One value per record, in scan order: the tests compare element i with observation i of
        // the coordinate arrays, so a skipped record would shift the rest.
        std::vector<double> values;
        (void)ScanObservations(doc, 2, [&](unsigned char* record, int) { values.push_back(GetAnswerValue(doc, q, record)); });
        return values;
    }
};

} // namespace

TEST_F(FactorVariablesTest, TheDialogShowsTheAxesAndTheTypologyOnlyWithClasses)
{
    SixObservations();
    Computed();
    CurrentMapBlock()->horizontalAxis = 1;
    CurrentMapBlock()->verticalAxis = 2;
    const platform::HWND dialog = CreateModelessDialog(FactorVariablesTemplate, RecafDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    // The "&" marks the shortcut letter; it stands before a different letter in each text so that
    // the two choices have separate keys.
    EXPECT_EQ(Text(dialog, RecafHorizontal), "&Coordonnée sur l'axe 2");
    EXPECT_EQ(Text(dialog, RecafVertical), "C&oordonnée sur l'axe 3");
    EXPECT_EQ(IsDlgItemEnabled(dialog, RecafTypology), 0);
    EXPECT_EQ(IsDlgItemChecked(dialog, RecafHorizontal), 1);
    (void)platform::DestroyWindow(dialog);
    // Only the class count changes between the two dialogs: it enables the typology choice and
    // makes it the default in place of the horizontal axis.
    Typology().count = 2;
    const platform::HWND second = CreateModelessDialog(FactorVariablesTemplate, RecafDialogProc, 0);
    EXPECT_NE(IsDlgItemEnabled(second, RecafTypology), 0);
    EXPECT_EQ(IsDlgItemChecked(second, RecafTypology), 1);
    EXPECT_EQ(IsDlgItemChecked(second, RecafHorizontal), 0);
    (void)platform::DestroyWindow(second);
}

TEST_F(FactorVariablesTest, EveryComputedCoordinateBecomesANumericQuestion)
{
    SixObservations();
    Computed();
    ASSERT_EQ(CurrentMapBlock()->factorCount, 3);
    const int before = doc.QuestionCount();
    const auto coordinates = Observations().coordinates;
    ASSERT_TRUE(AppendFactorVariables({McaCoordinateKind, AllComputedAxes}));
    ASSERT_EQ(doc.QuestionCount(), before + 3);
    for (int k = 0; k < 3; k++)
    {
        const QuestionRecord& q = doc.Question(before + k);
        EXPECT_EQ(q.Type, 4);
        const std::string name = q.Variable.Get();
        EXPECT_EQ(name.substr(name.size() - 3), "_F" + std::to_string(k + 1));
        EXPECT_EQ(Utf8(q.Libelle.Get()).rfind("Coordonnée factorielle selon l'axe " + std::to_string(k + 1), 0), 0u);
        // The tolerance is half a unit of the third decimal, so a coordinate stored rounded to
        // three decimals still passes.
        const std::vector<double> values = Values(before + k);
        ASSERT_EQ(values.size(), 6u);
        for (int i = 0; i < 6; i++)
            EXPECT_NEAR(values[static_cast<std::size_t>(i)], coordinates[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)], 5e-4)
                << k << " " << i;
    }
    // A negative axis and an excluded observation give the same value, 32767; the exclusion wins
    // even where the axis is valid.
    EXPECT_EQ(FactorCoordinateValue(0, -1), 32767.0);
    Observations().excluded[0] = 1;
    EXPECT_EQ(FactorCoordinateValue(0, 0), 32767.0);
}

TEST_F(FactorVariablesTest, TheTypologyVariableHoldsEachObservationsClass)
{
    SixObservations();
    Computed();
    ResetTypology();
    TypologyState& t = Typology();
    t.count = 2;
    t.classes[0].name = "Gauche";
    t.classes[1].name = "Droite";
    t.classes[0].centre = {-1, 0, 0, 0, 0};
    t.classes[1].centre = {1, 0, 0, 0, 0};
    // The centres differ only on the first axis, at -1 and 1, so the other axes add the same
    // distance to both and the sign of the first coordinate decides. A coordinate of 0 is a tie
    // and goes to the first class, hence "<=". The stored answers count classes from 1.
    std::vector<double> expected;
    for (int i = 0; i < 6; i++)
        expected.push_back(Observations().coordinates[static_cast<std::size_t>(i)][0] <= 0.0 ? 1 : 2);
    const int before = doc.QuestionCount();
    ASSERT_TRUE(AppendFactorVariables({TypologyVariableKind, 0}));
    ASSERT_EQ(doc.QuestionCount(), before + 1);
    const QuestionRecord& q = doc.Question(before);
    EXPECT_EQ(q.Type, 1);
    EXPECT_EQ(q.NbModalites, 2);
    EXPECT_STREQ(q.Modalites.Get(), "Gauche ; Droite ;");
    EXPECT_EQ(Utf8(q.Libelle.Get()), "Variable créée d'après la typologie interactive : " + Utf8(Mca().notesText));
    // Checked on its own as well, since the comparison above would also hold if the notes were
    // empty.
    EXPECT_EQ(Utf8(Mca().notesText), "Analyse des correspondances multiples\r\nVariables : Q1, Q2.");
    EXPECT_EQ(Values(before), expected);
}

TEST_F(FactorVariablesTest, DescriptionsAndCategoryListsAreCut)
{
    // The program's French number form, whatever a test before left.
    struct DecimalComma
    {
        // This initializer runs before the constructor's body, so it keeps the earlier setting;
        // the destructor puts it back even when an assertion leaves the test early.
        bool saved = Display().decimalComma;
        DecimalComma() { Display().decimalComma = true; }
        ~DecimalComma() { Display().decimalComma = saved; }
    } comma;
    const std::vector<std::string> names(60, std::string(12, 'n'));
    const std::string text = BuildFactorVariableText(McaCoordinateKind, 0, 42.5, names, "");
    EXPECT_LT(text.size(), 511u);
    EXPECT_EQ(text.back(), '.');
    EXPECT_NE(Utf8(text).find("l'axe 1 (qui explique 42,50% de la variance) dans l'AFC"), std::string::npos);
    // The names that fitted, the last one whole.
    EXPECT_EQ(text.substr(text.size() - 13), std::string(12, 'n') + ".");
    EXPECT_EQ(Utf8(BuildFactorVariableText(AcpCoordinateKind, 1, 10, {"x1", "x2"}, "")),
              "Coordonnée factorielle selon l'axe 2 (qui explique 10,00% de la variance) dans l'ACP des critères x1, x2.");
    // Unlike a name, which goes in whole or not at all, this text is cut wherever the limit of 511
    // falls.
    EXPECT_EQ(BuildFactorVariableText(TypologyVariableKind, 0, 0, {}, std::string(900, 'z')).size(), 511u);
    // A name that brings the text to 510 characters goes in and the "." makes
    // 511; one more character and it stays out.
    const std::string head = BuildFactorVariableText(AcpCoordinateKind, 0, 10, {}, "");
    // The name goes in before the final "." of head, so the full text is head.size() + length.
    // With a head of 111 characters, room is 400: 110 + 400 + 1 = 511.
    const std::size_t room = 511 - head.size();
    const struct
    {
        std::size_t length;
        bool fits;
    } limits[] = {{room, true}, {room + 1, false}};
    for (const auto& limit : limits)
    {
        const std::string name(limit.length, 'q');
        const std::string built = BuildFactorVariableText(AcpCoordinateKind, 0, 10, {name}, "");
        EXPECT_EQ(built, limit.fits ? head.substr(0, head.size() - 1) + name + "." : head) << limit.length;
    }

    EXPECT_EQ(TypologyCategoryList({"a", "b"}), "a ; b ;");
    const std::vector<std::string> many(255, std::string(60, 'c'));
    const std::string list = TypologyCategoryList(many);
    EXPECT_LE(list.size(), 10000u);
    EXPECT_EQ(list.substr(list.size() - 2), " ;");
    // Every name shortened alike to the longest that fits: 255 L + 254 x 3 + 2 <= 10,000 gives L = 36.
    EXPECT_EQ(list.find(" ; "), 36u);
}

TEST_F(FactorVariablesTest, ThePrincipalComponentsMapGivesItsOwnCoordinates)
{
    SmallSurvey();
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    ASSERT_EQ(PrepareAcp(), 1);
    ASSERT_EQ(ComputeAcp(), 1);
    // The analysis window is not the active one while the dialog is open.
    Acp().active = false;
    const int before = doc.QuestionCount();
    const auto coordinates = Observations().coordinates;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Queued first, because CreateVariableFromFactors opens the dialog and returns only once it is
    // answered. The horizontal choice is cleared explicitly: in Win32, checking one button from
    // code does not uncheck the others.
    display.QueueStep([] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)CheckDlgItem(dialog, RecafHorizontal, 0);
        (void)CheckDlgItem(dialog, RecafVertical, 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    ASSERT_TRUE(CreateVariableFromFactors());
    EXPECT_EQ(FactorVariableChosen().kind, AcpCoordinateKind);
    // The vertical choice stands for axis 1 counted from 0, which the label shows as "axe 2" and
    // the coordinates hold in column 1.
    EXPECT_EQ(FactorVariableChosen().axis, 1);
    ASSERT_EQ(doc.QuestionCount(), before + 1);
    EXPECT_EQ(Utf8(doc.Question(before).Libelle.Get()).rfind("Coordonnée factorielle selon l'axe 2 (qui explique ", 0), 0u);
    EXPECT_NE(Utf8(doc.Question(before).Libelle.Get()).find("dans l'ACP des critères x1, x2, x3."), std::string::npos);
    const std::vector<double> values = Values(before);
    ASSERT_EQ(values.size(), 5u);
    for (int i = 0; i < 5; i++)
        EXPECT_NEAR(values[static_cast<std::size_t>(i)], coordinates[static_cast<std::size_t>(i)][1], 5e-4) << i;
}
