/*
 * Drives the questionnaire view and its dialogs through window messages on a headless display,
 * then checks the survey, the selection, the controls or the painted pixels. The cases share the
 * program's global survey and designer state, which the fixture empties before and after each one;
 * other global settings are put back by the cases that change them. Modal dialogs are answered by
 * a step queued before the dialog opens. Mouse drags are fed by messages posted before the button
 * press is sent, because both calls return only when the interaction is over.
 */
#include "analysis/design/commands/StageCommands.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/QuestionRows.h"
#include "analysis/design/rules/SkipRulesDialog.h"
#include "analysis/design/view/ViewDrawing.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/util/Folding.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "analysis/design/view/QuestionnaireView.h"
#include "analysis/design/view/ViewParts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/Clipboard.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <strings.h>

using namespace quorin;

namespace
{

// The program's own survey (the view shows TheSurvey()) on the headless display.
class QuestionnaireViewTest : public ::testing::Test
{
protected:
    // The survey and the designer state are global and outlive a case, so they are emptied here as
    // well as in TearDown. If the controls cannot be registered, the assertion stops the setup and
    // googletest skips the test body, but TearDown still runs.
    void SetUp() override
    {
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        Designer() = DesignerState{};
        FreeQuestions(TheSurvey());
        TheSurvey().questionnaire.Clear();
        TheSurvey().observationCount = 0;
        // The search folds case and accents, as at the program's start: a
        // translation table loaded by an earlier case leaves it case-sensitive.
        BuildFoldingTables(false, false);
    }
    // The view is closed first because it shows the survey that the next lines empty.
    void TearDown() override
    {
        CloseQuestionnaireView();
        FreeQuestions(TheSurvey());
        TheSurvey().questionnaire.Clear();
        TheSurvey().observationCount = 0;
        Designer() = DesignerState{};
    }
    SurveyDocument& Doc() { return TheSurvey(); }
    // Appends a question with two categories and then sets the label on the last question, the one
    // just added. It does not rebuild the row order itself: cases that work on rows without
    // opening the view call RebuildRowOrder afterwards.
    void Add(const char* name, const char* label, int type = 4)
    {
        AppendTestQuestion(Doc(), {.type = type, .name = name, .categories = "a;b", .categoryCount = 2});
        Doc().Question(Doc().QuestionCount() - 1).Libelle.Set(FrenchText(label).c_str());
    }
    // Asks the view's selection state row by row, not the list control, and returns the rows in
    // ascending order, so results can be compared with a plain list.
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int r = 0; r < RowCount(); r++)
            if (IsRowSelected(r))
                rows.push_back(r);
        return rows;
    }
    // The cast holds only because SetUp installed a HeadlessDisplay; a case that sets another kind
    // of display must not call this.
    static platform::HeadlessDisplay& Display()
    {
        return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    }
    static bool Greyed(platform::HMENU menu, int id)
    {
        return (platform::GetMenuState(menu, static_cast<platform::UINT>(id), platform::MF_BYCOMMAND) &
                platform::MF_GRAYED) != 0;
    }
    // Builds a popup menu with the given ids, each with the text "x", so that a changed text or
    // state must come from the code under test. The caller owns the menu and destroys it.
    static platform::HMENU MenuOf(std::initializer_list<int> ids)
    {
        platform::HMENU menu = platform::CreatePopupMenu();
        for (int id : ids)
            (void)platform::AppendMenu(menu, platform::MF_STRING, static_cast<platform::UINT_PTR>(id), "x");
        return menu;
    }
};

TEST_F(QuestionnaireViewTest, TheViewListsOneItemPerRowAndShowsTheModelsSelection)
{
    Add("A", "un");
    Add("B", "deux");
    Add("C", "trois");
    OpenQuestionnaireView();
    const platform::HWND view = QuestionnaireViewWindow();
    ASSERT_NE(view, nullptr);
    const platform::HWND list = platform::GetDlgItem(view, QuestionListControl);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 3);
    // This changes the selection in the model only; refreshView then carries it to the list
    // control, whose own count is checked next.
    SelectRow(1, 3, 0);
    Designer().refreshView();
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETSELECTEDCOUNT, 0, 0), 1);
    std::string status;
    (void)GetDlgItemString(view, 117, &status, 100);
    // Control 117 is the status text, and its wording follows the number of selected rows, here
    // the singular for one.
    EXPECT_EQ(status, FrenchText("1 élément sélectionné"));
    CloseQuestionnaireView();
    EXPECT_EQ(QuestionnaireViewWindow(), nullptr);
}

TEST_F(QuestionnaireViewTest, SearchFoldsCaseAndAccentsAndStartsAgainAfterTheLastMatch)
{
    Add("A", "Âge de l'élève");
    Add("B", "Classe");
    Add("C", "Nom de l'ÉLÈVE");
    RebuildRowOrder(Doc());
    // With nothing selected the search begins at row 0. The next calls go on from the selected
    // row: 0, then 2, then round to 0 again. The unaccented "ELEVE" has to match both "élève" and
    // "ÉLÈVE", which relies on the folding tables built in SetUp.
    SearchQuestionnaire(Doc(), "ELEVE", false);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    SearchQuestionnaire(Doc(), "ELEVE", false);
    EXPECT_EQ(SelectedRows(), std::vector<int>{2});
    SearchQuestionnaire(Doc(), "ELEVE", false);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0}) << "after the last match, row 0 again";
    // Row 0 is still selected from the wrap-around, so without clearing it the next result could
    // not show that the search itself found row 0.
    ClearSelection();
    SearchQuestionnaire(Doc(), "eleve", true);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2})) << "with Ctrl every match";
    ClearSelection();
    SearchQuestionnaire(Doc(), " ' ", false);
    EXPECT_TRUE(SelectedRows().empty()) << "no word character: nothing";
}

TEST_F(QuestionnaireViewTest, APartWithoutTitleOrInstructionCannotBeConfirmed)
{
    Add("A", "un");
    Doc().questionnaire.parts.resize(1);
    // A part's title row stands before the question whose index is in Premiere, so this title
    // comes before question 0.
    Doc().questionnaire.parts[0].Premiere = 0;
    Doc().questionnaire.parts[0].Libelle.Set("Partie");
    RebuildRowOrder(Doc());
    bool stayed = false;
    // RunPartDialog returns only when the dialog closes, so the step that operates it has to be
    // queued beforehand; it then finds the dialog as the active window.
    Display().QueueStep([&stayed] {
        const platform::HWND dialog = platform::GetActiveWindow();
        // Both fields are emptied for the refusal. Filling field 3 alone is then enough for the
        // second OK to be accepted.
        SetDlgItemString(dialog, 3, "");
        SetDlgItemString(dialog, 4, "");
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        // The first OK was sent, not posted, so it has been fully handled by now and the window
        // can be tested. The second is posted, so that the dialog closes after this step has
        // returned.
        stayed = platform::IsWindow(dialog);
        SetDlgItemString(dialog, 3, "Nouveau titre");
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_TRUE(RunPartDialog(Doc(), 0));
    EXPECT_TRUE(stayed);
    EXPECT_STREQ(Doc().questionnaire.parts[0].Libelle.Get(), "Nouveau titre");
    EXPECT_EQ(Designer().editAction, EditConfirmed);
}

TEST_F(QuestionnaireViewTest, MenuStatesWithoutQuestionsAndWithTheViewClosed)
{
    // One menu goes through three situations below, which also shows that the handler enables
    // items again after greying them.
    platform::HMENU menu = MenuOf({3, 4, 5, 7, 8, 11, 12, 13, 14, 16, 18, 37, 39, 396});
    OnQuestionnaireStageMenu(menu);
    for (int id : {8, 7, 37, 39, 396, 5, 4, 11, 18})
        EXPECT_TRUE(Greyed(menu, id)) << id;
    for (int id : {3, 16})
        EXPECT_FALSE(Greyed(menu, id)) << id;
    Add("A", "un");
    RebuildRowOrder(Doc());
    SelectRow(0, 3, 0);
    // Items 8, 7, 37 and 5 were greyed above; one question, one selected row and one entry in the
    // designer's clipboard together are enough to enable them.
    Designer().clipboard.push_back(InitQuestion());
    OnQuestionnaireStageMenu(menu);
    for (int id : {8, 7, 37, 5})
        EXPECT_FALSE(Greyed(menu, id)) << id;
    for (int id : {12, 13, 14})
        EXPECT_TRUE(Greyed(menu, id)) << id << " with the view closed";
    OpenQuestionnaireView();
    // The row is selected again so that the check does not depend on whether opening the view kept
    // the earlier selection.
    SelectRow(0, 3, 0);
    OnQuestionnaireStageMenu(menu);
    for (int id : {12, 13, 14})
        EXPECT_FALSE(Greyed(menu, id)) << id << " with the view open";
    platform::DestroyMenu(menu);
}

TEST_F(QuestionnaireViewTest, TheGroupItemNamesWhatItWillDo)
{
    platform::HMENU menu = MenuOf({39});
    // Reads back the current text of item 39; it starts as "x", so either wording below must have
    // been set by the menu handler.
    auto text = [menu] {
        char buffer[128] = {};
        (void)platform::GetMenuString(menu, 39, buffer, sizeof buffer, platform::MF_BYCOMMAND);
        return std::string(buffer);
    };
    OnQuestionnaireStageMenu(menu);
    EXPECT_EQ(text(), TranslateScreenText(FrenchText("&Grouper automatiquement les questions...")));
    // One group is enough to change the item from grouping automatically to modifying the groups.
    Doc().questionnaire.groups.resize(1);
    OnQuestionnaireStageMenu(menu);
    EXPECT_EQ(text(), TranslateScreenText(FrenchText("&Modifier les groupes...")));
    platform::DestroyMenu(menu);
}

// The bar's item 102 is this stage's report command (Ctrl+W): its text says so,
// whatever the menu resource names it.
TEST_F(QuestionnaireViewTest, TheReportItemNamesWhatItDoesAtThisStage)
{
    platform::HMENU menu = MenuOf({102});
    OnQuestionnaireStageMenu(menu);
    char buffer[128] = {};
    (void)platform::GetMenuString(menu, 102, buffer, sizeof buffer, platform::MF_BYCOMMAND);
    // The shortcut is appended after a tab and is not part of the translated text, so a lookup
    // with "\tCtrl+W" included would use another key.
    EXPECT_EQ(std::string(buffer), TranslateScreenText(FrenchText("&Inclure dans le rapport...")) + "\tCtrl+W");
    platform::DestroyMenu(menu);
}

TEST_F(QuestionnaireViewTest, GuardsAndRefusalsShowTheirMessages)
{
    Add("A", "un");
    Add("B", "deux");
    RebuildRowOrder(Doc());
    struct Case
    {
        int command;
        int observations;
        const char* message;
    };
    // Commands 33 and 36 are refused because no row is selected. Command 35 is refused because of
    // the three observations, although no row is selected there either, so its message shows which
    // condition was reported.
    for (const Case& c : std::vector<Case>{
             {33, 0, "Sélectionner une question dans la liste."},
             {36, 0, "Sélectionner une question dans la liste."},
             {35, 3, "Impossible de modifier ainsi le questionnaire. Des réponses ont été saisies."},
         })
    {
        SCOPED_TRACE(c.command);
        Doc().observationCount = c.observations;
        // The log keeps adding up, so it is cleared in each round; a size of 1 then proves that
        // this call showed exactly one message.
        platform::ClearMessageBoxLog();
        EXPECT_EQ(ViewCommandGuard(Doc(), c.command), 0);
        ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
        EXPECT_EQ(platform::GetMessageBoxLog()[0].text, TranslateScreenText(FrenchText(c.message), 32000));
    }
    Doc().observationCount = 0;
    SelectRow(0, 3, 0);
    // With a row selected and no observations the same guard returns 1 and lets the command
    // through.
    EXPECT_EQ(ViewCommandGuard(Doc(), 33), 1);
    for (int command : {12, 14})
    {
        SCOPED_TRACE(command);
        Doc().observationCount = 3;
        platform::ClearMessageBoxLog();
        // The return value is 1 although the command is refused, so it cannot be used to tell
        // whether anything was done. The message and the unchanged question count show the
        // refusal.
        EXPECT_EQ(OnQuestionnaireStageCommand(command), 1);
        ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
        EXPECT_EQ(platform::GetMessageBoxLog()[0].text,
                  TranslateScreenText(
                      FrenchText("Des réponses ont déjà été saisies. Vous ne pouvez pas couper ou coller des questions."),
                      32000));
        EXPECT_EQ(Doc().QuestionCount(), 2);
    }
    Doc().observationCount = 0;
}

TEST_F(QuestionnaireViewTest, CopyAsTextPutsEveryQuestionLineOnTheClipboard)
{
    Add("A", "un");
    Add("B", "deux");
    // The view is not open here: the text is built from the survey, not from the list control.
    EXPECT_EQ(OnQuestionnaireStageCommand(16), 1);
    std::string text;
    ASSERT_TRUE(platform::Clipboard::GetText(&text));
    EXPECT_EQ(text, AllQuestionLines(Doc()));
    // Two empty strings would also pass the comparison above, so one line is checked by its
    // content: number 2, type ON, name B and its label.
    EXPECT_NE(text.find("2\tON\tB\tdeux"), std::string::npos);
}

} // namespace

namespace
{

TEST_F(QuestionnaireViewTest, DraggingRowsFromTheMarginMovesThemLikeAMove)
{
    for (const char* name : {"Q0", "Q1", "Q2", "Q3", "Q4", "Q5"})
        Add(name, "libellé");
    OpenQuestionnaireView();
    const platform::HWND list = platform::GetDlgItem(QuestionnaireViewWindow(), QuestionListControl);
    ASSERT_NE(list, nullptr);
    SelectRow(2, 3, 0);
    // The last argument 1 adds row 3 to the selection, so that rows 2 and 3 are dragged together.
    SelectRow(3, 3, 1);
    Designer().refreshView();
    auto middle = [list](int row) {
        platform::Rect rect{};
        // LVM_GETITEMRECT reads the wanted part of the item from rect.left before it fills the
        // rectangle, so this has to be set before each call.
        rect.left = platform::LVIR_BOUNDS;
        (void)platform::SendMessage(list, platform::LVM_GETITEMRECT, static_cast<platform::WPARAM>(row),
                                    reinterpret_cast<platform::LPARAM>(&rect));
        return (rect.top + rect.bottom) / 2;
    };
    const int from = middle(2);
    const int onto = middle(5);
    ASSERT_GT(onto, from) << "the rows are laid out";
    // The x position 4 lies in the margin, where a press starts moving rows. These two checks make
    // sure the points hit rows 2 and 5 before the drag relies on them.
    ASSERT_EQ(DragHitRow(list, platform::Point{4, from}), 2);
    ASSERT_EQ(DragHitRow(list, platform::Point{4, onto}), 5);
    (void)platform::PostMessage(list, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(4, static_cast<unsigned>(onto)));
    (void)platform::PostMessage(list, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(4, static_cast<unsigned>(onto)));
    (void)platform::SendMessage(list, platform::WM_LBUTTONDOWN, 0, platform::MAKELPARAM(4, static_cast<unsigned>(from)));
    // Taking Q2 and Q3 out leaves Q0, Q1, Q4, Q5. Putting them back before Q5, the row they were
    // dropped on, places them at 3 and 4.
    std::vector<std::string> order;
    for (int q = 0; q < Doc().QuestionCount(); q++)
        order.emplace_back(Doc().Question(q).Variable.Get());
    EXPECT_EQ(order, (std::vector<std::string>{"Q0", "Q1", "Q4", "Q2", "Q3", "Q5"})) << "rows 2 and 3 before row 5";
    // The selection follows the moved questions to their new rows and does not stay on rows 2 and
    // 3.
    EXPECT_TRUE(IsRowSelected(3));
    EXPECT_TRUE(IsRowSelected(4));
}

} // namespace

namespace
{

TEST_F(QuestionnaireViewTest, TheSkipRuleDialogOfANewSurveyOffersOneEmptyRuleThatClosingDrops)
{
    Add("A", "un");
    Add("B", "deux");
    // Starts at -1, a count the list cannot have, so the check fails if the queued step never
    // runs.
    int lines = -1;
    std::string message;
    Display().QueueStep([&lines, &message] {
        const platform::HWND dialog = platform::GetActiveWindow();
        // The survey has no rules, yet the list has one line: the dialog starts with an empty rule
        // to fill in. Adding another while that one is incomplete is answered by the message in
        // control 26.
        lines = GetListCount(dialog, 3);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 4, 0); // "&Ajouter" on the empty rule
        (void)GetDlgItemString(dialog, 26, &message, 200);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // OK closes the dialog with result 1, but the incomplete rule must not reach the survey's
    // jumps.
    EXPECT_EQ(OpenSkipRulesDialog(Doc()), 1);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(message, FrenchText("Compléter la définition du renvoi."));
    EXPECT_TRUE(Doc().questionnaire.jumps.empty()) << "the empty rule goes with the dialog";
}

TEST_F(QuestionnaireViewTest, TheSkipRuleDialogSaysTheLimitOf255Rules)
{
    Add("A", "un");
    Add("B", "deux");
    // The survey is filled up to the limit directly, not through the dialog. The rules are all the
    // same, from question 0 to question 1, since only their number matters here.
    for (int k = 0; k < 255; k++)
    {
        JumpRecord rule;
        rule.Depart = 0;
        rule.Arrivee = 1;
        rule.Type = JumpWithoutCondition;
        Doc().questionnaire.jumps.push_back(rule);
    }
    std::string message;
    bool shown = false;
    Display().QueueStep([&message, &shown] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 4, 0);
        (void)GetDlgItemString(dialog, 26, &message, 200);
        // The text could be set while the control stays hidden, so its visibility is checked too,
        // and this has to happen while the dialog still exists.
        shown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 26));
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    // Cancel gives 0, and the refused addition leaves the count at 255.
    EXPECT_EQ(OpenSkipRulesDialog(Doc()), 0);
    EXPECT_EQ(message, FrenchText("Le nombre maximum de renvois (255) est atteint."));
    EXPECT_TRUE(shown);
    EXPECT_EQ(Doc().questionnaire.jumps.size(), 255u);
}

} // namespace

namespace
{

TEST_F(QuestionnaireViewTest, RowsArePaintedWithTheirBackgroundIconAndDropLine)
{
    Add("A", "un", 1);
    Doc().questionnaire.parts.resize(1);
    Doc().questionnaire.parts[0].Premiere = 0;
    Doc().questionnaire.parts[0].Libelle.Set("Partie");
    RebuildRowOrder(Doc());
    // Row 0 is the part title and row 1 is the question; the pixel positions below depend on this
    // order.
    ASSERT_EQ(RowCount(), 2);
    ViewLook look;
    // One font serves all three styles, because the checks look at colours and ink and not at the
    // style of the text.
    look.normal = CreateStyledFont("Arial", -12, 0, 0);
    look.bold = look.normal;
    look.italic = look.normal;
    const int height = RowHeight(12);
    auto bitmap = platform::Bitmap::Create(600, 2 * height);
    ASSERT_NE(bitmap, nullptr);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    ASSERT_NE(dc, nullptr);
    // The drop line belongs to row 1 only. Both rows are drawn with the same look, so each has to
    // compare its own index with dropRow.
    look.dropRow = 1;
    look.dropIndicator = -2;
    DrawQuestionRow(Doc(), *dc, 0, platform::Rect{0, 0, 600, height}, false, look);
    DrawQuestionRow(Doc(), *dc, 1, platform::Rect{0, height, 600, 2 * height}, false, look);
    // Drawing has to be flushed to the bitmap before its pixels are read.
    dc->Flush();
    // The mask drops the top byte of the pixel, so only the three colour bytes are compared.
    EXPECT_EQ(bitmap->GetPixel(4, height / 2) & 0xFFFFFF, 0xEAEAFFu) << "the part title on light blue";
    EXPECT_EQ(bitmap->GetPixel(4, height + height / 2) & 0xFFFFFF, 0xFFFFFFu) << "the question on white";
    EXPECT_NE(bitmap->GetPixel(300, height) & 0xFFFFFF, 0xFFFFFFu) << "the drop line at the top of row 1";
    bool inked = false;
    // Looks for a pixel that is not white in the columns 28 to 43. It leaves out the first three
    // lines and the last two of row 1, so that the drop line at its top is not taken for the icon.
    for (int y = height + 3; y < 2 * height - 2; y++)
        for (int x = 28; x < 44; x++)
            inked = inked || (bitmap->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(inked) << "the type icon";
}

} // namespace

namespace
{

TEST_F(QuestionnaireViewTest, TheRestrictionSquareFollowsTheRestrictionSetting)
{
    Add("A", "un", 1);
    // Bit 64 marks the question as restricted. It stays set in both rounds, so the setting alone
    // makes the difference.
    Doc().Question(0).Attributs |= 64;
    RebuildRowOrder(Doc());
    ViewLook look;
    look.normal = CreateStyledFont("Arial", -12, 0, 0);
    look.bold = look.normal;
    look.italic = look.normal;
    const int height = RowHeight(12);
    // The entry settings are global and the fixture does not reset them, so the old value is kept
    // and put back at the end.
    const bool saved = TheEntrySettings().restrictionsOn;
    struct Case
    {
        bool on;
        unsigned expected;
    };
    // With the setting on, the pixel has palette colour -13; with it off, it stays white like the
    // rest of the row.
    for (const Case c : {Case{true, GetPaletteColor(-13) & 0xFFFFFF}, Case{false, 0xFFFFFFu}})
    {
        TheEntrySettings().restrictionsOn = c.on;
        // Each round paints on a new bitmap, so the square from the first round cannot show in the
        // second.
        auto bitmap = platform::Bitmap::Create(600, height);
        ASSERT_NE(bitmap, nullptr);
        auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
        ASSERT_NE(dc, nullptr);
        DrawQuestionRow(Doc(), *dc, 0, platform::Rect{0, 0, 600, height}, false, look);
        dc->Flush();
        EXPECT_EQ(bitmap->GetPixel(14, 3) & 0xFFFFFF, c.expected) << "restrictions on: " << c.on;
    }
    TheEntrySettings().restrictionsOn = saved;
}

TEST_F(QuestionnaireViewTest, DraggingOutsideTheMarginExtendsTheSelectionFromTheClickedRow)
{
    for (const char* name : {"Q0", "Q1", "Q2", "Q3", "Q4", "Q5"})
        Add(name, "libellé");
    OpenQuestionnaireView();
    const platform::HWND list = platform::GetDlgItem(QuestionnaireViewWindow(), QuestionListControl);
    ASSERT_NE(list, nullptr);
    // Returns the vertical middle of a row as unsigned, the form in which it goes into MAKELPARAM
    // below.
    auto middle = [list](int row) {
        platform::Rect rect{};
        rect.left = platform::LVIR_BOUNDS;
        (void)platform::SendMessage(list, platform::LVM_GETITEMRECT, static_cast<platform::WPARAM>(row),
                                    reinterpret_cast<platform::LPARAM>(&rect));
        return static_cast<unsigned>((rect.top + rect.bottom) / 2);
    };
    (void)platform::PostMessage(list, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(100, middle(3)));
    (void)platform::PostMessage(list, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(100, middle(3)));
    (void)platform::SendMessage(list, platform::WM_LBUTTONDOWN, 0, platform::MAKELPARAM(100, middle(1)));
    // The gesture is the one that moves rows at x = 4, but here at x = 100. Pressing on row 1 and
    // moving to row 3 selects both ends and the row between.
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2, 3}));
    std::vector<std::string> order;
    for (int q = 0; q < Doc().QuestionCount(); q++)
        order.emplace_back(Doc().Question(q).Variable.Get());
    EXPECT_EQ(order, (std::vector<std::string>{"Q0", "Q1", "Q2", "Q3", "Q4", "Q5"})) << "nothing moves";
}

} // namespace

namespace
{

TEST_F(QuestionnaireViewTest, WithoutTheHeaderTheListStartsHigher)
{
    Add("A", "un");
    // Opens and closes the view for each reading, so the position comes from a new layout under
    // the current setting. The title's visibility is read before closing, while the control still
    // exists.
    auto listTop = [] {
        OpenQuestionnaireView();
        const platform::HWND view = QuestionnaireViewWindow();
        platform::Rect rect{};
        GetDlgItemRect(view, QuestionListControl, &rect);
        const bool titleShown = platform::IsWindowVisible(platform::GetDlgItem(view, 110));
        CloseQuestionnaireView();
        return std::make_pair(rect.top, titleShown);
    };
    HeaderShown() = true;
    const auto shown = listTop();
    HeaderShown() = false;
    const auto hidden = listTop();
    // HeaderShown() refers to a setting that outlives the case and that the fixture does not
    // reset, so it is put back to shown.
    HeaderShown() = true;
    EXPECT_TRUE(shown.second);
    EXPECT_FALSE(hidden.second);
    EXPECT_LT(hidden.first, shown.first);
}

} // namespace

namespace
{

TEST_F(QuestionnaireViewTest, ThePopupMenuOffersTheSelectionsCommandsOrTheNewOnesBelowTheRows)
{
    Add("A", "un");
    Add("B", "deux");
    Add("C", "trois");
    Doc().questionnaire.parts.resize(1);
    // The title comes before question 1, so the rows are A, the part title, B and C, and row 1 is
    // the title.
    Doc().questionnaire.parts[0].Premiere = 1;
    RebuildRowOrder(Doc());
    // Keeps positive ids only. GetMenuItemID gives 0 for a separator and -1 for an item that opens
    // a submenu, and neither is a command.
    auto ids = [](platform::HMENU menu) {
        std::vector<int> found;
        for (int k = 0; k < platform::GetMenuItemCount(menu); k++)
            if (const int id = static_cast<int>(platform::GetMenuItemID(menu, k)); id > 0)
                found.push_back(id);
        return found;
    };
    // The second argument false stands for a click below the rows, where nothing acts on a
    // selection.
    platform::HMENU below = BuildViewPopupMenu(Doc(), false);
    EXPECT_EQ(ids(below), (std::vector<int>{32, 392, 393}));
    platform::DestroyMenu(below);

    SelectRow(1, 3, 0); // the part title
    platform::HMENU onPart = BuildViewPopupMenu(Doc(), true);
    // The order of the commands is compared as well, so moving an item in the menu changes this
    // list.
    EXPECT_EQ(ids(onPart), (std::vector<int>{33, 394, 395, 35, 396, 12121, 401, 398, 393, 39, 36}));
    EXPECT_TRUE(Greyed(onPart, 396)) << "conditions of a part title";
    EXPECT_FALSE(Greyed(onPart, 12121)) << "one row: a rule can be set";
    char text[128] = {};
    (void)platform::GetMenuString(onPart, 33, text, sizeof text, platform::MF_BYCOMMAND);
    EXPECT_EQ(std::string(text), TranslateScreenText(FrenchText("Modifier le titre de partie")));
    platform::DestroyMenu(onPart);

    // Adds rows 0, 2 and 3 to the part title on row 1, which makes four; the rule command is
    // greyed for them although one row alone allowed it.
    for (int r : {0, 2, 3})
        SelectRow(r, 3, 1);
    platform::HMENU many = BuildViewPopupMenu(Doc(), true);
    EXPECT_TRUE(Greyed(many, 12121)) << "four rows: no rule";
    platform::DestroyMenu(many);
}

} // namespace

namespace
{

TEST_F(QuestionnaireViewTest, TheHeaderDialogsLanguageSwitchRenamesTheStudysKeys)
{
    // The switch changes the global language state, so a copy is kept and put back at the end.
    const LanguageState languages = Languages();
    Add("A", "un");
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "header-language";
    std::filesystem::create_directories(folder);
    const std::string survey = (folder / "s.que").string();
    {
        std::ofstream study(folder / "s.hyp", std::ios::binary | std::ios::trunc);
        // The first two keys are to be renamed. The third is part of a longer word and the fourth
        // begins with a small t, so both must stay as they are.
        study << "TexteFR=a\r\nTextefr=b\r\nMonTexteFRx=c\r\ntextefr=d\r\n";
    }
    // A lock left by an earlier run could make the rename leave the study alone.
    std::filesystem::remove(folder / "s.lck");
    // An English table already read: the switch has the texts read again.
    const std::filesystem::path program = folder / "program";
    std::filesystem::create_directories(program);
    // Writes a table with one heading line and one entry: the quoted French text, a tab and its
    // translation. Calling it again replaces the file.
    auto writeTable = [&program](const char* close) {
        std::ofstream table(program / "QuorinEN.txt", std::ios::binary | std::ios::trunc);
        table << "h\r\n\"Fermer\"\t" << close << "\r\n";
    };
    const std::string programBefore = Paths().programFolder;
    Paths().programFolder = program.string();
    writeTable("Close");
    // Tables already in memory are dropped first, so that the lookup reads the file in the new
    // folder.
    FreeTranslationTables();
    ASSERT_EQ(LookupTranslation("Fermer", 1, "Quorin"), "Close");
    // The file changes while the old entry is in memory, so "Shut" at the end can only come from
    // reading the table again.
    writeTable("Shut");
    Doc().surveyFileName = survey;
    Doc().questionnaire.Langue.Set("FR");
    int german = -1;
    // Finds the language by its code, ignoring case, so the test does not depend on a fixed
    // position. That position is then used as the index in the dialog's list, which must keep the
    // languages in the same order.
    for (int k = 0; k < LanguageCount(); k++)
        if (strcasecmp(GetLanguageCode(k).c_str(), "DE") == 0)
            german = k;
    ASSERT_GE(german, 0);
    Display().QueueStep([german] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)SetComboSelection(dialog, 17, german);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // Command 25 opens the header dialog and returns when the queued step has confirmed it, so the
    // study can be read straight afterwards.
    EXPECT_EQ(RunViewCommand(Doc(), 25), 1);
    std::ifstream in(folder / "s.hyp", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "Textede=a\r\nTextede=b\r\nMonTexteFRx=c\r\ntextefr=d\r\n");
    EXPECT_STRCASEEQ(Doc().questionnaire.Langue.Get(), "DE");
    EXPECT_EQ(Languages().paperLanguage, german) << "printed texts follow the new language";
    EXPECT_EQ(Languages().paperTableLanguage, Languages().records[static_cast<std::size_t>(german)].tableLanguage);
    EXPECT_EQ(LookupTranslation("Fermer", 1, "Quorin"), "Shut");
    // The tables are freed again so that texts from this test folder do not answer lookups in
    // later cases.
    FreeTranslationTables();
    Paths().programFolder = programBefore;
    Doc().surveyFileName.clear();
    Languages() = languages;
}

} // namespace

namespace
{

TEST_F(QuestionnaireViewTest, TheListShowsTheDragCursorOnlyNearItsLeftEdge)
{
    Add("Q0", "libellé");
    OpenQuestionnaireView();
    const platform::HWND list = platform::GetDlgItem(QuestionnaireViewWindow(), QuestionListControl);
    ASSERT_NE(list, nullptr);
    // WM_SETCURSOR carries no position, so the mouse is moved first. The arrow is set before the
    // message so that a drag cursor left by the previous probe cannot pass for an answer.
    auto cursorAt = [list](int x) {
        platform::Point at{x, 10};
        (void)platform::ClientToScreen(list, &at);
        (void)platform::SetCursorPos(at.x, at.y);
        (void)platform::SetCursor(platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(platform::IDC_ARROW)));
        (void)platform::SendMessage(list, platform::WM_SETCURSOR, reinterpret_cast<platform::WPARAM>(list), 0);
        return platform::GetCursorId(platform::GetCursor());
    };
    // x = 3 lies within the margin where a press starts a drag, and x = 40 lies outside it, so the
    // cursor tells the user which gesture to expect.
    EXPECT_EQ(cursorAt(3), DragCursorId) << "the picture of our own resource is the cursor near the edge";
    EXPECT_NE(cursorAt(40), DragCursorId);
}

} // namespace

namespace
{

TEST_F(QuestionnaireViewTest, TheColumnsFitTheLongestTextsOnADoubleClickOnTheirDividers)
{
    Add("A", "un");
    Add("UN_NOM_DE_QUESTION_BIEN_PLUS_LONG", "deux");
    Add("C", "un libellé nettement plus long que tous les autres libellés");
    Doc().Question(0).Modalites.Set("une liste de modalités plus longue que les autres ; b ;");
    OpenQuestionnaireView();
    const platform::HWND list = platform::GetDlgItem(QuestionnaireViewWindow(), QuestionListControl);
    ASSERT_NE(list, nullptr);
    // Each column has its longest text in a different question: the name in the second, the label
    // in the third and the categories in the first.
    const std::string longest[3] = {"variable2.UN_NOM_DE_QUESTION_BIEN_PLUS_LONG", Doc().Question(2).Libelle.Get(),
                                    ControlsColumnText(Doc(), 0)};
    platform::controls::ClientDC dc(list);
    ASSERT_TRUE(dc);
    for (int c = 0; c < 3; c++)
    {
        char text[512] = "";
        platform::LVITEM cell;
        cell.iSubItem = c;
        cell.pszText = text;
        cell.cchTextMax = static_cast<int>(sizeof text);
        (void)platform::SendMessage(list, platform::LVM_GETITEMTEXT, 0, reinterpret_cast<platform::LPARAM>(&cell));
        EXPECT_EQ(std::string(text), longest[c]) << c;
        // The divider of column c lies at the sum of the widths 0 to c. The sum is taken again in
        // each round because the double-clicks before it have changed the earlier columns.
        int right = 0;
        for (int k = 0; k <= c; k++)
            right += static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, static_cast<platform::WPARAM>(k), 0));
        (void)platform::SendMessage(list, platform::WM_LBUTTONDBLCLK, 0, platform::MAKELPARAM(right, 3));
        const int width = static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, static_cast<platform::WPARAM>(c), 0));
        // The column must hold the whole text but may be at most 40 pixels wider, so a column that
        // is simply made very wide fails too.
        EXPECT_GE(width, dc->GetTextExtent(longest[c]).cx) << c;
        EXPECT_LE(width, dc->GetTextExtent(longest[c]).cx + 40) << c;
    }
}

} // namespace

namespace
{

TEST_F(QuestionnaireViewTest, AWiderViewMovesThePeriodRightWidensTheTitleAndShowsTheSearchBarBesideTheStatus)
{
    Add("A", "un");
    OpenQuestionnaireView();
    const platform::HWND view = QuestionnaireViewWindow();
    ASSERT_NE(view, nullptr);
    auto rectOf = [view](int id) {
        platform::Rect r{};
        GetDlgItemRect(view, id, &r);
        return r;
    };
    // Changes the outer width only and returns the width of the client area, which is what the
    // controls are laid out in. The expected shifts are therefore taken from client widths, not
    // from 500 and 1100.
    auto resize = [view](int width) {
        platform::Rect outer{};
        platform::GetWindowRect(view, &outer);
        platform::MoveWindow(view, outer.left, outer.top, width, outer.bottom - outer.top, true);
        platform::Rect client{};
        platform::GetClientRect(view, &client);
        return client.right;
    };
    // Looks for the search bar by its content, as the child window that itself has controls 1 and
    // 3.
    auto bar = [view] {
        for (platform::HWND child = platform::GetWindow(view, platform::GW_CHILD); child != nullptr;
             child = platform::GetWindow(child, platform::GW_HWNDNEXT))
            if (platform::GetDlgItem(child, 3) != nullptr && platform::GetDlgItem(child, 1) != nullptr)
                return child;
        return static_cast<platform::HWND>(nullptr);
    };
    // The positions in the narrow view are the baseline; the checks after the second resize are
    // relative to them.
    const int narrow = resize(500);
    const platform::Rect period = rectOf(112);
    const platform::Rect organisationLabel = rectOf(23);
    const platform::Rect title = rectOf(110);
    const platform::Rect comment = rectOf(111);
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(platform::IsWindowVisible(bar())) << "the bar does not fit beside the status";
    const int wide = resize(1100);
    const int change = wide - narrow;
    ASSERT_GT(change, 0);
    // Controls 112 and 23 move by the whole change in width.
    EXPECT_EQ(rectOf(112).left, period.left + change);
    EXPECT_EQ(rectOf(112).right - rectOf(112).left, period.right - period.left) << "moved, not widened";
    EXPECT_EQ(rectOf(23).left, organisationLabel.left + change);
    // Controls 110 and 111 take up the same change by stretching: the left edge of the title stays
    // and the right edges move.
    EXPECT_EQ(rectOf(110).left, title.left);
    EXPECT_EQ(rectOf(110).right, title.right + change);
    EXPECT_EQ(rectOf(111).right, comment.right + change);
    EXPECT_EQ(rectOf(QuestionListControl).right, wide);
    platform::Rect barRect{};
    platform::GetWindowRect(bar(), &barRect);
    // GetWindowRect gives screen coordinates, while rectOf works in those of the view. The
    // rectangle is converted as two points, its top left and bottom right corners.
    platform::MapWindowPoints(nullptr, view, reinterpret_cast<platform::Point*>(&barRect), 2);
    EXPECT_TRUE(platform::IsWindowVisible(bar()));
    // The bar starts 20 pixels to the right of the status text and on the same line, which is why
    // it needs the wider view.
    EXPECT_EQ(barRect.left, rectOf(117).right + 20);
    EXPECT_EQ(barRect.top, rectOf(117).top);
}

} // namespace

namespace
{

TEST_F(QuestionnaireViewTest, HidingTheHeaderInItsDialogLaysTheViewOutAtOnce)
{
    Add("A", "un");
    HeaderShown() = true;
    OpenQuestionnaireView();
    const platform::HWND view = QuestionnaireViewWindow();
    ASSERT_NE(view, nullptr);
    // The view stays open through this case, so a changed position proves a new layout of the
    // existing window and not of a reopened one.
    auto listTop = [view] {
        platform::Rect r{};
        GetDlgItemRect(view, QuestionListControl, &r);
        return r.top;
    };
    const int shownTop = listTop();
    ASSERT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(view, 110)));
    Display().QueueStep([] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::SendMessage(platform::GetDlgItem(dialog, 10), platform::BM_SETCHECK, platform::BST_UNCHECKED, 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_EQ(RunViewCommand(Doc(), 25), 1);
    // The dialog must change the setting itself as well as the window, since the next opening of
    // the view goes by the setting.
    EXPECT_FALSE(HeaderShown());
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(view, 110)));
    EXPECT_LT(listTop(), shownTop) << "the list moves up to where the header was";
    HeaderShown() = true;
}

} // namespace

namespace
{

TEST_F(QuestionnaireViewTest, ExtendingTheSelectionBelowTheListScrollsAndSelectsToTheLastVisibleRow)
{
    for (int q = 0; q < 60; q++)
        Add(("Q" + std::to_string(q)).c_str(), "libellé");
    OpenQuestionnaireView();
    const platform::HWND list = platform::GetDlgItem(QuestionnaireViewWindow(), QuestionListControl);
    ASSERT_NE(list, nullptr);
    const int visible = static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(visible, 2);
    // Two moves are to scroll the list by two rows, so at least two rows have to lie below the
    // visible ones; fewer than 58 visible out of 60 leaves room for that.
    ASSERT_LT(visible, 58) << "the rows go on below the list";
    platform::Rect rect{};
    rect.left = platform::LVIR_BOUNDS;
    (void)platform::SendMessage(list, platform::LVM_GETITEMRECT, 1, reinterpret_cast<platform::LPARAM>(&rect));
    platform::Rect client{};
    platform::GetClientRect(list, &client);
    // Ten pixels below the client area, so no row lies under the mouse and the list has to scroll
    // to go on.
    const auto below = static_cast<unsigned>(client.bottom + 10);
    (void)platform::PostMessage(list, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(100, below));
    (void)platform::PostMessage(list, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(101, below));
    (void)platform::PostMessage(list, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(101, below));
    (void)platform::SendMessage(list, platform::WM_LBUTTONDOWN, 0,
                                platform::MAKELPARAM(100, static_cast<unsigned>((rect.top + rect.bottom) / 2)));
    const int top = static_cast<int>(platform::SendMessage(list, platform::LVM_GETTOPINDEX, 0, 0));
    // The list starts at row 0 and each of the two moves scrolls it by one.
    EXPECT_EQ(top, 2) << "one row a move while the mouse stays below";
    const std::vector<int> rows = SelectedRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 1);
    // With 20 visible rows, for example, the last one is 2 + 20 - 1 = 21. The selection runs from
    // row 1 to row 21, which is 21 rows, so the last row and the number of rows are the same
    // value.
    EXPECT_EQ(rows.back(), top + visible - 1);
    EXPECT_EQ(static_cast<int>(rows.size()), top + visible - 1);
}

} // namespace
