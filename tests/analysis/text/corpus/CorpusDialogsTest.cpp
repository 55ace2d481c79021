/*
 * Drives the text-open, annotation and file-list dialogs on a display without a screen and checks
 * what they leave in the shared corpus settings and file list. Running a dialog does not return
 * until it ends, so a test first queues its steps with Answer or QueueStep, one for each dialog
 * turn, and then runs the dialog. Steps fill in controls or note their state in the test's
 * variables, which are checked after the run. SetUp resets the shared settings and points the ini
 * path at a test file, and TearDown restores the path and empties the file list.
 */
#include "tests/analysis/text/corpus/CorpusTestSupport.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/text/corpus/CorpusDialogs.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

class CorpusDialogsTest : public CorpusFixture
{
protected:
    void SetUp() override
    {
        CorpusFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        // The annotation dialog writes its marks to the ini file, so the path is turned to a test
        // file and the real one kept for TearDown.
        savedIni = Paths().quorinIniPath;
        Paths().quorinIniPath = Path("Quorin.ini");
        // These settings are shared by the whole program: what an earlier test confirmed with OK
        // would otherwise be the starting state here.
        TheCorpusSettings() = CorpusImportSettings{};
        TheCorpusSettings().levelSeparators = {"$", "\xA7", "\xA4"};
    }
    void TearDown() override
    {
        Paths().quorinIniPath = savedIni;
        TheCorpusFiles().clear();
        platform::SetMessageBoxEcho(true);
        CorpusFixture::TearDown();
    }
    // The cast holds because SetUp has installed a HeadlessDisplay.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // One step in the next modal dialog: act, then end it with the button (0: act ends it).
    void Answer(std::function<void(HWND)> act, int button)
    {
        // The step runs after Answer has returned, so it keeps its own copies of act and button.
        // What act itself refers to must live until the dialog has run.
        Display().QueueStep([act, button] {
            HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            // Posted, not sent, so that the step finishes before the dialog handles the button and
            // closes.
            if (button != 0)
                (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    static void Choose(HWND dialog, int radio)
    {
        // CheckDlgButton changes one button and leaves the others of its group alone, so each one
        // is set.
        for (int id : {TextOpenParagraph, TextOpenSentence, TextOpenAnnotation, TextOpenCharacters, TextOpenLevels})
            platform::CheckDlgButton(dialog, id, id == radio ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    }
    // Returns the dialog's own result: 1 after OK and 0 after Cancel in these tests. The file is
    // written first because the dialog scans it for annotations.
    int OpenText(const std::string& text)
    {
        WriteFile(Path("texte.txt"), text);
        TheCorpusFiles() = {MakeCorpusFile(Path("texte.txt"))};
        return RunTextOpenDialog(Path("texte.txt"), false);
    }
    std::string savedIni;
};

} // namespace

TEST_F(CorpusDialogsTest, TheWordLimitIsAtLeastFiveAndLimitedSentencesCutAtTheChunkMarks)
{
    // Starts at the value that is not expected, so a step that never ran would fail the test.
    bool limitEnabled = false;
    std::string sentenceSet;
    Answer(
        [&](HWND dialog) {
            Choose(dialog, TextOpenSentence);
            // Ticking the box in this way does not tell the dialog. The command sent next does, as
            // a click would, and the field of the word count becomes enabled.
            platform::CheckDlgButton(dialog, TextOpenLimit, platform::BST_CHECKED);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, TextOpenLimit, 0);
            limitEnabled = IsDlgItemEnabled(dialog, TextOpenLimitWords) != 0;
            (void)GetDlgItemString(dialog, TextOpenSentenceSet, &sentenceSet, 40);
            SetDlgItemString(dialog, TextOpenLimitWords, "3");
        },
        platform::IDOK);
    ASSERT_EQ(1, OpenText("Une phrase. Une autre."));
    EXPECT_TRUE(limitEnabled);
    EXPECT_EQ(". ? ! ^p ", sentenceSet);
    const CorpusImportSettings& s = TheCorpusSettings();
    EXPECT_EQ(5, s.maxWordsPerChunk);
    EXPECT_TRUE(s.limitChunkWords);
    EXPECT_EQ(CutBySentence, s.cutMode);
    // With the limit on, the text is cut at the '$' chunk marks, so '$' is stored and not the set
    // of sentence ends shown in the field.
    EXPECT_EQ("$", s.levelSeparators[0]);
    EXPECT_EQ(1, s.levelCount);
}

TEST_F(CorpusDialogsTest, LevelsTakeTheirFieldsAndAnEmptySetKeepsTheDialogOpen)
{
    Answer(
        [&](HWND dialog) {
            Choose(dialog, TextOpenLevels);
            SetDlgItemString(dialog, TextOpenLevel1, "^p");
            SetDlgItemString(dialog, TextOpenLevel2, "");
            SetDlgItemString(dialog, TextOpenLevel3, "# ^t");
        },
        platform::IDOK);
    ASSERT_EQ(1, OpenText("texte"));
    EXPECT_EQ(CutByLevels, TheCorpusSettings().cutMode);
    EXPECT_EQ(2, TheCorpusSettings().levelCount);
    // "^p" becomes a line break and "^t" a tab, and the blank between '#' and "^t" is dropped. The
    // empty second level keeps its place but is not counted, hence the count of 2.
    EXPECT_EQ((std::array<std::string, 3>{"\r\n", "", "#\t"}), TheCorpusSettings().levelSeparators);

    // Characters without any: OK does nothing, the dialog stays until cancelled.
    bool stillOpen = false;
    // OK is sent inside the step, so the dialog has already handled it when IsWindow looks. The
    // Cancel posted afterwards ends the run.
    Answer(
        [&](HWND dialog) {
            Choose(dialog, TextOpenCharacters);
            SetDlgItemString(dialog, TextOpenCharacterSet, "   ");
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
            stillOpen = platform::IsWindow(dialog);
        },
        platform::IDCANCEL);
    EXPECT_EQ(0, OpenText("texte"));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(CutByLevels, TheCorpusSettings().cutMode) << "a cancelled dialog changes nothing";
}

TEST_F(CorpusDialogsTest, ThePreScanOffersTheAnnotationsItFinds)
{
    bool annotationOffered = false;
    bool annotationsTicked = false;
    bool annotationChosen = false;
    Answer(
        [&](HWND dialog) {
            annotationOffered = IsDlgItemEnabled(dialog, TextOpenAnnotation) != 0;
            annotationsTicked = IsDlgItemChecked(dialog, TextOpenAnnotations) != 0;
            annotationChosen = IsDlgItemChecked(dialog, TextOpenAnnotation) != 0;
        },
        platform::IDOK);
    ASSERT_EQ(1, OpenText("[A] un texte <B> un autre"));
    EXPECT_TRUE(annotationOffered);
    EXPECT_TRUE(annotationsTicked);
    EXPECT_TRUE(annotationChosen) << "marks only: cut at each annotation";
    EXPECT_EQ(CutByAnnotation, TheCorpusSettings().cutMode);
    EXPECT_TRUE(TheCorpusSettings().annotationsOn);
    EXPECT_TRUE(TheCorpusSettings().kindTicked[KindSlot(MarkKind)]);

    // The annotations confirmed above are still on in the shared settings, but what is offered
    // follows the scan of the new text. The variables still hold true, so this step must run to
    // make them false.
    Answer(
        [&](HWND dialog) {
            annotationOffered = IsDlgItemEnabled(dialog, TextOpenAnnotation) != 0;
            annotationsTicked = IsDlgItemChecked(dialog, TextOpenAnnotations) != 0;
        },
        platform::IDCANCEL);
    EXPECT_EQ(0, OpenText("pas d'annotation ici"));
    EXPECT_FALSE(annotationOffered);
    EXPECT_FALSE(annotationsTicked);
}

TEST_F(CorpusDialogsTest, TheAnnotationDialogStoresItsMarksAndTheRescanKeepsTheTicksOfKindsFound)
{
    // The text-open dialog, then its annotation "Détail...": J and MT ticked,
    // M unticked although present, the marks changed to '{' and '}'.
    bool annotationsTicked = true;
    // Kept by the first step, because the third needs the outer dialog after the inner one has
    // closed.
    HWND textOpen = nullptr;
    // The command that opens the inner dialog is posted, so this step ends before that dialog
    // starts its own loop and takes the second step. Button 0 leaves the outer dialog open.
    Answer(
        [&](HWND dialog) {
            textOpen = dialog;
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, TextOpenAnnotationsDetail, 0);
        },
        0);
    Answer(
        [&](HWND dialog) {
            platform::CheckDlgButton(dialog, AnnotationMarkBox, platform::BST_UNCHECKED);
            platform::CheckDlgButton(dialog, AnnotationJalonBox, platform::BST_CHECKED);
            platform::CheckDlgButton(dialog, AnnotationMarkTextBox, platform::BST_CHECKED);
            SetDlgItemString(dialog, AnnotationStartsEdit, "{");
            SetDlgItemString(dialog, AnnotationEndsEdit, "}");
            SetDlgItemString(dialog, AnnotationJalonName, "ETAPE");
        },
        platform::IDOK);
    // Back in the text-open dialog (the one that ran the annotation dialog).
    Display().QueueStep([&] {
        annotationsTicked = IsDlgItemChecked(textOpen, TextOpenAnnotations) != 0;
        (void)platform::PostMessage(textOpen, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // With the new marks, {M=a} and {J=b} are found and no MT is. A kind stays ticked only if it
    // is both ticked and found, which leaves J alone.
    ASSERT_EQ(1, OpenText("{M=a} un {J=b} deux [M=c]"));
    const CorpusImportSettings& s = TheCorpusSettings();
    EXPECT_TRUE(annotationsTicked);
    EXPECT_EQ("{", s.annotationStarts);
    EXPECT_EQ("}", s.annotationEnds);
    EXPECT_EQ("{", ReadIniString("LEXICAL", "DEBUT D'ANNOTATION", "", Paths().quorinIniPath));
    EXPECT_FALSE(s.kindTicked[KindSlot(MarkKind)]) << "found, but unticked by the user";
    EXPECT_TRUE(s.kindTicked[KindSlot(JalonKind)]);
    EXPECT_FALSE(s.kindTicked[KindSlot(MarkTextKind)]) << "ticked, but absent";
    EXPECT_EQ("ETAPE", s.kindNames[KindSlot(JalonKind)]);
    EXPECT_EQ("MARQUE", s.kindNames[KindSlot(MarkKind)]);
}

TEST_F(CorpusDialogsTest, ThePreScanSeesAnnotationsOfAtMost255Characters)
{
    // A copy, because the scan writes the kinds it met into the settings.
    CorpusImportSettings s = settings;
    // The first annotation is too long and is passed over, but the scan goes on and meets the MT
    // after it.
    WriteFile(Path("long.txt"), "texte [M=" + std::string(300, 'a') + "] fin [MT=court]");
    EXPECT_TRUE(ScanAnnotations(s, {MakeCorpusFile(Path("long.txt"))}));
    EXPECT_FALSE(s.kindMet[KindSlot(MarkKind)]);
    EXPECT_TRUE(s.kindMet[KindSlot(MarkTextKind)]);
    // With the long mark passed over, only a letter of no known kind is left, so the scan finds
    // nothing.
    WriteFile(Path("seul.txt"), "texte [M=" + std::string(300, 'a') + "] fin [X=1]");
    EXPECT_FALSE(ScanAnnotations(s, {MakeCorpusFile(Path("seul.txt"))}));
    EXPECT_FALSE(s.annotationsFound);
}

TEST_F(CorpusDialogsTest, RemovingFilesAlwaysLeavesTheLastOne)
{
    TheCorpusFiles() = {MakeCorpusFile(Path("a.txt")), MakeCorpusFile(Path("b.txt"))};
    Answer(
        [&](HWND dialog) {
            // Three removals are tried on two files: the first takes a.txt, and the other two
            // leave b.txt in place.
            for (int k = 0; k < 3; k++)
            {
                (void)SetListSelection(dialog, CorpusFilesList, 0);
                (void)platform::SendMessage(dialog, platform::WM_COMMAND, CorpusFilesRemove, 0);
            }
        },
        platform::IDOK);
    RunCorpusFilesDialog();
    ASSERT_EQ(1u, TheCorpusFiles().size());
    EXPECT_EQ("b.txt", TheCorpusFiles()[0].displayName);
    std::vector<CorpusFile> many(9, MakeCorpusFile("/d/fichier.txt"));
    // The label names four files at most, then "..." for the rest.
    EXPECT_EQ("fichier.txt, fichier.txt, fichier.txt, fichier.txt...", CorpusFilesLabel(many));
}
