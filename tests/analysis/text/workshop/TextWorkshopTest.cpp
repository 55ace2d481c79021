/*
 * Runs the text workshop in a headless display, from opening to closing, through the messages a
 * user's clicks, keys and drags would cause. The fixture supplies the answers, and the workshop
 * builds its lexicon from them; the tests then compare the lexicon, the rows and texts of the
 * controls and sometimes the drawn pixels. Session, navigation, table and expression settings are
 * shared by the whole program, so a test that changes them puts them back or sets them first.
 * Steps for modal dialogs are queued before the call that opens them, and injected keys or mouse
 * moves take effect only when the message queue is pumped.
 */
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/SampleCaption.h"
#include "analysis/tabulation/tables/CountTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "analysis/text/workshop/AnswerTextView.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/workshop/LexicalSummary.h"
#include "analysis/text/workshop/WordIndex.h"
#include "analysis/text/navigation/NavigationFilter.h"
#include "analysis/text/edit/AnswerEditing.h"
#include "analysis/text/workshop/ConcordanceOptions.h"
#include "analysis/text/workshop/LexiconListKeys.h"
#include "analysis/text/workshop/RelativeLexiconDialogs.h"
#include "analysis/text/workshop/WorkshopSplitters.h"
#include "analysis/text/workshop/WorkshopNavigation.h"
#include "analysis/text/workshop/WorkshopViews.h"
#include "analysis/text/workshop/WorkshopTableList.h"
#include "analysis/text/workshop/LexiconListRows.h"
#include "analysis/text/workshop/LexiconPaneTexts.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "platform/controls/lists/ListView.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/Static.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Input.h"
#include "platform/win/Display.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/text/TextFixture.h"
#include "tests/support/TestOutput.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace quorin;

namespace
{

// Takes the user's place in yes or no questions: every one gets the value of 'answer', and its
// text is kept so that a test can check what was asked, how often, or that nothing was asked.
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

// Opens each workshop on a few short answers held by the test itself. The source reads them
// through the fixture, so a test may change the answers or the selection at any moment and the
// workshop sees it at its next reading.
class TextWorkshopTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        // The service keeps a pointer to a member of this fixture, which dies with the test;
        // TearDown therefore takes it out again.
        Service<DocumentPrompts>::Install(&prompts);
        folder = testsupport::PerTestOutput("workshop");
        // The folder is emptied first because a lexicon file left by an earlier run would make the
        // opening ask whether to resume it.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Ten occurrences of seven words: le 3, chat 2, and dort, chien, et, un, oiseau once each.
        // Most expected rows and totals below come from these numbers.
        answers = {"le chat dort", "le chien et le chat", "un oiseau"};
        selected = {true, true, true};
    }
    void TearDown() override
    {
        // Closing comes before the prompts are taken out and while the answers still exist, since
        // the closing writes the lexicon file and the source refers to this fixture.
        CloseTextWorkshop();
        // The session outlives the window, so a mode or a pane size changed by one test would be
        // met by the next one.
        Workshop().expressionMode = false;
        Workshop().lexiconPaneWidth = WorkshopLexiconListWidth;
        Workshop().illustrationHeight = WorkshopIllustrationHeight;
        Workshop().codingPanelHeight = WorkshopCodingPanelHeight;
        Service<DocumentPrompts>::Install(nullptr);
        platform::SetMessageBoxEcho(true);
    }
    WorkshopSource Source()
    {
        WorkshopSource s;
        s.observationCount = static_cast<int>(answers.size());
        // The closure holds the fixture, not a copy of the answers. False tells the reader that
        // the observation is outside the sample, and the text is then left as it was.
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
    // A criterion "SEX" over the three answers: H, H, F.
    std::function<bool(LexicalTableSource&)> CriterionTable()
    {
        return [this](LexicalTableSource& s)
        {
            // The codes are copied into the closure below because this vector is gone once the
            // function returns, while the table asks for them each time it is counted.
            const std::vector<int> codes = {1, 1, 2};
            s.observationCount = 3;
            s.read = Source().read;
            s.criterionCodes = [codes](int i, std::vector<int>& c) { c = {codes[static_cast<std::size_t>(i)]}; };
            s.categoryCount = 2;
            // Indexed by category code: slot 0 is for answers without a category, then two
            // observations for H and one for F, matching the codes 1, 1, 2.
            s.categoryCounts = {0, 2, 1};
            s.categoryLabel = [](int k) { return std::string(k == 1 ? "H" : k == 2 ? "F" : "NR"); };
            s.criterionName = "SEX";
            return true;
        };
    }
    std::vector<std::string> Rows(platform::HWND pane, int id)
    {
        std::vector<std::string> rows;
        const platform::HWND list = platform::GetDlgItem(pane, id);
        EXPECT_NE(list, nullptr);
        const int count = static_cast<int>(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; i++)
        {
            // LB_GETTEXT is given no buffer size, so a row must stay shorter than this array. The
            // array is cleared for each row, so a failed read gives an empty string and not the
            // previous row.
            char text[512] = {};
            (void)platform::SendMessage(list, platform::LB_GETTEXT, static_cast<platform::WPARAM>(i),
                                        reinterpret_cast<platform::LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }
    void DoubleClickRow(int row)
    {
        // The notification carries the control but no row number, so the caret is put on the row
        // first and tells the pane which word is meant.
        WorkshopSession& w = Workshop();
        const platform::HWND list = platform::GetDlgItem(w.lexiconPane, LexiconListId);
        (void)platform::SendMessage(list, platform::LB_SETCARETINDEX, static_cast<platform::WPARAM>(row), 0);
        (void)platform::SendMessage(w.lexiconPane, platform::WM_COMMAND,
                                    platform::MAKEWPARAM(LexiconListId, platform::LBN_DBLCLK),
                                    reinterpret_cast<platform::LPARAM>(list));
    }
    void Click(int id)
    {
        // The notification is sent and not posted: the pane has dealt with the click when this
        // returns. Only what the pane itself posts still waits for a pump.
        const platform::HWND pane = Workshop().lexiconPane;
        (void)platform::SendMessage(pane, platform::WM_COMMAND, platform::MAKEWPARAM(id, platform::BN_CLICKED),
                                    reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(pane, id)));
    }
    std::string ShownAnswer()
    {
        char text[256] = {};
        (void)platform::GetWindowText(platform::GetDlgItem(Workshop().lexiconPane, AnswerTextId), text, sizeof text);
        return text;
    }
    int Caret()
    {
        return static_cast<int>(platform::SendMessage(platform::GetDlgItem(Workshop().lexiconPane, LexiconListId),
                                                      platform::LB_GETCARETINDEX, 0, 0));
    }
    std::string CaretRow()
    {
        const int row = Caret();
        // Without a caret the list answers a negative number, which must not become an index; the
        // empty string matches no real row.
        return row < 0 ? std::string() : Rows(Workshop().lexiconPane, LexiconListId)[static_cast<std::size_t>(row)];
    }
    // Characters typed in the list, then the type-ahead timer's end.
    void Type(const std::string& text)
    {
        const platform::HWND list = platform::GetDlgItem(Workshop().lexiconPane, LexiconListId);
        // Each character passes through unsigned char, so that an accented letter, negative where
        // char is signed, is not widened into a huge code.
        for (char c : text)
            (void)platform::SendMessage(list, platform::WM_CHAR, static_cast<unsigned char>(c), 0);
        (void)platform::SendMessage(Workshop().lexiconPane, platform::WM_TIMER, TypeAheadTimer, 0);
    }
    static void Pump()
    {
        platform::MSG msg;
        // PeekMessage returns as soon as the queue is empty, where GetMessage would wait for ever
        // in a test that has no user.
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            (void)platform::DispatchMessage(&msg);
    }
    // The key as the main window hands it to the workshop, Shift held by the keyboard.
    void Key(unsigned key, bool shift = false)
    {
        if (shift)
            platform::InjectKey(platform::VK_SHIFT, true);
        // The injected Shift counts only once its message has been read, so the queue is emptied
        // before the key is sent; the same is done after the release, so that Shift does not stay
        // down for the next key.
        Pump();
        (void)platform::SendMessage(TextWorkshopWindow(), platform::WM_KEYDOWN, key, 0);
        if (shift)
            platform::InjectKey(platform::VK_SHIFT, false);
        Pump();
    }
    AnsweringPrompts prompts;
    std::filesystem::path folder;
    std::vector<std::string> answers;
    // Parallel to 'answers': the source uses the same index in both, so a test that lengthens one
    // must set the other as well.
    std::vector<bool> selected;
};

} // namespace

TEST_F(TextWorkshopTest, ListsTheWordsByFrequencyAndShowsTheEnvironmentOfADoubleClickedWord)
{
    const platform::HWND frame = CreateTextWorkshop(Source(), false);
    ASSERT_NE(frame, nullptr);
    WorkshopSession& w = Workshop();
    // A row is the word, a TAB and its count, by falling count: 'le' is row 0 and 'chat' row 1.
    // Many tests below rely on this when they double click row 1.
    const std::vector<std::string> rows = Rows(w.lexiconPane, LexiconListId);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], "le\t3");
    EXPECT_EQ(rows[1], "chat\t2");
    char title[128] = {};
    (void)platform::GetWindowText(frame, title, sizeof title);
    // The caption names the sample after the question.
    EXPECT_EQ(std::string(title).rfind("Analyse lexicale de AVIS (", 0), 0u) << title;
    EXPECT_TRUE(platform::HeadlessDisplay::SaveWindowPng(frame, (folder / "lexicon.png").string()));

    DoubleClickRow(1);
    EXPECT_EQ(w.view, EnvironmentView);
    EXPECT_TRUE(platform::IsWindowVisible(w.concordancePane));
    EXPECT_FALSE(platform::IsWindowVisible(w.lexiconPane));
    const std::vector<std::string> lines = Rows(w.concordancePane, ConcordanceListId);
    // 'chat' occurs once in each of the first two answers, and each occurrence has its own line.
    // The number between asterisks counts observations from 1, so the second answer shows as 2.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("chat dort"), std::string::npos);
    EXPECT_NE(lines[1].find(" *2*"), std::string::npos);
    char header[256] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(w.concordancePane, ConcordanceHeaderId), header, sizeof header);
    EXPECT_STREQ(header, "Corpus : 10 mots\r\n'chat' appara\xEEt 2 fois dans 2 observations");
    EXPECT_TRUE(platform::HeadlessDisplay::SaveWindowPng(frame, (folder / "workshop.png").string()));
}

namespace
{

// A click on a row of the lexicon list, Shift held by the keyboard or not.
void ClickListRow(platform::HWND list, int row, bool shift = false)
{
    // The row's place is asked of the list rather than computed, so the click follows the row
    // height and the scrolling. A failed assertion here leaves only this helper; the calling test
    // goes on.
    platform::Rect r{};
    ASSERT_NE(platform::SendMessage(list, platform::LB_GETITEMRECT, static_cast<platform::WPARAM>(row),
                                    reinterpret_cast<platform::LPARAM>(&r)),
              platform::LB_ERR);
    // The keyboard's state follows once its messages are read.
    const auto pump = []
    {
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            (void)platform::DispatchMessage(&msg);
    };
    if (shift)
        platform::InjectKey(platform::VK_SHIFT, true);
    pump();
    // Four pixels in and two down from the row's corner: a point inside the row whatever its
    // height.
    const platform::LPARAM at = platform::MAKELPARAM(static_cast<unsigned>(r.left + 4), static_cast<unsigned>(r.top + 2));
    (void)platform::SendMessage(list, platform::WM_LBUTTONDOWN, 0, at);
    (void)platform::SendMessage(list, platform::WM_LBUTTONUP, 0, at);
    if (shift)
        platform::InjectKey(platform::VK_SHIFT, false);
    pump();
}

// The words the lexicon holds marked and the rows the list shows selected, in list order.
std::pair<std::vector<std::string>, std::vector<std::string>> MarkedAndSelected(platform::HWND list)
{
    // Both lists are filled in one walk over the display order, so when the marks and the
    // selection agree they are equal element by element. The display order holds word numbers,
    // which index the words.
    const TextLexicon& lexicon = Workshop().lexicon;
    std::pair<std::vector<std::string>, std::vector<std::string>> out;
    for (int i = 0; i < lexicon.listedCount; i++)
    {
        const int n = lexicon.displayOrder[static_cast<std::size_t>(i)];
        if (lexicon.words[static_cast<std::size_t>(n)].marked)
            out.first.push_back(lexicon.DisplayText(n));
        // The answer is positive for a selected row, 0 for another and negative on failure;
        // comparing with 0 keeps the last two out.
        if (platform::SendMessage(list, platform::LB_GETSEL, static_cast<platform::WPARAM>(i), 0) > 0)
            out.second.push_back(lexicon.DisplayText(n));
    }
    return out;
}

} // namespace

TEST_F(TextWorkshopTest, TheListsSelectionIsTheSetOfMarkedWords)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    ShowWorkshopView(ObservationsView);
    const platform::HWND list = platform::GetDlgItem(w.lexiconPane, LexiconListId);
    // These row numbers are used by all the clicks below: 1 is chat, 2 chien, 3 dort, 4 et, 5
    // oiseau and 6 un. Words of equal counts stand in alphabetical order.
    ASSERT_EQ(Rows(w.lexiconPane, LexiconListId),
              (std::vector<std::string>{"le\t3", "chat\t2", "chien\t1", "dort\t1", "et\t1", "oiseau\t1", "un\t1"}));
    EXPECT_EQ(platform::SendMessage(list, platform::LB_SETCURSEL, 0, 0), platform::LB_ERR)
        << "a list of several selected rows has no current row";
    const auto marks = [&] { return MarkedAndSelected(list); };
    using Words = std::vector<std::string>;
    const auto markedLine = [&]
    {
        char text[128] = {};
        (void)platform::GetWindowText(platform::GetDlgItem(w.lexiconPane, MarkedLineId), text, sizeof text);
        return std::string(text);
    };

    // Each click selects one more row; the marks, their line and the active word follow.
    ClickListRow(list, 1);
    // A plain click toggles its own row and leaves the others, so 'chat' stays marked beside
    // 'dort' without Ctrl being held.
    ClickListRow(list, 3);
    EXPECT_EQ(marks().first, (Words{"chat", "dort"}));
    EXPECT_EQ(marks().second, (Words{"chat", "dort"}));
    EXPECT_EQ(w.lexicon.markedCount, 2);
    EXPECT_EQ(markedLine().rfind("2 mots marqu", 0), 0u) << markedLine();
    EXPECT_EQ(w.lexicon.activeWord, 3) << "the caret's word, marked, is the active one";
    // Shift with a click: every row from the previous caret to the clicked one.
    ClickListRow(list, 5, true);
    EXPECT_EQ(marks().first, (Words{"chat", "dort", "et", "oiseau"}));
    EXPECT_EQ(marks().second, marks().first);
    // The range starts at the last caret, upwards too.
    ClickListRow(list, 6);
    ClickListRow(list, 2, true);
    EXPECT_EQ(marks().first, (Words{"chat", "chien", "dort", "et", "oiseau", "un"}));
    // A click on a marked row unmarks it, and there is no active word then.
    ClickListRow(list, 2);
    EXPECT_EQ(marks().first, (Words{"chat", "dort", "et", "oiseau", "un"}));
    EXPECT_EQ(w.lexicon.activeWord, -1);

    // Marks changed elsewhere show as the selection.
    Click(UnmarkAllButton);
    EXPECT_EQ(marks().second, Words{});
    EXPECT_EQ(markedLine().rfind("0 mot marqu", 0), 0u) << markedLine();
    Click(MarkAllButton);
    EXPECT_EQ(marks().second.size(), 7u);
    Click(InvertMarksButton);
    EXPECT_EQ(marks().second, Words{});
    // Preset to -1 so that the assertion below catches a word that was not found. SetMarked works
    // on the lexicon alone; refreshing the pane then brings the list's selection into line with
    // it.
    int form = -1;
    w.lexicon.FindWord("oiseau", &form);
    ASSERT_GE(form, 0);
    w.lexicon.SetMarked(form, true);
    RefreshLexiconPane();
    EXPECT_EQ(marks().second, Words{"oiseau"});
    // A double click marks its row in the list too.
    DoubleClickRow(0);
    EXPECT_EQ(MarkedAndSelected(list).second, (Words{"le", "oiseau"}));
}

TEST_F(TextWorkshopTest, TheObservationButtonsWalkTheSelectionThroughTheFilter)
{
    // Both vectors are replaced together and keep the same length. Observation 0 contains 'chat'
    // but is outside the selection, and observation 3, 'rien', never has a marked word; these two
    // are the ones a walk must step over.
    answers = {"le chat dort", "un oiseau", "le chien et le chat", "rien", "le chat"};
    selected = {false, true, true, true, true};
    // The filter is shared by the program, so the test starts from the default one and puts it
    // back at its end.
    Navigation() = NavigationSettings{};
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    ShowWorkshopView(ObservationsView);
    EXPECT_EQ(w.currentObservation, 1) << "the first observation of the selection";
    EXPECT_EQ(ShownAnswer(), "un oiseau");
    const platform::HWND pane = w.lexiconPane;
    for (int id : {PreviousObservationButton, NextObservationButton, ObservationNumberButton, NavigationFilterCombo})
        EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(pane, id))) << id;

    // No word marked: every selected answer passes "one of the marked words".
    Click(NextObservationButton);
    EXPECT_EQ(w.currentObservation, 2);
    int chat = -1;
    w.lexicon.FindWord("chat", &chat);
    ASSERT_GE(chat, 0);
    w.lexicon.SetMarked(chat, true);
    // From observation 2 the next one, 3, has no marked word and is passed over, so the walk stops
    // on 4. Going back from 4 passes over 3 in the same way.
    Click(NextObservationButton);
    EXPECT_EQ(w.currentObservation, 4) << "'rien' has no marked word";
    EXPECT_EQ(ShownAnswer(), "le chat");
    Click(NextObservationButton);
    EXPECT_EQ(w.currentObservation, 4) << "the last one: nothing moves";
    Click(PreviousObservationButton);
    EXPECT_EQ(w.currentObservation, 2);
    Click(PreviousObservationButton);
    EXPECT_EQ(w.currentObservation, 2) << "observation 0 is not selected, 1 has no marked word";

    // "Observations n'ayant aucun mot marqué" chosen in the combo.
    (void)SetComboSelection(pane, NavigationFilterCombo, NoMarkedWord);
    (void)platform::SendMessage(pane, platform::WM_COMMAND, platform::MAKEWPARAM(NavigationFilterCombo, platform::CBN_SELCHANGE),
                                reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(pane, NavigationFilterCombo)));
    EXPECT_EQ(Navigation().filter, NoMarkedWord);
    // The filter takes effect on the next move, not on the choice in the combo: from 2,
    // observation 3 is the first that holds no marked word.
    Click(NextObservationButton);
    EXPECT_EQ(w.currentObservation, 3);
    EXPECT_EQ(ShownAnswer(), "rien");

    // "n°..." goes to a number in range, and stays for one out of range.
    platform::HeadlessDisplay& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // A step that types a number into the dialog's edit field and posts OK. It must be queued
    // before the button is clicked, because the click returns only when the dialog has closed.
    const auto answer = [&display](const char* typed)
    {
        display.QueueStep([typed] {
            const platform::HWND dialog = platform::GetActiveWindow();
            platform::SetDlgItemText(dialog, 3, typed);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
    };
    // The user counts from 1: 5 leads to index 4. With five answers, 6 is just above the range and
    // 0 just below, and both leave the observation where it was.
    answer("5");
    Click(ObservationNumberButton);
    EXPECT_EQ(w.currentObservation, 4);
    EXPECT_EQ(ShownAnswer(), "le chat");
    answer("6");
    Click(ObservationNumberButton);
    EXPECT_EQ(w.currentObservation, 4);
    answer("0");
    Click(ObservationNumberButton);
    EXPECT_EQ(w.currentObservation, 4);

    ShowWorkshopView(CorpusView);
    for (int id : {PreviousObservationButton, NextObservationButton, ObservationNumberButton, NavigationFilterCombo})
        EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(pane, id))) << id;
    Navigation() = NavigationSettings{};
}

TEST_F(TextWorkshopTest, TypedCharactersMoveTheCaretToTheNextWordBeginningWithThem)
{
    // The capital in 'Cheval' is meant: rows are le, chat, Cheval, chien, dort, et, un, and the
    // search must find the word by a small 'c' although its own spelling keeps the capital.
    answers = {"le chat dort", "le chien et le chat", "un Cheval"};
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    ShowWorkshopView(ObservationsView);
    ASSERT_EQ(CaretRow(), "le\t3");
    const platform::HWND list = platform::GetDlgItem(Workshop().lexiconPane, LexiconListId);
    (void)platform::SendMessage(list, platform::WM_CHAR, 'c', 0);
    EXPECT_EQ(TypedCharacters(), "c");
    EXPECT_EQ(CaretRow(), "le\t3") << "nothing moves before the timer ends";
    (void)platform::SendMessage(Workshop().lexiconPane, platform::WM_TIMER, TypeAheadTimer, 0);
    EXPECT_EQ(CaretRow(), "chat\t2");
    EXPECT_EQ(TypedCharacters(), "");
    // Three characters are gathered before the timer ends, so the search runs once, for the whole
    // beginning, and passes over 'chat' and 'Cheval'.
    Type("CHI");
    EXPECT_EQ(CaretRow(), "chien\t1") << "case is folded";
    // The same letter twice steps to the next word beginning with it, from the top past the end.
    // (Words of equal counts are listed alphabetically: Cheval, chien, dort, et, un.)
    Type("cc");
    // The second 'c' does not lengthen the buffer, which stays "c". From 'chien' on row 3 the
    // search passes dort, et and un, starts again at the top and stops on 'chat'; the next time it
    // goes from 'chat' to 'Cheval' just below.
    EXPECT_EQ(CaretRow(), "chat\t2");
    Type("cc");
    EXPECT_EQ(CaretRow(), "Cheval\t1");
    Type("zz");
    EXPECT_EQ(CaretRow(), "Cheval\t1") << "no word: the caret stays";
    // At most 8 characters: the ninth starts the buffer again.
    for (char c : std::string("abcdefghi"))
        (void)platform::SendMessage(list, platform::WM_CHAR, static_cast<unsigned char>(c), 0);
    EXPECT_EQ(TypedCharacters(), "i");
    ShowWorkshopView(CorpusView);
    EXPECT_EQ(TypedCharacters(), "") << "a change of view empties the buffer";
}

TEST_F(TextWorkshopTest, F6AndThePlusMinusButtonsStepThroughTheMarkedWordsAndF5MovesTheCounts)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    ShowWorkshopView(ObservationsView);
    // With nothing marked there is no row to go to; -1 says so, and a caller must not take it for
    // a row.
    EXPECT_EQ(StepMarkedWord(1), -1) << "no marked word";
    // The marks lie on rows 1 and 5 while the caret starts on row 0. The moves are therefore 1, 5,
    // then round to 1, back round to 5, and 1 again.
    for (const char* word : {"chat", "oiseau"})
    {
        int n = -1;
        w.lexicon.FindWord(word, &n);
        ASSERT_GE(n, 0);
        w.lexicon.SetMarked(n, true);
    }
    Key(platform::VK_F6);
    EXPECT_EQ(CaretRow(), "chat\t2");
    char active[64] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(w.lexiconPane, ActiveLineId), active, sizeof active);
    EXPECT_STREQ(active, "'chat' est actif");
    Key(platform::VK_F6);
    EXPECT_EQ(CaretRow(), "oiseau\t1");
    Click(NextMarkedButton);
    EXPECT_EQ(CaretRow(), "chat\t2") << "on from the top past the last";
    Key(platform::VK_F6, true);
    EXPECT_EQ(CaretRow(), "oiseau\t1") << "Shift+F6 goes back, from the end past the first";
    Click(PreviousMarkedButton);
    EXPECT_EQ(CaretRow(), "chat\t2");

    // Only differences are compared here, so this part holds whatever stop the view opened with:
    // F5 adds 5 and Shift+F5 takes 5 away.
    const int stop = CurrentListTabStop();
    Key(platform::VK_F5);
    EXPECT_EQ(CurrentListTabStop(), stop + 5);
    Key(platform::VK_F5, true);
    EXPECT_EQ(CurrentListTabStop(), stop);
    ShowWorkshopView(IndexView);
    Key(platform::VK_F5);
    EXPECT_EQ(CurrentListTabStop(), RememberedTabStops().indexView) << "the index view keeps its own";
}

// The tab stop is taken on every view change from four values, set again
// when the workshop opens; F5 in the observations and corpus views changes
// the one of the views other than the expression mode, tables and index.
TEST_F(TextWorkshopTest, TheListTabStopComesFromFourRememberedValues)
{
    answers = {"le chat dort", "le chien et le chat", "un oiseau"};
    WorkshopSource source = Source();
    // The table views need a criterion; without one the workshop would fall back to the
    // observations and the case on the lexical table would read the wrong stop.
    source.criterionTable = CriterionTable();
    ASSERT_NE(CreateTextWorkshop(source, false), nullptr);
    WorkshopSession& w = Workshop();
    struct Case
    {
        int view;
        bool expressions;
        int stop;
    };
    // Each remembered value appears at least once: 150 for observations and corpus, 70 for the
    // tables, 100 for the index and 90 for the expression mode. The last case shows that the
    // expression mode goes before the view, since the index then gives 90 and not 100.
    const Case cases[] = {{ObservationsView, false, 150}, {LexicalTableView, false, 70}, {IndexView, false, 100},
                          {CorpusView, false, 150},       {ObservationsView, true, 90},  {IndexView, true, 90}};
    for (const Case& c : cases)
    {
        if (w.expressionMode != c.expressions)
            SetLexiconKind(c.expressions);
        ShowWorkshopView(c.view);
        EXPECT_EQ(w.view, c.view);
        EXPECT_EQ(CurrentListTabStop(), c.stop) << "view " << c.view << (c.expressions ? " expressions" : "");
    }
    SetLexiconKind(false);
    ShowWorkshopView(CorpusView);
    // Two steps of 5 lead from 150 to 160. The index, visited next, still has its 100, which shows
    // that only the value in use was changed.
    Key(platform::VK_F5);
    Key(platform::VK_F5);
    EXPECT_EQ(CurrentListTabStop(), 160);
    ShowWorkshopView(IndexView);
    EXPECT_EQ(CurrentListTabStop(), 100);
    ShowWorkshopView(ObservationsView);
    EXPECT_EQ(CurrentListTabStop(), 160) << "the corpus view's change holds for the observations";
    // Forty steps would take 160 down to -40; the 31st reaches 5 and the remaining nine change
    // nothing.
    for (int k = 0; k < 40; k++)
        Key(platform::VK_F5, true);
    EXPECT_EQ(CurrentListTabStop(), 5) << "Shift+F5 stops at 5";
    CloseTextWorkshop();
    ASSERT_NE(CreateTextWorkshop(source, false), nullptr);
    ShowWorkshopView(ObservationsView);
    EXPECT_EQ(CurrentListTabStop(), 150) << "set again at the opening";
}

// Marked rows stand on the highlight colour, group heads in the "Regroupé"
// colour, and the counts begin at the tab stop.
TEST_F(TextWorkshopTest, TheLexiconRowsAreDrawnByTheirMarksAndTheirCountsStandAtTheTabStop)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    ShowWorkshopView(ObservationsView);
    int form = -1;
    w.lexicon.FindWord("chat", &form);
    w.lexicon.SetMarked(form, true);
    RefreshLexiconPane();
    const platform::HWND list = platform::GetDlgItem(w.lexiconPane, LexiconListId);
    ASSERT_NE(platform::GetWindowLongPtr(list, platform::GWL_STYLE) & platform::LBS_OWNERDRAWFIXED, 0);
    EXPECT_EQ(Rows(w.lexiconPane, LexiconListId)[1], "chat\t2") << "the rows keep their texts";
    // The list is drawn by its owner, so its colours can only be checked on the rendered picture;
    // the row texts are read separately above.
    auto image = platform::RenderWindowImage(list);
    ASSERT_NE(image, nullptr);
    // A ColorRef keeps red in its lowest byte, a bitmap pixel in its third, so red and blue change
    // places before the two are compared.
    const auto rgb = [](platform::ColorRef c)
    { return static_cast<std::uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); };
    const auto rowRect = [list](int row)
    {
        platform::Rect r;
        (void)platform::SendMessage(list, platform::LB_GETITEMRECT, static_cast<platform::WPARAM>(row),
                                    reinterpret_cast<platform::LPARAM>(&r));
        return r;
    };
    // Gathers the different colours in a strip of one row, 'from' and 'to' counted from the row's
    // left edge. The first and last pixel lines are left out, so a neighbouring row cannot add its
    // colour, and the 1 added to both coordinates takes list coordinates to picture coordinates.
    const auto colours = [&](int row, int from, int to)
    {
        std::set<std::uint32_t> found;
        const platform::Rect r = rowRect(row);
        for (int x = r.left + from; x < r.left + to; x++)
            for (int y = r.top + 1; y < r.bottom - 1; y++)
                found.insert(image->GetPixel(x + 1, y + 1) & 0xFFFFFF);
        return found;
    };
    const std::uint32_t highlight = rgb(platform::GetSysColor(platform::COLOR_HIGHLIGHT));
    EXPECT_EQ(colours(1, 2, 10).count(highlight), 1u) << "the marked row";
    EXPECT_EQ(colours(2, 2, 10).count(highlight), 0u) << "a row not marked";
    // The counts' ink begins at the tab stop, not before.
    const int stop = CurrentListTabStop();
    const std::uint32_t white = rgb(platform::GetSysColor(platform::COLOR_WINDOW));
    // 'le' ends well before pixel 40, so the strip from there to the stop must be pure background
    // once white is removed; a count drawn too early would leave some ink in it.
    std::set<std::uint32_t> between = colours(0, 40, stop - 1);
    between.erase(white);
    EXPECT_TRUE(between.empty()) << "nothing between the word and its count";
    std::set<std::uint32_t> count = colours(0, stop, stop + 2 * CountCharacterWidth);
    count.erase(white);
    EXPECT_FALSE(count.empty()) << "the count from the stop on";
    // The width of the row, the tab stop and the number of characters give the left edge. In a row
    // 160 wide, three characters at 150 would run over, so they begin at 136, 24 pixels before the
    // end; in a row of 10 the result stops at 0 and never turns negative.
    EXPECT_EQ(LexiconCountsLeft(300, 150, 3), 150);
    EXPECT_EQ(LexiconCountsLeft(160, 150, 3), 136) << "kept inside the row";
    EXPECT_EQ(LexiconCountsLeft(10, 150, 3), 0);

    // A group head is written in the "Regroupé" colour.
    int le = -1;
    int un = -1;
    w.lexicon.FindWord("le", &le);
    w.lexicon.FindWord("un", &un);
    // 'chat' is still marked from above and would join the group, so its mark goes first. The
    // group then holds 'le' and 'un' only.
    w.lexicon.SetMarked(form, false);
    w.lexicon.SetMarked(le, true);
    w.lexicon.SetMarked(un, true);
    w.lexicon.GroupMarkedWords("#articles");
    // The group adds a word of its own to the lexicon; sorting renews the display order and the
    // refresh fills the list from it.
    w.lexicon.Sort(1);
    RefreshLexiconPane();
    image = platform::RenderWindowImage(list);
    ASSERT_NE(image, nullptr);
    const std::vector<std::string> rows = Rows(w.lexiconPane, LexiconListId);
    const auto head = std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return r[0] == '#'; });
    ASSERT_NE(head, rows.end());
    const int headRow = static_cast<int>(head - rows.begin());
    // The row number has to pass through the display order to become a word number. The head's
    // mark is taken off because a marked row stands on the highlight colour, which would hide the
    // colour looked for.
    const int word = w.lexicon.displayOrder[static_cast<std::size_t>(headRow)];
    w.lexicon.SetMarked(word, false);
    RefreshLexiconPane();
    image = platform::RenderWindowImage(list);
    // The text's darkest pixel (the glyphs are smoothed into the white) has the colour.
    const platform::ColorRef grouped = GetPaletteColor(-8);
    // The search starts from white, the lightest possible value, and keeps the pixel with the
    // smallest sum of its three channels. Smoothing may keep even that pixel from the exact
    // colour, so each channel may differ by less than 0x40.
    std::uint32_t darkest = 0xFFFFFF;
    const auto weight = [](std::uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
    for (const std::uint32_t c : colours(headRow, 2, 60))
        darkest = weight(c) < weight(darkest) ? c : darkest;
    const auto near = [](std::uint32_t c, std::uint32_t target, int shift)
    { return std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((target >> shift) & 0xFF)) < 0x40; };
    EXPECT_TRUE(near(darkest, rgb(grouped), 16) && near(darkest, rgb(grouped), 8) && near(darkest, rgb(grouped), 0))
        << *head << std::hex << " " << darkest << " against " << rgb(grouped);
}

TEST_F(TextWorkshopTest, TheConcordanceOptionsChangeTheLinesAndALineLeadsToItsObservation)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    // The widths are kept in the shared session; starting from the defaults makes the expected 30
    // and 50 characters independent of other tests.
    w.concordance.settings = ConcordanceSettings{};
    DoubleClickRow(1); // "chat"
    const platform::HWND pane = w.concordancePane;
    const auto text = [pane](int id)
    {
        char buffer[128] = {};
        (void)platform::GetWindowText(platform::GetDlgItem(pane, id), buffer, sizeof buffer);
        return std::string(buffer);
    };
    EXPECT_EQ(text(LeftWidthLabel), "A gauche : 30 car.");
    EXPECT_EQ(text(RightWidthLabel), "A droite : 50 car.");
    EXPECT_EQ(text(PoleCombo), "chat");
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(pane, ObservationNumberCheck)));
    const std::vector<std::string> numbered = Rows(pane, ConcordanceListId);
    ASSERT_EQ(numbered.size(), 2u);
    EXPECT_NE(numbered[1].find(" *2*"), std::string::npos);

    // "Numéro" off: the lines end with the right context alone.
    (void)platform::SendMessage(platform::GetDlgItem(pane, ObservationNumberCheck), platform::BM_SETCHECK, 0, 0);
    (void)platform::SendMessage(pane, platform::WM_COMMAND, platform::MAKEWPARAM(ObservationNumberCheck, platform::BN_CLICKED),
                                reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(pane, ObservationNumberCheck)));
    EXPECT_FALSE(w.concordance.settings.showObservationNumber);
    EXPECT_EQ(Rows(pane, ConcordanceListId)[1].find('*'), std::string::npos);

    // The bars and F5 / F6 change the widths of the contexts.
    (void)platform::SendMessage(pane, platform::WM_HSCROLL, platform::SB_LINEDOWN,
                                reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(pane, LeftWidthBar)));
    // Each way of widening has its own step: a click on the bar adds 1, from 30 to 31, and F5 adds
    // 10, giving 41. The pole begins exactly at the left width, so it is found at position 41 of
    // the row.
    EXPECT_EQ(w.concordance.settings.leftChars, 31);
    EXPECT_EQ(text(LeftWidthLabel), "A gauche : 31 car.");
    Key(platform::VK_F5);
    EXPECT_EQ(w.concordance.settings.leftChars, 41);
    EXPECT_EQ(Rows(pane, ConcordanceListId)[0].find("chat"), 41u) << "the pole column follows the left width";
    // The right context goes from 50 to 40. It is then set to 10 directly, which tests the lower
    // limit without three more key presses.
    Key(platform::VK_F6, true);
    EXPECT_EQ(w.concordance.settings.rightChars, 40);
    w.concordance.settings.rightChars = 10;
    Key(platform::VK_F6, true);
    EXPECT_EQ(w.concordance.settings.rightChars, 10) << "narrowed only above 10";

    // "Trouver" searches the typed pole.
    platform::SetWindowText(platform::GetDlgItem(pane, PoleCombo), "chien");
    (void)platform::SendMessage(pane, platform::WM_COMMAND, platform::MAKEWPARAM(FindPoleButton, platform::BN_CLICKED), 0);
    EXPECT_EQ(w.concordance.poleText, "chien");
    ASSERT_EQ(Rows(pane, ConcordanceListId).size(), 1u);
    // The word from the double click and the typed one are both offered again, so a search adds to
    // the combo without replacing its rows.
    EXPECT_EQ(platform::SendMessage(platform::GetDlgItem(pane, PoleCombo), platform::CB_GETCOUNT, 0, 0), 2)
        << "the combo keeps both poles searched";

    // A double click on a line shows its observation.
    const platform::HWND list = platform::GetDlgItem(pane, ConcordanceListId);
    (void)platform::SendMessage(list, platform::LB_SETCURSEL, 0, 0);
    (void)platform::SendMessage(pane, platform::WM_COMMAND, platform::MAKEWPARAM(ConcordanceListId, platform::LBN_DBLCLK),
                                reinterpret_cast<platform::LPARAM>(list));
    EXPECT_EQ(w.view, ObservationsView);
    // Counted from 0, so this is the second answer, the only one with 'chien'. The line leads to
    // the observation of its occurrence, not to the observation with the line's own number, which
    // is 0.
    EXPECT_EQ(w.currentObservation, 1);
    EXPECT_EQ(ShownAnswer(), "le chien et le chat");
    w.concordance.settings = ConcordanceSettings{};
}

TEST_F(TextWorkshopTest, TheRelativeLexiconSettingsAndOrderDialogsChangeTheLists)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    DoubleClickRow(1); // "chat"
    const platform::HWND pane = w.concordancePane;
    (void)platform::SendMessage(pane, platform::WM_COMMAND, RelativeModeButton, 0);
    ASSERT_EQ(w.relative.layout, 2);
    EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(pane, RelativeCountButton)));
    platform::HeadlessDisplay& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    bool hiddenOutsideLayout = false;
    // The step runs inside the dialog opened further down by the counts button. It clicks the
    // one-list layout first, since that decides which fields are shown, and fills the fields of
    // that layout only.
    display.QueueStep([&hiddenOutsideLayout] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, RelativeOneList, 0);
        // Field identifiers are a base plus the number of the list. Lists 4 and 5 form the
        // two-list layout and list 6 stands alone, so 4 must vanish while 6 appears.
        hiddenOutsideLayout = !platform::IsWindowVisible(platform::GetDlgItem(dialog, RelativeFromEdit + 4)) &&
                              platform::IsWindowVisible(platform::GetDlgItem(dialog, RelativeFromEdit + 6));
        platform::SetDlgItemText(dialog, RelativeFromEdit + 6, "-1");
        // Deliberately too large: the distance is brought down to 10, and both the stored bound
        // and the header drawn from it must show 10.
        platform::SetDlgItemText(dialog, RelativeToEdit + 6, "25");
        (void)platform::SendMessage(platform::GetDlgItem(dialog, RelativeTotalCheck), platform::BM_SETCHECK, 1, 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(pane, platform::WM_COMMAND, RelativeCountButton, 0);
    EXPECT_TRUE(hiddenOutsideLayout) << "only the bounds of the chosen layout";
    EXPECT_EQ(w.relative.layout, 1);
    EXPECT_EQ(w.relative.slots[6].from, -1);
    EXPECT_EQ(w.relative.slots[6].to, 10) << "bounds clamped to 10";
    EXPECT_EQ(w.relative.maxDistance, 10);
    EXPECT_TRUE(w.relative.showTotal);
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(pane, RelativeListId + 6)));
    char header[64] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(pane, RelativeHeaderId + 6), header, sizeof header);
    EXPECT_STREQ(header, "pivot -1 \xE0 +10");
    // "le" before both occurrences, "dort" and "et" after: counted again over the new bounds.
    const std::vector<std::string> counted = Rows(pane, RelativeListId + 6);
    ASSERT_FALSE(counted.empty());
    EXPECT_EQ(counted[0].substr(0, counted[0].find('\t')), "le");

    // Checking a radio button by message does not clear its neighbours as a real click would, so
    // the order by count is unchecked by hand before the alphabetical one is set.
    display.QueueStep([] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::SendMessage(platform::GetDlgItem(dialog, RelativeOrderCount), platform::BM_SETCHECK, 0, 0);
        (void)platform::SendMessage(platform::GetDlgItem(dialog, RelativeOrderAlphabet), platform::BM_SETCHECK, 1, 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(pane, platform::WM_COMMAND, RelativeSortButton, 0);
    EXPECT_EQ(w.relative.sortOrder, 2);
    const std::vector<std::string> sorted = Rows(pane, RelativeListId + 6);
    // Only the part before the first TAB is the word; the counts behind it would disturb the
    // comparison. Equal neighbours are accepted.
    for (std::size_t k = 1; k < sorted.size(); k++)
        EXPECT_LE(sorted[k - 1].substr(0, sorted[k - 1].find('\t')), sorted[k].substr(0, sorted[k].find('\t')));

    // F11 steps the layout 4, 2, 1, 4 and F12 the order 0, 1, 2, 0.
    Key(platform::VK_F11);
    EXPECT_EQ(w.relative.layout, 4);
    Key(platform::VK_F12);
    EXPECT_EQ(w.relative.sortOrder, 0);
    (void)platform::SendMessage(pane, platform::WM_COMMAND, ConcordanceModeButton, 0);
    EXPECT_FALSE(platform::IsWindowEnabled(platform::GetDlgItem(pane, RelativeCountButton)));
    // The layout, the order and the total line belong to the shared session, and the next test on
    // relative lexicons expects the two-list layout.
    w.relative.Reset();
    w.relative.sortOrder = 1;
    w.relative.showTotal = false;
}

TEST_F(TextWorkshopTest, TheWordMenuCommandsStepToTheNextMarkAndPresetTheReplacement)
{
    answers = {"un\r\ndeux\r\nle chat\r\ntrois\r\nquatre chat", "le chien"};
    selected = {true, true};
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    ShowWorkshopView(ObservationsView);
    const platform::HWND view = platform::GetDlgItem(w.lexiconPane, AnswerTextId);
    int chat = -1;
    w.lexicon.FindWord("chat", &chat);
    ASSERT_GE(chat, 0);
    w.lexicon.SetMarked(chat, true);
    EXPECT_EQ(AnswerTextFirstLine(view), 0);
    // Command 16 needs no word, hence the -1. It looks below the current first line: from 0 to 2,
    // from 2 to 4, and the third time there is nothing left and the view does not jump back to the
    // top.
    RunWordMenuCommand(view, 16, -1, false);
    EXPECT_EQ(AnswerTextFirstLine(view), 2);
    RunWordMenuCommand(view, 16, -1, false);
    EXPECT_EQ(AnswerTextFirstLine(view), 4);
    RunWordMenuCommand(view, 16, -1, false);
    EXPECT_EQ(AnswerTextFirstLine(view), 4) << "no mark further down";
    // The second answer has no marked word and the default filter would pass over it, so all
    // observations are let through for this one move.
    Navigation().filter = AllObservations;
    Click(NextObservationButton);
    Navigation() = NavigationSettings{};
    EXPECT_EQ(w.currentObservation, 1);
    EXPECT_EQ(AnswerTextFirstLine(view), 0) << "a new answer starts at its top";

    int chien = -1;
    w.lexicon.FindWord("chien", &chien);
    ASSERT_GE(chien, 0);
    platform::HeadlessDisplay& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The dialog is cancelled at once; only its opening and the text prepared for it matter. A
    // step still pending afterwards would mean that no dialog had run.
    display.QueueStep([] { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0); });
    RunWordMenuCommand(view, 15, chien, false);
    // The searched text is set before the dialog opens, so it holds the word from the menu
    // although the dialog was cancelled.
    EXPECT_EQ(TextEditing().searchText, "chien");
    EXPECT_EQ(display.PendingSteps(), 0u) << "the replace dialog opened";
}

TEST_F(TextWorkshopTest, DraggingTheBorderOfTheLexiconColumnSetsItsWidth)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    ShowWorkshopView(ObservationsView);
    const platform::HWND pane = w.lexiconPane;
    // Injected mouse events are given in screen coordinates, as the hardware gives them, while the
    // borders are known in the pane's own.
    const auto at = [pane](int x, int y)
    {
        platform::Point p{x, y};
        (void)platform::ClientToScreen(pane, &p);
        return p;
    };
    const auto pump = []
    {
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            (void)platform::DispatchMessage(&msg);
    };
    // Returns the left edge in the pane's coordinates and the width, the two values a vertical
    // border changes.
    const auto rectOf = [pane](int id)
    {
        platform::Rect r;
        (void)platform::GetWindowRect(platform::GetDlgItem(pane, id), &r);
        platform::Point p{r.left, r.top};
        (void)platform::ScreenToClient(pane, &p);
        return std::pair<int, int>{p.x, r.right - r.left};
    };
    EXPECT_TRUE(OnLexiconBorder(WorkshopLexiconListWidth + 1));
    // The border is a band just right of the list: one pixel past the edge is inside it, the
    // band's full width past the edge is outside already.
    EXPECT_FALSE(OnLexiconBorder(WorkshopLexiconListWidth + SplitterBand));
    platform::InjectMouse(platform::WM_LBUTTONDOWN, at(WorkshopLexiconListWidth + 1, 150));
    pump();
    // The pane captures the mouse from the press on, so it goes on receiving the moves when the
    // pointer leaves it; the last drag below, released at -40, depends on this.
    EXPECT_EQ(platform::GetCapture(), pane);
    platform::InjectMouse(platform::WM_MOUSEMOVE, at(260, 150));
    pump();
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(pane, SplitterBarId)));
    EXPECT_EQ(rectOf(SplitterBarId).first, 260) << "the bar follows the mouse";
    EXPECT_EQ(w.lexiconPaneWidth, WorkshopLexiconListWidth) << "nothing laid out before the release";
    platform::InjectMouse(platform::WM_LBUTTONUP, at(260, 150));
    pump();
    EXPECT_EQ(platform::GetCapture(), nullptr);
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(pane, SplitterBarId)));
    EXPECT_EQ(w.lexiconPaneWidth, 260);
    EXPECT_EQ(rectOf(LexiconListId).second, 260);
    // The answer starts 4 pixels after the list's right edge of 260; that gap is the border
    // itself, where the next drag takes hold at 261.
    EXPECT_EQ(rectOf(AnswerTextId).first, 264);
    EXPECT_EQ(rectOf(PreviousObservationButton).first, 264) << "the navigation row moves with the border";

    // Dragged past the left edge the column closes; the table views have no border.
    platform::InjectMouse(platform::WM_LBUTTONDOWN, at(261, 150));
    pump();
    platform::InjectMouse(platform::WM_MOUSEMOVE, at(-40, 150));
    pump();
    platform::InjectMouse(platform::WM_LBUTTONUP, at(-40, 150));
    pump();
    // The release point is negative but the width stops at 0, so no control is given a negative
    // size.
    EXPECT_EQ(w.lexiconPaneWidth, 0);
    // With the column closed, x = 1 would lie on the border in the observations view; the index
    // view must refuse it because it has no such border to drag.
    ShowWorkshopView(IndexView);
    EXPECT_FALSE(OnLexiconBorder(1));
}

// The illustration panel under the answer, 100 pixels high at opening: its
// upper border drags (never below 20); hidden outside the observations view,
// it comes back 50 high.
TEST_F(TextWorkshopTest, TheIllustrationPanelsBorderDragsAndThePanelComesBackSmaller)
{
    WorkshopSource source = Source();
    source.illustration = [](int observation) { return "*SEXE* " + std::string(observation == 0 ? "H" : "F"); };
    // The session remembers the view of an earlier workshop. Opening in a view without the panel
    // would bring it back later at its smaller height, and the checks on the opening height would
    // fail.
    Workshop().view = ObservationsView;
    ASSERT_NE(CreateTextWorkshop(source, false), nullptr);
    WorkshopSession& w = Workshop();
    ShowWorkshopView(ObservationsView);
    const platform::HWND pane = w.lexiconPane;
    // The points arrive by value and are turned into screen coordinates in place. The queue is
    // emptied after each event, so that the press has taken the capture before the move comes, and
    // the move is handled before the release.
    const auto drag = [pane](platform::Point from, platform::Point to)
    {
        for (platform::Point* p : {&from, &to})
            (void)platform::ClientToScreen(pane, p);
        platform::InjectMouse(platform::WM_LBUTTONDOWN, from);
        Pump();
        platform::InjectMouse(platform::WM_MOUSEMOVE, to);
        Pump();
        platform::InjectMouse(platform::WM_LBUTTONUP, to);
        Pump();
    };
    const auto rectOf = [pane](int id)
    {
        platform::Rect r;
        (void)platform::GetWindowRect(platform::GetDlgItem(pane, id), &r);
        platform::Point p{r.left, r.top};
        (void)platform::ScreenToClient(pane, &p);
        return platform::Rect{p.x, p.y, p.x + r.right - r.left, p.y + r.bottom - r.top};
    };
    const auto text = [pane](int id)
    {
        char buffer[128] = {};
        (void)platform::GetWindowText(platform::GetDlgItem(pane, id), buffer, sizeof buffer);
        return std::string(buffer);
    };
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(pane, IllustrationPanelId)));
    EXPECT_EQ(text(IllustrationPanelId), "*SEXE* H");
    WorkshopArea area = WorkshopRightArea();
    EXPECT_EQ(area.bottom - area.illustrationTop, WorkshopIllustrationHeight);
    EXPECT_EQ(rectOf(IllustrationPanelId).top, area.illustrationTop);
    // The border's band lies between the two controls: the answer ends where it begins and the
    // panel starts where it ends.
    EXPECT_EQ(rectOf(AnswerTextId).bottom, area.illustrationTop - SplitterBand);
    EXPECT_EQ(area.codingBottom, -1) << "no coding panel open";

    struct Case
    {
        int x, y;
        SplitterBorder border;
    };
    // The band includes its upper line, illustrationTop - SplitterBand, and ends one line above
    // the panel: one line higher is the answer and illustrationTop itself is the panel. To the
    // left of the area the same height is no border, since the panel does not reach there.
    const Case cases[] = {{WorkshopLexiconListWidth + 1, 100, LexiconColumnBorder},
                          {area.left + 10, area.illustrationTop - 1, IllustrationBorder},
                          {area.left + 10, area.illustrationTop - SplitterBand, IllustrationBorder},
                          {area.left + 10, area.illustrationTop - SplitterBand - 1, NoBorder},
                          {area.left + 10, area.illustrationTop, NoBorder},
                          {area.left - 1, area.illustrationTop - 1, NoBorder}};
    for (const Case& c : cases)
        EXPECT_EQ(SplitterBorderAt(c.x, c.y), c.border) << c.x << ", " << c.y;

    // The released line becomes the band's upper edge, and the panel gets what is left below the
    // band. Dragging the band up to 60 above the panel's top thus makes the panel 60 higher, less
    // the height of the band.
    const int y = area.illustrationTop - 60;
    drag({area.left + 10, area.illustrationTop - 2}, {area.left + 10, y});
    EXPECT_EQ(platform::GetCapture(), nullptr);
    EXPECT_EQ(w.illustrationHeight, area.bottom - y - SplitterBand);
    EXPECT_EQ(rectOf(IllustrationPanelId).top, y + SplitterBand);
    EXPECT_EQ(rectOf(AnswerTextId).bottom, y);
    area = WorkshopRightArea();
    // The border has moved, so the area is read again before it is grasped; the old coordinates
    // would miss it. The release far below the bottom would give a negative height, and the least
    // one is kept instead.
    drag({area.left + 10, area.illustrationTop - 2}, {area.left + 10, area.bottom + 40});
    EXPECT_EQ(w.illustrationHeight, LeastIllustrationHeight);

    Click(NextObservationButton);
    EXPECT_EQ(text(IllustrationPanelId), "*SEXE* F") << "the values follow the observation";

    ShowWorkshopView(CorpusView);
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(pane, IllustrationPanelId)));
    // Hiding sets the height to 0 and the top to -1, and the place where the border was no longer
    // answers as one. The height reached by dragging is lost with it, so the panel returns at its
    // fixed height for being shown again.
    EXPECT_EQ(w.illustrationHeight, 0);
    EXPECT_EQ(WorkshopRightArea().illustrationTop, -1);
    EXPECT_EQ(SplitterBorderAt(area.left + 10, area.illustrationTop - 2), NoBorder);
    ShowWorkshopView(ObservationsView);
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(pane, IllustrationPanelId)));
    EXPECT_EQ(w.illustrationHeight, ShownAgainIllustrationHeight);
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
    // Within two places before 'chat' stand 'le' in the first answer, 'et' and 'le' in the second:
    // two words, three occurrences. After it there is only 'dort', hence 1 and 1 in the other
    // list.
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
    // The last order of the cycle, so one F12 must go round to the first, the order of the words'
    // numbers.
    w.lexicon.options.sortOrder = LengthOrder;
    (void)platform::SendMessage(TextWorkshopWindow(), platform::WM_KEYDOWN, platform::VK_F12, 0);
    EXPECT_EQ(w.lexicon.options.sortOrder, WordNumberOrder);
    const std::vector<std::string> rows = Rows(w.lexiconPane, LexiconListId);
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[0], "le\t3") << "order of appearance";
    // The first answer reads "le chat dort", so its third word comes third, although 'dort' occurs
    // only once; by count it would share its place with four others.
    EXPECT_EQ(rows[2], "dort\t1");

    ShowWorkshopView(IndexView);
    (void)platform::SendMessage(TextWorkshopWindow(), platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    // The first Escape only goes back to the observations. From there the second closes the
    // workshop, and since the key is sent and not posted the window is gone at once.
    EXPECT_EQ(w.view, ObservationsView);
    ASSERT_NE(TextWorkshopWindow(), nullptr);
    (void)platform::SendMessage(TextWorkshopWindow(), platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_EQ(TextWorkshopWindow(), nullptr);
}

TEST_F(TextWorkshopTest, TheHelpTopicFollowsThePaneAndTheView)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    // Measured with the workshop open, so its own help context is counted in. A change of view
    // must replace that context and not add one, or the depth would grow with each view; closing
    // then takes off exactly one.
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
    // The source reads this vector at each pass, so the message alone makes the workshop see the
    // new sample. Only "un oiseau" remains.
    selected = {false, false, true};
    (void)platform::SendMessage(TextWorkshopWindow(), SelectionChangedMessage, 0, 0);
    // The environment belonged to an occurrence list of the old sample; the workshop goes back to
    // the observations with the new lexicon.
    EXPECT_EQ(Workshop().view, ObservationsView);
    EXPECT_EQ(Rows(Workshop().lexiconPane, LexiconListId), (std::vector<std::string>{"oiseau\t1", "un\t1"}));
}

// A stratum or a filter changes the observations: the lexicon is rebuilt on
// them and keeps the user's deletions and groups; the caption names the
// sample again.
TEST_F(TextWorkshopTest, SelectionChangeKeepsTheDeletionsAndGroupsAndRetitles)
{
    answers = {"le chat dort", "le chien et le chat", "un chien"};
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    TextLexicon& lexicon = Workshop().lexicon;
    // Marks words by their text. The assertion inside leaves only this helper, not the test, when
    // a word is missing.
    const auto mark = [&lexicon](std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
        {
            int form = -1;
            lexicon.FindWord(text, &form);
            ASSERT_GE(form, 0) << text;
            lexicon.SetMarked(form, true);
        }
    };
    mark({"le"});
    // Deleting acts on every marked word, so 'le' is deleted before 'chat' and 'chien' are marked
    // for the group.
    lexicon.DeleteMarkedWords();
    mark({"chat", "chien"});
    lexicon.GroupMarkedWords("animaux");
    // Leaves "le chien et le chat" and "un chien": chat 1 and chien 2 give the group 3, while 'et'
    // and 'un' keep 1 each and 'le' does not come back.
    selected = {false, true, true};
    (void)platform::SendMessage(TextWorkshopWindow(), SelectionChangedMessage, 0, 0);
    EXPECT_EQ(Workshop().lexicon.FindWord("le"), -1) << "still deleted";
    const std::vector<std::string> rows = Rows(Workshop().lexiconPane, LexiconListId);
    EXPECT_EQ(rows, (std::vector<std::string>{"#animaux\t3", "et\t1", "un\t1"}))
        << "the group counts the new observations' chat and chien; the first observation's dort is out";
    // Built in the same two steps as the caption, title first and sample after, so the comparison
    // does not depend on how a sample is worded; the length check then makes sure that something
    // was added.
    std::string expected = WorkshopTitle();
    AppendSampleInfo(expected, CurrentSample(TheSurvey()));
    char caption[256] = {};
    (void)platform::GetWindowText(TextWorkshopWindow(), caption, sizeof caption);
    EXPECT_EQ(caption, expected);
    EXPECT_GT(expected.size(), WorkshopTitle().size()) << "the sample is named";
}

// Without a saved lexicon, "Options par défaut" unticked or a text of more
// than 5,000,000 characters asks the construction options first; cancelling
// them opens nothing.
TEST_F(TextWorkshopTest, TheConstructionOptionsAreAskedWhenDue)
{
    struct Case
    {
        bool asked;
        std::size_t length;
        bool due;
    } cases[] = {{false, 10, false}, {true, 10, true}, {false, 2500000, false}, {false, 2500001, true}};
    // Every length is used for two answers: 2 x 2,500,000 is exactly 5,000,000 and does not ask, 2
    // x 2,500,001 is 5,000,002 and does. The limit therefore bears on the sum of the texts, not on
    // a single one.
    for (const Case& c : cases)
    {
        answers = {std::string(c.length, 'a'), std::string(c.length, 'b')};
        EXPECT_EQ(ConstructionOptionsDue(c.asked, Source()), c.due) << c.asked << " " << c.length;
    }
    answers = {"le chat dort", "le chien et le chat", "un oiseau"};
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::string shown;
    // Notes the caption before pressing the button, since the window is gone afterwards. An empty
    // 'shown' later proves that no dialog came up.
    const auto answer = [&display, &shown](int button)
    {
        display.QueueStep(
            [&shown, button]
            {
                char text[256] = {};
                (void)platform::GetWindowText(platform::GetActiveWindow(), text, sizeof text);
                shown = text;
                (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND,
                                            static_cast<platform::WPARAM>(button), 0);
            });
    };
    Workshop().constructionAsked = true;
    answer(platform::IDCANCEL);
    EXPECT_EQ(CreateTextWorkshop(Source(), false), nullptr);
    EXPECT_EQ(shown, "Construction du lexique");
    // The request is used up by the opening even when it was cancelled, so it has to be set again
    // for the second try.
    EXPECT_FALSE(Workshop().constructionAsked) << "asked for one opening";
    Workshop().constructionAsked = true;
    answer(platform::IDOK);
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    EXPECT_EQ(display.PendingSteps(), 0u);
    EXPECT_NE(Workshop().lexicon.FindWord("chat"), -1);
    CloseTextWorkshop();
    shown.clear();
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr) << "not asked: built at once";
    EXPECT_TRUE(shown.empty());
}

// The frame lies over the main window's client area, one pixel beyond it
// on each side, and its panes fill it; a small main window gives 631 x 416.
TEST_F(TextWorkshopTest, TheFrameIsFittedToTheMainWindowsClientArea)
{
    const platform::HWND main = platform::CreateWindowEx(0, platform::StaticClassName, "main",
                                                         platform::WS_OVERLAPPEDWINDOW, 40, 30, 900, 700, nullptr,
                                                         nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    // MainWindow() gives the stored handle itself, so it can be replaced for the test; the old one
    // is put back before the window made here is destroyed, and the program never holds a dead
    // handle.
    const platform::HWND before = MainWindow();
    MainWindow() = main;
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };
    // A zero expected size stands for the fitted one, computed below from the client area. The
    // second window is too small for the workshop, which then takes its least size, 631 x 416, and
    // still starts one pixel above and left of the client area.
    for (const Case& c : {Case{900, 700, 0, 0}, Case{500, 300, 631, 416}})
    {
        SCOPED_TRACE(c.width);
        (void)platform::MoveWindow(main, 40, 30, c.width, c.height, false);
        platform::Rect client{};
        (void)platform::GetClientRect(main, &client);
        // The client area's corner on the screen, which differs from 40, 30 by the frame and the
        // caption; the workshop's rectangle is compared with it in screen coordinates.
        platform::Point origin{0, 0};
        (void)platform::ClientToScreen(main, &origin);
        const platform::HWND frame = CreateTextWorkshop(Source(), false);
        ASSERT_NE(frame, nullptr);
        platform::Rect r{};
        (void)platform::GetWindowRect(frame, &r);
        EXPECT_EQ(r.right - r.left, c.expectedWidth ? c.expectedWidth : client.right + 1);
        EXPECT_EQ(r.bottom - r.top, c.expectedHeight ? c.expectedHeight : client.bottom + 1);
        EXPECT_EQ(r.left, origin.x - 1);
        EXPECT_EQ(r.top, origin.y - 1);
        platform::Rect inside{}, pane{};
        (void)platform::GetClientRect(frame, &inside);
        (void)platform::GetClientRect(Workshop().lexiconPane, &pane);
        EXPECT_EQ(pane.right, inside.right);
        EXPECT_EQ(pane.bottom, inside.bottom);
        CloseTextWorkshop();
    }
    MainWindow() = before;
    (void)platform::DestroyWindow(main);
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
    // Opened in binary so that the line ends are compared as they were written; text mode could
    // turn each CR LF into a single character.
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second line names the survey and the variable, and the deleted word stands between
    // brackets in its own section. The other sections are empty but their blank lines are still
    // written.
    EXPECT_EQ(text, "' Dictionnaire de mots et de regroupements\r\n$" + Source().surveyPath +
                        "$AVIS$0\r\n\r\n\r\n(le)\r\n\r\n");

    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    // The first opening found no file and asked nothing, so the single question recorded belongs
    // to this second one. The prompts answer yes by default, which applies the saved deletion and
    // leaves 6 of the 7 words.
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0], "Reprendre le lexique enregistr\xE9 ?");
    EXPECT_EQ(Workshop().lexicon.FindWord("le"), -1) << "the deletion is applied again";
    EXPECT_EQ(Rows(Workshop().lexiconPane, LexiconListId).size(), 6u);

    // The number found in the first lexicon is used in the second one: the same answers were read
    // in the same order, so 'le' has the same number. Clearing the flag directly leaves the
    // lexicon without any edit when it closes.
    Workshop().lexicon.words[static_cast<std::size_t>(form)].deleted = false;
    CloseTextWorkshop();
    EXPECT_FALSE(std::filesystem::exists(path)) << "no edit left: the file is removed";
}

TEST_F(TextWorkshopTest, LargeLexiconsAskFirstAndEmptyOnesDoNotOpen)
{
    answers.clear();
    // One more different word than the list accepts, w0, w1 and so on, all in a single answer; the
    // number in the question, 32737, is that count.
    std::string answer;
    for (int i = 0; i < LexiconListRowLimit + 1; i++)
        answer += "w" + std::to_string(i) + " ";
    answers = {answer};
    selected = {true};
    // Answering no refuses the large lexicon, and the null handle shows that nothing was opened.
    // The second call passes true for the Ctrl key and must succeed even though the prompt would
    // still say no.
    prompts.answer = false;
    EXPECT_EQ(CreateTextWorkshop(Source(), false), nullptr);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_NE(prompts.asked[0].find("(32737)"), std::string::npos);
    prompts.asked.clear();
    ASSERT_NE(CreateTextWorkshop(Source(), true), nullptr) << "Ctrl held skips the question";
    EXPECT_TRUE(prompts.asked.empty());
    CloseTextWorkshop();

    // Only blanks and a separator: no word comes out of it, and a workshop without a lexicon is
    // not opened.
    answers = {" ; "};
    EXPECT_EQ(CreateTextWorkshop(Source(), false), nullptr);
}

TEST_F(TextWorkshopTest, AnswerTextIsPaintedByWordStateAndClicksOpenTheWordMenu)
{
    answers = {"le chat dort", "le chat", "un chat"};
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    int form = -1;
    // 'le' is marked and deleted before 'chat' is marked, because the deletion takes every marked
    // word with it. The answer then shows one word of each state.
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
    // The positions of the words are measured with the screen's device context, so they follow the
    // font. 'chat' runs from the width of "le " to the width of "le chat".
    const int le = screen->GetTextExtent("le").cx;
    const int chatStart = screen->GetTextExtent("le ").cx;
    const int chatEnd = screen->GetTextExtent("le chat").cx;
    // Collects the colours between two text positions over the height of one line. The 1 added on
    // both axes is where the text begins in the picture.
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

    // Two pixels inside 'chat'. The menu opens with the word and its count over all three answers,
    // 3; a deleted word has a remark in place of the count.
    OpenWordMenuAt(view, 1 + chatStart + 2, 3, false);
    ASSERT_FALSE(w.lastWordMenu.empty());
    EXPECT_EQ(w.lastWordMenu[0].text, "'chat' : 3");
    OpenWordMenuAt(view, 2, 3, false);
    ASSERT_FALSE(w.lastWordMenu.empty());
    EXPECT_EQ(w.lastWordMenu[0].text, "'le' (supprim\xE9)");
    // One pixel past the end of 'le', still before 'chat'. An empty list here also shows that the
    // menu of the previous click was cleared.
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
    // Setting the selection by message sends no notification to the parent, so the change is
    // announced by hand; without it the pane would keep its view.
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
    // Rows are read from the control and not from the program's tables, so the order seen by the
    // user is what the tests compare.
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

// The columns of the table views' list view (a title may be empty; a width never is 0).
int TableColumnCount(platform::HWND list)
{
    int count = 0;
    // A column past the last has no width, so the first answer that is not positive ends the
    // count.
    while (platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, static_cast<platform::WPARAM>(count), 0) > 0)
        count++;
    return count;
}

// The table views' list view read back: the column titles, then each row's cells, joined by TAB.
std::vector<std::string> TableRows(platform::HWND pane)
{
    const platform::HWND list = platform::GetDlgItem(pane, TableListId);
    const int columns = TableColumnCount(list);
    // Starts with one empty string, the header line; the rows follow, so a table without rows
    // still gives one line and a row's index is one more than in the list.
    std::vector<std::string> rows(1);
    for (int c = 0; c < columns; c++)
    {
        std::string title;
        GetListViewColumnTitle(list, c, &title);
        rows[0] += (c > 0 ? "\t" : "") + title;
    }
    const int count = static_cast<int>(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; i++)
    {
        std::string row;
        for (int c = 0; c < columns; c++)
        {
            // A fresh, cleared buffer for each cell: one that gives no text then reads as empty
            // and does not repeat its neighbour.
            char text[256] = {};
            platform::LVITEM cell;
            cell.iSubItem = c;
            cell.pszText = text;
            cell.cchTextMax = sizeof text;
            (void)platform::SendMessage(list, platform::LVM_GETITEMTEXT, static_cast<platform::WPARAM>(i),
                                        reinterpret_cast<platform::LPARAM>(&cell));
            row += (c > 0 ? "\t" : "") + std::string(text);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<int> ColumnWidths(platform::HWND pane)
{
    const platform::HWND list = platform::GetDlgItem(pane, TableListId);
    std::vector<int> widths;
    for (int c = 0; c < TableColumnCount(list); c++)
        widths.push_back(static_cast<int>(
            platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, static_cast<platform::WPARAM>(c), 0)));
    return widths;
}

} // namespace

// Both panes carry "Lexique :" and "Vue :"; the line chosen in "Vue :" is the
// view, the index view shows its lines in the view list instead of the lexicon.
TEST_F(TextWorkshopTest, TheViewComboSwitchesToTheIndexAndEscapeComesBack)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    ShowWorkshopView(ObservationsView);
    // Row numbers in this combo are the view constants themselves, which is why the tests pass
    // IndexView or CorpusView as the row to choose. Changing the order of one means changing the
    // other.
    const std::vector<std::string> views = {"Observations",      "Corpus",     "Environnement",     "Tableau lexical",
                                            "Mots sp\xE9" "cifiques", "Bilan par contexte", "Index"};
    EXPECT_EQ(ComboRows(w.lexiconPane, ViewCombo), views);
    EXPECT_EQ(ComboRows(w.concordancePane, ViewCombo), views);
    EXPECT_EQ(ComboRows(w.lexiconPane, LexiconKindCombo), (std::vector<std::string>{"Mots", "Expressions"}));

    // The return value of FindWord is used directly as the word's number. This mark decides what
    // the index shows, a single line for 'chat' instead of all seven words.
    w.lexicon.SetMarked(w.lexicon.FindWord("chat"), true);
    Choose(w.lexiconPane, ViewCombo, IndexView);
    EXPECT_EQ(w.view, IndexView);
    EXPECT_TRUE(Shown(w.lexiconPane, IndexListId));
    EXPECT_FALSE(Shown(w.lexiconPane, TableListId));
    EXPECT_FALSE(Shown(w.lexiconPane, LexiconListId));
    EXPECT_FALSE(Shown(w.lexiconPane, AnswerTextId));
    const std::vector<std::string> index = Rows(w.lexiconPane, IndexListId);
    ASSERT_EQ(index.size(), 1u) << "the marked word only";
    EXPECT_EQ(index, WordIndexLines());
    EXPECT_EQ(index[0].substr(0, 4), "chat");

    (void)platform::SendMessage(TextWorkshopWindow(), platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_EQ(w.view, ObservationsView);
    EXPECT_TRUE(Shown(w.lexiconPane, LexiconListId));
    EXPECT_FALSE(Shown(w.lexiconPane, IndexListId));
    // The combo used here sits in the pane that is not shown at that moment; its choice still
    // moves the one view both panes share.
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
    // The combo offers the summary even without a criterion, so the choice can be made and must be
    // answered by falling back to the observations.
    Choose(w.lexiconPane, ViewCombo, ContextSummaryView);
    EXPECT_EQ(w.view, ObservationsView) << "no criterion";
    CloseTextWorkshop();

    const std::vector<int> codes = {1, 1, 2};
    // The criterion gives H to the first two answers and F to the third. The codes are copied into
    // the inner closure, which outlives this call.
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
    const std::vector<std::string> rows = TableRows(w.lexiconPane);
    ASSERT_EQ(rows.size(), SummaryRowOrder(CurrentLexicalTable()).size() + 1) << "the header of the categories first";
    EXPECT_NE(rows[0].find("H\tF"), std::string::npos) << rows[0];
    // H has "le chat dort" and "le chien et le chat", 3 + 5 = 8 occurrences, F has 2, and the last
    // column adds up to the corpus of 10.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Nombre total de mots\t8\t2\t10"), rows.end());
    EXPECT_EQ(TheCategorySummary().stats.back()[0], 3) << "three selected observations";
    EXPECT_TRUE(Shown(w.lexiconPane, TableListId));
    EXPECT_FALSE(Shown(w.lexiconPane, IndexListId));
    char label[64] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(w.lexiconPane, GroupCommand), label, sizeof label);
    EXPECT_STREQ(label, "Analyser");
    // The view is remembered beyond the window, so the test leaves the observations for the next
    // opening.
    ShowWorkshopView(ObservationsView);
}

// The first count of a table of words asks which words it keeps, once: the
// other views and a later count of the same table do not ask again.
TEST_F(TextWorkshopTest, TheFirstTableOfWordsAsksOnceForItsWords)
{
    WorkshopSource source = Source();
    source.criterionTable = CriterionTable();
    ASSERT_NE(CreateTextWorkshop(source, false), nullptr);
    WorkshopSession& w = Workshop();
    // The lexical table is shared and may have been counted by an earlier test; both flags are
    // cleared so that the question is due again and the table must really be counted.
    CurrentLexicalTable().selectionAsked = false;
    CurrentLexicalTable().countsValid = false;
    platform::HeadlessDisplay& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::string caption;
    // Keeps the caption and accepts the proposed words. OK is posted, so the dialog closes after
    // the step is over.
    display.QueueStep([&caption] {
        char text[128] = {};
        (void)platform::GetWindowText(platform::GetActiveWindow(), text, sizeof text);
        caption = text;
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0);
    });
    Choose(w.lexiconPane, ViewCombo, LexicalTableView);
    EXPECT_EQ(display.PendingSteps(), 0u) << "the choice of words opened";
    EXPECT_EQ(caption, FrenchText("Sélection des mots du tableau"));
    EXPECT_TRUE(CurrentLexicalTable().selectionAsked);
    EXPECT_GE(TableRows(w.lexiconPane).size(), 2u) << "then the table is counted";
    // No step is queued: a second dialog would stop the test.
    Choose(w.lexiconPane, ViewCombo, SpecificWordsView);
    // Coming back to the lexical table would ask a second time if only the view had been
    // remembered and not the fact of having asked.
    Choose(w.lexiconPane, ViewCombo, LexicalTableView);
    EXPECT_GE(TableRows(w.lexiconPane).size(), 2u);
    ShowWorkshopView(ObservationsView);
}

// The table views' columns take the table's two widths (the words' 120 and
// the values' 50); F5 widens both by 1, Shift+F5 narrows each while above 5.
TEST_F(TextWorkshopTest, TheTableColumnsTakeTheTwoWidthsThatF5Changes)
{
    WorkshopSource source = Source();
    source.criterionTable = CriterionTable();
    ASSERT_NE(CreateTextWorkshop(source, false), nullptr);
    WorkshopSession& w = Workshop();
    Choose(w.lexiconPane, ViewCombo, LexicalTableView);
    ASSERT_EQ(w.view, LexicalTableView);
    const std::vector<std::string> rows = TableRows(w.lexiconPane);
    ASSERT_GE(rows.size(), 2u);
    // The header line joins the titles with TABs, so the number of columns is one more than the
    // TABs in it. An empty title still counts.
    const std::size_t columns = static_cast<std::size_t>(std::count(rows[0].begin(), rows[0].end(), '\t')) + 1;
    // The widths expected: the first column for the words, all others for values. Comparing whole
    // vectors also catches a column left at its old width.
    const auto widths = [columns](int words, int values)
    {
        std::vector<int> expected(columns, values);
        expected[0] = words;
        return expected;
    };
    EXPECT_EQ(ColumnWidths(w.lexiconPane), widths(120, 50)) << rows[0];
    Key(platform::VK_F5);
    EXPECT_EQ(ColumnWidths(w.lexiconPane), widths(121, 51));
    // One F5 gave 121 and 51; two steps back lead past the start to 119 and 49, so narrowing does
    // not stop at the widths the table opened with.
    Key(platform::VK_F5, true);
    Key(platform::VK_F5, true);
    EXPECT_EQ(ColumnWidths(w.lexiconPane), widths(119, 49));
    // Unequal distances from the limit show that each width stops by itself: 7 and 6 become 6 and
    // 5, then 5 and 5, the second one waiting while the first goes on.
    CurrentTableColumnWidths() = {7, 6};
    Key(platform::VK_F5, true);
    Key(platform::VK_F5, true);
    EXPECT_EQ(ColumnWidths(w.lexiconPane), widths(5, 5)) << "never below 5";
    Key(platform::VK_F5, true);
    EXPECT_EQ(ColumnWidths(w.lexiconPane), widths(5, 5));
    const int stop = CurrentListTabStop();
    Key(platform::VK_F5);
    EXPECT_EQ(CurrentListTabStop(), stop) << "the lexicon's tab stop stays";

    // The specific-words list: word columns as wide as the words, a value
    // column one value wide, two with both the count and the index.
    CurrentTableColumnWidths() = {};
    LexicalTableSettings& settings = LexicalTableOptions();
    // The options are shared with the other tests and restored as soon as the widths have been
    // checked.
    const int options = settings.options;
    settings.options |= ShowCount | ShowValue;
    // Columns alternate between words and values, starting with words. With count and index both
    // shown a value column takes two values, 2 x 50 = 100; with the index off it falls back to 50.
    EXPECT_EQ(TableColumnWidth(SpecificWordsView, 0), 120);
    EXPECT_EQ(TableColumnWidth(SpecificWordsView, 1), 100);
    EXPECT_EQ(TableColumnWidth(SpecificWordsView, 2), 120);
    settings.options &= ~ShowValue;
    EXPECT_EQ(TableColumnWidth(SpecificWordsView, 1), 50);
    settings.options &= ~ShowCount;
    EXPECT_EQ(TableColumnWidth(SpecificWordsView, 1), 120) << "no value column: every column holds words";
    // The summary by category: 300 for the labels, 80 for each category and "Ensemble".
    EXPECT_EQ(TableColumnWidth(ContextSummaryView, 0), 300);
    EXPECT_EQ(TableColumnWidth(ContextSummaryView, 3), 80);
    settings.options = options;

    // Each cell drawn in its column: the first on the left, the others centred.
    Choose(w.lexiconPane, ViewCombo, LexicalTableView);
    const platform::HWND list = platform::GetDlgItem(w.lexiconPane, TableListId);
    ASSERT_NE(platform::GetWindowLongPtr(list, platform::GWL_STYLE) & platform::LVS_OWNERDRAWFIXED, 0);
    auto image = platform::RenderWindowImage(list);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(platform::HeadlessDisplay::SaveWindowPng(TextWorkshopWindow(), (folder / "table.png").string()));
    platform::Rect item;
    // The message reads its argument before it writes the answer: 'left' says which part of the
    // row is wanted, here all of it.
    item.left = platform::LVIR_BOUNDS;
    ASSERT_NE(platform::SendMessage(list, platform::LVM_GETITEMRECT, 0, reinterpret_cast<platform::LPARAM>(&item)), 0);
    const auto rgb = [](platform::ColorRef c)
    { return static_cast<std::uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); };
    // Neither the row's background nor the cells' frames.
    const std::set<std::uint32_t> background = {rgb(platform::GetSysColor(platform::COLOR_WINDOW)),
                                                rgb(platform::GetSysColor(platform::COLOR_BTNFACE))};
    // Finds the leftmost pixel that is neither background nor frame, as a distance from the row's
    // left edge, and gives -1 when there is none. The lower bounds checked below are all positive,
    // so an empty cell fails too.
    const auto firstInk = [&](int from, int to)
    {
        for (int x = item.left + from; x < item.left + to; x++)
            for (int y = item.top + 2; y < item.bottom - 2; y++)
                if (background.count(image->GetPixel(x + 1, y + 1) & 0xFFFFFF) == 0)
                    return x - item.left;
        return -1;
    };
    const int label = firstInk(1, 60);
    EXPECT_GE(label, 3) << "inset by 3 pixels";
    EXPECT_LT(label, 8) << "the first column on the left";
    // The second column begins at 120, after the words. Ink that starts only past 130 shows the
    // count away from the left edge of its 50 pixels.
    const int value = firstInk(121, 170);
    EXPECT_GT(value, 130) << "a count centred in its 50 pixels";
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

    // The empty line in the middle must not become an expression, hence two and not three. Each
    // one is counted as it is added: "le chat" occurs in the first two answers.
    platform::SetWindowText(platform::GetDlgItem(w.lexiconPane, ExpressionEntryId), "le chat\r\n\r\nun oiseau");
    (void)platform::SendMessage(w.lexiconPane, platform::WM_COMMAND, AddExpressionButton, 0);
    ASSERT_EQ(ExpressionCount(), 2);
    EXPECT_EQ(Rows(w.lexiconPane, ExpressionListId), (std::vector<std::string>{"le chat : 2", "un oiseau : 1"}));
    EXPECT_EQ(GetExpressionText(0, true), "le chat");

    Choose(w.lexiconPane, ViewCombo, LexicalTableView);
    EXPECT_EQ(w.view, ObservationsView) << "no lexical table of expressions";
    // For LB_SETSEL the first argument says select and the second gives the row, here the first.
    // No notification follows from it, so the change of selection is sent separately before the
    // deletion.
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
    // The double click marks 'chat' itself as well, which matters for the result below.
    DoubleClickRow(1); // "chat": "le" before each occurrence
    (void)platform::SendMessage(w.concordancePane, platform::WM_COMMAND, RelativeModeButton, 0);
    (void)platform::SendMessage(w.concordancePane, platform::WM_COMMAND, MarkRelativeButton, 0);
    EXPECT_EQ(w.view, ObservationsView);
    std::vector<std::string> marked;
    for (int n = 0; n < w.lexicon.WordCount(); n++)
        if (w.lexicon.words[static_cast<std::size_t>(n)].marked)
            marked.push_back(w.lexicon.DisplayText(n));
    std::sort(marked.begin(), marked.end());
    // Around 'chat' stand 'dort' after it and 'le' and 'et' before it; 'chien' is three places
    // away and stays out. 'chat', marked until then, is missing too: the words of the lists
    // replace the earlier marks.
    EXPECT_EQ(marked, (std::vector<std::string>{"dort", "et", "le"})) << "the words within two places of 'chat'";
}

// Ctrl on "Regrouper": the workshop closes and the analysis window opens in
// its place on a table of counts of the marked words (all listed words when
// none is marked); closing by "Terminer" opens nothing.
TEST_F(TextWorkshopTest, CtrlOnGroupClosesTheWorkshopOnATableOfCountsOfTheWords)
{
    struct Case
    {
        std::vector<const char*> marked;
        bool ctrl;
        std::vector<std::string> rows; // after the header; empty: no table opens
    };
    // With no mark the whole lexicon goes into the table. The last case leaves by the finish
    // button with a word marked, which shows that a mark alone opens no table.
    const Case cases[] = {
        {{"chat", "le"}, true, {"le\t3", "chat\t2"}},
        {{}, true, {"le\t3", "chat\t2", "chien\t1", "dort\t1", "et\t1", "oiseau\t1", "un\t1"}},
        {{"chat"}, false, {}},
    };
    const auto pump = []
    {
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            (void)platform::DispatchMessage(&msg);
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.marked.size() << " marked, ctrl " << k.ctrl);
        ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
        WorkshopSession& w = Workshop();
        ShowWorkshopView(ObservationsView);
        for (const char* word : k.marked)
        {
            int form = -1;
            w.lexicon.FindWord(word, &form);
            ASSERT_GE(form, 0) << word;
            w.lexicon.SetMarked(form, true);
        }
        if (k.ctrl)
        {
            // The key is injected and pumped before the click because the command looks at the
            // keyboard's state, not at anything in the click's message.
            platform::InjectKey(platform::VK_CONTROL, true);
            pump();
            Click(GroupCommand);
        }
        else
            Click(FinishButton);
        // The button lies in the window that is to be closed, so the closing is put off until the
        // queue is read. Ctrl is released before that, hence the choice between the two ways out
        // was made during the click.
        EXPECT_NE(TextWorkshopWindow(), nullptr) << "closed once the click is over";
        if (k.ctrl)
            platform::InjectKey(platform::VK_CONTROL, false);
        pump();
        EXPECT_EQ(TextWorkshopWindow(), nullptr);
        if (k.rows.empty())
        {
            EXPECT_EQ(AnalysisWindow(), nullptr);
            continue;
        }
        ASSERT_NE(AnalysisWindow(), nullptr);
        EXPECT_TRUE(platform::IsWindowVisible(AnalysisWindow()));
        ASSERT_NE(CurrentResult(), nullptr);
        EXPECT_EQ(CurrentResult()->Kind, 15);
        // Words of equal counts come in the list's order: compare the rows as a set past the first two.
        const std::string text = CurrentResult()->CountTableText;
        std::vector<std::string> lines;
        // Splits on CR LF and steps over both characters. Text after the last line end would not
        // be taken, so the count of lines below also checks that every row is ended.
        for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        ASSERT_EQ(lines.size(), k.rows.size() + 1) << text;
        EXPECT_EQ(lines[0], "Mots\tNb.Cit.");
        // The first two words have counts of their own, 3 and 2, and so a fixed order; every case
        // that gets here has at least these two rows.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 3),
                  std::vector<std::string>(k.rows.begin(), k.rows.begin() + 2));
        EXPECT_EQ(std::set<std::string>(lines.begin() + 1, lines.end()),
                  std::set<std::string>(k.rows.begin(), k.rows.end()));
        EXPECT_FALSE(CountTableWarningsSuppressed());
        // Closed inside the loop, so that the next case, which expects no analysis window, does
        // not find this one.
        CloseAnalysisWindow();
    }
}

// In expression mode "Bilan par contexte" shows the lexical table of the
// expressions (the combo then reads "Tableau lexical"); its values and word
// selection are not offered; "Analyser" closes the workshop on the shown
// table as a table of counts.
TEST_F(TextWorkshopTest, TheExpressionTableStandsInTheSummaryViewAndAnalysesAsCounts)
{
    WorkshopSource source = Source();
    source.criterionTable = CriterionTable();
    ASSERT_NE(CreateTextWorkshop(source, false), nullptr);
    WorkshopSession& w = Workshop();
    Choose(w.lexiconPane, LexiconKindCombo, 1);
    // The second line is one expression with two variants joined by the equals sign; it counts
    // wherever either of them occurs.
    platform::SetWindowText(platform::GetDlgItem(w.lexiconPane, ExpressionEntryId), "le chat\r\nle chien=un oiseau");
    (void)platform::SendMessage(w.lexiconPane, platform::WM_COMMAND, AddExpressionButton, 0);
    ASSERT_EQ(ExpressionCount(), 2);

    // Both views of words are refused in expression mode, and the view stays as it was instead of
    // showing a table for the wrong kind of rows.
    for (int view : {LexicalTableView, SpecificWordsView})
    {
        Choose(w.lexiconPane, ViewCombo, view);
        EXPECT_EQ(w.view, ObservationsView) << view;
    }
    Choose(w.lexiconPane, ViewCombo, ContextSummaryView);
    ASSERT_EQ(w.view, ContextSummaryView);
    // View and combo differ on purpose here: the session stands in the summary view while the
    // combo names what is seen, a lexical table. Code that reads the combo to learn the view would
    // be misled.
    EXPECT_EQ(GetComboSelection(w.lexiconPane, ViewCombo), LexicalTableView);
    EXPECT_TRUE(Shown(w.lexiconPane, TableListId));
    // H: "le chat dort", "le chien et le chat"; F: "un oiseau".
    const std::vector<std::string> rows = {"MOTS / CAT\tH\tF\tTOTAL", "le chat\t   2\t   0\t2",
                                           "le chien=un oiseau\t   1\t   1\t2", "TOTAL\t   3\t   1\t4"};
    EXPECT_EQ(TableRows(w.lexiconPane), rows);
    EXPECT_FALSE(CurrentLexicalTable().rowsAreWords);
    for (int id : {CountCommand, CharacteriseCommand, MarkCommand})
        EXPECT_FALSE(platform::IsWindowEnabled(platform::GetDlgItem(w.lexiconPane, id))) << id;
    EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(w.lexiconPane, SortCommand)));
    char label[64] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(w.lexiconPane, GroupCommand), label, sizeof label);
    EXPECT_STREQ(label, "Analyser");

    // The click only asks for the closing; the pump carries it out and opens the analysis window
    // in the workshop's place.
    Click(GroupCommand);
    Pump();
    EXPECT_EQ(TextWorkshopWindow(), nullptr);
    ASSERT_NE(AnalysisWindow(), nullptr);
    ASSERT_NE(CurrentResult(), nullptr);
    std::string expected;
    // The table of counts must repeat the shown rows, header and totals included, each ended by CR
    // LF, down to the blanks that pad the cells.
    for (const std::string& row : rows)
        expected += row + "\r\n";
    EXPECT_EQ(CurrentResult()->CountTableText, expected);
    // The table of counts reads the expressions' counts (the totals left out).
    EXPECT_EQ(CurrentResult()->Cells[1][1], 2);
    EXPECT_EQ(CurrentResult()->Cells[2][2], 1);
    CloseAnalysisWindow();
}

// The tools of the lexicon pane need what they act on: in word mode the marked words ("+", "-", "Caract."), in
// expression mode the expressions ("Supprimer", "Caract.", "+", "-") and a selected one for "Variantes"; the
// index view has its own; the filter combo lists the filters of the mode.
TEST_F(TextWorkshopTest, TheToolsNeedWhatTheyActOnAndTheFilterComboFollowsTheMode)
{
    WorkshopSource source = Source();
    source.criterionTable = CriterionTable();
    ASSERT_NE(CreateTextWorkshop(source, false), nullptr);
    WorkshopSession& w = Workshop();
    const platform::HWND pane = w.lexiconPane;
    // One digit for each tool, in the order listed at the steps. A single string lets each step
    // compare all seven at once and shows on failure which tool was off.
    const auto enabled = [pane]
    {
        std::string states;
        // A braced list in a range loop needs a single type, so the commands of other types are
        // turned into int beside those that are int already.
        for (int id : {int{GroupCommand}, int{DeleteCommand}, int{CharacteriseCommand}, NextMarkedButton,
                       PreviousMarkedButton, int{MarkCommand}, int{SortCommand}})
            states += platform::IsWindowEnabled(platform::GetDlgItem(pane, id)) ? '1' : '0';
        return states;
    };
    const platform::HWND expressions = platform::GetDlgItem(pane, ExpressionListId);
    const auto selectExpression = [pane, expressions](int row)
    {
        (void)platform::SendMessage(expressions, platform::LB_SETSEL, 1, row);
        (void)platform::SendMessage(pane, platform::WM_COMMAND,
                                    platform::MAKEWPARAM(ExpressionListId, platform::LBN_SELCHANGE),
                                    reinterpret_cast<platform::LPARAM>(expressions));
    };
    const auto typeExpressions = [pane](const char* lines)
    {
        platform::SetWindowText(platform::GetDlgItem(pane, ExpressionEntryId), lines);
        (void)platform::SendMessage(pane, platform::WM_COMMAND, AddExpressionButton, 0);
    };
    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* states; // Regrouper, Supprimer, Caract., +, -, Marquer, Classer
    };
    // The steps form one story and each starts from the state the one before left, so they cannot
    // be reordered. "1100011" reads: group, delete, mark and sort are enabled, while characterise
    // and the two step buttons wait for a marked word.
    const std::vector<Step> steps = {
        {"words, none marked", [pane] { Choose(pane, ViewCombo, ObservationsView); }, "1100011"},
        {"words, all marked", [this] { Click(MarkAllButton); }, "1111111"},
        {"words, unmarked again", [this] { Click(UnmarkAllButton); }, "1100011"},
        {"back from the summary table, which has no order", [pane] {
             Choose(pane, ViewCombo, ContextSummaryView);
             Choose(pane, ViewCombo, ObservationsView);
         }, "1100011"},
        {"index view", [pane] { Choose(pane, ViewCombo, IndexView); }, "0000001"},
        {"expressions, none", [pane] { Choose(pane, LexiconKindCombo, 1); }, "0000011"},
        {"expressions, two typed", [&] { typeExpressions("le chat\r\nun oiseau"); }, "0111111"},
        {"expressions, one selected", [&] { selectExpression(1); }, "1111111"},
        {"the selected one deleted", [this] { Click(DeleteCommand); }, "0111111"},
        {"the last one deleted", [&] {
             selectExpression(0);
             Click(DeleteCommand);
         }, "0000011"},
    };
    for (const Step& step : steps)
    {
        // The states are read straight after the action, without a refresh by the test: every
        // command must renew its neighbours by itself.
        step.act();
        EXPECT_EQ(enabled(), step.states) << step.what;
    }
    ASSERT_TRUE(w.expressionMode);
    ASSERT_EQ(w.view, ObservationsView);

    const std::vector<std::string> expressionFilters = {ExpressionFilterText(0), ExpressionFilterText(1),
                                                        ExpressionFilterText(2)};
    EXPECT_EQ(ComboRows(pane, NavigationFilterCombo), expressionFilters);
    Choose(pane, NavigationFilterCombo, 2);
    // The two modes keep separate filters. The choice of row 2 goes to the expressions' one, and
    // the words' filter is found unchanged when the mode goes back.
    EXPECT_EQ(Expressions().filter, 2);
    EXPECT_EQ(GetComboSelection(pane, NavigationFilterCombo), 2);
    EXPECT_EQ(Navigation().filter, AnyMarkedWord) << "the word filter is kept as it was";

    Choose(pane, LexiconKindCombo, 0);
    std::vector<std::string> wordFilters;
    // The filters are consecutive numbers, so the loop lists them all, and each number is also its
    // row in the combo.
    for (int filter = AllObservations; filter <= RemarkableFilter; filter++)
        wordFilters.push_back(FilterText(filter));
    EXPECT_EQ(ComboRows(pane, NavigationFilterCombo), wordFilters);
    EXPECT_EQ(GetComboSelection(pane, NavigationFilterCombo), AnyMarkedWord);
    // The expressions' filter outlives the workshop; it is set back for the tests that follow.
    Expressions().filter = 1;
}

// The environment in expression mode: its own pole combo, the selected
// expression searched on entering, and a typed expression with its variants
// found whole by "Trouver".
TEST_F(TextWorkshopTest, TheExpressionPoleComboSearchesExpressions)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    Choose(w.lexiconPane, LexiconKindCombo, 1);
    platform::SetWindowText(platform::GetDlgItem(w.lexiconPane, ExpressionEntryId), "le chat");
    (void)platform::SendMessage(w.lexiconPane, platform::WM_COMMAND, AddExpressionButton, 0);
    // The expression is selected before the view changes, since entering the environment takes the
    // selected expression as its pole and searches it at once.
    const platform::HWND list = platform::GetDlgItem(w.lexiconPane, ExpressionListId);
    (void)platform::SendMessage(list, platform::LB_SETSEL, 1, 0);
    (void)platform::SendMessage(w.lexiconPane, platform::WM_COMMAND,
                                platform::MAKEWPARAM(ExpressionListId, platform::LBN_SELCHANGE),
                                reinterpret_cast<platform::LPARAM>(list));
    Choose(w.lexiconPane, ViewCombo, EnvironmentView);
    ASSERT_EQ(w.view, EnvironmentView);
    EXPECT_TRUE(Shown(w.concordancePane, ExpressionPoleCombo));
    EXPECT_FALSE(Shown(w.concordancePane, PoleCombo));
    // Writes each occurrence as its observation, counted from 0, and the text it covers. The end
    // is one past the last character, so the length is end less start, and cutting the block
    // proves that both positions are right.
    const auto spans = [&w]
    {
        std::vector<std::string> found;
        for (const ConcordanceOccurrence& o : w.concordance.occurrences)
            found.push_back(std::to_string(o.observation) + ":" +
                            w.concordance.blocks[static_cast<std::size_t>(o.block)].substr(
                                static_cast<std::size_t>(o.start), static_cast<std::size_t>(o.end - o.start)));
        return found;
    };
    EXPECT_EQ(spans(), (std::vector<std::string>{"0:le chat", "1:le chat"}));
    char shown[64] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(w.concordancePane, ExpressionPoleCombo), shown, sizeof shown);
    EXPECT_STREQ(shown, "le chat");

    platform::SetWindowText(platform::GetDlgItem(w.concordancePane, ExpressionPoleCombo), "le chien=un oiseau");
    (void)platform::SendMessage(w.concordancePane, platform::WM_COMMAND, FindPoleButton, 0);
    // Both variants are looked for as whole expressions, each found once. The header adds them up,
    // 2 occurrences in 2 observations, under the name of the first variant.
    EXPECT_EQ(spans(), (std::vector<std::string>{"1:le chien", "2:un oiseau"}));
    EXPECT_EQ(Rows(w.concordancePane, ConcordanceListId).size(), 2u);
    char header[256] = {};
    (void)platform::GetWindowText(platform::GetDlgItem(w.concordancePane, ConcordanceHeaderId), header, sizeof header);
    EXPECT_NE(std::string(header).find("'le chien' appara\xEEt 2 fois dans 2 observations"), std::string::npos) << header;

    // "Lexique :" of the concordance pane: only a real change switches, back to the observations.
    Choose(w.concordancePane, LexiconKindCombo, 1);
    // Row 1 was already the kind in use; choosing it again must not throw the user out of the
    // environment.
    EXPECT_EQ(w.view, EnvironmentView);
    Choose(w.concordancePane, LexiconKindCombo, 0);
    EXPECT_FALSE(w.expressionMode);
    EXPECT_EQ(w.view, ObservationsView);
}

// The lexicon summary and the current-observation panel: shown in the
// observations view (the summary in the corpus view too), written again as
// the observation moves, the words are deleted or the lexicon kind changes.
TEST_F(TextWorkshopTest, TheSummaryAndTheObservationPanelFollowTheLexiconAndTheObservation)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    ShowWorkshopView(ObservationsView);
    const auto text = [&w](int id)
    {
        char buffer[512] = {};
        (void)platform::GetWindowText(platform::GetDlgItem(w.lexiconPane, id), buffer, sizeof buffer);
        return std::string(buffer);
    };
    EXPECT_TRUE(Shown(w.lexiconPane, LexiconSummaryId));
    EXPECT_TRUE(Shown(w.lexiconPane, ObservationPanelId));
    // Only the beginning is compared, up to the values that depend on no setting; the mean that
    // follows is written with the number of decimals chosen in the program's settings.
    const auto starts = [](const std::string& whole, const std::string& start) { return whole.rfind(start, 0) == 0; };
    EXPECT_PRED2(starts, text(LexiconSummaryId), "Corpus : 10\r\nLexique : 7\r\n");
    // The control must hold exactly what the text function gives for the current lexicon, which
    // ties this test to the ones that check the wording itself.
    EXPECT_EQ(text(LexiconSummaryId), LexiconSummaryText(w.lexicon, CurrentSettings().ratioDecimals));
    EXPECT_PRED2(starts, text(ObservationPanelId), "Observation n\xB0 1/3 (12 car.)\r\n3 mots");
    Click(NextObservationButton);
    EXPECT_PRED2(starts, text(ObservationPanelId), "Observation n\xB0 2/3 (19 car.)\r\n5 mots");
    int form = -1;
    w.lexicon.FindWord("le", &form);
    w.lexicon.SetMarked(form, true);
    w.lexicon.DeleteMarkedWords();
    // The deletion was made on the lexicon directly, so the pane is asked to write its texts
    // again: 10 occurrences less the 3 of 'le' leave 7.
    RefreshLexiconPane();
    EXPECT_PRED2(starts, text(LexiconSummaryId), "Corpus r\xE9" "duit: 7 (3 supprim\xE9s)\r\n");

    Choose(w.lexiconPane, ViewCombo, CorpusView);
    EXPECT_TRUE(Shown(w.lexiconPane, LexiconSummaryId));
    EXPECT_FALSE(Shown(w.lexiconPane, ObservationPanelId));
    Choose(w.lexiconPane, ViewCombo, IndexView);
    EXPECT_FALSE(Shown(w.lexiconPane, LexiconSummaryId));
    Choose(w.lexiconPane, LexiconKindCombo, 1);
    EXPECT_NE(text(ObservationPanelId).find("\r\n0 expression marqu\xE9" "e"), std::string::npos) << text(ObservationPanelId);
}

namespace
{

// Every command button under the lexicon list, in every view that relabels
// some of them (the table views, the context summary, the expression mode):
// drawn, its label's ink keeps clear of its edges (a label wider than its
// button was drawn across it, cut at both ends: "egroup"); the buttons lie
// in the lexicon column without covering one another, above the mark buttons.
TEST_F(TextWorkshopTest, EveryCommandButtonShowsItsWholeLabelInEveryView)
{
    WorkshopSource source = Source();
    source.criterionTable = CriterionTable();
    ASSERT_NE(CreateTextWorkshop(source, false), nullptr);
    WorkshopSession& w = Workshop();
    const int commands[] = {GroupCommand,      DeleteCommand,       MarkCommand,   ReplaceCommand,
                            DictionaryCommand, IllustrateCommand,   CompareCommand, ModifyCommand,
                            SeparatorsCommand, ReduceCommand,       SortCommand,   CountCommand,
                            LemmatiseCommand,  CharacteriseCommand, RecodeCommand, CharacteristicAnswersCommand};
    const auto rgb = [](platform::ColorRef c)
    { return static_cast<std::uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); };
    const std::uint32_t face = rgb(platform::GetSysColor(platform::COLOR_BTNFACE));
    struct Case
    {
        bool expressions;
        int view;
    };
    // Gathers the labels over all four cases; the check at the end uses it to make sure that the
    // relabelled forms really came up and were measured.
    std::set<std::string> labels;
    // The four states in which labels differ. The mode is set directly and the view shown
    // afterwards, because showing the view is what lays out and names the buttons.
    for (const Case c : {Case{false, ObservationsView}, Case{false, LexicalTableView}, Case{false, ContextSummaryView},
                         Case{true, ObservationsView}})
    {
        w.expressionMode = c.expressions;
        ShowWorkshopView(c.view);
        ASSERT_EQ(w.view, c.view);
        std::vector<platform::Rect> boxes;
        for (const int id : commands)
        {
            const platform::HWND button = platform::GetDlgItem(w.lexiconPane, id);
            ASSERT_NE(button, nullptr) << id;
            // Not every command is offered in every view; a hidden button has no place to defend
            // and is left out of the overlap check as well.
            if (!platform::IsWindowVisible(button))
                continue;
            char label[64] = {};
            (void)platform::GetWindowText(button, label, static_cast<int>(sizeof label));
            labels.insert(label);
            const auto image = platform::RenderWindowImage(button);
            ASSERT_NE(image, nullptr) << label;
            const int width = image->Width(), height = image->Height();
            int ink = 0, edgeInk = 0;
            // The outer pixels, three lines above and below and two columns on each side, are the
            // button's frame and would count as ink.
            for (int y = 3; y < height - 3; y++)
                for (int x = 2; x < width - 2; x++)
                {
                    const bool inked = (image->GetPixel(x, y) & 0xFFFFFF) != face;
                    ink += inked ? 1 : 0;
                    // Looks at the two outermost columns left inside the frame on each side. A
                    // label that fits leaves them empty; one too wide for its button reaches them.
                    edgeInk += inked && (x < 4 || x >= width - 4) ? 1 : 0;
                }
            EXPECT_GT(ink, 0) << "no label drawn on " << label;
            EXPECT_EQ(edgeInk, 0) << "\"" << label << "\" is cut by its button's edges (" << width << " pixels)";
            platform::Rect box;
            (void)platform::GetWindowRect(button, &box);
            boxes.push_back(box);
        }
        platform::Rect pane, marks;
        (void)platform::GetWindowRect(w.lexiconPane, &pane);
        (void)platform::GetWindowRect(platform::GetDlgItem(w.lexiconPane, FinishButton), &marks);
        for (std::size_t a = 0; a < boxes.size(); a++)
        {
            EXPECT_GE(boxes[a].left, pane.left);
            EXPECT_LE(boxes[a].right, pane.left + w.lexiconPaneWidth);
            EXPECT_LE(boxes[a].bottom, marks.top) << "above the mark buttons";
            // Each pair is compared once. The comparisons are strict, so buttons that share an
            // edge do not count as overlapping.
            for (std::size_t b = a + 1; b < boxes.size(); b++)
                EXPECT_FALSE(boxes[a].left < boxes[b].right && boxes[b].left < boxes[a].right &&
                             boxes[a].top < boxes[b].bottom && boxes[b].top < boxes[a].bottom)
                    << "buttons " << a << " and " << b << " overlap";
        }
    }
    // Without this check the test would pass with buttons that were never relabelled, or never
    // shown at all.
    for (const char* label : {"Regrouper", "Analyser", "Variantes", "Croiser", "Enrichir", "Tableau r\xE9" "capitulatif"})
        EXPECT_EQ(labels.count(label), 1u) << label << " was shown";
    w.expressionMode = false;
}

} // namespace

TEST_F(TextWorkshopTest, TheFrameKeepsItsPlace)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    // All flags start at zero, which asks for a move to 40, 50. The window answers by adding the
    // flag that cancels it, so the request is refused before anything moves.
    platform::WINDOWPOS position{};
    position.x = 40;
    position.y = 50;
    (void)platform::SendMessage(TextWorkshopWindow(), platform::WM_WINDOWPOSCHANGING, 0,
                                reinterpret_cast<platform::LPARAM>(&position));
    EXPECT_NE(position.flags & platform::SWP_NOMOVE, 0u);
    CloseTextWorkshop();
}

TEST_F(TextWorkshopTest, F5WidensAndShiftF5NarrowsTheWordColumnOfTheRelativeLists)
{
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    DoubleClickRow(1); // "chat"
    const platform::HWND pane = w.concordancePane;
    (void)platform::SendMessage(pane, platform::WM_COMMAND, RelativeModeButton, 0);
    const platform::HWND list = platform::GetDlgItem(pane, RelativeListId + 4);
    ASSERT_NE(platform::GetWindowLongPtr(list, platform::GWL_STYLE) & platform::LBS_USETABSTOPS, 0);
    // The rows keep their hidden counts past the far tab stops.
    const std::vector<std::string> rows = Rows(pane, RelativeListId + 4);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], w.relative.ItemText(4, 0));
    // A row is the word and four counts, with a TAB before each. What the user does not see is
    // still in the text, pushed out of sight by the tab stops.
    EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), '\t'), 4);
    // The whole picture as a list of pixels, to be compared before and after. A failed rendering
    // gives an empty list.
    const auto image = [list] {
        auto bitmap = platform::RenderWindowImage(list);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; bitmap && y < bitmap->Height(); y++)
            for (int x = 0; x < bitmap->Width(); x++)
                pixels.push_back(bitmap->GetPixel(x, y));
        return pixels;
    };
    const std::vector<std::uint32_t> before = image();
    const int column = w.relativeWordColumn;
    ASSERT_GT(column, 0);
    struct Case
    {
        bool shift;
        int widening;
    };
    // The widening adds up over the presses: 5, 10, then back to 5 and 0. The cases added below go
    // on downwards from there.
    std::vector<Case> cases = {{false, 5}, {false, 10}, {true, 5}, {true, 0}};
    // Narrowing stops once the column would pass below 0.
    const int narrowings = column / 5;
    for (int k = 1; k <= narrowings + 2; k++)
        cases.push_back({true, -5 * std::min(k, narrowings)});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.widening);
        Key(platform::VK_F5, c.shift);
        EXPECT_EQ(w.relativeColumnWidening, c.widening);
        EXPECT_GE(w.relativeWordColumn + w.relativeColumnWidening, 0);
    }
    // Set directly, so the pane has to be refreshed to pass the new tab stops to the list. The
    // picture must then differ from the first one, which was taken with no widening.
    w.relativeColumnWidening = 10;
    RefreshConcordancePane();
    EXPECT_NE(image(), before) << "the values start further right";
    w.relativeColumnWidening = 0;
    w.relative.Reset();
    w.relative.sortOrder = 1;
}

TEST_F(TextWorkshopTest, MarkedWordsArePaintedBoldAndTheWordMenuAndCursorFollowTheMode)
{
    answers = {"le chat dort", "le chat", "un chat"};
    ASSERT_NE(CreateTextWorkshop(Source(), false), nullptr);
    WorkshopSession& w = Workshop();
    int form = -1;
    w.lexicon.FindWord("chat", &form);
    const platform::HWND view = platform::GetDlgItem(w.lexiconPane, AnswerTextId);
    ASSERT_NE(view, nullptr);
    auto screen = platform::DeviceContext::CreateScreen();
    const int lineHeight = screen->GetTextExtent("Ag").cy;
    const auto rgb = [](platform::ColorRef c)
    { return static_cast<std::uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); };
    // The ink of the first line in a colour: a bold word lays more of it.
    const auto ink = [&](platform::ColorRef colour) {
        auto image = platform::RenderWindowImage(view);
        int count = 0;
        for (int x = 0; image && x < image->Width(); x++)
            for (int y = 1; y < 1 + lineHeight; y++)
                count += (image->GetPixel(x, y) & 0xFFFFFF) == rgb(colour) ? 1 : 0;
        return count;
    };
    // The same word, marked (colour -1, bold) and grouped alone (colour -8, normal).
    w.lexicon.SetMarked(form, true);
    RefreshLexiconPane();
    const int boldInk = ink(GetPaletteColor(-1));
    w.lexicon.SetMarked(form, false);
    // The flag is set by hand, with no real group behind it, because that gives the very same word
    // the other colour and the normal weight. It is cleared again before the menu is tried.
    w.lexicon.words[static_cast<std::size_t>(form)].isGroup = true;
    RefreshLexiconPane();
    const int plainInk = ink(GetPaletteColor(-8));
    w.lexicon.words[static_cast<std::size_t>(form)].isGroup = false;
    RefreshLexiconPane();
    ASSERT_GT(plainInk, 0);
    // The bold letters must lay at least a quarter more ink than the plain ones, a margin that
    // rounding alone would not reach.
    EXPECT_GT(boldInk, plainInk * 5 / 4) << "plain " << plainInk << ", bold " << boldInk;

    struct Case
    {
        bool expressions;
        bool menu;
        unsigned cursor;
    };
    const int chatStart = screen->GetTextExtent("le ").cx;
    // Words can be acted on in word mode only: there a click opens the menu and the text cursor
    // shows. In expression mode the same click does nothing and the arrow remains.
    const Case cases[] = {{false, true, platform::IDC_IBEAM}, {true, false, platform::IDC_ARROW}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expressions);
        w.expressionMode = c.expressions;
        // Emptied before each click, or the menu of the first case would still be there in the
        // second and look like a new one.
        w.lastWordMenu.clear();
        (void)platform::SendMessage(view, platform::WM_LBUTTONDOWN, 0,
                                    static_cast<platform::LPARAM>((3 << 16) | (1 + chatStart + 2)));
        EXPECT_EQ(!w.lastWordMenu.empty(), c.menu);
        (void)platform::SendMessage(view, platform::WM_SETCURSOR, reinterpret_cast<platform::WPARAM>(view), 0);
        EXPECT_EQ(platform::GetCursorId(platform::GetCursor()), c.cursor);
    }
    w.expressionMode = false;
}
