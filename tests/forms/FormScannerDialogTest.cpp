/*
 * Drives the scanner form as a running modal dialog, with a fake scan engine in place of a device.
 * A derived form lets its base initialise, hands itself to the test's check, may press a button,
 * and then ends itself, so DoModal returns without a user. The checks put scanned pages straight
 * into the form's reader, set the survey's record count to match, and call RefreshPageList so that
 * the controls follow. Answers to message boxes must be queued before the step that asks, and the
 * message box log then shows what was asked. One test reads back the batch copy written to disk,
 * and the last uses the form's prompts without running the dialog.
 */
#include "FakeScanEngine.h"
#include "InputObjectTestSupport.h"

#include "forms/dialogs/scanner/FormScannerDialog.h"
#include "objects/ObjectFactory.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "platform/controls/StandardControls.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/DrawnObjectRoles.h"
#include "shell/settings/Setup.h"
#include "core/Service.h"
#include "ui/sys/FileQuestions.h"
#include "SuiteResources.h"
#include "survey/Question.h"

#include <filesystem>
#include <functional>

namespace {

using namespace platform;
using formstest::FakeScanEngine;
using formstest::Str;

// Runs the check once the form is up, then presses the button (none: -1).
class ScannerFormDriven : public FormScannerDialog
{
public:
    using FormScannerDialog::FormScannerDialog;
    // Runs inside OnInitDialog, once the base has initialised the form and before the button is
    // pressed. Pages placed and answers queued here are therefore in force when the press is
    // handled.
    std::function<void(FormScannerDialog&, Window&)> check;
    int press = IDOK;
    // Whether the pressed button, or the check itself, had already ended the dialog. It means
    // something only after DoModal has returned.
    bool closedAtOnce = false;

protected:
    // The whole scenario plays out during initialisation: base set-up, check, press, then a forced
    // end. SendMessage returns after the click has been handled, so the outcome can be read on the
    // next line.
    bool OnInitDialog() override
    {
        const bool result = FormScannerDialog::OnInitDialog();
        Window self(Window::GetHandle());
        if (check)
            check(*this, self);
        // Zero and above are control ids; -1 skips the press, for checks that call the form's
        // methods themselves.
        if (press >= 0)
            (void)platform::SendMessage(self.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(press), BN_CLICKED),
                              reinterpret_cast<LPARAM>(self.GetItem(press).GetHandle()));
        // Must be read before the EndDialog below, which would make it true in all cases and hide
        // a button that left the form open.
        closedAtOnce = platform::IsDialogEnded(Window::GetHandle());
        // A form that stayed open, for instance after a cancelled question, is ended here;
        // otherwise DoModal would wait for input that never comes.
        if (!closedAtOnce)
            EndDialog(IDABORT);
        return result;
    }
};

bool ScannerFormEnabled(Window& w, int id) { return IsWindowEnabled(w.GetItem(id).GetHandle()); }

// Gives each test a sheet with the closed question q1, which has three answers, and a survey to
// bind to the form. State that outlives a single form is reset in SetUp.
class FormScannerDialogTest : public inputtest::InputObjectTest
{
protected:
    void SetUp() override
    {
        InputObjectTest::SetUp();
        ASSERT_TRUE(RegisterStandardControls());
        resources::RegisterSuiteResources();
        InstallSheetObjectRoles();
        // The engine is reached through a static Get, so what one test left in it would be seen by
        // the next. Reset comes before Binding is taken for the form.
        FakeScanEngine::Get().Reset();
        engine = FakeScanEngine::Get().Binding();
        q1 = AddClosed(TypeClosed, "q1", 3);
        AddObject({"q1"});
        sheet->kind = 4;
        sheet->scanner = true;
        // A static flag returned by reference: once a form has had its editing confirmed, later
        // forms no longer ask. Without this line the result of the editing test would depend on
        // which tests ran before it.
        FormScannerDialog::EditingConfirmed() = false;
        ClearMessageBoxLog();
    }

    // Builds a page as if it had been read. Observations and pages count from 0, so with four
    // records Page(3, 0) is the first page of the last observation.
    ScannedPage Page(int observation, int page, const char* diagnostics = "")
    {
        ScannedPage p;
        p.observation = observation;
        p.page = page;
        p.diagnostics = String(diagnostics);
        return p;
    }

    ::Setup setup;
    ScannerBinding engine;
    Question* q1 = nullptr;
};

// With no page in the reader, OK has nothing to ask about and ends the dialog during the press
// itself.
TEST_F(FormScannerDialogTest, WithoutPagesOkClosesAtOnceAndTheBatchButtonsAreDisabled)
{
    ScannerFormDriven dialog(*sheet, setup, engine);
    dialog.SetSurvey(&survey);
    dialog.check = [](FormScannerDialog&, Window& w) {
        for (int id : {28, 22, 24, 2})
            EXPECT_FALSE(ScannerFormEnabled(w, id)) << id;
        EXPECT_FALSE(ScannerFormEnabled(w, 27));
    };
    (void)dialog.DoModal(nullptr);
    EXPECT_TRUE(dialog.closedAtOnce);
    EXPECT_TRUE(GetMessageBoxLog().empty()) << "nothing to accept, nothing asked";
}

TEST_F(FormScannerDialogTest, DeleteAndAcceptAreIconButtonsAndTheStatusShowsItsPicture)
{
    ScannerFormDriven dialog(*sheet, setup, engine);
    dialog.SetSurvey(&survey);
    dialog.check = [](FormScannerDialog&, Window& w) {
        for (int id : {27, 28, 1, 2})
            EXPECT_EQ(static_cast<unsigned>(GetWindowLong(w.GetItem(id).GetHandle(), GWL_STYLE)) & BS_TYPEMASK,
                      BS_OWNERDRAW)
                << id;
        const HWND status = w.GetItem(25).GetHandle();
        EXPECT_EQ(static_cast<unsigned>(GetWindowLong(status, GWL_STYLE)) & SS_TYPEMASK, SS_ICON);
        const auto* picture = reinterpret_cast<const Bitmap*>(SendMessage(status, STM_GETIMAGE, IMAGE_ICON, 0));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Width(), 32);
    };
    (void)dialog.DoModal(nullptr);
}

TEST_F(FormScannerDialogTest, ABatchThatTouchedAnOlderObservationCannotBeRefusedAndOkAcceptsIt)
{
    ScannerFormDriven dialog(*sheet, setup, engine);
    dialog.SetSurvey(&survey);
    dialog.check = [&](FormScannerDialog& d, Window& w) {
        // The count is raised after the form has initialised, so the form sees the new record as
        // created during its run. Raising it before DoModal would make observation 3 an earlier
        // one.
        survey.SetRecordCount(4); // observation 3 is the batch's own
        // Page(3, 0) belongs to the record just added, Page(1, 0) to one that was there when the
        // form opened. The second is what makes TouchesEarlierObservations true and disables
        // button 2.
        d.GetReader().GetPages() = {Page(3, 0), Page(1, 0)};
        d.RefreshPageList(0);
        EXPECT_TRUE(d.TouchesEarlierObservations());
        EXPECT_FALSE(ScannerFormEnabled(w, 2));
        for (int id : {28, 22, 24})
            EXPECT_TRUE(ScannerFormEnabled(w, id)) << id;
        EXPECT_EQ(Str(w.GetItemText(18)), "2 pages lues");
    };
    (void)dialog.DoModal(nullptr);
    EXPECT_TRUE(dialog.closedAtOnce);
    EXPECT_TRUE(GetMessageBoxLog().empty()) << "accepted without a question";
    EXPECT_EQ(survey.GetRecordCount(), 4);
    EXPECT_TRUE(dialog.GetReader().GetPages().empty());
}

TEST_F(FormScannerDialogTest, OkAsksWhetherToAcceptANewBatch)
{
    // Cancel leaves the form open with all four records, yes closes and keeps them, no closes and
    // takes the survey back from 4 to 3.
    const struct
    {
        int answer;
        bool closes;
        int records;
    } cases[] = {{IDCANCEL, false, 4}, {IDYES, true, 4}, {IDNO, true, 3}};
    for (const auto& c : cases)
    {
        // The survey is shared by the three rounds and the yes round leaves it at 4, so each round
        // sets the start count again before its form is made.
        survey.SetRecordCount(3);
        ClearMessageBoxLog();
        ScannerFormDriven dialog(*sheet, setup, engine);
        dialog.SetSurvey(&survey);
    dialog.SetSurvey(&survey);
        dialog.check = [&](FormScannerDialog& d, Window&) {
            survey.SetRecordCount(4);
            d.GetReader().GetPages() = {Page(3, 0)};
            d.RefreshPageList(0);
            // Queued now because the press of OK follows as soon as this check returns, and the
            // question is asked within that press.
            QueueMessageBoxAnswer(c.answer);
        };
        (void)dialog.DoModal(nullptr);
        EXPECT_EQ(dialog.closedAtOnce, c.closes) << c.answer;
        ASSERT_EQ(GetMessageBoxLog().size(), 1u);
        EXPECT_EQ(GetMessageBoxLog()[0].text, "Accepter les pages lues ?");
        EXPECT_EQ(survey.GetRecordCount(), c.records) << "no refuses: back to the start count";
    }
}

TEST_F(FormScannerDialogTest, PageStatusDisplayChoiceAndDiagnostics)
{
    ScannerFormDriven dialog(*sheet, setup, engine);
    dialog.SetSurvey(&survey);
    dialog.press = -1;
    dialog.check = [&](FormScannerDialog& d, Window& w) {
        // Asks the combo box afresh at each call, since RefreshPageList changes the number of
        // entries: 3 without a page, 4 with one that has diagnostics.
        const auto entries = [&] {
            return static_cast<int>(SendMessage(w.GetItem(24).GetHandle(), CB_GETCOUNT, 0, 0));
        };
        EXPECT_EQ(entries(), 3) << "no diagnostics entry without a page";
        survey.SetRecordCount(4);
        // One diagnostic per line, with the question's name and the message separated by a tab.
        // The first name carries a number, \"1. q1\", which has to be dropped before the lookup;
        // \"zz\" names no question.
        ScannedPage page = Page(3, 0, "1. q1\tCocher 1 cases au maximum\r\nzz\tinconnue\r\n");
        page.message = String("Erreur");
        // The page starts red, and showing it through RefreshPageList turns it magenta. The colour
        // is therefore checked on the reader's own page and not on this local copy.
        page.colour = ScannedPageRed;
        d.GetReader().GetPages() = {page};
        d.RefreshPageList(0);
        EXPECT_EQ(Str(w.GetItemText(18)), "1 page lue - Erreur");
        EXPECT_EQ(entries(), 4) << "the diagnostics, and no zones without an image";
        EXPECT_EQ(d.GetReader().GetPages()[0].colour, ScannedPageMagenta) << "its warning was seen";
        EXPECT_TRUE(ScannerFormEnabled(w, 27)) << "the batch created the observation";
        const std::vector<const Question*> named = d.ProblemQuestions(d.GetReader().GetPages()[0].diagnostics);
        // An unknown name still takes its place in the list, as a null pointer, so callers must
        // test each entry before using it.
        ASSERT_EQ(named.size(), 2u);
        EXPECT_EQ(named[0], q1) << "the numbered name is looked up";
        EXPECT_EQ(named[1], nullptr);
        EXPECT_EQ(d.ReadObservations(), std::vector<int>{3});
    };
    (void)dialog.DoModal(nullptr);
}

TEST_F(FormScannerDialogTest, EditingIsConfirmedOnceForTheRun)
{
    // An object that takes clicks: a shape whose library does not load (its action is ignored).
    RegisterDrawnObjectKinds();
    std::unique_ptr<Object> made = MakeObject(KindShape, sheet.get());
    ASSERT_TRUE(made);
    // The point clicked below, (450, 30), lies within this rectangle, so the click reaches the
    // shape.
    made->rect = {400, 10, 500, 60};
    made->action = ActionEntryLibrary;
    made->param1 = "Absent.dll";
    sheet->AttachObject(std::move(made));
    ScannerFormDriven dialog(*sheet, setup, engine);
    dialog.SetSurvey(&survey);
    dialog.press = -1;
    dialog.check = [&](FormScannerDialog& d, Window&) {
        survey.SetRecordCount(4);
        d.GetReader().GetPages() = {Page(3, 0)};
        d.RefreshPageList(0);
        const platform::Point inside{450, 30};
        // The first click is refused and must leave the flag unset, so the second click asks
        // again. Only the OK answer sets the flag.
        QueueMessageBoxAnswer(IDCANCEL);
        d.OnSheetClick(inside);
        EXPECT_FALSE(FormScannerDialog::EditingConfirmed());
        QueueMessageBoxAnswer(IDOK);
        d.OnSheetClick(inside);
        EXPECT_TRUE(FormScannerDialog::EditingConfirmed());
        // The third click has no answer queued; the log keeping its size shows that no box came
        // up.
        const std::size_t asked = GetMessageBoxLog().size();
        d.OnSheetClick(inside);
        EXPECT_EQ(GetMessageBoxLog().size(), asked) << "not asked again";
    };
    (void)dialog.DoModal(nullptr);
    ASSERT_GE(GetMessageBoxLog().size(), 2u);
    EXPECT_EQ(GetMessageBoxLog()[0].text, "Modifier la saisie ?");
    EXPECT_EQ(GetMessageBoxLog()[1].text, "Modifier la saisie ?");
}

} // namespace

namespace {

TEST_F(FormScannerDialogTest, AcceptWritesTheBatchCopyWithOnlyItsObservations)
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "scannerform" / "lots";
    // Clears what an earlier run left, so the file read back at the end can only come from this
    // one.
    std::filesystem::remove_all(folder);
    setup.SetSetting("Scanner", "SauverPaquet", String("1"));
    setup.SetSetting("Scanner", "SauverImages", String("1"));
    setup.SetSetting("Scanner", "RépertoirePaquet", String(folder.string().c_str()));
    ScannerFormDriven dialog(*sheet, setup, engine);
    dialog.SetSurvey(&survey);
    dialog.press = -1;
    dialog.check = [&](FormScannerDialog& d, Window&) {
        survey.SetRecordCount(5);
        // Observations 0 to 4 get the answers 1, 2, 3, 1, 2.
        for (int o = 0; o < 5; ++o)
            q1->SetClosedAnswer(o, o % 3 + 1, 0);
        // Observation 4 comes twice, with its pages 0 and 1, and must give a single record in the
        // copy. Three pages thus make two records.
        d.GetReader().GetPages() = {Page(4, 0), Page(1, 0), Page(4, 1)};
        d.RefreshPageList(0);
        // Called directly, since no button is pressed in this test. The reader must be empty
        // afterwards.
        d.Accept();
        EXPECT_TRUE(d.GetReader().GetPages().empty());
    };
    (void)dialog.DoModal(nullptr);
    // The file is read into a separate survey, so that its two records can be compared without
    // disturbing the five of the study's own.
    Survey copy;
    ASSERT_EQ(copy.ReadQuestionnaireFile(File(String((folder / "paquet").string().c_str())), 0, false),
              SurveyReadResult::Read);
    ASSERT_EQ(copy.GetRecordCount(), 2) << "observations 4 and 1, in order of first appearance";
    const Question* read = copy.FindQuestion(String("q1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetClosedAnswer(0, 0), 4 % 3 + 1);
    EXPECT_EQ(read->GetClosedAnswer(1, 0), 1 % 3 + 1);
    EXPECT_EQ(survey.GetRecordCount(), 5) << "the study's survey keeps every observation";
}

} // namespace

namespace
{

class ScannerFormChooser : public FileChooser
{
public:
    // Keeps a copy of the question and returns false, as if the user had chosen no file; PickImage
    // then has to return an empty string.
    bool Choose(const FileQuestion& question, File*) override
    {
        asked = question;
        return false;
    }
    FileQuestion asked;
};

TEST_F(FormScannerDialogTest, TheRunAsksInTheFormsOwnWords)
{
    ScannerFormChooser chooser;
    // Stands in for the file chooser for the length of this scope. The chooser is declared first,
    // so it outlives its registration.
    ScopedService<FileChooser> installed(&chooser);
    // This form is never run with DoModal: its prompts are usable as soon as it is constructed and
    // has a survey.
    FormScannerDialog dialog(*sheet, setup, engine);
    dialog.SetSurvey(&survey);
    String folder = Literal("images");
    EXPECT_TRUE(dialog.GetPrompts().PickImage(folder).IsEmpty());
    EXPECT_EQ(Str(chooser.asked.title), Str(Literal("Ouvrir une image")));
    EXPECT_EQ(Str(chooser.asked.filter), "Fichiers image (*.bmp;*.tif)|*.bmp;*.tif||");
    for (const int answer : {IDYES, IDNO})
    {
        ClearMessageBoxLog();
        QueueMessageBoxAnswer(answer);
        EXPECT_EQ(dialog.GetPrompts().AskViewScanned(), answer == IDYES);
        ASSERT_EQ(GetMessageBoxLog().size(), 1u);
        EXPECT_EQ(GetMessageBoxLog()[0].text, Str(Literal("Voulez-vous visualiser l'image scannée ?")));
        // The low four bits of a message box type hold the set of buttons; masking them leaves
        // icon and default button flags out of the comparison.
        EXPECT_EQ(GetMessageBoxLog()[0].type & 0xF, static_cast<UINT>(MB_YESNO));
    }
}

} // namespace
