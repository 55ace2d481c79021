/*
 * Drives the tool pages and the combine chooser through queued dialog steps and checks which tool
 * each button starts. The pages look tools up by name in the shared ManagementTools map, so the
 * tests put small recorders there in place of the real tools. A page closes first and its tool
 * runs afterwards, and the recorders note both the order and the action number. Other tests cover
 * the label import, the removal of computed and hidden marks, and the dialog templates themselves.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/panels/ManagementPanelDialog.h"
#include "analysis/tools/menus/ToolPages.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/win/Dialogs.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"

#include <map>

using namespace quorin;
using namespace quorin::tools;
using platform::HWND;

namespace
{

class ToolPagesTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        // The map is shared by the whole program, so each test starts with it empty; a tool
        // registered elsewhere would ungrey buttons that are expected to be grey.
        ManagementTools().clear();
        AddQuestion({.type = 1, .name = "Q1", .categoryCount = 2});
        AddQuestion({.type = 1, .name = "Q2", .categoryCount = 2});
        Open();
    }
    void TearDown() override
    {
        // The recorders hold a pointer to this fixture, so they must leave the map before the
        // fixture is destroyed.
        ManagementTools().clear();
        ToolsDialogFixture::TearDown();
    }
    // A tool that records that it ran, whether a page was still open then, and its action.
    void Record(const std::string& name)
    {
        // The name is captured by value because the recorder runs long after this call has
        // returned.
        ManagementTools()[name] = [this, name](int action) {
            ran.push_back(name);
            actions.push_back(action);
            // An active window at this moment would mean that the page is still open.
            pageOpenWhenRun.push_back(platform::GetActiveWindow() != nullptr);
            return 1;
        };
    }
    std::vector<std::string> ran;
    std::vector<int> actions;
    std::vector<bool> pageOpenWhenRun;
};

TEST_F(ToolPagesTest, EachButtonEndsThePageAndItsToolStartsAfterwards)
{
    struct Case
    {
        int button;
        const char* tool;
    };
    // Each pair ties a control number to the map key that its button looks up.
    const Case cases[] = {{3, TransformTool}, {8, QualifyTool}, {5, NumberTool}, {7, DichotomiseTool}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        ran.clear();
        pageOpenWhenRun.clear();
        // The recorder is registered before the page opens, since the button's state is read as
        // soon as the page is shown.
        Record(c.tool);
        bool enabled = false;
        Step([&](HWND dialog) {
            // The state is copied out inside the step because the control no longer exists once
            // the page has closed.
            enabled = IsDlgItemEnabled(dialog, c.button) != 0;
            Click(dialog, c.button);
        });
        EXPECT_EQ(ShowComputePanel(doc, 76), 1);
        EXPECT_TRUE(enabled);
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(ran[0], c.tool);
        EXPECT_FALSE(pageOpenWhenRun[0]) << "the page closed first";
        EXPECT_TRUE(Pipeline().nameConfirmed);
    }
}

TEST_F(ToolPagesTest, ButtonsOfToolsNotInTheProgramAreGreyedAndFermerConfirmsNothing)
{
    // No recorder is registered here, so the buttons that depend on the map (3, 5, 7 and 8) are
    // grey, while 4, 6 and 20 stay enabled with an empty map.
    std::map<int, bool> enabled;
    Step([&](HWND dialog) {
        for (int id : {3, 4, 5, 6, 7, 8, 20})
            enabled[id] = IsDlgItemEnabled(dialog, id) != 0;
        Click(dialog, 2);
    });
    // Set to true beforehand, so that finding false afterwards proves the panel cleared it.
    Pipeline().nameConfirmed = true;
    EXPECT_EQ(ShowComputePanel(doc, 76), 0);
    EXPECT_FALSE(Pipeline().nameConfirmed) << "\"Fermer\" leaves NameConfirmed at 0";
    for (int id : {3, 5, 7, 8})
        EXPECT_FALSE(enabled[id]) << id;
    for (int id : {4, 6, 20})
        EXPECT_TRUE(enabled[id]) << id;
}

TEST_F(ToolPagesTest, PrecedentReopensThePanelAndTheLabelImportStillWritesShortLabels)
{
    // One line of the import file is the variable name, a tab and the label.
    WriteFile(Path("labels.txt"), "Q1\tAge\r\n");
    messages.chosenFile = Path("labels.txt");
    std::vector<std::string> captions;
    // The caption identifies the page that each step finds in front.
    const auto caption = [&](HWND dialog) {
        char text[128] = {};
        (void)platform::GetWindowText(dialog, text, sizeof text);
        captions.emplace_back(text);
    };
    // Four steps for four pages in turn: 20 leads to the second page, 30 goes back to the panel,
    // 20 leads forward again and 4 starts the import there. The captions must therefore alternate,
    // first equal to third and second equal to fourth.
    Step([&](HWND d) { caption(d); Click(d, 20); });
    Step([&](HWND d) { caption(d); Click(d, 30); });
    Step([&](HWND d) { caption(d); Click(d, 20); });
    Step([&](HWND d) { caption(d); Click(d, 4); });
    EXPECT_EQ(ShowComputePanel(doc, 76), 1);
    ASSERT_EQ(captions.size(), 4u);
    EXPECT_EQ(captions[0], captions[2]) << "the panel again";
    EXPECT_EQ(captions[1], captions[3]);
    // The import fills the short label only; the long label must not take the text.
    EXPECT_STREQ(doc.Question(0).LibelleCourt.Get(), "Age");
    EXPECT_STRNE(doc.Question(0).Libelle.Get(), "Age");
}

TEST_F(ToolPagesTest, OkInTheUntouchedChooserStartsTheScoreTool)
{
    Record("ScoresDialog");
    Record("MergeVariablesDialog");
    bool scoreChecked = false;
    bool mergeEnabled = false;
    // Starts at true, the opposite of what is expected, so a step that never ran would fail the
    // test.
    bool meanEnabled = true;
    // Nothing is selected before OK, so the tool that starts is the one whose radio button, 3, is
    // checked when the chooser opens.
    Step([&](HWND dialog) {
        scoreChecked = IsDlgItemChecked(dialog, 3) == 1;
        mergeEnabled = IsDlgItemEnabled(dialog, 5) != 0;
        meanEnabled = IsDlgItemEnabled(dialog, 21) != 0;
        Click(dialog, platform::IDOK);
    });
    EXPECT_EQ(ShowCombineChooser(doc), platform::IDOK);
    EXPECT_TRUE(scoreChecked);
    EXPECT_TRUE(mergeEnabled);
    EXPECT_FALSE(meanEnabled) << "the mean variable is not in the program yet";
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], "ScoresDialog");
    EXPECT_EQ(actions[0], 1) << "kind 1";
    EXPECT_EQ(Pipeline().combinationKind, 1);
}

TEST_F(ToolPagesTest, ARadioButtonChoosesTheKindAndCancelStartsNothing)
{
    // The merge tool is registered so that an empty run list can only come from the cancel and not
    // from a missing tool.
    Record("MergeVariablesDialog");
    Step([&](HWND dialog) {
        (void)CheckDlgItem(dialog, 3, 0);
        (void)CheckDlgItem(dialog, 5, 1);
        // Setting the check marks does not notify the dialog; the click does, and that is when the
        // kind is taken.
        Click(dialog, 5);
        Click(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(ShowCombineChooser(doc), platform::IDCANCEL);
    // The kind chosen by the click stays in the pipeline after a cancel; only the start of the
    // tool is dropped.
    EXPECT_EQ(Pipeline().combinationKind, 17);
    EXPECT_TRUE(ran.empty());
}

TEST_F(ToolPagesTest, TheDataPageStartsItsNamedTools)
{
    Record(DivideTool);
    // Control 4 has no tool in the map here and must read as grey, while control 10 finds the
    // recorder.
    bool replaceEnabled = true;
    Step([&](HWND dialog) {
        replaceEnabled = IsDlgItemEnabled(dialog, 4) != 0;
        Click(dialog, 10);
    });
    EXPECT_EQ(ShowDataTools(doc), 1);
    EXPECT_FALSE(replaceEnabled);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], DivideTool);
    // The tool receives -1 as its action here, where the chooser passes the kind, 1 for scores.
    EXPECT_EQ(actions[0], -1);
}

TEST_F(ToolPagesTest, RemovingAllAttributesAsksThenDropsTheComputedAndHiddenMarks)
{
    // The third question is added to the two from SetUp, so the survey is opened again to include
    // it at index 2.
    AddQuestion({.type = 4, .name = "N", .numberKind = 2});
    Open();
    // One computed and one hidden mark, on different questions, so that each removal is checked
    // separately.
    doc.Question(2).Calculee = 1;
    doc.Question(0).Cachee = 1;
    doc.surveyOpen = false; // reopened from its file afterwards
    Step([](HWND dialog) { Click(dialog, 8); });
    prompts.answers = {true};
    EXPECT_EQ(ShowProcessingTools(doc, 76), 1);
    ASSERT_FALSE(prompts.asked.empty());
    // Only the last prompt is compared, which leaves room for earlier ones.
    EXPECT_EQ(prompts.asked.back(), "Supprimer les traitements et la structuration du questionnaire ?");
    // Dropping the marks must not drop the questions: the computed one remains as an ordinary
    // question.
    ASSERT_EQ(doc.QuestionCount(), 3);
    EXPECT_EQ(doc.Question(2).Calculee, 0);
    EXPECT_EQ(doc.Question(0).Cachee, 0);
}

} // namespace

// Each button of the pages and of the chooser has a short text beside it saying what its tool does.
TEST_F(ToolPagesTest, EveryButtonHasATextBesideItSayingWhatItDoes)
{
    // Control numbers of the explanatory texts, listed by dialog template; a text that is added or
    // renumbered in a template has to be followed here.
    const struct
    {
        const char* dialog;
        std::vector<int> texts;
    } pages[] = {
        {"IDD_280_CALCULPANNEAU", {13, 14, 15, 16, 17, 18, 19}},
        {"IDD_280_OUTILS", {13, 14, 15, 16, 17, 18}},
        {"IDD_131_OUTILS", {13, 14, 15, 16, 17, 18, 19, 20}},
        {"IDD_280_COMBVAR", {11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26}},
    };
    for (const auto& page : pages)
    {
        // The template is inspected directly, so no dialog is opened and no step is queued.
        const platform::DialogTemplate* t = platform::FindDialogTemplate(page.dialog);
        ASSERT_NE(t, nullptr) << page.dialog;
        for (int id : page.texts)
        {
            const platform::DialogItemTemplate* item = nullptr;
            for (int i = 0; i < t->itemCount; ++i)
                if (t->items[i].id == id)
                    item = &t->items[i];
            ASSERT_NE(item, nullptr) << page.dialog << " " << id;
            // A missing text counts as empty, and more than 8 characters are required, so a
            // placeholder of a word or so does not pass.
            EXPECT_GT(std::string(item->text ? item->text : "").size(), 8u) << page.dialog << " " << id;
        }
    }
}
