/*
 * Checks how a questionnaire becomes a list of rows, preview texts, report records and finally a
 * view with panes. The first fixture holds a study over an in-memory survey, with helpers that add
 * questions, parts and groups. The second builds on it: it fills a small fixed questionnaire and
 * opens a QView on it in a headless window. There, selecting report rows decides which dialogs the
 * panes hold, and commands are sent as window messages so that they pass through the view's own
 * handling. Parts and groups refer to questions by an index counted from 0, while report rows are
 * counted as displayed, captions included.
 */
#include "FormsTestSupport.h"

#include "forms/pages/FormPageServices.h"
#include "forms/qview/QView.h"
#include "forms/qview/QuestionnairePanes.h"
#include "forms/qview/QuestionnaireRows.h"
#include "forms/qview/QuestionnaireTexts.h"

#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/lists/ReportControl.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/TabControl.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"

#include "core/io/FileSystem.h"
#include "platform/controls/dialogs/PrintDialog.h"
#include "ui/sys/ShellServices.h"
#include "tests/support/LoadStretch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Returns a std::string so that the test macros compare contents and print readable text on a
// failure.
std::string ViewText(const String& text) { return std::string(text.ToUTF8().GetText()); }

// Answers the page settings from fixed values, with no skins and no numbered names, so the tests
// depend on no stored settings.
class ViewPageSettings : public FormPageSettings
{
public:
    std::vector<Skin> GetFormSkins() override { return {}; }
    bool UsesNumberedNames() const override { return false; }
    bool UsesNumberedTitles() const override { return numberedTitles; }
    bool numberedTitles = false;
};

class QuestionnaireViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartDrawingObjects(96);
        // TheSurvey() dereferences this pointer, so it has to be set before any helper adds a
        // question, part or group.
        study.database = std::make_unique<DBase>(File(""), String(""));
    }
    void TearDown() override { StopDrawingObjects(); }
    Survey& TheSurvey() { return *study.database; }
    Question* Add(unsigned type, const char* name, const char* modalities = "")
    {
        return studytest::AddQuestion(TheSurvey(), type, name, modalities);
    }
    // Adds a part whose first question is the 0-based index first. Parts are kept in the order
    // they are added, which matters when two start at the same question.
    void AddPart(const char* label, int first)
    {
        titrerec part;
        part.Libelle.Set(Literal(label));
        part.Premiere = first;
        TheSurvey().GetHeader().parts.push_back(part);
    }
    // Adds a group over 0-based question indexes. The name doubles as the label, and NbCriteres
    // tells how many entries of Criteres are filled.
    void AddGroup(const char* name, std::vector<int> members)
    {
        grouperec group;
        group.Nom.Set(name);
        group.Libelle.Set(Literal(name));
        group.NbCriteres = static_cast<int>(members.size());
        for (std::size_t i = 0; i < members.size(); ++i)
            group.Criteres[i] = members[i];
        TheSurvey().GetHeader().groups.push_back(group);
    }
    // The rows as kinds and names: "P:label", "T:label", "G:name", "E:name", "Q:name".
    std::vector<std::string> RowTexts()
    {
        std::vector<std::string> texts;
        for (const QuestionnaireRow& row : BuildQuestionnaireRows(TheSurvey()))
        {
            // Each kind reads the one pointer that belongs to it: part, group or question.
            switch (row.kind)
            {
            case QuestionnaireRow::PartRow: texts.push_back("P:" + ViewText(row.part->Libelle.ToString())); break;
            case QuestionnaireRow::TitleRow: texts.push_back("T:" + ViewText(row.part->Libelle.ToString())); break;
            case QuestionnaireRow::GroupStartRow: texts.push_back("G:" + std::string(row.group->Nom.Get())); break;
            case QuestionnaireRow::GroupEndRow: texts.push_back("E:" + std::string(row.group->Nom.Get())); break;
            case QuestionnaireRow::QuestionRow: texts.push_back("Q:" + ViewText(row.question->GetName())); break;
            }
        }
        return texts;
    }

    // The order of these members matters. The settings come first, then the scopes that point at
    // them, then the study, so the services are in place while the study is built and are still
    // there when it is destroyed.
    PlainStudySettings studySettings{true};
    ScopedService<StudySettings> studyService{&studySettings};
    ViewPageSettings pageSettings;
    ScopedService<FormPageSettings> pageService{&pageSettings};
    Study study;
};

} // namespace

TEST_F(QuestionnaireViewTest, RowsListPartsTitlesGroupsAndQuestions)
{
    Add(TypeClosed, "A", "x;y");
    Add(TypeClosed, "B", "x;y");
    Add(TypeClosed, "C", "x;y");
    Add(TypeNumeric, "D");
    AddPart("Début", 1);
    AddPart("Sous-titre", 1);
    AddPart("Fin", 3);
    AddGroup("G1", {1, 2});
    // Of the two parts starting at question 1, the first gives a part row and the second a title
    // row. "Fin" starts at question 3, just after the group's last member, and its row comes
    // before the row that ends the group.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Q:A", "P:Début", "T:Sous-titre", "G:G1", "Q:B", "Q:C", "P:Fin",
                                                    "E:G1", "Q:D"}));
}

TEST_F(QuestionnaireViewTest, JoinDescriptionSkipsEmptyParts)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* joined;
    };
    // The separator appears only when both sides have text, so one empty side leaves no stray
    // semicolon.
    const Case cases[] = {{"", "b", "b"}, {"a", "", "a"}, {"a", "b", "a ; b"}, {"", "", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ViewText(JoinDescription(c.a, c.b)), c.joined);
}

TEST_F(QuestionnaireViewTest, PreviewTextsFollowTheQuestionnaireOptions)
{
    Question* age = Add(TypeNumeric, "AGE");
    // With 32767 as minimum and 10 as maximum, the expected text names the upper limit alone.
    // SPAN, with 1 and 5, gets the interval wording.
    age->GetRecord().MinNombre = 32767;
    age->GetRecord().MaxNombre = 10;
    age->GetRecord().Attributs = 1;
    Question* span = Add(TypeNumeric, "SPAN");
    span->GetRecord().MinNombre = 1;
    span->GetRecord().MaxNombre = 5;
    Question* told = Add(TypeNumeric, "TOLD");
    // The instruction stands alone in the expected preview: although Attributs is 1 here as for
    // AGE, "Obligatoire" is not added.
    told->SetInstruction(Literal("Lire la liste"));
    told->GetRecord().Attributs = 1;
    Question* key = Add(TypeCode, "CLE");
    key->SetSystemKind(2);
    Question* code = Add(TypeCode, "CODE");
    // The stored length is one more than the length shown: 9 here gives "8 caractères".
    code->GetRecord().NbCarCode = 9;
    JumpRecord jump;
    // Both jumps leave from question 0, AGE, so its preview joins them behind a single "Renvoi :".
    // Arrivee 2 is shown as "3. TOLD", the index plus one.
    jump.Depart = 0;
    jump.Arrivee = 2;
    jump.Type = JumpWithoutCondition;
    TheSurvey().GetHeader().jumps.push_back(jump);
    JumpRecord end;
    end.Depart = 0;
    end.Type = JumpWithoutTarget | JumpWithoutCondition;
    TheSurvey().GetHeader().jumps.push_back(end);

    struct Case
    {
        const Question* question;
        int controls;
        int jumps;
        std::string preview;
    };
    // The AGE cases show that the two switches act separately: controls alone gives the checks,
    // jumps alone the jumps, and neither gives an empty text. The key's text appears even with
    // controls off. SPAN and TOLD have jumps on but start none, so nothing is added.
    const Case cases[] = {
        {age, 1, 0, "Obligatoire ; La réponse doit être inférieur à 10"},
        {age, 0, 0, ""},
        {age, 0, 1,
         "Renvoi : Aller à '3. TOLD' quelque soit la réponse, Terminer le questionnaire quelque soit la réponse"},
        {span, 1, 1, "La réponse doit être dans l'intervalle 1, 5"},
        {told, 1, 1, "Lire la liste"},
        {key, 0, 1, "Automatique (Clé)"},
        {code, 1, 0, "Le code a 8 caractères"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.preview);
        // The switches belong to the survey header and not to the question, so each case sets both
        // before asking for the text.
        TheSurvey().GetHeader().ControlesActifs = c.controls;
        TheSurvey().GetHeader().RenvoisActifs = c.jumps;
        EXPECT_EQ(ViewText(QuestionnaireTexts::GetPreviewText(TheSurvey(), *c.question)), c.preview);
    }
}

TEST_F(QuestionnaireViewTest, ReportRecordsGroupByPartAndKeepCategoriesOnTheGroupRow)
{
    Add(TypeClosed, "A", "oui;non");
    Add(TypeClosed, "B", "un;deux");
    Add(TypeClosed, "C", "un;deux");
    AddPart("Partie", 1);
    AddGroup("G1", {1, 2});
    struct Case
    {
        bool numbered;
        std::string caption;
    };
    for (const Case& c : {Case{false, "Partie"}, Case{true, "1. Partie"}})
    {
        SCOPED_TRACE(c.caption);
        // A fresh report for each case keeps the records of one caption style out of the next.
        ReportControl report;
        SetUpQuestionnaireColumns(report);
        FillQuestionnaireReport(report, study, BuildQuestionnaireRows(TheSurvey()), c.numbered);
        const auto& records = report.GetRecords();
        ASSERT_EQ(records.size(), 2u); // A, then the group holding B and C
        EXPECT_EQ(records[0]->Item(4).text, "oui ; non");
        // A comes before the part, which starts at question 1, so its part caption is empty.
        EXPECT_EQ(records[0]->Item(5).text, "");
        EXPECT_EQ(records[1]->Item(2).text, "G1");
        EXPECT_TRUE(records[1]->Item(2).bold);
        // B and C share the same categories. The group's record shows them once and the child's
        // own item is left empty.
        EXPECT_EQ(records[1]->Item(4).text, "un ; deux");
        EXPECT_EQ(records[1]->Item(5).text, c.caption);
        EXPECT_EQ(records[1]->textColour, 0);
        ASSERT_EQ(records[1]->GetChildren().size(), 2u);
        const ReportRecord& b = *records[1]->GetChildren()[0];
        // The number shown is the question's index plus one: B is question 1.
        EXPECT_EQ(b.FindItem(0)->text, "2");
        EXPECT_EQ(b.FindItem(1)->icon, 1);
        EXPECT_EQ(b.FindItem(4)->text, "");
        // Rows: the empty caption, A, the part's caption, the group and its questions.
        ASSERT_EQ(report.GetRows().size(), 6u);
        EXPECT_EQ(report.GetRows()[0].groupCaption, "");
        EXPECT_EQ(report.GetRows()[2].groupCaption, records[1]->Item(5).text);
        // Row 5 is C. It stands below the part's caption in row 2 and the group in row 3, hence
        // depth 2.
        EXPECT_EQ(report.GetRows()[5].depth, 2);
    }
}

namespace {

// A questionnaire view in a headless window, with the standard controls and the resources.
class QViewWindowTest : public QuestionnaireViewTest
{
protected:
    void SetUp() override
    {
        // The base fixture creates the survey, so it has to run before the first Add.
        QuestionnaireViewTest::SetUp();
        frame = formstest::MakeFormWindow();
        // The pane dialogs are built from resource templates, so the resources are registered
        // before the view is created.
        resources::RegisterSuiteResources();
        Add(TypeNumeric, "A");
        Add(TypeNumeric, "B");
        Add(TypeClosed, "C", "x;y");
        TheSurvey().GetHeader().Titre.Set("Enquête");
        AddPart("Partie", 0);
        AddGroup("G1", {0, 1});
        // Marks A alone. This is what ticks item 3 of the controls pane when the group is
        // selected, while C leaves it clear.
        TheSurvey().GetQuestion(0)->GetRecord().Attributs = 1;
        view = std::make_unique<QView>(study);
        ASSERT_TRUE(view->Create(frame));
        (void)MoveWindow(view->GetHandle(), 0, 0, 800, 600, true);
        view->OnInitialUpdate();
    }
    void TearDown() override
    {
        // The view goes first, while the drawing objects still run and the study it was built on
        // still exists.
        view.reset();
        QuestionnaireViewTest::TearDown();
    }
    // The report's row holding the row-list entry of that index.
    int ReportRowOf(int rowIndex)
    {
        const auto& rows = view->GetReport()->GetRows();
        // Caption rows have no record and are passed over; the others carry their row-list index
        // as the data of item 0. The two numberings differ: C is entry 5 of the list but report
        // row 4, because the end of the group gets no report row. The result is -1 when no row
        // matches.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].record && rows[i].record->Item(0).data == rowIndex)
                return static_cast<int>(i);
        return -1;
    }
    // Replaces the selection with the given report rows, notifying the view for each. The numbers
    // are report rows and not row-list entries, so callers convert them with ReportRowOf first.
    void Select(std::vector<int> rowIndexes)
    {
        ReportControl* report = view->GetReport();
        report->ClearSelection();
        for (int index : rowIndexes)
            report->SelectRowAndNotify(index, true, false);
    }
    HWND frame = nullptr;
    std::unique_ptr<QView> view;
};

} // namespace

TEST_F(QViewWindowTest, SelectionFillsThePanesByItsFirstKind)
{
    // Rows: [Partie] caption, the group G1 (A, B), C.
    ASSERT_EQ(view->GetRows().size(), 6u); // part, group start, A, B, group end, C
    // Nothing is selected yet, so the edit pane is empty, whereas the survey pane shows the header
    // dialog from the start.
    EXPECT_EQ(view->GetPaneDialog(QView::EditPane), nullptr);
    EXPECT_EQ(view->GetPaneDialog(QView::SurveyPane), static_cast<QuestionsPaneDialog*>(&view->GetHeaderPane()));
    EXPECT_EQ(ViewText(view->GetHeaderPane().GetItemText(3)), "Enquête");

    // C is selected before the group, yet the group's dialog is the one expected: the order of the
    // selecting calls does not decide the pane.
    Select({ReportRowOf(5), ReportRowOf(1)}); // C and the group
    EXPECT_EQ(view->GetPaneDialog(QView::EditPane), static_cast<QuestionsPaneDialog*>(&view->GetGroupPane()));
    EXPECT_EQ(view->GetPaneDialog(QView::ControlsPane), static_cast<QuestionsPaneDialog*>(&view->GetControlsPane()));
    EXPECT_EQ(ViewText(view->GetGroupPane().GetItemText(4)), "G1");
    EXPECT_EQ(view->GetGroupPane().GetComboSelection(6), 4); // "Numérique"
    EXPECT_EQ(ViewText(view->GetGroupPane().GetItemText(7)), "");
    EXPECT_TRUE(view->GetControlsPane().IsItemChecked(3));

    Select({ReportRowOf(5)});
    EXPECT_EQ(view->GetPaneDialog(QView::EditPane), static_cast<QuestionsPaneDialog*>(&view->GetQuestionPane()));
    EXPECT_EQ(ViewText(view->GetQuestionPane().GetItemText(4)), "C");
    EXPECT_EQ(ViewText(view->GetQuestionPane().GetItemText(7)), "x ; y");
    EXPECT_FALSE(view->GetControlsPane().IsItemChecked(3));
    // Typing changes nothing in the survey; the next selection overwrites it.
    const std::string label = ViewText(TheSurvey().GetQuestion(2)->GetLabel());
    EXPECT_EQ(ViewText(view->GetQuestionPane().GetItemText(3)), label);
    view->GetQuestionPane().SetItemText(3, "Autre");
    EXPECT_EQ(ViewText(TheSurvey().GetQuestion(2)->GetLabel()), label);
    // Selecting the same row again still refills the pane, because Select clears the selection
    // first.
    Select({ReportRowOf(5)});
    EXPECT_EQ(ViewText(view->GetQuestionPane().GetItemText(3)), label);

    // The part's caption row stands for the part.
    ASSERT_FALSE(view->GetReport()->GetRows().empty());
    // A caption row has no record, so ReportRowOf cannot find it and it is selected by its plain
    // row number.
    ASSERT_EQ(view->GetReport()->GetRows()[0].record, nullptr);
    Select({0});
    EXPECT_EQ(view->GetPaneDialog(QView::EditPane), static_cast<QuestionsPaneDialog*>(&view->GetTitlePane()));
    EXPECT_EQ(view->GetPaneDialog(QView::ControlsPane), nullptr);
    EXPECT_EQ(ViewText(view->GetTitlePane().GetItemText(3)), "Partie");
}

TEST_F(QViewWindowTest, ToggleCommandsCloseAndRestoreThePanes)
{
    const auto command = [&](int id) { (void)SendMessage(view->GetHandle(), WM_COMMAND, static_cast<WPARAM>(id), 0); };
    command(QView::ToggleSurveyPaneCommand);
    EXPECT_FALSE(view->IsPaneShown(QView::SurveyPane));
    command(QView::ToggleSurveyPaneCommand);
    EXPECT_TRUE(view->IsPaneShown(QView::SurveyPane));
    // A question has to be selected first, otherwise the edit pane would hold no dialog to lose
    // and get back.
    Select({ReportRowOf(5)});
    command(QView::ToggleEditPanesCommand);
    EXPECT_FALSE(view->IsPaneShown(QView::EditPane));
    EXPECT_EQ(view->GetPaneDialog(QView::EditPane), nullptr);
    // This one command governs both the edit pane and the controls pane. Showing them again brings
    // back the dialog of the current selection without a new click.
    command(QView::ToggleEditPanesCommand);
    EXPECT_TRUE(view->IsPaneShown(QView::ControlsPane));
    EXPECT_EQ(view->GetPaneDialog(QView::EditPane), static_cast<QuestionsPaneDialog*>(&view->GetQuestionPane()));
}

TEST_F(QViewWindowTest, TheSurveyPaneStandsUnderItsCaption)
{
    HWND caption = view->GetSurveyCaption();
    ASSERT_NE(caption, nullptr);
    ASSERT_EQ(SendMessage(caption, TCM_GETITEMCOUNT, 0, 0), 1);
    char buffer[64] = {};
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    // The control copies the text into our buffer, so it is told the buffer's size.
    item.cchTextMax = sizeof buffer;
    ASSERT_TRUE(SendMessage(caption, TCM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(ViewText(String(buffer)), "Propriétés de l'enquête");
    Rect strip;
    Rect pane;
    (void)GetWindowRect(caption, &strip);
    (void)GetWindowRect(view->GetHeaderPane().Window::GetHandle(), &pane);
    // Both rectangles are in screen coordinates, so they can be compared directly although they
    // belong to different windows.
    EXPECT_EQ(pane.top, strip.bottom);
    EXPECT_EQ(pane.bottom - pane.top, QView::SurveyPaneHeight);
    EXPECT_TRUE(IsWindowVisible(caption));
    SendMessage(view->GetHandle(), WM_COMMAND, QView::ToggleSurveyPaneCommand, 0);
    EXPECT_FALSE(IsWindowVisible(caption));
}

TEST_F(QViewWindowTest, WideningTheSurveyPaneGrowsAndMovesItsFields)
{
    // The first size a pane gets moves nothing: its fields stand as in a plain dialog of its template.
    Dialog plain(MAKEINTRESOURCE(32857));
    ASSERT_TRUE(plain.Create(view->GetHandle()));
    QuestionsHeaderDialog pane(study);
    ASSERT_TRUE(pane.Create(view->GetHandle()));
    for (int id = 3; id <= 8; ++id)
        EXPECT_EQ(pane.GetItemRect(id), plain.GetItemRect(id));
    (void)DestroyWindow(plain.Window::GetHandle());
    (void)MoveWindow(pane.Window::GetHandle(), 0, 0, 700, 90, true);
    // The positions are recorded at width 700 and compared at width 800, so every expected shift
    // is 800 - 700 = 100.
    std::vector<Rect> before;
    for (int id = 3; id <= 8; ++id)
        before.push_back(pane.GetItemRect(id));
    (void)MoveWindow(pane.Window::GetHandle(), 0, 0, 800, 90, true);
    for (int id = 3; id <= 8; ++id)
    {
        SCOPED_TRACE(id);
        const Rect now = pane.GetItemRect(id);
        const Rect was = before[static_cast<std::size_t>(id - 3)];
        EXPECT_EQ(now.right, was.right + 100);
        // Fields 3 and 4 keep their left edge and grow by 100. Fields 5 to 8 move by 100 on both
        // edges and keep their width.
        EXPECT_EQ(now.left, id <= 4 ? was.left : was.left + 100);
    }
    (void)DestroyWindow(pane.Window::GetHandle());
}

TEST_F(QViewWindowTest, PreviewOpensThePdfAndPageSetupKeepsThePaper)
{
    const std::string folder = std::string(SUITE_OUTPUT_DIR) + "/qview-preview";
    std::filesystem::create_directories(folder);
    const std::string opener = folder + "/opener.sh";
    const std::string heard = folder + "/heard.txt";
    // The script appends to this file and the wait below ends once it has content, so a file left
    // by an earlier run would end the wait too soon and spoil the line read.
    std::filesystem::remove(heard);
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" >> " << heard << "\n";
    // The script has to be executable to serve as the opener.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    SetShellOpener(opener.c_str());
    const auto command = [&](int id) { (void)SendMessage(view->GetHandle(), WM_COMMAND, static_cast<WPARAM>(id), 0); };
    // This command writes the PDF into the run's temporary folder and hands its path to the
    // opener, which notes it in heard.txt.
    command(57609);
    const std::string pdf = std::string(GetRunTempFolder().ToUTF8().GetText()) + "/questionnaire.pdf";
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // The shell creates the file before printf writes to it, so its existence alone is not enough:
    // the size shows that the path has arrived.
    auto written = [&] { return std::filesystem::exists(heard) && std::filesystem::file_size(heard) > 0; };
    (void)testsupport::WaitUntil([&] { return written(); });
    std::string line;
    std::getline(std::ifstream(heard) >> std::ws, line);
    EXPECT_EQ(line, pdf);
    SetShellOpener("");

    // Page setup: a cancel keeps the paper; OK keeps printer, paper and orientation only.
    const platform::PrintSettings before = view->GetPrintSetup();
    platform::SetPrintDialogAnswer([](platform::PRINTDLG&) { return false; });
    command(57605);
    EXPECT_EQ(view->GetPrintSetup().paperCode, before.paperCode);
    // The answer stands in for the user: it edits the settings and returns true for OK. Three
    // copies are asked for so that the check below can show that this value is not kept.
    platform::SetPrintDialogAnswer([](platform::PRINTDLG& asked) {
        asked.settings.paperCode = 8;
        asked.settings.orientation = 2;
        asked.settings.copies = 3;
        return true;
    });
    command(57605);
    EXPECT_EQ(view->GetPrintSetup().paperCode, 8);
    EXPECT_EQ(view->GetPrintSetup().orientation, 2);
    EXPECT_EQ(view->GetPrintSetup().copies, 1);

    // The print command asks first: a cancel prints nothing, OK prints where the dialog says.
    platform::SetPrintDialogAnswer([](platform::PRINTDLG&) { return false; });
    EXPECT_FALSE(view->PrintQuestionnaire(0));
    const std::string chosen = folder + "/printed.pdf";
    std::filesystem::remove(chosen);
    platform::SetPrintDialogAnswer([&](platform::PRINTDLG& asked) {
        // Paper 8 comes from the page setup accepted above, so this step depends on the earlier
        // one having run.
        EXPECT_EQ(asked.settings.paperCode, 8) << "the dialog starts on the page setup";
        asked.settings.outputFile = chosen;
        return true;
    });
    EXPECT_TRUE(view->PrintQuestionnaire(0));
    // The answer captures local variables by reference, so it is removed before they go out of
    // scope.
    platform::SetPrintDialogAnswer(nullptr);
    EXPECT_TRUE(std::filesystem::exists(chosen));
}
