/*
 * Tests the "Contenu" pages of text boxes, tree nodes and relations, run on a small survey of one
 * numeric and two closed questions. Each test adds objects to the sheet, drives the page in a
 * step, and compares the objects' text or properties after the sheet closes. Several concern
 * multiple objects edited at once, where differing values must show as undetermined and survive
 * unless the user picks a new one. Others replace a service for the length of the test, or queue
 * an answer for a dialog that the page opens.
 */
#include "core/Service.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/objects/DocumentDialogsRecorder.h"
#include "tests/dialogs/objects/ObjectPageFixture.h"
#include "tests/dialogs/objects/ResultCardFixture.h"
#include "tests/dialogs/study/computation/FormulaDialogAnswer.h"

#include "dialogs/objects/content/DrawnContentPages.h"
#include "objects/cards/tree/NodeObject.h"
#include "objects/drawn/Relation.h"
#include "objects/drawn/Shape.h"
#include "objects/drawn/TextBox.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "script/ScriptServices.h"
#include "survey/QuestionTypes.h"
#include "survey/files/DBase.h"
#include "tests/support/SurveyAnswers.h"

#include <memory>
#include <string>

namespace {

using objectsheettest::SteppedPropertySheet;

// The node cards read the result services.
class DrawnContentPagesTest : public objectsheettest::ObjectPageFixture<PlainStudySettings, objectsheettest::ResultsStudy>
{
protected:
    // Registers the object kinds whose pages are run here with the fixture, and asks for the sheet
    // roles.
    DrawnContentPagesTest() : ObjectPageFixture({.sheetRoles = true}, {KindTextBox, KindTreeNode, KindTitle}) {}
    static void SetUpTestSuite() { InstallScriptServices(); }

    void SetUp() override
    {
        ObjectPageFixture::SetUp();
        // A fatal failure in the base set-up returns only from the base function, so it has to be
        // checked here before the survey is built.
        if (HasFatalFailure())
            return;
        // The order of the questions matters: it gives them the numbers 1 to 3, and the closed
        // ones the combo positions 0 (SEXE) and 1 (REGION).
        DBase& survey = NewSurvey("");
        (void)studytest::AddQuestion(survey, TypeNumeric, "AGE");
        (void)studytest::AddQuestion(survey, TypeClosed, "SEXE", "Homme;Femme");
        (void)studytest::AddQuestion(survey, TypeClosed, "REGION", "Nord;Sud;Est");
        // Done after the questions exist, so that the sheet works on the new survey.
        sheet.Rebind();
    }
    // Runs the content page of the given kind and returns the button that closed the sheet.
    int RunContent(unsigned kind, const std::function<void(Window&)>& step, unsigned button = platform::IDOK)
    {
        return RunPage(kind, "Contenu", step, button);
    }
};

TEST_F(DrawnContentPagesTest, DifferentTextsShowIndeterminateAndOnlyATypedTextReplacesBoth)
{
    LegendObject* first = AddText("Un");
    LegendObject* second = AddText("Deux");
    // The untouched round comes first, while the texts still differ; after "Trois" both boxes hold
    // the same text and the page would have nothing undetermined to show.
    for (const char* typed : {static_cast<const char*>(nullptr), "Trois"})
    {
        SCOPED_TRACE(typed ? typed : "untouched");
        EXPECT_EQ(RunContent(KindTextBox,
                             [&](Window& page) {
                                 if (typed == nullptr)
                                     EXPECT_STREQ(page.GetItemText(LegendContentPage::TextId).GetText(),
                                                  ObjectPage::IndeterminateText);
                                 else
                                     page.SetItemText(LegendContentPage::TextId, typed);
                             }),
                  platform::IDOK);
        // Accepting without typing must keep each box's own text and never store the indeterminate
        // marker.
        EXPECT_STREQ(first->GetText().GetText(), typed ? typed : "Un");
        EXPECT_STREQ(second->GetText().GetText(), typed ? typed : "Deux");
    }
}

TEST_F(DrawnContentPagesTest, AFieldReplacesTheSelectionOnlyOrGoesInAtTheCaret)
{
    // A selection in the edit, as start and end offsets, and the text expected after the
    // insertion. In "Age moyen ans" the word "moyen" covers offsets 4 to 9, so 4, 9 replaces it,
    // while 4, 4 is a bare caret and the field lands in front of it.
    struct Case
    {
        int start;
        int end;
        const char* expected;
    };
    for (const Case& c : {Case{4, 9, "Age [AGE] ans"}, Case{4, 4, "Age [AGE]moyen ans"}})
    {
        SCOPED_TRACE(c.expected);
        LegendObject* box = AddText("Age moyen ans");
        // The sheet is built here and not through RunContent because the step needs the page's own
        // type to call InsertField.
        SteppedPropertySheet propertySheet(sheet, KindTextBox, Literal("Contenu"));
        propertySheet.step = [&](PropSheet&) {
            auto& page = static_cast<LegendContentPage&>(propertySheet.GetPage(0));
            Window edit = page.GetItem(LegendContentPage::TextId);
            (void)platform::SendMessage(edit.GetHandle(), platform::EM_SETSEL, static_cast<platform::WPARAM>(c.start),
                                        c.end);
            // The name is passed bare; the page adds the brackets.
            page.InsertField(String("AGE"));
        };
        EXPECT_EQ(propertySheet.Run(), platform::IDOK);
        EXPECT_STREQ(box->GetText().GetText(), c.expected);
        // Takes the box off the sheet so that the next round edits a single one.
        sheet.RemoveObject(box);
    }
}

TEST_F(DrawnContentPagesTest, InsertOpensTheFormulaDialogWhoseFormulaBecomesAField)
{
    // The same text and selection as in the field test, but the field now comes from the formula
    // dialog. The first click is cancelled and must leave the text alone; the second is accepted
    // and replaces the word still selected.
    LegendObject* box = AddText("Age moyen ans");
    std::shared_ptr<formulatest::FormulaDialogSeen> cancelled;
    std::shared_ptr<formulatest::FormulaDialogSeen> accepted;
    EXPECT_EQ(RunContent(KindTextBox,
                         [&](Window& page) {
                             (void)platform::SendMessage(page.GetItem(LegendContentPage::TextId).GetHandle(),
                                                         platform::EM_SETSEL, 4, 9);
                             ASSERT_TRUE(platform::IsWindowEnabled(page.GetItem(LegendContentPage::InsertId).GetHandle()));
                             // The answer is prepared before the click, which does not return
                             // until the formula dialog has closed.
                             cancelled = formulatest::AnswerFormulaDialog("Moyenne([AGE])", platform::IDCANCEL);
                             dialogtest::Driven<Dialog>::Click(page, LegendContentPage::InsertId);
                             EXPECT_EQ(page.GetItemText(LegendContentPage::TextId), String("Age moyen ans"));
                             accepted = formulatest::AnswerFormulaDialog("Moyenne([AGE])");
                             dialogtest::Driven<Dialog>::Click(page, LegendContentPage::InsertId);
                         }),
              platform::IDOK);
    ASSERT_TRUE(cancelled->opened);
    EXPECT_EQ(cancelled->text, "") << "a new formula";
    ASSERT_TRUE(accepted->closed);
    // The whole formula is wrapped in brackets as one field, so the brackets around AGE end up
    // nested.
    EXPECT_STREQ(box->GetText().GetText(), "Age [Moyenne([AGE])] ans");
}

TEST_F(DrawnContentPagesTest, NodesDescribingDifferentCategoriesKeepThemUnlessAListIsUsed)
{
    // Two nodes describe REGION but different categories, 0 and 2. The first run only unticks the
    // description, and each node must keep its name and index. The second run uses the lists, and
    // both nodes must take the chosen question and category.
    NodeObject* first = Add<NodeObject>(nullptr);
    NodeObject* second = Add<NodeObject>(nullptr);
    for (NodeObject* node : {first, second})
    {
        node->SetProperty(NodeObject::DescribeItemProperty, Variant(1));
        node->SetProperty(NodeObject::DescribedNameProperty, Variant("REGION"));
    }
    first->SetProperty(NodeObject::DescribedIndexProperty, Variant(0));
    second->SetProperty(NodeObject::DescribedIndexProperty, Variant(2));
    EXPECT_EQ(RunContent(KindTreeNode,
                         [&](Window& page) {
                             // The closed questions: SEXE, REGION.
                             EXPECT_EQ(page.GetComboSelection(NodeContentPage::DescribedQuestionId), 1);
                             // No selection stands for differing categories; the question, being
                             // common to both, is still selected.
                             EXPECT_EQ(page.GetComboSelection(NodeContentPage::CategoryId), -1);
                             page.CheckItem(NodeContentPage::DescribeId, false);
                         }),
              platform::IDOK);
    for (NodeObject* node : {first, second})
    {
        EXPECT_EQ(node->GetProperty(NodeObject::DescribeItemProperty).ToInt(), 0);
        EXPECT_EQ(node->GetProperty(NodeObject::DescribedNameProperty).ToString(), String("REGION"));
    }
    // Had the page written its empty selection back, both indexes would have become -1.
    EXPECT_EQ(first->GetProperty(NodeObject::DescribedIndexProperty).ToInt(), 0);
    EXPECT_EQ(second->GetProperty(NodeObject::DescribedIndexProperty).ToInt(), 2);
    EXPECT_EQ(RunContent(KindTreeNode,
                         [&](Window& page) {
                             Choose(page, NodeContentPage::DescribedQuestionId, 0);
                             // Choosing another question refills the categories and selects the
                             // first, so the category has to be chosen after the question.
                             EXPECT_EQ(page.GetComboSelection(NodeContentPage::CategoryId), 0);
                             Choose(page, NodeContentPage::CategoryId, 1);
                         }),
              platform::IDOK);
    for (NodeObject* node : {first, second})
    {
        EXPECT_EQ(node->GetProperty(NodeObject::DescribedNameProperty).ToString(), String("SEXE"));
        // Index 1 is "Femme", the second category of SEXE, now shared by both nodes.
        EXPECT_EQ(node->GetProperty(NodeObject::DescribedIndexProperty).ToInt(), 1);
    }
}

// Plain page settings with a single difference: names in lists carry their question number.
class NumberedNamesSettings : public dialogtest::PlainPageSettings
{
public:
    bool UsesNumberedNames() const override { return true; }
};

// Reads one combo item through the window message. The message carries no buffer size, so items
// read here must fit in 255 characters; the zeroed buffer gives an empty string if nothing is
// written.
std::string ComboItemText(Window& page, int combo, int item)
{
    char text[256] = {};
    (void)platform::SendMessage(page.GetItem(combo).GetHandle(), platform::CB_GETLBTEXT,
                                static_cast<platform::WPARAM>(item), reinterpret_cast<platform::LPARAM>(text));
    return text;
}

TEST_F(DrawnContentPagesTest, NodeQuestionListsAreNumberedWhileTheSettingsNumberNames)
{
    NodeObject* node = Add<NodeObject>(nullptr);
    // Set before the sheet opens, because the test goes on to choose an illustrating question.
    node->SetProperty(NodeObject::IllustrateProperty, Variant(1));
    NumberedNamesSettings numbered;
    // Replaces the service until the end of the test. The settings object is declared first, so it
    // is destroyed after the service has been restored.
    ScopedService<FormPageSettings> installed(&numbered);
    EXPECT_EQ(RunContent(KindTreeNode,
                         [&](Window& page) {
                             // The number is the question's place in the survey, not in the list:
                             // REGION is second among the closed questions but third overall.
                             EXPECT_EQ(ComboItemText(page, NodeContentPage::DescribedQuestionId, 1), "3. REGION");
                             // The illustration list also takes numeric questions, so AGE comes
                             // first here and SEXE is at 1.
                             EXPECT_EQ(ComboItemText(page, NodeContentPage::IllustrationId, 0), "1. AGE");
                             Choose(page, NodeContentPage::IllustrationId, 1);
                         }),
              platform::IDOK);
    EXPECT_EQ(node->GetProperty(NodeObject::IllustratingNameProperty).ToString(), String("SEXE"))
        << "the name is stored without its number";
}

TEST_F(DrawnContentPagesTest, TheSignificanceFormIsOfferedWhileItsBoxIsTicked)
{
    ShapeObject* from = Add<ShapeObject>(0, 0);
    ShapeObject* to = Add<ShapeObject>(0, 0);
    RelationObject* relation = Add<RelationObject>(from, to);
    // Property 18 holds the significance form, with 0 for none, so the page opens with the form
    // combo disabled.
    relation->SetProperty(18, Variant(0));
    // Seen on the page as the ticked missing box; the test leaves it alone and expects the same
    // value at the end.
    relation->SetProperty(16, Variant(1));
    EXPECT_EQ(RunContent(KindRelation,
                         [&](Window& page) {
                             const platform::HWND form = page.GetItem(RelationContentPage::SignificanceFormId).GetHandle();
                             EXPECT_TRUE(page.IsItemChecked(RelationContentPage::MissingId));
                             EXPECT_FALSE(platform::IsWindowEnabled(form));
                             // The tick is set first and then the click is sent, and the form must
                             // be enabled once both are done.
                             page.CheckItem(RelationContentPage::SignificanceId, true);
                             dialogtest::Driven<Dialog>::Click(page, RelationContentPage::SignificanceId);
                             EXPECT_TRUE(platform::IsWindowEnabled(form));
                             Choose(page, RelationContentPage::SignificanceFormId, 2);
                         }),
              platform::IDOK);
    EXPECT_EQ(relation->GetProperty(18).ToInt(), 3) << "the third form, from 1";
    EXPECT_EQ(relation->GetProperty(16).ToInt(), 1);
}


// The main elements' "..." opens the statistics options on "Principaux
// éléments", the significance's "..." on "Seuils".
TEST_F(DrawnContentPagesTest, TheRelationsDotsOpenTheStatisticsOptions)
{
    // Stands in for the document dialogs and notes which options page was asked for, so no real
    // dialog opens. It is declared before the scoped service, which refers to it, and so outlives
    // it.
    DocumentDialogsRecorder recorder;
    ScopedService<DocumentDialogs> installed(&recorder);
    ShapeObject* from = Add<ShapeObject>(0, 0);
    ShapeObject* to = Add<ShapeObject>(0, 0);
    (void)Add<RelationObject>(from, to);
    EXPECT_EQ(RunContent(KindRelation,
                         [&](Window& page) {
                             for (int id : {RelationContentPage::MainOptionsId, RelationContentPage::ThresholdsId})
                             {
                                 EXPECT_TRUE(platform::IsWindowEnabled(page.GetItem(id).GetHandle())) << id;
                                 dialogtest::Driven<Dialog>::Click(page, id);
                             }
                         }),
              platform::IDOK);
    // Comparing the whole list checks the order too: one request for each button, in the order
    // they were clicked.
    EXPECT_EQ(recorder.setupPages, (std::vector<int>{33150, 33154}));
}

TEST_F(DrawnContentPagesTest, FormatOpensTheVariablePagesOverTheNodes)
{
    NodeObject* node = Add<NodeObject>(nullptr);
    node->SetProperty(NodeObject::IllustrateProperty, Variant(1));
    // Filled by the queued step and checked after the run, so it stays empty, and the test fails,
    // if no dialog opened.
    String title;
    EXPECT_EQ(RunContent(KindTreeNode,
                         [&](Window& page) {
                             ASSERT_TRUE(platform::IsWindowEnabled(page.GetItem(NodeContentPage::FormatId).GetHandle()));
                             // Queued ahead of the click because the dialog it opens is modal; the
                             // step notes the title and cancels only that inner dialog, and the
                             // sheet itself is then accepted.
                             static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&] {
                                 Window shown(platform::GetActiveWindow());
                                 title = shown.GetText();
                                 dialogtest::Driven<Dialog>::Click(shown, platform::IDCANCEL);
                             });
                             dialogtest::Driven<Dialog>::Click(page, NodeContentPage::FormatId);
                         }),
              platform::IDOK);
    EXPECT_EQ(title, Literal("Propriétés des variables"));
}

TEST_F(DrawnContentPagesTest, CancelLeavesTheNodesAsTheyWere)
{
    NodeObject* node = Add<NodeObject>(nullptr);
    node->SetProperty(NodeObject::ShowCountProperty, Variant(1));
    // The box is unticked for real before the sheet is cancelled, so a page that wrote its changes
    // at once would leave 0 in the property.
    EXPECT_EQ(RunContent(
                  KindTreeNode, [&](Window& page) { page.CheckItem(NodeContentPage::CountId, false); },
                  platform::IDCANCEL),
              platform::IDCANCEL);
    EXPECT_EQ(node->GetProperty(NodeObject::ShowCountProperty).ToInt(), 1);
}

} // namespace
