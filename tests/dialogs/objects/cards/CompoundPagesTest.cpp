/*
 * Follows a compound table card through its "Tableau" and "Contenu" pages: how rows, columns and
 * cells are read into the controls, and what is written back by OK, by transposing or by the
 * external table editor. Rows and columns each come either from a list of profiles or from one
 * question, and the cell text is either a recognised count, mean or sum, or a free expression. The
 * editor is a plug-in looked up under the program folder, so SetUp builds a folder of its own for
 * each test and TearDown clears the folder and the environment variables that steer the plug-in.
 */
#include "tests/dialogs/objects/cards/CardFixture.h"

#include "dialogs/objects/cards/CompoundPages.h"
#include "dialogs/objects/cards/TabcompLibrary.h"
#include "objects/cards/compound/CompoundObject.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/view/insert/ViewInsertState.h"
#include "platform/sys/KnownFolders.h"
#include "script/ScriptServices.h"
#include "survey/Question.h"
#include "tests/dialogs/study/computation/FormulaDialogAnswer.h"
#include "tests/support/TestOutput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using CompoundTable = CompoundTablePage;
using Content = CompoundContentPage;
using cardpagetest::CardPageTest;

// Cards over the small study, with "Mon age" (numeric, whole numbers) and
// "Revenu" (numeric, real values); a program folder whose Modules folder
// holds the stand-in compound-table editor.
class CompoundPagesTest : public CardPageTest
{
protected:
    // Done once for the suite, before any test; the formula tests run the expressions they are
    // given.
    static void SetUpTestSuite() { InstallScriptServices(); }
    void SetUp() override
    {
        CardPageTest::SetUp();
        if (HasFatalFailure())
            return;
        Question* age = studytest::AddQuestion(*before.study.database, TypeNumeric, "Mon age");
        // 2 marks whole numbers and 4, below, real values. The difference decides whether a sum is
        // stored as a count or not.
        age->GetRecord().TypeNombre = 2;
        Question* income = studytest::AddQuestion(*before.study.database, TypeNumeric, "Revenu");
        income->GetRecord().TypeNombre = 4;
        // The two questions were added after the base class had bound the sheet, so it is bound
        // again.
        sheet.Rebind();
        folder = testsupport::PerTestOutput("tabcomp-program");
        // Starts from an empty folder, so neither a plug-in nor a log from an earlier run can
        // affect the result.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Modules");
        std::filesystem::copy_file(TEST_TABCOMP_PLUGIN, folder / "Modules" / "QvnTabcomp.so",
                                   std::filesystem::copy_options::overwrite_existing);
        platform::SetProgramFolder(folder.string());
        log = folder / "stub.log";
        // The plug-in runs as separate code and learns from the environment where to write its
        // log, which StubLog reads back.
        setenv("TABCOMP_STUB_LOG", log.string().c_str(), 1);
    }
    void TearDown() override
    {
        platform::SetProgramFolder("");
        // The environment belongs to the whole process, so a mode left set here would steer the
        // plug-in in later tests.
        for (const char* name : {"TABCOMP_STUB_LOG", "TABCOMP_STUB_MODE", "TABCOMP_STUB_FROM", "TABCOMP_STUB_TO"})
            unsetenv(name);
        CardPageTest::TearDown();
    }
    // The common starting point: one row profile "Jeunes" (AGE<30), columns from SEXE and a plain
    // count in the cells. Mode 0 means profiles and mode 1 a question, for rows and columns alike.
    CompoundObject* AddCompound()
    {
        CompoundObject* card = Add<CompoundObject>();
        card->rowMode = 0;
        card->columnMode = 1;
        card->columnVariable = "SEXE";
        (void)card->rowProfiles.Add(new Profile());
        card->rowProfiles.GetAt(0)->SetName("Jeunes");
        card->rowProfiles.GetAt(0)->expression = "AGE<30";
        card->cells = "NombreObservations";
        card->content = 1;
        return card;
    }
    // Gives an empty text when the plug-in wrote nothing or the file does not exist, which the
    // tests take as "the editor was not run".
    std::string StubLog() const
    {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path folder;
    std::filesystem::path log;
};

// Reads an expression back into a cell mode. Mean and sum need both a known question and a known
// measure; whatever else is found stays a free expression and gives no question.
TEST_F(CompoundPagesTest, TheCellExpressionChoosesTheCellMode)
{
    struct Case
    {
        const char* cells;
        int mode;
        const char* question;
    };
    // The first case is in lower case and is still taken as a count. [Mon age].Médiane fails on
    // its measure although the question exists, and Inconnue.Moyenne on its question although the
    // measure is known.
    const Case cases[] = {
        {"nombreobservations", CompoundTable::CountCells, nullptr},
        {"[Mon age].Moyenne", CompoundTable::MeanCells, "Mon age"},
        {"Revenu.somme", CompoundTable::SumCells, "Revenu"},
        {"[Mon age].Médiane", CompoundTable::ScriptCells, nullptr},
        {"Inconnue.Moyenne", CompoundTable::ScriptCells, nullptr},
        {"1+2", CompoundTable::ScriptCells, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cells);
        // Cleared for each case, so a question found earlier cannot pass for the result of an
        // expression that names none.
        const Question* question = nullptr;
        EXPECT_EQ(CompoundTable::ReadCellExpression(Literal(c.cells), before.study.database.get(), question), c.mode);
        EXPECT_EQ(question != nullptr ? objectsheettest::Utf8(question->GetName()) : std::string(),
                  c.question != nullptr ? c.question : "");
    }
    CompoundObject* card = AddCompound();
    card->cells = "[Mon age].Moyenne";
    (void)RunPage(KindCompoundTable, "Tableau", [](Window& page) {
        EXPECT_EQ(page.GetComboSelection(CompoundTable::CellModeId), CompoundTable::MeanCells);
        EXPECT_EQ(page.GetItemText(CompoundTable::CellQuestionId), String("Mon age"));
        EXPECT_TRUE(dialogtest::IsShown(page, CompoundTable::CellQuestionId));
        EXPECT_FALSE(dialogtest::IsShown(page, CompoundTable::ExpressionId));
    });
    // An expression that is not recognised has to be shown in full; if the page kept only the part
    // it could read, OK would lose the "+ 1".
    card->cells = "Inconnue.Moyenne + 1";
    (void)RunPage(KindCompoundTable, "Tableau", [](Window& page) {
        EXPECT_EQ(page.GetComboSelection(CompoundTable::CellModeId), CompoundTable::ScriptCells);
        EXPECT_EQ(page.GetItemText(CompoundTable::ExpressionId), String("Inconnue.Moyenne + 1")) << "the whole text";
    });
}

// The opposite direction: the mode and question chosen on the page are turned into the cell text.
// A name with a space is put in brackets, and content is 1 for whole-number results and 0 for real
// ones.
TEST_F(CompoundPagesTest, TheCellsAreWrittenAsTheModeAsks)
{
    struct Case
    {
        int mode;
        const char* question;
        const char* cells;
        int content;
    };
    // A sum of whole numbers is whole, so Mon age gives content 1; a mean of the same question may
    // have decimals and gives 0.
    const Case cases[] = {
        {CompoundTable::SumCells, "Mon age", "[Mon age].Somme", 1}, // whole numbers: counts
        {CompoundTable::SumCells, "Revenu", "Revenu.Somme", 0},     // real values
        {CompoundTable::MeanCells, "Mon age", "[Mon age].Moyenne", 0},
        {CompoundTable::CountCells, nullptr, "NombreObservations", 1},
    };
    // One card serves all the cases, so each starts from what the previous one stored. The last,
    // for example, has to replace a mean with the plain count.
    CompoundObject* card = AddCompound();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cells);
        EXPECT_EQ(RunPage(KindCompoundTable, "Tableau",
                          [&c](Window& page) {
                              Choose(page, CompoundTable::CellModeId, c.mode);
                              // The count needs no question, so its case carries a null and leaves
                              // the question list alone.
                              if (c.question != nullptr)
                              {
                                  EXPECT_GE(SelectComboString(page.GetItem(CompoundTable::CellQuestionId).GetHandle(),
                                                              Literal(c.question)),
                                            0);
                              }
                          }),
                  platform::IDOK);
        EXPECT_EQ(objectsheettest::Utf8(card->cells), c.cells);
        EXPECT_EQ(card->content, c.content);
    }
}

// The button hands the expression to the formula dialog, which treats it as formulas separated by
// semicolons. Three answers are tried in turn on the same page: cancelled, refused because one
// formula does not run, and accepted.
TEST_F(CompoundPagesTest, TheExpressionIsEditedAsAListOfFormulas)
{
    CompoundObject* card = AddCompound();
    // Each answer's record is kept outside the step, so the test can look at what the dialog saw
    // once the page has closed.
    std::shared_ptr<formulatest::FormulaDialogSeen> cancelled;
    std::shared_ptr<formulatest::FormulaDialogSeen> refused;
    std::shared_ptr<formulatest::FormulaDialogSeen> accepted;
    EXPECT_EQ(RunPage(KindCompoundTable, "Tableau",
                      [&](Window& page) {
                          Choose(page, CompoundTable::CellModeId, CompoundTable::ScriptCells);
                          ASSERT_TRUE(dialogtest::IsShown(page, CompoundTable::ExpressionButtonId));
                          ASSERT_TRUE(platform::IsWindowEnabled(page.GetItem(CompoundTable::ExpressionButtonId).GetHandle()));
                          // An answer is prepared before its click, since the dialog opens and is
                          // answered during the click itself.
                          cancelled = formulatest::AnswerFormulaDialog("[Mon age].Moyenne", platform::IDCANCEL);
                          Click(page, CompoundTable::ExpressionButtonId);
                          // Cancelling leaves the expression as it was, whatever text had been
                          // typed in the dialog.
                          EXPECT_EQ(objectsheettest::Utf8(page.GetItemText(CompoundTable::ExpressionId)),
                                    "NombreObservations");
                          // The first formula is sound and the second has an open bracket. One
                          // failing formula is enough to keep the dialog from closing on OK.
                          refused = formulatest::AnswerFormulaDialog("[Mon age].Moyenne;[Revenu].Somme(");
                          Click(page, CompoundTable::ExpressionButtonId);
                          // The empty formula between the two semicolons is no error, and it is
                          // kept in the stored text.
                          accepted = formulatest::AnswerFormulaDialog("[Mon age].Moyenne;;[Revenu].Somme");
                          Click(page, CompoundTable::ExpressionButtonId);
                      }),
              platform::IDOK);
    ASSERT_TRUE(cancelled->opened);
    EXPECT_EQ(cancelled->text, "NombreObservations") << "the dialog opens on the expression";
    ASSERT_TRUE(refused->opened);
    EXPECT_FALSE(refused->closed) << "the second formula does not run";
    ASSERT_TRUE(accepted->closed) << "each formula of the list runs on its own";
    EXPECT_EQ(objectsheettest::Utf8(card->cells), "[Mon age].Moyenne;;[Revenu].Somme");
}

// A mean has to name a question. OK with none selected shows a message and leaves the sheet open;
// once a question is selected, OK goes through.
TEST_F(CompoundPagesTest, AMeanOfNoQuestionRefusesThePage)
{
    CompoundObject* card = AddCompound();
    EXPECT_EQ(RunPage(KindCompoundTable, "Tableau",
                      [](Window& page) {
                          Choose(page, CompoundTable::CellModeId, CompoundTable::MeanCells);
                          page.SetComboSelection(CompoundTable::CellQuestionId, -1);
                          // OK belongs to the property sheet, which is the page's parent, so the
                          // click goes there and not to the page.
                          Window shown(platform::GetParent(page.GetHandle()));
                          Click(shown, platform::IDOK);
                          EXPECT_TRUE(platform::IsWindowVisible(shown.GetHandle())) << "the sheet stays open";
                          // Gives the page a valid state again, as RunPage presses OK after the
                          // step and would otherwise be refused too. Entry 0 is AGE although SEXE
                          // comes first in the survey: the list starts at the first numeric
                          // question.
                          page.SetComboSelection(CompoundTable::CellQuestionId, 0);
                      }),
              platform::IDOK);
    ASSERT_FALSE(platform::GetMessageBoxLog().empty());
    EXPECT_EQ(platform::GetMessageBoxLog().front().text, Literal("Sélectionner une variable.").GetText());
    EXPECT_EQ(objectsheettest::Utf8(card->cells), "[AGE].Moyenne");
}

// Swaps both sides over. The rows go from a profile to the question REGION and the columns from
// SEXE to a new profile, and in each case the side not in use is emptied on OK.
TEST_F(CompoundPagesTest, RowsAsAQuestionLeaveNoProfiles)
{
    CompoundObject* card = AddCompound();
    EXPECT_EQ(RunPage(KindCompoundTable, "Tableau",
                      [](Window& page) {
                          EXPECT_EQ(platform::SendMessage(page.GetItem(CompoundTable::RowListId).GetHandle(),
                                                          platform::LB_GETCOUNT, 0, 0),
                                    1);
                          // The first profile is selected when the page opens, so its name is
                          // already in the field.
                          EXPECT_EQ(page.GetItemText(CompoundTable::RowNameId), String("Jeunes"));
                          EXPECT_FALSE(dialogtest::IsShown(page, CompoundTable::RowQuestionId));
                          Choose(page, CompoundTable::RowModeId, 1);
                          EXPECT_TRUE(dialogtest::IsShown(page, CompoundTable::RowQuestionId));
                          EXPECT_FALSE(dialogtest::IsShown(page, CompoundTable::RowListId));
                          // Entry 2 is REGION, counted from 0 after SEXE and AGE.
                          Choose(page, CompoundTable::RowQuestionId, 2);
                          // The columns gain a profile named as typed.
                          Choose(page, CompoundTable::RowModeId + CompoundTable::ColumnOffset, 0);
                          // The column controls repeat the row controls at ids moved by
                          // ColumnOffset, so one set of constants serves both sides.
                          Click(page, CompoundTable::RowAddId + CompoundTable::ColumnOffset);
                          page.SetItemText(CompoundTable::RowNameId + CompoundTable::ColumnOffset, "Tous les autres");
                          dialogtest::Driven<Dialog>::Click(page, CompoundTable::RowNameId + CompoundTable::ColumnOffset,
                                                            platform::EN_CHANGE);
                      }),
              platform::IDOK);
    EXPECT_EQ(card->rowMode, 1);
    EXPECT_EQ(card->rowProfiles.GetCount(), 0) << "the empty working list";
    EXPECT_EQ(objectsheettest::Utf8(card->rowVariable), "REGION");
    EXPECT_EQ(card->columnMode, 0);
    // SEXE was the column question at the start; a table that builds its columns from profiles
    // must not keep it.
    EXPECT_TRUE(card->columnVariable.IsEmpty());
    ASSERT_EQ(card->columnProfiles.GetCount(), 1);
    EXPECT_EQ(objectsheettest::Utf8(card->columnProfiles.GetAt(0)->GetDisplayName(nullptr, nullptr)), "Tous les autres");
}

// With two tables selected, the rows, columns and cells are out of reach, and only totals, sorting
// and percentages are applied. Each option is a tick plus its lists, stored together in one
// number.
TEST_F(CompoundPagesTest, TwoTablesGetOnlyTheSharedOptions)
{
    CompoundObject* first = AddCompound();
    CompoundObject* second = AddCompound();
    // The second table gets other cells than the first, so the test would notice if one card's
    // expression were copied to the other.
    second->cells = "Revenu.Somme";
    first->SetSelected(true);
    second->SetSelected(true);
    EXPECT_EQ(RunPage(KindCompoundTable, "Tableau",
                      [](Window& page) {
                          EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(CompoundTable::RowModeId).GetHandle()));
                          EXPECT_FALSE(dialogtest::IsShown(page, CompoundTable::TransposeId));
                          page.CheckItem(CompoundTable::TotalsId, true);
                          page.SetComboSelection(CompoundTable::TotalsKindId, 1);
                          page.SetComboSelection(CompoundTable::TotalsPlaceId, 1);
                          page.CheckItem(CompoundTable::SortId, true);
                          // A stored 0 is left for "not sorted", so entry 1 of the list is stored
                          // as 2. The percentages follow the same rule: entry 2 becomes 3.
                          page.SetComboSelection(CompoundTable::SortOrderId, 1);
                          page.CheckItem(CompoundTable::PercentsId, true);
                          page.SetComboSelection(CompoundTable::PercentBaseId, 2);
                      }),
              platform::IDOK);
    for (CompoundObject* card : {first, second})
    {
        // The two totals lists, each at entry 1, are stored as the single value 6.
        EXPECT_EQ(card->GetProperty(230).ToInt(), 6);
        EXPECT_EQ(card->rowRules.sortMode, card->columnRules.sortMode) << "204 and 229 alike";
        EXPECT_EQ(card->GetProperty(204).ToInt(), 2);
        EXPECT_EQ(card->GetProperty(231).ToInt(), 3);
        EXPECT_EQ(card->rowProfiles.GetCount(), 1) << "the structure stays";
    }
    EXPECT_EQ(objectsheettest::Utf8(second->cells), "Revenu.Somme");
}

// Transposing takes effect on the card at once. The page first writes its pending changes, then
// rows and columns change places and the controls are loaded again, so cancelling the sheet
// afterwards does not bring the old table back.
TEST_F(CompoundPagesTest, TransposeAppliesThePageFirst)
{
    CompoundObject* card = AddCompound();
    (void)RunPage(
        KindCompoundTable, "Tableau",
        [](Window& page) {
            // No question is chosen after the change of mode, so the page's own first entry, AGE,
            // ends up in the cells.
            Choose(page, CompoundTable::CellModeId, CompoundTable::SumCells);
            page.CheckItem(CompoundTable::TruncateId, true);
            page.SetItemText(CompoundTable::TruncateCountId, "4");
            Click(page, CompoundTable::TransposeId);
            EXPECT_EQ(page.GetComboSelection(CompoundTable::RowModeId), 1) << "loaded again, swapped";
            EXPECT_EQ(page.GetItemText(CompoundTable::RowQuestionId), String("SEXE"));
        },
        platform::IDCANCEL);
    EXPECT_EQ(card->rowMode, 1);
    EXPECT_EQ(objectsheettest::Utf8(card->rowVariable), "SEXE");
    // The profile "Jeunes" has moved to the columns, so their mode is 0 and their list holds one
    // entry.
    EXPECT_EQ(card->columnMode, 0);
    ASSERT_EQ(card->columnProfiles.GetCount(), 1);
    EXPECT_EQ(card->GetProperty(59).ToInt(), 4) << "the page's changes came first";
    EXPECT_EQ(objectsheettest::Utf8(card->cells), "[AGE].Somme");
}

// The editor works on the table's definition as text. Its answer is taken only in the "replace"
// mode; in the other three modes the card keeps its cells, and the profile lists survive in all
// four.
TEST_F(CompoundPagesTest, TheAssistantReplacesTheCardOnlyWithAWholeDefinition)
{
    struct Case
    {
        const char* mode;
        bool changed;
    };
    const Case cases[] = {{"replace", true}, {"unchanged", false}, {"table", false}, {"unterminated", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        CompoundObject* card = AddCompound();
        setenv("TABCOMP_STUB_MODE", c.mode, 1);
        // In "replace" mode the plug-in exchanges the first text for the second in the definition
        // it was given, so the new cells show that its answer was read back.
        setenv("TABCOMP_STUB_FROM", "NombreObservations", 1);
        setenv("TABCOMP_STUB_TO", "[Mon age].Moyenne", 1);
        bool shown = false;
        (void)RunPage(
            KindCompoundTable, "Tableau",
            [&shown](Window& page) {
                shown = dialogtest::IsShown(page, CompoundTable::AssistantId);
                Click(page, CompoundTable::AssistantId);
            },
            platform::IDCANCEL);
        // Noted inside the step and checked here, so that a hidden button is reported as such and
        // not only as cells that did not change.
        EXPECT_TRUE(shown) << "the editor was found";
        EXPECT_EQ(objectsheettest::Utf8(card->cells), c.changed ? "[Mon age].Moyenne" : "NombreObservations");
        EXPECT_EQ(card->rowProfiles.GetCount(), 1) << "both profile lists stay";
        EXPECT_EQ(card->columnMode, 1);
        const std::string logged = StubLog();
        // The log holds the size of the buffer lent to the editor, which for a definition this
        // short is the smallest size given out.
        EXPECT_NE(logged.find("|65536|"), std::string::npos) << logged;
        sheet.RemoveObject(card);
    }
    // The capacity is twice the length plus one, with a floor of 65536: a length of 100 would need
    // 201 and gets the floor, while 40000 gives 80001.
    EXPECT_EQ(TabcompLibrary::Capacity(100), 65536U);
    EXPECT_EQ(TabcompLibrary::Capacity(40000), 80001U);
}

// A table inserted through the assistant: its "Tableau" page's timer gives
// the card the pending type ("*" gives none), empties it and runs the editor
// without a click; a plain insertion runs nothing.
TEST_F(CompoundPagesTest, ThePendingTypeGoesToTheNewTableAndOpensTheEditor)
{
    struct Case
    {
        const char* pending;
        const char* type; // the card's type afterwards
        bool edited;
    };
    // A "*" leaves the type empty and still opens the editor; an empty pending text does neither.
    const Case cases[] = {{"ImpPerf1", "ImpPerf1", true}, {"*", "", true}, {"", "", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pending);
        CompoundObject* card = AddCompound();
        // In this mode the editor's answer changes nothing, so a type found afterwards comes from
        // the pending text.
        setenv("TABCOMP_STUB_MODE", "unchanged", 1);
        // Removed for each case, since an entry left by the one before would look like a run of
        // the editor in the last case.
        std::filesystem::remove(log);
        // This state is shared by the whole application, and the page empties it when it takes the
        // type. Otherwise the next table inserted would receive the same type.
        GetViewInsertState().pendingCompoundDefinition = String(c.pending);
        (void)RunPage(
            KindCompoundTable, "Tableau",
            [](Window& page) { (void)platform::SendMessage(page.GetHandle(), platform::WM_TIMER, 1, 0); },
            platform::IDOK);
        // The timer message is sent to the page directly, so the test does not have to wait for it
        // to fall due.
        EXPECT_EQ(objectsheettest::Utf8(card->typeText), c.type);
        EXPECT_TRUE(GetViewInsertState().pendingCompoundDefinition.IsEmpty());
        EXPECT_EQ(!StubLog().empty(), c.edited) << StubLog();
        sheet.RemoveObject(card);
    }
}

// SetUp has already copied the plug-in, so it is deleted before the page opens. Only the
// assistant's button goes; transposing needs no editor and stays available.
TEST_F(CompoundPagesTest, WithoutTheEditorTheAssistantIsHidden)
{
    std::filesystem::remove(folder / "Modules" / "QvnTabcomp.so");
    AddCompound();
    (void)RunPage(KindCompoundTable, "Tableau", [](Window& page) {
        EXPECT_FALSE(dialogtest::IsShown(page, CompoundTable::AssistantId));
        EXPECT_TRUE(dialogtest::IsShown(page, CompoundTable::TransposeId));
    });
}

// Editing the name of a single card also ticks the box that shows it, stored as property 142. With
// two cards selected the name field is disabled, so OK cannot give both the same name.
TEST_F(CompoundPagesTest, TheContentPageNamesASingleCard)
{
    CompoundObject* card = AddCompound();
    // Starts at 0, so the 1 read at the end shows that typing the name turned it on.
    card->SetProperty(142, Variant(0));
    (void)RunPage(KindCompoundTable, "Contenu", [](Window& page) {
        page.SetItemText(Content::NameId, "Ventes");
        dialogtest::Driven<Dialog>::Click(page, Content::NameId, platform::EN_CHANGE);
        EXPECT_TRUE(page.IsItemChecked(Content::NameShownId));
        Press(page, Content::TableId, false);
        EXPECT_FALSE(dialogtest::IsShown(page, Content::WidthsOnId));
    });
    EXPECT_EQ(objectsheettest::Utf8(card->GetName()), "Ventes");
    EXPECT_EQ(card->GetProperty(142).ToInt(), 1);
    CompoundObject* other = AddCompound();
    card->SetSelected(true);
    other->SetSelected(true);
    (void)RunPage(KindCompoundTable, "Contenu", [](Window& page) { EXPECT_FALSE(Enabled(page, Content::NameId)); });
    // The second run ended with OK while the field was disabled, and the first card still has its
    // name.
    EXPECT_EQ(objectsheettest::Utf8(card->GetName()), "Ventes");
}

// Choosing a profile in a list puts the user in its name, wholly selected.
TEST_F(CompoundPagesTest, ChoosingAProfileSelectsItsNameForTyping)
{
    CompoundObject* card = AddCompound();
    (void)card->rowProfiles.Add(new Profile());
    // The second profile goes to index 1, away from the one selected when the page opens, so the
    // name shown must follow the new choice.
    card->rowProfiles.GetAt(1)->SetName("Seniors");
    EXPECT_EQ(RunPage(KindCompoundTable, "Tableau",
                      [](Window& page) {
                          const platform::HWND list = page.GetItem(CompoundTable::RowListId).GetHandle();
                          (void)platform::SendMessage(list, platform::LB_SETCURSEL, 1, 0);
                          // LB_SETCURSEL changes the selection without telling the parent window,
                          // so the notification is sent separately.
                          dialogtest::Driven<Dialog>::Click(page, CompoundTable::RowListId, platform::LBN_SELCHANGE);
                          const platform::HWND name = page.GetItem(CompoundTable::RowNameId).GetHandle();
                          EXPECT_EQ(page.GetItemText(CompoundTable::RowNameId), String("Seniors"));
                          EXPECT_EQ(platform::GetFocus(), name);
                          // EM_GETSEL writes the bounds through the two pointers it is given. The
                          // end lies one past the last selected character, so 0 and 7 cover the
                          // seven letters of "Seniors".
                          platform::DWORD start = 0;
                          platform::DWORD end = 0;
                          (void)platform::SendMessage(name, platform::EM_GETSEL, reinterpret_cast<platform::WPARAM>(&start),
                                                      reinterpret_cast<platform::LPARAM>(&end));
                          EXPECT_EQ(start, 0U);
                          EXPECT_EQ(end, 7U);
                      }),
              platform::IDOK);
}

} // namespace
