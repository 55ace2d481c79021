/*
 * Checks which style the style dialog proposes for a sheet, what it shows for the sheet's kind,
 * and what it remembers after OK or Cancel. Styles live in a process-wide list, to which the tests
 * add them in the order that fixes their indexes. Each dialog runs modally on a headless display,
 * where a callback works its controls before the closing button is pressed. The remembered check
 * boxes and style names outlive a dialog, so the order in which dialogs are opened within a test
 * matters.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "dialogs/study/sheets/SelectStyleDialog.h"
#include "dialogs/study/insertion/ViewStyleChoice.h"
#include "dialogs/study/sheets/StylesDialog.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "sheets/Sheet.h"
#include "sheets/SheetServices.h"
#include "sheets/making/SheetStyles.h"
#include "study/LanguageTexts.h"
#include "SuiteResources.h"
#include "tests/support/PlainStudySettings.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/window/ControlFunctions.h"

#include <memory>
#include <string>

namespace {

using dialogtest::Driven;
using dialogtest::IsShown;

// Fixed answers for the settings service; a new form number is dropped, so no test can change what
// the next one reads.
class SelectStyleSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 90; }
};

std::string SelectStyleUtf8(const String& text) { return text.ToUTF8().GetText(); }

// Gives the index of the line chosen in the style combo, or -1 when none is.
int SelectStyleComboChoice(Window& w)
{
    return static_cast<int>(platform::SendMessage(w.GetItem(3).GetHandle(), platform::CB_GETCURSEL, 0, 0));
}

// CB_SETCURSEL does not notify the dialog, so the selection change is sent separately, as a user's
// choice would do.
void SelectStyleChoose(Window& w, int n)
{
    (void)platform::SendMessage(w.GetItem(3).GetHandle(), platform::CB_SETCURSEL, n, 0);
    Driven<SelectStyleDialog>::Click(w, 3, platform::CBN_SELCHANGE);
}

class SelectStyleDialogTest : public ::testing::Test
{
protected:
    // A failed ASSERT here skips the test's body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        GetSheetStyles().DeleteAll();
        // Both checks start as true, so a test can see that unchecking one changes it and leaves
        // the other alone.
        SelectStyleDialog::RememberedPlace() = true;
        SelectStyleDialog::RememberedOrganise() = true;
    }
    void TearDown() override
    {
        // The list outlives the fixture; a style left in it would shift the indexes the next test
        // counts on.
        GetSheetStyles().DeleteAll();
        platform::SetMessageBoxEcho(true);
        StopDrawingObjects();
    }
    // The list owns the new style. The returned pointer is for comparing and must not be used
    // after DeleteAll.
    static Sheet* AddStyle(int kind, const char* name, const char* description)
    {
        Sheet* style = GetSheetStyles().Add(std::make_unique<Sheet>(nullptr));
        style->kind = kind;
        SetLanguageText(style->names, Literal(name));
        style->commentary = Literal(description);
        return style;
    }

    PlainStudySettings studySettings;
    ScopedService<StudySettings> studyService{&studySettings};
    SelectStyleSheetSettings settings;
    ScopedService<SheetSettings> settingsService{&settings};
};

} // namespace

// Indexes count only the styles of the sheet's kind: with "Page" of kind 0 added first, "Style
// standard" is still 0, then "Sombre" is 1 and "Clair" 2.
TEST_F(SelectStyleDialogTest, CurrentIndexIsTheNamedStyleElseTheSecondOrTheFirst)
{
    Sheet sheet(nullptr);
    sheet.kind = 2;
    EXPECT_EQ(SelectStyleDialog::CurrentStyleIndex(sheet), -1) << "no style of the kind";
    AddStyle(0, "Page", "");
    AddStyle(2, "Style standard", "");
    EXPECT_EQ(SelectStyleDialog::CurrentStyleIndex(sheet), 0) << "one style";
    AddStyle(2, "Sombre", "");
    AddStyle(2, "Clair", "");
    EXPECT_EQ(SelectStyleDialog::CurrentStyleIndex(sheet), 1) << "unnamed: the second";
    sheet.styleName = Literal("Clair");
    EXPECT_EQ(SelectStyleDialog::CurrentStyleIndex(sheet), 2);
    // The name exists, but under kind 0, so the sheet is treated as unnamed and gets index 1
    // again.
    sheet.styleName = Literal("Page");
    EXPECT_EQ(SelectStyleDialog::CurrentStyleIndex(sheet), 1) << "a style of another kind is not current";
}

TEST_F(SelectStyleDialogTest, GraphSheetListsItsKindShowsDescriptionsAndRemembersTheOrganiseCheck)
{
    AddStyle(0, "Page", "");
    AddStyle(2, "Style standard", "Standard");
    Sheet* dark = AddStyle(2, "Sombre", "Fond noir");
    Sheet sheet(nullptr);
    sheet.kind = 2;
    sheet.styleName = Literal("Style standard");

    Driven<SelectStyleDialog> dialog(sheet);
    std::string caption, description;
    // Each start value is the opposite of what is expected, or differs from it, so the checks fail
    // if the callback never runs.
    int lines = 0, first = -1;
    bool placeShown = true, organiseShown = false, descriptionShownFirst = true, descriptionShownSecond = false;
    dialog.step = [&](Window& w) {
        caption = SelectStyleUtf8(w.GetText());
        lines = static_cast<int>(platform::SendMessage(w.GetItem(3).GetHandle(), platform::CB_GETCOUNT, 0, 0));
        first = SelectStyleComboChoice(w);
        placeShown = IsShown(w, 5);
        organiseShown = IsShown(w, 6);
        descriptionShownFirst = IsShown(w, 4);
        SelectStyleChoose(w, 1);
        descriptionShownSecond = IsShown(w, 4);
        description = SelectStyleUtf8(w.GetItemText(4));
        w.CheckItem(6, false);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(caption, "Appliquer un style de graphe");
    EXPECT_EQ(lines, 2) << "only the graph styles";
    EXPECT_EQ(first, 0) << "the sheet's own style";
    EXPECT_FALSE(placeShown);
    EXPECT_TRUE(organiseShown);
    // This style does have a description, "Standard", so the field is hidden by choice and not for
    // want of a text.
    EXPECT_FALSE(descriptionShownFirst) << "the built-in style shows no description";
    EXPECT_TRUE(descriptionShownSecond);
    EXPECT_EQ(description, "Fond noir");
    EXPECT_EQ(dialog.GetStyle(), dark);
    EXPECT_FALSE(SelectStyleDialog::RememberedOrganise());
    EXPECT_TRUE(SelectStyleDialog::RememberedPlace());
}

TEST_F(SelectStyleDialogTest, PageSheetShowsThePlaceCheckAndOkWithoutStyleIsCancel)
{
    Sheet sheet(nullptr);
    sheet.kind = 0;
    Driven<SelectStyleDialog> empty(sheet);
    bool placeShown = false, organiseShown = true;
    std::string caption;
    empty.step = [&](Window& w) {
        caption = SelectStyleUtf8(w.GetText());
        placeShown = IsShown(w, 5);
        organiseShown = IsShown(w, 6);
        // Unchecked before an OK that finds no style to apply; the choice is remembered all the
        // same, and the next dialog relies on it.
        w.CheckItem(5, false);
    };
    EXPECT_EQ(empty.DoModal(nullptr), platform::IDCANCEL) << "no style of the kind: OK ends as Cancel";
    EXPECT_EQ(caption, "Appliquer un style de feuille");
    EXPECT_TRUE(placeShown);
    EXPECT_FALSE(organiseShown);
    EXPECT_EQ(empty.GetStyle(), nullptr);

    Sheet* standard = AddStyle(0, "Style standard", "");
    Driven<SelectStyleDialog> cancelled(sheet);
    cancelled.press = platform::IDCANCEL;
    cancelled.step = [](Window& w) { w.CheckItem(5, true); };
    EXPECT_EQ(cancelled.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_FALSE(SelectStyleDialog::RememberedPlace()) << "the OK without a style remembered it; Cancel does not";
    // No callback is needed: the only style of the kind is already selected, so a plain OK takes
    // it.
    Driven<SelectStyleDialog> chosen(sheet);
    EXPECT_EQ(chosen.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(chosen.GetStyle(), standard);
}

// A style chosen in either style dialog becomes the current style of its
// kind, the one the new-view pages then propose.
TEST_F(SelectStyleDialogTest, TheChosenStyleIsTheCurrentOneOfItsKind)
{
    AddStyle(2, "Style standard", "");
    AddStyle(2, "Sombre", "");
    AddStyle(2, "Clair", "");
    Sheet sheet(nullptr);
    sheet.kind = 2;
    // SetUp does not reset this remembered name, so the test clears it before and after.
    ViewStyleChoice::Remembered(2) = String();
    Driven<SelectStyleDialog> apply(sheet);
    // Both dialogs end with Cancel, which shows that the choice is remembered when the selection
    // changes and not when OK is pressed.
    apply.press = platform::IDCANCEL;
    apply.step = [](Window& w) { SelectStyleChoose(w, 2); };
    (void)apply.DoModal(nullptr);
    EXPECT_EQ(SelectStyleUtf8(ViewStyleChoice::Remembered(2)), "Clair");
    Driven<StylesDialog> define(sheet);
    define.press = platform::IDCANCEL;
    define.step = [](Window& w) {
        w.SetListSelection(11, 1);
        Driven<StylesDialog>::Click(w, 11, platform::LBN_SELCHANGE);
    };
    (void)define.DoModal(nullptr);
    EXPECT_EQ(SelectStyleUtf8(ViewStyleChoice::Remembered(2)), "Sombre");
    ViewStyleChoice::Remembered(2) = String();
}
