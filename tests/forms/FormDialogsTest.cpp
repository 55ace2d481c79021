/*
 * Runs the form dialogs modally and checks what their controls show and what they return. Driven
 * does its work inside OnInitDialog: after the base class has set up the controls it calls the
 * test's check, then sends the click that closes the dialog, so DoModal returns without a user.
 * Results are read from the dialog object afterwards. Expectations placed in a check run only if
 * the dialog got that far, which is why many tests also look at the shown flag. Colours and drawn
 * rows are tested through the messages the dialog answers.
 */
#include "InputObjectTestSupport.h"

#include "forms/dialogs/FormAnalysisDialog.h"
#include "forms/dialogs/FormKeyDialog.h"
#include "forms/dialogs/printing/FormPrintDialog.h"
#include "forms/dialogs/sheet/SheetActionsDialog.h"
#include "forms/dialogs/scanner/ScannerPrintDialog.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/draw/DC.h"
#include "ui/draw/Font.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "SuiteResources.h"
#include "study/LanguageTexts.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"
#include "tests/support/StaticColour.h"

#include <functional>

namespace {

using namespace platform;

// Runs the check once the dialog is up, then presses the button.
template <class Base> class Driven : public Base
{
public:
    using Base::Base;
    std::function<void(Window&)> check;
    // Goes through the dialog's own command handling, so IDOK stores the choices as a real click
    // would. Tests that only look at the controls set IDCANCEL.
    int press = IDOK;
    bool shown = false;

protected:
    bool OnInitDialog() override
    {
        // The base class must come first: the check reads and changes controls that it fills.
        const bool result = Base::OnInitDialog();
        // A dialog that ended during its start-up is not driven.
        if (IsDialogEnded(this->Window::GetHandle()))
            return result;
        shown = true;
        Window self(this->Window::GetHandle());
        if (check)
            check(self);
        (void)SendMessage(self.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(press), BN_CLICKED),
                          reinterpret_cast<LPARAM>(self.GetItem(press).GetHandle()));
        return result;
    }
};

// Shown by the control's own style: the dialog is not on screen during its start-up.
bool Visible(Window& dialog, int id) { return (GetWindowLong(dialog.GetItem(id).GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0; }

class FormDialogsTest : public inputtest::InputObjectTest
{
protected:
    void SetUp() override
    {
        InputObjectTest::SetUp();
        // Both registrations come before any DoModal, since the dialogs are made from these
        // control classes and resources. The five pages are the bound for typed page numbers in
        // the printing tests.
        ASSERT_TRUE(RegisterStandardControls());
        resources::RegisterSuiteResources();
        AddClosed(TypeClosed, "q1", 3);
        AddQuestion(TypeNumeric, "q2");
        sheet->pageCount = 5;
    }
};

TEST_F(FormDialogsTest, PrintChoiceWithoutObservationReturnsAtOnce)
{
    // Observation -1 means that there is no current one. The dialog then ends in its start-up with
    // OK and the empty questionnaire, and no page range restricts the printing.
    Driven<FormPrintDialog> dialog(*sheet, -1, 2);
    bool checked = false;
    dialog.check = [&](Window&) { checked = true; };
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_EQ(dialog.GetObservationRanges(), (PrintRanges{{0, 0}}));
    EXPECT_TRUE(dialog.GetPageRanges().empty());
    EXPECT_FALSE(checked);
}

TEST_F(FormDialogsTest, PrintChoiceTypedPagesAndRememberedChoice)
{
    // This choice outlives a dialog, so it is set here to keep the test independent of those run
    // before it.
    RememberedPrintObservationChoice() = FormPrintChoice::CurrentQuestionnaire;
    {
        Driven<FormPrintDialog> dialog(*sheet, 1, 0);
        dialog.check = [](Window& w) {
            EXPECT_TRUE(w.IsItemChecked(3));
            EXPECT_TRUE(w.IsItemChecked(11));
            // Controls 3 to 7 choose the observations and 10 to 12 the pages; 13 holds the typed
            // pages. Of "2;5-7" only page 2 remains, since 5-7 passes the last page, 5.
            w.CheckRadio(3, 7, 4);
            w.CheckRadio(10, 12, 12);
            w.SetItemText(13, "2;5-7");
        };
        EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
        EXPECT_EQ(dialog.GetObservationRanges(), (PrintRanges{{0, 0}}));
        EXPECT_EQ(dialog.GetPageRanges(), (PrintRanges{{2, 2}}));
    }
    Driven<FormPrintDialog> again(*sheet, 1, 3);
    again.check = [](Window& w) {
        // The first dialog was closed with choice 4, so a new one opens on it. The current page is
        // given as index 3 and comes back as page 4.
        EXPECT_TRUE(w.IsItemChecked(4));
        w.CheckRadio(10, 12, 10);
    };
    EXPECT_EQ(again.DoModal(nullptr), IDOK);
    EXPECT_EQ(again.GetPageRanges(), (PrintRanges{{4, 4}}));
    // A one-page sheet offers neither the current page nor typed pages.
    sheet->pageCount = 1;
    Driven<FormPrintDialog> single(*sheet, 0, 0);
    single.press = IDCANCEL;
    single.check = [](Window& w) {
        EXPECT_FALSE(IsWindowEnabled(w.GetItem(10).GetHandle()));
        EXPECT_FALSE(IsWindowEnabled(w.GetItem(12).GetHandle()));
    };
    EXPECT_EQ(single.DoModal(nullptr), IDCANCEL);
}

// The text colour the dialog gives its static.
ColorRef StaticColourOfDialog(Window& dialog, int id)
{
    return StaticTextColour(dialog.GetHandle(), dialog.GetItem(id).GetHandle());
}

TEST_F(FormDialogsTest, HintsAndExplanationsAreBlue)
{
    Driven<FormPrintDialog> print(*sheet, 1, 0);
    print.press = IDCANCEL;
    print.check = [](Window& w) {
        // A ColorRef keeps blue in its high byte and red in its low one, so 0xFF0000 is pure blue.
        EXPECT_EQ(StaticColourOfDialog(w, 9), 0xFF0000u);
        EXPECT_EQ(StaticColourOfDialog(w, 14), 0xFF0000u);
        EXPECT_EQ(StaticColourOfDialog(w, 3), StaticColourUntouched) << "a choice keeps the system's colour";
    };
    (void)print.DoModal(nullptr);
    // Without this the test would pass even if the check, and the expectations in it, had not run.
    EXPECT_TRUE(print.shown);
    Driven<ScannerPrintDialog> scanner;
    scanner.press = IDCANCEL;
    scanner.check = [](Window& w) {
        for (int id : {3, 6, 7})
            EXPECT_EQ(StaticColourOfDialog(w, id), 0xFF0000u) << id;
    };
    (void)scanner.DoModal(nullptr);
    EXPECT_TRUE(scanner.shown);
}

// Each action comes with its explanation in blue; the recomputation's follows its button.
TEST_F(FormDialogsTest, TheActionsAreExplainedInBlue)
{
    // The permission affects the recomputation alone: its button and its explanation are enabled
    // or disabled together, while the texts and their colour stay the same in both passes.
    for (const bool allowed : {true, false})
    {
        Driven<SheetActionsDialog> actions(allowed);
        actions.press = IDCANCEL;
        actions.check = [allowed](Window& w) {
            const struct
            {
                int id;
                const char* text;
            } explained[] = {
                {6, "Pour modifier les variables présentées dans les tableaux et les graphiques (cliquer avec la souris "
                    "sur le titre du tableau à modifier)."},
                {7, "Pour relancer le calcul des variables après une actualisation de la base de données par exemple."},
                {8, "Pour revenir au fichier enregistré et abandonner les simulations effectuées."},
            };
            for (const auto& line : explained)
            {
                EXPECT_STREQ(w.GetItemText(line.id).GetText(), Literal(line.text).GetText()) << line.id;
                EXPECT_EQ(StaticColourOfDialog(w, line.id), 0xFF0000u) << line.id;
            }
            EXPECT_EQ(IsWindowEnabled(w.GetItem(7).GetHandle()), allowed);
            EXPECT_EQ(IsWindowEnabled(w.GetItem(SheetActionsDialog::RecomputeAction).GetHandle()), allowed);
        };
        (void)actions.DoModal(nullptr);
        EXPECT_TRUE(actions.shown);
    }
}

TEST_F(FormDialogsTest, AnalysisBeforePrinting)
{
    // The two objects ask both questions once, and without borders there is nothing to report. The
    // later steps each add one anomaly to the same sheet, a second q1 and then a border, so their
    // order matters.
    InputObject* object = AddObject({"q1"});
    AddObject({"q2"})->border.style = 0;
    object->border.style = 0;
    // Mode 1 without anomaly: OK without showing.
    Driven<FormAnalysisDialog> clean(*sheet, survey, 1, false);
    EXPECT_EQ(clean.DoModal(nullptr), IDOK);
    EXPECT_FALSE(clean.shown);
    // With one, "Annuler" stops the printing; the warning shows for a border only.
    AddObject({"q1"})->border.style = 0;
    Driven<FormAnalysisDialog> duplicated(*sheet, survey, 1, false);
    duplicated.press = IDCANCEL;
    duplicated.check = [](Window& w) {
        EXPECT_FALSE(Visible(w, 4));
        EXPECT_TRUE(Visible(w, IDOK));
    };
    EXPECT_EQ(duplicated.DoModal(nullptr), IDCANCEL);
    EXPECT_TRUE(duplicated.shown);
    object->border.style = 1;
    // In mode 0 the dialog is only for reading: OK is hidden and the cancel button is labelled as
    // a close button. Control 4 is the warning, visible now that an object has a border.
    Driven<FormAnalysisDialog> plain(*sheet, survey, 0, false);
    plain.press = IDCANCEL;
    plain.check = [](Window& w) {
        EXPECT_TRUE(Visible(w, 4));
        EXPECT_FALSE(Visible(w, IDOK));
        EXPECT_STREQ(w.GetItemText(IDCANCEL).GetText(), "Fermer");
    };
    EXPECT_EQ(plain.DoModal(nullptr), IDCANCEL);
}

// Dark pixels of a drawn row, left of x or from x on.
struct RowInk
{
    int before = 0;
    int after = 0;
};

RowInk CountRowInk(const Bitmap& bitmap, int x)
{
    RowInk ink;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int i = 0; i < bitmap.Width(); ++i)
        {
            // The mask drops the top byte, and a pixel counts as dark when red, green and blue are
            // all under 100. With x = 170 in a row 600 wide, columns 0 to 169 count as before and
            // 170 to 599 as after.
            const std::uint32_t p = bitmap.GetPixel(i, y) & 0xFFFFFF;
            if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100)
                ++(i < x ? ink.before : ink.after);
        }
    return ink;
}

DRAWITEMSTRUCT AnalysisRowItem(DeviceContext* dc, int row)
{
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_LISTVIEW;
    item.CtlID = 3;
    item.itemID = static_cast<UINT>(row);
    item.hDC = dc;
    // The same size as the bitmaps of the test, so the whole row can be counted.
    item.rcItem = {0, 0, 600, 18};
    return item;
}

TEST_F(FormDialogsTest, AnalysisRowsShowTheirLabelInBold)
{
    SetLanguageText(sheet->names, String("Ecran"));
    AddObject({"q1"});
    Driven<FormAnalysisDialog> dialog(*sheet, survey, 0, false);
    dialog.press = IDCANCEL;
    RowInk drawn;
    dialog.check = [&](Window& w) {
        EXPECT_NE(GetWindowLong(w.GetItem(3).GetHandle(), GWL_STYLE) & LVS_OWNERDRAWFIXED, 0);
        auto bitmap = Bitmap::Create(600, 18);
        auto dc = DeviceContext::CreateForBitmap(bitmap);
        DRAWITEMSTRUCT item = AnalysisRowItem(dc.get(), 0);
        // Asks the dialog to draw row 0 into a bitmap, as a list would; the answer 1 means that it
        // handled the drawing.
        EXPECT_EQ(SendMessage(w.GetHandle(), WM_DRAWITEM, 3, reinterpret_cast<LPARAM>(&item)), 1);
        // Drawing may still be pending in the context, so it is flushed before the pixels are
        // read.
        dc->Flush();
        drawn = CountRowInk(*bitmap, 170);
    };
    (void)dialog.DoModal(nullptr);
    ASSERT_TRUE(dialog.shown);
    // The same label in the plain dialog font.
    auto bitmap = Bitmap::Create(600, 18);
    auto dc = DeviceContext::CreateForBitmap(bitmap);
    {
        // The inner block ends the DC before the flush. The label is drawn in the same column, 0
        // to 170, so that the weight of the font is what differs between the two counts.
        const DRAWITEMSTRUCT item = AnalysisRowItem(dc.get(), 0);
        DC draw(ToOwnerDrawItem(item), false);
        draw.FillItemBackground();
        ::Font plain(String("MS Sans Serif"), 8, 0);
        draw.DrawItemTextBetween(Literal("Formulaire :"), plain, 0, 170, 0);
    }
    dc->Flush();
    const RowInk reference = CountRowInk(*bitmap, 170);
    // A blank reference would let any drawn label count as bolder.
    ASSERT_GT(reference.before, 0);
    EXPECT_GT(drawn.before, reference.before) << "the label is drawn bolder than the plain font";
    EXPECT_GT(drawn.after, 0) << "the form's name is drawn in the second column";
}

TEST_F(FormDialogsTest, KeyDialogTakesTheTypedKey)
{
    Question* key = AddQuestion(TypeText, "cle");
    // The system kind marks this question as the key, and the dialog shows its label rather than
    // its name. The typed text reaches the caller through the String passed by reference.
    key->SetSystemKind(SystemKindKey);
    key->SetLabel("Identifiant");
    String result;
    Driven<FormKeyDialog> dialog(survey, result);
    dialog.check = [](Window& w) {
        EXPECT_STREQ(w.GetItemText(3).GetText(), "Identifiant");
        w.SetItemText(4, "K42");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_STREQ(result.GetText(), "K42");
}

} // namespace
