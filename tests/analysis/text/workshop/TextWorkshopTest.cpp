#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "analysis/text/workshop/AnswerTextView.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/text/TextFixture.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace quorin;

namespace
{

class AnsweringPrompts : public DocumentPrompts
{
public:
    bool AskOpenLockedSurvey() override { return true; }
    bool AskYesNo(int, const char* text) override
    {
        asked.push_back(text);
        return answer;
    }
    std::vector<std::string> asked;
    bool answer = true;
};

class TextWorkshopTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        Service<DocumentPrompts>::Install(&prompts);
        folder = testsupport::PerTestOutput("workshop");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        answers = {"le chat dort", "le chien et le chat", "un oiseau"};
        selected = {true, true, true};
    }
    void TearDown() override
    {
        CloseTextWorkshop();
        Service<DocumentPrompts>::Install(nullptr);
        platform::SetMessageBoxEcho(true);
    }
    WorkshopSource Source()
    {
        WorkshopSource s;
        s.observationCount = static_cast<int>(answers.size());
        s.read = [this](int i, std::string& text)
        {
            if (!selected[static_cast<std::size_t>(i)])
                return false;
            text = answers[static_cast<std::size_t>(i)];
            return true;
        };
        s.questionnairePath = (folder / "enquete.que").string();
        s.surveyPath = s.questionnairePath;
        s.variable = "AVIS";
        return s;
    }
    std::vector<std::string> Rows(platform::HWND pane, int id)
    {
        std::vector<std::string> rows;
        const platform::HWND list = platform::GetDlgItem(pane, id);
        EXPECT_NE(list, nullptr);
        const int count = static_cast<int>(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; i++)
        {
            char text[512] = {};
            (void)platform::SendMessage(list, platform::LB_GETTEXT, static_cast<platform::WPARAM>(i),
                                        reinterpret_cast<platform::LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }
    void DoubleClickRow(int row)
    {
        WorkshopSession& w = Workshop();
        const platform::HWND list = platform::GetDlgItem(w.lexiconPane, LexiconListId);
        (void)platform::SendMessage(list, platform::LB_SETCURSEL, static_cast<platform::WPARAM>(row), 0);
        (void)platform::SendMessage(w.lexiconPane, platform::WM_COMMAND,
                                    platform::MAKEWPARAM(LexiconListId, platform::LBN_DBLCLK),
                                    reinterpret_cast<platform::LPARAM>(list));
    }
    AnsweringPrompts prompts;
    std::filesystem::path folder;
    std::vector<std::string> answers;
    std::vector<bool> selected;
};

} // namespace

TEST_F(TextWorkshopTest, ListsTheWordsByFrequencyAndShowsTheEnvironmentOfADoubleClickedWord)
{
    const platform::HWND frame = CreateTextWorkshop(Source(), false);
    ASSERT_NE(frame, nullptr);
    WorkshopSession& w = Workshop();
    const std::vector<std::string> rows = Rows(w.lexiconPane, LexiconListId);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], "le\t3");
    EXPECT_EQ(rows[1], "chat\t2");
    char title[128] = {};
    (void)platform::GetWindowText(frame, title, sizeof title);
    EXPECT_STREQ(title, "Analyse lexicale de AVIS");
    EXPECT_TRUE(platform::HeadlessDisplay::SaveWindowPng(frame, (folder / "lexicon.png").string()));

    DoubleClickRow(1);
    EXPECT_EQ(w.view, EnvironmentView);
    EXPECT_TRUE(platform::IsWindowVisible(w.concordancePane));
    EXPECT_FALSE(platform::IsWindowVisible(w.lexiconPane));
    const std::vector<std::string> lines = Rows(w.concordancePane, ConcordanceListId);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("chat dort"), std::string::npos);
    EXPECT_NE(lines[1].find(" *2*"), std::string::npos);
    char header[256] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(w.concordancePane, ConcordanceHeaderId), header, sizeof header);
    EXPECT_STREQ(header, "Corpus : 10 mots\r\n'chat' appara\xEEt 2 fois dans 2 observations");
    EXPECT_TRUE(platform::HeadlessDisplay::SaveWindowPng(frame, (folder / "workshop.png").string()));
}

TEST_F(TextWorkshopTest, TheRelativeLexiconsOfThePoleReplaceTheConcordanceList)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    DoubleClickRow(1); // "chat"
    const platform::HWND pane = w.concordancePane;
    (void)platform::SendMessage(pane, platform::WM_COMMAND, RelativeModeButton, 0);
    EXPECT_EQ(w.concordanceMode, 1);
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(pane, ConcordanceListId)));
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(pane, RelativeListId + 4)));
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(pane, RelativeListId + 6))) << "the two-list layout";
    char text[128] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(pane, RelativeHeaderId + 4), text, sizeof text);
    EXPECT_STREQ(text, "pivot -2 \xE0 -1");
    (void)platform::GetWindowText(platform::GetDlgItem(pane, RelativeFooterId + 4), text, sizeof text);
    EXPECT_STREQ(text, "2 mots-3 occ");
    (void)platform::GetWindowText(platform::GetDlgItem(pane, RelativeFooterId + 5), text, sizeof text);
    EXPECT_STREQ(text, "1 mots-1 occ");
    const std::vector<std::string> before = Rows(pane, RelativeListId + 4);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0].substr(0, before[0].find('\t')), "le");
    EXPECT_TRUE(platform::HeadlessDisplay::SaveWindowPng(TextWorkshopWindow(), (folder / "relative.png").string()));

    (void)platform::SendMessage(pane, platform::WM_COMMAND, ConcordanceModeButton, 0);
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(pane, ConcordanceListId)));
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(pane, RelativeListId + 4)));
}

TEST_F(TextWorkshopTest, F12StepsTheSortAndEscapeGoesBackThenCloses)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    ShowWorkshopView(ObservationsView); // the view is remembered from an earlier workshop
    w.lexicon.options.sortOrder = LengthOrder;
    (void)platform::SendMessage(TextWorkshopWindow(), platform::WM_KEYDOWN, platform::VK_F12, 0);
    EXPECT_EQ(w.lexicon.options.sortOrder, WordNumberOrder);
    const std::vector<std::string> rows = Rows(w.lexiconPane, LexiconListId);
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[0], "le\t3") << "order of appearance";
    EXPECT_EQ(rows[2], "dort\t1");

    ShowWorkshopView(IndexView);
    (void)platform::SendMessage(TextWorkshopWindow(), platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_EQ(w.view, ObservationsView);
    ASSERT_NE(TextWorkshopWindow(), nullptr);
    (void)platform::SendMessage(TextWorkshopWindow(), platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_EQ(TextWorkshopWindow(), nullptr);
}

TEST_F(TextWorkshopTest, TheHelpTopicFollowsThePaneAndTheView)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    const int depth = HelpContextDepth();
    ShowWorkshopView(ObservationsView);
    EXPECT_EQ(HelpTopicName(), "204_NAVIGLEX_LEX");
    ShowWorkshopView(IndexView);
    EXPECT_EQ(HelpTopicName(), "204_NAVIGLEX_INDEX");
    ShowWorkshopView(EnvironmentView);
    EXPECT_EQ(CurrentHelpContext(), "204_CONCORLEX");
    EXPECT_EQ(HelpContextDepth(), depth) << "one context for the workshop at a time";
    CloseTextWorkshop();
    EXPECT_EQ(HelpContextDepth(), depth - 1);
}

TEST_F(TextWorkshopTest, SelectionChangeRebuildsTheLexicon)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    ShowWorkshopView(EnvironmentView);
    selected = {false, false, true};
    (void)platform::SendMessage(TextWorkshopWindow(), SelectionChangedMessage, 0, 0);
    EXPECT_EQ(Workshop().view, ObservationsView);
    EXPECT_EQ(Rows(Workshop().lexiconPane, LexiconListId), (std::vector<std::string>{"oiseau\t1", "un\t1"}));
}

TEST_F(TextWorkshopTest, ClosingWritesTheLexiconFileAndReopeningAppliesIt)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    TextLexicon& lexicon = Workshop().lexicon;
    int form = -1;
    lexicon.FindWord("le", &form);
    lexicon.SetMarked(form, true);
    lexicon.DeleteMarkedWords();
    (void)platform::SendMessage(TextWorkshopWindow(), platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(TextWorkshopWindow(), nullptr);
    const std::string path = GetLexiconFilePath(Source().questionnairePath, "AVIS");
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "' Dictionnaire de mots et de regroupements\r\n$" + Source().surveyPath +
                        "$AVIS$0\r\n\r\n\r\n(le)\r\n\r\n");

    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0], "Reprendre le lexique enregistr\xE9 ?");
    EXPECT_EQ(Workshop().lexicon.FindWord("le"), -1) << "the deletion is applied again";
    EXPECT_EQ(Rows(Workshop().lexiconPane, LexiconListId).size(), 6u);

    Workshop().lexicon.words[static_cast<std::size_t>(form)].deleted = false;
    CloseTextWorkshop();
    EXPECT_FALSE(std::filesystem::exists(path)) << "no edit left: the file is removed";
}

TEST_F(TextWorkshopTest, LargeLexiconsAskFirstAndEmptyOnesDoNotOpen)
{
    answers.clear();
    std::string answer;
    for (int i = 0; i < LexiconListRowLimit + 1; i++)
        answer += "w" + std::to_string(i) + " ";
    answers = {answer};
    selected = {true};
    prompts.answer = false;
    EXPECT_EQ(CreateTextWorkshop(Source(), false), nullptr);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_NE(prompts.asked[0].find("(32737)"), std::string::npos);
    prompts.asked.clear();
    ASSERT_NE(CreateTextWorkshop(Source(), true), nullptr) << "Ctrl held skips the question";
    EXPECT_TRUE(prompts.asked.empty());
    CloseTextWorkshop();

    answers = {" ; "};
    EXPECT_EQ(CreateTextWorkshop(Source(), false), nullptr);
}

TEST_F(TextWorkshopTest, AnswerTextIsPaintedByWordStateAndClicksOpenTheWordMenu)
{
    answers = {"le chat dort", "le chat", "un chat"};
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    int form = -1;
    w.lexicon.FindWord("le", &form);
    w.lexicon.SetMarked(form, true);
    w.lexicon.DeleteMarkedWords();
    w.lexicon.FindWord("chat", &form);
    w.lexicon.SetMarked(form, true);
    RefreshLexiconPane();
    const platform::HWND view = platform::GetDlgItem(w.lexiconPane, AnswerTextId);
    ASSERT_NE(view, nullptr);
    auto image = platform::RenderWindowImage(view);
    ASSERT_NE(image, nullptr);
    auto screen = platform::DeviceContext::CreateScreen();
    const int le = screen->GetTextExtent("le").cx;
    const int chatStart = screen->GetTextExtent("le ").cx;
    const int chatEnd = screen->GetTextExtent("le chat").cx;
    const auto coloursIn = [&](int from, int to)
    {
        std::set<std::uint32_t> colours;
        for (int x = 1 + from; x < 1 + to; x++)
            for (int y = 1; y < 1 + screen->GetTextExtent("Ag").cy; y++)
                colours.insert(image->GetPixel(x, y) & 0xFFFFFF);
        return colours;
    };
    const auto rgb = [](platform::ColorRef c)
    { return static_cast<std::uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); };
    EXPECT_EQ(coloursIn(0, le).count(rgb(GetPaletteColor(-9))), 1u) << "the deleted word";
    EXPECT_EQ(coloursIn(chatStart, chatEnd).count(rgb(GetPaletteColor(-1))), 1u) << "the marked word";
    EXPECT_EQ(coloursIn(0, le).count(rgb(GetPaletteColor(-1))), 0u);

    OpenWordMenuAt(view, 1 + chatStart + 2, 3, false);
    ASSERT_FALSE(w.lastWordMenu.empty());
    EXPECT_EQ(w.lastWordMenu[0].text, "'chat' : 3");
    OpenWordMenuAt(view, 2, 3, false);
    ASSERT_FALSE(w.lastWordMenu.empty());
    EXPECT_EQ(w.lastWordMenu[0].text, "'le' (supprim\xE9)");
    OpenWordMenuAt(view, 1 + le + 1, 3, false);
    EXPECT_TRUE(w.lastWordMenu.empty()) << "the blank between two words";

    // "Démarquer" chosen from the menu takes the mark off.
    platform::QueuePopupMenuChoice(11);
    OpenWordMenuAt(view, 1 + chatStart + 2, 3, false);
    EXPECT_FALSE(w.lexicon.words[static_cast<std::size_t>(form)].marked);
}
