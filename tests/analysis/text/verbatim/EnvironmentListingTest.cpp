/*
 * Tests the listing of a word's environment, from the concordance pane to the verbatim window and
 * the clipboard, along with the dialogs and drawing of that pane. The fixture saves and reopens a
 * three-answer survey as the program's own and shows the environment of "chat", so a test starts
 * from a filled concordance. Commands are sent to the pane as clicks would send them, and the
 * modal dialogs they open are answered by steps queued beforehand. Workshop, verbatim settings,
 * marking and illustration flags are shared by the whole program, so a test that alters them has
 * to put them back for the next one.
 */
#include "tests/analysis/text/corpus/CorpusTestSupport.h"

#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/verbatim/EnvironmentListing.h"
#include "analysis/text/verbatim/FullSelection.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "analysis/text/verbatim/VerbatimWindow.h"
#include "analysis/text/workshop/ConcordanceOptions.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/text/workshop/LexiconMarking.h"
#include "analysis/text/workshop/RelativeLexiconDialogs.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/text/workshop/WorkshopServices.h"
#include "analysis/document/textpanel/TextPanel.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/Clipboard.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/image/Bitmap.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

// AVIS: o1 "le chat dort", o2 "un chien", o3 "mon chat noir et le chat gris",
// opened as the program's survey with the workshop showing the concordance of
// "chat" (three occurrences in two observations).
class EnvironmentListingTest : public CorpusFixture
{
protected:
    // Writes the survey as doc, closes it and reopens it as TheSurvey(), then opens the workshop
    // on question 0 and asks for the pole "chat". The separators are set before the workshop is
    // created, as the words and contexts expected by the tests depend on how the answers are
    // split.
    void SetUp() override
    {
        CorpusFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Headless().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        RegisterQuorinBundle();
        Words().wordSeparators = "\\ \" ' - = + & # % ^ @ ~ ` ";
        Words().groupSeparators = " , / ( ) { } [ ] < > ";
        Words().sentenceSeparators = " . ? ! : ; ";
        Display().decimalComma = false;
        Verbatim() = VerbatimSettings{};
        AddQuestion({.type = 6, .name = "AVIS"});
        Open();
        for (const char* text : {"le chat dort", "un chien", "mon chat noir et le chat gris"})
            AppendObservation(std::vector<unsigned char>(static_cast<std::size_t>(doc.recordSize - 16), 0),
                              std::string(text) + "*");
        doc.questionnaire.Langue.Set("FR");
        WriteFile(doc.surveyFileName, "");
        ASSERT_EQ(SaveSurvey(doc), 1);
        (void)CloseSurvey(doc);
        TheSurvey().surveyFileName = Path("s.que");
        OpenSurvey(TheSurvey(), OpenNamed);
        ASSERT_TRUE(TheSurvey().surveyOpen);
        Workshop().resumeChoice = 0;
        ASSERT_NE(CreateTextWorkshop(TheSurvey(), 0), nullptr);
        ShowPoleEnvironment("chat");
        ASSERT_EQ(Workshop().view, EnvironmentView);
        // Asserted here because later tests address the list rows 0 to 2 directly: row 0 is o1,
        // rows 1 and 2 are the two occurrences in o3.
        ASSERT_EQ(Workshop().concordance.occurrences.size(), 3u);
    }
    // The workshop goes before the survey it reads. The session object outlives the fixture, so
    // the view and the concordance mode, which a test may have switched to the relative lexicons,
    // are reset by hand.
    void TearDown() override
    {
        CloseTextWorkshop();
        Workshop().view = ObservationsView;
        Workshop().concordanceMode = 0;
        if (TheSurvey().surveyOpen)
            (void)CloseSurvey(TheSurvey());
        Verbatim() = VerbatimSettings{};
        platform::SetMessageBoxEcho(true);
        CorpusFixture::TearDown();
    }
    platform::HeadlessDisplay& Headless() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // The next modal dialog: act on it, then press the button.
    void Answer(std::function<void(HWND)> act, int button)
    {
        // Steps are used up in the order they were queued, one for each dialog. A test must
        // therefore queue as many as the command will open: one too few leaves a dialog
        // unanswered, one too many would answer the next dialog instead.
        Headless().QueueStep(
            [act, button]
            {
                const HWND dialog = platform::GetActiveWindow();
                if (act)
                    act(dialog);
                (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
            });
    }
    static std::string Text(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 100000);
        return text;
    }
    static std::string Caption(HWND dialog)
    {
        char text[128] = "";
        (void)platform::GetWindowText(dialog, text, sizeof text);
        return text;
    }
    // The concordance's "Transférer", as a click sends it.
    void PressTransfer()
    {
        const HWND pane = Workshop().concordancePane;
        // A failed ASSERT in a helper leaves the helper, not the calling test. The button is
        // checked first so that a missing control is reported as such and the command is not sent.
        ASSERT_NE(platform::GetDlgItem(pane, ConcordanceTransferButton), nullptr);
        (void)platform::SendMessage(pane, platform::WM_COMMAND, static_cast<platform::WPARAM>(ConcordanceTransferButton), 0);
    }
    // Marks the pole itself, so that the option writing marked words in capitals has something to
    // act on and "chat" comes out as "CHAT".
    void MarkChat()
    {
        TextLexicon& lexicon = Workshop().lexicon;
        const int chat = lexicon.FindWord("chat");
        ASSERT_GE(chat, 0);
        lexicon.SetMarked(chat, true);
    }
};

// The relative lexicons of the default two-list layout, counted by hand:
// before the pole (-2..-1) le twice (o1, o3's second), mon and et once; after
// it (+1..+2) dort, noir, et and gris once; each list by count, then alphabet.
const char* const RelativeLists = "Lexiques relatifs du mot 'chat' (3 occ.)\r\n\r\n"
                                  "pivot -2 \xE0 -1\t\tpivot +1 \xE0 +2\t\r\n"
                                  "3 mots-4 occ\t\t4 mots-4 occ\t\r\n"
                                  "\t\t\t\r\n"
                                  "le\t 2\tdort\t 1\r\n"
                                  "et\t 1\tet\t 1\r\n"
                                  "mon\t 1\tgris\t 1\r\n"
                                  "-\t\tnoir\t 1\r\n \r\n";

} // namespace

// Follows the button through both dialogs, the selection and then the verbatim window, with two
// options ticked beyond the default ones. The window's contents are read in the second step, since
// the window no longer exists when PressTransfer returns.
TEST_F(EnvironmentListingTest, TheConcordancesTransferListsTheWordsEnvironmentInTheVerbatimWindow)
{
    MarkChat();
    std::string caption, cited, sequences, shown, count;
    Answer(
        [&](HWND dialog)
        {
            caption = Caption(dialog);
            cited = Text(dialog, 30);
            sequences = Text(dialog, 31);
            (void)CheckDlgItem(dialog, 20, 1); // the observation number
            (void)CheckDlgItem(dialog, 27, 1); // the marked words upper-cased
        },
        platform::IDOK);
    Answer(
        [&](HWND dialog)
        {
            shown = Text(dialog, VerbatimText);
            count = Text(dialog, VerbatimCount);
        },
        platform::IDCANCEL);
    PressTransfer();
    EXPECT_EQ(caption, FrenchText("Verbatim (extraits) depuis l'environnement d'un mot"));
    EXPECT_EQ(cited, TranslateScreenText(FrenchText("Lexiques relatifs du mot")));
    EXPECT_EQ(sequences, TranslateScreenText(FrenchText("Séquences de mots concernées")));
    // The first two flags are the defaults, matching boxes 30 and 31; the other two come from the
    // boxes 20 and 27 ticked above.
    EXPECT_EQ(Verbatim().environmentFlags, ListCitedElements | ListAnswerTexts | ShowObservationNumber | UpperCaseMarked);
    EXPECT_EQ(Verbatim().confirmedFlags, 0x501E) << "the full selection's flags are its own";
    // Tabulated: the contexts trimmed on each side of the pole, the observation after them.
    EXPECT_EQ(shown, std::string("Textes extraits de 'AVIS'\r\n\r\n") + RelativeLists +
                         "\r\n\r\nConcordance du mot 'chat' (3 occurrences - 2 observations)\r\n\r\n"
                         "le\tCHAT\tdort *1*\r\n"
                         "mon\tCHAT\tnoir et le CHAT gris *3*\r\n"
                         "mon CHAT noir et le\tCHAT\tgris *3*\r\n");
    // Counts answers, not lines: the three lines come from o1 and o3.
    EXPECT_EQ(count, FrenchText("2 réponses citées"));
    // The shared window data must not keep a handle to the window that was just closed.
    EXPECT_EQ(VerbatimWindowData().window, nullptr);
}

// Box 30 governs the relative lexicons, box 31 the concordance lines and box 28 the tabs around
// the pole. The cases untick them in turn; boxes not named keep their default.
TEST_F(EnvironmentListingTest, TheSelectionChoosesWhatIsListedAndHowItsLinesAreWritten)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> boxes; // control, ticked
        std::string listing;
    };
    const std::string title = "Textes extraits de 'AVIS'\r\n\r\n";
    const std::string heading = "\r\n\r\nConcordance du mot 'chat' (3 occurrences - 2 observations)\r\n\r\n";
    // Not tabulated: the concordance's aligned columns (30 characters on the left).
    const std::string aligned = heading + std::string(27, ' ') + "le chat dort\r\n" + std::string(26, ' ') +
                                "mon chat noir et le chat gris\r\n" + std::string(10, ' ') +
                                "mon chat noir et le chat gris\r\n";
    // With tabs, the left context is trimmed of its padding and the pole stands in a column of its
    // own. With both parts unticked the window still opens, showing nothing but the title.
    const Case cases[] = {
        {"the relative lexicons alone", {{31, 0}}, title + RelativeLists},
        {"the lines alone", {{30, 0}}, title + heading + "le\tchat\tdort\r\nmon\tchat\tnoir et le chat gris\r\n"
                                                         "mon chat noir et le\tchat\tgris\r\n"},
        {"not tabulated", {{30, 0}, {28, 0}}, title + aligned},
        {"nothing", {{30, 0}, {31, 0}}, title},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A confirmed selection is kept in environmentFlags and would be the starting point of the
        // next pass, so a box unticked by one case would stay unticked in the next.
        Verbatim() = VerbatimSettings{};
        std::string shown;
        Answer(
            [&](HWND dialog)
            {
                for (const auto& [id, ticked] : c.boxes)
                    (void)CheckDlgItem(dialog, id, ticked);
            },
            platform::IDOK);
        Answer([&](HWND dialog) { shown = Text(dialog, VerbatimText); }, platform::IDCANCEL);
        PressTransfer();
        EXPECT_EQ(shown, c.listing);
    }
}

TEST_F(EnvironmentListingTest, OptionsAskTheEnvironmentsSelectionAgainAndCancelWritesNothing)
{
    // Cancelled: no window (the step after the selection would be left over).
    Answer(nullptr, platform::IDCANCEL);
    // RunVerbatim takes its selection dialog from the view shown: over the concordance it is the
    // environment's, as the caption read further down confirms. Cancelling it gives 0 and leaves
    // the flags at their defaults.
    EXPECT_EQ(RunVerbatim(TransferAsk), 0);
    EXPECT_EQ(Verbatim().environmentFlags, ListCitedElements | ListAnswerTexts);
    // "Options..." opens the environment's selection and writes the listing again.
    std::string before, again, after;
    Answer(nullptr, platform::IDOK);
    Answer(
        [&](HWND window)
        {
            before = Text(window, VerbatimText);
            // Queued from within the window's step, because the options dialog opens on top of the
            // window. SendMessage comes back once that dialog is confirmed and the listing
            // rewritten, so the text read next is the new one.
            Answer(
                [&](HWND dialog)
                {
                    again = Caption(dialog);
                    (void)CheckDlgItem(dialog, 30, 0);
                },
                platform::IDOK);
            (void)platform::SendMessage(window, platform::WM_COMMAND, VerbatimOptions, 0);
            after = Text(window, VerbatimText);
        },
        platform::IDCANCEL);
    EXPECT_EQ(RunVerbatim(TransferAsk), 1);
    EXPECT_NE(before.find("Lexiques relatifs du mot 'chat'"), std::string::npos) << before;
    EXPECT_EQ(again, FrenchText("Verbatim (extraits) depuis l'environnement d'un mot"));
    // Unticking box 30 takes the relative lexicons away and leaves the concordance lines, which
    // the next check looks for.
    EXPECT_EQ(after.find("Lexiques relatifs"), std::string::npos) << after;
    EXPECT_NE(after.find("le\tchat\tdort\r\n"), std::string::npos) << after;
}

// The same command copies two different texts, depending on whether the pane shows the concordance
// or the relative lexicons. Neither copy opens a dialog, so no step is queued.
TEST_F(EnvironmentListingTest, TheCopyTakesTheViewShownInItsOwnForm)
{
    // The concordance: aligned, with the numbers "Numéro" shows.
    CopyVerbatimToClipboard();
    std::string copied;
    ASSERT_TRUE(platform::Clipboard::GetText(&copied));
    // Unlike the listing in the verbatim window, the copy starts directly with the heading,
    // without the title "Textes extraits de".
    EXPECT_EQ(copied.rfind("\r\n\r\nConcordance du mot 'chat' (3 occurrences - 2 observations)\r\n\r\n", 0), 0u) << copied;
    // Fixed columns: 30 characters up to the pole (27 spaces and "le "), then 55 for the pole and
    // what follows it ("chat dort" is 9, plus 46 spaces), so the observation number starts after
    // 85 characters.
    EXPECT_NE(copied.find("\r\n" + std::string(27, ' ') + "le chat dort" + std::string(46, ' ') + "*1*\r\n"),
              std::string::npos)
        << copied;
    // The relative lexicons while they are shown.
    SetConcordanceMode(1);
    CopyVerbatimToClipboard();
    ASSERT_TRUE(platform::Clipboard::GetText(&copied));
    // The clipboard holds the text in UTF-8.
    std::string expected = RelativeLists;
    // RelativeLists holds the accented letter as the single byte E0, which becomes C3 A0 in UTF-8.
    // Neither new byte is E0, so searching again from the same position goes on to the next one
    // and the loop ends.
    for (std::size_t at = expected.find('\xE0'); at != std::string::npos; at = expected.find('\xE0', at))
        expected.replace(at, 1, "\xC3\xA0");
    EXPECT_EQ(copied, expected);
}

// Makes AVIS its own illustrative variable, so its answer is repeated at the end of the line. The
// cases switch off first the variable's name and then the observation number.
TEST_F(EnvironmentListingTest, TheConcordanceLinesEndWithTheIllustrativeVariables)
{
    struct Case
    {
        bool names;
        bool numbers;
        std::string firstEnd;
    };
    const Case cases[] = {
        {true, true, " *1 AVIS : le chat dort*"},
        {false, true, " *1 le chat dort*"},
        {false, false, " *le chat dort*"},
    };
    IllustrationFlag(0) = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.firstEnd);
        Marking().showVariableNames = c.names;
        Workshop().concordance.settings.showObservationNumber = c.numbers;
        // The settings were written straight into the shared objects, so the pane has to be told
        // to rebuild its lines; otherwise the list would still show the previous case.
        RefreshConcordancePane();
        const HWND list = platform::GetDlgItem(Workshop().concordancePane, ConcordanceListId);
        ASSERT_EQ(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0), 3);
        char line[1024] = {};
        (void)platform::SendMessage(list, platform::LB_GETTEXT, 0, reinterpret_cast<platform::LPARAM>(line));
        const std::string first = line;
        // Keeps the subtraction in the next line from wrapping below zero when a line is shorter
        // than the expected ending.
        ASSERT_GE(first.size(), c.firstEnd.size());
        EXPECT_EQ(first.substr(first.size() - c.firstEnd.size()), c.firstEnd) << first;
    }
    // These objects outlive the fixture, and TearDown does not touch the marking or the
    // illustration flags.
    IllustrationFlag(0) = false;
    Marking() = MarkingSettings{};
    Workshop().concordance.settings.showObservationNumber = true;
}

// Looks for the pole's colour in the pixels of the first row, because the text of a list line says
// nothing about how it is drawn.
TEST_F(EnvironmentListingTest, TheConcordanceListDrawsThePoleInItsColour)
{
    const HWND list = platform::GetDlgItem(Workshop().concordancePane, ConcordanceListId);
    // A plain list box draws a row in one colour; giving one word its own needs the owner-drawn
    // style.
    ASSERT_NE(platform::GetWindowLongPtr(list, platform::GWL_STYLE) & platform::LBS_OWNERDRAWFIXED, 0);
    platform::Rect row{};
    (void)platform::SendMessage(list, platform::LB_GETITEMRECT, 0, reinterpret_cast<platform::LPARAM>(&row));
    auto image = platform::RenderWindowImage(list);
    ASSERT_NE(image, nullptr);
    const platform::ColorRef pole = GetPaletteColor(-5);
    // A ColorRef has red in its lowest byte, the image's pixels have it in the highest, so the
    // outer bytes change places and green stays: 0x0000FF becomes 0xFF0000.
    const std::uint32_t rgb = ((pole & 0xFF) << 16) | (pole & 0xFF00) | ((pole >> 16) & 0xFF);
    // A pixel counts when its three channels are each less than 0x40 away from the pole's colour:
    // a channel of 0x80 accepts 0x41 to 0xBF. An exact match would miss pixels blended with the
    // background.
    const auto near = [rgb](std::uint32_t c) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) >= 0x40)
                return false;
        return true;
    };
    int poleInk = 0;
    // The row's rectangle is in the list's client coordinates, while the image is that of the
    // window; the added 1 shifts from one to the other.
    for (int x = row.left; x < row.right; x++)
        for (int y = row.top; y < row.bottom; y++)
            poleInk += near(image->GetPixel(x + 1, y + 1) & 0xFFFFFF) ? 1 : 0;
    EXPECT_GT(poleInk, 5) << "the pole of the first line";
}

// First checks that three buttons of the pane each open a dialog, cancelling it every time, then
// confirms two of them and looks at the effect on the lines.
TEST_F(EnvironmentListingTest, TheConcordanceReachesTheConstructionSeparatorsAndIllustrationDialogs)
{
    WorkshopSession& w = Workshop();
    const HWND list = platform::GetDlgItem(w.concordancePane, ConcordanceListId);
    // Reads a row afresh from the list box at each call, so the same row can be compared before
    // and after a command.
    const auto line = [list](int row) {
        char text[1024] = {};
        (void)platform::SendMessage(list, platform::LB_GETTEXT, static_cast<platform::WPARAM>(row),
                                    reinterpret_cast<platform::LPARAM>(text));
        return std::string(text);
    };
    struct Case
    {
        int button;
        const char* label;
        std::string caption;
    };
    // The label is cut in two after E9 because a hexadecimal escape takes in as many hex digits as
    // follow, and the "d" of "duire" is one. An empty caption means that its wording is not
    // compared.
    const Case cases[] = {{ReduceCommand, "R\xE9" "duire", "Construction du lexique"},
                          {SeparatorsCommand, "Apparier", ""},
                          {IllustrateCommand, "Illustrer", "Illustrer le texte"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const HWND button = platform::GetDlgItem(w.concordancePane, c.button);
        ASSERT_NE(button, nullptr);
        char label[64] = {};
        (void)platform::GetWindowText(button, label, sizeof label);
        EXPECT_STREQ(label, c.label);
        std::string caption;
        Answer([&caption](HWND dialog) {
            char text[128] = {};
            (void)platform::GetWindowText(dialog, text, sizeof text);
            caption = text;
        }, platform::IDCANCEL);
        (void)platform::SendMessage(w.concordancePane, platform::WM_COMMAND, static_cast<platform::WPARAM>(c.button), 0);
        // Also shows that the step ran, since caption stays empty when no dialog opens.
        EXPECT_FALSE(caption.empty());
        if (!c.caption.empty())
            EXPECT_EQ(caption, c.caption);
    }

    // "Réduire" with the short words ignored searches again: the reduced contexts lose "le" and "et".
    w.concordance.settings.reducedText = true;
    RefreshConcordancePane();
    // Makes sure the word is there to begin with; without this, its absence after the command
    // would prove nothing. Row 2 is the second occurrence in o3, where "le" stands right before
    // the pole.
    ASSERT_NE(line(2).find(" le "), std::string::npos) << line(2);
    // Ticking a box by program does not notify the dialog as a click does, so the command of box
    // 23 is sent as well. The length 3 then goes into control 10, which makes the two-letter "le"
    // and "et" short words.
    Answer([](HWND dialog) {
        (void)CheckDlgItem(dialog, 23, 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 23, 0);
        SetDlgItemNumber(dialog, 10, 3);
    }, platform::IDOK);
    (void)platform::SendMessage(w.concordancePane, platform::WM_COMMAND, static_cast<platform::WPARAM>(ReduceCommand), 0);
    EXPECT_TRUE(w.lexicon.options.ignoreShortWords);
    // The number of lines must not change: ignoring short words thins out the contexts, but the
    // three occurrences of the pole remain.
    ASSERT_EQ(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(line(2).find(" le "), std::string::npos) << line(2);
    // Puts the default options back so that the illustration part below works on full contexts
    // again.
    w.lexicon.options = LexiconOptions{};
    w.concordance.settings.reducedText = false;

    // "Illustrer": the lines take the illustrative variables chosen.
    Answer([](HWND dialog) {
        (void)CheckDlgItem(dialog, 6, 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 6, 0);
        (void)SelectListItems(dialog, 15, 0, true);
    }, platform::IDOK);
    (void)platform::SendMessage(w.concordancePane, platform::WM_COMMAND, static_cast<platform::WPARAM>(IllustrateCommand), 0);
    // The same text as with the flag set directly in the earlier test, reached here through the
    // dialog.
    EXPECT_NE(line(0).find(" *1 AVIS : le chat dort*"), std::string::npos) << line(0);
    IllustrationFlag(0) = false;
    Marking() = MarkingSettings{};
}

// Both mouse messages must open the same viewer, so the loop sends them one after the other to the
// answer's control.
TEST_F(EnvironmentListingTest, ADoubleOrRightClickOnTheAnswerShowsTheObservationInTheViewer)
{
    ShowWorkshopView(ObservationsView);
    const HWND view = platform::GetDlgItem(Workshop().lexiconPane, AnswerTextId);
    ASSERT_NE(view, nullptr);
    for (const platform::UINT click : {platform::WM_LBUTTONDBLCLK, platform::WM_RBUTTONDOWN})
    {
        SCOPED_TRACE(click);
        bool viewer = false;
        // Any active window other than the workshop's counts as the viewer. The flag starts false,
        // so it stays so if no window opens and the step is not run.
        Answer([&viewer](HWND shown) { viewer = shown != nullptr && shown != TextWorkshopWindow(); }, platform::IDCANCEL);
        (void)platform::SendMessage(view, click, 0, static_cast<platform::LPARAM>((3 << 16) | 3));
        EXPECT_TRUE(viewer);
        // An empty queue shows that the step was used by this click and will not be run by a
        // dialog of the next pass.
        EXPECT_EQ(Headless().PendingSteps(), 0u);
    }
}

TEST_F(EnvironmentListingTest, TheTextPanelAsksTheWordWhoseEnvironmentItShows)
{
    // The text panel reaches the workshop through a table of callbacks, which is filled here; the
    // assertion below makes sure the one under test is set before it is called.
    InstallTextWorkshopServices();
    ASSERT_TRUE(static_cast<bool>(TextPanelServices().openRelativeLexicon));
    struct Case
    {
        const char* word;
        bool relative;
        int mode;
        std::size_t occurrences;
    };
    // "chien" occurs once, in o2, and opens as a concordance in mode 0. "chat" occurs three times
    // and is asked as relative lexicons, mode 1.
    const Case cases[] = {{"chien", false, 0, 1}, {"chat", true, 1, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        // Closes the workshop opened by SetUp or by the previous pass, so that the window found
        // afterwards can only come from the panel's call.
        CloseTextWorkshop();
        Workshop().resumeChoice = 0;
        std::string caption;
        Answer([&](HWND dialog) {
            char text[128] = {};
            (void)platform::GetWindowText(dialog, text, sizeof text);
            caption = text;
            // The word goes into control 10. Boxes 4 and 5 are the two ways of showing it and are
            // set to opposite values, so exactly one is ticked.
            SetDlgItemString(dialog, 10, c.word);
            (void)CheckDlgItem(dialog, 4, c.relative ? 1 : 0);
            (void)CheckDlgItem(dialog, 5, c.relative ? 0 : 1);
        }, platform::IDOK);
        TextPanelServices().openRelativeLexicon(0);
        EXPECT_EQ(caption, "Environnement d'un mot");
        EXPECT_EQ(WordEnvironment().word, c.word);
        ASSERT_NE(TextWorkshopWindow(), nullptr);
        EXPECT_EQ(Workshop().concordance.poleText, c.word);
        EXPECT_EQ(Workshop().concordanceMode, c.mode);
        EXPECT_EQ(Workshop().concordance.occurrences.size(), c.occurrences);
    }
    // Cancelled, nothing opens.
    CloseTextWorkshop();
    // The workshop was closed just before, so a null window after the call shows that cancelling
    // opened none.
    Answer(nullptr, platform::IDCANCEL);
    TextPanelServices().openRelativeLexicon(0);
    EXPECT_EQ(TextWorkshopWindow(), nullptr);
    // The word last chosen is kept program-wide and would otherwise carry over into later tests.
    WordEnvironment() = WordEnvironmentChoice{};
}
