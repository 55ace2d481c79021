/*
 * Runs the duration dialog on a headless display, without a user. A test queues a step, then calls
 * RunDurationDialog, which does not return until the dialog closes; the step runs meanwhile on the
 * active window, fills local variables and ends with a posted OK or Cancel. The checks on those
 * variables, on the document and on the remembered settings come after the call. The fixture
 * prepares a survey with two date questions, one closed question between them and two
 * observations.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/DurationDialog.h"
#include "analysis/document/entry/Durations.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"

#include <functional>

using namespace quorin;
using platform::HWND;

class DurationWindowTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        // The settings outlive a dialog, so they are set back to their defaults; otherwise the
        // choices of an earlier test would preselect the questions here.
        TheDurationSettings() = DurationSettings();
        // The dates are questions 0 and 2 and the closed question is 1, so a row in the dialog's
        // date lists differs from a question index: FIN is row 1 but question 2.
        AddQuestion({.type = 8, .name = "DEBUT"});
        AddQuestion({.type = 1, .name = "S", .categories = "a;b", .categoryCount = 2});
        AddQuestion({.type = 8, .name = "FIN"});
        OpenSurvey();
        doc.surveyOpen = true;
        for (int q : {0, 2})
            doc.Runtime(q).dateFormatKind = 1;
        WriteFile(Path("s.que"), ""); // the new variable saves the questionnaire over it
        // From the 10th at 8:00 to the 12th at 7:00 is 48 - 1 = 47 hours, the value expected from
        // the first observation.
        Dates(DayNumberOf(2020, 1, 10, 8, 0, 0), DayNumberOf(2020, 1, 12, 7, 0, 0));
        // A zero in the second date is a missing end date; the duration of this observation must
        // come out as a non-response.
        Dates(DayNumberOf(2020, 3, 1, 0, 0, 0), 0);
        PrepareObservations(doc);
    }
    void Dates(double a, double b)
    {
        // The buffer holds the fields without the 16-byte record header. Question offsets count
        // from the start of the whole record, so 16 is taken off each of them below.
        std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
        answer_layout::StoreDouble(fields.data() + doc.Question(0).fieldOffset - 16, a);
        answer_layout::StoreDouble(fields.data() + doc.Question(2).fieldOffset - 16, b);
        AppendObservation(fields);
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    static void Choose(HWND dialog, int id)
    {
        // Sets the whole radio pair first, 12 with 14 or 5 with 6, and sends the command last, so
        // the dialog finds both buttons in their new state when it reacts.
        for (int other : id == 12 || id == 14 ? std::vector<int>{12, 14} : std::vector<int>{5, 6})
            (void)CheckDlgItem(dialog, other, other == id ? 1 : 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    static std::string Text(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 256);
        return text;
    }
    double Number(int q, int i)
    {
        // The read replaces doc.currentRecord, so the field pointer is taken only afterwards.
        ReadObservation(doc, i);
        const unsigned char* field = doc.currentRecord.data() + doc.Question(q).fieldOffset;
        // The width of the stored number follows the question's TypeNombre, so the check does not
        // depend on which one the dialog gave the new variable.
        switch (doc.Question(q).TypeNombre)
        {
        case 1: return answer_layout::LoadInt16(field);
        case 2: return answer_layout::LoadInt32(field);
        case 3: return answer_layout::LoadFloat(field);
        default: return answer_layout::LoadDouble(field);
        }
    }
};

TEST_F(DurationWindowTest, ABadValueKeepsTheDialogAndTwoDatesMakeTheVariable)
{
    struct Seen
    {
        int dateLines = 0;
        std::string a;
        std::string b;
        int unit = -1;
        bool rounded = false;
        std::string preview;
        bool valueHidden = false;
        std::string error;
        bool stayed = false;
        bool valueShown = false;
    } seen;
    Display().QueueStep([&seen] {
        HWND dialog = platform::GetActiveWindow();
        seen.dateLines = GetComboCount(dialog, 3);
        GetComboItemText(dialog, 3, GetComboSelection(dialog, 3), &seen.a);
        GetComboItemText(dialog, 4, GetComboSelection(dialog, 4), &seen.b);
        seen.unit = GetComboSelection(dialog, 20);
        seen.rounded = IsDlgItemChecked(dialog, 21) == 1;
        seen.preview = Text(dialog, 15);
        seen.valueHidden = !platform::IsWindowVisible(platform::GetDlgItem(dialog, 13));
        Choose(dialog, 12);
        seen.valueShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 13)) &&
                          !platform::IsWindowVisible(platform::GetDlgItem(dialog, 4));
        // The first OK is sent, so the error can be read on the next line; the last one is posted,
        // so the step returns before the dialog closes.
        SetDlgItemString(dialog, 13, "pas une date");
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        // The text counts only while its control is visible; a hidden message gives an empty
        // string and fails the check.
        seen.error = platform::IsWindowVisible(platform::GetDlgItem(dialog, 7)) ? Text(dialog, 7) : "";
        seen.stayed = platform::IsWindow(dialog);
        Choose(dialog, 14);
        (void)SetComboSelection(dialog, 20, DurationHours);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    ASSERT_EQ(RunDurationDialog(doc), 1);
    EXPECT_EQ(seen.dateLines, 2) << "date questions only";
    EXPECT_NE(seen.a.find("DEBUT"), std::string::npos);
    EXPECT_NE(seen.b.find("FIN"), std::string::npos);
    EXPECT_EQ(seen.unit, DurationDays) << "a calendar date: days";
    EXPECT_TRUE(seen.rounded);
    EXPECT_EQ(seen.preview, seen.b + " - " + seen.a) << "\"Depuis\": B - A";
    EXPECT_TRUE(seen.valueHidden);
    EXPECT_TRUE(seen.valueShown);
    EXPECT_EQ(seen.error, DurationErrorText(3));
    EXPECT_TRUE(seen.stayed);
    ASSERT_EQ(doc.QuestionCount(), 4);
    EXPECT_EQ(doc.Question(3).Type, 4);
    EXPECT_STREQ(doc.Question(3).Variable.Get(), "DEBUT-FIN");
    EXPECT_EQ(Number(3, 0), 47);
    // 32767 is the number stored for a non-response.
    EXPECT_EQ(Number(3, 1), 32767) << "no end date";
    // The question's index is remembered, not its row in the list.
    EXPECT_EQ(TheDurationSettings().to, 2);
}

TEST_F(DurationWindowTest, CancelAddsNothing)
{
    TheDurationSettings().from = 1; // not a date question: forgotten
    // Neither a row nor the -1 of an empty selection, so a step that did not run cannot pass for
    // one that did.
    int shown = -2;
    Display().QueueStep([&shown] {
        HWND dialog = platform::GetActiveWindow();
        shown = GetComboSelection(dialog, 3);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(RunDurationDialog(doc), 0);
    EXPECT_EQ(shown, 0) << "the first date question";
    // The unusable question is dropped from the settings even though the dialog was cancelled.
    EXPECT_EQ(TheDurationSettings().from, -1);
    EXPECT_EQ(doc.QuestionCount(), 3);
}
