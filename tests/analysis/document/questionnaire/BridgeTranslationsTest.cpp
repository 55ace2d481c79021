/*
 * Tests how the translation editor exchanges extra texts with a companion library loaded at run
 * time. The fixture prepares a small French survey with English added, a headless display and
 * files through which a test library receives its reply and records what it was sent. Editor tests
 * queue steps first, then run the editor, which carries out those steps while it is open. The last
 * tests call the reply parser and the formatter directly, without a library.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/questionnaire/BridgeTranslations.h"
#include "analysis/document/questionnaire/SurveyTranslations.h"
#include "analysis/document/questionnaire/TranslationEditor.h"
#include "analysis/document/questionnaire/TranslationEditorDialog.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/lists/ListView.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace quorin;

namespace
{

// Control ids inside the editor dialog; the steps below find the list and the translation field
// through them, so they must match the dialog.
constexpr int EditorListId = 3;
constexpr int EditorTranslationBox = 5;

class BridgeTranslationsTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Each test gets its own display, so no queued step is left over from the one before.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Screen().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        ResetLanguages(); // FR EN DE PO ES
        AddQuestion({.type = 6, .name = "NOM"});
        doc.Question(0).Libelle.Set("Votre nom");
        doc.questionnaire.Langue.Set("FR");
        Open();
        AddSurveyLanguages(doc, "EN");
        reply = Path("reply.txt");
        sent = Path("sent.txt");
        log = Path("bridge.log");
        // The library is loaded into this process, so environment variables can carry the paths to
        // it. They are set before any test calls LoadLibrary.
        setenv("TEST_TRANSLATION_REPLY", reply.c_str(), 1);
        setenv("TEST_TRANSLATION_SENT", sent.c_str(), 1);
        setenv("TEST_TRANSLATION_LOG", log.c_str(), 1);
        // The header has three columns but the text line only two, and the survey itself has just
        // FR and EN.
        WriteFile(reply, "FR\tEN\tDE\r\nBienvenue\tWelcome\r\n");
    }
    void TearDown() override
    {
        // Runs for each test, including those that never loaded a library. The program folder and
        // the variables are reset as well, because they belong to the process and would carry over
        // to the next test.
        UnloadCompanionBridge();
        platform::SetProgramFolder("");
        unsetenv("TEST_TRANSLATION_REPLY");
        unsetenv("TEST_TRANSLATION_SENT");
        unsetenv("TEST_TRANSLATION_LOG");
        platform::SetMessageBoxEcho(true);
        DocumentFixture::TearDown();
    }
    // The cast is valid only after SetUp has installed the headless display.
    platform::HeadlessDisplay& Screen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Builds a program folder with the test library in Modules, then points the program at it
    // before loading. An ASSERT here leaves only this helper, not the test that called it.
    void LoadLibrary()
    {
        const std::string program = Path("program");
        std::filesystem::create_directories(program + "/Modules");
        std::filesystem::copy_file(TEST_TRANSLATION_BRIDGE, program + "/Modules/talvek.so",
                                   std::filesystem::copy_options::overwrite_existing);
        platform::SetProgramFolder(program);
        ASSERT_EQ(1, LoadCompanionBridge());
    }
    // Must be called before the editor is started, since that call returns only once the dialog
    // has closed. The active window is looked up when the step runs, not when it is queued, as the
    // dialog does not exist yet. Steps may capture locals by reference because they run while the
    // test body is still waiting.
    void OnDialog(std::function<void(platform::HWND)> act)
    {
        Screen().QueueStep([act] { act(platform::GetActiveWindow()); });
    }
    static int Rows(platform::HWND dialog)
    {
        return static_cast<int>(
            platform::SendMessage(platform::GetDlgItem(dialog, EditorListId), platform::LVM_GETITEMCOUNT, 0, 0));
    }
    // The buffer starts zeroed, so a row that gives no text reads as an empty string. Longer texts
    // are cut to fit 256 bytes, terminator included.
    static std::string RowText(platform::HWND dialog, int row)
    {
        char text[256] = {};
        platform::LVITEM item;
        item.iItem = row;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        (void)platform::SendMessage(platform::GetDlgItem(dialog, EditorListId), platform::LVM_GETITEMTEXT,
                                    static_cast<platform::WPARAM>(row), reinterpret_cast<platform::LPARAM>(&item));
        return text;
    }
    static std::string Box(platform::HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 4096);
        return text;
    }
    // Posts the command instead of sending it, so the step returns before the dialog handles the
    // button and perhaps closes.
    static void Post(platform::HWND dialog, int id)
    {
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    // The files the library was given, from its log.
    std::vector<std::string> LoggedFiles() const
    {
        // Reads three words per record, separated by white space, and keeps the third. A path
        // containing a space would shift all the records after it. A missing log gives an empty
        // list.
        std::vector<std::string> files;
        std::ifstream in(log);
        std::string what, study, file;
        while (in >> what >> study >> file)
            files.push_back(file);
        return files;
    }
    std::string LoggedStudy() const
    {
        std::ifstream in(log);
        std::string what, study;
        in >> what >> study;
        return study;
    }

    std::string reply, sent, log;
};

} // namespace

TEST_F(BridgeTranslationsTest, TheRepliedTextsAreTheLastRowsAndTheirTranslationsGoBack)
{
    LoadLibrary();
    int rows = 0;
    std::string last, translation;
    OnDialog([&](platform::HWND dialog) {
        rows = Rows(dialog);
        last = RowText(dialog, rows - 1);
        // Selecting the row loads its translation into the field, so the selection must come
        // before both the read and the edit.
        SelectListViewItemOnly(platform::GetDlgItem(dialog, EditorListId), rows - 1);
        translation = Box(dialog, EditorTranslationBox);
        // In Win32, setting an edit's text from code clears its modified flag. The next line sets
        // the flag by hand, as real typing would.
        SetDlgItemString(dialog, EditorTranslationBox, "Hello");
        (void)SetEditModified(dialog, EditorTranslationBox, true);
        Post(dialog, platform::IDOK);
    });
    ASSERT_EQ(1, RunTranslationEditor(doc));
    ASSERT_GE(rows, 2);
    EXPECT_EQ("Bienvenue", last);
    EXPECT_EQ("Welcome", translation);
    // The edited "Hello" is sent in place of the replied "Welcome". Only the survey's languages
    // appear, so the DE column of the reply is gone.
    EXPECT_EQ("FR\tEN\r\nBienvenue\tHello\r\n", ReadFile(sent));
    EXPECT_EQ(Path("s.hyp"), LoggedStudy());
    // Both exchange files are gone, and the questionnaire holds no extra text.
    const std::vector<std::string> files = LoggedFiles();
    // One file for fetching the texts and one for sending them back. The count is asserted first,
    // since an empty log would let the loop below pass without checking anything.
    ASSERT_EQ(2u, files.size());
    for (const std::string& file : files)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (const TranslationRow& row : BuildTranslationRows(doc).rows)
        EXPECT_NE("Bienvenue", row.reference);
}

TEST_F(BridgeTranslationsTest, AFailingCheckSendsNothing)
{
    // Two categories, so that the single "Yes" entered below cannot match them in number. The
    // question, Open and the language follow in the same order as in SetUp.
    AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
    Open();
    AddSurveyLanguages(doc, "EN");
    LoadLibrary();
    OnDialog([&](platform::HWND dialog) {
        const platform::HWND list = platform::GetDlgItem(dialog, EditorListId);
        for (int r = 0; r < Rows(dialog); r++)
            if (RowText(dialog, r) == "Oui;Non")
                SelectListViewItemOnly(list, r);
        SetDlgItemString(dialog, EditorTranslationBox, "Yes");
        (void)SetEditModified(dialog, EditorTranslationBox, true);
        // Moves the selection off the edited row before OK is posted.
        SelectListViewItemOnly(list, 0);
        Post(dialog, platform::IDOK);
    });
    // The refused OK leaves the editor running, so a second step is needed to cancel it; without
    // that step nothing would end the call below.
    OnDialog([&](platform::HWND dialog) { Post(dialog, platform::IDCANCEL); });
    EXPECT_EQ(0, RunTranslationEditor(doc));
    EXPECT_FALSE(std::filesystem::exists(sent));
}

TEST_F(BridgeTranslationsTest, WithoutALibraryThereAreNoExtraRows)
{
    // Starts at -1 so that a step that never ran cannot be taken for an empty list.
    int rows = -1;
    OnDialog([&](platform::HWND dialog) {
        rows = Rows(dialog);
        Post(dialog, platform::IDOK);
    });
    ASSERT_EQ(1, RunTranslationEditor(doc));
    // The list must show exactly the survey's own rows. The missing log then confirms that no
    // library was called, and direct calls give an empty list and 0.
    EXPECT_EQ(static_cast<int>(BuildTranslationRows(doc).rows.size()), rows);
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_TRUE(GetExtraTextsFromBridge(doc).empty());
    EXPECT_EQ(0, SendTranslationsToBridge(doc, {{"Bienvenue", {"Hello"}}}));
}

TEST_F(BridgeTranslationsTest, TheReplyIsReadLineByLine)
{
    // With EN from SetUp this makes two target languages, so each parsed text must carry two
    // translations, in the order EN, DE.
    AddSurveyLanguages(doc, "DE");
    struct Case
    {
        const char* reply;
        std::vector<std::pair<std::string, std::vector<std::string>>> texts;
    };
    const Case cases[] = {
        // A missing column gives an empty text; the pairing of the next line holds.
        {"FR\tEN\tDE\r\nUn\r\nDeux\tTwo\tZwei\r\n", {{"Un", {"", ""}}, {"Deux", {"Two", "Zwei"}}}},
        {"FR\tEN\r\nA\t\tC\nB\tb\r\n\r\n", {{"A", {"", "C"}}, {"B", {"b", ""}}}},
        {"FR\tEN\r\n", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reply);
        const std::vector<ExtraText> extras = ParseBridgeTexts(doc, c.reply);
        // Asserted rather than expected, because the loop indexes both lists with the same
        // counter.
        ASSERT_EQ(c.texts.size(), extras.size());
        for (std::size_t i = 0; i < extras.size(); i++)
        {
            EXPECT_EQ(c.texts[i].first, extras[i].reference);
            EXPECT_EQ(c.texts[i].second, extras[i].translations);
        }
    }
    // At most 50 texts.
    std::string many = "FR\tEN\r\n";
    for (int i = 0; i < 60; i++)
        many += "T" + std::to_string(i) + "\tE\r\n";
    EXPECT_EQ(static_cast<std::size_t>(MaximumExtraTexts), ParseBridgeTexts(doc, many).size());
}

TEST_F(BridgeTranslationsTest, TheSentFileHoldsOneLinePerText)
{
    // Tabs separate columns and line ends separate texts, so neither may remain inside a text: the
    // line break is written as ^p and the tab as a space. Otherwise "Deux\r\nlignes" would be read
    // as two texts.
    const std::string text =
        FormatBridgeTranslations(doc, {{"Bienvenue", {"Hello"}}, {"Deux\r\nlignes", {"Two\tlines"}}});
    EXPECT_EQ("FR\tEN\r\nBienvenue\tHello\r\nDeux^plignes\tTwo lines\r\n", text);
}
