/*
 * Drives the dialogs that make a new variable out of existing ones, and the chooser that offers
 * these tools. The dialog tests queue their steps first, then call a Show or Run function, which
 * returns only after the steps have worked through its windows in order. A refused OK leaves the
 * dialog up, so the next step meets it again; an accepted one leads to the name dialog, for which
 * ConfirmName has to be queued. Options pass through the shared Combine() and Numbering() state,
 * and the values created are read back from the stored records.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/panels/ManagementPanelDialog.h"
#include "analysis/tools/combine/CombineDialogs.h"
#include "analysis/tools/combine/CombineSettings.h"
#include "analysis/tools/combine/CombineTools.h"
#include "analysis/tools/menus/ToolPages.h"
#include "analysis/tools/numbering/Numbering.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

#include <map>
#include <memory>

using namespace quorin;
using namespace quorin::tools;
using platform::HWND;

namespace
{

// A closed question A of 2 categories, two whole numbers N1 and N2, and a
// closed C of 3 categories; two observations.
class CombineDialogsTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        // The registry of tools is shared between tests, so it is emptied before and after each
        // one. A test that needs registered tools has to register them itself.
        ManagementTools().clear();
        AddQuestion({.type = 1, .name = "A", .categories = "Oui ; Non ;", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "N1", .numberKind = 2});
        AddQuestion({.type = 4, .name = "N2", .numberKind = 2});
        AddQuestion({.type = 1, .name = "C", .categories = "x ; y ; z ;", .categoryCount = 3});
        Open();
        // C is unanswered in both observations, and N2 in the second. The results below depend on
        // these gaps.
        AppendObservation(RecordBuilder(doc).Codes(0, {1}).Number(1, 10).Number(2, 20).Fields());
        AppendObservation(RecordBuilder(doc).Codes(0, {2}).Number(1, 3).Fields());
        PrepareObservations(doc);
    }
    void TearDown() override
    {
        ManagementTools().clear();
        ToolsDialogFixture::TearDown();
    }
    static std::string Text(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 512);
        return text;
    }
    // Confirms the name dialog that follows a tool's OK.
    void ConfirmName() { Step([](HWND dialog) { Click(dialog, platform::IDOK); }); }
};

TEST_F(CombineDialogsTest, TheChooserEnablesTheButtonsOfTheRegisteredTools)
{
    RegisterCombineTools();
    std::map<int, bool> enabled;
    Step([&](HWND dialog) {
        // The states are copied while the dialog is open, since its controls are gone once the
        // call has returned.
        for (int radio : {17, 5, 10, 8, 9, 21, 23, 25, 3, 27})
            enabled[radio] = IsDlgItemEnabled(dialog, radio) != 0;
        Click(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(ShowCombineChooser(doc), platform::IDCANCEL);
    for (int radio : {17, 5, 10, 8, 9, 21, 23, 25, 27})
        EXPECT_TRUE(enabled[radio]) << radio;
    EXPECT_FALSE(enabled[3]) << "the scores are not in this program yet";
    EXPECT_TRUE(enabled[27]);
    EXPECT_TRUE(IsToolAvailable(NumberTool));
}

TEST_F(CombineDialogsTest, TheMeanDialogListsTheNumericQuestionsAndAddsTheMean)
{
    int listed = -1;
    Step([&](HWND dialog) {
        listed = GetListCount(dialog, 5);
        Click(dialog, platform::IDOK); // nothing selected: the dialog stays
    });
    Step([&](HWND dialog) {
        (void)SelectListItems(dialog, 5, -1, true);
        Click(dialog, 13); // "0"
    });
    Step([&](HWND dialog) {
        // The step before selected every row with position -1 and then clicked 13, which cleared
        // them all. They are selected again here so that OK is accepted this time.
        EXPECT_EQ(GetListSelectedCount(dialog, 5), 0);
        (void)SelectListItems(dialog, 5, -1, true);
        Click(dialog, platform::IDOK);
    });
    ConfirmName();
    const int q = ShowMeanDialog(doc);
    EXPECT_EQ(listed, 2);
    ASSERT_EQ(q, 4);
    const std::vector<unsigned char> first = Record(0);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(doc.recordSize));
    // 10 and 20 give 15. In the second observation the missing N2 is left out of the divisor too:
    // 3 / 1 = 3, not 3 / 2 = 1.5.
    EXPECT_DOUBLE_EQ(answer_layout::LoadDouble(first.data() + doc.Question(q).fieldOffset), 15.0);
    const std::vector<unsigned char> second = Record(1);
    ASSERT_EQ(second.size(), static_cast<std::size_t>(doc.recordSize));
    EXPECT_DOUBLE_EQ(answer_layout::LoadDouble(second.data() + doc.Question(q).fieldOffset), 3.0);
}

// The labels of the created variables are written in the paper language.
TEST_F(CombineDialogsTest, TheLabelsFollowThePaperLanguage)
{
    const EnglishPaperTable english(folder, {{FrenchText("Nombre de questions renseignées"), "Answered questions"},
                                             {FrenchText("Appartenance à une strate"), "Stratum membership"}});
    // 1 and 2 are N1 and N2. Only the beginning of the label is translated; the names of the
    // selected questions are added after it.
    Combine().selected = {1, 2};
    // No dialog is driven in this test, so the shared name flag is set by hand, and it is put back
    // at the end for the tests that follow.
    Pipeline().nameGiven = true;
    const int quality = AppendQualityVariable(doc);
    ASSERT_GE(quality, 0);
    EXPECT_EQ(std::string(doc.Question(quality).Libelle.Get()), "Answered questions N1, N2.");
    doc.selection.strata.clear();
    Combine().selected = {};
    // Being a reference, it shows what the next call writes into the template.
    const QuestionRecord& t = doc.questionTemplate;
    (void)AppendProfilesVariable(doc); // nothing selected: only the template is filled
    EXPECT_EQ(std::string(t.Libelle.Get()), "Stratum membership");
    Pipeline().nameGiven = false;
}

// The dialog opens with all four questions selected. The marks checked at the end live in the
// document and outlast the dialog, so a cancel must not leave any of them set.
TEST_F(CombineDialogsTest, ACancelledQualityLeavesNoQuestionMarked)
{
    int selectedOnOpening = -1;
    Step([&](HWND dialog) {
        selectedOnOpening = GetListSelectedCount(dialog, 5);
        Click(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(ShowQualityDialog(doc), -1);
    EXPECT_EQ(selectedOnOpening, 4) << "every question selected on opening";
    EXPECT_EQ(doc.QuestionCount(), 4);
    for (int q = 0; q < doc.QuestionCount(); q++)
        EXPECT_EQ(doc.Runtime(q).selected, 0);
}

TEST_F(CombineDialogsTest, TheQualityOfTheTickedQuestionsOnly)
{
    Step([&](HWND dialog) {
        // Everything is selected on opening, so the list is cleared before two questions are
        // picked. With A still selected the second observation would give 2 instead of 1, as it
        // answers A and N1 but not N2.
        Click(dialog, 13);
    });
    Step([&](HWND dialog) {
        (void)SelectListItems(dialog, 5, 1, true); // N1
        (void)SelectListItems(dialog, 5, 2, true); // N2
        Click(dialog, platform::IDOK);
    });
    ConfirmName();
    const int q = ShowQualityDialog(doc);
    ASSERT_EQ(q, 4);
    const std::vector<unsigned char> second = Record(1);
    ASSERT_EQ(second.size(), static_cast<std::size_t>(doc.recordSize));
    EXPECT_EQ(answer_layout::LoadInt32(second.data() + doc.Question(q).fieldOffset), 1);
    // The marks have to be cleared after an accepted dialog as well as after a cancelled one.
    for (int k = 0; k < doc.QuestionCount(); k++)
        EXPECT_EQ(doc.Runtime(k).selected, 0);
}

TEST_F(CombineDialogsTest, ACrossedFusionTooLargeStaysWithItsMessage)
{
    for (int k = 0; k < 2; k++)
    {
        std::string labels;
        // 16 times 16 makes 256 crossed categories, one more than a one-byte code can number when
        // 0 stands for no answer.
        for (int c = 1; c <= 16; c++)
            labels += "k" + std::to_string(c) + " ; ";
        AddQuestion({.type = 1, .name = k == 0 ? "P" : "R", .categories = labels.c_str(), .categoryCount = 16});
    }
    Open();
    std::string message;
    bool shown = false;
    Step([&](HWND dialog) {
        (void)CheckDlgItem(dialog, 11, 1);
        (void)SelectListItems(dialog, 3, 2, true); // P (A, C, P, R are listed)
        (void)SelectListItems(dialog, 3, 3, true); // R
        Click(dialog, platform::IDOK);
    });
    // The refused OK left the dialog open, so this step meets it again. Visibility is read apart
    // from the text, because a hidden control can hold text too.
    Step([&](HWND dialog) {
        message = Text(dialog, 7);
        shown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 7)) != 0;
        Click(dialog, platform::IDCANCEL);
    });
    Combine().fusionType = CrossedFusion;
    EXPECT_EQ(ShowMergeVariables(doc, false), -1);
    EXPECT_EQ(message, FrenchText("Le nombre de modalités d'une telle fusion est supérieur au maximum"));
    EXPECT_TRUE(shown);
    // The fixture's four questions plus P and R: the refusal added none.
    EXPECT_EQ(doc.QuestionCount(), 6);
}

TEST_F(CombineDialogsTest, ASimpleFusionFromTheDialog)
{
    // The check marks only set a state; the click on 10 makes the dialog act on the choice of a
    // simple fusion.
    Step([&](HWND dialog) {
        (void)CheckDlgItem(dialog, 11, 0);
        (void)CheckDlgItem(dialog, 10, 1);
        Click(dialog, 10);
    });
    // The click on the list itself, control 3, lets the dialog take up the selection, so that
    // control 8 holds the summed number of answers when the next step reads it.
    Step([&](HWND dialog) {
        (void)SelectListItems(dialog, 3, 0, true);
        (void)SelectListItems(dialog, 3, 1, true);
        Click(dialog, 3);
    });
    std::string answers;
    Step([&](HWND dialog) {
        answers = Text(dialog, 8);
        Click(dialog, platform::IDOK);
    });
    ConfirmName();
    const int q = ShowMergeVariables(doc, false);
    EXPECT_EQ(answers, "2") << "one answer each, added";
    ASSERT_EQ(q, 4);
    EXPECT_EQ(std::string(doc.Question(q).Variable.Get()), "A,C");
    // A's 2 categories and C's 3. The first observation chose Oui and nothing in C, so its field
    // starts with code 1.
    EXPECT_EQ(doc.Question(q).NbModalites, 5);
    const std::vector<unsigned char> first = Record(0);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(doc.recordSize));
    EXPECT_EQ(first[static_cast<std::size_t>(doc.Question(q).fieldOffset)], 1);
}

TEST_F(CombineDialogsTest, ThePartsDialogRefusesNoPartsAndNumbersOnOk)
{
    // The 0 typed here brings the message and keeps the dialog open, which is why a second step is
    // needed to cancel it.
    Step([&](HWND dialog) {
        (void)CheckDlgItem(dialog, 3, 0);
        (void)CheckDlgItem(dialog, 4, 1);
        SetDlgItemString(dialog, 6, "0");
        Click(dialog, platform::IDOK);
    });
    Step([&](HWND dialog) { Click(dialog, platform::IDCANCEL); });
    // A cancelled parts dialog gives 0, where the other cancelled dialogs in these tests give -1.
    EXPECT_EQ(RunPartsDialog(doc), 0);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back(), FrenchText("Le nombre de parties doit être au moins 1."));
    EXPECT_EQ(Numbering().partCount, 5) << "nothing stored";

    // This run accepts the dialog as it opens. The refused 0 was not kept, so the stored count of
    // 5 still stands.
    Step([&](HWND dialog) { Click(dialog, platform::IDOK); });
    ConfirmName();
    const int q = RunPartsDialog(doc);
    ASSERT_EQ(q, 4);
    EXPECT_EQ(std::string(doc.Question(q).Variable.Get()), "NUMERO");
}

TEST_F(CombineDialogsTest, ModifyingAStratumOpensTheConditionEditorOnIt)
{
    for (const char* name : {"Premier", "Second"})
    {
        // The selection owns its strata through unique pointers, so each record is moved into the
        // list.
        auto stratum = std::make_unique<FilterRecord>();
        stratum->Nom.Set(name);
        doc.selection.strata.push_back(std::move(stratum));
    }
    platform::HWND profiles = nullptr;
    std::string editedName;
    Step([&](HWND dialog) {
        // The handle is kept for the last step, which closes the profiles dialog itself, whatever
        // window that step is handed once the editor has closed.
        profiles = dialog;
        (void)SelectListItems(dialog, 5, 1, true);
        // Row 1 is the second stratum, and button 12 opens the editor on the selected one.
        Click(dialog, 12);
    });
    Step([&](HWND dialog) {
        editedName = Text(dialog, 7); // the editor's name field
        Click(dialog, platform::IDCANCEL);
    });
    Step([&](HWND) { Click(profiles, platform::IDCANCEL); });
    EXPECT_EQ(ShowProfilesDialog(doc), -1);
    EXPECT_EQ(editedName, "Second");
    EXPECT_EQ(doc.QuestionCount(), 4) << "nothing created";
}

TEST_F(CombineDialogsTest, TheGatheredTextDialogKeepsTheNonResponseChoice)
{
    // This list holds every question, so rows 0 and 2 are question indexes as well. That doesn't
    // hold for the fusion list, which leaves out the numeric questions.
    Step([](HWND dialog) {
        (void)SelectListItems(dialog, 5, 0, true); // A
        (void)SelectListItems(dialog, 5, 2, true); // N2
        (void)CheckDlgItem(dialog, 9, 0);
        (void)CheckDlgItem(dialog, 12, 1); // "&Prendre en compte"
        Click(dialog, platform::IDOK);
    });
    ConfirmName();
    const int q = ShowGatheredTextDialog(doc);
    ASSERT_EQ(q, 4);
    // The dialog offers to take non-responses into account while the setting says to ignore them,
    // so ticking 12 stores 0.
    EXPECT_EQ(Combine().ignoreNonResponses, 0);
    EXPECT_EQ(Combine().selected, (std::vector<int>{0, 2}));
    (void)GetOpenAnswerText(doc, q, 0);
    // The text of observation 0 is left in openAnswers.current by the call before. Its A is Oui
    // and its N2 is 20, each followed by a semicolon.
    EXPECT_EQ(doc.openAnswers.current.rfind("Oui; 20;", 0), 0u);
}

TEST_F(CombineDialogsTest, TheIdentifierDialogStoresItsOptions)
{
    Step([](HWND dialog) {
        (void)SelectListItems(dialog, 5, 0, true); // A
        (void)CheckDlgItem(dialog, 6, 1);
        SetDlgItemString(dialog, 8, "ID");
        (void)CheckDlgItem(dialog, 7, 1);
        (void)CheckDlgItem(dialog, 10, 0);
        (void)CheckDlgItem(dialog, 9, 1);
        SetDlgItemString(dialog, 11, "2");
        Click(dialog, platform::IDOK);
    });
    ConfirmName();
    const int q = ShowIdentifierDialog(doc);
    ASSERT_EQ(q, 4);
    // Bound after the dialog has closed, so these checks read what its OK stored in the shared
    // settings.
    const IdentifierOptions& o = Combine().identifier;
    EXPECT_TRUE(o.prefixOn);
    EXPECT_EQ(o.prefix, "ID");
    EXPECT_TRUE(o.numberOn);
    EXPECT_TRUE(o.initials);
    EXPECT_EQ(o.initialsLength, 2);
    const std::vector<unsigned char> second = Record(1);
    ASSERT_EQ(second.size(), static_cast<std::size_t>(doc.recordSize));
    // The parts follow one another without a separator: the prefix ID, the number 2 of the second
    // observation, then the first 2 letters of its answer Non. The limit of 49 ends the scan even
    // if no terminating zero is met.
    const char* code = reinterpret_cast<const char*>(second.data() + doc.Question(q).fieldOffset);
    EXPECT_EQ(std::string(code, strnlen(code, 49)), "ID2No");
}

} // namespace
