/*
 * Drives the sheet dialogs without a screen and checks what they leave in the sheet, in their own
 * getters and in choices remembered between dialogs. The property sheet runs its step from a queue
 * of the headless display, the other dialogs run theirs at the end of their start-up; both then
 * press a button so that the modal call returns. A step acts as a user would, by changing a
 * control and sending the notification that goes with it. The fixture must first have registered
 * the controls, resources, display and services that the dialogs use.
 */
#include "DrivenDialog.h"

#include "core/Service.h"
#include "core/draw/ScreenUnits.h"
#include "dialogs/ExpandDialog.h"
#include "dialogs/InsertVariablesDialog.h"
#include "dialogs/SheetGeometryDialogs.h"
#include "shell/view/commands/ViewCommandTable.h"
#include "objects/Object.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/TableStyle.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "dialogs/SheetProperties.h"
#include "dialogs/SheetPropertyPages.h"
#include "forms/pages/FormPageServices.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/sys/PrinterPaper.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using dialogtest::IsShown;

class SheetDialogsSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    // The new number is discarded, so the last form number stays 128 whatever a dialog stores.
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 90; }
};

class SheetDialogsPageSettings : public FormPageSettings
{
public:
    std::vector<Skin> GetFormSkins() override { return {}; }
    bool UsesNumberedNames() const override { return false; }
    bool UsesNumberedTitles() const override { return false; }
};

class SheetDialogsResultsSetup : public ResultsSetup
{
public:
    // The leading "::" is needed: inside the class the plain name finds the member itself, which
    // would call itself without end. The same goes for the three functions below.
    String FormatLength(int length) const override { return ::FormatLength(length); }
    int ParseLength(const String& text) const override { return ::ParseLength(text); }
    String FormatPercent(double value, int decimals) const override { return ::FormatPercent(value, decimals); }
    double ParsePercent(const String& text) const override { return ::ParsePercent(text); }
    int GetPercentDecimals() const override { return 1; }
    int GetValueDecimals() const override { return 2; }
};

class SheetDialogsResultSettings : public ResultSettings
{
public:
    std::vector<TableStyle>& GetTableStyles() override { return styles; }
    const std::vector<std::uint32_t>& GetColourList() const override { return colours; }
    int GetPaletteCount() const override { return 0; }
    std::vector<std::uint32_t> GetPaletteColours(int) const override { return {}; }
    // Gives each index a colour of its own, for instance 0x100003 for index 3.
    std::uint32_t GetBuiltInColour(int index) const override { return static_cast<std::uint32_t>(0x100000 + index); }
    String GetLanguageCode() const override { return "FR"; }
    String FindMediaFile(const String&) const override { return String(); }

    std::vector<TableStyle> styles;
    std::vector<std::uint32_t> colours;
};

class SheetDialogsProfileMenu : public ConstraintProfileMenu
{
public:
    // Reports that no constraint was edited and leaves the profile as it is.
    bool EditConstraint(Profile&, Survey*, Study&, Sheet&, const platform::Point&) override { return false; }
};

// Runs the step inside the property sheet's modal loop, then presses the button.
class SteppedSheetProperties : public SheetProperties
{
public:
    using SheetProperties::SheetProperties;
    // May be left empty; the button is pressed all the same.
    std::function<void(PropSheet&)> step;
    unsigned button = platform::IDOK;
    std::string title;

protected:
    int RunSheet(PropSheet& propertySheet) override
    {
        // The step has to be queued before DoModal, which returns only once the sheet is closed.
        // The reference to the sheet stays valid because the step runs during this call. The cast
        // relies on SetUp having installed a HeadlessDisplay.
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([this, &propertySheet] {
            // Read while the sheet is open, so that tests can compare the title after Run has
            // returned.
            title = propertySheet.GetText().ToUTF8().GetText();
            if (step)
                step(propertySheet);
            propertySheet.PressButton(button);
        });
        return static_cast<int>(propertySheet.DoModal(nullptr));
    }
};

// Wraps the page that is active at the moment of the call, so a step that changes pages has to ask
// again.
Window SheetPageOf(PropSheet& sheet) { return Window(sheet.GetActivePage()->GetHandle()); }

// Sends what a control sends its parent: the id in the low word, the code in the high word and the
// control's handle as the last parameter.
void SheetNotify(Window page, int id, unsigned code)
{
    (void)platform::SendMessage(page.GetHandle(), platform::WM_COMMAND, platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(page.GetItem(id).GetHandle()));
}

void SheetChoose(Window page, int id, int index)
{
    // As in Windows, a selection made by the program sends no notification, so the page has to be
    // told separately for its handler to run.
    page.SetComboSelection(id, index);
    SheetNotify(page, id, platform::CBN_SELCHANGE);
}

void SheetPress(Window page, int id, bool check)
{
    // The new state is set before the click is reported, so that the page's handler finds it when
    // it reads the box.
    page.CheckItem(id, check);
    SheetNotify(page, id, platform::BN_CLICKED);
}

std::string SheetUtf8(const String& text) { return text.ToUTF8().GetText(); }

class SheetDialogsTest : public ::testing::Test
{
protected:
    // Builds the process-wide state first and the study last. The message box log is emptied so
    // that the counts checked in a test start from zero, whatever ran before.
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        study.database = std::make_unique<DBase>(File(""), String(""));
        study.sheets = std::make_unique<SheetList>(&study);
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        StopDrawingObjects();
    }
    // The cast holds because SetUp puts a SheetList there.
    SheetList& List() { return static_cast<SheetList&>(*study.sheets); }
    // The list takes ownership of the new sheet; the reference returned is good for as long as the
    // list keeps it.
    Sheet& NewSheet(int kind, const char* name)
    {
        Sheet* sheet = List().Add(std::make_unique<Sheet>(&study));
        sheet->kind = kind;
        SetLanguageText(sheet->names, Literal(name));
        return *sheet;
    }

    // The order of these members matters. Each service is declared after the object it points to
    // and so goes away before it, and the study, declared last, is destroyed first, while the
    // services are still in place.
    PlainStudySettings studySettings;
    SheetDialogsSheetSettings sheetSettings;
    SheetDialogsPageSettings pageSettings;
    SheetDialogsProfileMenu profileMenu;
    SheetDialogsResultsSetup resultsSetup;
    ScopedService<ResultsSetup> resultsService{&resultsSetup};
    SheetDialogsResultSettings resultSettings;
    ScopedService<ResultSettings> resultSettingsService{&resultSettings};
    DrawnObjectRoles roles;
    ScopedService<SheetObjectRoles> rolesService{&roles};
    ScopedService<StudySettings> studyService{&studySettings};
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    ScopedService<FormPageSettings> pageService{&pageSettings};
    ScopedService<ConstraintProfileMenu> menuService{&profileMenu};
    Study study;
};

} // namespace

TEST_F(SheetDialogsTest, PropertiesOfAViewOrAFormHaveTheirTitleAndPagesWithoutApply)
{
    struct Case
    {
        int kind;
        const char* title;
        int pages;
    };
    // Kinds 0 and 2 get the title and three pages of a view, kinds 4 and 5 the title and five
    // pages of a form.
    const Case cases[] = {{0, "Propriétés de la vue", 3}, {2, "Propriétés de la vue", 3},
                          {4, "Propriétés du formulaire", 5}, {5, "Propriétés du formulaire", 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Sheet& sheet = NewSheet(c.kind, "Feuille");
        int pages = 0;
        bool applyShown = true;
        // The last argument is the page shown first: 0 is the name page, 1 the size page and 2 the
        // rules page.
        SteppedSheetProperties properties(&List(), sheet, 1);
        properties.button = platform::IDCANCEL;
        properties.step = [&](PropSheet& w) {
            pages = w.GetPageCount();
            applyShown = IsShown(w, static_cast<int>(platform::ID_APPLY_NOW));
            // Moves to the last page, index 2 or 4. Both differ from the starting page 1, so the
            // check after closing shows that the change was followed, even on Cancel.
            ASSERT_TRUE(w.SetActivePage(c.pages - 1));
        };
        EXPECT_EQ(properties.Run(), platform::IDCANCEL);
        EXPECT_EQ(properties.title, c.title);
        EXPECT_EQ(pages, c.pages);
        EXPECT_FALSE(applyShown);
        EXPECT_EQ(properties.GetActivePage(), c.pages - 1) << "the page active at closing";
        EXPECT_EQ(SheetProperties::PageCount(sheet), c.pages);
    }
}

TEST_F(SheetDialogsTest, NamePageRenamesUniquelyRefilesAndCancelChangesNothing)
{
    NewSheet(0, "Ventes");
    Sheet& other = NewSheet(1, "Bilan");
    // Puts the folder "Annuel" among the sheets of kind 1, where the renamed sheet is filed below.
    other.folder = "Annuel";
    Sheet& sheet = NewSheet(0, "Achats");
    SteppedSheetProperties cancelled(&List(), sheet, 0);
    cancelled.button = platform::IDCANCEL;
    cancelled.step = [](PropSheet& w) {
        Window page = SheetPageOf(w);
        page.SetItemText(3, "Autre");
    };
    (void)cancelled.Run();
    EXPECT_EQ(SheetUtf8(sheet.GetNameInCurrentLanguage()), "Achats");

    SteppedSheetProperties properties(&List(), sheet, 0);
    std::string shownName;
    bool subFolderShown = false;
    properties.step = [&](PropSheet& w) {
        Window page = SheetPageOf(w);
        shownName = SheetUtf8(page.GetItemText(3));
        subFolderShown = IsShown(page, 6);
        // This name is taken by a sheet of kind 0. The next line moves the sheet to kind 1, and
        // since names need to differ only within a kind, it is kept unchanged.
        page.SetItemText(3, "Ventes");
        SheetChoose(page, 4, 1);
        page.SetItemText(6, "Annuel");
    };
    EXPECT_EQ(properties.Run(), platform::IDOK);
    EXPECT_EQ(shownName, "Achats");
    EXPECT_TRUE(subFolderShown);
    EXPECT_EQ(sheet.kind, 1);
    EXPECT_EQ(SheetUtf8(sheet.folder), "Annuel");
    EXPECT_EQ(SheetUtf8(sheet.GetNameInCurrentLanguage()), "Ventes") << "no dashboard is named so";

    // Same kind as "Ventes": the name is stepped, the other keeps its own.
    Sheet& third = NewSheet(0, "Clients");
    SteppedSheetProperties clash(&List(), third, 0);
    clash.step = [](PropSheet& w) { SheetPageOf(w).SetItemText(3, "Ventes"); };
    (void)clash.Run();
    EXPECT_NE(SheetUtf8(third.GetNameInCurrentLanguage()), "Ventes");
    EXPECT_EQ(SheetUtf8(List().GetAt(0)->GetNameInCurrentLanguage()), "Ventes");

    // Without the list (the style pages), no sub-folder.
    SteppedSheetProperties alone(nullptr, third, 0);
    alone.button = platform::IDCANCEL;
    alone.step = [&](PropSheet& w) {
        Window page = SheetPageOf(w);
        subFolderShown = IsShown(page, 6);
    };
    (void)alone.Run();
    EXPECT_FALSE(subFolderShown);
}

TEST_F(SheetDialogsTest, SizePageSwitchesListsAndTypedSizesBecomeCustom)
{
    Sheet& sheet = NewSheet(0, "Vue");
    sheet.paper = 9;
    sheet.orientation = 1;
    int a4Width = 0;
    int a4Height = 0;
    // The dimensions of the starting paper, in tenths of a millimetre, to compare with what the
    // page holds after the switch to a screen size.
    GetPaperSize(9, 1, a4Width, a4Height);

    SheetSizePage* sizePage = nullptr;
    SteppedSheetProperties properties(&List(), sheet, 1);
    properties.step = [&](PropSheet& w) {
        sizePage = dynamic_cast<SheetSizePage*>(w.GetActivePage());
        // On failure this leaves only the step. The button is still pressed, so the sheet closes
        // and the test goes on.
        ASSERT_NE(sizePage, nullptr);
        Window page = SheetPageOf(w);
        EXPECT_TRUE(page.IsItemChecked(3)) << "A4 is a paper size";
        EXPECT_TRUE(IsShown(page, 10));
        // "Ecran": the custom screen size keeps A4's dimensions, in pixels.
        page.CheckRadio(3, 4, 4);
        // Checking the radio button only changes its look; this notification makes the page switch
        // from paper to screen sizes.
        SheetNotify(page, 4, platform::BN_CLICKED);
        EXPECT_EQ(sizePage->GetPaperCode(), 74);
        // The custom size is the last entry of the screen list, hence the count less one.
        EXPECT_EQ(page.GetComboSelection(5), static_cast<int>(SheetScreenSizes().size()) - 1);
        EXPECT_EQ(sizePage->GetWidth(), a4Width);
        // The page keeps its width in tenths of a millimetre while the box shows pixels, so the
        // expected text goes through the same conversion.
        EXPECT_EQ(SheetUtf8(page.GetItemText(6)), std::to_string(ScreenMmTenthsToPixelsX(a4Width)));
        EXPECT_FALSE(IsShown(page, 10)) << "no orientation for a screen";
        // A listed screen size, then a typed width: code 74, the height box as it was.
        SheetChoose(page, 5, 1);
        EXPECT_EQ(sizePage->GetPaperCode(), 71);
        const std::string height = SheetUtf8(page.GetItemText(8));
        EXPECT_EQ(SheetUtf8(page.GetItemText(6)), "800");
        // No notification is sent by hand here: an edit box reports a new text by itself, and the
        // page turns to the custom code at once.
        page.SetItemText(6, "700");
        EXPECT_EQ(sizePage->GetPaperCode(), 74);
        EXPECT_EQ(SheetUtf8(page.GetItemText(8)), height);
        EXPECT_EQ(page.GetComboSelection(5), static_cast<int>(SheetScreenSizes().size()) - 1);
        // No navigation bar hides the progress indicator.
        SheetChoose(page, 24, 2);
        EXPECT_FALSE(IsShown(page, 26));
        page.SetItemText(14, "2 cm");
    };
    // Set after the step is written but before Run, which is when the step is carried out.
    sheet.progress = 2;
    EXPECT_EQ(properties.Run(), platform::IDOK);
    EXPECT_EQ(sheet.paper, 74);
    // The typed 700 pixels are stored as tenths of a millimetre.
    EXPECT_EQ(sheet.width, ScreenPixelsToMmTenthsX(700));
    EXPECT_EQ(sheet.toolbar, 2);
    EXPECT_EQ(sheet.progress, 2) << "the hidden indicator keeps its value";
    // 2 cm are 20 mm, so 200 tenths.
    EXPECT_EQ(sheet.margins.left, 200);
}

TEST_F(SheetDialogsTest, RulesPageRefusesAnEmptyProfileAndStoresTheWeighting)
{
    studytest::AddQuestion(*study.database, TypeNumeric, "Poids");
    studytest::AddQuestion(*study.database, TypeClosed, "Sexe", "H;F");
    studytest::AddQuestion(*study.database, TypeNumeric, "Age");
    Sheet& sheet = NewSheet(0, "Vue");
    sheet.Rebind();
    sheet.weightingRounded = false;
    SteppedSheetProperties properties(&List(), sheet, 2);
    std::string weightingShown;
    properties.step = [&](PropSheet& w) {
        Window page = SheetPageOf(w);
        EXPECT_FALSE(page.IsItemChecked(7));
        EXPECT_FALSE(IsShown(page, 5)) << "no description while no profile";
        SheetPress(page, 3, true);
        EXPECT_TRUE(IsShown(page, 5));
        page.SetItemText(4, "Jeunes");
        EXPECT_EQ(SheetUtf8(page.GetItemText(5)), "Jeunes");
        SheetPress(page, 7, true);
        SheetChoose(page, 8, 1);
        weightingShown = SheetUtf8(page.GetItemText(8));
        SheetPress(page, 9, true);
    };
    EXPECT_EQ(properties.Run(), platform::IDOK);
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u) << "the incomplete filter is told";
    // The profile has a name but no constraint. OK tells the user once, switches the filter off,
    // keeps the name and still closes the sheet.
    EXPECT_EQ(sheet.profile.active, 0);
    EXPECT_EQ(SheetUtf8(GetLanguageText(sheet.profile.names, nullptr)), "Jeunes");
    EXPECT_EQ(SheetUtf8(sheet.weightingVariable), "Age");
    EXPECT_TRUE(sheet.weightingRounded);

    SteppedSheetProperties unweighted(&List(), sheet, 2);
    // Unchecking the weighting box empties the stored variable name; there is no separate flag to
    // reset.
    unweighted.step = [](PropSheet& w) { SheetPress(SheetPageOf(w), 7, false); };
    (void)unweighted.Run();
    EXPECT_TRUE(sheet.weightingVariable.IsEmpty());
}

TEST_F(SheetDialogsTest, AutomaticLegendGivesTheChosenCodesOneALine)
{
    struct Case
    {
        int kind;
        std::size_t fields;
    };
    for (const Case& c : {Case{0, 18}, Case{5, 15}})
    {
        Sheet& sheet = NewSheet(c.kind, "Vue");
        // The choice outlives the dialog, so it is reset for each case. Otherwise the second case
        // would find it already true from the first.
        ExpandDialog::RememberedInMask() = false;
        dialogtest::Driven<ExpandDialog> dialog(sheet);
        int lines = 0;
        dialog.step = [&](Window& w) {
            const platform::HWND list = w.GetItem(3).GetHandle();
            lines = static_cast<int>(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0));
            EXPECT_NE(std::string(GetListBoxText(list, 8).GetText()).find("\tVue"), std::string::npos) << "the view's name with its value";
            // The page number is the line before the last: 16 of 18 lines, or 13 of 15.
            const int page = lines - 2;
            // The lines are selected from the bottom up, yet the legend gives the date first: its
            // order is that of the list, not of the clicks.
            for (int line : {page, 0})
                (void)platform::SendMessage(list, platform::LB_SETSEL, 1, line);
            w.CheckItem(4, true);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        EXPECT_EQ(dialog.GetFields().size(), c.fields);
        EXPECT_EQ(lines, static_cast<int>(c.fields));
        EXPECT_EQ(SheetUtf8(dialog.GetText()), "[Date]\r\n[Page]");
        EXPECT_TRUE(ExpandDialog::RememberedInMask());
    }
    // The fields are known as soon as the dialog is constructed, without showing it. A sheet of
    // kind 4 is not offered "Objets".
    const std::vector<const char*> formFields = ExpandDialog(NewSheet(4, "F")).GetFields();
    for (const char* name : formFields)
        EXPECT_STRNE(name, "Objets");

    dialogtest::Driven<ExpandDialog> nothing(NewSheet(0, "Autre"));
    EXPECT_EQ(nothing.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(nothing.GetText().IsEmpty()) << "nothing chosen: no legend";
}

TEST_F(SheetDialogsTest, InsertedVariablesBecomeCardsAndPlacedOnesNeedConsent)
{
    RegisterResultCardKinds();
    RegisterDrawnObjectKinds();
    for (const char* name : {"Sexe", "Age", "Region"})
        studytest::AddQuestion(*study.database, TypeClosed, name, "A;B");
    Sheet& sheet = NewSheet(0, "Vue");
    sheet.Rebind();
    sheet.autoformat7 = 0;
    sheet.autoformat8 = 0;

    // Nothing chosen: the error, the dialog stays open; the options are written first.
    dialogtest::Driven<InsertVariablesDialog> empty(sheet, false);
    // The step clicks OK itself. As the dialog refuses and stays open, the driver then presses
    // this button to end it.
    empty.press = platform::IDCANCEL;
    empty.step = [](Window& w) {
        EXPECT_FALSE(w.IsItemChecked(11));
        w.CheckItem(11, true);
        dialogtest::Driven<InsertVariablesDialog>::Click(w, platform::IDOK);
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle()));
    };
    EXPECT_EQ(empty.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u);
    // The option was written by the refused OK, and the later Cancel does not take it back.
    EXPECT_EQ(sheet.autoformat7, 1);
    sheet.autoformat7 = 0;

    // Each call opens a fresh dialog, selects the given lines of the question list and presses OK.
    auto insert = [&](std::initializer_list<int> lines) {
        dialogtest::Driven<InsertVariablesDialog> dialog(sheet, false);
        dialog.step = [&](Window& w) {
            for (int line : lines)
                (void)platform::SendMessage(w.GetItem(5).GetHandle(), platform::LB_SETSEL, 1, line);
        };
        return dialog.DoModal(nullptr);
    };
    EXPECT_EQ(insert({0, 2}), platform::IDOK);
    EXPECT_EQ(sheet.CountObjects(KindVariableCard, false, true), 2);

    // The log still holds the error from the first dialog, so it is emptied to count only the
    // question asked next.
    platform::ClearMessageBoxLog();
    // The answer has to be queued beforehand, because the box opens and closes inside the modal
    // call. No keeps Sexe from getting a second card while Age is still added: 2 + 1 = 3.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_EQ(insert({0, 1}), platform::IDOK);
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u) << "asked once";
    EXPECT_EQ(sheet.CountObjects(KindVariableCard, false, true), 3) << "only the question not yet placed";
}

TEST_F(SheetDialogsTest, ZoomDialogStoresTheWantedModeNegatedForTheSwitch)
{
    Sheet& sheet = NewSheet(0, "Vue");
    sheet.zoom[0] = 2;
    sheet.zoom[1] = 75;
    struct Case
    {
        int radio;
        const char* percent;
        int mode;
        int stored;
    };
    // The second and third radio buttons store negative modes, -1 and -2, the first a positive 1.
    // The percentage may be typed with a space before its sign: "60 %" gives 60.
    const Case cases[] = {{3, "75%", 1, 75}, {4, "75%", -1, 75}, {5, "60 %", -2, 60}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.radio);
        // OK has written to this same sheet in the round before, so the starting state is restored
        // for each case.
        sheet.zoom[0] = 2;
        sheet.zoom[1] = 75;
        dialogtest::Driven<SheetZoomDialog> dialog(sheet);
        std::string shown;
        bool reductionChosen = false;
        dialog.step = [&](Window& w) {
            shown = SheetUtf8(w.GetItemText(6));
            reductionChosen = w.IsItemChecked(5);
            w.CheckRadio(3, 5, c.radio);
            w.SetItemText(6, c.percent);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        EXPECT_EQ(shown, "75%");
        EXPECT_TRUE(reductionChosen) << "a reduction to 75 shows as such";
        EXPECT_EQ(sheet.zoom[0], c.mode);
        EXPECT_EQ(sheet.zoom[1], c.stored);
    }
    dialogtest::Driven<SheetZoomDialog> cancelled(sheet);
    cancelled.press = platform::IDCANCEL;
    cancelled.step = [](Window& w) { w.CheckRadio(3, 5, 4); };
    // The last case left the mode at -2. The button checked in the step would store -1, so a
    // Cancel that wrote anything would show.
    const int before = sheet.zoom[0];
    (void)cancelled.DoModal(nullptr);
    EXPECT_EQ(sheet.zoom[0], before);
}

TEST_F(SheetDialogsTest, AlignDialogOffersADistributionOnlyOnAnAxisWithoutAlignment)
{
    Sheet& sheet = NewSheet(0, "Vue");
    dialogtest::Driven<SheetAlignDialog> dialog(sheet);
    dialog.step = [](Window& w) {
        EXPECT_EQ(w.GetComboSelection(15), 1) << "the page by default";
        EXPECT_EQ(platform::SendMessage(w.GetItem(15).GetHandle(), platform::CB_GETCOUNT, 0, 0), 2)
            << "no selection reference without a selection";
        EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(3).GetHandle()));
        w.CheckRadio(4, 7, 5);
        // CheckRadio alone does not run the dialog's handler, so the click is sent as well. It is
        // the handler that disables distribution 13 for the axis now aligned and leaves 14 open
        // for the other.
        dialogtest::Driven<SheetAlignDialog>::Click(w, 5);
        EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(13).GetHandle()));
        EXPECT_TRUE(platform::IsWindowEnabled(w.GetItem(14).GetHandle()));
        w.CheckRadio(12, 14, 14);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    // The choices are offsets within their radio groups: 5 - 4 = 1 for the alignment and 14 - 12 =
    // 2 for the distribution.
    EXPECT_EQ(dialog.GetChoice().horizontal, 1);
    EXPECT_EQ(dialog.GetChoice().vertical, 0);
    EXPECT_EQ(dialog.GetChoice().distribution, 2);
    EXPECT_EQ(dialog.GetChoice().reference, 1);
    EXPECT_FALSE(dialog.GetChoice().selectedOnly);

    // The width rules give the codes of the width commands; the choice is remembered.
    const int codes[] = {2, 3, 5, 4, 0, 1};
    for (int radio = 3; radio <= 8; ++radio)
        EXPECT_EQ(SheetResizeDialog::WidthCodeOf(radio), codes[radio - 3]);
    dialogtest::Driven<SheetResizeDialog> resize;
    resize.step = [](Window& w) {
        // The dialog opens with the remembered button checked, whatever it is at that time.
        EXPECT_TRUE(w.IsItemChecked(SheetResizeDialog::RememberedChoice()));
        w.CheckRadio(3, 8, 7);
    };
    EXPECT_EQ(resize.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(SheetResizeDialog::RememberedChoice(), 7);
    // Each of these ids must have an entry in the table of view commands.
    for (unsigned id : {35160u, 35164u, 35167u})
        EXPECT_NE(FindViewCommand(id), nullptr) << id;
}

TEST_F(SheetDialogsTest, SubstituteDialogRemembersTwoQuestionsOfTheSurvey)
{
    for (const char* name : {"Sexe", "Age", "Region"})
        studytest::AddQuestion(*study.database, TypeClosed, name, "A;B");
    // Both names are kept outside the dialog and are set before it is constructed. The first is
    // not in the survey, the second is its third question.
    SheetChangeVariableDialog::RememberedName(0) = "Absente";
    SheetChangeVariableDialog::RememberedName(1) = "Region";
    dialogtest::Driven<SheetChangeVariableDialog> dialog(study.database.get());
    // A combo box without a selection gives -1, so starting from -2 tells a step that never ran
    // from an empty selection.
    int first = -2;
    int second = -2;
    dialog.step = [&](Window& w) {
        first = w.GetComboSelection(3);
        second = w.GetComboSelection(4);
        // Only the first box is changed, to Age. The second keeps Region, and OK stores both names
        // again.
        w.SetComboSelection(3, 1);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(first, 0) << "a name the survey lacks gives its first question";
    EXPECT_EQ(second, 2);
    EXPECT_EQ(SheetUtf8(SheetChangeVariableDialog::RememberedName(0)), "Age");
    EXPECT_EQ(SheetUtf8(SheetChangeVariableDialog::RememberedName(1)), "Region");
    EXPECT_NE(FindViewCommand(35010), nullptr);
}
