#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "analysis/text/workshop/AnswerTextView.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/workshop/LexicalSummary.h"
#include "analysis/text/workshop/WordIndex.h"
#include "analysis/text/workshop/WorkshopViews.h"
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
        Workshop().expressionMode = false;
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

namespace
{

void Choose(platform::HWND pane, int combo, int row)
{
    const platform::HWND box = platform::GetDlgItem(pane, combo);
    (void)platform::SendMessage(box, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(row), 0);
    (void)platform::SendMessage(pane, platform::WM_COMMAND, platform::MAKEWPARAM(combo, platform::CBN_SELCHANGE),
                                reinterpret_cast<platform::LPARAM>(box));
}

std::vector<std::string> ComboRows(platform::HWND pane, int combo)
{
    std::vector<std::string> rows;
    const platform::HWND box = platform::GetDlgItem(pane, combo);
    const int count = static_cast<int>(platform::SendMessage(box, platform::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; i++)
    {
        char text[128] = {};
        (void)platform::SendMessage(box, platform::CB_GETLBTEXT, static_cast<platform::WPARAM>(i),
                                    reinterpret_cast<platform::LPARAM>(text));
        rows.push_back(text);
    }
    return rows;
}

bool Shown(platform::HWND pane, int id)
{
    return platform::IsWindowVisible(platform::GetDlgItem(pane, id));
}

} // namespace

// Both panes carry "Lexique :" and "Vue :"; the line chosen in "Vue :" is the
// view, the index view shows its lines in the view list instead of the lexicon.
TEST_F(TextWorkshopTest, TheViewComboSwitchesToTheIndexAndEscapeComesBack)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    ShowWorkshopView(ObservationsView);
    const std::vector<std::string> views = {"Observations",      "Corpus",     "Environnement",     "Tableau lexical",
                                            "Mots sp\xE9" "cifiques", "Bilan par contexte", "Index"};
    EXPECT_EQ(ComboRows(w.lexiconPane, ViewCombo), views);
    EXPECT_EQ(ComboRows(w.concordancePane, ViewCombo), views);
    EXPECT_EQ(ComboRows(w.lexiconPane, LexiconKindCombo), (std::vector<std::string>{"Mots", "Expressions"}));

    w.lexicon.SetMarked(w.lexicon.FindWord("chat"), true);
    Choose(w.lexiconPane, ViewCombo, IndexView);
    EXPECT_EQ(w.view, IndexView);
    EXPECT_TRUE(Shown(w.lexiconPane, ViewListId));
    EXPECT_FALSE(Shown(w.lexiconPane, LexiconListId));
    EXPECT_FALSE(Shown(w.lexiconPane, AnswerTextId));
    const std::vector<std::string> index = Rows(w.lexiconPane, ViewListId);
    ASSERT_EQ(index.size(), 1u) << "the marked word only";
    EXPECT_EQ(index, WordIndexLines());
    EXPECT_EQ(index[0].substr(0, 4), "chat");

    (void)platform::SendMessage(TextWorkshopWindow(), platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_EQ(w.view, ObservationsView);
    EXPECT_TRUE(Shown(w.lexiconPane, LexiconListId));
    EXPECT_FALSE(Shown(w.lexiconPane, ViewListId));
    Choose(w.concordancePane, ViewCombo, CorpusView);
    EXPECT_EQ(w.view, CorpusView) << "the concordance pane's combo switches too";
    char text[256] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(w.lexiconPane, AnswerTextId), text, sizeof text);
    EXPECT_NE(std::string(text).find("le chat dort"), std::string::npos) << "the corpus fragment";
}

// The table views cross the text with the source's criterion: "Bilan par
// contexte" lists the summary; without a criterion the observations come back.
TEST_F(TextWorkshopTest, TheContextSummaryViewListsTheSummaryOfTheCriterion)
{
    WorkshopSource source = Source();
    ASSERT_NE(CreateTextWorkshop(source, false), nullptr);
    WorkshopSession& w = Workshop();
    Choose(w.lexiconPane, ViewCombo, ContextSummaryView);
    EXPECT_EQ(w.view, ObservationsView) << "no criterion";
    CloseTextWorkshop();

    const std::vector<int> codes = {1, 1, 2};
    source.criterionTable = [this, codes](LexicalTableSource& s) {
        s.observationCount = 3;
        s.read = Source().read;
        s.criterionCodes = [codes](int i, std::vector<int>& c) { c = {codes[static_cast<std::size_t>(i)]}; };
        s.categoryCount = 2;
        s.categoryCounts = {0, 2, 1};
        s.categoryLabel = [](int k) { return std::string(k == 1 ? "H" : k == 2 ? "F" : "NR"); };
        s.criterionName = "SEX";
        return true;
    };
    ASSERT_NE(CreateTextWorkshop(source, false), nullptr);
    Choose(w.lexiconPane, ViewCombo, ContextSummaryView);
    EXPECT_EQ(w.view, ContextSummaryView);
    const std::vector<std::string> rows = Rows(w.lexiconPane, ViewListId);
    ASSERT_EQ(rows.size(), SummaryRowOrder(CurrentLexicalTable()).size() + 1) << "the header of the categories first";
    EXPECT_NE(rows[0].find("H\tF"), std::string::npos) << rows[0];
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Nombre total de mots\t8\t2\t10"), rows.end());
    EXPECT_EQ(TheCategorySummary().stats.back()[0], 3) << "three selected observations";
    EXPECT_TRUE(Shown(w.lexiconPane, ViewListId));
    char label[64] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(w.lexiconPane, GroupCommand), label, sizeof label);
    EXPECT_STREQ(label, "Analyser");
    ShowWorkshopView(ObservationsView);
}

// "Expressions" shows the expression list and its entry: "Ajouter" adds the
// typed lines counted, "Supprimer" deletes the selected ones, and the table
// views are not offered.
TEST_F(TextWorkshopTest, TheExpressionModeAddsAndDeletesExpressions)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    Choose(w.lexiconPane, LexiconKindCombo, 1);
    EXPECT_TRUE(w.expressionMode);
    EXPECT_TRUE(Shown(w.lexiconPane, ExpressionListId));
    EXPECT_TRUE(Shown(w.lexiconPane, ExpressionEntryId));
    EXPECT_FALSE(Shown(w.lexiconPane, LexiconListId));
    char label[64] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(w.lexiconPane, GroupCommand), label, sizeof label);
    EXPECT_STREQ(label, "Variantes");

    platform::SetWindowText(platform::GetDlgItem(w.lexiconPane, ExpressionEntryId), "le chat\r\n\r\nun oiseau");
    (void)platform::SendMessage(w.lexiconPane, platform::WM_COMMAND, AddExpressionButton, 0);
    ASSERT_EQ(ExpressionCount(), 2);
    EXPECT_EQ(Rows(w.lexiconPane, ExpressionListId), (std::vector<std::string>{"le chat : 2", "un oiseau : 1"}));
    EXPECT_EQ(GetExpressionText(0, true), "le chat");

    Choose(w.lexiconPane, ViewCombo, LexicalTableView);
    EXPECT_EQ(w.view, ObservationsView) << "no lexical table of expressions";
    const platform::HWND list = platform::GetDlgItem(w.lexiconPane, ExpressionListId);
    (void)platform::SendMessage(list, platform::LB_SETSEL, 1, 0);
    (void)platform::SendMessage(w.lexiconPane, platform::WM_COMMAND, platform::MAKEWPARAM(ExpressionListId, platform::LBN_SELCHANGE),
                                reinterpret_cast<platform::LPARAM>(list));
    (void)platform::SendMessage(w.lexiconPane, platform::WM_COMMAND, DeleteCommand, 0);
    EXPECT_EQ(Rows(w.lexiconPane, ExpressionListId), (std::vector<std::string>{"un oiseau : 1"}));

    Choose(w.lexiconPane, LexiconKindCombo, 0);
    EXPECT_FALSE(w.expressionMode);
    EXPECT_TRUE(Shown(w.lexiconPane, LexiconListId));
    EXPECT_FALSE(Shown(w.lexiconPane, ExpressionListId));

    // The lexicon file keeps the expression, not its count.
    CloseTextWorkshop();
    std::ifstream in(GetLexiconFilePath(Source().questionnairePath, "AVIS"), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("\r\nun oiseau\r\n"), std::string::npos) << file;
    EXPECT_EQ(file.find(" : 1"), std::string::npos) << file;
}

// The concordance pane's "Marquer" in relative mode marks the words of the
// shown layout's lists, then the observations come back.
TEST_F(TextWorkshopTest, MarkingFromTheRelativeLexiconsMarksTheirWords)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    DoubleClickRow(1); // "chat": "le" before each occurrence
    (void)platform::SendMessage(w.concordancePane, platform::WM_COMMAND, RelativeModeButton, 0);
    (void)platform::SendMessage(w.concordancePane, platform::WM_COMMAND, MarkRelativeButton, 0);
    EXPECT_EQ(w.view, ObservationsView);
    std::vector<std::string> marked;
    for (int n = 0; n < w.lexicon.WordCount(); n++)
        if (w.lexicon.words[static_cast<std::size_t>(n)].marked)
            marked.push_back(w.lexicon.DisplayText(n));
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (std::vector<std::string>{"dort", "et", "le"})) << "the words within two places of 'chat'";
}
