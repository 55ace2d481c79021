/*
 * Builds the expertise report section by section and drives its dialogs on a headless display.
 * RunMethodologicalExpertise returns only when its dialog has closed, so a test first queues its
 * steps with OnDialog; each runs on the window active at that moment, presses buttons through
 * Command and must close the dialog. Results are captured by reference and mostly checked after
 * the run. The work stage chooses the section shown first, and an incomplete context may open a
 * second dialog on top. Other tests call BuildSectionText or TidySectionText directly, without a
 * window.
 */
#include "analysis/design/expertise/AnalysisAdvice.h"
#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/design/expertise/ExpertiseReport.h"
#include "analysis/document/exchange/panels/Panels.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/design/expertise/ExpertiseTestSupport.h"
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/support/StaticColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace quorin;

namespace
{

using platform::HWND;

// Takes the place of the program's transfer target. The file is read during the call itself, since
// the section files are deleted when the report closes.
class RecordingTargets : public TextFileTargets
{
public:
    void AppendToReport(const std::string& path) override
    {
        std::ifstream in(path, std::ios::binary);
        contents.assign(std::istreambuf_iterator<char>(in), {});
        calls++;
    }
    void SaveTextFileAs(const std::string&) override {}
    std::string contents;
    int calls = 0;
};

class ExpertiseReportTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        // Work stage and preference are global, so both are kept here and given back in TearDown.
        stage = WorkStage();
        isvelturne = Prefs().isvelturne;
        // Off by default, so that the diagnostic appendix appears only in the test that turns it
        // on.
        Prefs().isvelturne = 0;
        // Only the path is set, as a run of the report reads the file itself; tests that build a
        // section directly load the options first.
        ExpertiseSetup().optionsPath = ExpertiseSetupGuard::ShippedFile("check.txt");
        doc.surveyOpen = true;
    }
    void TearDown() override
    {
        doc.surveyOpen = false;
        WorkStage() = stage;
        Prefs().isvelturne = isvelturne;
        TabulationFixture::TearDown();
    }
    // One closed, one numeric and one text question. The rows alternate between categories 1 and
    // 2, number themselves from 0 and leave the text unanswered; 0 observations gives an open but
    // empty survey.
    void Survey(int observations)
    {
        AddQuestion({.type = 1, .name = "A", .categories = "a;b", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "N", .numberKind = 4});
        AddQuestion({.type = 6, .name = "T"});
        Open();
        for (int i = 0; i < observations; i++)
            Append({{static_cast<unsigned char>(1 + i % 2)}, Number(i)});
        CountQuestionTypes(doc);
    }
    // Hides the settings function of the same name inside this class. The cast relies on SetUp
    // having installed a headless display.
    static platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    static void OnDialog(std::function<void(HWND)> step)
    {
        // The active window is asked for when the step runs, not when it is queued, because the
        // dialog does not exist yet at that time.
        Display().QueueStep([step] { step(platform::GetActiveWindow()); });
    }
    // Sends what a click would: the control's id in the low word and a notification code of 0.
    static void Command(HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    static std::string Caption(HWND window)
    {
        char text[200] = {};
        (void)platform::GetWindowText(window, text, sizeof text);
        return text;
    }
    static std::string Text(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 40000);
        return text;
    }
    // Loads the shipped options again before looking up the heading: 0 is the questionnaire, 1 the
    // data set, 2 the analysis.
    std::string Heading(int k)
    {
        ExpertiseSetupGuard::UseShippedOptions();
        return ContentText(k == 0 ? "STD_Q" : k == 1 ? "STD_R" : "STD_T");
    }
    ExpertiseSetupGuard guard;
    int stage = 0;
    int isvelturne = 0;
};

TEST_F(ExpertiseReportTest, TheTidyPassDropsBlankLinesBeforeASeparatorAndDoubledSeparators)
{
    const std::string& s = ExpertiseSeparator();
    struct Case
    {
        std::string text, tidy;
    };
    // Three line breaks before the stars become one and two separators become one. As the text is
    // gone over once, six breaks shrink only to four and three separators to two, while two breaks
    // are left alone.
    for (const Case& c : std::vector<Case>{
             {"a\r\n\r\n\r\n***", "a\r\n***"},
             {"a" + s + s + "b", "a" + s + "b"},
             {"a\r\n\r\n\r\n\r\n\r\n\r\n***b", "a\r\n\r\n\r\n\r\n***b"},
             {"a" + s + s + s + "b", "a" + s + s + "b"},
             {"a\r\n\r\n***", "a\r\n\r\n***"},
         })
    {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        TidySectionText(text);
        EXPECT_EQ(text, c.tidy) << "each pass goes once over the text";
    }
}

TEST_F(ExpertiseReportTest, ASurveyWithoutObservationsShowsOnlyItsHeadingNoticeAndContext)
{
    Survey(0);
    ExpertiseSetupGuard::UseShippedOptions();
    const std::string text = BuildSectionText(doc, 1);
    // Comparing from the start of the text fixes the order: heading, the notice for an empty
    // survey, a separator, then the context.
    const std::string expected = ContentText("STD_R") + "\r\n\r\n" + ContentText("C0-12") + "\r\n" + ExpertiseSeparator() +
                                 ContentText("C0-1") + "\r\n";
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(text.find("Taux"), std::string::npos) << "no data line";
    EXPECT_NE(text.find(ContentText("C0-4")), std::string::npos);
    EXPECT_NE(text.find(FrenchText("Mode de collecte : ???")), std::string::npos);
}

TEST_F(ExpertiseReportTest, SectionsHoldTheirBlocksAndTheAppendixFollowsTheDiagnosticPreference)
{
    Survey(10);
    ExpertiseSetupGuard::UseShippedOptions();
    ExpertiseSetup().context.items[1].value = 0;
    // Items 8 to 10 get the question indexes 0, 1 and 2, which the analysis section lists as A, N,
    // T.
    for (int item = 8; item <= 10; item++)
        ExpertiseSetup().context.items[static_cast<std::size_t>(item)].value = item - 8;
    const std::string zero = BuildSectionText(doc, 0);
    EXPECT_EQ(zero.find(ContentText("STD_Q")), 0u);
    EXPECT_NE(zero.find(FrenchText("Nombre de questions\t3 questions\t")), std::string::npos) << zero;
    EXPECT_NE(zero.find(ContentText("R1")), std::string::npos);
    EXPECT_NE(zero.find(FrenchText("Temps de remplissage estimé : 2 minutes")), std::string::npos) << zero;
    EXPECT_NE(zero.find(FrenchText("Nombre de réponses attendues : ???")), std::string::npos) << "item 4 in section 0";
    const std::string two = BuildSectionText(doc, 2);
    EXPECT_NE(two.find(FrenchText("Variables-clé de l'analyse : A, N, T")), std::string::npos) << two;
    EXPECT_EQ(two.find("Nb_Q : "), std::string::npos);
    EXPECT_EQ(two.find(FrenchText("Nombre de réponses attendues")), std::string::npos);
    // The same section is built again with only the preference changed, so the indicator line can
    // come from nothing else.
    Prefs().isvelturne = 1;
    EXPECT_NE(BuildSectionText(doc, 2).find("\r\nNb_Q : 3\r\n"), std::string::npos);
}

TEST_F(ExpertiseReportTest, StartingInTheDataEntryStageOpensTheDataSetWithoutTheContextDialog)
{
    Survey(4);
    WorkStage() = 1;
    // Switched on beforehand so that both changes can be seen: off while the dialog is up, on
    // again after the run.
    doc.categoryValuesOn = true;
    std::string caption, shown;
    int dialogs = 0;
    OnDialog([&](HWND dialog) {
        caption = Caption(dialog);
        shown = Text(dialog, ReportText);
        dialogs++;
        EXPECT_FALSE(doc.categoryValuesOn) << "plain category numbers during the run";
        EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, ReportMore)));
        Command(dialog, ReportClose);
    });
    RunMethodologicalExpertise(doc);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(caption, FrenchText("Expertise méthodologique"));
    EXPECT_EQ(shown.find(Heading(1)), 0u) << shown;
    EXPECT_TRUE(doc.categoryValuesOn) << "given back as it was";
    // The context was never filled in, yet the run stores its ten reset values; read back, the
    // setting has no blank at the end.
    EXPECT_EQ(ReadSurveySetting(doc, "contexteenquete"), "-1 -1 -1 -1 0 0 0 -1 -1 -1");
}

TEST_F(ExpertiseReportTest, MoreAdviceGoesByFivesUpToTwentyNine)
{
    Survey(4);
    WorkStage() = 2;
    // A complete context stored in advance keeps the context dialog from opening, so the queued
    // step meets the report itself.
    ASSERT_TRUE(WriteSurveySetting(doc, "contexteenquete", "0 0 0 0 0 1 0 0 1 2 "));
    doc.categoryValuesOn = false;
    std::vector<int> counts;
    bool moreShown = false;
    std::string shown;
    OnDialog([&](HWND dialog) {
        moreShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, ReportMore));
        counts.push_back(ExpertiseRunState().adviceCount);
        // Six presses are one more than needed: 25 + 5 is capped at 29, and the last press changes
        // nothing.
        for (int i = 0; i < 6; i++)
        {
            Command(dialog, ReportMore);
            counts.push_back(ExpertiseRunState().adviceCount);
        }
        shown = Text(dialog, ReportText);
        Command(dialog, ReportClose);
    });
    RunMethodologicalExpertise(doc);
    EXPECT_TRUE(moreShown);
    EXPECT_EQ(counts, (std::vector<int>{5, 10, 15, 20, 25, 29, 29}));
    EXPECT_EQ(shown.find(Heading(2)), 0u) << shown;
    EXPECT_FALSE(doc.categoryValuesOn) << "off before, off after";
    // A count between the steps is capped as well, 27 + 5 giving 29.
    EXPECT_EQ(NextAdviceCount(27), 29);
}

TEST_F(ExpertiseReportTest, AnIncompleteContextAsksFirstAndCancellingClosesTheReport)
{
    Survey(4);
    WorkStage() = 2;
    bool okEnabledAtFirst = true, okEnabledAfter = false;
    int reportSteps = 0;
    OnDialog([&](HWND context) {
        EXPECT_EQ(Caption(context), FrenchText("Contexte de l'étude"));
        okEnabledAtFirst = IsDlgItemEnabled(context, platform::IDOK) != 0;
        // Setting a selection by message does not notify the dialog, so a command follows each
        // one; OK is expected to be enabled after all three key variables are chosen.
        for (int k = 0; k < 3; k++)
        {
            (void)SetComboSelection(context, ContextFirstKey + k, k);
            Command(context, ContextFirstKey + k);
        }
        okEnabledAfter = IsDlgItemEnabled(context, platform::IDOK) != 0;
        Command(context, platform::IDCANCEL);
    });
    // Queued for a report that should not stay open. The step is never run, which the one pending
    // step at the end confirms.
    OnDialog([&](HWND) { reportSteps++; });
    RunMethodologicalExpertise(doc);
    EXPECT_FALSE(okEnabledAtFirst);
    EXPECT_TRUE(okEnabledAfter);
    EXPECT_EQ(reportSteps, 0) << "the report closed at once";
    EXPECT_EQ(Display().PendingSteps(), 1u);
}

TEST_F(ExpertiseReportTest, TheContextGroupTitlesAreArial14AndTheNoticesTakeTheInterfaceColour)
{
    Survey(4);
    WorkStage() = 2;
    const platform::ColorRef interfaceColour = GetPaletteColor(-1);
    OnDialog([&](HWND context) {
        for (int id : {11, 12, 13})
        {
            // On this display the font handle points to an object, so face and height can be read
            // from it directly.
            const auto font = reinterpret_cast<platform::HFONT>(
                platform::SendMessage(platform::GetDlgItem(context, id), platform::WM_GETFONT, 0, 0));
            ASSERT_NE(font, nullptr) << id;
            EXPECT_EQ(font->Description().faceName, "Arial") << id;
            EXPECT_EQ(font->Description().height, FontHeightFromPoints(14)) << id;
        }
        for (int id : {11, 12, 13, static_cast<int>(ContextNotice)})
            EXPECT_EQ(StaticTextColour(context, platform::GetDlgItem(context, id)), interfaceColour) << id;
        // A plain title for contrast: its colour is left alone, which shows that the interface
        // colour is given to chosen controls.
        EXPECT_EQ(StaticTextColour(context, platform::GetDlgItem(context, ContextFirstTitle)), StaticColourUntouched);
        // The context dialog is the active window here, so the report behind it is reached through
        // the run state.
        const HWND report = ExpertiseRunState().reportWindow;
        EXPECT_EQ(StaticTextColour(report, platform::GetDlgItem(report, ReportNotice)), interfaceColour);
        Command(context, platform::IDCANCEL);
    });
    RunMethodologicalExpertise(doc);
}

TEST_F(ExpertiseReportTest, ASectionButtonAsksForItsContextAndTransferHandsOverItsFile)
{
    Survey(4);
    WorkStage() = 1;
    RecordingTargets targets;
    ScopedService<TextFileTargets> installed(&targets);
    std::string shown, filePath;
    OnDialog([&](HWND dialog) {
        // The inner step is queued before the button is pressed, because Command does not return
        // until the context dialog it opens has closed.
        OnDialog([&](HWND context) {
            (void)SetComboSelection(context, ContextFirstChoice, 2);
            // Item 1 takes choice 2 and items 2 to 4 choice 0, which gives the stored text "2 0 0
            // 0 ..." checked at the end.
            for (int k = 1; k < 4; k++)
                (void)SetComboSelection(context, ContextFirstChoice + k, 0);
            Command(context, ContextFirstChoice);
            Command(context, platform::IDOK);
        });
        Command(dialog, ReportQuestionnaire);
        shown = Text(dialog, ReportText);
        // The path is copied while the report is open, for the check after the run that the file
        // is gone.
        filePath = ExpertiseRunState().files[0];
        // Control 3 of the transfer dialog leads to AppendToReport, as the single recorded call
        // shows.
        OnDialog([&](HWND transfer) { Command(transfer, 3); });
        Command(dialog, ReportTransfer);
        Command(dialog, ReportClose);
    });
    RunMethodologicalExpertise(doc);
    EXPECT_EQ(shown.find(Heading(0)), 0u) << shown;
    EXPECT_EQ(targets.calls, 1);
    EXPECT_EQ(targets.contents.substr(0, 200), shown.substr(0, 200));
    EXPECT_FALSE(filePath.empty());
    EXPECT_FALSE(std::filesystem::exists(filePath)) << "the section files go with the report";
    EXPECT_EQ(ReadSurveySetting(doc, "contexteenquete"), "2 0 0 0 0 0 0 -1 -1 -1");
}

} // namespace

namespace
{

TEST_F(ExpertiseReportTest, CtrlWithTheContextButtonTogglesTheBuiltInViewer)
{
    Survey(2);
    WorkStage() = 1;
    // The viewer switch outlives a dialog, so it starts from a known state; the second press must
    // bring it back to off.
    ExpertiseViewerOn() = false;
    bool textHidden = false, viewerShown = false, textBack = false, viewerGone = false;
    std::string inViewer, inText;
    OnDialog([&](HWND dialog) {
        inText = Text(dialog, ReportText);
        // The key stays down for both presses and is released before closing, since without it the
        // button would not toggle the viewer.
        platform::SetKeyDown(static_cast<int>(platform::VK_CONTROL), true);
        Command(dialog, ReportContext);
        textHidden = !platform::IsWindowVisible(platform::GetDlgItem(dialog, ReportText));
        viewerShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, ReportViewer));
        inViewer = Text(dialog, ReportViewer);
        Command(dialog, ReportContext);
        platform::SetKeyDown(static_cast<int>(platform::VK_CONTROL), false);
        textBack = platform::IsWindowVisible(platform::GetDlgItem(dialog, ReportText));
        viewerGone = !platform::IsWindowVisible(platform::GetDlgItem(dialog, ReportViewer));
        Command(dialog, ReportClose);
    });
    RunMethodologicalExpertise(doc);
    EXPECT_TRUE(textHidden);
    EXPECT_TRUE(viewerShown);
    EXPECT_EQ(inViewer, inText) << "the section's file in the viewer";
    EXPECT_TRUE(textBack);
    EXPECT_TRUE(viewerGone);
    EXPECT_FALSE(ExpertiseViewerOn());
}

} // namespace

TEST_F(ExpertiseReportTest, TheReportsColumnsStandAtTheDialogsUnitsInTheTextFont)
{
    Survey(4);
    WorkStage() = 0;
    ASSERT_TRUE(WriteSurveySetting(doc, "contexteenquete", "0 0 0 0 0 1 0 0 1 2 "));
    // The shared text font has to exist before the dialog asks for it; DeleteSharedGdi releases it
    // at the end.
    CreateDocumentFonts();
    const platform::HFONT textFont = GetSharedFont(SharedFont::Analysis);
    ASSERT_NE(textFont, nullptr);
    // Misplaced columns are collected instead of failing one by one, so the message can show the
    // first of them and how many there are.
    std::vector<std::string> problems;
    int columns = 0;
    OnDialog([&](HWND dialog) {
        const HWND edit = platform::GetDlgItem(dialog, ReportText);
        EXPECT_EQ(GetDlgItemFont(dialog, ReportText), textFont) << "the program's text font, that of the results";
        platform::Rect client{};
        platform::GetClientRect(edit, &client);
        const std::string text = Text(dialog, ReportText);
        // Where the stops fall, from the line's first character.
        std::vector<int> stops;
        // The stops are given in dialog units, and MapDialogRect turns them into pixels for this
        // dialog's font.
        for (int dlu : {130, 185, 240, 295, 350})
        {
            platform::Rect r{0, 0, dlu, 0};
            (void)platform::MapDialogRect(dialog, &r);
            stops.push_back(r.right);
        }
        const auto at = [edit](std::size_t index) {
            // EM_POSFROMCHAR packs x into the low and y into the high word. Both are read as
            // signed shorts, so a position above or left of the visible area stays negative.
            const auto packed = static_cast<unsigned long>(
                platform::SendMessage(edit, platform::EM_POSFROMCHAR, static_cast<platform::WPARAM>(index), 0));
            return platform::Point{static_cast<short>(packed & 0xFFFF), static_cast<short>((packed >> 16) & 0xFFFF)};
        };
        // The first character after a tab (when a column follows) starts at
        // one of the stops, on the line's first row.
        for (std::size_t start = 0; start < text.size();)
        {
            std::size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            const platform::Point first = at(start);
            // A tab that ends its line starts no column and is left out by the bound on tab + 1.
            for (std::size_t tab = text.find('\t', start); tab != std::string::npos && tab + 1 < end;
                 tab = text.find('\t', tab + 1))
            {
                // In a run of tabs only the last one is followed by a column, so the others are
                // passed over.
                if (text[tab + 1] == '\t')
                    continue;
                ++columns;
                const platform::Point p = at(tab + 1);
                const int x = p.x - first.x;
                // A column may begin up to 8 pixels to the right of its stop, but not to the left
                // of it.
                const bool atStop = std::any_of(stops.begin(), stops.end(), [x](int s) { return x >= s && x <= s + 8; });
                // Three things count as wrong: a column wrapped to another row, one away from the
                // stops, or one starting beyond the visible width.
                if (p.y != first.y || !atStop || p.x >= client.right)
                    problems.push_back(text.substr(start, end - start) + ": x " + std::to_string(x) + ", row " +
                                       std::to_string(p.y - first.y));
            }
            // Steps over the CR LF. On a last line without one, start passes the end of the text
            // and the loop stops.
            start = end + 2;
        }
        Command(dialog, ReportClose);
    });
    RunMethodologicalExpertise(doc);
    // Guards against a text without columns, for which the list of problems would be empty too.
    EXPECT_GT(columns, 3);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? std::string() : problems.front()) << " (" << problems.size()
                                  << " columns off)";
    DeleteSharedGdi();
}
