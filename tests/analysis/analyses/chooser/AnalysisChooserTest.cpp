/*
 * Drives the analysis chooser on a small survey: the chosen variables give a signature, the
 * signature's entry in Analyses.txt gives the suggested keys, and the key at the current choice is
 * started through the action registered for it. Some tests fill the global chooser state and call
 * its functions directly. The others run ChooseAnalysis on a headless display, where a step queued
 * beforehand plays the user and ends the dialog with IDOK or IDCANCEL. Actions, chooser state,
 * survey handlers, generalised settings and the analysis history are all shared by the whole
 * program, so the fixture or the test itself puts back or resets what it changed.
 */
#include "tests/analysis/analyses/numeric/ClassesSurveyFixture.h"

#include "analysis/analyses/chooser/AnalysesFile.h"
#include "analysis/analyses/chooser/AnalysisChooser.h"
#include "analysis/analyses/classify/ClassificationRuns.h"
#include "analysis/analyses/classify/ClassificationWindow.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/draw/Colors.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <fstream>

using namespace quorin;

namespace
{

class AnalysisChooserTest : public ClassesSurveyFixture
{
protected:
    // The base fixture goes first because the Analyses.txt below is written in its folder. The
    // display and the standard controls must be there before a test opens a dialog.
    void SetUp() override
    {
        ClassesSurveyFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        // A copy of the action table taken before the test: tests replace entries by lambdas that
        // capture their own locals, and these must not outlive them.
        savedActions = AnalysisActions();
        TheChooserState() = ChooserState{};
        file = folder + "/Analyses.txt";
        std::ofstream out(file, std::ios::binary);
        // FFN holds a key without an action, to show that such keys are dropped. F lists PLATN
        // before PLAT, to show what a single scale does to them. No analysis has a label or a
        // description here.
        out << "[JEU]\r\nFFN=CROISE INCONNUE CLASSIF\r\nFF=CROISE\r\nF=PLATN PLAT\r\n[ANALYSES]\r\n";
    }
    // The chooser's own globals are restored before the base fixture takes the survey down. Survey
    // handlers are not covered here: a test that opens a window keeps and restores them itself.
    void TearDown() override
    {
        AnalysisActions() = savedActions;
        TheChooserState() = ChooserState{};
        ClassesSurveyFixture::TearDown();
    }
    // Four questions, then six observations once the survey is open: N runs from 0 to 5, A
    // alternates 1 and 2, B cycles through 1, 2 and 3, and S is 2 throughout. The order of the
    // calls fixes the variables' lines in the chooser's list: N at 0, A at 1, B at 2, S at 3.
    void MakeSurvey()
    {
        n = AddQuestion({4, "N"});
        a = AddQuestion({1, "A", "x ; y ;", 2, 0});
        b = AddQuestion({1, "B", "u ; v ; w ;", 3, 0});
        s = AddQuestion({5, "S", "1 ; 2 ; 3 ; 4 ;", 4, 0});
        Open();
        for (int i = 0; i < 6; i++)
            Append({static_cast<double>(i), static_cast<double>(i % 2 + 1), static_cast<double>(i % 3 + 1), 2});
    }

    // Question indices, -1 until MakeSurvey has run.
    int n = -1, a = -1, b = -1, s = -1;
    std::string file;
    std::map<std::string, AnalysisAction> savedActions;
};

} // namespace

// RebuildSuggestions returns the signature and also rewrites the state: it sorts the chosen
// variables, replaces the suggestions and sets the choice.
TEST_F(AnalysisChooserTest, SuggestionsFollowTheOrderedVariablesAndTheBuiltAnalyses)
{
    MakeSurvey();
    InstallChooserActions();
    ChooserState& state = TheChooserState();
    state.chosen = {n, a, b};
    EXPECT_EQ(RebuildSuggestions(doc, state, file), "FFN");
    // Closed variables come before the number, and A and B keep the order they were chosen in.
    EXPECT_EQ(state.chosen, (std::vector<int>{a, b, n}));
    // INCONNUE has no analysis here: not offered.
    EXPECT_EQ(state.suggestions, (std::vector<std::string>{"CROISE", "CLASSIF"}));
    EXPECT_EQ(state.choice, 0);
    state.chosen = {s};
    EXPECT_EQ(RebuildSuggestions(doc, state, file), "F");
    // A single scale has its PLATN shown as PLAT, and the double this makes is kept, so the list
    // still has two lines.
    EXPECT_EQ(state.suggestions, (std::vector<std::string>{"PLAT", "PLAT"}));
    state.chosen = {};
    EXPECT_EQ(RebuildSuggestions(doc, state, file), "");
    EXPECT_TRUE(state.suggestions.empty());
    // With nothing chosen there is no suggestion for the choice to point at, and 0 says that
    // nothing was started.
    EXPECT_EQ(StartChosenAnalysis(doc, state), 0);
}

// The function returns the pair's index in the survey's list, or -1 with a message when it can't
// add one.
TEST_F(AnalysisChooserTest, CrossPairsAreFoundTurnedOrAdded)
{
    MakeSurvey();
    // The pair is stored as B by A but asked for as A by B: it is turned in place, so the index
    // stays 0 and the list does not grow. A by S matches neither way round and is appended at 1.
    doc.questionnaire.crossTables = {{b, a, 0}};
    std::string message;
    EXPECT_EQ(FindOrAddCrossPair(doc, a, b, &message), 0);
    ASSERT_EQ(doc.questionnaire.crossTables.size(), 1u);
    EXPECT_EQ(doc.questionnaire.crossTables[0].Variable1, a);
    EXPECT_EQ(doc.questionnaire.crossTables[0].Variable2, b);
    EXPECT_EQ(FindOrAddCrossPair(doc, a, s, &message), 1);
    // A full list refuses instead of replacing its last pair.
    doc.questionnaire.crossTables.assign(500, CrossTableRecord{n, n, 0});
    // The 500 pairs are all N by N, so A by B is not among them and would have to be added.
    EXPECT_EQ(FindOrAddCrossPair(doc, a, b, &message), -1);
    EXPECT_EQ(message, "Le nombre de tris crois\xE9s est limit\xE9.");
    EXPECT_EQ(doc.questionnaire.crossTables.back().Variable1, n);
}

// The pivot is a position in the chosen list, not a question index. It changes places with the
// first variable and the others stay put: {a, b, n} with pivot 2 gives {n, b, a}, where a shift
// would have given {n, a, b}.
TEST_F(AnalysisChooserTest, ThePivotGoesFirst)
{
    MakeSurvey();
    std::vector<int> started;
    // Stands in for the real analysis, to catch the order in which the variables are handed over.
    AnalysisActions()["REGMUL"] = [&started](SurveyDocument&, const std::vector<int>& v)
    {
        started = v;
        return 1;
    };
    ChooserState& state = TheChooserState();
    state.chosen = {a, b, n};
    state.suggestions = {"REGMUL"};
    state.choice = 0;
    state.pivot = 2;
    EXPECT_EQ(StartChosenAnalysis(doc, state), 1);
    EXPECT_EQ(started, (std::vector<int>{n, b, a}));
}

// Goes through the dialog's own messages: select two lines, add them, read the signature, then
// validate.
TEST_F(AnalysisChooserTest, DialogMovesVariablesAndStartsTheChosenAnalysis)
{
    MakeSurvey();
    std::vector<int> started;
    AnalysisActions()["CROISE"] = [&started](SurveyDocument&, const std::vector<int>& v)
    {
        started = v;
        return 1;
    };
    std::string signature;
    int radios = 0;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Queued before ChooseAnalysis is called, since that call returns only once the dialog has
    // ended. The step fills the locals it captures, and they are checked afterwards.
    display.QueueStep(
        [&]
        {
            platform::HWND dialog = platform::GetActiveWindow();
            (void)SelectListItems(dialog, ChooserVariables, 1, true); // A
            (void)SelectListItems(dialog, ChooserVariables, 2, true); // B
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, ChooserAdd, 0);
            (void)GetDlgItemString(dialog, ChooserSignature, &signature, 64);
            // Six radios exist, one for each suggestion that can be shown, and the unused ones are
            // hidden. FF lists only CROISE, so a single one is visible.
            for (int r = 0; r < 6; r++)
                radios += platform::IsWindowVisible(platform::GetDlgItem(dialog, ChooserFirstRadio + r)) ? 1 : 0;
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
    ChooserState& state = TheChooserState();
    // The 1 means that IDOK started the analysis; a cancelled dialog gives 0.
    EXPECT_EQ(ChooseAnalysis(file), 1);
    EXPECT_EQ(state.chosen, (std::vector<int>{a, b}));
    EXPECT_EQ(signature, "FF");
    EXPECT_EQ(radios, 1);
    EXPECT_EQ(started, (std::vector<int>{a, b}));
}

// Adding every line at once, by the index -1, is refused as a whole: a message appears and none of
// the 256 variables is taken.
TEST_F(AnalysisChooserTest, TooManyVariablesAreRefused)
{
    for (int i = 0; i < 256; i++)
        AddQuestion({1, "Q", "x ; y ;", 2, 0});
    Open();
    std::string message;
    std::size_t chosenAfter = 0;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep(
        [&]
        {
            platform::HWND dialog = platform::GetActiveWindow();
            (void)SelectListItems(dialog, ChooserVariables, -1, true);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, ChooserAdd, 0);
            (void)GetDlgItemString(dialog, ChooserMessage, &message, 128);
            // Read while the dialog is still up, so that the count is that of the refusal and not
            // of the closing.
            chosenAfter = TheChooserState().chosen.size();
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
        });
    EXPECT_EQ(ChooseAnalysis(file), 0);
    // The literal is cut in two because the e that follows would be read as one more digit of the
    // hexadecimal escape.
    EXPECT_EQ(message, "Il y a trop de variables s\xE9lectionn\xE9"
                       "es");
    EXPECT_EQ(chosenAfter, 0u);
}

// No step is queued: the classification window must open straight from the chosen variables, which
// become its criteria.
TEST_F(AnalysisChooserTest, ClassificationStartsOnTheChosenVariablesWithoutItsDialog)
{
    MakeSurvey();
    InstallChooserActions();
    // Kept because the fixture restores only the actions and the chooser state. It is put back
    // once the window is closed.
    const SurveyOperations savedSurvey = Handlers().survey;
    ChooserState& state = TheChooserState();
    state.chosen = {n, a};
    state.suggestions = {"CLASSIF"};
    state.choice = 0;
    EXPECT_EQ(StartChosenAnalysis(doc, state), 1);
    ASSERT_NE(ClassificationWindow(), nullptr);
    EXPECT_EQ(TheClassificationSettings().criteria, (std::vector<int>{n, a}));
    CloseClassificationWindow();
    Handlers().survey = savedSurvey;
}

// Counts the lines offered after each change of filter. The selection message is sent by hand,
// after the combo's line has been set, to make the dialog refill its list.
TEST_F(AnalysisChooserTest, TheTypeFilterNarrowsTheVariablesOffered)
{
    MakeSurvey();
    std::vector<int> counts;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep(
        [&]
        {
            platform::HWND dialog = platform::GetActiveWindow();
            counts.push_back(GetListCount(dialog, ChooserVariables));
            // "Variables fermées" (closed and scales), then "Echelles", then all again.
            for (int line : {1, 2, 0})
            {
                (void)SetComboSelection(dialog, ChooserTypeFilter, line);
                (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                            platform::MAKEWPARAM(ChooserTypeFilter, platform::CBN_SELCHANGE), 0);
                counts.push_back(GetListCount(dialog, ChooserVariables));
            }
            // Under "Echelles" the only line is S: choosing it leaves nothing offered.
            (void)SetComboSelection(dialog, ChooserTypeFilter, 2);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                        platform::MAKEWPARAM(ChooserTypeFilter, platform::CBN_SELCHANGE), 0);
            (void)SelectListItems(dialog, ChooserVariables, 0, true);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, ChooserAdd, 0);
            // S has left the list for the chosen variables, and the filter lets no other variable
            // through.
            counts.push_back(GetListCount(dialog, ChooserVariables));
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
        });
    EXPECT_EQ(ChooseAnalysis(file), 0);
    // In order: all four variables, then A, B and S, then S alone, then all four again, then none
    // once S is chosen.
    EXPECT_EQ(counts, (std::vector<int>{4, 3, 1, 4, 0}));
    // Cancelling starts nothing, but the variables added in the dialog stay in the state.
    EXPECT_EQ(TheChooserState().chosen, (std::vector<int>{s}));
}

// Each key opens the same generalised window, with its own type filter and with or without a
// crossing.
TEST_F(AnalysisChooserTest, GeneralisedKeysOpenTheTableOnTheirVariables)
{
    MakeSurvey();
    InstallChooserActions();
    const SurveyOperations savedSurvey = Handlers().survey;
    struct Case
    {
        const char* key;
        std::vector<int> chosen;
        std::vector<int> tableOn;
        bool crossed;
        int filter;
    };
    // A crossed key takes the first chosen variable as the crossing question and leaves it out of
    // the table: {a, n} under DATE_C gives a table on n crossed by a. The other keys keep the
    // whole choice.
    const Case cases[] = {{"CODE", {n}, {n}, false, 64},
                          {"DATE_C", {a, n}, {n}, true, 128},
                          {"GENERALISE", {a, b, n}, {a, b, n}, false, 255}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(IsAnalysisAvailable(c.key));
        ChooserState& state = TheChooserState();
        state.chosen = c.chosen;
        state.suggestions = {c.key};
        state.choice = 0;
        EXPECT_EQ(StartChosenAnalysis(doc, state), 1);
        EXPECT_NE(GeneralisedWindow(), nullptr);
        EXPECT_EQ(Generalised().chosen, c.tableOn);
        EXPECT_EQ(Generalised().crossOn, c.crossed);
        EXPECT_EQ(Generalised().typeFilter, c.filter);
        if (c.crossed)
        {
            EXPECT_EQ(Generalised().crossQuestion, a);
        }
        // Closed on each turn, so that the next case's check for a window can't pass on the one
        // left by the case before.
        CloseGeneralisedWindow();
    }
    // The settings are global and still hold the last case's choice and filter.
    Generalised() = GeneralisedSettings{};
    Handlers().survey = savedSurvey;
}

// Every analysis the chooser may suggest is started; the stored ones are
// recorded in the survey's analyses with the chosen variables in their roles
// and opened from there.
TEST_F(AnalysisChooserTest, EveryAnalysisOfTheTableIsStartedAndStoredOnesAreRecordedInTheirRoles)
{
    MakeSurvey();
    InstallChooserActions();
    for (const char* key : {"PLAT", "PLATO", "CROISE", "MOYCROISEE", "CARACT", "ANOVA", "ACPM", "AFCM", "REGMUL",
                            "DEUXCRIT", "ACCOLE", "RECAP", "JUXTAPOSE", "CODE", "DATE", "TEXTE", "CODE_C", "DATE_C",
                            "TEXTE_C", "GENERALISE", "GRAPHE", "LISTO", "CLASSIF", "CLASSE", "ANALEX", "PANLEX"})
        EXPECT_TRUE(IsAnalysisAvailable(key)) << key;
    // The analysis type expected in the history, and the variables expected in each of its two
    // lists.
    struct Case
    {
        const char* key;
        int type;
        std::vector<int> first, second;
    };
    // The same three variables are chosen each time, with A as the pivot. MOYCROISEE and JUXTAPOSE
    // set the pivot against the others, so A is alone in the first list; the rest put all three in
    // the first.
    const Case cases[] = {
        {"ACCOLE", 4, {a, b, n}, {}},
        {"RECAP", 13, {a, b, n}, {}},
        {"MOYCROISEE", 3, {a}, {b, n}},
        {"JUXTAPOSE", 5, {a}, {b, n}},
        {"ANOVA", 20, {a, b, n}, {}},
    };
    SurveyAnalysisHistory& history = TheAnalysisHistory();
    // Starts empty, so that a current entry can come only from the analyses started below.
    history.Clear();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.key);
        ChooserState& state = TheChooserState();
        state.chosen = {a, b, n};
        state.suggestions = {k.key};
        state.choice = 0;
        state.pivot = 0;
        (void)StartChosenAnalysis(doc, state);
        // The view and its window are closed before the next analysis is started; the history
        // entry is still there to be read.
        CloseActiveView();
        CloseAnalysisWindow();
        const int at = history.Current();
        ASSERT_GE(at, 0);
        const AnalysisHistoryEntry entry = history.Entry(at);
        EXPECT_EQ(entry.Type(), k.type);
        std::vector<int> first, second;
        for (int i = 0; i < entry.FirstCount(); i++)
            first.push_back(entry.First(i));
        for (int i = 0; i < entry.SecondCount(); i++)
            second.push_back(entry.Second(i));
        EXPECT_EQ(first, k.first);
        EXPECT_EQ(second, k.second);
    }
    history.Clear();
}

// The chosen analysis's description is in the interface colour; the other
// texts keep theirs.
TEST_F(AnalysisChooserTest, TheDescriptionIsInTheInterfaceColour)
{
    MakeSurvey();
    // Asks the dialog for a control's colours as the system would before painting it. The device
    // context starts with a marker colour: getting it back means the dialog left that text alone,
    // either by returning 0 or by not setting a colour.
    const auto colourOf = [](platform::HWND dialog, int id) {
        auto dc = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(2, 2));
        dc->SetTextColor(0x123456);
        const platform::LRESULT coloured =
            platform::SendMessage(dialog, platform::WM_CTLCOLORSTATIC, reinterpret_cast<platform::WPARAM>(dc.get()),
                                  reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(dialog, id)));
        return coloured != 0 ? dc->GetTextColor() : platform::ColorRef{0x123456};
    };
    platform::ColorRef description = 0, message = 0;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The colours are asked for inside the step because the controls exist only while the dialog
    // is open.
    display.QueueStep(
        [&]
        {
            platform::HWND dialog = platform::GetActiveWindow();
            description = colourOf(dialog, ChooserDescription);
            message = colourOf(dialog, ChooserSignature);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
        });
    EXPECT_EQ(ChooseAnalysis(file), 0);
    EXPECT_EQ(description, GetPaletteColor(-1));
    EXPECT_EQ(message, platform::ColorRef{0x123456});
}
