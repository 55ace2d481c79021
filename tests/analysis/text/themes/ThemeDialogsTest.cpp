/*
 * Drives the theme manager, its options dialog and the conversion of a dictionary to themes, with
 * no user present. Queued steps act on the dialogs, queued answers serve the message boxes, and
 * ScriptedFiles stands in for the file dialogs; each has to be ready before the call that needs
 * it. The tests then compare the theme list on disk, the variables made and the options. Those
 * options, the current list path and the settings outlive a test, so they are put back by hand or
 * in TearDown.
 */
#include "tests/analysis/text/variables/LexicalFixture.h"
#include "tests/support/StaticColour.h"

#include <fstream>
#include <iterator>

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/text/lemma/MainVariables.h"
#include "analysis/text/themes/ThemeDialogs.h"
#include "analysis/text/themes/ThemeList.h"
#include "analysis/text/themes/ThematicVariables.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/controls/StandardControls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace quorin;

namespace
{

// The file dialogs answer with the next path given.
class ScriptedFiles : public FileDialogRunner
{
public:
    // Title and folder are recorded before the answers are looked at, so a refused request leaves
    // a trace too. With no answer left it returns false and does not touch path, which a caller
    // sees as a cancelled dialog.
    bool Run(const FileDialogRequest& request, std::string* path, int*) override
    {
        titles.push_back(request.title);
        folders.push_back(request.startFolder);
        if (answers.empty())
            return false;
        *path = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    std::vector<std::string> answers;
    std::vector<std::string> titles;
    std::vector<std::string> folders;
};

class ThemeDialogsTest : public LexicalFixture
{
protected:
    void SetUp() override
    {
        LexicalFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        installedFiles = std::make_unique<ScopedService<FileDialogRunner>>(&files);
        TheThemeOptions() = ThemeOptions{};
    }
    // installedFiles goes first, while files, which it points to, is still alive.
    void TearDown() override
    {
        installedFiles.reset();
        platform::SetMessageBoxEcho(true);
        TheThemeOptions() = ThemeOptions{};
        LexicalFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    void Step(std::function<void(platform::HWND)> act, int button)
    {
        Display().QueueStep([act, button] {
            const platform::HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            if (button != 0)
                (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    // SendMessage returns after the command has been handled, so a file dialog opened by the
    // button has taken its answer before the next Press.
    static void Press(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    ScriptedFiles files;
    std::unique_ptr<ScopedService<FileDialogRunner>> installedFiles;
};

} // namespace

TEST_F(ThemeDialogsTest, TheManagerMakesAListOfDictionariesAndRecodes)
{
    ASSERT_EQ(1, Make("chat noir\r\n\r\nprix cher\r\n\r\nchien"));
    WriteFile(Path("animaux.dic"), "chat\r\nchien\r\n");
    WriteFile(Path("argent.dic"), "prix\r\ncher\r\n");
    // One answer per file dialog, in the order the buttons are pressed. "themes" has no extension;
    // the list is saved as themes.the.
    files.answers = {Path("themes"), Path("animaux.dic"), Path("argent.dic")};
    Step(
        [](platform::HWND dialog) {
            Press(dialog, ThemeNewList);
            Press(dialog, ThemeAddDictionary);
            Press(dialog, ThemeAddDictionary);
        },
        ThemeRecode);
    // The options: the intensity of each theme and the themes present.
    Step(
        [](platform::HWND dialog) {
            platform::CheckDlgButton(dialog, ThemeIntensityCheck, platform::BST_CHECKED);
            platform::CheckDlgButton(dialog, ThemesPresentCheck, platform::BST_CHECKED);
        },
        platform::IDOK);
    RunThematicAnalysis(doc, 0);
    // Zero pending steps shows that a second dialog, the options, came up after the manager and
    // used its step.
    EXPECT_EQ(0u, Display().PendingSteps());
    EXPECT_EQ(Path("themes.the"), CurrentThemeListPath());
    EXPECT_EQ("animaux.dic\r\nargent.dic\r\n", ReadFile(Path("themes.the")));
    EXPECT_EQ((std::vector<std::string>{"Enregistrer une liste de th\xE8mes", "Ouvrir un dictionnaire",
                                        "Ouvrir un dictionnaire"}),
              files.titles);
    // The values are positions in the list: "chat noir" and "chien" give 1 for animaux.dic, "prix
    // cher" gives 2 for argent.dic.
    EXPECT_EQ((std::vector<int>{1, 2, 1}), Bytes("TEXTE_dicos"));
    EXPECT_GE(Find("TEXTE_animaux_I"), 0);
    EXPECT_EQ(-1, Find("TEXTE_animaux_N")) << "not asked";

    // Removing every dictionary and closing leaves the file as it was.
    Step(
        [](platform::HWND dialog) {
            for (int k = 0; k < 2; k++)
            {
                (void)SetListSelection(dialog, ThemeDictionaryList, 0);
                // Entry 0 is removed twice because the second dictionary moves up once the first
                // is gone.
                Press(dialog, ThemeRemoveDictionary);
            }
        },
        platform::IDOK);
    EXPECT_EQ(1, ManageThemes(doc, 0));
    EXPECT_EQ("animaux.dic\r\nargent.dic\r\n", ReadFile(Path("themes.the")));
}

TEST_F(ThemeDialogsTest, TheManagersExplanationIsInTheInterfaceColour)
{
    std::vector<platform::ColorRef> colours;
    Step(
        [&](platform::HWND dialog) {
            for (int id : {ThemeExplanation, ThemeListPathLabel})
            {
                colours.push_back(StaticTextColour(dialog, platform::GetDlgItem(dialog, id)));
            }
        },
        platform::IDCANCEL);
    EXPECT_EQ(2, ManageThemes(doc, 0));
    // Without this check a palette colour equal to the untouched marker would let the comparison
    // below pass with nothing coloured.
    ASSERT_NE(GetPaletteColor(-1), StaticColourUntouched);
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{GetPaletteColor(-1), StaticColourUntouched}));
}

// The dictionary manager's "Convertir...": refused, nothing is asked; confirmed,
// each grouping becomes a theme of the new list, which becomes the current one.
TEST_F(ThemeDialogsTest, ConvertingADictionaryMakesTheCurrentThemeList)
{
    ASSERT_EQ(1, Make("chat noir"));
    // The word after # names the theme and the = parts are its members. The line without # belongs
    // to no grouping and leaves no trace in the result.
    WriteFile(Path("syno.dic"), "#prix=cher=co\xFBt\r\nsans groupe\r\n#animal=chat\r\n");
    // Emptied first, so the path found later can come from the conversion alone.
    SetCurrentThemeListPath("");
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_FALSE(ConvertDictionaryToThemes(Path("syno.dic")));
    EXPECT_TRUE(files.titles.empty()) << "no list asked for once refused";
    files.answers = {Path("groupes")};
    platform::QueueMessageBoxAnswer(platform::IDYES);
    ASSERT_TRUE(ConvertDictionaryToThemes(Path("syno.dic")));
    EXPECT_EQ(Path("groupes.the"), CurrentThemeListPath());
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadDictionaryLines(Path("groupes.the"), lines));
    EXPECT_EQ((std::vector<std::string>{"$ FN M0 C0", "groupes\\prix.dic", "groupes\\animal.dic"}), lines);
    std::ifstream members(Path("groupes/prix.dic"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(members)), std::istreambuf_iterator<char>());
    // The theme name itself is not a member, the members are parted by line ends and none follows
    // the last. Binary reading keeps those line ends as written.
    EXPECT_EQ("cher\r\nco\xFBt", text);
    SetCurrentThemeListPath("");
}

TEST_F(ThemeDialogsTest, TheOptionsDialogRebuildsTheOptions)
{
    // A count above zero makes ThemeOnlyMainCheck come up marked; unmarking it must bring the
    // count back to 0.
    TheThemeOptions().mainThemeCount = 3;
    Step(
        [](platform::HWND dialog) {
            EXPECT_EQ(1, IsDlgItemChecked(dialog, ThemeOnlyMainCheck));
            platform::CheckDlgButton(dialog, ThemeOnlyMainCheck, platform::BST_UNCHECKED);
            platform::CheckDlgButton(dialog, ThemeMainWordsCheck, platform::BST_CHECKED);
            SetDlgItemString(dialog, ThemeWordCountEdit, "-4");
        },
        platform::IDOK);
    ASSERT_TRUE(AskThemeOptions());
    EXPECT_EQ(0, TheThemeOptions().mainThemeCount) << "the themes-present variable is multiple again";
    EXPECT_EQ(0, TheThemeOptions().mainWordCount) << "a negative count reads 0";
    // The step marks just ThemeMainWordsCheck; the themes-present bit is expected although no
    // click asked for it.
    EXPECT_EQ(ThemesPresentVariable | ThemeMainWordsVariables, TheThemeOptions().bits);
    Step({}, platform::IDCANCEL);
    EXPECT_FALSE(AskThemeOptions());
}

// "Rep. Quorin" and the conversion start in the dictionaries folder, and so
// does the search for a theme's dictionary that is no longer where the list says.
TEST_F(ThemeDialogsTest, TheFileDialogsStartInTheDictionariesFolder)
{
    const std::string before = CurrentSettings().dictionariesFolder;
    CurrentSettings().dictionariesFolder = Path("dicos");
    // The list names a dictionary that does not exist, so pressing ThemeEditDictionary has to ask
    // where it is.
    WriteFile(Path("t.the"), "absent.dic\r\n");
    SetCurrentThemeListPath(Path("t.the"));
    Step(
        [](platform::HWND dialog) {
            platform::CheckDlgButton(dialog, ThemeSurveyFolder, platform::BST_UNCHECKED);
            platform::CheckDlgButton(dialog, ThemeProgramFolder, platform::BST_CHECKED);
            // files.answers is empty, so this request is cancelled and absent.dic stays the entry
            // at position 0.
            Press(dialog, ThemeAddDictionary);
            (void)SetListSelection(dialog, ThemeDictionaryList, 0);
            Press(dialog, ThemeEditDictionary);
        },
        platform::IDCANCEL);
    EXPECT_EQ(2, ManageThemes(doc, 0));
    WriteFile(Path("syno.dic"), "#prix=cher\r\n");
    platform::QueueMessageBoxAnswer(platform::IDYES);
    // The message box says yes but the file dialog is cancelled, so the conversion returns false.
    EXPECT_FALSE(ConvertDictionaryToThemes(Path("syno.dic")));
    // One folder each for adding, for locating absent.dic and for the conversion.
    EXPECT_EQ((std::vector<std::string>{Path("dicos"), Path("dicos"), Path("dicos")}), files.folders);
    CurrentSettings().dictionariesFolder = before;
    SetCurrentThemeListPath("");
}
