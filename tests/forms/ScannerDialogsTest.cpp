/*
 * Runs each scanner dialog modally without a user: a wrapper class lets a test act on the live
 * controls during initialisation, then sends the button press that closes the dialog. Settings,
 * model list and survey come from the fixture, so a test prepares them, calls DoModal and
 * afterwards looks at what the dialog left behind. That shared state outlives a single dialog,
 * which makes the order of rows and dialogs inside a test matter. ScannerModify2Dialog also keeps
 * a static pointer to the question to propose next, and the tests that use it reset it first.
 */
#include "FormsTestSupport.h"

#include "forms/scanner/ScannerDialog.h"
#include "forms/scanner/ScannerJournalDialog.h"
#include "forms/scanner/ScannerMessagesDialog.h"
#include "forms/scanner/ScannerModels.h"
#include "forms/scanner/ScannerModifyDialogs.h"
#include "forms/scanner/ScannerSaveDialog.h"

#include "platform/controls/StandardControls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/settings/Setup.h"
#include "SuiteResources.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace
{

using namespace platform;
using formstest::Str;

// Runs the check once the dialog is up, then presses the button.
template <class Base> class ScannerDialogsDriven : public Base
{
public:
    using Base::Base;
    // Optional. It runs inside DoModal, so a lambda may capture locals of the test by reference.
    std::function<void(Window&)> check;
    int press = IDOK;

protected:
    bool OnInitDialog() override
    {
        // The base initialises first, so the check finds the controls filled from the settings
        // instead of empty ones.
        const bool result = Base::OnInitDialog();
        // Base is a template parameter, so this-> is needed to defer the lookup of
        // Window::GetHandle until the class is instantiated.
        Window self(this->Window::GetHandle());
        if (check)
            check(self);
        (void)SendMessage(self.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(press), BN_CLICKED),
                          reinterpret_cast<LPARAM>(self.GetItem(press).GetHandle()));
        // The dialog may already be ended here. DoModal then returns the result of the pressed
        // button without waiting for input.
        return result;
    }
};

void ScannerDialogsClick(Window& dialog, int id)
{
    (void)SendMessage(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
                      reinterpret_cast<LPARAM>(dialog.GetItem(id).GetHandle()));
}

void ScannerDialogsTick(Window& dialog, int id, bool on)
{
    // The state is set by hand because the click below goes to the dialog as a notification, not
    // to the button, which therefore doesn't toggle itself.
    dialog.CheckItem(id, on);
    ScannerDialogsClick(dialog, id);
}

bool ScannerDialogsEnabled(Window& dialog, int id) { return IsWindowEnabled(dialog.GetItem(id).GetHandle()); }
bool ScannerDialogsVisible(Window& dialog, int id)
{
    // Reads the control's own style bit. IsWindowVisible would also depend on the parent, which
    // need not be shown yet while the dialog initialises.
    return (GetWindowLong(dialog.GetItem(id).GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

std::string ScannerDialogsPath(const char* name)
{
    // Only the folder is created, so a name that no test writes, such as "none.txt", can stand for
    // a missing file.
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "scannerdialogs";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

class ScannerDialogsTest : public formstest::FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        (void)formstest::MakeFormWindow();
        ASSERT_TRUE(RegisterStandardControls());
        resources::RegisterSuiteResources();
        // Two models make 0 and 1 the valid selections; the corrections of each come as a pair.
        models.models = {{String("Alpha"), {1, 2}}, {String("Beta"), {3, 4}}};
    }

    ::Setup setup;
    ScannerModels models;
};

TEST_F(ScannerDialogsTest, SettingsAreBroughtIntoRangeWhenTheWindowCloses)
{
    // The low threshold is held to 0-50 and the high one to 50-100, so low can't pass high: "60"
    // becomes 50, "30" also becomes 50. A resolution of "72" rises to 100. The last row lies
    // inside the limits and must come through unchanged.
    const struct
    {
        const char* low;
        const char* high;
        const char* resolution;
        int storedLow, storedHigh, storedResolution;
    } cases[] = {
        {"60", "30", "72", 50, 50, 100},
        {"-5", "120", "300", 0, 100, 300},
        {"20 %", "95%", "200", 20, 95, 200},
        {"49", "99", "100", 49, 99, 100},
    };
    for (const auto& c : cases)
    {
        // A new dialog for each row but the same setup, so every row states all three stored
        // values and overwrites those of the row before.
        ScannerDialogsDriven<ScannerDialog> dialog(setup, models, ScanPoint{2100, 2970}, nullptr);
        dialog.check = [&](Window& w) {
            w.SetItemText(13, c.low);
            w.SetItemText(14, c.high);
            w.SetItemText(5, c.resolution);
        };
        (void)dialog.DoModal(nullptr);
        EXPECT_EQ(setup.GetIntSetting("Scanner", "SeuilBas"), c.storedLow) << c.low;
        EXPECT_EQ(setup.GetIntSetting("Scanner", "SeuilHaut"), c.storedHigh) << c.high;
        EXPECT_EQ(setup.GetIntSetting("Scanner", "Résolution"), c.storedResolution) << c.resolution;
    }
}

TEST_F(ScannerDialogsTest, OpeningShowsTheSettingsAndPrescannedImagesDisableTheScanner)
{
    setup.SetSetting("Scanner", "ImagesNumérisées", String("0"));
    setup.SetSetting("Scanner", "AutoCorrection", String("0"));
    setup.SetSetting("Scanner", "Modèle", String("1"));
    ScannerDialogsDriven<ScannerDialog> dialog(setup, models, ScanPoint{2100, 2970}, nullptr);
    dialog.check = [](Window& w) {
        // This test stores neither threshold nor resolution, so 20%, 95% and 200 are what an
        // untouched Setup yields.
        EXPECT_EQ(Str(w.GetItemText(13)), "20%");
        EXPECT_EQ(Str(w.GetItemText(14)), "95%");
        EXPECT_EQ(Str(w.GetItemText(5)), "200");
        EXPECT_EQ(w.GetComboSelection(18), 1);
        EXPECT_FALSE(ScannerDialogsEnabled(w, 18)) << "models follow the automatic correction";
        for (int id = 4; id <= 9; ++id)
            EXPECT_TRUE(ScannerDialogsEnabled(w, id)) << id;
        // Ticking 10 must disable 4 to 9 at once, while 11 stays usable.
        ScannerDialogsTick(w, 10, true);
        for (int id = 4; id <= 9; ++id)
            EXPECT_FALSE(ScannerDialogsEnabled(w, id)) << id;
        EXPECT_TRUE(ScannerDialogsEnabled(w, 11));
        // The selection changes before 17 is ticked, so the tick's handler already sees index 0 in
        // place of the stored 1.
        w.SetComboSelection(18, 0);
        ScannerDialogsTick(w, 17, true);
        EXPECT_TRUE(ScannerDialogsEnabled(w, 18));
    };
    (void)dialog.DoModal(nullptr);
    EXPECT_TRUE(setup.GetFlagSetting("Scanner", "ImagesNumérisées"));
    EXPECT_TRUE(setup.GetFlagSetting("Scanner", "AutoCorrection"));
    EXPECT_EQ(setup.GetIntSetting("Scanner", "Modèle"), 0) << "checking the correction stores the selection";
    EXPECT_EQ(models.selected, 0);
}

TEST_F(ScannerDialogsTest, SaveSettingsAreStoredOnOkOnly)
{
    // IDCANCEL has to come first. The setup is shared, so after an IDOK pass the values would
    // already be stored and the cancel pass would find them.
    for (const int button : {IDCANCEL, IDOK})
    {
        ScannerDialogsDriven<ScannerSaveDialog> dialog(setup);
        dialog.press = button;
        dialog.check = [](Window& w) {
            w.CheckItem(3, true);
            w.SetItemText(4, "Images");
            w.CheckItem(5, true);
            w.SetItemText(6, "Lots");
        };
        (void)dialog.DoModal(nullptr);
        const bool stored = button == IDOK;
        EXPECT_EQ(setup.GetFlagSetting("Scanner", "SauverImages"), stored);
        EXPECT_EQ(setup.GetFlagSetting("Scanner", "SauverPaquet"), stored);
        EXPECT_EQ(Str(setup.GetSetting("Scanner", "RépertoireImages")), stored ? "Images" : "");
        EXPECT_EQ(Str(setup.GetSetting("Scanner", "RépertoirePaquet")), stored ? "Lots" : "");
    }
}

TEST_F(ScannerDialogsTest, JournalShowsItsFirst32000BytesAndResets)
{
    const std::string path = ScannerDialogsPath("Journal.txt");
    {
        // Binary mode keeps each CR LF as two bytes on platforms that translate line ends, so the
        // lengths below hold everywhere.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // A line has 39 characters plus CR and LF, so 1000 of them make 41000 bytes, more than the
        // 32000 shown, and the read has to cut.
        for (int i = 0; i < 1000; ++i)
            out << "16/12/2026 10:00 - Lecture de la page 1\r\n"; // 40 bytes a line
    }
    EXPECT_EQ(ScannerJournalDialog::ReadShownPart(String(path.c_str())).GetLength(), 32000);
    // A journal that doesn't exist reads as empty text, not as a failure.
    EXPECT_TRUE(ScannerJournalDialog::ReadShownPart(String(ScannerDialogsPath("none.txt").c_str())).IsEmpty());
    ScannerDialogsDriven<ScannerJournalDialog> dialog(setup, String(path.c_str()));
    dialog.press = IDCANCEL;
    dialog.check = [&](Window& w) {
        EXPECT_TRUE(w.IsItemChecked(3));
        EXPECT_EQ(w.GetItemText(5).GetLength(), 32000);
        ScannerDialogsTick(w, 3, false);
        EXPECT_FALSE(ScannerDialogsVisible(w, 4));
        EXPECT_FALSE(ScannerDialogsVisible(w, 5));
        ScannerDialogsTick(w, 3, true);
        EXPECT_TRUE(ScannerDialogsVisible(w, 5));
        // Button 4 both empties the edit and deletes the file on disk, hence the two checks after
        // it.
        ScannerDialogsClick(w, 4);
        EXPECT_TRUE(w.GetItemText(5).IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(path));
        ScannerDialogsClick(w, 4); // a missing file only empties the edit
    };
    (void)dialog.DoModal(nullptr);
    // The last tick in the check was on, and closing with IDCANCEL must not undo it.
    EXPECT_TRUE(setup.GetFlagSetting("Scanner", "Journal"));
}

TEST_F(ScannerDialogsTest, DiagnosticsGiveOneEntryPerLine)
{
    // The CR LF after the last line must not add an empty third entry, and the tab inside a line
    // is kept.
    const Strings lines = ScannerMessagesDialog::SplitLines(String("1. q1\tCocher 1 cases au maximum\r\n2. q2\tSaisie\r\n"));
    ASSERT_EQ(lines.GetCount(), 2);
    EXPECT_EQ(Str(lines.GetAt(0)), "1. q1\tCocher 1 cases au maximum");
    EXPECT_EQ(Str(lines.GetAt(1)), "2. q2\tSaisie");
    ScannerDialogsDriven<ScannerMessagesDialog> dialog(String("1. q1\tA\r\n2. q2\tB\r\n3. q3\tC\r\n"));
    dialog.press = IDCANCEL;
    // Starts at -1 so that a check that never ran can't pass for an empty list.
    int count = -1;
    dialog.check = [&](Window& w) {
        count = static_cast<int>(SendMessage(w.GetItem(3).GetHandle(), LB_GETCOUNT, 0, 0));
    };
    (void)dialog.DoModal(nullptr);
    EXPECT_EQ(count, 3);
}

TEST_F(ScannerDialogsTest, AssigningNoAnswerClearsTheQuestionInEveryObservationRead)
{
    Question* closed = AddClosed(TypeClosed, "q1", 3);
    Question* text = AddQuestion(TypeText, "q2");
    // All three observations hold category 2, so a cleared answer (0) stands out from one left
    // alone.
    for (int o = 0; o < 3; ++o)
        closed->SetClosedAnswer(o, 2, 0);
    // LastProposed gives a reference to state shared by all these dialogs. Without the reset, a
    // pointer left by an earlier test would decide which question is proposed.
    ScannerModify2Dialog::LastProposed() = nullptr;
    {
        // The vector holds the observations read. Leaving out 1 shows that the assignment follows
        // this list, not the whole range from 0 to 2.
        ScannerDialogsDriven<ScannerModify2Dialog> dialog(survey, std::vector<int>{0, 2}, false);
        dialog.check = [](Window& w) {
            EXPECT_EQ(w.GetComboSelection(5), 0);
            EXPECT_TRUE(ScannerDialogsVisible(w, 6));
            EXPECT_EQ(w.GetListSelection(6), 0) << "\"Non réponse\" first";
        };
        EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    }
    EXPECT_EQ(closed->GetClosedAnswer(0, 0), 0);
    EXPECT_EQ(closed->GetClosedAnswer(1, 0), 2) << "an observation not read keeps its answer";
    EXPECT_EQ(closed->GetClosedAnswer(2, 0), 0);
    EXPECT_EQ(ScannerModify2Dialog::LastProposed(), text) << "\"Autre...\" would propose the next question";
    {
        // Opens on q2 (combo index 1) because the first dialog left LastProposed pointing to it.
        ScannerDialogsDriven<ScannerModify2Dialog> dialog(survey, std::vector<int>{1}, false);
        dialog.press = ScannerModify2Dialog::Other;
        dialog.check = [](Window& w) {
            EXPECT_EQ(w.GetComboSelection(5), 1);
            EXPECT_TRUE(ScannerDialogsVisible(w, 8)) << "a text question is typed in the multi-line edit";
            EXPECT_FALSE(ScannerDialogsVisible(w, 6));
            // Blanks, tabs and line ends around the text are trimmed before storing, while the
            // space between the words stays.
            w.SetItemText(8, " \tsame text\r\n");
        };
        EXPECT_EQ(dialog.DoModal(nullptr), ScannerModify2Dialog::Other);
    }
    EXPECT_EQ(Str(text->GetValueText(1, 0)), "same text");
    EXPECT_EQ(ScannerModify2Dialog::LastProposed(), nullptr) << "none after the last question";
    // With LastProposed null again, this dialog starts over at the first question.
    ScannerDialogsDriven<ScannerModify2Dialog> again(survey, std::vector<int>{1}, false);
    again.press = IDCANCEL;
    again.check = [](Window& w) {
        EXPECT_EQ(w.GetComboSelection(5), 0);
        // Had the cancel applied it, list entry 1 would turn the stored 2 into 1.
        w.SetListSelection(6, 1);
    };
    EXPECT_EQ(again.DoModal(nullptr), IDCANCEL);
    EXPECT_EQ(closed->GetClosedAnswer(1, 0), 2) << "cancel applies nothing";
}

TEST_F(ScannerDialogsTest, ChosenCategoryIsStoredAsTheWholeAnswer)
{
    Question* closed = AddClosed(TypeClosed, "q1", 3);
    // Observation 0 already has an answer and 1 has none. Both must end with 3, so the chosen
    // category replaces what was there.
    closed->SetClosedAnswer(0, 1, 0);
    ScannerModify2Dialog::LastProposed() = nullptr;
    ScannerDialogsDriven<ScannerModify2Dialog> dialog(survey, std::vector<int>{0, 1}, false);
    // Entry 0 is the non-response, so list index 3 is category 3.
    dialog.check = [](Window& w) { w.SetListSelection(6, 3); };
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_EQ(closed->GetClosedAnswer(0, 0), 3);
    EXPECT_EQ(closed->GetClosedAnswer(1, 0), 3);
}

TEST_F(ScannerDialogsTest, ModifyExplanationEndsWithAssign)
{
    ScannerDialogsDriven<ScannerModify1Dialog> dialog;
    bool focusOnClose = false;
    // Compared while the dialog is open, because the control handles are gone once DoModal
    // returns.
    dialog.check = [&](Window& w) { focusOnClose = GetFocus() == w.GetItem(IDCANCEL).GetHandle(); };
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_TRUE(focusOnClose);
}

} // namespace
