/*
 * Runs the copy, manager and import dialogs for sheets modally on a headless display and checks
 * what they leave behind. The fixture installs fake settings and a fake shell as services and
 * gives two studies an empty sheet list each. A test adds sheets, sets a step that works the
 * controls while the dialog is up, calls DoModal, then reads names, kinds and order from the study
 * and the shown sheets from the shell. The list dialogs leave out the sheet of kind 4, so a line
 * number and a sheet's index in its study can differ.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "dialogs/study/sheets/SheetListDialogs.h"
#include "dialogs/study/sheets/SheetTickList.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "study/document/DocumentShell.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "study/StudyShellValues.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "tests/support/PlainStudySettings.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/window/ControlFunctions.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using dialogtest::Driven;
using dialogtest::IsShown;

class ListDialogsSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    // Dropping the number keeps GetLastFormNumber at 128 whatever a dialog stores.
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 90; }
};

// The shell's windows as a set of shown sheets.
class ListDialogsShell : public DocumentShell, public StudyShellValues
{
public:
    String GetAllowedStages() const override { return String(); }
    bool IsInterviewMode() const override { return false; }
    int TakePendingStartStage() override { return 0; }
    bool IsImportAllowed() const override { return true; }
    void SetPendingFormAction(int, int, int) override {}
    void ActivateStudyWindow(Study&) override {}
    void CloseStudyWindow(Study&) override {}
    bool IsStudyWindowActive(const Study&) const override { return false; }
    Sheet* GetActiveSheet() const override { return active; }
    bool IsSheetShown(const Sheet& sheet) const override { return shown.count(&sheet) > 0; }
    // Only the set changes. The active pointer keeps the last sheet given to ShowSheet, even after
    // that sheet is closed.
    void CloseSheetView(Sheet& sheet) override { shown.erase(&sheet); }
    void EnableEditing(bool) override {}
    void SetRememberedSheetType(int) override {}
    void ExpandExplorerGroups(bool, bool) override {}

    int GetSurveyOpenMode() const override { return 0; }
    bool IsRecomputeAsked() const override { return false; }
    void ClearRecomputeAsked() override {}
    String GetOfficeSetting() const override { return String(); }
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String&) const override { return XMLAttributes(); }
    // Showing also makes the sheet active, so after several calls the active one is the last
    // shown. The import test relies on this order.
    void ShowSheet(Study&, Sheet& sheet) override
    {
        shown.insert(&sheet);
        active = &sheet;
    }

    // Held by address and not owned: the set only answers whether a given sheet was shown and
    // never reads through its pointers.
    std::set<const Sheet*> shown;
    Sheet* active = nullptr;
};

// The text is copied into the returned string before the temporary that ToUTF8 gives is destroyed,
// so callers may keep the result.
std::string ListUtf8(const String& text) { return text.ToUTF8().GetText(); }

// Sends the dialog the WM_COMMAND a control would send its parent: the id in the low word, the
// notification code in the high word, and the control's handle as the other parameter. For id 3
// and code 1 the first parameter is 0x00010003.
void ListNotify(Window& dialog, int id, unsigned code)
{
    (void)platform::SendMessage(dialog.GetHandle(), platform::WM_COMMAND,
                                platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(dialog.GetItem(id).GetHandle()));
}

// Setting a list box selection from code sends no notification in Win32, so the change is
// announced by hand; the dialog then gets the same message as after a user's click.
void ListChooseLine(Window& dialog, int line)
{
    dialog.SetListSelection(3, line);
    ListNotify(dialog, 3, platform::LBN_SELCHANGE);
}

bool ListEnabled(Window& dialog, int id) { return platform::IsWindowEnabled(dialog.GetItem(id).GetHandle()); }

class SheetListDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no dialog is opened
        // without its control classes.
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        // The log is shared by the process. Clearing it lets a test count only its own boxes, as
        // the import test does when it expects exactly one.
        platform::ClearMessageBoxLog();
        for (Study* study : {&study, &other})
        {
            study->database = std::make_unique<DBase>(File(""), String(""));
            study->sheets = std::make_unique<SheetList>(study);
        }
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        StopDrawingObjects();
    }
    // Adds a sheet at the end of the owner's list, which takes ownership, and returns a reference
    // for later checks. The reference is good only while the list keeps the sheet. The name is set
    // for the current language, the one Names reads back.
    static Sheet& NewSheet(Study& owner, int kind, const char* name)
    {
        Sheet* sheet = static_cast<SheetList&>(*owner.sheets).Add(std::make_unique<Sheet>(&owner));
        sheet->kind = kind;
        SetLanguageText(sheet->names, Literal(name));
        return *sheet;
    }
    static std::vector<std::string> Names(Study& owner)
    {
        std::vector<std::string> names;
        for (int i = 0; i < owner.sheets->GetCount(); ++i)
            names.push_back(ListUtf8(owner.sheets->GetAt(i)->GetNameInCurrentLanguage()));
        return names;
    }

    // The order of these members matters. The fakes come first because the services below keep
    // their addresses, and the studies come last so that they are built with the services in place
    // and destroyed before them. One shell object answers for both shell services.
    PlainStudySettings studySettings;
    ListDialogsSheetSettings sheetSettings;
    ListDialogsShell shell;
    ScopedService<StudySettings> studyService{&studySettings};
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    ScopedService<DocumentShell> shellService{&shell};
    ScopedService<StudyShellValues> valuesService{&shell};
    Study study;
    Study other;
};

} // namespace

TEST_F(SheetListDialogsTest, CopyDialogGivesTheTypedNameAndRemembersActivation)
{
    // The remembered choice outlives a dialog, so it is set here; otherwise the ticked box
    // expected below would depend on which tests ran before.
    SheetCopyDialog::RememberedActivation() = true;
    Driven<SheetCopyDialog> dialog(Literal("Ventes (copie)"));
    std::string shown;
    dialog.step = [&](Window& w) {
        shown = ListUtf8(w.GetItemText(3));
        EXPECT_TRUE(w.IsItemChecked(4));
        w.SetItemText(3, "Ventes 2");
        w.CheckItem(4, false);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(shown, "Ventes (copie)");
    EXPECT_EQ(ListUtf8(dialog.GetName()), "Ventes 2");
    EXPECT_FALSE(SheetCopyDialog::RememberedActivation());

    // The first dialog left the choice at false. This one ticks the box and is cancelled, so a
    // value of true afterwards could only come from Cancel storing it.
    Driven<SheetCopyDialog> cancelled(Literal("Autre"));
    cancelled.press = platform::IDCANCEL;
    cancelled.step = [](Window& w) { w.CheckItem(4, true); };
    EXPECT_EQ(cancelled.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_FALSE(SheetCopyDialog::RememberedActivation()) << "Cancel remembers nothing";
}

TEST_F(SheetListDialogsTest, ManagerAppliesNamesKindsTicksAndDeletionsOnlyOnOk)
{
    Sheet& first = NewSheet(study, 0, "Ventes");
    NewSheet(study, 4, "Saisie");
    Sheet& second = NewSheet(study, 1, "Bilan");
    Sheet& third = NewSheet(study, 0, "Achats");
    shell.ShowSheet(study, second);

    // Cancel: nothing reaches the study.
    Driven<SheetsDialog> cancelled(study, false);
    cancelled.press = platform::IDCANCEL;
    cancelled.step = [&](Window& w) {
        EXPECT_EQ(w.GetListSelection(3), 1) << "the active sheet's line";
        w.SetItemText(4, "Autre");
    };
    EXPECT_EQ(cancelled.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(Names(study), (std::vector<std::string>{"Ventes", "Saisie", "Bilan", "Achats"}));

    // Queued before DoModal, because a box opened during the modal run must find its answer ready.
    platform::QueueMessageBoxAnswer(platform::IDOK);
    Driven<SheetsDialog> dialog(study, false);
    dialog.step = [&](Window& w) {
        EXPECT_EQ(ListUtf8(w.GetText()), "Gestionnaire de vues");
        ASSERT_EQ(platform::SendMessage(w.GetItem(3).GetHandle(), platform::LB_GETCOUNT, 0, 0), 3);
        // The ticks start from what the shell shows, so only Bilan's line is ticked.
        EXPECT_TRUE(IsTickListLineTicked(w.GetItem(3).GetHandle(), 1));
        EXPECT_FALSE(ListEnabled(w, 6)) << "a shown line cannot be shown";
        EXPECT_TRUE(ListEnabled(w, 7));
        // Rename the first line to the third's name and make it a dashboard.
        ListChooseLine(w, 0);
        // Achats is still the name of a kind 0 sheet at this point. The clash is avoided by the
        // change to kind 1 that follows, as names are compared within a kind.
        w.SetItemText(4, "Achats");
        w.SetComboSelection(5, 1);
        ListNotify(w, 5, platform::CBN_SELCHANGE);
        // An empty name leaves the line as it was.
        ListChooseLine(w, 1);
        w.SetItemText(4, "");
        EXPECT_EQ(ListUtf8(GetListBoxText(w.GetItem(3).GetHandle(), 1)), "Bilan");
        // Unticks Bilan, the one shown line. With no tick left, OK closes Bilan and falls back on
        // showing the first line.
        Driven<SheetsDialog>::Click(w, 7);
        // Delete the last line: the new last one is selected.
        ListChooseLine(w, 2);
        Driven<SheetsDialog>::Click(w, 8);
        EXPECT_EQ(w.GetListSelection(3), 1);
        EXPECT_EQ(ListUtf8(w.GetItemText(4)), "Bilan");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(study.sheets->GetCount(), 3) << "the deleted view left the study";
    // With Achats gone the study holds the renamed first sheet, Saisie and Bilan, which puts Bilan
    // at index 2. The reference to the deleted sheet must not be read from here on.
    EXPECT_EQ(study.sheets->GetAt(2), &second);
    (void)third;
    EXPECT_EQ(first.kind, 1);
    EXPECT_EQ(ListUtf8(first.GetNameInCurrentLanguage()), "Achats") << "no other dashboard is named so";
    EXPECT_TRUE(shell.IsSheetShown(first)) << "nothing ticked: the first line is shown";
    EXPECT_FALSE(shell.IsSheetShown(second));
    EXPECT_EQ(study.sheets->GetAt(1)->kind, 4) << "the forms are not touched";
}

TEST_F(SheetListDialogsTest, ManagerMovesLinesUpAndDownAndTheStudyTakesTheOrderOnOk)
{
    NewSheet(study, 0, "Ventes");
    NewSheet(study, 4, "Saisie");
    NewSheet(study, 1, "Bilan");
    NewSheet(study, 0, "Achats");
    shell.ShowSheet(study, *study.sheets->GetAt(0));
    // Runs the same moves each time and ends with the given button, so the two calls differ only
    // in whether the new order is kept.
    const auto moved = [&](int button) {
        Driven<SheetsDialog> dialog(study, false);
        dialog.press = platform::IDCANCEL;
        dialog.step = [&](Window& w) {
            ListChooseLine(w, 0);
            EXPECT_FALSE(ListEnabled(w, 9)) << "the first line cannot go up";
            EXPECT_TRUE(IsShown(w, 9));
            Driven<SheetsDialog>::Click(w, 10);
            EXPECT_EQ(w.GetListSelection(3), 1) << "the moved line stays selected";
            ListChooseLine(w, 2);
            EXPECT_FALSE(ListEnabled(w, 10)) << "the last line cannot go down";
            Driven<SheetsDialog>::Click(w, 9);
            // This click ends the dialog. The press value above is IDCANCEL in both runs, yet the
            // IDOK run still applies the order.
            Driven<SheetsDialog>::Click(w, button);
        };
        (void)dialog.DoModal(nullptr);
    };
    moved(platform::IDCANCEL);
    EXPECT_EQ(Names(study), (std::vector<std::string>{"Ventes", "Saisie", "Bilan", "Achats"})) << "cancel keeps the order";
    moved(platform::IDOK);
    // Bilan, Ventes, Achats became Bilan, Achats, Ventes; the form keeps its place.
    EXPECT_EQ(Names(study), (std::vector<std::string>{"Bilan", "Saisie", "Achats", "Ventes"}));
}

TEST_F(SheetListDialogsTest, ImportCopiesTickedSheetsWithSteppedNamesAndOpensThem)
{
    NewSheet(study, 0, "Ventes");
    NewSheet(study, 1, "Bilan");
    NewSheet(other, 0, "Ventes");
    NewSheet(other, 4, "Saisie");
    NewSheet(other, 1, "Ventes");
    Sheet& source = NewSheet(other, 0, "Stocks");
    source.paper = 11;

    Driven<SheetsImportDialog> dialog(other, study, false);
    dialog.step = [&](Window& w) {
        EXPECT_EQ(ListUtf8(w.GetText()), "Importer une vue");
        ASSERT_EQ(platform::SendMessage(w.GetItem(3).GetHandle(), platform::LB_GETCOUNT, 0, 0), 3);
        // The three lines are Ventes of kind 0, Ventes of kind 1 and Stocks. A double click
        // toggles the tick, so all three are ticked after the loop.
        for (int line : {0, 1, 2})
        {
            EXPECT_FALSE(IsTickListLineTicked(w.GetItem(3).GetHandle(), line)) << "none ticked at first";
            w.SetListSelection(3, line);
            ListNotify(w, 3, platform::LBN_DBLCLK);
        }
        // A second double click unticks Stocks, which leaves two sheets to import.
        w.SetListSelection(3, 2);
        ListNotify(w, 3, platform::LBN_DBLCLK);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    const std::vector<std::string> names = Names(study);
    ASSERT_EQ(names.size(), 4u);
    // The study already has a Ventes of kind 0, so the imported one gets another name. The second
    // keeps its name because the study's only kind 1 sheet is Bilan.
    EXPECT_NE(names[2], "Ventes") << "a view of the same kind has the name";
    EXPECT_EQ(names[3], "Ventes") << "a dashboard of another kind does not clash";
    Sheet* last = study.sheets->GetAt(3);
    EXPECT_EQ(last->kind, 1);
    EXPECT_TRUE(shell.IsSheetShown(*study.sheets->GetAt(2)));
    EXPECT_EQ(shell.active, last) << "the last one imported is current";
    // Index 2 in the source is the Ventes of kind 1 that was copied: the copy must have an
    // identifier of its own.
    EXPECT_NE(last->identifier, other.sheets->GetAt(2)->identifier);
    EXPECT_EQ(other.sheets->GetCount(), 4) << "the source is unchanged";

    Study empty;
    empty.sheets = std::make_unique<SheetList>(&empty);
    // A source with no sheets opens no window: the user gets one message box, the result is
    // IDCANCEL, and the target keeps its four sheets.
    Driven<SheetsImportDialog> none(empty, study, true);
    EXPECT_EQ(none.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_FALSE(none.shown);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(study.sheets->GetCount(), 4);
}
