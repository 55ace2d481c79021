/*
 * Tests the home panel on two levels: functions that turn survey facts into texts and button
 * states are called directly, and the real dialog is opened to check captions, visibility, colours
 * and commands. Facts, work stage, languages and handlers are global, and the panel reads them
 * when it opens or is refreshed. Most tests therefore set them first, then call OpenPanel, and
 * call RefreshHomePanel after a later change. Commands are sent through OnHomePanelCommand and
 * observed through handlers that record what they receive.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/panels/HomePanel.h"
#include "analysis/shell/panels/PanelRoutines.h"
#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/LanguageList.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/image/Bitmap.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"

#include <cmath>
#include <filesystem>
#include <memory>

using namespace quorin;

namespace
{

// Accented literals in this source are UTF-8, while the panel's texts use one byte per accented
// letter, such as \xE9. Expected texts pass through here before they are compared.
std::string Cp(const char* utf8) { return FrenchText(utf8); }

class HomePanelTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        // These globals outlive a test, so each is put back to its default. A survey or handler
        // left behind would enable buttons that the tests expect greyed.
        ResetCustomisedMode();
        SurveyFacts() = SurveyFactsRecord{};
        Handlers() = ShellHandlers{};
        HomePanelServices() = HomePanelHooks{};
        HomePanelData() = HomePanelState{};
        WorkStage() = -1;
        Languages().screenLanguage = 0;
        // Replaces the real keyboard test: any key asked for counts as held when ctrlHeld is true.
        // The member is read at each call, so a test may change it at any time before the panel
        // asks.
        PanelKeyTest() = [this](int) { return ctrlHeld; };
    }
    void TearDown() override
    {
        // The panel is destroyed while the key test and the handlers it may use are still
        // installed.
        if (panel != nullptr)
            platform::DestroyWindow(panel);
        // The function holds this fixture's address and must not outlive it.
        PanelKeyTest() = nullptr;
        Handlers() = ShellHandlers{};
        WorkStage() = -1;
        ResetCustomisedMode();
        HeadlessShellFixture::TearDown();
    }
    void OpenPanel()
    {
        panel = CreateModelessDialog(HomePanelTemplate, HomePanelProc);
        // A failed assertion leaves only this function, not the test that called it.
        ASSERT_NE(panel, nullptr);
    }
    std::string Text(int id)
    {
        // At most 512 characters are asked for, ample for the captions read here.
        std::string text;
        (void)GetDlgItemString(panel, id, &text, 512);
        return text;
    }
    bool Shown(int id)
    {
        const platform::HWND item = platform::GetDlgItem(panel, id);
        // A control that does not exist counts as not shown, so a wrong id cannot pass as visible.
        return item != nullptr && platform::IsWindowVisible(item);
    }

    platform::HWND panel = nullptr;
    bool ctrlHeld = false;
};

TEST_F(HomePanelTest, TheSummaryCountsQuestionsAndAnswersWithTheirWords)
{
    struct Case
    {
        int questions, hidden, observations, unitKind;
        const char* expected;
    };
    // Plurals start at 2, so both 0 and 1 take the singular. Unit kind 0 speaks of questions and
    // answers, and the other kinds say variables and name their own unit. The hidden count appears
    // only when it is not 0. The literal is split after \xE9 because the following "e" would be
    // read as part of the hexadecimal escape.
    const Case cases[] = {
        {1, 0, 0, 0, "1 question - 0 r\xE9ponse\r\n"},
        {45, 3, 120, 0, "45 questions (3 cach\xE9" "es) - 120 r\xE9ponses\r\n"},
        {2, 0, 1, 1, "2 variables - 1 observation\r\n"},
        {0, 0, 5, 2, "0 variable - 5 fragments\r\n"},
        {3, 0, 2, 4, "3 variables - 2 images\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // A fresh record for each case leaves the questionnaire path empty, and the expected text
        // then has no second line.
        SurveyFactsRecord facts;
        facts.questionCount = c.questions;
        facts.hiddenQuestionCount = c.hidden;
        facts.observationCount = c.observations;
        facts.unitKind = c.unitKind;
        EXPECT_EQ(FormatSurveySummary(facts), c.expected);
    }
}

TEST_F(HomePanelTest, TheSecondSummaryLineGivesNameFolderAndKilobytes)
{
    // Two of the survey's files exist with known sizes. The third is missing on purpose and enters
    // the sum with its length of -1.
    const std::string que = WriteFile("etudes/enquete.que", std::string(3000, 'q'));
    WriteFile("etudes/enquete.rep", std::string(2000, 'r'));
    SurveyFactsRecord facts;
    facts.questionnairePath = que;
    facts.questionCount = 2;
    const std::string summary = FormatSurveySummary(facts);
    // The second line starts after the first line break, which is two characters long.
    const std::size_t second = summary.find("\r\n") + 2;
    // (3000 + 2000 - 1 for the missing .ouv + 1024) / 1024 = 5.
    EXPECT_EQ(summary.substr(summary.size() - 7), ", 5Ko\r\n");
    // The name stands without its .que extension, and the folder follows in the bracket.
    EXPECT_EQ(summary.compare(second, 9, "enquete ("), 0);
}

TEST_F(HomePanelTest, AnUnknownUnitKindHasNoWordForAnswers)
{
    // The starting word shows that a failed call leaves the caller's text alone.
    std::string word = "before";
    EXPECT_FALSE(GetUnitWord(3, true, 2, &word));
    EXPECT_EQ(word, "before");
    // With false the word for questions is asked for, which exists for unit kind 3 too.
    EXPECT_TRUE(GetUnitWord(3, false, 2, &word));
    EXPECT_EQ(word, "variables");
}

TEST_F(HomePanelTest, TitlesOfFortyCharactersTakeTheSmallerFontAndAnEmptyTitleShowsTheName)
{
    // The limit is inclusive: 40 characters already take the smaller font, 39 do not.
    EXPECT_TRUE(UsesSmallTitleFont(std::string(40, 'T')));
    EXPECT_FALSE(UsesSmallTitleFont(std::string(39, 'T')));
    SurveyFactsRecord facts;
    // With an empty title the name comes from the path, without folder and extension. A title set
    // below takes precedence although the path is still there.
    facts.questionnairePath = "/data/etudes/satisfaction.que";
    EXPECT_EQ(GetSurveyTitleText(facts), "satisfaction");
    facts.title = "Enqu\xEAte clients";
    EXPECT_EQ(GetSurveyTitleText(facts), "Enqu\xEAte clients");
    // Stratum 0 means that no stratum is chosen, and the line is then empty.
    facts.currentStratum = 0;
    EXPECT_EQ(FormatStratumLine(facts), "");
    facts.currentStratum = 2;
    facts.stratumName = "Hommes";
    facts.stratumObservationCount = 42;
    EXPECT_EQ(FormatStratumLine(facts), "Strate : Hommes, 42 obs.");
}

TEST_F(HomePanelTest, StageButtonsFollowTheirConditions)
{
    // The button states are computed from inputs and facts alone, so no window is needed here.
    SurveyFactsRecord facts;
    facts.questionCount = 5;
    facts.observationCount = 0;
    facts.selectedObservationCount = 0;
    HomeButtonInputs inputs;
    inputs.stage = 1;
    auto buttons = HomeStageButtons(inputs, facts);
    // The position in the list follows the control ids: entry 0 is 2001 and entry 3 is 2004.
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_EQ(buttons[0].text, "Saisie rapide");
    EXPECT_TRUE(buttons[0].enabled);
    EXPECT_FALSE(buttons[1].enabled); // no observation to modify
    EXPECT_FALSE(buttons[3].shown);   // 2004 is always hidden
    EXPECT_FALSE(buttons[4].shown);   // no review file
    // The facts are unchanged, but stage 2 looks at the selected observations where stage 1 looked
    // at those entered.
    inputs.stage = 2;
    buttons = HomeStageButtons(inputs, facts);
    EXPECT_FALSE(buttons[0].enabled); // the selection is empty
    EXPECT_FALSE(buttons[2].enabled);
    EXPECT_TRUE(buttons[5].enabled);
    // The customised mode hides buttons rather than greying them: of stage 1, the first and last
    // go and the third stays.
    inputs.customised = true;
    inputs.stage = 1;
    buttons = HomeStageButtons(inputs, facts);
    EXPECT_FALSE(buttons[0].shown);
    EXPECT_FALSE(buttons[5].shown);
    EXPECT_TRUE(buttons[2].shown);
}

TEST_F(HomePanelTest, ThePublishButtonShowsOnlyWithCtrlAndTheFrenchScreen)
{
    SurveyFactsRecord facts;
    facts.questionCount = 1;
    struct Case
    {
        bool ctrl, french, shown;
    };
    // Both conditions are needed. Taking away either one from the first case is enough to hide the
    // button.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}})
    {
        HomeButtonInputs inputs;
        inputs.stage = 0;
        inputs.ctrlHeld = c.ctrl;
        inputs.frenchScreen = c.french;
        // Entry 2 of stage 0 is the publish button.
        EXPECT_EQ(HomeStageButtons(inputs, facts)[2].shown, c.shown) << c.ctrl << c.french;
    }
}

TEST_F(HomePanelTest, TheRefreshFillsThePanelAndMarksTheCurrentTab)
{
    // A reference to the global record, so that a change made after the panel is open is seen by
    // the next refresh.
    SurveyFactsRecord& facts = SurveyFacts();
    facts.open = true;
    facts.formatVersion = 5100;
    facts.questionCount = 45;
    facts.hiddenQuestionCount = 3;
    facts.observationCount = 120;
    facts.selectedObservationCount = 120;
    facts.title = std::string(40, 'A');
    WorkStage() = 2;
    ctrlHeld = true;
    // Opening already fills the panel, which is why the facts, stage and held key are set before
    // this line.
    OpenPanel();
    // The comparison stops after the first 30 characters, counted with one byte for the accented
    // letter.
    EXPECT_EQ(Text(1006).substr(0, 30), Cp("45 questions (3 cachées) - 120"));
    EXPECT_TRUE(HomePanelData().smallTitleFont);
    // Only the major version is shown: 5100 gives "V5".
    EXPECT_EQ(Text(1005), "V5");
    // The current tab is marked by "#1" at the end of its caption. Stage 2 belongs to tab 4002,
    // and the other tabs must not carry the mark.
    EXPECT_EQ(Text(4002).substr(Text(4002).size() - 2), "#1");
    EXPECT_EQ(Text(4000).find('\n'), std::string::npos);
    EXPECT_EQ(Text(4000).find("#1"), std::string::npos);
    EXPECT_EQ(Text(2001), Cp("Dépouillement automatique"));
    EXPECT_TRUE(Shown(4001));
    EXPECT_FALSE(Shown(5002));
    // A library keeps only the first tab. The two others disappear at the next refresh, not when
    // the flag changes.
    facts.isLibrary = true;
    RefreshHomePanel(panel, 1);
    EXPECT_FALSE(Shown(4001));
    EXPECT_FALSE(Shown(4002));
    EXPECT_TRUE(Shown(4000));
}

// The stage tabs read "Analyse" over "des résultats": their line break is a
// carriage return, which the refresh keeps and the stage painter splits on.
TEST_F(HomePanelTest, TheStageTabsKeepTheirLineBreakAndDrawOnTwoLines)
{
    // The tab captions are read from the opened panel itself, so this covers the refresh and the
    // label reader together.
    SurveyFacts().open = true;
    WorkStage() = 0;
    OpenPanel();
    const std::pair<int, const char*> tabs[] = {
        {4000, "Elaboration"}, {4001, "Saisie"}, {4002, "Analyse"}};
    for (const auto& [id, first] : tabs)
    {
        SCOPED_TRACE(id);
        const std::string text = Text(id);
        ASSERT_FALSE(text.empty());
        // The caption goes through the reader for the stage painter, which splits it at the line
        // break into the two lines to draw.
        const LookLabel label = ReadLookLabel(LookPainter::Stage, text);
        EXPECT_TRUE(label.twoLines) << text;
        EXPECT_EQ(label.first, first);
        EXPECT_FALSE(label.second.empty());
        EXPECT_EQ(label.first.find(label.second), std::string::npos) << "the words do not run together";
    }
}

// Gives the relative luminance of a colour, from 0 for black to 1 for white. Each channel is first
// made linear, then weighted: the three weights add up to 1, with green counting most. The alpha
// byte is ignored.
double Luminance(std::uint32_t argb)
{
    // The mask keeps the lowest byte, so callers only shift the wanted channel down. Dark values
    // up to 0.03928 use the straight part of the curve and the others the power part.
    auto channel = [](std::uint32_t value) {
        const double c = static_cast<double>(value & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

// "Fermer", "Quitter" and the links take white idle text in the standard
// look: the panel's background gives them a ground white reads on.
TEST_F(HomePanelTest, TheWhiteLabelledButtonsStandOnADarkGround)
{
    SurveyFacts().open = true;
    SurveyFacts().questionCount = 9;
    WorkStage() = 2;
    OpenPanel();
    (void)platform::ShowWindow(panel, platform::SW_SHOW);
    // The whole panel is drawn once, and each button is then looked up in this one picture.
    const std::shared_ptr<platform::Bitmap> image = platform::RenderWindowImage(panel);
    ASSERT_NE(image, nullptr);
    for (const int id : {5003, 5004, 3009})
    {
        SCOPED_TRACE(id);
        const platform::HWND button = platform::GetDlgItem(panel, id);
        ASSERT_NE(button, nullptr);
        platform::Rect r{};
        platform::GetWindowRect(button, &r);
        // Window rectangles are in screen coordinates, so the corner is moved to the panel's own
        // before pixels are read.
        platform::Point corner{r.left, r.top};
        platform::ScreenToClient(panel, &corner);
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        ASSERT_GT(width, 4);
        // The added 1 allows a button to touch the edge of the picture exactly. Beyond it, the
        // pixel reads below would leave the picture.
        ASSERT_LT(corner.x + width, image->Width() + 1);
        ASSERT_LT(corner.y + height, image->Height() + 1);
        // One pixel in from the corner lies beside the label, so it gives the ground colour. A
        // contrast of 3 with white needs a luminance of at most 0.30, since 1.05 / 0.35 = 3.
        const std::uint32_t ground = image->GetPixel(corner.x + 1, corner.y + 1);
        // White against the ground: at least the 3:1 of large text.
        EXPECT_GE((1.0 + 0.05) / (Luminance(ground) + 0.05), 3.0) << std::hex << ground;
        // Counts the nearly white pixels over the whole button. A dark ground alone would satisfy
        // the contrast check even if no label had been drawn.
        int light = 0;
        for (int y = corner.y; y < corner.y + height; ++y)
            for (int x = corner.x; x < corner.x + width; ++x)
                light += Luminance(image->GetPixel(x, y)) > 0.8 ? 1 : 0;
        EXPECT_GT(light, 0) << "the label is drawn in the look's light idle colour";
    }
}

// Without the companion bridge the dashboards and the spreadsheet lead
// nowhere, nor "Etudier les textes" before the stage carries it out: greyed.
TEST_F(HomePanelTest, EntriesThatLeadNowhereAreGreyed)
{
    // A precondition: a bridge left loaded by another test would enable the companion entries and
    // spoil the checks below.
    ASSERT_EQ(IsCompanionBridgeLoaded(), 0);
    SurveyFactsRecord& facts = SurveyFacts();
    facts.open = true;
    facts.questionCount = 9;
    facts.observationCount = 12;
    facts.selectedObservationCount = 12;
    WorkStage() = 2;
    auto enabled = [this](int id) {
        const platform::HWND item = platform::GetDlgItem(panel, id);
        // The lambda reads the panel member when it is called, so it may be defined before the
        // panel is opened. A missing control counts as not enabled.
        return item != nullptr && platform::IsWindowEnabled(item);
    };
    OpenPanel();
    EXPECT_TRUE(enabled(2001)) << "Dépouillement automatique";
    EXPECT_TRUE(enabled(2002)) << "the analysis chooser exists";
    EXPECT_FALSE(enabled(2003));
    EXPECT_FALSE(enabled(7001));
    EXPECT_FALSE(enabled(2101));
    // A handler for command 53 gives button 2003 somewhere to lead. The button changes only with
    // the refresh on the next line.
    Handlers().analysis.commands[53] = [](int) { return 1; };
    RefreshHomePanel(panel, 1);
    EXPECT_TRUE(enabled(2003));
}

// A companion library that gives the tables but not the stages (the
// formula library gives neither): only the spreadsheet is offered.
TEST_F(HomePanelTest, TheCompanionEntriesAreOfferedOnlyWhenTheLibraryExportsThem)
{
    // The library is placed under Modules in a program folder of the test's own, and that folder
    // must be set before the bridge is loaded.
    const std::string program = Path("program");
    std::filesystem::create_directories(program + "/Modules");
    std::filesystem::copy_file(TEST_BRIDGE_LIBRARY, program + "/Modules/talvek.so",
                               std::filesystem::copy_options::overwrite_existing);
    platform::SetProgramFolder(program);
    ASSERT_EQ(LoadCompanionBridge(), 1);
    // The two preconditions describe the test library: it exports the tables and lacks the stages.
    // The panel has to tell the two apart although the bridge as a whole is loaded.
    ASSERT_EQ(IsCompanionEntryBound("Quorin2TalvekTables"), 1);
    ASSERT_EQ(IsCompanionEntryBound("Quorin2TalvekStages"), 0);
    SurveyFacts().open = true;
    SurveyFacts().questionCount = 9;
    WorkStage() = 1;
    OpenPanel();
    const auto enabled = [this](int id) {
        const platform::HWND item = platform::GetDlgItem(panel, id);
        return item != nullptr && platform::IsWindowEnabled(item);
    };
    EXPECT_TRUE(enabled(2101)) << "the spreadsheet through the library's tables";
    EXPECT_FALSE(enabled(7001)) << "no stages in this library";
    // The loaded bridge and the program folder belong to the process. Leaving them would break
    // tests that start without a companion.
    UnloadCompanionBridge();
    platform::SetProgramFolder("");
}

TEST_F(HomePanelTest, DoubleClickingTheEntryTabRunsManagementOrQuickEntry)
{
    int entryCommand = 0;
    int managed = 0;
    Handlers().entry.command = [&entryCommand](int command) {
        entryCommand = command;
        return 1;
    };
    HomePanelServices().observationManagement = [&managed] { ++managed; };
    SurveyFacts().questionCount = 3;
    WorkStage() = 1;
    // The command depends on whether observations exist: with 7 the double click leads to managing
    // them, and with 0 to quick entry.
    for (const int observations : {7, 0})
    {
        SurveyFacts().observationCount = observations;
        EXPECT_EQ(HomeTabDoubleClickCommand(1, SurveyFacts()), observations > 0 ? 2003 : 2001);
    }
    OpenPanel();
    SurveyFacts().observationCount = 7;
    OnHomePanelCommand(panel, 4001, platform::BN_CLICKED); // a single click on the current stage: nothing
    OnHomePanelCommand(panel, 2003, platform::BN_CLICKED);
    // One call in total also proves that the click on the current tab, just before, started
    // nothing.
    EXPECT_EQ(managed, 1);
    SurveyFacts().observationCount = 0;
    OnHomePanelCommand(panel, 2001, platform::BN_CLICKED);
    // Button 2001 reaches the entry stage as its command 42.
    EXPECT_EQ(entryCommand, 42);
}

TEST_F(HomePanelTest, ClickingAnotherTabSwitchesTheStage)
{
    // The starting pair is no valid stage, so an uncalled handler cannot look like a switch.
    std::pair<int, int> switched{-9, -9};
    // The handler also sets the work stage, as the panel leaves that to it. The caption check at
    // the end depends on this.
    Handlers().survey.switchStage = [&switched](int from, int to) {
        switched = {from, to};
        WorkStage() = to;
        return 1;
    };
    WorkStage() = 0;
    OpenPanel();
    OnHomePanelCommand(panel, 4002, platform::BN_CLICKED);
    // Tab 4002 asks for stage 2, and the stage being left is passed along with it.
    EXPECT_EQ(switched, std::make_pair(0, 2));
    // The mark has moved to the clicked tab, so the panel was refreshed after the switch.
    EXPECT_EQ(Text(4002).substr(Text(4002).size() - 2), "#1");
}

TEST_F(HomePanelTest, StudyingTextsWithoutOpenQuestionsSaysSo)
{
    int analysisCommand = 0;
    // The analysis stage's feature table takes the command as the menus' dispatch does.
    Handlers().analysis.commands[53] = [&analysisCommand](int command) {
        analysisCommand = command;
        return 1;
    };
    WorkStage() = 2;
    OpenPanel();
    // The command has a handler, so the missing text questions are the only reason for stopping
    // here.
    OnHomePanelCommand(panel, 2003, platform::BN_CLICKED);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(platform::GetMessageBoxLog()[0].text, Cp("Il n'y a pas de questions ouvertes dans l'enquête."));
    EXPECT_EQ(analysisCommand, 0);
    // One text question is enough. The panel is not refreshed in between, so the command must look
    // at the facts anew when it is clicked.
    SurveyFacts().textQuestions.push_back({4, "Pourquoi ?", 3});
    OnHomePanelCommand(panel, 2003, platform::BN_CLICKED);
    // The same click now passes the check and reaches the handler with command 53.
    EXPECT_EQ(analysisCommand, 53);
}

TEST_F(HomePanelTest, TheLanguageListShowsOnlyWithALanguagesFile)
{
    Languages().listFileFound = false;
    OpenPanel();
    EXPECT_FALSE(Shown(6001));
    EXPECT_FALSE(Shown(2105));
    // OpenPanel overwrites the handle, so the first panel has to be destroyed here or TearDown
    // could no longer reach it.
    platform::DestroyWindow(panel);
    Languages().listFileFound = true;
    Languages().screenLanguage = 1;
    OpenPanel();
    // The flag is global and is cleared as soon as the panel has been filled. The controls keep
    // the state they were given at opening.
    Languages().listFileFound = false;
    EXPECT_TRUE(Shown(6001));
    EXPECT_TRUE(Shown(2105));
    // Every language, then the entry for the others; the screen language selected.
    EXPECT_EQ(LanguageCount() + 1, GetComboCount(panel, 6001));
    // Entries start with the language's code and a dash, and the first is French.
    std::string first;
    GetComboItemText(panel, 6001, 0, &first);
    EXPECT_EQ("FR - ", first.substr(0, 5));
    EXPECT_EQ(1, GetComboSelection(panel, 6001));
}

TEST_F(HomePanelTest, ChoosingInTheLanguageListChangesTheScreenLanguageAtOnce)
{
    Languages().listFileFound = true;
    OpenPanel();
    int panelsShown = 0;
    // Installed after the opening, so only a call caused by the choice is counted.
    Handlers().survey.showSidePanel = [&panelsShown] { panelsShown++; };
    // The fixture sets screen language 0, which the list shows as its first entry.
    ASSERT_EQ(0, GetComboSelection(panel, 6001));
    (void)SetComboSelection(panel, 6001, 2);
    // Setting the selection from code sends no notification, so the one a user's choice would send
    // is passed on by hand.
    OnHomePanelCommand(panel, 6001, platform::CBN_SELCHANGE);
    // The results are copied before the globals go back to French, so the checks can come after
    // the clean-up and a failure leaves no other language behind.
    const int chosen = Languages().screenLanguage;
    const std::string code = ScreenLanguageCode();
    Languages().screenLanguage = 0;
    ScreenLanguageCode() = "FR";
    Languages().listFileFound = false;
    EXPECT_EQ(2, chosen);
    EXPECT_EQ("DE", code);
    // The choice is also written to the settings file, under the language's code and not its
    // position in the list.
    EXPECT_EQ("DE", ReadIniString("QUORIN", "LANGUEECRAN", "", QuorinIni()));
    EXPECT_EQ(1, panelsShown);
}

} // namespace

namespace
{

// The hand-over to the companion's tables: closed, handed over with the
// questionnaire and the stratum, opened again; a refused close stops it.
TEST_F(HomePanelTest, TheCompanionsTablesGetTheClosedSurveyWhichIsThenOpenedAgain)
{
    SurveyFacts().questionnairePath = "/s/enquete.que";
    SurveyFacts().currentStratum = 3;
    std::vector<std::string> calls;
    // The close handler holds this by reference, so changing it later switches the answer from
    // accepted to refused.
    int closeAnswer = 1;
    Handlers().survey.closeSurvey = [&] {
        calls.push_back("close");
        return closeAnswer;
    };
    // All three handlers write to the same list, which makes the order of the steps part of the
    // comparison.
    HomePanelServices().spreadsheet = [&](const std::string& questionnaire, int stratum) {
        calls.push_back("tables " + questionnaire + " " + std::to_string(stratum));
        return 1;
    };
    Handlers().survey.openSurvey = [&](const std::string& path) {
        calls.push_back("open " + path);
        return 1;
    };
    // Closing must come before the hand-over. The path and stratum still reach the tables
    // afterwards, and the path also serves to open the survey again.
    HandSurveyToCompanionTables();
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "tables /s/enquete.que 3", "open /s/enquete.que"}));
    calls.clear();
    // With the answer 0 the survey stays open, so it is neither handed over nor opened a second
    // time.
    closeAnswer = 0;
    HandSurveyToCompanionTables();
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
    // This handler refers to locals of the test and is removed before they go out of scope.
    // TearDown removes the two survey handlers.
    HomePanelServices().spreadsheet = nullptr;
}

} // namespace
