/*
 * Drives the spelling dialogs without a screen. A test queues steps on a headless display and then
 * starts a modal dialog; each step runs while a dialog is active, reads or clicks its controls and
 * ends it. What a step reads goes into locals captured by reference, which are asserted once the
 * dialog call has returned. Display, message box echo and spelling options are global, so the
 * fixture sets them before each test. Two tests outside the fixture cover service installation and
 * stage command dispatch, and reset the shared handler table themselves.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/exchange/ExchangeCommands.h"
#include "analysis/document/exchange/spelling/SpellCheckDialogs.h"
#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>

using namespace quorin;

namespace
{

class SpellCheckDialogsTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        // The options are one global object, so they are replaced whole first; the dictionary path
        // set on the next line would be lost if the order were reversed.
        TheSpellCheckOptions() = SpellCheckOptions{};
        TheSpellCheckOptions().dictionary = Path("perso.dic");
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        DocumentFixture::TearDown();
    }
    // The cast holds because SetUp installed a HeadlessDisplay; a test that sets another kind of
    // display must not call this.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Packs the parameter as Windows does for WM_COMMAND: control id in the low 16 bits,
    // notification code in the high 16. Code 0 is a plain button click. The id must fit in 16 bits
    // or it would spill into the code.
    static void Command(platform::HWND dialog, int id, int code = 0)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                    static_cast<platform::WPARAM>(id | (code << 16)), 0);
    }
    static std::string Item(platform::HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 2000);
        return text;
    }
    // Opens a survey with one question and one observation. The question has to exist before Open,
    // and the observation has to be appended before PrepareObservations takes stock. The closing
    // asterisk ends the stored answer and is not part of its text: "boujour madame*" is checked as
    // "boujour madame".
    void TextSurvey(const std::string& texts)
    {
        AddQuestion({.type = 6, .name = "T"});
        Open();
        doc.surveyOpen = true;
        AppendObservation({}, texts);
        PrepareObservations(doc);
    }
};

// Tests that need real suggestions skip themselves when this is false, so the suite still runs on
// a machine without the dictionary.
bool FrenchDictionaryInstalled() { return std::filesystem::exists("/usr/share/hunspell/fr.dic"); }

TEST_F(SpellCheckDialogsTest, TheWordDialogOffersTheSuggestionsAndReturnsTheChoice)
{
    ProgramSpellCheckDialog dialog;
    struct Case
    {
        int button;
        int suggestion; // chosen in the list first, -1 none
        SpellDecision::Kind kind;
        const char* replacement;
    };
    // The first row accepts the word already proposed. The second selects index 1 beforehand, so
    // "boujours" replaces the proposal. The decisions that replace nothing return an empty
    // replacement.
    const Case cases[] = {
        {ReplaceOnceButton, -1, SpellDecision::Replace, "bonjour"},
        {ReplaceAllButton, 1, SpellDecision::ReplaceAll, "boujours"},
        {IgnoreButton, -1, SpellDecision::Ignore, ""},
        {AddWordButton, -1, SpellDecision::AddToDictionary, ""},
        {platform::IDCANCEL, -1, SpellDecision::Stop, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        std::string word, text, proposed;
        // Queued before Decide, because Decide returns only after a button has ended the dialog.
        Display().QueueStep([&] {
            platform::HWND d = platform::GetActiveWindow();
            word = Item(d, UnknownWordField);
            text = Item(d, UnknownWordText);
            // Read before any selection is made, so it shows the first suggestion in every row,
            // including the one that later picks the second.
            proposed = Item(d, ReplacementField);
            if (c.suggestion >= 0)
            {
                (void)platform::SendDlgItemMessage(d, SuggestionList, platform::LB_SETCURSEL, c.suggestion, 0);
                // Setting the selection by message does not notify the parent, as in Windows, so
                // the change notification a real click would cause is sent by hand.
                Command(d, SuggestionList, static_cast<int>(platform::LBN_SELCHANGE));
            }
            Command(d, c.button);
        });
        const SpellDecision decision = dialog.Decide("boujour", {"bonjour", "boujours"}, "Un boujour !");
        EXPECT_EQ("boujour", word);
        EXPECT_EQ("Un boujour !", text);
        EXPECT_EQ("bonjour", proposed);
        EXPECT_EQ(c.kind, decision.kind);
        EXPECT_EQ(c.replacement, decision.replacement);
    }
}

TEST_F(SpellCheckDialogsTest, AnswersModeWithoutAQuestionShowsTheHintAndStays)
{
    TextSurvey("un texte*");
    // Each flag starts at the opposite of its expected value, so a step that never runs fails the
    // test.
    bool hintBefore = true, hintAfter = false, stillOpen = false;
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        hintBefore = platform::IsWindowVisible(platform::GetDlgItem(d, SpellHint));
        (void)platform::CheckRadioButton(d, SpellQuestionnaireChoice, SpellAnswersChoice, SpellAnswersChoice);
        // CheckRadioButton only changes the button marks; this click is what tells the dialog that
        // the mode has changed.
        Command(d, SpellAnswersChoice);
        Command(d, SpellSelectNone);
        Command(d, platform::IDOK);
        hintAfter = platform::IsWindowVisible(platform::GetDlgItem(d, SpellHint));
        stillOpen = platform::IsWindow(d);
        // OK was refused and the dialog is still open, so without this cancel RunSpellCheckDialog
        // would not return.
        Command(d, platform::IDCANCEL);
    });
    EXPECT_EQ(0, RunSpellCheckDialog(doc, 1));
    EXPECT_FALSE(hintBefore);
    EXPECT_TRUE(hintAfter);
    EXPECT_TRUE(stillOpen);
}

// The dialog's choices as the program words them, in the bold interface
// font; the notice and the hint in the first and second interface colours;
// the count of chosen questions in the program's words.
TEST_F(SpellCheckDialogsTest, TheOptionsDialogsTextsFontsAndColours)
{
    CreateInterfaceFonts();
    TextSurvey("un texte*");
    // One question is selected beforehand, which is what the singular count text at the end relies
    // on.
    doc.Runtime(0).selected = 1;
    std::vector<std::string> captions;
    std::vector<platform::HFONT> fonts;
    std::vector<platform::ColorRef> colours;
    std::string count;
    // Asks the dialog for a control's colour as the control would when painting, using a small
    // memory context. The text colour starts as the marker 0x123456, so getting the marker back
    // means the dialog set no colour of its own for that control.
    auto colourOf = [](platform::HWND d, int id) {
        auto dc = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(2, 2));
        dc->SetTextColor(0x123456);
        const platform::LRESULT coloured =
            platform::SendMessage(d, platform::WM_CTLCOLORSTATIC, reinterpret_cast<platform::WPARAM>(dc.get()),
                                  reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(d, id)));
        return coloured != 0 ? dc->GetTextColor() : platform::ColorRef(0x123456);
    };
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        for (int id : {SpellQuestionnaireChoice, SpellAnswersChoice, SpellFirstOptionBox + 4})
            captions.push_back(Item(d, id));
        for (int id : {SpellQuestionnaireChoice, SpellAnswersChoice})
            fonts.push_back(GetDlgItemFont(d, id));
        for (int id : {SpellNotice, SpellHint, SpellListCaption})
            colours.push_back(colourOf(d, id));
        count = Item(d, SpellSelectionCount);
        Command(d, platform::IDCANCEL);
    });
    // Set to true so that finding it false afterwards proves that cancelling cleared it.
    LastDialogOk() = true;
    EXPECT_EQ(0, RunSpellCheckDialog(doc, 1));
    const platform::HFONT bold = GetSharedFont(SharedFont::InterfaceBold);
    // The shared fonts are released before the assertions, since a failing ASSERT leaves the test
    // at once. The handles kept in bold and fonts are from here on only compared, not drawn with.
    DeleteSharedGdi();
    EXPECT_FALSE(LastDialogOk());
    EXPECT_EQ(captions, (std::vector<std::string>{FrenchText("Vérifier le questionnaire"), FrenchText("Vérifier les réponses"),
                                                  "Utiliser le dictionnaire"}));
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(fonts, (std::vector<platform::HFONT>{bold, bold}));
    // The list caption is expected to return the marker: the dialog gives a colour to the notice
    // and the hint but not to it.
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{GetPaletteColor(-1), GetPaletteColor(-2), 0x123456}));
    EXPECT_EQ(count, FrenchText("1 élément sélectionné"));
}

TEST_F(SpellCheckDialogsTest, WithoutAnswersTheQuestionnaireIsChecked)
{
    // Unlike TextSurvey, this appends no observation, so there are no answers to check and that
    // choice must be disabled.
    AddQuestion({.type = 6, .name = "T"});
    Open();
    bool answersEnabled = true, questionnaireChosen = false;
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        answersEnabled = platform::IsWindowEnabled(platform::GetDlgItem(d, SpellAnswersChoice));
        questionnaireChosen = platform::IsDlgButtonChecked(d, SpellQuestionnaireChoice) == platform::BST_CHECKED;
        Command(d, platform::IDCANCEL);
    });
    EXPECT_EQ(0, RunSpellCheckDialog(doc, 1));
    EXPECT_FALSE(answersEnabled);
    EXPECT_TRUE(questionnaireChosen);
}

TEST(ExchangeServices, InstallTheDialogAndTheEntryCommands)
{
    Handlers() = ShellHandlers{};
    // Installing the exchange services replaces the registered dialog, so the earlier one is kept
    // and put back at the end for the tests that follow.
    SpellCheckDialog* previous = Service<SpellCheckDialog>::Find();
    InstallExchangeServices();
    EXPECT_NE(nullptr, dynamic_cast<ProgramSpellCheckDialog*>(Service<SpellCheckDialog>::Find()));
    // The count is tested first because indexing the table with a missing command would insert an
    // empty entry; the second half then checks that the entry holds a callable function.
    for (int command : {ExportAnswersCommand, ImportAnswersCommand, SpellCheckAnswersCommand, MergeSurveyCommand})
        EXPECT_TRUE(Handlers().entry.commands.count(command) == 1 && Handlers().entry.commands[command]) << command;
    // Without an open survey the commands do nothing.
    EXPECT_EQ(0, Handlers().entry.commands[ExportAnswersCommand](ExportAnswersCommand));
    EXPECT_EQ(0, Handlers().entry.commands[ImportAnswersCommand](ImportAnswersCommand));
    Service<SpellCheckDialog>::Install(previous);
    Handlers() = ShellHandlers{};
}

TEST_F(SpellCheckDialogsTest, TheAnswersCheckCorrectsAnAnswerThroughBothDialogs)
{
    if (!FrenchDictionaryInstalled())
        GTEST_SKIP() << "no French dictionary";
    TextSurvey("boujour madame*");
    ProgramSpellCheckDialog dialog;
    // Declared after the dialog, so it is destroyed first and the service does not outlast the
    // object it points to.
    ScopedService<SpellCheckDialog> installed(&dialog);
    std::string offered;
    // Steps are used in the order they were queued: this one answers the options dialog, the next
    // one the word dialog that opens for "boujour".
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        Command(d, SpellSelectAll);
        Command(d, platform::IDOK);
    });
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        offered = Item(d, ReplacementField);
        Command(d, ReplaceOnceButton);
    });
    // A cancelled dialog returns 0 in the tests above; a check carried through returns 1.
    ASSERT_EQ(1, RunSpellCheckDialog(doc, 1));
    EXPECT_EQ("bonjour", offered);
    // Loads the answer of question 0, observation 0 into doc.openAnswers.current, which is stale
    // until this call.
    GetOpenAnswerText(doc, 0, 0);
    EXPECT_EQ("bonjour madame", doc.openAnswers.current);
}

TEST(StageCommands, AStageFeatureCommandRunsBeforeTheStageHandler)
{
    Handlers() = ShellHandlers{};
    WorkStage() = static_cast<int>(Stage::Entry);
    std::vector<int> ran;
    // The general handler logs the negated number, so one list shows both which handler ran and in
    // what order.
    Handlers().entry.command = [&ran](int command) {
        ran.push_back(-command);
        return 1;
    };
    Handlers().entry.commands[502] = [&ran](int command) {
        ran.push_back(command);
        return 1;
    };
    EXPECT_EQ(1, DispatchStageCommand(502));
    // 43 has no entry in the table, so it falls through to the general handler and is logged as
    // -43. Command 502 was logged once, as 502, so its own entry kept the general handler from
    // running.
    EXPECT_EQ(1, DispatchStageCommand(43));
    // Another stage's table is not consulted.
    WorkStage() = static_cast<int>(Stage::Analysis);
    EXPECT_EQ(0, DispatchStageCommand(502));
    EXPECT_EQ((std::vector<int>{502, -43}), ran);
    // The handlers hold a reference to the local list, so they must be removed before it goes out
    // of scope.
    Handlers() = ShellHandlers{};
    WorkStage() = -1;
}

} // namespace
