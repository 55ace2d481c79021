#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/DrivenDialog.h"
#include "tests/dialogs/ListViewRows.h"

#include "core/Service.h"
#include "core/draw/ScreenUnits.h"
#include "dialogs/study/ExpandDialog.h"
#include "dialogs/study/insertion/InsertAnalysisDialogs.h"
#include "dialogs/study/insertion/InsertGroupDialog.h"
#include "dialogs/study/insertion/InsertTitlesDialog.h"
#include "dialogs/study/sheets/SheetArrangeDialogs.h"
#include "dialogs/study/sheets/SheetLayoutDialogs.h"
#include "objects/cards/variable/VariableObject.h"
#include "dialogs/study/insertion/InsertVariablesDialog.h"
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/group/GroupObject.h"
#include "sheets/groups/GroupCardServices.h"
#include "sheets/groups/GroupCards.h"
#include "dialogs/study/sheets/SheetGeometryDialogs.h"
#include "shell/view/commands/ViewCommandTable.h"
#include "objects/Object.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/formats/TableStyle.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "dialogs/study/sheets/SheetProperties.h"
#include "ui/draw/DC.h"
#include "platform/win/Menus.h"
#include "dialogs/study/sheets/SheetPropertyPages.h"
#include "forms/pages/FormPageServices.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "shell/explorer/ExplorerVariablesList.h"
#include "shell/settings/Setup.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/sys/PrinterPaper.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"
#include "shell/view/commands/ViewCommandTable.h"
#include "shell/view/commands/ViewKeys.h"
#include "tests/support/StaticColour.h"
#include "ui/sys/ShellServices.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <string>

namespace {

using dialogtest::IsShown;

class SheetDialogsProfileMenu : public ConstraintProfileMenu
{
public:
    bool EditConstraint(Profile&, Survey*, Study&, Sheet&, const platform::Point&) override { return false; }
};

// Runs the step inside the property sheet's modal loop, then presses the button.
class SteppedSheetProperties : public SheetProperties
{
public:
    using SheetProperties::SheetProperties;
    std::function<void(PropSheet&)> step;
    unsigned button = platform::IDOK;
    std::string title;

protected:
    int RunSheet(PropSheet& propertySheet) override
    {
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([this, &propertySheet] {
            title = propertySheet.GetText().ToUTF8().GetText();
            if (step)
                step(propertySheet);
            propertySheet.PressButton(button);
        });
        return static_cast<int>(propertySheet.DoModal(nullptr));
    }
};

Window SheetPageOf(PropSheet& sheet) { return Window(sheet.GetActivePage()->GetHandle()); }

void SheetNotify(Window page, int id, unsigned code)
{
    (void)platform::SendMessage(page.GetHandle(), platform::WM_COMMAND, platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(page.GetItem(id).GetHandle()));
}

void SheetChoose(Window page, int id, int index)
{
    page.SetComboSelection(id, index);
    SheetNotify(page, id, platform::CBN_SELCHANGE);
}

void SheetPress(Window page, int id, bool check)
{
    page.CheckItem(id, check);
    SheetNotify(page, id, platform::BN_CLICKED);
}

std::string SheetUtf8(const String& text) { return text.ToUTF8().GetText(); }

class SheetDialogsTest : public ::testing::Test
{
protected:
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
        // The insertion dialogs' lists start on every variable.
        ExplorerVariablesList::RememberedFilter() = ExplorerVariablesList::AllVariables;
        study.database = std::make_unique<DBase>(File(""), String(""));
        study.sheets = std::make_unique<SheetList>(&study);
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        StopDrawingObjects();
    }
    SheetList& List() { return static_cast<SheetList&>(*study.sheets); }
    Sheet& NewSheet(int kind, const char* name)
    {
        Sheet* sheet = List().Add(std::make_unique<Sheet>(&study));
        sheet->kind = kind;
        SetLanguageText(sheet->names, Literal(name));
        return *sheet;
    }

    PlainStudySettings studySettings;
    dialogtest::PlainSheetSettings sheetSettings;
    dialogtest::PlainPageSettings pageSettings;
    SheetDialogsProfileMenu profileMenu;
    dialogtest::PlainResultsSetup resultsSetup;
    ScopedService<ResultsSetup> resultsService{&resultsSetup};
    dialogtest::PlainResultSettings resultSettings;
    ScopedService<ResultSettings> resultSettingsService{&resultSettings};
    DrawnObjectRoles roles;
    ScopedService<SheetObjectRoles> rolesService{&roles};
    ScopedService<StudySettings> studyService{&studySettings};
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    ScopedService<FormPageSettings> pageService{&pageSettings};
    ScopedService<ConstraintProfileMenu> menuService{&profileMenu};
    ::Setup setup;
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
    const Case cases[] = {{0, "Propriétés de la vue", 3}, {2, "Propriétés de la vue", 3},
                          {4, "Propriétés du formulaire", 5}, {5, "Propriétés du formulaire", 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Sheet& sheet = NewSheet(c.kind, "Feuille");
        int pages = 0;
        bool applyShown = true;
        SteppedSheetProperties properties(&List(), sheet, 1);
        properties.button = platform::IDCANCEL;
        properties.step = [&](PropSheet& w) {
            pages = w.GetPageCount();
            applyShown = IsShown(w, static_cast<int>(platform::ID_APPLY_NOW));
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
    GetPaperSize(9, 1, a4Width, a4Height);

    SheetSizePage* sizePage = nullptr;
    SteppedSheetProperties properties(&List(), sheet, 1);
    properties.step = [&](PropSheet& w) {
        sizePage = dynamic_cast<SheetSizePage*>(w.GetActivePage());
        ASSERT_NE(sizePage, nullptr);
        Window page = SheetPageOf(w);
        EXPECT_TRUE(page.IsItemChecked(3)) << "A4 is a paper size";
        EXPECT_TRUE(IsShown(page, 10));
        // "Ecran": the custom screen size keeps A4's dimensions, in pixels.
        page.CheckRadio(3, 4, 4);
        SheetNotify(page, 4, platform::BN_CLICKED);
        EXPECT_EQ(sizePage->GetPaperCode(), 74);
        EXPECT_EQ(page.GetComboSelection(5), static_cast<int>(SheetScreenSizes().size()) - 1);
        EXPECT_EQ(sizePage->GetWidth(), a4Width);
        EXPECT_EQ(SheetUtf8(page.GetItemText(6)), std::to_string(ScreenMmTenthsToPixelsX(a4Width)));
        EXPECT_FALSE(IsShown(page, 10)) << "no orientation for a screen";
        // A listed screen size, then a typed width: code 74, the height box as it was.
        SheetChoose(page, 5, 1);
        EXPECT_EQ(sizePage->GetPaperCode(), 71);
        const std::string height = SheetUtf8(page.GetItemText(8));
        EXPECT_EQ(SheetUtf8(page.GetItemText(6)), "800");
        page.SetItemText(6, "700");
        EXPECT_EQ(sizePage->GetPaperCode(), 74);
        EXPECT_EQ(SheetUtf8(page.GetItemText(8)), height);
        EXPECT_EQ(page.GetComboSelection(5), static_cast<int>(SheetScreenSizes().size()) - 1);
        // No navigation bar hides the progress indicator.
        SheetChoose(page, 24, 2);
        EXPECT_FALSE(IsShown(page, 26));
        page.SetItemText(14, "2 cm");
    };
    sheet.progress = 2;
    EXPECT_EQ(properties.Run(), platform::IDOK);
    EXPECT_EQ(sheet.paper, 74);
    EXPECT_EQ(sheet.width, ScreenPixelsToMmTenthsX(700));
    EXPECT_EQ(sheet.toolbar, 2);
    EXPECT_EQ(sheet.progress, 2) << "the hidden indicator keeps its value";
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
    EXPECT_EQ(sheet.profile.active, 0);
    EXPECT_EQ(SheetUtf8(GetLanguageText(sheet.profile.names, nullptr)), "Jeunes");
    EXPECT_EQ(SheetUtf8(sheet.weightingVariable), "Age");
    EXPECT_TRUE(sheet.weightingRounded);

    SteppedSheetProperties unweighted(&List(), sheet, 2);
    unweighted.step = [](PropSheet& w) { SheetPress(SheetPageOf(w), 7, false); };
    (void)unweighted.Run();
    EXPECT_TRUE(sheet.weightingVariable.IsEmpty());
}

// "Modifier" of the view's profile is the profile menu under the button: a
// category chosen there becomes the rule, shown at once.
TEST_F(SheetDialogsTest, RulesPageModifiesTheProfileThroughTheProfileMenu)
{
    studytest::AddQuestion(*study.database, TypeNumeric, "Poids");
    studytest::AddQuestion(*study.database, TypeClosed, "Sexe", "H;F");
    Sheet& sheet = NewSheet(0, "Vue");
    sheet.Rebind();
    SteppedSheetProperties properties(&List(), sheet, 2);
    properties.step = [&](PropSheet& w) {
        Window page = SheetPageOf(w);
        SheetPress(page, 3, true);
        // The menu's items: "Poids..." (10), then Sexe's "H" (11) and "F" (12).
        platform::QueuePopupMenuChoice(12);
        SheetPress(page, 6, true);
        EXPECT_FALSE(SheetUtf8(page.GetItemText(5)).empty()) << "the rule is described";
    };
    EXPECT_EQ(properties.Run(), platform::IDOK);
    EXPECT_EQ(sheet.profile.active, 1);
    EXPECT_NE(SheetUtf8(sheet.profile.expression).find("Sexe"), std::string::npos) << SheetUtf8(sheet.profile.expression);
    EXPECT_NE(SheetUtf8(sheet.profile.expression).find('2'), std::string::npos);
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
        ExpandDialog::RememberedInMask() = false;
        dialogtest::Driven<ExpandDialog> dialog(sheet);
        int lines = 0;
        dialog.step = [&](Window& w) {
            const platform::HWND list = w.GetItem(3).GetHandle();
            lines = static_cast<int>(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0));
            EXPECT_NE(std::string(GetListBoxText(list, 8).GetText()).find("\tVue"), std::string::npos) << "the view's name with its value";
            const int page = lines - 2;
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
    const std::vector<const char*> formFields = ExpandDialog(NewSheet(4, "F")).GetFields();
    for (const char* name : formFields)
        EXPECT_STRNE(name, "Objets");

    dialogtest::Driven<ExpandDialog> nothing(NewSheet(0, "Autre"));
    EXPECT_EQ(nothing.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(nothing.GetText().IsEmpty()) << "nothing chosen: no legend";
}

// A value of several rich-text lines shows as one plain line: its bold marks
// left out, its lines joined by three blanks.
TEST_F(SheetDialogsTest, AutomaticLegendValuesArePlainOneLineTexts)
{
    dialogtest::Driven<ExpandDialog> dialog(NewSheet(0, "Vue"));
    std::string symbols;
    dialog.step = [&](Window& w) {
        const platform::HWND list = w.GetItem(3).GetHandle();
        const int count = static_cast<int>(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0));
        for (int line = 0; line < count; ++line)
        {
            const std::string text = GetListBoxText(list, line).GetText();
            if (text.rfind("Symboles\t", 0) == 0)
                symbols = text.substr(std::string("Symboles\t").size());
        }
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    ASSERT_FALSE(symbols.empty());
    EXPECT_EQ(symbols.find('<' + std::string("B>")), std::string::npos) << symbols;
    EXPECT_EQ(symbols.find("</"), std::string::npos) << symbols;
    EXPECT_EQ(symbols.find_first_of("\r\n"), std::string::npos) << symbols;
    EXPECT_EQ(symbols.rfind("Chi2, Anova : TS <= ", 0), 0u) << symbols;
    EXPECT_NE(symbols.find("NS   Corr. : TS >= "), std::string::npos) << "the lines joined by three blanks: " << symbols;
}

// The dialog draws the rows itself: the name in the left third, its value
// in the two thirds left.
TEST_F(SheetDialogsTest, AutomaticLegendRowsAreDrawnInTwoColumns)
{
    const auto [name, value] = ExpandDialog::RowColumns(platform::Rect{10, 5, 310, 21});
    EXPECT_EQ(name.left, 10);
    EXPECT_EQ(name.right, 110);
    EXPECT_EQ(value.left, 110);
    EXPECT_EQ(value.right, 310);
    EXPECT_EQ(value.top, 5);
    EXPECT_EQ(value.bottom, 21);
    dialogtest::Driven<ExpandDialog> dialog(NewSheet(0, "Vue"));
    dialog.step = [](Window& w) {
        const auto style = static_cast<platform::DWORD>(platform::GetWindowLong(w.GetItem(3).GetHandle(),
                                                                                platform::GWL_STYLE));
        EXPECT_NE(style & platform::LBS_OWNERDRAWFIXED, 0u);
        EXPECT_NE(style & platform::LBS_HASSTRINGS, 0u);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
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
    dialogtest::Driven<InsertVariablesDialog> empty(sheet, setup, false);
    empty.press = platform::IDCANCEL;
    empty.step = [](Window& w) {
        EXPECT_FALSE(w.IsItemChecked(11));
        w.CheckItem(11, true);
        dialogtest::Driven<InsertVariablesDialog>::Click(w, platform::IDOK);
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle()));
    };
    EXPECT_EQ(empty.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(sheet.autoformat8, 1) << "the part titles";
    EXPECT_EQ(sheet.autoformat7, 0);
    sheet.autoformat8 = 0;

    auto insert = [&](std::initializer_list<int> lines) {
        dialogtest::Driven<InsertVariablesDialog> dialog(sheet, setup, false);
        dialog.step = [&](Window& w) {
            dialogtest::SelectListViewRows(w, 5, lines);
        };
        return dialog.DoModal(nullptr);
    };
    EXPECT_EQ(insert({0, 2}), platform::IDOK);
    EXPECT_EQ(sheet.CountObjects(KindVariableCard, false, true), 2);

    platform::ClearMessageBoxLog();
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_EQ(insert({0, 1}), platform::IDOK);
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u) << "asked once";
    EXPECT_EQ(sheet.CountObjects(KindVariableCard, false, true), 3) << "only the question not yet placed";
}

// The two boxes are the sheet's flags that the dashboard page shows too:
// the grouping is its seventh automatic-format value, the part titles its eighth.
TEST_F(SheetDialogsTest, InsertedVariablesOptionsAreTheSheetsGroupingAndTitlesFlags)
{
    struct Case
    {
        int grouping;   // autoformat7
        int titles;     // autoformat8
        bool tickTitles;
        bool tickGrouping;
    };
    for (const Case& c : {Case{1, 0, true, false}, Case{0, 1, false, true}, Case{1, 1, false, false}})
    {
        SCOPED_TRACE(std::to_string(c.grouping) + std::to_string(c.titles));
        Sheet& sheet = NewSheet(0, "Vue");
        sheet.autoformat7 = c.grouping;
        sheet.autoformat8 = c.titles;
        dialogtest::Driven<InsertVariablesDialog> dialog(sheet, setup, false);
        dialog.press = platform::IDCANCEL;
        bool titlesShown = false;
        bool groupingShown = false;
        dialog.step = [&](Window& w) {
            titlesShown = w.IsItemChecked(11);
            groupingShown = w.IsItemChecked(12);
            w.CheckItem(11, c.tickTitles);
            w.CheckItem(12, c.tickGrouping);
            dialogtest::Driven<InsertVariablesDialog>::Click(w, platform::IDOK); // nothing chosen: stays open
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
        EXPECT_EQ(titlesShown, c.titles != 0);
        EXPECT_EQ(groupingShown, c.grouping != 0);
        EXPECT_EQ(sheet.autoformat8, c.tickTitles ? 1 : 0);
        EXPECT_EQ(sheet.autoformat7, c.tickGrouping ? 1 : 0);
    }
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
    const Case cases[] = {{3, "75%", 1, 75}, {4, "75%", -1, 75}, {5, "60 %", -2, 60}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.radio);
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
        dialogtest::Driven<SheetAlignDialog>::Click(w, 5);
        EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(13).GetHandle()));
        EXPECT_TRUE(platform::IsWindowEnabled(w.GetItem(14).GetHandle()));
        w.CheckRadio(12, 14, 14);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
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
        EXPECT_TRUE(w.IsItemChecked(SheetResizeDialog::RememberedChoice()));
        w.CheckRadio(3, 8, 7);
    };
    EXPECT_EQ(resize.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(SheetResizeDialog::RememberedChoice(), 7);
    for (unsigned id : {35160u, 35164u, 35167u})
        EXPECT_NE(FindViewCommand(id), nullptr) << id;
}

// A double click on a choice of the resize dialog or of the page insertion
// dialog confirms it, as the mouse gives it.
TEST_F(SheetDialogsTest, ADoubleClickOnAChoiceConfirmsIt)
{
    const auto doubleClick = [](Window& w, int id) {
        const platform::HWND radio = w.GetItem(id).GetHandle();
        (void)platform::SendMessage(radio, platform::WM_LBUTTONDBLCLK, 0, platform::MAKELPARAM(2, 2));
        (void)platform::SendMessage(radio, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(2, 2));
    };
    SheetResizeDialog::RememberedChoice() = 3;
    dialogtest::Driven<SheetResizeDialog> resize;
    resize.press = platform::IDCANCEL;
    bool resizeEnded = false;
    resize.step = [&](Window& w) {
        w.CheckRadio(3, 8, 5);
        doubleClick(w, 5);
        resizeEnded = platform::IsDialogEnded(w.GetHandle());
    };
    EXPECT_EQ(resize.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(resizeEnded);
    EXPECT_EQ(SheetResizeDialog::RememberedChoice(), 5);
    SheetResizeDialog::RememberedChoice() = 3;

    Sheet& sheet = NewSheet(0, "Vue");
    dialogtest::Driven<SheetInsertDialog> insert(sheet, 60);
    insert.press = platform::IDCANCEL;
    bool insertEnded = false;
    insert.step = [&](Window& w) {
        w.CheckRadio(3, 6, 3);
        doubleClick(w, 3);
        insertEnded = platform::IsDialogEnded(w.GetHandle());
    };
    EXPECT_EQ(insert.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(insertEnded);
}

TEST_F(SheetDialogsTest, SubstituteDialogRemembersTwoQuestionsOfTheSurvey)
{
    for (const char* name : {"Sexe", "Age", "Region"})
        studytest::AddQuestion(*study.database, TypeClosed, name, "A;B");
    SheetChangeVariableDialog::RememberedName(0) = "Absente";
    SheetChangeVariableDialog::RememberedName(1) = "Region";
    dialogtest::Driven<SheetChangeVariableDialog> dialog(study.database.get());
    int first = -2;
    int second = -2;
    dialog.step = [&](Window& w) {
        first = w.GetComboSelection(3);
        second = w.GetComboSelection(4);
        w.SetComboSelection(3, 1);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(first, 0) << "a name the survey lacks gives its first question";
    EXPECT_EQ(second, 2);
    EXPECT_EQ(SheetUtf8(SheetChangeVariableDialog::RememberedName(0)), "Age");
    EXPECT_EQ(SheetUtf8(SheetChangeVariableDialog::RememberedName(1)), "Region");
    EXPECT_NE(FindViewCommand(35010), nullptr);
}

namespace {

// The group-card services of the program for one test, then what was there before.
class RealGroupCards
{
public:
    RealGroupCards() : previous(Service<GroupCardServices>::Find()) { InstallGroupCardServices(); }
    ~RealGroupCards() { Service<GroupCardServices>::Install(previous); }

private:
    GroupCardServices* previous;
};

std::string InsertedNames(const Object& card)
{
    const Strings names = Service<GroupCardServices>::Get().GetQuestionNames(card);
    std::string joined;
    for (int i = 0; i < names.GetCount(); ++i)
        joined += (i ? "," : "") + SheetUtf8(names.GetAt(i));
    return joined;
}

std::vector<std::string> InsertedCards(Sheet& sheet, unsigned kind)
{
    ObjectList cards;
    sheet.CollectObjectsInOrder(kind, false, true, cards);
    std::vector<std::string> names;
    for (const Object* card : cards)
        names.push_back(InsertedNames(*card));
    return names;
}

void InsertSelectLines(Window& w, int id, std::initializer_list<int> lines)
{
    dialogtest::SelectListViewRows(w, id, lines);
}

} // namespace

TEST_F(SheetDialogsTest, CrossTablesDropTheComboQuestionFromTheListAndFollowTheRoles)
{
    RegisterResultCardKinds();
    RealGroupCards groupCards;
    for (const char* name : {"Sexe", "Age", "Region", "Csp"})
        studytest::AddQuestion(*study.database, TypeClosed, name, "A;B");
    struct Case
    {
        std::initializer_list<int> lines;
        bool swap;
        bool oneTable;
        std::vector<std::string> cards;
    };
    const Case cases[] = {
        {{0, 1}, false, false, {"Sexe,Age"}},                // the combo question is not crossed with itself
        {{1, 2}, false, false, {"Sexe,Age", "Sexe,Region"}}, // one card per listed question
        {{1, 2}, true, false, {"Age,Sexe", "Region,Sexe"}},  // the combo as row variable comes last
        {{1, 2, 3}, true, true, {"Age,Region,Csp,Sexe"}},
        {{1, 2}, false, true, {"Sexe,Age,Region"}},
    };
    for (const Case& c : cases)
    {
        ASSERT_FALSE(c.cards.empty());
        SCOPED_TRACE(c.cards.front());
        Sheet& sheet = NewSheet(0, "Vue");
        sheet.Rebind();
        dialogtest::Driven<InsertGroupXXDialog> dialog(sheet, setup);
        bool oneTableEnabled = false;
        dialog.step = [&](Window& w) {
            w.SetComboSelection(13, 0);
            InsertSelectLines(w, 5, c.lines);
            oneTableEnabled = platform::IsWindowEnabled(w.GetItem(19).GetHandle());
            EXPECT_TRUE(IsShown(w, 14));
            if (c.swap)
                dialogtest::Driven<InsertGroupXXDialog>::Click(w, 18);
            EXPECT_EQ(IsShown(w, 16), c.swap) << "the labels of the swapped roles";
            w.CheckItem(19, c.oneTable);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        EXPECT_EQ(oneTableEnabled, c.lines.size() > 1);
        EXPECT_EQ(InsertedCards(sheet, KindGroupCard), c.cards);
        EXPECT_EQ(sheet.CountObjects(KindGroupCard, true, true), static_cast<int>(c.cards.size())) << "all selected";
    }

    // The combo question alone: the error, the dialog stays open; the choice is remembered.
    Sheet& sheet = NewSheet(0, "Vue");
    sheet.Rebind();
    platform::ClearMessageBoxLog();
    dialogtest::Driven<InsertGroupXXDialog> alone(sheet, setup);
    alone.press = platform::IDCANCEL;
    alone.step = [&](Window& w) {
        w.SetComboSelection(13, 2);
        InsertSelectLines(w, 5, {2});
        dialogtest::Driven<InsertGroupXXDialog>::Click(w, platform::IDOK);
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle()));
    };
    EXPECT_EQ(alone.DoModal(nullptr), platform::IDCANCEL);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(sheet.CountObjects(0, false, true), 0);
    dialogtest::Driven<InsertGroupXXDialog> again(sheet, setup);
    again.press = platform::IDCANCEL;
    int shown = -1;
    again.step = [&](Window& w) { shown = w.GetComboSelection(13); };
    EXPECT_EQ(again.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(shown, 2) << "the question last chosen";
    EXPECT_EQ(sheet.CountObjects(0, false, true), 0) << "cancel adds nothing";
}

TEST_F(SheetDialogsTest, MeansListOnlyNumbersAndAnalyseTheForEachQuestionByCategories)
{
    RegisterResultCardKinds();
    RealGroupCards groupCards;
    studytest::AddQuestion(*study.database, TypeClosed, "Sexe", "H;F");
    studytest::AddQuestion(*study.database, TypeNumeric, "Age");
    studytest::AddQuestion(*study.database, TypeScale, "Note", "1;2;3");
    Sheet& sheet = NewSheet(0, "Vue");
    sheet.Rebind();
    dialogtest::Driven<InsertGroupFNDialog> dialog(sheet, setup);
    bool comboEnabled = true;
    std::size_t listed = 0;
    dialog.step = [&](Window& w) {
        comboEnabled = platform::IsWindowEnabled(w.GetItem(14).GetHandle());
        listed = dialog.GetListedQuestions().size();
        InsertSelectLines(w, 5, {0, 1});
        w.CheckItem(13, true);
        w.SetComboSelection(14, 0);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_FALSE(comboEnabled) << "the combo waits for its check box";
    ASSERT_EQ(listed, 2u) << "scales and numeric questions only";
    EXPECT_EQ(InsertedCards(sheet, KindGroupCard), std::vector<std::string>{"Age,Note,Sexe"});
    auto* card = dynamic_cast<GroupObject*>(sheet.FindFirstObject(KindGroupCard, false, true));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->rules.size(), 3u);
    EXPECT_EQ(card->rules[0].scalesAsNumbers, 1);
    EXPECT_EQ(card->rules[0].numbersInClasses, 0);
    EXPECT_EQ(card->rules[2].scalesAsNumbers, 0) << "the for-each question by its categories";
    EXPECT_EQ(card->rules[2].numbersInClasses, 1);
}

TEST_F(SheetDialogsTest, CharacteristicsPivotOnCategoriesOrOnAVariable)
{
    RegisterResultCardKinds();
    studytest::AddQuestion(*study.database, TypeClosed, "Sexe", "H;F");
    studytest::AddQuestion(*study.database, TypeClosed, "Zone 1", "N;S;E");
    studytest::AddQuestion(*study.database, TypeNumeric, "Age");
    studytest::AddQuestion(*study.database, TypeClosed, "Csp", "A;B");
    struct Case
    {
        bool categories;
        std::initializer_list<int> pivotRows; // rows of the categories list
        std::initializer_list<int> lines;     // the questions characterised
        int pivot;
        std::vector<std::string> names;
    };
    // Rows: Sexe, H, F, Zone 1, N, S, E, Csp, A, B.
    const Case cases[] = {
        {true, {3}, {3}, 2, {"[Zone 1].1", "[Zone 1].2", "[Zone 1].3", "Csp"}},
        {true, {1, 9}, {1}, 1, {"Sexe.1", "Csp.2", "Zone 1"}},
        {false, {}, {0, 1}, 0, {"Sexe", "Zone 1"}},
    };
    for (const Case& c : cases)
    {
        Sheet& sheet = NewSheet(0, "Vue");
        sheet.Rebind();
        dialogtest::Driven<InsertCharacteristicsDialog> dialog(sheet, setup, c.categories ? 1 : 0);
        bool listShown = false;
        dialog.step = [&](Window& w) {
            w.CheckRadio(13, 14, c.categories ? 14 : 13);
            dialogtest::Driven<InsertCharacteristicsDialog>::Click(w, c.categories ? 14 : 13);
            listShown = IsShown(w, 16);
            if (!c.categories)
                w.SetComboSelection(15, 0);
            InsertSelectLines(w, 16, c.pivotRows);
            InsertSelectLines(w, 5, c.lines);
            w.SetComboSelection(18, 1);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        EXPECT_EQ(listShown, c.categories);
        auto* card = dynamic_cast<CharacteristicsObject*>(sheet.FindFirstObject(KindCharacteristics, false, true));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->pivot, c.pivot);
        std::vector<std::string> names;
        for (int i = 0; i < card->variables.GetCount(); ++i)
            names.push_back(SheetUtf8(card->variables.GetAt(i)));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(card->mode, 1) << "the most specific categories";
        ASSERT_FALSE(card->rules.empty());
        EXPECT_EQ(card->rules[0].maxRows, 150);
        EXPECT_EQ(card->rules[0].textMode, 1);
        EXPECT_EQ(card->GetProperty(145).ToInt() != 0, !c.categories) << "the chart form hides the table";
        EXPECT_EQ(card->GetProperty(146).ToInt() != 0, c.categories);
    }

    // One category only: "Sélectionner plusieurs modalités.", nothing added.
    Sheet& sheet = NewSheet(0, "Vue");
    sheet.Rebind();
    platform::ClearMessageBoxLog();
    dialogtest::Driven<InsertCharacteristicsDialog> few(sheet, setup, 0);
    few.press = platform::IDCANCEL;
    few.step = [&](Window& w) {
        w.CheckRadio(13, 14, 14);
        InsertSelectLines(w, 16, {1});
        dialogtest::Driven<InsertCharacteristicsDialog>::Click(w, platform::IDOK);
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle()));
    };
    EXPECT_EQ(few.DoModal(nullptr), platform::IDCANCEL);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(sheet.CountObjects(0, false, true), 0);
}

namespace
{

// What a variables panel shows and does, read while its dialog runs.
struct PanelSeen
{
    std::vector<std::string> filters;
    std::vector<std::string> names;
    std::vector<std::string> labels;
    std::vector<int> images;
    std::string typesCaption;
    std::string everyCount;
    bool countShownAfterNone = true;
    std::vector<std::string> groupRows;
    std::string groupCount;
    int nameWidth = 0;
    int listWidth = 0;
};

template <typename D, typename... Args>
PanelSeen SeeInsertPanel(Args&&... args)
{
    dialogtest::Driven<D> dialog(std::forward<Args>(args)...);
    dialog.press = platform::IDCANCEL;
    PanelSeen seen;
    dialog.step = [&seen](Window& w) {
        const platform::HWND filter = w.GetItem(30).GetHandle();
        const int filters = static_cast<int>(platform::SendMessage(filter, platform::CB_GETCOUNT, 0, 0));
        for (int i = 0; i < filters; ++i)
            seen.filters.push_back(GetComboBoxText(filter, i).GetText());
        const platform::HWND list = w.GetItem(5).GetHandle();
        seen.names = dialogtest::ListViewNames(list);
        for (int row = 0; row < dialogtest::ListViewRowCount(list); ++row)
        {
            seen.labels.push_back(GetListCtrlText(list, row, 1).GetText());
            seen.images.push_back(dialogtest::ListViewRowImage(list, row));
        }
        seen.typesCaption = w.GetItemText(31).GetText();
        seen.nameWidth = static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, 0, 0));
        seen.listWidth = w.GetItem(5).GetClientRect().Width();
        dialogtest::Driven<D>::Click(w, 10);
        seen.everyCount = dialogtest::IsShown(w, 8) ? w.GetItemText(8).GetText() : "";
        dialogtest::Driven<D>::Click(w, 9);
        seen.countShownAfterNone = dialogtest::IsShown(w, 8);
        // "Groupes Quorin": a row per group; a group row stands for its questions.
        w.SetComboSelection(30, 1);
        dialogtest::Driven<D>::Click(w, 30, platform::CBN_SELCHANGE);
        seen.groupRows = dialogtest::ListViewNames(list);
        dialogtest::SelectListViewRows(w, 5, {0});
        seen.groupCount = dialogtest::IsShown(w, 8) ? w.GetItemText(8).GetText() : "";
        w.SetComboSelection(30, 0);
        dialogtest::Driven<D>::Click(w, 30, platform::CBN_SELCHANGE);
    };
    (void)dialog.DoModal(nullptr);
    return seen;
}

} // namespace

// Every insertion dialog with a panel shows the filter box, the report list
// of names, labels and type icons, "0", "@" and "..." and the count line.
TEST_F(SheetDialogsTest, InsertDialogsShareTheVariablesPanelWithItsFilterAndTypeIcons)
{
    RegisterResultCardKinds();
    for (const auto& [type, name] : {std::pair{TypeClosed, "Sexe"}, {TypeNumeric, "Age"}, {TypeScale, "Note"},
                                     {TypeCode, "Ville"}})
        studytest::AddQuestion(*study.database, type, name, type == TypeNumeric || type == TypeCode ? "" : "A;B")
            ->SetLabel(String("Libellé ") + name);
    grouperec group;
    group.Nom.Set(Literal("Profil"));
    group.NbCriteres = 2;
    group.Criteres[0] = 0;
    group.Criteres[1] = 3;
    study.database->GetHeader().groups.push_back(group);
    Sheet& sheet = NewSheet(0, "Vue");
    sheet.Rebind();
    setup.SetSetting("Configuration", "NumérotationVariables", "0");
    ExplorerVariablesList::RememberedFilter() = 0;
    const std::vector<std::string> filters = {"Toutes les variables", "Groupes Quorin", "Sous-ensemble..."};
    const std::vector<std::string> every = {"Sexe", "Age", "Note", "Ville"};
    const std::vector<std::string> numbers = {"Age", "Note"};
    struct Case
    {
        const char* dialog;
        PanelSeen seen;
        std::vector<std::string> names;
        std::vector<int> images;
    };
    const Case cases[] = {
        {"flat tables", SeeInsertPanel<InsertVariablesDialog>(sheet, setup, false), every, {1, 4, 5, 7}},
        {"questions", SeeInsertPanel<InsertVariablesDialog>(sheet, setup, true), every, {1, 4, 5, 7}},
        {"cross tables", SeeInsertPanel<InsertGroupXXDialog>(sheet, setup), every, {1, 4, 5, 7}},
        {"means", SeeInsertPanel<InsertGroupFNDialog>(sheet, setup), numbers, {4, 5}},
        {"characteristics", SeeInsertPanel<InsertCharacteristicsDialog>(sheet, setup, 0), every, {1, 4, 5, 7}},
        {"group", SeeInsertPanel<InsertGroupDialog>(sheet, setup, 0), every, {1, 4, 5, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dialog);
        EXPECT_EQ(c.seen.filters, filters);
        EXPECT_EQ(c.seen.names, c.names);
        ASSERT_EQ(c.seen.labels.size(), c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(c.seen.labels[i], "Libellé " + c.names[i]);
        EXPECT_EQ(c.seen.images, c.images) << "the icon of each question's type";
        EXPECT_EQ(c.seen.typesCaption, "...");
        EXPECT_GT(c.seen.nameWidth, 24);
        EXPECT_LT(c.seen.nameWidth, c.seen.listWidth / 2) << "the labels show beside the names";
        EXPECT_EQ(c.seen.everyCount, std::to_string(c.names.size()) + " variable(s)");
        EXPECT_FALSE(c.seen.countShownAfterNone);
        EXPECT_EQ(c.seen.groupRows, std::vector<std::string>{"Profil"});
        EXPECT_EQ(c.seen.groupCount, "2 variable(s)") << "the group's two questions";
    }
    EXPECT_EQ(ExplorerVariablesList::RememberedFilter(), 0);
}

// The categories pivot list shows each closed question with its type icon,
// then its categories without one.
TEST_F(SheetDialogsTest, CharacteristicsCategoriesListShowsTheClosedQuestionsWithTheirTypeIcons)
{
    RegisterResultCardKinds();
    studytest::AddQuestion(*study.database, TypeClosed, "Sexe", "H;F");
    studytest::AddQuestion(*study.database, TypeNumeric, "Age");
    studytest::AddQuestion(*study.database, TypeScale, "Note", "1;2;3");
    Sheet& sheet = NewSheet(0, "Vue");
    sheet.Rebind();
    dialogtest::Driven<InsertCharacteristicsDialog> dialog(sheet, setup, 0);
    dialog.press = platform::IDCANCEL;
    std::vector<std::string> rows;
    std::vector<int> images;
    dialog.step = [&](Window& w) {
        const platform::HWND list = w.GetItem(16).GetHandle();
        rows = dialogtest::ListViewNames(list);
        for (int row = 0; row < dialogtest::ListViewRowCount(list); ++row)
            images.push_back(dialogtest::ListViewRowImage(list, row));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(rows, (std::vector<std::string>{"Sexe", "H", "F", "Note", "1", "2", "3"}));
    EXPECT_EQ(images, (std::vector<int>{1, -1, -1, 5, -1, -1, -1}));
}

TEST_F(SheetDialogsTest, QuestionnaireGroupBecomesOneCardWithItsValidQuestions)
{
    RegisterResultCardKinds();
    RealGroupCards groupCards;
    for (const char* name : {"Q1", "Q2", "Q3"})
        studytest::AddQuestion(*study.database, TypeScale, name, "1;2;3");
    grouperec group;
    group.Nom.Set(Literal("Satisf"));
    group.NbCriteres = 3;
    group.Criteres[0] = 2;
    group.Criteres[1] = 7; // outside the survey: skipped
    group.Criteres[2] = 0;
    study.database->GetHeader().groups.push_back(group);
    Sheet& sheet = NewSheet(0, "Vue");
    sheet.Rebind();
    dialogtest::Driven<InsertGroupQuorinDialog> dialog(sheet);
    std::string shown;
    dialog.step = [&](Window& w) {
        shown = SheetUtf8(w.GetItemText(3));
        w.CheckItem(4, true);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(shown.rfind("Satisf (", 0), 0u) << shown;
    EXPECT_EQ(InsertedCards(sheet, KindGroupCard), std::vector<std::string>{"Q3,Q1"});
    auto* card = dynamic_cast<GroupObject*>(sheet.FindFirstObject(KindGroupCard, false, true));
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(card->rules.empty());
    EXPECT_EQ(card->rules[0].scalesAsNumbers, 1);
}

TEST_F(SheetDialogsTest, PartsGoOnTheSheetAsTitlesAloneOrWithTheirQuestions)
{
    RegisterResultCardKinds();
    RegisterDrawnObjectKinds();
    RealGroupCards groupCards;
    for (const char* name : {"Q1", "Q2", "Q3"})
        studytest::AddQuestion(*study.database, TypeNumeric, name);
    const auto addPart = [this](const char* label, int first, int after) {
        titrerec part;
        part.Libelle.Set(Literal(label));
        part.Premiere = first;
        part.Derniere = after;
        study.database->GetHeader().parts.push_back(part);
    };
    addPart("Identité", 0, 2);
    addPart("Avis", 2, 3);
    struct Case
    {
        bool alone;
        std::initializer_list<int> extra; // parts selected besides the first
        int titles;
        int cards;
        int partTitles; // the sheet's "Insérer les titres de parties", grouping off
    };
    const Case cases[] = {{true, {1}, 2, 0, 0}, {false, {}, 0, 2, 0}, {false, {1}, 0, 3, 0}, {false, {}, 1, 2, 1}};
    for (const Case& c : cases)
    {
        Sheet& sheet = NewSheet(0, "Vue");
        sheet.Rebind();
        sheet.autoformat7 = 0;
        sheet.autoformat8 = c.partTitles;
        dialogtest::Driven<InsertTitlesDialog> dialog(sheet);
        bool firstSelected = false;
        dialog.step = [&](Window& w) {
            firstSelected = platform::SendMessage(w.GetItem(6).GetHandle(), platform::LB_GETSEL, 0, 0) > 0;
            for (int line : c.extra)
                (void)platform::SendMessage(w.GetItem(6).GetHandle(), platform::LB_SETSEL, 1, line);
            w.CheckRadio(4, 5, c.alone ? 5 : 4);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        EXPECT_TRUE(firstSelected);
        EXPECT_EQ(sheet.CountObjects(KindTitle, false, true), c.titles);
        EXPECT_EQ(sheet.CountObjects(KindVariableCard, false, true), c.cards);
    }
    // Each part is drawn with its label in bold over the left half and its instruction over the right one.
    study.database->GetHeader().parts[0].Consigne.Set(Literal("Répondez à tout"));
    Sheet& drawnSheet = NewSheet(0, "Vue");
    dialogtest::Driven<InsertTitlesDialog> drawn(drawnSheet);
    drawn.press = platform::IDCANCEL;
    drawn.step = [&drawn](Window& w) {
        const auto style = static_cast<unsigned>(platform::GetWindowLong(w.GetItem(6).GetHandle(), platform::GWL_STYLE));
        EXPECT_NE(style & platform::LBS_OWNERDRAWFIXED, 0u);
        DC dc(300, 16);
        drawn.DrawEntry(dc, {0, 0, 300, 16}, 0, false);
        const std::shared_ptr<platform::Bitmap> image = dc.GetBitmap();
        ASSERT_NE(image, nullptr);
        const auto inked = [&](int from, int to) {
            for (int x = from; x < to; ++x)
                for (int y = 0; y < 16; ++y)
                    if ((image->GetPixel(x, y) & 0xFFu) < 128)
                        return true;
            return false;
        };
        EXPECT_TRUE(inked(0, 150)) << "the label";
        EXPECT_TRUE(inked(151, 300)) << "the instruction";
    };
    (void)drawn.DoModal(nullptr);

    // The choice is remembered: the last run had the questions.
    Sheet& sheet = NewSheet(0, "Vue");
    dialogtest::Driven<InsertTitlesDialog> cancelled(sheet);
    cancelled.press = platform::IDCANCEL;
    bool withQuestions = false;
    cancelled.step = [&](Window& w) { withQuestions = w.IsItemChecked(4); };
    EXPECT_EQ(cancelled.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_TRUE(withQuestions);
    EXPECT_EQ(sheet.CountObjects(0, false, true), 0);
}

TEST_F(SheetDialogsTest, AutomaticFormatShowsAndStoresEachColouringOnePastItsComboPosition)
{
    Sheet& sheet = NewSheet(2, "Graphe");
    sheet.colourVariablesBy = 3;
    sheet.colourRelationsBy = 0;
    sheet.showDecomposition = true;
    dialogtest::Driven<SheetFormatDialog> shown(sheet);
    shown.press = platform::IDCANCEL;
    shown.step = [](Window& w) {
        EXPECT_TRUE(w.IsItemChecked(3));
        EXPECT_EQ(w.GetComboSelection(4), 2) << "\"Partie\"";
        EXPECT_FALSE(w.IsItemChecked(5));
        EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(6).GetHandle())) << "the combo follows its check box";
        w.CheckItem(3, false);
    };
    EXPECT_EQ(shown.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(sheet.colourVariablesBy, 3) << "cancel changes nothing";

    dialogtest::Driven<SheetFormatDialog> dialog(sheet);
    dialog.step = [](Window& w) {
        w.CheckItem(3, false);
        w.CheckItem(5, true);
        dialogtest::Driven<SheetFormatDialog>::Click(w, 5);
        EXPECT_TRUE(platform::IsWindowEnabled(w.GetItem(6).GetHandle()));
        w.SetComboSelection(6, 3);
        w.CheckItem(9, true);
        w.CheckItem(11, false);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(sheet.colourVariablesBy, 0);
    EXPECT_EQ(sheet.colourRelationsBy, 4) << "\"Signe de la corrélation\"";
    EXPECT_TRUE(sheet.showRelationCounts);
    EXPECT_FALSE(sheet.showDecomposition);
}

TEST_F(SheetDialogsTest, CloseVariablesDialogOpensOnItsScopeAndNeedsACardForExplanatoryVariables)
{
    RegisterResultCardKinds();
    studytest::AddQuestion(*study.database, TypeClosed, "Sexe", "H;F");
    Sheet& sheet = NewSheet(2, "Graphe");
    sheet.Rebind();
    Object* card = sheet.AddObject(std::make_unique<VariableObject>(&sheet, String("Sexe")), false, false);
    struct Case
    {
        Object* preset;
        bool selected;
        int radio;
    };
    const Case cases[] = {{nullptr, false, 4}, {nullptr, true, 5}, {card, false, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.radio);
        card->SetSelected(c.selected);
        dialogtest::Driven<SheetGroupDialog> dialog(sheet, c.preset);
        dialog.press = platform::IDCANCEL;
        int checked = 0;
        bool comboEnabled = false;
        dialog.step = [&](Window& w) {
            for (int radio = 4; radio <= 7; ++radio)
                if (w.IsItemChecked(radio))
                    checked = radio;
            comboEnabled = platform::IsWindowEnabled(w.GetItem(8).GetHandle());
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
        EXPECT_EQ(checked, c.radio);
        EXPECT_EQ(comboEnabled, c.radio == 7);
    }
    // The explanatory variables of no card: the error, and the dialog stays open.
    platform::ClearMessageBoxLog();
    dialogtest::Driven<SheetGroupDialog> none(sheet, nullptr);
    none.press = platform::IDCANCEL;
    none.step = [](Window& w) {
        w.CheckRadio(4, 7, 7);
        w.SetComboSelection(8, -1);
        dialogtest::Driven<SheetGroupDialog>::Click(w, platform::IDOK);
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle()));
    };
    EXPECT_EQ(none.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(sheet.CountObjects(KindVariableCard, false, true), 1) << "nothing grouped";
}

TEST_F(SheetDialogsTest, InsertDialogMovesWhatLiesBelowThePositionAndRemembersItsChoice)
{
    RegisterDrawnObjectKinds();
    Sheet& sheet = NewSheet(0, "Vue");
    Object* above = sheet.AddTextBox(String("haut"), false);
    Object* below = sheet.AddTextBox(String("bas"), false);
    above->MoveBy(0, 50 - above->rect.top, false);
    below->MoveBy(0, 400 - below->rect.top, false);
    const int height = ScreenMmTenthsToPixelsY(500);
    ASSERT_GT(height, 0);

    dialogtest::Driven<SheetInsertDialog> space(sheet, 300);
    bool lengthEnabled = true;
    space.step = [&](Window& w) {
        lengthEnabled = platform::IsWindowEnabled(w.GetItem(7).GetHandle());
        EXPECT_FALSE(IsShown(w, 9)) << "no graph to reorganise on a view";
        w.CheckRadio(3, 6, 5);
        dialogtest::Driven<SheetInsertDialog>::Click(w, 5);
        EXPECT_TRUE(platform::IsWindowEnabled(w.GetItem(7).GetHandle()));
        w.SetItemText(7, FormatLength(500));
    };
    EXPECT_EQ(space.DoModal(nullptr), platform::IDOK);
    EXPECT_FALSE(lengthEnabled) << "the length only for a space";
    EXPECT_EQ(above->rect.top, 50);
    EXPECT_EQ(below->rect.top, 400 + height);

    // The choice is remembered; cancel moves nothing.
    dialogtest::Driven<SheetInsertDialog> again(sheet, 300);
    again.press = platform::IDCANCEL;
    bool spaceChecked = false;
    again.step = [&](Window& w) { spaceChecked = w.IsItemChecked(5); };
    EXPECT_EQ(again.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_TRUE(spaceChecked);
    EXPECT_EQ(below->rect.top, 400 + height);

    // A page at the position: what lies below the top of that page's body moves by one page.
    const int pageHeight = sheet.GetPageHeight();
    const int before = below->rect.top;
    dialogtest::Driven<SheetInsertDialog> page(sheet, 60);
    page.step = [](Window& w) { w.CheckRadio(3, 6, 3); };
    EXPECT_EQ(page.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(below->rect.top, before + pageHeight);
    EXPECT_EQ(above->rect.top, 50 + pageHeight) << "its bottom lies below the body's top";
}

TEST_F(SheetDialogsTest, ScaleDialogMovesCornersTowardsTheCentreAndRemembersTheFactors)
{
    RegisterDrawnObjectKinds();
    Sheet& sheet = NewSheet(0, "Vue");
    Object* left = sheet.AddTextBox(String("a"), false);
    Object* right = sheet.AddTextBox(String("b"), false);
    left->MoveBy(0 - left->rect.left, 0 - left->rect.top, false);
    right->MoveBy(100 - right->rect.left, 0 - right->rect.top, false);
    sheet.DeselectAll();
    const int cx = (0 + right->rect.right) / 2;
    dialogtest::Driven<SheetScaleDialog> dialog(sheet);
    bool apartShown = true;
    dialog.step = [&](Window& w) {
        EXPECT_EQ(w.GetComboSelection(3), 0) << "nothing selected: every object";
        apartShown = IsShown(w, 7);
        w.SetItemText(6, "0.5");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_FALSE(apartShown) << "the last factor 0.9 opens on \"Rapprocher\"";
    EXPECT_EQ(left->rect.left, cx + static_cast<int>(0.5 * (0 - cx)));
    EXPECT_EQ(right->rect.left, cx + static_cast<int>(0.5 * (100 - cx)));

    dialogtest::Driven<SheetScaleDialog> again(sheet);
    again.press = platform::IDCANCEL;
    std::string closer;
    again.step = [&](Window& w) { closer = SheetUtf8(w.GetItemText(6)); };
    EXPECT_EQ(again.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(closer, "0.5");
}

TEST_F(SheetDialogsTest, PlaceDialogKeepsFormsOutOfTheCircleAndOneSizeOption)
{
    Sheet& form = NewSheet(5, "Formulaire");
    form.placementMethod = 4;
    form.placementSize = 0;
    dialogtest::Driven<SheetPlaceDialog> dialog(form, true);
    bool circleShown = true;
    int checked = 0;
    dialog.step = [&](Window& w) {
        circleShown = IsShown(w, 8);
        for (int radio = 4; radio <= 8; ++radio)
            if (w.IsItemChecked(radio))
                checked = radio;
        w.CheckItem(15, true);
        dialogtest::Driven<SheetPlaceDialog>::Click(w, 15);
        w.CheckItem(17, true);
        dialogtest::Driven<SheetPlaceDialog>::Click(w, 17);
        EXPECT_FALSE(w.IsItemChecked(15)) << "at most one size option";
        w.SetItemText(13, "2 cm");
        w.SetItemText(14, "20 mm");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_FALSE(circleShown);
    EXPECT_EQ(checked, 7) << "mode 4 becomes 3 on a form";
    EXPECT_EQ(form.placementMethod, 3);
    EXPECT_EQ(form.placementSize, 3);
    EXPECT_EQ(form.placementSpacing[0], 200);
    EXPECT_EQ(form.placementSpacing[1], 200);
    EXPECT_EQ(dialog.GetFrame(), 0) << "nothing selected: the view";
    EXPECT_FALSE(dialog.IsSelectionOnly());
}

TEST_F(SheetDialogsTest, OrganiseDialogNeedsAPivotForTreesAndStarsAndCountsAtLeastOne)
{
    Sheet& sheet = NewSheet(2, "Graphe");
    sheet.organiseMode = 0;
    platform::ClearMessageBoxLog();
    dialogtest::Driven<SheetArrangeDialog> star(sheet, nullptr, true);
    star.press = platform::IDCANCEL;
    star.step = [](Window& w) {
        w.CheckRadio(4, 8, 7);
        dialogtest::Driven<SheetArrangeDialog>::Click(w, 7);
        EXPECT_TRUE(platform::IsWindowEnabled(w.GetItem(10).GetHandle()));
        dialogtest::Driven<SheetArrangeDialog>::Click(w, platform::IDOK);
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle()));
    };
    EXPECT_EQ(star.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(sheet.organiseMode, 0) << "cancel changes nothing";

    dialogtest::Driven<SheetArrangeDialog> isolate(sheet, nullptr, true);
    isolate.step = [](Window& w) {
        w.CheckRadio(4, 8, 8);
        w.SetItemText(11, "0");
        w.SetItemText(13, "2");
    };
    EXPECT_EQ(isolate.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(sheet.organiseMode, 4);
    EXPECT_EQ(sheet.organiseStructuring, 1);
    EXPECT_EQ(sheet.organiseSpacing[0], 200) << "a bare number is centimetres";
}

namespace
{

// The keys a shortcut label names: "Ctrl + Maj + F7", "Alt + Flèche droite, gauche".
std::vector<ViewKey> KeysOfLabel(const std::string& label)
{
    ViewKey modifiers{0, false, false, false, 0};
    std::string rest = label;
    for (std::size_t plus = rest.find(" + "); plus != std::string::npos; plus = rest.find(" + "))
    {
        const std::string part = rest.substr(0, plus);
        modifiers.shift = modifiers.shift || part == "Maj" || part == "Shift";
        modifiers.control = modifiers.control || part == "Ctrl";
        modifiers.alt = modifiers.alt || part == "Alt";
        rest = rest.substr(plus + 3);
    }
    const std::map<std::string, unsigned> names = {
        {"F5", platform::VK_F5},          {"F7", platform::VK_F7},        {"F9", platform::VK_F9},
        {"gauche", platform::VK_LEFT},    {"droite", platform::VK_RIGHT}, {"haute", platform::VK_UP},
        {"basse", platform::VK_DOWN},
    };
    const std::string arrow = "Flèche ";
    if (rest.rfind(arrow, 0) == 0)
        rest = rest.substr(arrow.size());
    std::vector<ViewKey> keys;
    for (std::size_t start = 0; start <= rest.size();)
    {
        const std::size_t comma = rest.find(", ", start);
        const std::string name = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        ViewKey key = modifiers;
        key.key = names.count(name) ? names.at(name) : 0;
        keys.push_back(key);
        if (comma == std::string::npos)
            break;
        start = comma + 2;
    }
    return keys;
}

struct ShortcutCase
{
    int label;
    int choice;       // the radio beside it
    int argument;     // what the dialog's choice asks of the view's command
};

void ExpectShortcutsOfTheView(Window& w, const std::vector<ShortcutCase>& cases)
{
    for (const ShortcutCase& c : cases)
    {
        const std::string label = w.GetItemText(c.label).ToUTF8().GetText();
        SCOPED_TRACE(label);
        EXPECT_EQ(StaticTextColour(w.GetHandle(), w.GetItem(c.label).GetHandle()), SheetShortcutColour);
        const platform::Rect radio = w.GetItemRect(c.choice);
        const platform::Rect shown = w.GetItemRect(c.label);
        EXPECT_LT(std::abs(radio.top - shown.top), radio.Height()) << "beside its choice";
        for (const ViewKey& key : KeysOfLabel(label))
        {
            const unsigned command = FindViewKeyCommand(key.key, key.shift, key.control, key.alt);
            ASSERT_NE(command, 0u) << "the view binds no such key";
            const ViewCommand* entry = FindViewCommand(command);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->argument, c.argument) << command;
        }
    }
}

} // namespace

TEST_F(SheetDialogsTest, ResizeLabelsNameTheViewsKeysInBlue)
{
    dialogtest::Driven<SheetResizeDialog> resize;
    std::vector<ShortcutCase> cases;
    for (int radio = 3; radio <= 8; ++radio)
        cases.push_back({SheetShortcutFirstLabel + radio - 3, radio, SheetResizeDialog::WidthCodeOf(radio)});
    bool painted = false;
    // As the program draws: without font smoothing.
    DisableFontSmoothing();
    resize.step = [&](Window& w) {
        EXPECT_STREQ(w.GetItemText(SheetShortcutFirstLabel + 4).GetText(), "Ctrl + F7");
        ExpectShortcutsOfTheView(w, cases);
        // "Ctrl + F7" is painted in RGB(0, 0, 255).
        const std::filesystem::path png = std::filesystem::path(SUITE_OUTPUT_DIR) / "resize-shortcuts.png";
        ASSERT_TRUE(platform::HeadlessDisplay::SaveWindowPng(w.GetItem(SheetShortcutFirstLabel + 4).GetHandle(),
                                                             png.string()));
        std::shared_ptr<platform::Bitmap> shot;
        ASSERT_EQ(platform::LoadImageFile(png.string(), shot), platform::ImageError::None);
        for (int y = 0; y < shot->Height() && !painted; ++y)
            for (int x = 0; x < shot->Width() && !painted; ++x)
                painted = (shot->GetPixel(x, y) & 0xFFFFFF) == 0x0000FF;
    };
    EXPECT_EQ(resize.DoModal(nullptr), platform::IDOK);
    RestoreFontSmoothing();
    EXPECT_TRUE(painted);
}

TEST_F(SheetDialogsTest, AlignLabelsNameTheViewsKeysInBlue)
{
    Sheet& sheet = NewSheet(0, "Vue");
    dialogtest::Driven<SheetAlignDialog> dialog(sheet);
    const int first = SheetShortcutFirstLabel;
    const std::vector<ShortcutCase> cases = {
        {first, 5, 10},     {first + 1, 6, 20}, {first + 2, 7, 30}, {first + 3, 9, 1},
        {first + 4, 10, 2}, {first + 5, 11, 3}, {first + 6, 13, 1}, {first + 7, 14, 2},
    };
    dialog.step = [&](Window& w) {
        EXPECT_EQ(w.GetItemText(first), Literal("Ctrl + Flèche gauche"));
        ExpectShortcutsOfTheView(w, cases);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
}
