#include "FormDialogTestSupport.h"

#include "forms/pages/FormConstraintsPage.h"
#include "forms/pages/FormInternetPage.h"
#include "forms/pages/FormLinkDialog.h"
#include "forms/pages/FormOptionsPage.h"
#include "forms/pages/FormPageServices.h"
#include "forms/pages/FormSetupPage.h"
#include "forms/pages/FormWizardPages.h"

#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "shell/explorer/ExplorerVariablesList.h"
#include "shell/settings/Setup.h"
#include "shell/view/sheetcmds/ViewSheetDialogs.h"
#include "tests/support/StaticColour.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "study/profiles/Profile.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/window/ControlFunctions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using namespace platform;

namespace {

std::string PageText(const String& text) { return std::string(text.ToUTF8().GetText()); }

// Answers only the request for the library list, with whatever path the test put in libraries;
// other names get an empty string.
class PagesStudySettings : public PlainStudySettings
{
public:
    PagesStudySettings() : PlainStudySettings(true) {}
    String FindLanguageFile(const String& name) const override
    {
        return name.Equals("DLLExternes.txt", false) ? libraries : String();
    }
    String libraries;
};

// Keeps the last form number in memory, so that a test can see whether a page wrote it.
class PagesSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return lastNumber; }
    void SetLastFormNumber(int number) override { lastNumber = number; }
    int GetJpegQuality() const override { return 90; }
    int lastNumber = 128;
};

class PagesSettings : public FormPageSettings
{
public:
    std::vector<Skin> GetFormSkins() override { return skins; }
    bool UsesNumberedNames() const override { return false; }
    bool UsesNumberedTitles() const override { return false; }
    std::vector<Skin> skins;
};

class PagesProfileMenu : public ConstraintProfileMenu
{
public:
    // Plays a user who picks a condition and accepts: the expression is fixed and no menu opens,
    // so the modal run is not held up.
    bool EditConstraint(Profile& constraint, Survey*, Study&, Sheet&, const Point&) override
    {
        constraint.expression = "Q1 = 1";
        return true;
    }
};

// A property sheet shown modally: the check drives its pages, then it is cancelled.
class DrivenPropSheet : public PropSheet
{
public:
    DrivenPropSheet() : PropSheet("Propriétés du formulaire", 0) {}
    std::function<void()> check;

protected:
    bool OnInitDialog() override
    {
        // The base call comes first because it sets up the sheet that the check is about to drive.
        // EndDialog comes last: the modal loop then returns by itself, and edits made after the
        // last Apply are dropped as on a real Cancel.
        const bool result = PropSheet::OnInitDialog();
        if (check)
            check();
        EndDialog(IDCANCEL);
        return result;
    }
};

// The link dialog shown modally: the check drives it, then OK or Cancel ends it.
class DrivenLinkDialog : public FormLinkDialog
{
public:
    using FormLinkDialog::FormLinkDialog;
    std::function<void()> check;
    bool ok = true;

protected:
    bool OnInitDialog() override
    {
        const bool result = FormLinkDialog::OnInitDialog();
        if (check)
            check();
        // OnOK takes the dialog's own storing path, whereas EndDialog skips it. With ok false, a
        // change found on the form afterwards was therefore made by the opening or by a control's
        // handler.
        if (ok)
            OnOK();
        else
            EndDialog(IDCANCEL);
        return result;
    }
};

// Sends the page the command a real click on the control would send. It leaves the check state
// alone, so it suits push buttons; Toggle serves check boxes.
void Click(Window& page, int id)
{
    (void)SendMessage(page.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
                      reinterpret_cast<LPARAM>(page.GetItem(id).GetHandle()));
}

void Toggle(Window& page, int id, bool checked)
{
    // The state is set before the command goes out, because the page's handler reads it to decide
    // what to show, enable or store.
    page.CheckItem(id, checked);
    Click(page, id);
}

void Choose(Window& page, int id, int index)
{
    // Selecting an entry from code does not raise CBN_SELCHANGE in Windows, so the notification is
    // sent by hand, after the selection the handler will read.
    page.SetComboSelection(id, index);
    (void)SendMessage(page.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(page.GetItem(id).GetHandle()));
}

// Reads the control's own style bit. IsWindowVisible would also require every parent to be
// visible, which says nothing about the page's choice to show or hide this control.
bool Visible(Window& page, int id) { return (GetWindowLong(page.GetItem(id).GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0; }
bool Enabled(Window& page, int id) { return IsWindowEnabled(page.GetItem(id).GetHandle()); }

class FormPagesTest : public ::testing::Test
{
protected:
    // Several of these calls reset state shared by the whole process: the remembered variable
    // filter, the message box log and the wizard's last choice. Without them a test's result would
    // depend on the tests run before it.
    void SetUp() override
    {
        ASSERT_TRUE(RegisterStandardControls());
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        ExplorerVariablesList::RememberedFilter() = ExplorerVariablesList::AllVariables;
        ClearMessageBoxLog();
        SetMessageBoxEcho(false);
        FormTypePage::ResetLastChoice();
        formstest::MakeStudyDatabase(study);
    }
    void TearDown() override
    {
        // Puts back the process-wide settings changed by SetUp or by a test, such as the program
        // folder of the library tests, so that they do not leak into the next one.
        SetMessageBoxEcho(true);
        SetProgramFolder("");
        StopDrawingObjects();
    }
    Question* Add(unsigned type, const char* name, const char* modalities = "")
    {
        return studytest::AddQuestion(*study.database, type, name, modalities);
    }
    // Adds a sheet of the given kind to the study. The list takes it over from the unique_ptr, so
    // the reference holds while the sheet stays in the list. In the wizard test, kind 4 is a paper
    // or scanner form and 5 an Internet form.
    Sheet& NewForm(int kind)
    {
        Sheet* sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
        sheet->kind = kind;
        return *sheet;
    }
    // Opens one page in a sheet of its own. The page belongs to the caller and may be examined
    // after the run, when its window is gone.
    void Run(PropPage& page, const std::function<void(DrivenPropSheet&)>& check)
    {
        DrivenPropSheet sheet;
        sheet.AddPage(&page);
        // The expectations live inside the callback. If the sheet never reached its initialisation
        // they would be skipped in silence, so the flag turns that into a failure.
        bool ran = false;
        sheet.check = [&] {
            ran = true;
            check(sheet);
        };
        (void)sheet.DoModal(nullptr);
        EXPECT_TRUE(ran);
    }
    // Opens the link dialog on the form, runs the check, then ends with OK or Cancel according to
    // ok.
    void RunLink(Sheet& form, bool ok, const std::function<void(Window&)>& check)
    {
        DrivenLinkDialog dialog(study, form);
        dialog.ok = ok;
        dialog.check = [&] { check(dialog); };
        (void)dialog.DoModal(nullptr);
    }
    std::string Folder(const char* name)
    {
        const auto folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "formpages" / name;
        std::filesystem::create_directories(folder);
        return folder.string();
    }

    PagesStudySettings studySettings;
    PagesSheetSettings sheetSettings;
    PagesSettings pageSettings;
    PagesProfileMenu profileMenu;
    // The services are declared after the objects they point at. Members are destroyed in reverse
    // order, so each registration ends before its object goes; keep this order when adding one.
    ScopedService<StudySettings> studyService{&studySettings};
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    ScopedService<FormPageSettings> pageService{&pageSettings};
    ScopedService<ConstraintProfileMenu> menuService{&profileMenu};
    ::Setup setup;
    // Declared last, hence destroyed first, while the settings services are still in place.
    Study study;
};

} // namespace

TEST_F(FormPagesTest, LinkDialogStoresTheDefaultConfirmationEmptyAndShowsItAgain)
{
    Sheet& form = NewForm(5);
    form.linkAction = 0;
    // This is the dialog's own default wording. Stored as an empty text, it still comes back in
    // full when the dialog is opened again, as the second run shows.
    form.linkEditText = Literal("Les réponses sont enregistrées.");
    RunLink(form, true, [](Window&) {});
    EXPECT_TRUE(form.linkEditText.IsEmpty());
    EXPECT_EQ(form.linkParam1, -1);
    RunLink(form, false, [](Window& dialog) {
        EXPECT_EQ(PageText(dialog.GetItemText(7)), "Les réponses sont enregistrées.");
        EXPECT_TRUE(Visible(dialog, 7));
        EXPECT_FALSE(Visible(dialog, 12));
    });
}

TEST_F(FormPagesTest, LinkDialogMakesTheFirstReportCurrent)
{
    Sheet& form = NewForm(5);
    study.reports.selected = -1;
    RunLink(form, false, [](Window&) {});
    EXPECT_EQ(study.reports.selected, -1) << "no report to preselect";
    (void)study.AddReport();
    (void)study.AddReport();
    // Set to the second report, so that a 0 afterwards can only come from the dialog. It is
    // cancelled, which shows that merely opening it moves the selection.
    study.reports.selected = 1;
    RunLink(form, false, [](Window&) {});
    EXPECT_EQ(study.reports.selected, 0);
}

TEST_F(FormPagesTest, LinkDialogKeepsAStoredScriptPostUntilItsItemIsChosen)
{
    Sheet& form = NewForm(5);
    form.linkAction = 6;
    form.linkURL = "http://example.org/run";
    RunLink(form, false, [&](Window& dialog) {
        // Stored action 6 is shown as entry 5 of list 5, the entry that stands for action 5.
        // Opening the dialog must not rewrite the 6; only a choice made in the list does, even of
        // the entry already selected.
        EXPECT_EQ(dialog.GetComboSelection(5), 5);
        EXPECT_TRUE(Visible(dialog, 12));
        EXPECT_EQ(PageText(dialog.GetItemText(12)), "http://example.org/run");
        EXPECT_EQ(form.linkAction, 6);
        Choose(dialog, 5, 5);
        EXPECT_EQ(form.linkAction, 5);
    });
}

TEST_F(FormPagesTest, LinkDialogPublishedActionIsStoredAtOnceAndHidesEveryGroup)
{
    Sheet& form = NewForm(5);
    form.linkAction = 1;
    RunLink(form, false, [&](Window& dialog) {
        EXPECT_TRUE(Visible(dialog, 17));
        EXPECT_EQ(PageText(dialog.GetItemText(17)), "<h1>Merci d'avoir participé à cette enquête</h1>");
        Toggle(dialog, 3, true);
        // The box writes to the form as soon as it is checked. The dialog is then cancelled, and
        // the same value is still expected after it closes.
        EXPECT_EQ(form.linkAction, -1);
        for (int id : {4, 5, 7, 12, 15, 17, 20, 23})
        {
            SCOPED_TRACE(id);
            EXPECT_FALSE(Visible(dialog, id));
        }
    });
    EXPECT_EQ(form.linkAction, -1);
}

TEST_F(FormPagesTest, LinkDialogOkStoresTheFieldsOfEachAction)
{
    Sheet& other = NewForm(5);
    SetLanguageText(other.names, "Autre");
    struct Case
    {
        // The entry chosen in list 5. It is not the stored action: ActionOfItem gives the number
        // expected on the form.
        int item;
        std::function<void(Window&)> fill;
        int param1;
        std::string param2;
        std::string url;
        bool showKey;
    };
    // The two rows for entry 0 both type an address in 12. With boxes 8 and 9 checked, the text of
    // 15 is kept and the address dropped; with box 10 checked, the address is kept. A field that
    // the chosen action does not use must come back as -1 or empty.
    const Case cases[] = {
        {0,
         [](Window& d) {
             d.SetItemText(7, "Merci");
             Toggle(d, 8, true);
             Toggle(d, 9, true);
             d.SetItemText(15, "Revenir");
             d.SetItemText(12, "http://a/b");
         },
         1, "Revenir", "", true},
        {0,
         [](Window& d) {
             Toggle(d, 10, true);
             d.SetItemText(12, "http://a/b");
         },
         -1, "", "http://a/b", false},
        {2, [](Window& d) { Toggle(d, 24, true); }, 1, "html", "", false},
        {3, [](Window& d) { d.SetItemText(12, "http://c/"); }, -1, "", "http://c/", false},
        {4, [](Window& d) { d.SetItemText(20, "page.htm"); }, -1, "page.htm", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        Sheet& form = NewForm(5);
        // The form starts with another action's values, so a field left over from the previous
        // action shows up as "old" instead of passing by chance.
        form.linkAction = 3;
        form.linkURL = "old";
        form.linkParam2 = "old";
        RunLink(form, true, [&](Window& dialog) {
            Choose(dialog, 5, c.item);
            if (c.item == 2)
                dialog.SetComboSelection(23, 1);
            c.fill(dialog);
        });
        EXPECT_EQ(form.linkAction, FormLinkDialog::ActionOfItem(c.item));
        EXPECT_EQ(form.linkParam1, c.param1);
        EXPECT_EQ(PageText(form.linkParam2), c.param2);
        EXPECT_EQ(PageText(form.linkURL), c.url);
        EXPECT_EQ(form.linkShowKey, c.showKey);
    }
}

TEST_F(FormPagesTest, LinkActionTextsNameEveryAction)
{
    EXPECT_EQ(PageText(FormLinkActionText(-1)), "Action définie à la publication");
    EXPECT_EQ(PageText(FormLinkActionText(2)), "Montrer une page");
    // The trailing space belongs to the text, and the comparison is exact.
    EXPECT_EQ(PageText(FormLinkActionText(6)), "Exécuter un script ");
    // A number past the known actions gives an empty text.
    EXPECT_EQ(PageText(FormLinkActionText(7)), "");
}

// The colour a page gives its static when it paints: blue, or the system's
// when the page leaves it alone.
platform::ColorRef StaticColourOnPage(Window& page, int id)
{
    return StaticTextColour(page.GetHandle(), page.GetItem(id).GetHandle());
}

TEST_F(FormPagesTest, ExplanationsAndHintsAreBlue)
{
    // A Windows colour value holds blue in its high byte and red in its low one, so 0xFF0000 is
    // pure blue, not red.
    constexpr platform::ColorRef Blue = 0xFF0000;
    constexpr platform::ColorRef Untouched = StaticColourUntouched;
    Sheet& form = NewForm(5);
    FormConstraintsPage constraints(form);
    Run(constraints, [&](DrivenPropSheet&) {
        EXPECT_EQ(StaticColourOnPage(constraints, 3), Blue);
        EXPECT_EQ(StaticColourOnPage(constraints, 10), Blue);
        EXPECT_EQ(StaticColourOnPage(constraints, 8), Untouched) << "the label of the message";
    });
    FormSetupPage setup(form);
    Run(setup, [&](DrivenPropSheet&) {
        for (int id : {6, 16, 20})
            EXPECT_EQ(StaticColourOnPage(setup, id), Blue) << id;
    });
}

TEST_F(FormPagesTest, ConstraintsShowAbbreviatedAndAreStoredWhole)
{
    Sheet& form = NewForm(5);
    FormConstraintsPage page(form);
    const std::string message(50, 'm');
    Run(page, [&](DrivenPropSheet& sheet) {
        EXPECT_FALSE(Enabled(page, 6));
        Click(page, 5);
        EXPECT_TRUE(Enabled(page, 6));
        // A new constraint has no message yet, so the list shows a placeholder name for it.
        EXPECT_EQ(PageText(GetListBoxText(page.GetItem(4).GetHandle(), 0)), "Indéfini");
        page.SetItemText(9, message.c_str());
        // The list follows the typing at once. Of the 50 characters it shows the first 40 and
        // three dots, while the stored name checked below keeps all 50.
        EXPECT_EQ(PageText(GetListBoxText(page.GetItem(4).GetHandle(), 0)), std::string(40, 'm') + "...");
        sheet.PressButton(ID_APPLY_NOW);
        ASSERT_EQ(form.constraints.GetCount(), 1);
        // A second Apply must replace the form's constraints with the page's, not append to them,
        // so the count stays at 1.
        sheet.PressButton(ID_APPLY_NOW);
        ASSERT_EQ(form.constraints.GetCount(), 1);
        EXPECT_EQ(PageText(GetLanguageText(form.constraints.GetAt(0)->names, nullptr)), message);
        Click(page, 7);
        EXPECT_EQ(PageText(page.GetItemText(10)), "Q1 = 1");
        Click(page, 6);
        EXPECT_EQ(SendMessage(page.GetItem(4).GetHandle(), LB_GETCOUNT, 0, 0), 0);
        for (int id = 6; id <= 10; ++id)
            EXPECT_FALSE(Enabled(page, id));
    });
    // Cancelled after the last edits: the sheet keeps what the last Apply gave.
    ASSERT_EQ(form.constraints.GetCount(), 1);
    EXPECT_TRUE(form.constraints.GetAt(0)->expression.IsEmpty());
}

TEST_F(FormPagesTest, ConstraintsCancelledLeaveTheFormsList)
{
    Sheet& form = NewForm(5);
    auto* kept = new Profile();
    kept->SetName("Interdit");
    form.constraints.Add(kept);
    {
        FormConstraintsPage page(form);
        Run(page, [&](DrivenPropSheet&) {
            EXPECT_EQ(page.GetListSelection(4), 0);
            EXPECT_EQ(PageText(page.GetItemText(9)), "Interdit");
            // One removal and two additions leave the page with two constraints, while the form
            // must still have its single one.
            Click(page, 6);
            Click(page, 5);
            Click(page, 5);
        });
    }
    ASSERT_EQ(form.constraints.GetCount(), 1);
    // Comparing pointers shows that the form still has the very same object, not an equal copy.
    // The inner block has already destroyed the page, so its clean-up is covered too.
    EXPECT_EQ(form.constraints.GetAt(0), kept);
}

TEST_F(FormPagesTest, SetupPageShowsReadingControlsForPaperOnly)
{
    Sheet& form = NewForm(4);
    form.scanner = true;
    FormSetupPage page(form);
    Run(page, [&](DrivenPropSheet&) {
        EXPECT_TRUE(Visible(page, 19));
        Choose(page, 4, 1);
        // Entry 1 of list 4 hides the whole range of reading controls. Entry 0 brings them back
        // according to their own rules: margin field 9 is visible but disabled.
        for (int id = 5; id <= 22; ++id)
        {
            SCOPED_TRACE(id);
            EXPECT_FALSE(Visible(page, id));
        }
        Choose(page, 4, 0);
        EXPECT_TRUE(Visible(page, 5));
        EXPECT_TRUE(Visible(page, 9));
        EXPECT_FALSE(Enabled(page, 9)); // no special margins
        Toggle(page, 5, false);
        // Box 5 governs the controls below it and must stay visible itself, or the reading could
        // not be turned on again.
        EXPECT_TRUE(Visible(page, 5));
        EXPECT_FALSE(Visible(page, 9));
    });
}

TEST_F(FormPagesTest, SetupPageStoresMarginsIdentificationAndNumbering)
{
    Add(TypeClosed, "Q1", "a;b");
    Add(TypeNumeric, "AGE");
    struct Case
    {
        bool margins;
        int identification; // -1 unchecked, else the entry of list 19
        bool numbering;
        platform::Rect expectedMargins;
        std::string expectedVariable;
    };
    const Case cases[] = {
        {true, 0, false, {150, 20, 0, 5}, "#"},
        {false, 1, true, {0, 0, 0, 0}, "AGE"},
        {false, -1, false, {0, 0, 0, 0}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expectedVariable);
        Sheet& form = NewForm(4);
        form.scanner = true;
        // Non-zero margins make box 7 start checked, and they let the rows without margins prove
        // that unchecking it clears the old values.
        form.scannerMargins = platform::Rect{10, 10, 10, 10};
        // The settings object is shared by the rows, and the first numbered one would otherwise
        // leave 500 behind.
        sheetSettings.lastNumber = 128;
        FormSetupPage page(form);
        Run(page, [&](DrivenPropSheet& sheet) {
            EXPECT_TRUE(page.IsItemChecked(7));
            EXPECT_EQ(PageText(page.GetItemText(22)), "128");
            Toggle(page, 7, c.margins);
            page.SetItemText(9, "1,5 cm");
            page.SetItemText(11, "2 mm");
            page.SetItemText(13, "0");
            page.SetItemText(15, "0,05");
            Toggle(page, 18, c.identification >= 0);
            if (c.identification >= 0)
                Choose(page, 19, c.identification);
            Toggle(page, 21, c.numbering);
            // 500 is typed in every row, but it counts only with box 21 checked. Otherwise the
            // form's number must be 0 and the last number stay at 128.
            page.SetItemText(22, "500");
            sheet.PressButton(ID_APPLY_NOW);
        });
        EXPECT_EQ(form.scannerMargins, c.expectedMargins);
        EXPECT_EQ(PageText(form.scannerVariable), c.expectedVariable);
        EXPECT_EQ(form.scannerId, c.numbering ? 500 : 0);
        EXPECT_EQ(sheetSettings.lastNumber, c.numbering ? 500 : 128);
    }
}

TEST_F(FormPagesTest, OptionsPageDelayAndUnlistedLibrary)
{
    const std::string folder = Folder("options");
    const std::string libraries = folder + "/DLLExternes.txt";
    // The temporary stream closes the file at the end of this statement, before the page reads it.
    // Of the three lines, "null" is not listed, and a line without a label is shown under its file
    // name.
    std::ofstream(libraries, std::ios::binary) << "null\nTestParameters.dll=Paramètres de test\nTestHook.dll\n";
    studySettings.libraries = libraries.c_str();
    Sheet& form = NewForm(5);
    form.inputLibrary = "Absente.dll";
    form.autoCancelSeconds = 30;
    FormOptionsPage page(form);
    Run(page, [&](DrivenPropSheet& sheet) {
        ASSERT_EQ(page.GetLibraryNames().size(), 2u);
        EXPECT_EQ(PageText(GetComboBoxText(page.GetItem(16).GetHandle(), 1)), "TestHook.dll");
        EXPECT_TRUE(page.IsItemChecked(15));
        // The form names a library that is not in the list. The box is checked but nothing is
        // selected, so Apply stores an empty name.
        EXPECT_EQ(page.GetComboSelection(16), -1);
        EXPECT_EQ(PageText(page.GetItemText(14)), "30");
        // A negative delay is stored as 0.
        page.SetItemText(14, "-5");
        sheet.PressButton(ID_APPLY_NOW);
    });
    EXPECT_EQ(form.autoCancelSeconds, 0);
    EXPECT_TRUE(form.inputLibrary.IsEmpty());
}

TEST_F(FormPagesTest, OptionsPageWithoutLibraryListHasNothingToRun)
{
    Sheet& form = NewForm(5);
    form.inputLibraryOptions = "kept";
    FormOptionsPage page(form);
    Run(page, [&](DrivenPropSheet&) {
        EXPECT_EQ(SendMessage(page.GetItem(16).GetHandle(), CB_GETCOUNT, 0, 0), 0);
        Toggle(page, 15, true);
        // With no library to select, the parameters button must do nothing: no message box, and
        // the stored options stay as they were.
        Click(page, 17);
    });
    EXPECT_EQ(PageText(form.inputLibraryOptions), "kept");
    EXPECT_TRUE(GetMessageBoxLog().empty());
}

TEST_F(FormPagesTest, LibraryParametersAreReadBackBoundedOrRefused)
{
    SetProgramFolder(HOOK_PROGRAM_FOLDER);
    // A file that exists but cannot be loaded as a library. Its row expects the same message as
    // the one for Absente.dll.
    std::ofstream(std::string(HOOK_PROGRAM_FOLDER) + "/Modules/Damaged.so", std::ios::binary) << "not a library";
    struct Case
    {
        const char* library;
        const char* before;
        bool edited;
        std::size_t length;
        const char* message;
    };
    // The "fill" row checks the upper bound of 32768 characters on what is read back. In the
    // refused rows the length 3 is that of "old", left untouched. The first row also ends with 3
    // characters, so there it is the edited flag that tells success from refusal.
    const Case cases[] = {
        {"TestParameters.dll", "old", true, 3, ""},
        {"TestParameters.dll", "fill", true, 32768, ""},
        {"Damaged.dll", "old", false, 3, "Ouverture de la librairie impossible."},
        {"Absente.dll", "old", false, 3, "Ouverture de la librairie impossible."},
        {"TestHook.dll", "old", false, 3, "Format de la librairie incorrect."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.library) + " " + c.before);
        ClearMessageBoxLog();
        String parameters = c.before;
        EXPECT_EQ(EditHookLibraryParameters(c.library, "base.que", parameters), c.edited);
        EXPECT_EQ(static_cast<std::size_t>(parameters.GetLength()), c.length);
        const auto log = GetMessageBoxLog();
        // An empty message marks a row that must succeed without any box. Otherwise exactly one is
        // expected, and the ASSERT on the count protects the access to log[0].
        if (*c.message)
        {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(PageText(String(log[0].text.c_str())), c.message);
            EXPECT_EQ(log[0].type & MB_ICONSTOP, MB_ICONSTOP);
        }
        else
            EXPECT_TRUE(log.empty());
    }
}

TEST_F(FormPagesTest, ParametersButtonChangesTheFormAtOnce)
{
    SetProgramFolder(HOOK_PROGRAM_FOLDER);
    const std::string libraries = Folder("parameters") + "/DLLExternes.txt";
    std::ofstream(libraries, std::ios::binary) << "TestParameters.dll\n";
    studySettings.libraries = libraries.c_str();
    Sheet& form = NewForm(5);
    form.inputLibrary = "TestParameters.dll";
    FormOptionsPage page(form);
    Run(page, [&](DrivenPropSheet&) {
        EXPECT_EQ(page.GetComboSelection(16), 0);
        Click(page, 17);
        // The options are on the form straight after the click, without Apply. Cancelling the
        // sheet does not take them back, as the last check shows.
        EXPECT_EQ(PageText(form.inputLibraryOptions), "abc");
    });
    EXPECT_EQ(PageText(form.inputLibraryOptions), "abc");
}

TEST_F(FormPagesTest, InternetPageThemeTimeLimitAndAction)
{
    auto picture = std::make_shared<platform::Bitmap>(8, 8);
    // The skin without a picture cannot be picked, so the pickable list has two entries and "Vert"
    // moves from index 2 to 1.
    pageSettings.skins = {{"Bleu", picture}, {"Sans image", nullptr}, {"Vert", picture}};
    Sheet& form = NewForm(5);
    // This value is not the name of a listed skin, so the page opens on entry 1 of list 9 and
    // shows text field 11 instead of 10.
    form.skinName = "<skin>ok</skin>";
    study.timeOutSeconds = 60;
    study.timeOutLink = "http://fin";
    FormInternetPage page(form);
    Run(page, [&](DrivenPropSheet& sheet) {
        ASSERT_EQ(page.GetPickableSkins().size(), 2u);
        EXPECT_EQ(PageText(page.GetPickableSkins()[1].name), "Vert");
        EXPECT_EQ(page.GetComboSelection(9), 1);
        EXPECT_TRUE(Visible(page, 11));
        EXPECT_FALSE(Visible(page, 10));
        // A text that is not accepted as a skin is stored as an empty name, not kept as typed.
        page.SetItemText(11, "pas un thème");
        // Turning the time limit off must clear both the delay and its link in the study, although
        // their fields still had values when the page opened.
        Toggle(page, 12, false);
        EXPECT_FALSE(Enabled(page, 14));
        sheet.PressButton(ID_APPLY_NOW);
        EXPECT_TRUE(form.skinName.IsEmpty());
        EXPECT_EQ(study.timeOutSeconds, 0);
        EXPECT_TRUE(study.timeOutLink.IsEmpty());
        EXPECT_FALSE(page.IsItemChecked(15));
        Toggle(page, 12, true);
        // Box 15 was unchecked by the Apply without a limit; turning the limit back on checks it
        // again.
        EXPECT_TRUE(page.IsItemChecked(15));
        page.SetItemText(13, "-4");
        Choose(page, 9, 0);
        EXPECT_TRUE(Visible(page, 10));
        // The index refers to the pickable skins. In the full list, 1 would be "Sans image".
        page.ChooseSkin(1);
        sheet.PressButton(ID_APPLY_NOW);
        EXPECT_EQ(PageText(form.skinName), "Vert");
        EXPECT_EQ(study.timeOutSeconds, 0);
        EXPECT_EQ(PageText(page.GetItemText(18)), "Action définie à la publication");
    });
}

TEST_F(FormPagesTest, WizardTypeFixesKindNameAndScannerReading)
{
    struct Case
    {
        int button;
        int kind;
        const char* name;
        bool scanner;
    };
    // Button 3 comes last on purpose: the check after the loop expects a new type page to start on
    // it.
    const Case cases[] = {{4, 4, "Scanner", true}, {6, 5, "Internet", false}, {3, 4, "Papier", false}};
    NewForm(4).names.Add("Scanner"); // a sheet already named so
    SetLanguageText(study.sheets->GetAt(0)->names, "Scanner");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sheet& form = NewForm(0);
        FormTypePage type(form);
        FormStylePage style(form, setup);
        DrivenPropSheet wizard;
        wizard.SetWizardMode();
        wizard.AddPage(&type);
        wizard.AddPage(&style);
        wizard.check = [&] {
            type.CheckRadio(3, 7, c.button);
            Click(type, c.button);
            // The explanation of each choice has the button's number plus 5, so button 4 shows
            // control 9.
            EXPECT_TRUE(Visible(type, c.button + 5));
            // Leaving the type page by Next is what stores the choice. The wizard is cancelled
            // right afterwards, yet the form keeps its kind, name and scanner flag. The style page
            // is there to give Next a page to go to.
            wizard.PressButton(ID_WIZNEXT);
        };
        (void)wizard.DoModal(nullptr);
        EXPECT_EQ(form.kind, c.kind);
        EXPECT_EQ(form.scanner, c.scanner);
        // "Scanner" is already taken by the first sheet, so the new form gets a number after the
        // name; the two other names are free.
        const std::string expected = c.button == 4 ? "Scanner1" : c.name;
        EXPECT_EQ(PageText(form.GetNameText()), expected);
        EXPECT_EQ(FormTypePage::GetLastChoice(), c.button);
    }
    // The next wizard of the run starts on the last choice.
    Sheet& form = NewForm(0);
    FormTypePage type(form);
    Run(type, [&](DrivenPropSheet&) { EXPECT_EQ(type.GetCheckedButton(3, 7), 3); });
}

TEST_F(FormPagesTest, WizardStyleSelectsQuestionsButSystemVariables)
{
    // A question given a system kind is still listed, but it does not start selected, unlike the
    // ordinary Q1.
    Add(TypeCode, "CLE")->SetSystemKind(2);
    Add(TypeClosed, "Q1", "a;b");
    Sheet& form = NewForm(5);
    form.autoformat7 = 0;
    FormStylePage style(form, setup);
    Run(style, [&](DrivenPropSheet&) {
        ASSERT_EQ(style.GetListedQuestions().size(), 2u);
        EXPECT_FALSE(style.IsQuestionSelected(0));
        EXPECT_TRUE(style.IsQuestionSelected(1));
        EXPECT_FALSE(style.IsItemChecked(17));
        Toggle(style, 17, true);
        Toggle(style, 16, false);
    });
    // Box 17 sets autoformat7 and box 16 autoformat8. No Apply was pressed, so these values were
    // written when the boxes were toggled.
    EXPECT_EQ(form.autoformat7, 1);
    EXPECT_EQ(form.autoformat8, 0);
}

TEST_F(FormPagesTest, WizardStyleOfSystemVariablesOnlySelectsNothing)
{
    Add(TypeCode, "CLE")->SetSystemKind(2);
    Add(TypeDate, "DATE")->SetSystemKind(3);
    Sheet& form = NewForm(5);
    FormStylePage style(form, setup);
    Run(style, [&](DrivenPropSheet&) { EXPECT_TRUE(style.GetSelectedQuestions().empty()); });
}

namespace
{

// The sheet property dialog as a record of the pages it was opened on.
class StylePageSheetDialogs : public ViewSheetDialogs
{
public:
    bool AskDuplicate(Sheet&, String&, int&) override { return false; }
    // Records the request and returns the page asked for, as if the user had closed the dialog
    // there. Nothing modal opens inside the page under test.
    int RunSheetProperties(Sheet& sheet, int page) override
    {
        opened.push_back({&sheet, page});
        return page;
    }
    String AskOpenFile(const String&, const String&) override { return String(); }
    void ImportSheets(Study&, Sheet&, bool) override {}
    bool EditNewInput(Sheet&) override { return false; }
    void EditQuestionStyle(Sheet& sheet) override { styled.push_back(&sheet); }
    bool EditFont(FontValues&) override { return false; }
    // The pointers only identify the sheets and own nothing; the tests compare them with the
    // address of their form.
    std::vector<std::pair<Sheet*, int>> opened;
    std::vector<Sheet*> styled;
};

} // namespace

TEST_F(FormPagesTest, StylePagesPageButtonOpensTheSheetPropertiesOnThePage)
{
    StylePageSheetDialogs dialogs;
    ScopedService<ViewSheetDialogs> dialogsService{&dialogs};
    Sheet& form = NewForm(5);
    FormStylePage style(form, setup);
    // Button 8 must ask for the properties of this very form on page 1, and must not open the
    // question style dialog.
    Run(style, [&](DrivenPropSheet&) { Click(style, 8); });
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0].first, &form);
    EXPECT_EQ(dialogs.opened[0].second, 1);
    EXPECT_TRUE(dialogs.styled.empty());
}

TEST_F(FormPagesTest, StylePagesFormatButtonOpensTheQuestionStyleOfTheForm)
{
    StylePageSheetDialogs dialogs;
    ScopedService<ViewSheetDialogs> dialogsService{&dialogs};
    Sheet& form = NewForm(5);
    FormStylePage style(form, setup);
    // The counterpart of the previous test: button 6 reaches the question style and leaves the
    // sheet properties closed.
    Run(style, [&](DrivenPropSheet&) { Click(style, 6); });
    ASSERT_EQ(dialogs.styled.size(), 1u);
    EXPECT_EQ(dialogs.styled[0], &form);
    EXPECT_TRUE(dialogs.opened.empty());
}
