/*
 * Checks the text analysis panel and the survey record that feeds it. The panel tests fill the
 * shell's survey facts, create the dialog on a headless display, then read its controls or hand
 * commands straight to its command routine, while hooks write what the panel asked to open into a
 * list of strings. The facts, the panel data and the current question are shared by the whole
 * process, so they are reset before each panel test, and a test sets them before it creates the
 * panel, which makes its first choice from them. The last tests cover the other end: an opened
 * survey document writes that same record.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/textpanel/SurveyFactsFill.h"
#include "analysis/document/textpanel/TextPanel.h"
#include "analysis/document/textpanel/TextPanelLook.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/draw/Colors.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/panels/PanelRoutines.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Windows.h"

#include <cctype>

using namespace quorin;

namespace
{

class TextPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        SurveyFacts() = SurveyFactsRecord{};
        TextPanelData() = TextPanelState{};
        TextPanelServices() = TextPanelHooks{};
        Handlers() = ShellHandlers{};
        // Minus one matches no question, so the panel makes its own choice unless a test names a
        // current question first.
        CurrentQuestion() = -1;
        WorkStage() = 2;
        // The panel reads the key state through this function, so a test holds Ctrl down by
        // setting ctrlHeld. The key code is ignored: whichever key is asked about gives the same
        // answer.
        PanelKeyTest() = [this](int) { return ctrlHeld; };
        TextPanelHooks& hooks = TextPanelServices();
        // Each hook adds its name and arguments to one list, so a comparison checks the order of
        // the requests as well as their content.
        hooks.openTextResultsView = [this](int mode) { calls.push_back("results " + std::to_string(mode)); };
        hooks.openTextWorkshop = [this](int q) { calls.push_back("workshop " + std::to_string(q)); };
        hooks.setWorkshopPage = [this](int page) { calls.push_back("page " + std::to_string(page)); };
        hooks.openGeneralisedTable = [this](int q, int kind) {
            calls.push_back("table " + std::to_string(q) + " " + std::to_string(kind));
        };
    }
    void TearDown() override
    {
        // A test can fail before the panel exists, hence the null check.
        if (panel != nullptr)
            platform::DestroyWindow(panel);
        // The function captures this fixture, so it must not stay installed once the fixture is
        // gone.
        PanelKeyTest() = nullptr;
        Handlers() = ShellHandlers{};
        WorkStage() = -1;
        CurrentQuestion() = -1;
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(true);
    }
    // Each fact holds a question's index, its name and its number of answer lines. The total is
    // kept three above the selection, so 0 selected still describes a survey with 3 observations.
    void Facts(std::vector<TextQuestionFact> questions, int selected)
    {
        SurveyFacts().textQuestions = std::move(questions);
        SurveyFacts().selectedObservationCount = selected;
        SurveyFacts().observationCount = selected + 3;
    }
    void OpenPanel()
    {
        panel = CreateModelessDialog(TextPanelTemplate, TextPanelProc);
        ASSERT_NE(panel, nullptr);
    }
    // Gives the text of the selected list item, or the control's own text when nothing is
    // selected.
    std::string Shown()
    {
        std::string text;
        (void)GetDlgItemString(panel, TextQuestionList, &text, 512);
        const int selection = GetComboSelection(panel, TextQuestionList);
        if (selection >= 0)
            GetComboItemText(panel, TextQuestionList, selection, &text);
        return text;
    }

    platform::HWND panel = nullptr;
    bool ctrlHeld = false;
    std::vector<std::string> calls;
};

TEST_F(TextPanelTest, WithoutSelectedObservationsEveryAnalysisButtonIsDisabled)
{
    // The question has four lines and would be open to analysis, so only the empty selection can
    // account for the disabled buttons.
    Facts({{3, "Pourquoi ?", 4}}, 0);
    OpenPanel();
    for (const int id : {1001, 1002, 1005, 2001, 2002, 2003, 2004, 2006, 2011, 2012, 2013, 2014, 35, 36})
        EXPECT_EQ(IsDlgItemEnabled(panel, id), 0) << id;
    // This button does not depend on the selection and stays usable.
    EXPECT_EQ(IsDlgItemEnabled(panel, 21), 1);
}

TEST_F(TextPanelTest, TheFirstQuestionWithSeveralLinesIsChosen)
{
    // Question 2 has a single line and is passed over. Question 7 has more lines than 5 but comes
    // later, so the result tells the first suitable question from the longest one.
    Facts({{2, "Nom", 1}, {5, "Remarques", 3}, {7, "Autres", 5}}, 10);
    OpenPanel();
    EXPECT_EQ(TextPanelData().panelQuestion, 5);
    EXPECT_EQ(Shown(), "Remarques");
    EXPECT_EQ(IsDlgItemEnabled(panel, 1001), 1);
}

TEST_F(TextPanelTest, OneLineQuestionsShowTheFirstItemAndKeepThePanelQuestion)
{
    Facts({{2, "Nom", 1}, {4, "Ville", 1}}, 10);
    // Index 9 belongs to neither question, so finding it again shows that opening the panel wrote
    // nothing there, although the list displays its first item.
    TextPanelData().panelQuestion = 9;
    OpenPanel();
    EXPECT_EQ(Shown(), "Nom");
    EXPECT_EQ(TextPanelData().panelQuestion, 9);
}

TEST_F(TextPanelTest, TheCurrentOpenQuestionIsTakenFirst)
{
    Facts({{2, "Nom", 1}, {5, "Remarques", 3}}, 10);
    // Left to itself the panel would take question 5 with its three lines. The current question
    // wins even with one line.
    CurrentQuestion() = 2;
    OpenPanel();
    EXPECT_EQ(TextPanelData().panelQuestion, 2);
    EXPECT_EQ(Shown(), "Nom");
}

TEST_F(TextPanelTest, AChoiceInTheListBecomesTheCurrentQuestionAtOnce)
{
    Facts({{2, "Nom", 2}, {5, "Remarques", 3}}, 10);
    // Both questions have several lines, so the panel opens on item 0, question 2, and the choice
    // of item 1 is a real change.
    OpenPanel();
    (void)SetComboSelection(panel, TextQuestionList, 1);
    // As in Windows, selecting an item from code sends no notification, so the test delivers it.
    // The selection has to be set first because the handler reads it.
    OnTextPanelCommand(panel, TextQuestionList, platform::CBN_SELCHANGE);
    EXPECT_EQ(CurrentQuestion(), 5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TextPanelTest, CtrlOnTheCategoryReviewOpensTheWorkshopOnPageZero)
{
    Facts({{5, "Remarques", 3}}, 10);
    OpenPanel();
    ctrlHeld = true;
    OnTextPanelCommand(panel, 2012, platform::BN_CLICKED);
    // The page is set before the workshop opens. Without Ctrl, button 2011 below works in the
    // other order: the results view in mode 11, then page 3.
    EXPECT_EQ(calls, (std::vector<std::string>{"page 0", "workshop 5"}));
    calls.clear();
    ctrlHeld = false;
    OnTextPanelCommand(panel, 2011, platform::BN_CLICKED);
    EXPECT_EQ(calls, (std::vector<std::string>{"results 11", "page 3"}));
}

// The panel draws its own buttons in the look fonts, and paints its headings
// and stratum line itself over its background.
TEST_F(TextPanelTest, TheButtonsAreDrawnByThePanelInTheLookFonts)
{
    // The look fonts must exist before the panel is created, since its buttons are expected to
    // carry them as soon as it is open.
    CreateLookResources(false);
    Facts({{3, "Pourquoi ?", 4}}, 2);
    OpenPanel();
    struct Row
    {
        int id;
        int font;
        TextPanelPainter painter;
    };
    const Row rows[] = {
        {1001, 5, TextPanelPainter::Small},  {1002, 5, TextPanelPainter::Small}, {1005, 5, TextPanelPainter::Small},
        {2002, 5, TextPanelPainter::Small},  {2001, 7, TextPanelPainter::Icon},  {2004, 7, TextPanelPainter::Icon},
        {2012, 7, TextPanelPainter::Icon},   {2006, 7, TextPanelPainter::Icon},  {35, 7, TextPanelPainter::Icon},
        {36, 7, TextPanelPainter::Icon},     {21, 10, TextPanelPainter::Centred},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.id);
        const platform::HWND button = platform::GetDlgItem(panel, row.id);
        ASSERT_NE(button, nullptr);
        // The button type is a number in the low bits of the style, not a flag. BS_OWNERDRAW is
        // 0x0B and shares bits with BS_AUTOCHECKBOX, 0x03, so the whole masked value is compared.
        EXPECT_EQ(static_cast<unsigned>(platform::GetWindowLong(button, platform::GWL_STYLE)) & platform::BS_TYPEMASK,
                  platform::BS_OWNERDRAW);
        // If the font were missing, both sides of the next comparison could be null and it would
        // pass without proving anything.
        ASSERT_NE(LookFont(row.font), nullptr);
        EXPECT_EQ(reinterpret_cast<platform::HFONT>(platform::SendMessage(button, platform::WM_GETFONT, 0, 0)),
                  LookFont(row.font));
        EXPECT_EQ(TextPanelButtonPainter(row.id), row.painter);
    }
    EXPECT_EQ(TextPanelButtonPainter(26), TextPanelPainter::Small);
    EXPECT_EQ(TextPanelButtonPainter(2016), TextPanelPainter::Icon);
    for (const int id : {8, 104, 105, 30, 34})
        EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(panel, id))) << id;
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(panel, TextQuestionList)));
}

// The text preparation's three explanations are in the interface's text
// colour; its other statics keep the default colours.
TEST_F(TextPanelTest, ThePreparationsExplanationsAreInThePanelTextColour)
{
    panel = CreateModelessDialog("IDD_240_PREPARERTEXTE", PrepareTextsDialogProc);
    ASSERT_NE(panel, nullptr);
    std::vector<platform::ColorRef> colours;
    for (const int id : {14, 15, 16})
    {
        // A static control asks its parent for colours with this message, passing the device
        // context and its own handle. Nothing is drawn, so a tiny bitmap is enough.
        auto dc = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(2, 2));
        // The marker colour shows whether the dialog answered: a zero reply or an untouched text
        // colour puts 0x123456 in the list and the comparison fails.
        dc->SetTextColor(0x123456);
        const platform::LRESULT coloured =
            platform::SendMessage(panel, platform::WM_CTLCOLORSTATIC, reinterpret_cast<platform::WPARAM>(dc.get()),
                                  reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(panel, id)));
        colours.push_back(coloured != 0 ? dc->GetTextColor() : 0x123456);
    }
    const platform::ColorRef text = GetPaletteColor(-1);
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{text, text, text}));
}

TEST_F(TextPanelTest, TheAnswerTableAndTheUnfinishedButton)
{
    Facts({{5, "Remarques", 3}}, 10);
    OpenPanel();
    OnTextPanelCommand(panel, 1005, platform::BN_CLICKED);
    EXPECT_EQ(calls, std::vector<std::string>{"table 5 32"});
    OnTextPanelCommand(panel, 2015, platform::BN_CLICKED);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(platform::GetMessageBoxLog()[0].text, FrenchText("La fonction est en cours d'implémentation."));
}

class SurveyFactsFillTest : public DocumentFixture
{
};

TEST_F(SurveyFactsFillTest, TheDocumentFillsTheShellRecord)
{
    QuestionFields text;
    text.type = 6;
    text.lines = 4;
    text.name = "Remarques";
    QuestionFields number;
    number.type = 3;
    AddQuestion(number);
    AddQuestion(text);
    Open();
    ASSERT_FALSE(doc.questions.empty());
    // Question 0 is the numeric one, so hiding it raises the hidden count and leaves the text
    // question listed.
    doc.questions[0]->Cachee = 1;
    FillShellSurveyFacts(doc);
    const SurveyFactsRecord& facts = SurveyFacts();
    EXPECT_EQ(facts.questionCount, 2);
    EXPECT_EQ(facts.hiddenQuestionCount, 1);
    ASSERT_EQ(facts.textQuestions.size(), 1u);
    // The index is the place in the whole survey: the only text question is second there, hence 1
    // and not 0.
    EXPECT_EQ(facts.textQuestions[0].index, 1);
    EXPECT_EQ(facts.textQuestions[0].answerLines, 4);
    EXPECT_EQ(facts.questionnairePath, doc.surveyFileName);
}

TEST_F(SurveyFactsFillTest, TheLibraryNamedInTheSettingsIsALibraryToo)
{
    AddQuestion(QuestionFields{});
    Open();
    // The settings outlive the test, so the library name is kept here and put back at the end.
    const std::string saved = CurrentSettings().libraryFile;
    struct Case
    {
        std::string path;
        std::string library;
        int observations;
        bool isLibrary;
    };
    const std::string survey = doc.surveyFileName;
    // The whole path is raised, folders included, so the match has to ignore case from end to end.
    // The cast matters because toupper is undefined for negative char values, which accented
    // letters can give.
    std::string upper = survey;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const Case cases[] = {
        {survey, upper, 0, true},          // the settings' library, case ignored
        {survey, upper, 3, false},         // a library has no observations
        {survey, "", 0, false},            // no library named: a plain survey
        {Path("Questions.BIB"), "", 0, true}, // the extension alone still tells
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path + " / " + c.library);
        doc.surveyFileName = c.path;
        doc.observationCount = c.observations;
        CurrentSettings().libraryFile = c.library;
        FillShellSurveyFacts(doc);
        EXPECT_EQ(SurveyFacts().isLibrary, c.isLibrary);
    }
    CurrentSettings().libraryFile = saved;
    doc.observationCount = 0;
}

} // namespace
