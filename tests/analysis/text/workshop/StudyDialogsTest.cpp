/*
 * Drives the dialogs that choose what to study and on which text question, and checks the choice
 * they leave in the shared study settings and the workshop they open. The survey is made in memory
 * with two text questions around a closed one. A modal dialog keeps its caller waiting, so each
 * test queues the user's actions first and then makes the call that opens the dialog; the step
 * runs once the dialog is active.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/lexicon/LexiconBuild.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "analysis/text/workshop/StudyDialogs.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

// Positions of the questions in the document, which follow the order of the AddQuestion calls in
// SetUp; a call added between them would shift these numbers.
constexpr int Avis = 0, Sexe = 1, Note = 2;

class StudyDialogsTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Headless().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        Words().wordSeparators = "\\ \" ' - = + & # % ^ @ ~ ` ";
        Words().groupSeparators = " , / ( ) { } [ ] < > ";
        Words().sentenceSeparators = " . ? ! : ; ";
        BuildFoldingTables(false, false);
        TextStudy() = StudyChoice{};
        AddQuestion({.type = 6, .name = "AVIS"});
        AddQuestion({.type = 1, .name = "SEXE", .categories = "H ; F ;", .categoryCount = 2});
        AddQuestion({.type = 6, .name = "NOTE"});
        // Only NOTE has a label, so the chooser must show this text for it and an empty one for
        // AVIS.
        doc.Question(Note).Libelle.Set("La note en clair");
        Open();
        // Two observations; for NOTE they bring one word each, 'bien' and 'mal', which the tests
        // on listed words count on.
        for (const char* texts : {"le chat dort|bien*", "le chien|mal*"})
        {
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            AppendObservation(fields, texts);
        }
        PrepareObservations(doc);
    }
    void TearDown() override
    {
        // The workshop goes first, while the survey it reads is still there. Its session outlives
        // the test, so the lexicon options are put back by hand.
        CloseTextWorkshop();
        Workshop().lexicon.options = LexiconOptions{};
        platform::SetMessageBoxEcho(true);
        DocumentFixture::TearDown();
    }
    platform::HeadlessDisplay& Headless() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // The next modal dialog: act on it, then press the button (0: none).
    void Answer(std::function<void(HWND)> act, int button)
    {
        // The closure copies the action and the button because it runs later, inside the dialog's
        // own loop. What the action itself captures by reference must live until then, which holds
        // as the opening call comes in the same scope. The button is posted, not sent, so the
        // dialog closes only after the step has returned.
        Headless().QueueStep([act, button] {
            HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            if (button != 0)
                (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    static std::vector<std::string> ComboRows(HWND dialog, int id)
    {
        std::vector<std::string> rows;
        for (int k = 0; k < GetComboCount(dialog, id); k++)
        {
            std::string text;
            GetComboItemText(dialog, id, k, &text);
            rows.push_back(text);
        }
        return rows;
    }
    static void Choose(HWND dialog, int combo, int row)
    {
        (void)SetComboSelection(dialog, combo, row);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(combo, platform::CBN_SELCHANGE),
                                    reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(dialog, combo)));
    }
    static std::string Text(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 512);
        return text;
    }
};

} // namespace

// Only text questions are offered; a remembered command panel opens as the
// content analysis; each choice gives its kind and the combo's question.
TEST_F(StudyDialogsTest, TheStudyDialogGivesTheKindAndTheTextQuestionChosen)
{
    struct Case
    {
        int radio; // 42 the whole verbatim, else the kind's radio under 41
        int row;
        int kind;
        int question;
    };
    // The row counts only the questions offered, not those of the survey: row 1 is NOTE, question
    // 2, since SEXE is left out. The whole verbatim has no single question and gives -1.
    const Case cases[] = {{21, 0, ContentAnalysisStudy, Avis}, {22, 1, VerbatimStudy, Note},
                          {24, 1, WorkshopStudy, Note},        {25, 0, CommandPanelStudy, Avis},
                          {42, 1, WholeVerbatimStudy, -1}};
    for (const Case& c : cases)
    {
        // Each pass starts again from the command panel with no question, so that no case profits
        // from the choice the previous one stored.
        TextStudy() = StudyChoice{.kind = CommandPanelStudy, .question = -1};
        std::vector<std::string> offered;
        bool openedAsContentAnalysis = false;
        Answer([&](HWND dialog) {
            offered = ComboRows(dialog, 3);
            openedAsContentAnalysis = IsDlgItemChecked(dialog, 21) != 0 && IsDlgItemChecked(dialog, 41) != 0;
            (void)SetComboSelection(dialog, 3, c.row);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(c.radio), 0);
        }, platform::IDOK);
        ASSERT_TRUE(ChooseStudyKind(doc)) << c.radio;
        ASSERT_EQ(offered.size(), 2u);
        EXPECT_NE(offered[0].find("AVIS"), std::string::npos);
        EXPECT_NE(offered[1].find("NOTE"), std::string::npos);
        EXPECT_TRUE(openedAsContentAnalysis);
        EXPECT_EQ(TextStudy().kind, c.kind) << c.radio;
        EXPECT_EQ(TextStudy().question, c.question) << c.radio;
    }
    // Cancel keeps every choice.
    TextStudy() = StudyChoice{.kind = VerbatimStudy, .question = Note};
    // The radio button is changed before the cancel; without that change the test could not tell a
    // kept choice from one that was overwritten.
    Answer([](HWND dialog) { (void)platform::SendMessage(dialog, platform::WM_COMMAND, 24, 0); }, platform::IDCANCEL);
    EXPECT_FALSE(ChooseStudyKind(doc));
    EXPECT_EQ(TextStudy().kind, VerbatimStudy);
    EXPECT_EQ(TextStudy().question, Note);
}

// Command 53 of the analysis stage: the dialog, then the workshop on the chosen question.
TEST_F(StudyDialogsTest, StudyingTextsOpensTheWorkshopOnTheChosenQuestion)
{
    InstallStudyTextsCommand();
    ASSERT_TRUE(static_cast<bool>(Handlers().analysis.commands[StudyTextsCommand]));
    Answer([](HWND dialog) {
        (void)SetComboSelection(dialog, 3, 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 24, 0);
    }, platform::IDOK);
    ASSERT_EQ(StudyTexts(doc), 1);
    ASSERT_NE(TextWorkshopWindow(), nullptr);
    EXPECT_EQ(Workshop().lexicon.studiedQuestion, Note);
    EXPECT_EQ(Workshop().source.variable, "NOTE");
    EXPECT_FALSE(Workshop().contentAnalysisMode);
    EXPECT_EQ(Workshop().lexicon.WordCount(), 2) << "bien, mal";
}

// "Atelier lexical": the label and the resume box follow the question; the
// box reads "Reprendre l'analyse" only over a saved lexicon of the question.
TEST_F(StudyDialogsTest, TheWorkshopChooserOffersToResumeASavedLexicon)
{
    // The saved lexicon is prepared without the workshop: built on NOTE, 'mal' deleted, then
    // written under the path derived from the survey and the variable, where the chooser finds it.
    TextLexicon saved;
    ASSERT_TRUE(BuildLexicon(saved, doc.observationCount, DocumentAnswerReader(doc, Note)));
    saved.SetMarked(saved.FindWord("mal"), true);
    saved.DeleteMarkedWords();
    ASSERT_TRUE(WriteLexiconEdits(saved, GetLexiconFilePath(doc.surveyFileName, "NOTE"), 0, doc.surveyFileName, "NOTE", {}));

    std::vector<std::string> seen;
    // The texts are read twice in the same dialog, before and after the change of question, which
    // shows that the change alone rewrites both. The box is then unticked, so the stored choice
    // must say not to resume.
    Answer([&](HWND dialog) {
        seen.push_back(Text(dialog, 10) + "|" + Text(dialog, 9));
        Choose(dialog, 3, 1);
        seen.push_back(Text(dialog, 10) + "|" + Text(dialog, 9));
        (void)CheckDlgItem(dialog, 10, 0);
    }, platform::IDOK);
    ASSERT_TRUE(ChooseWorkshopQuestion(doc));
    EXPECT_EQ(seen, (std::vector<std::string>{"Options par d\xE9" "faut|", "Reprendre l'analyse|La note en clair"}));
    EXPECT_EQ(TextStudy().question, Note);
    EXPECT_FALSE(TextStudy().resumeLexicon);

    // Opening on the closed question asks for a text question; the box
    // decides, though the prompts would say yes: resumed, the deletion holds.
    Answer([](HWND dialog) { Choose(dialog, 3, 1); }, platform::IDOK);
    ASSERT_NE(CreateTextWorkshop(doc, Sexe), nullptr);
    EXPECT_EQ(Workshop().lexicon.studiedQuestion, Note);
    // NOTE has two words, 'bien' and 'mal'; with the saved deletion applied one stays listed. The
    // second opening, with the box unticked, lists both again.
    EXPECT_EQ(Workshop().lexicon.listedCount, 1) << "'mal' stays deleted";
    CloseTextWorkshop();
    Answer([](HWND dialog) {
        Choose(dialog, 3, 1);
        (void)CheckDlgItem(dialog, 10, 0);
    }, platform::IDOK);
    ASSERT_NE(CreateTextWorkshop(doc, Sexe), nullptr);
    EXPECT_EQ(Workshop().lexicon.listedCount, 2) << "built afresh";
}

// "Autre": the same question, or a cancel, changes nothing; another text
// question reopens the workshop on it.
TEST_F(StudyDialogsTest, AnotherQuestionReopensTheWorkshopOnlyWhenItDiffers)
{
    ASSERT_NE(CreateTextWorkshop(doc, Avis), nullptr);
    const HWND first = TextWorkshopWindow();
    // Row 0 is AVIS, the question already studied. The window handle is compared afterwards
    // because a workshop closed and opened again on the same question would otherwise look
    // unchanged.
    Answer([](HWND dialog) { Choose(dialog, 3, 0); }, platform::IDOK);
    EXPECT_FALSE(StudyOtherQuestion(doc));
    EXPECT_EQ(TextWorkshopWindow(), first);
    Answer(nullptr, platform::IDCANCEL);
    EXPECT_FALSE(StudyOtherQuestion(doc));
    EXPECT_EQ(Workshop().lexicon.studiedQuestion, Avis);

    Answer([](HWND dialog) { Choose(dialog, 3, 1); }, platform::IDOK);
    EXPECT_TRUE(StudyOtherQuestion(doc));
    ASSERT_NE(TextWorkshopWindow(), nullptr);
    EXPECT_EQ(Workshop().lexicon.studiedQuestion, Note);
    EXPECT_EQ(Workshop().source.variable, "NOTE");
}
