/*
 * Drives PrepareCoding through its dialog on a headless display and checks what it leaves behind.
 * Each test first queues a step with OnDialog, then calls PrepareCoding; the step runs while the
 * dialog is open, reads or changes its controls and presses a button that ends it. The checks then
 * compare the return value, the questions in doc and the target held in TheCodingState. The step
 * has to be queued before the call, because the call returns only after the dialog has ended.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/coding/Coding.h"
#include "analysis/document/entry/coding/CodingPreparation.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"

#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

// What Look read from the dialog, kept so that the expectations can run after PrepareCoding has
// returned and the controls can no longer be asked.
struct SeenPrep
{
    std::vector<std::string> variables;
    bool comboEnabled = false;
    bool closedEnabled = false;
    bool categoriesEnabled = false;
    std::string categories;
    std::string answers;
    bool continueChecked = false;
};

} // namespace

class CodingPreparationTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        // The coding state is shared between tests: a target left by an earlier one would make the
        // dialog open on continuing instead of on a new coding.
        TheCodingState() = CodingState();
        AddQuestion({.type = 1, .name = "A", .categories = "a;b", .categoryCount = 2});
        AddQuestion({.type = 6, .name = "T"});
        AddQuestion({.type = 4, .name = "N"});
        OpenSurvey();
        doc.surveyOpen = true;
        WriteFile(Path("s.que"), ""); // the new variable saves the questionnaire over it
        AppendObservation({1});
        AppendObservation({2});
        PrepareObservations(doc);
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // A radio clicked: the others of its group unchecked, then the dialog told.
    static void Click(HWND dialog, int id)
    {
        // Buttons 14, 17 and 18 form the group of coding kinds; any other id is taken as one of
        // the pair 6 (new coding) and 7 (continue).
        const bool kind = id == 14 || id == 17 || id == 18;
        // The checks are set by hand because a WM_COMMAND sent straight to the dialog does not
        // change the radio buttons themselves.
        for (int other : kind ? std::vector<int>{14, 17, 18} : std::vector<int>{6, 7})
            (void)CheckDlgItem(dialog, other, other == id ? 1 : 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    void OnDialog(std::function<void(HWND)> act)
    {
        // The active window is looked up when the step runs, since the dialog does not exist yet
        // when the step is queued.
        Display().QueueStep([act] { act(platform::GetActiveWindow()); });
    }
    void Look(HWND dialog)
    {
        // Starting from a fresh record keeps the variables of an earlier Look from piling up in
        // the list.
        seen = SeenPrep{};
        for (int i = 0; i < GetComboCount(dialog, 11); i++)
        {
            std::string line;
            GetComboItemText(dialog, 11, i, &line);
            seen.variables.push_back(line);
        }
        seen.comboEnabled = IsDlgItemEnabled(dialog, 11) == 1;
        seen.closedEnabled = IsDlgItemEnabled(dialog, 14) == 1;
        seen.categoriesEnabled = IsDlgItemEnabled(dialog, 19) == 1;
        (void)GetDlgItemString(dialog, 19, &seen.categories, 16);
        (void)GetDlgItemString(dialog, 15, &seen.answers, 16);
        seen.continueChecked = IsDlgItemChecked(dialog, 7) == 1;
    }
    SeenPrep seen;
};

TEST_F(CodingPreparationTest, ANewClosedCodingWithTheDefaultsBecomesTheTarget)
{
    // IDOK is posted, not sent, so the step has returned before the dialog handles it.
    OnDialog([this](HWND dialog) {
        Look(dialog);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    ASSERT_EQ(PrepareCoding(doc), 1);
    EXPECT_EQ(seen.variables.size(), 2u) << "every variable but the text one";
    EXPECT_FALSE(seen.continueChecked) << "no target yet: a new coding";
    EXPECT_FALSE(seen.comboEnabled);
    EXPECT_TRUE(seen.closedEnabled);
    EXPECT_TRUE(seen.categoriesEnabled);
    EXPECT_EQ(seen.categories, "3");
    EXPECT_EQ(seen.answers, "3");
    ASSERT_EQ(doc.QuestionCount(), 4);
    // The three questions of SetUp have indexes 0 to 2, so the new variable is at 3.
    const QuestionRecord& added = doc.Question(3);
    EXPECT_EQ(added.Type, 2);
    EXPECT_EQ(added.MaxReponses, 3);
    EXPECT_EQ(std::string(added.Modalites.Get()), FrenchText("Thème n° 1 ; Thème n° 2 ; Thème n° 3 ;"));
    EXPECT_EQ(TheCodingState().target, 3);
    EXPECT_TRUE(TheCodingState().newVariable);
    EXPECT_EQ(doc.observationCount, 2) << "the answers were rewritten with the new field";
    ReadObservation(doc, 1);
    // Index 1 is the second observation, which answered 2 to A: the old answer survived the
    // rewriting of the records.
    EXPECT_EQ(doc.currentRecord[static_cast<std::size_t>(doc.Question(0).fieldOffset)], 2);
}

TEST_F(CodingPreparationTest, TheKindOfANewCodingGivesTheVariablesType)
{
    struct Case
    {
        int button;
        int answers;
        int categories;
        int type;
        int maxAnswers;
    };
    // Buttons 18 and 17 give types 4 and 7 with a single answer. Under button 14 the numbers
    // count: 5 answers among 4 categories are cut to 4 and give type 2, while 1 answer gives type
    // 1.
    for (const Case& c : {Case{18, 0, 0, 4, 1}, Case{17, 0, 0, 7, 1}, Case{14, 5, 4, 2, 4}, Case{14, 1, 4, 1, 1}})
    {
        // The trace tells the two cases of button 14 apart: 1405 for 5 answers, 1401 for 1.
        SCOPED_TRACE(c.button * 100 + c.answers);
        const int before = doc.QuestionCount();
        OnDialog([&](HWND dialog) {
            Click(dialog, 6); // the previous case's variable is the target now: a new coding again
            Click(dialog, c.button);
            // Look comes after the click on the kind, so it sees how the dialog enabled the
            // category count for that kind.
            Look(dialog);
            if (c.button == 14)
            {
                SetDlgItemNumber(dialog, 15, c.answers);
                SetDlgItemNumber(dialog, 19, c.categories);
            }
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
        ASSERT_EQ(PrepareCoding(doc), 1);
        EXPECT_EQ(seen.categoriesEnabled, c.button == 14);
        ASSERT_EQ(doc.QuestionCount(), before + 1);
        EXPECT_EQ(doc.Question(before).Type, c.type);
        EXPECT_EQ(doc.Question(before).MaxReponses, c.maxAnswers);
        EXPECT_EQ(TheCodingState().target, before);
        EXPECT_NE(std::string(doc.Question(before).Variable.Get()), std::string(doc.Question(before - 1).Variable.Get()))
            << "the new variable's name is its own";
    }
}

TEST_F(CodingPreparationTest, ContinuingNeedsAVariableAndCancelKeepsTheTarget)
{
    // With a target already set, the dialog opens on continuing with that variable shown.
    TheCodingState().target = 2; // N
    int shownLine = -1;
    // The OK is sent so that it is handled before the cancel is posted. With no combo line chosen
    // it must leave the dialog open, and the result 0 shows that the cancel was what ended it.
    OnDialog([&](HWND dialog) {
        Look(dialog);
        shownLine = GetComboSelection(dialog, 11);
        (void)platform::SendDlgItemMessage(dialog, 11, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(-1), 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0); // nothing chosen: stays
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(PrepareCoding(doc), 0);
    EXPECT_TRUE(seen.continueChecked);
    EXPECT_TRUE(seen.comboEnabled);
    EXPECT_FALSE(seen.closedEnabled) << "the kinds of a new coding are off while continuing";
    EXPECT_EQ(shownLine, 1) << "the target is shown (A, N)";
    EXPECT_EQ(TheCodingState().target, 2);
    EXPECT_EQ(doc.QuestionCount(), 3);

    OnDialog([&](HWND dialog) {
        (void)platform::SendDlgItemMessage(dialog, 11, platform::CB_SETCURSEL, 0, 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_EQ(PrepareCoding(doc), 1);
    EXPECT_EQ(TheCodingState().target, 0);
    EXPECT_FALSE(TheCodingState().newVariable);
    EXPECT_EQ(doc.QuestionCount(), 3);
}
