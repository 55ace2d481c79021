/*
 * Drives the dictionary manager on a headless display, with file choices and message box answers
 * prepared in advance. A test queues a step with Answer and then calls the manager, which runs the
 * step inside its dialog and returns once the dialog ends. The step therefore copies what the
 * controls show into the test's variables while the window still exists. The fixture points the
 * ini file, the current folder and the file dialogs at a folder of the test's own.
 */
#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "tests/support/StaticColour.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/text/dict/DictionaryKinds.h"
#include "analysis/text/dict/DictionaryManager.h"
#include "analysis/text/dict/DictionaryServices.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/edit/WordGrouping.h"
#include "analysis/text/results/SegmentWindows.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/text/TextFixture.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <fstream>
#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

// Replaces the file dialog with a prepared answer. An empty answer acts as a cancelled dialog:
// false is returned and the path is left alone. The request is recorded in both cases, so a test
// can check how the dialog was asked for.
class ScriptedFiles : public FileDialogRunner
{
public:
    bool Run(const FileDialogRequest& request, std::string* path, int*) override
    {
        requests.push_back(request);
        if (answer.empty())
            return false;
        *path = answer;
        return true;
    }
    std::string answer;
    std::vector<FileDialogRequest> requests;
};

class DictionaryManagerTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        folder = testsupport::PerTestOutput("dictionarymanager");
        // Files left by an earlier run would upset the checks on what exists, so the folder starts
        // empty.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        savedIni = Paths().quorinIniPath;
        // The manager stores dictionary names in the ini file, so the path is redirected before
        // any dialog opens.
        Paths().quorinIniPath = (folder / "Quorin.ini").string();
        savedSettings = CurrentSettings();
        CurrentSettings().currentFolder = folder.string();
        // The current kind and the manager's settings are global. Clearing them lets a test rely
        // on no kind having been used yet.
        CurrentDictionary() = NoDictionaryKind;
        DictionaryManagerSettings() = DictionaryManagerContext{};
        installed = std::make_unique<ScopedService<FileDialogRunner>>(&files);
    }
    void TearDown() override
    {
        // Withdrawn while files, which it points to, still exists.
        installed.reset();
        CurrentSettings() = savedSettings;
        Paths().quorinIniPath = savedIni;
        platform::SetMessageBoxEcho(true);
    }
    // The cast holds because SetUp installed a HeadlessDisplay; it must not be used before that.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Queues one step for the next dialog: act works on the window, then button is posted to close
    // it. Pass 0 when act ends the dialog itself, and a null act when only the button matters. The
    // step runs after this method has returned, so it copies its arguments. Variables that act
    // captures by reference must live until the manager returns.
    void Answer(std::function<void(HWND)> act, int button)
    {
        Display().QueueStep([act, button] {
            HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            if (button != 0)
                (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    // Sent, not posted: the command has been handled when this returns, so the next line can read
    // its effect.
    static void Click(HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    static std::string Item(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 4096);
        return text;
    }
    std::string Write(const char* name, const std::string& bytes) const
    {
        const std::string path = (folder / name).string();
        // Binary mode keeps the bytes and line breaks as given. The temporary stream closes at the
        // end of the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path folder;
    std::string savedIni;
    Settings savedSettings;
    ScriptedFiles files;
    std::unique_ptr<ScopedService<FileDialogRunner>> installed;
};

} // namespace

TEST_F(DictionaryManagerTest, NewOnTheGroupingKindCreatesTheFileAndStoresItsName)
{
    // The name is given without an extension; the path expected below shows that .dic is added.
    files.answer = (folder / "syno").string();
    std::string shown;
    Answer([&](HWND dialog) {
        Click(dialog, 7);
        // Read after the click and before the closing button is posted, so the new name must
        // appear at once.
        shown = Item(dialog, 15);
    }, 1);
    EXPECT_EQ(ManageDictionaries(GroupingDictionary), ManagerClosed);
    const std::string path = (folder / "syno.dic").string();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(shown, path);
    // The name has to reach both the setting in memory and the ini file, or it would be lost at
    // the next start.
    EXPECT_EQ(DictionaryName(GroupingDictionary), path);
    EXPECT_EQ(ReadIniString("FICHIERS", "NOMDICOSYNO", "", QuorinIni()), path);
    EXPECT_TRUE(DictionariesChanged());
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_TRUE(files.requests[0].save);
}

TEST_F(DictionaryManagerTest, TheViewShowsTheKindsTextCountAndAction)
{
    // The four words are écologie, écolo*, vert and chat, so a group's title counts like its
    // members. The literals are split because the c after \xE9 would be read as part of the
    // escape.
    DictionaryName(WordsAndGroupsDictionary) = Write("mots.dic", "#\xE9" "cologie=\xE9" "colo*=vert\r\nchat\r\n");
    std::string text, count, action, title;
    bool convertShown = false, readOnly = true;
    Answer([&](HWND dialog) {
        text = Item(dialog, 4);
        count = Item(dialog, 16);
        action = Item(dialog, 8);
        title = Item(dialog, 13);
        convertShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 10));
        readOnly = (GetDlgItemStyle(dialog, 4) & platform::ES_READONLY) != 0;
    }, platform::IDCANCEL);
    // With no kind asked for, the manager falls back on the current one, which SetUp cleared.
    EXPECT_EQ(ManageDictionaries(NoDictionaryKind), ManagerEscaped) << "none ever current: the words kind";
    EXPECT_EQ(CurrentDictionary(), WordsAndGroupsDictionary);
    EXPECT_EQ(text, "#\xE9" "cologie=\xE9" "colo*=vert\r\nchat\r\n");
    EXPECT_EQ(count, "4 mots");
    EXPECT_EQ(action, "Regrouper et marquer");
    EXPECT_EQ(title, "Dictionnaire de mots et de regroupements");
    EXPECT_TRUE(convertShown);
    EXPECT_FALSE(readOnly);

    // With no file to show, the text box holds a message instead of a dictionary. It must be
    // read-only, so that the message cannot be edited as if it were the content.
    DictionaryName(ReferenceDictionary) = (folder / "absent.dic").string();
    Answer([&](HWND dialog) {
        text = Item(dialog, 4);
        action = Item(dialog, 8);
        readOnly = (GetDlgItemStyle(dialog, 4) & platform::ES_READONLY) != 0;
    }, platform::IDCANCEL);
    (void)ManageDictionaries(ReferenceDictionary);
    EXPECT_EQ(text, "Dictionnaire introuvable");
    EXPECT_EQ(action, "Comparer");
    EXPECT_TRUE(readOnly);
}

TEST_F(DictionaryManagerTest, TheKindsTitleAndHintAreInTheInterfaceColour)
{
    DictionaryName(ToolWordDictionary) = Write("outils.dic", "le la les\r\n");
    std::vector<platform::ColorRef> colours;
    Answer([&](HWND dialog) {
        for (int id : {13, 14, 15, 16})
        {
            colours.push_back(StaticTextColour(dialog, platform::GetDlgItem(dialog, id)));
        }
    }, platform::IDCANCEL);
    (void)ManageDictionaries(ToolWordDictionary);
    // If the palette colour equalled the marker for an untouched control, the comparison below
    // could not tell the two apart.
    ASSERT_NE(GetPaletteColor(-1), StaticColourUntouched);
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{GetPaletteColor(-1), GetPaletteColor(-1), StaticColourUntouched, StaticColourUntouched}));
}

TEST_F(DictionaryManagerTest, EditsAreSavedOnCloseAndTheActionEndsWithItsCode)
{
    const std::string path = Write("exp.dic", "pomme de terre\r\n");
    DictionaryName(ExpressionDictionary) = path;
    // Queued before the dialog opens, since the question about saving comes up while the manager
    // is still running.
    platform::QueueMessageBoxAnswer(platform::IDYES);
    Answer([&](HWND dialog) {
        // Setting the text from a program does not mark an edit control as modified, so the flag
        // is raised by hand, as typing would do.
        SetDlgItemString(dialog, 4, "pomme de terre\r\nchou fleur\r\n");
        (void)SetEditModified(dialog, 4, true);
        // The action button saves and ends the dialog with its own code, so no closing button is
        // queued.
        Click(dialog, 8);
    }, 0);
    EXPECT_EQ(ManageDictionaries(ExpressionDictionary), ManagerExpressionsToList);
    std::string bytes;
    ASSERT_EQ(ReadDictionaryFile(path, bytes), DictionaryRead::Complete);
    EXPECT_EQ(bytes, "pomme de terre\r\nchou fleur\r\n");

    // A file that cannot be written keeps the dialog open with the edits unsaved.
    DictionaryName(ExpressionDictionary) = (folder / "absent" / "x.dic").string();
    // The writer is replaced by one that fails, so the result does not depend on how the disk
    // reacts to the absent folder.
    DictionaryFiles().write = [](const std::string&, const std::string&) { return false; };
    platform::QueueMessageBoxAnswer(platform::IDYES);
    bool stillModified = false;
    Answer([&](HWND dialog) {
        (void)SetEditReadOnly(dialog, 4, false);
        SetDlgItemString(dialog, 4, "x");
        (void)SetEditModified(dialog, 4, true);
        // The save fails, so this click must leave the dialog open. The next line can then still
        // ask the control for its flag, and the queued cancel is what ends the dialog.
        Click(dialog, 1);
        stillModified = IsEditModified(dialog, 4) != 0;
    }, platform::IDCANCEL);
    EXPECT_EQ(ManageDictionaries(ExpressionDictionary), ManagerEscaped);
    EXPECT_TRUE(stillModified);
    // The writer is shared by the program, so one that works is put in place for the tests that
    // follow.
    DictionaryFiles().write = [](const std::string& p, const std::string& b) {
        std::ofstream out(p, std::ios::binary);
        return static_cast<bool>(out << b);
    };
}

TEST_F(DictionaryManagerTest, AddingMarkedWordsTwiceLeavesEachOnce)
{
    Build({"chat chien oiseau"});
    Mark("chat");
    Mark("oiseau");
    // Only marked words are added, so chien is left out. Passing the result back in leaves it
    // unchanged, because words already present are skipped.
    std::string text = AddLexiconItems(WordsAndGroupsDictionary, lexicon, "", 1);
    EXPECT_EQ(text, "chat\r\noiseau\r\n");
    text = AddLexiconItems(WordsAndGroupsDictionary, lexicon, text, 1);
    EXPECT_EQ(text, "chat\r\noiseau\r\n");
    // Tool words are written in a row, each followed by a space, and the addition starts on a new
    // line after the existing text.
    EXPECT_EQ(AddLexiconItems(ToolWordDictionary, lexicon, "le la", 1), "le la\r\nchat oiseau ");
    // The line break in the searched text fixes the end of the word, and a separator must stand
    // before it: the space in "le chat" will do, the a of "achat" will not.
    EXPECT_TRUE(IsInDictionaryText("le chat\r\n", "chat\r\n"));
    EXPECT_FALSE(IsInDictionaryText("achat\r\n", "chat\r\n"));
}

TEST_F(DictionaryManagerTest, AQuestionsListNameComesBackOnlyOnClose)
{
    // InstallDictionaryServices replaces both the hook and the list service, so the two are kept
    // here and put back at the end.
    const auto savedHook = CodingPanelServices().manageDictionaries;
    ExpressionList* savedList = Service<ExpressionList>::Find();
    InstallDictionaryServices();
    ASSERT_TRUE(static_cast<bool>(CodingPanelServices().manageDictionaries));
    EXPECT_NE(Service<ExpressionList>::Find(), nullptr) << "the segments' \"--> Liste\" finds the list";
    const std::string chosen = Write("gloss.dic", "terme\r\n");
    files.answer = chosen;
    std::string buffer = "ancien.dic";
    // Button 3 takes the prepared file and button 1 closes. The caller's buffer changes only with
    // that close.
    Answer([&](HWND dialog) { Click(dialog, 3); }, 1);
    EXPECT_TRUE(ManageDictionaryName(GlossaryDictionary, buffer));
    EXPECT_EQ(buffer, chosen);
    EXPECT_EQ(DictionaryName(GlossaryDictionary), "") << "the kind's setting is not the caller's buffer";

    buffer = "ancien.dic";
    // The same file is chosen, but cancelling must leave the caller's name as it was.
    Answer([&](HWND dialog) { Click(dialog, 3); }, platform::IDCANCEL);
    EXPECT_FALSE(ManageDictionaryName(GlossaryDictionary, buffer));
    EXPECT_EQ(buffer, "ancien.dic");

    Answer([&](HWND dialog) { Click(dialog, 3); }, 1);
    EXPECT_EQ(CodingPanelServices().manageDictionaries("codes.dic"), chosen);
    // After a cancel the hook returns an empty name, not the one passed in, so its caller can tell
    // that nothing was chosen.
    Answer(nullptr, platform::IDCANCEL);
    EXPECT_EQ(CodingPanelServices().manageDictionaries("codes.dic"), "");
    CodingPanelServices().manageDictionaries = savedHook;
    (void)Service<ExpressionList>::Install(savedList);
}
