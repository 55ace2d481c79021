/*
 * Runs the lemmatiser's dialogs on a headless display and checks what they show, what they leave
 * in the survey and which options they keep. A test queues one step per window it expects, then
 * calls the function that opens the first of them; the steps run in queue order while that call is
 * in progress. Steps hand their findings back through captured locals, which the test reads once
 * the call has returned. The lemmatiser's state is shared by the whole process, so it is reset
 * around each test.
 */
#include "tests/analysis/text/variables/LexicalFixture.h"
#include "tests/support/StaticColour.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/text/corpus/CorpusDialogs.h"
#include "analysis/text/corpus/CorpusImport.h"
#include "analysis/text/lemma/LemmatiserDialog.h"
#include "analysis/text/lemma/LemmatiserExchange.h"
#include "analysis/text/lemma/MainVariables.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/sys/IniFile.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <functional>

using namespace quorin;

namespace
{

// Each test starts with a fresh headless display, default lemmatiser options and the settings
// entry pointing at the lemmatiser program built with the tests. Display() casts without a check,
// so it is valid only after SetUp has installed the headless display.
class LemmatiserDialogTest : public LexicalFixture
{
protected:
    void SetUp() override
    {
        LexicalFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        Lemmatiser() = LemmatiserState{};
        (void)WriteIniString("LEXICAL", "LEMMATISEUR", QVN_LEMMATISER, QuorinIni());
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        Lemmatiser() = LemmatiserState{};
        LexicalFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Queues an action on the window that is active when the step runs, not when it is queued, and
    // then sends that window the command of a button. An empty action only presses the button, and
    // button 0 sends nothing, which leaves the window open. What the action captures by reference
    // must outlive the call that opens the dialog.
    void Step(std::function<void(platform::HWND)> act, int button)
    {
        // Captured by value because both parameters are gone by the time the display runs the
        // step.
        Display().QueueStep([act, button] {
            const platform::HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            if (button != 0)
                (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    static std::string Text(platform::HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 32000);
        return text;
    }
    static void Press(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
};

} // namespace

// The example shown before comes from ORIG and the example after from a CONF_ key whose suffix
// follows the options: categories and compound words together read CONF_CL, and adding the
// grammatical filter reads CONF_CFL. The traits add no letter. The grammatical filter alone
// matches none of the keys written here, so its example is empty.
TEST_F(LemmatiserDialogTest, TheExampleFollowsTheOptions)
{
    // Must come first: SetUp has reset the state, and this call fills in the folder used for the
    // path below.
    ASSERT_TRUE(FindLemmatiser(false));
    const std::string ini = Lemmatiser().folder + "/wlemb.ini";
    const std::pair<const char*, const char*> keys[] = {
        {"ORIG", "les enfants"}, {"CONF_", "le enfant"}, {"CONF_CL", "le_G enfant_N"}, {"CONF_CFL", "enfant_N"},
    };
    for (const auto& [key, value] : keys)
        ASSERT_TRUE(platform::IniFile::WriteString(ini, "EXEMPLES_FR", key, value));
    ASSERT_TRUE(platform::IniFile::WriteString(ini, "EXEMPLES_EN", "ORIG", "the children"));
    // Language 6 reads the section EXEMPLES_FR and language 5 reads EXEMPLES_EN.
    const struct
    {
        int language, options;
        bool after;
        const char* shown;
    } cases[] = {
        {6, 0, false, "les enfants"},
        {6, LemmaCategories | LemmaCompoundWords, false, "les enfants"},
        {6, 0, true, "le enfant"},
        {6, LemmaCategories | LemmaCompoundWords, true, "le_G enfant_N"},
        {6, LemmaCategories | LemmaFilterGrammatical | LemmaCompoundWords | LemmaTraits, true, "enfant_N"},
        // With the prefixes filtered the example after is the sample before.
        {6, LemmaCategories | LemmaCompoundWords | LemmaFilterPrefixes, true, "les enfants"},
        {6, LemmaFilterGrammatical, true, ""},
        {5, 0, false, "the children"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, LemmatiserExample(c.language, c.options, c.after)) << c.language << " " << c.options;
    EXPECT_TRUE(LemmatiserLanguageAvailable(6));
}

// Follows a full run: the options dialog, then the result view, then the new variable being
// studied. The view shows the result for the whole text, although the dialog offered only the
// current answer as its fragment.
TEST_F(LemmatiserDialogTest, TheResultViewMakesTheLemmatisedVariableToStudy)
{
    ASSERT_EQ(1, Make("Les enfants chantaient\r\n\r\nle xqzt\r\n\r\nbonjour"));
    BuildLexiconOf(0);
    // Observations count from 0, so this is the second answer, "le xqzt", which the fragment must
    // show.
    Workshop().currentObservation = 1;
    // Starts without categories, so that their presence in the result and in the final options can
    // come only from the box ticked in the step.
    Lemmatiser().options = LemmaCompoundWords;
    std::string fragment, viewText, before;
    bool englishEnabled = true, traitsShown = true;
    Step(
        [&](platform::HWND dialog) {
            fragment = Text(dialog, LemmaFragment);
            englishEnabled = IsDlgItemEnabled(dialog, LemmaEnglish) != 0;
            EXPECT_EQ(1, IsDlgItemChecked(dialog, LemmaFrench));
            EXPECT_EQ(1, IsDlgItemChecked(dialog, LemmaCompoundCheck));
            traitsShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, LemmaFirstTrait));
            // The tick is set before the command is sent, so that the dialog finds the new state
            // when it handles the click.
            CheckDlgItem(dialog, LemmaCategoriesCheck, 1);
            Press(dialog, LemmaCategoriesCheck);
        },
        LemmaRun);
    // LemmaRun has opened the result view by now, so the active window here is the view and no
    // longer the options dialog.
    Step([&](platform::HWND view) { viewText = Text(view, LemmaViewText); }, LemmaViewStudy);
    const int created = LemmatiseStudiedQuestion(doc);
    EXPECT_EQ("le xqzt", fragment) << "the current answer is the fragment";
    EXPECT_FALSE(englishEnabled) << "no English lexicon is installed here";
    EXPECT_FALSE(traitsShown);
    EXPECT_NE(std::string::npos, viewText.find("enfant_N chanter_V")) << viewText;
    ASSERT_GE(created, 0);
    EXPECT_EQ("TEXTE_LC", std::string(doc.Question(created).Variable.Get()));
    EXPECT_EQ(created, Workshop().lexicon.studiedQuestion);
    EXPECT_EQ(0, PreviousStudiedQuestion());
    // All three answers are converted, not only the current one. The word the dictionary lacks
    // keeps its form and gets _I.
    EXPECT_EQ((std::vector<std::string>{"le_G enfant_N chanter_V", "le_G xqzt_I", "bonjour_N"}),
              ReopenedTexts("TEXTE_LC"));
    // The work files are gone; the options stay as chosen.
    EXPECT_FALSE(std::filesystem::exists(Lemmatiser().input));
    EXPECT_FALSE(std::filesystem::exists(Lemmatiser().output));
    EXPECT_EQ(LemmaCategories | LemmaCompoundWords, Lemmatiser().options);
}

// Three windows' worth of steps: preview from the options dialog, close the view, then cancel the
// dialog. The two boxes ticked on the way must not survive the cancel.
TEST_F(LemmatiserDialogTest, ThePreviewLemmatisesTheFragmentAndCancelRestoresTheOptions)
{
    ASSERT_EQ(1, Make("Les enfants chantaient\r\n\r\nle chat"));
    BuildLexiconOf(0);
    Workshop().currentObservation = 0;
    Lemmatiser().options = LemmaCompoundWords;
    std::string label, shown;
    bool tooLong = true;
    platform::HWND options = nullptr;
    Step(
        [&](platform::HWND dialog) {
            options = dialog;
            // Replaces the offered answer. The result "* le_G enfant_N" has no chanter_V, which
            // shows that the preview reads the edit box and not the stored answer.
            SetDlgItemString(dialog, LemmaFragment, "les enfants");
            CheckDlgItem(dialog, LemmaCategoriesCheck, 1);
            Press(dialog, LemmaCategoriesCheck);
            CheckDlgItem(dialog, LemmaTraitsCheck, 1);
            Press(dialog, LemmaTraitsCheck);
            EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(dialog, LemmaFirstTrait)));
        },
        LemmaPreview);
    Step(
        [&](platform::HWND view) {
            label = Text(view, LemmaViewLabel);
            shown = Text(view, LemmaViewText);
            tooLong = platform::IsWindowVisible(platform::GetDlgItem(view, LemmaViewTooLong));
        },
        LemmaViewClose);
    // The options dialog is no longer the active window once its view is gone.
    Display().QueueStep([&] { Press(options, LemmaCancel); });
    const int questions = doc.QuestionCount();
    EXPECT_EQ(-1, LemmatiseStudiedQuestion(doc));
    EXPECT_EQ("* le_G enfant_N", shown);
    EXPECT_NE(std::string::npos, label.find("TEXTE")) << label;
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(questions, doc.QuestionCount()) << "a preview makes no variable";
    EXPECT_EQ(LemmaCompoundWords, Lemmatiser().options) << "cancel puts the options back";
    // The traits asked reach the parameter file with their keys.
    EXPECT_EQ("1", platform::IniFile::ReadString(Lemmatiser().folder + "/wlemb.ini", "OPTIONS", "Grammaire", "?"));
}

// StaticColourUntouched stands for a control whose colour the dialog did not set. The two examples
// must get the palette colour while the editable fragment keeps its own.
TEST_F(LemmatiserDialogTest, TheExamplesAreInTheInterfaceColour)
{
    ASSERT_EQ(1, Make("Les enfants chantaient\r\n\r\nle chat"));
    BuildLexiconOf(0);
    std::vector<platform::ColorRef> colours;
    Step(
        [&](platform::HWND dialog) {
            for (int id : {LemmaBefore, LemmaAfter, LemmaFragment})
            {
                // Asks with the edit control message, where the main variables test below relies
                // on the helper's default message.
                colours.push_back(StaticTextColour(dialog, platform::GetDlgItem(dialog, id), platform::WM_CTLCOLOREDIT));
            }
        },
        LemmaCancel);
    (void)LemmatiseStudiedQuestion(doc);
    // If the palette colour equalled the marker for an untouched control, the comparison below
    // could not tell the two cases apart.
    ASSERT_NE(GetPaletteColor(-1), StaticColourUntouched);
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{GetPaletteColor(-1), GetPaletteColor(-1), StaticColourUntouched}));
}

TEST_F(LemmatiserDialogTest, TheMainVariablesExplanationIsInTheInterfaceColour)
{
    std::vector<platform::ColorRef> colours;
    Step(
        [&](platform::HWND dialog) {
            for (int id : {24, 46})
            {
                colours.push_back(StaticTextColour(dialog, platform::GetDlgItem(dialog, id)));
            }
        },
        platform::IDCANCEL);
    EXPECT_FALSE(AskMainVariableOptions());
    ASSERT_NE(GetPaletteColor(-1), StaticColourUntouched);
    // The explanation; the theme list's path keeps the dialog's colour.
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{GetPaletteColor(-1), StaticColourUntouched}));
}

// Edits the corrections file from within the options dialog, then previews. The correction must
// already act on that preview, without the dialog being reopened.
TEST_F(LemmatiserDialogTest, CorrectionsOpensTheManagerOnTheFileAppliedAfterEveryRun)
{
    ASSERT_EQ(1, Make("Les enfants chantaient\r\n\r\nle chat"));
    BuildLexiconOf(0);
    Workshop().currentObservation = 0;
    Lemmatiser().options = LemmaCategories | LemmaCompoundWords;
    std::string shownPath, shown;
    bool enabled = false;
    platform::HWND options = nullptr;
    Step(
        [&](platform::HWND dialog) {
            options = dialog;
            enabled = IsDlgItemEnabled(dialog, LemmaCorrections) != 0;
            // Returns only after the manager has closed, so the manager's step runs inside this
            // call. The fragment is set and the preview started once the corrections are saved.
            Press(dialog, LemmaCorrections);
            SetDlgItemString(dialog, LemmaFragment, "les enfants chantaient");
        },
        LemmaPreview);
    // The manager: the corrections file, edited and saved on "Fermer".
    Step(
        [&](platform::HWND manager) {
            shownPath = Text(manager, 15);
            // The left form replaces the right one: "les enfants chantaient" first gives
            // chanter_V, which the correction turns into aboyer_V.
            SetDlgItemString(manager, 4, "aboyer_V=chanter_V\r\n");
            (void)SetEditModified(manager, 4, true);
            // Queued before the step presses button 1, because the question about saving appears
            // while that press is being handled.
            platform::QueueMessageBoxAnswer(platform::IDYES);
        },
        1);
    Step([&](platform::HWND view) { shown = Text(view, LemmaViewText); }, LemmaViewClose);
    Display().QueueStep([&] { Press(options, LemmaCancel); });
    EXPECT_EQ(-1, LemmatiseStudiedQuestion(doc));
    EXPECT_TRUE(enabled);
    const std::string corrections = Lemmatiser().folder + "/postlem.txt";
    EXPECT_EQ(corrections, shownPath);
    EXPECT_EQ("aboyer_V=chanter_V\r\n", ReadFile(corrections));
    EXPECT_EQ("* le_G enfant_N aboyer_V", shown) << "the corrections saved apply to the next run";
}

// The same run started from the workshop's own command. Besides creating the variable, it must
// move the open workshop over to the new text.
TEST_F(LemmatiserDialogTest, TheLexiconWindowsLemmatiserStudiesTheLemmatisedText)
{
    ASSERT_EQ(1, Make("Les enfants chantaient\r\n\r\nle xqzt\r\n\r\nbonjour"));
    ASSERT_NE(nullptr, CreateTextWorkshop(doc, 0));
    const platform::HWND pane = Workshop().lexiconPane;
    for (const int id : {LemmatiseCommand, CharacteriseCommand})
        EXPECT_NE(nullptr, platform::GetDlgItem(pane, id)) << id;
    Lemmatiser().options = LemmaCompoundWords;
    Step(
        [&](platform::HWND dialog) {
            CheckDlgItem(dialog, LemmaCategoriesCheck, 1);
            Press(dialog, LemmaCategoriesCheck);
        },
        LemmaRun);
    Step(nullptr, LemmaViewStudy);
    LemmatiseFromWorkshop(doc);
    // The new variable is the last question. With the single question of the survey at index 0, it
    // must be 1.
    const int created = doc.QuestionCount() - 1;
    ASSERT_EQ(1, created);
    EXPECT_EQ("TEXTE_LC", std::string(doc.Question(created).Variable.Get()));
    EXPECT_EQ(created, Workshop().lexicon.studiedQuestion);
    EXPECT_EQ("TEXTE_LC", Workshop().source.variable) << "the workshop reads the lemmatised text";
    // Only the lemmatised text holds this form, so finding it shows that the lexicon was rebuilt.
    // The lookup is in lower case although the text has enfant_N.
    EXPECT_GE(Workshop().lexicon.FindWord("enfant_n"), 0);
    CloseTextWorkshop();
}

// The import of a text ends on the offer of its main lexical variables: the
// survey stands whether the offer is declined or taken, and the variables
// taken are in the files the program opens next.
TEST_F(LemmatiserDialogTest, ATextImportOffersTheMainLexicalVariablesOfItsText)
{
    // Declining leaves the imported variable alone. Accepting with default options adds the two
    // lemmatised texts and the four category texts, but no closed variables or measures.
    const struct
    {
        int answer;
        std::vector<std::string> names;
    } cases[] = {
        {platform::IDCANCEL, {"TEXTE"}},
        {platform::IDOK, {"TEXTE", "TEXTE_LC", "TEXTE_L", "TEXTE_VERBES", "TEXTE_NOMS", "TEXTE_ADJECTIFS", "TEXTE_INCONNUS"}},
    };
    int run = 0;
    for (const auto& c : cases)
    {
        // A different name for each run keeps the second import away from the files of the first.
        const std::string name = "entretiens" + std::to_string(++run);
        WriteFile(Path(name + ".txt"), "Les enfants chantaient\r\n\r\nle chat mange");
        target = Path(name + ".que");
        // The options and the recorded messages outlive one pass of the loop, so both are cleared
        // to keep the first case from affecting the second.
        TheMainVariableOptions() = MainVariableOptions{};
        messages.shown.clear();
        std::string caption;
        // Three windows follow one another: the opening options, a second dialog accepted as it
        // stands, and the offer, where the case's answer is given. Splitting on paragraphs makes
        // two answers of the text.
        Step(
            [](platform::HWND dialog) {
                platform::CheckDlgButton(dialog, TextOpenParagraph, platform::BST_CHECKED);
                platform::CheckDlgButton(dialog, TextOpenAnnotation, platform::BST_UNCHECKED);
            },
            platform::IDOK);
        Step(nullptr, platform::IDOK);
        Step(
            [&](platform::HWND offer) {
                char text[100] = {};
                (void)platform::GetWindowText(offer, text, sizeof text);
                caption = text;
            },
            c.answer);
        ASSERT_EQ(1, ImportTextCorpus(doc, Path(name + ".txt"), target)) << c.answer;
        // The literal is split because a hexadecimal escape takes in every hex digit after it, and
        // the "e" that follows would otherwise join \xE9.
        EXPECT_EQ("Cr\xE9" "er les principales variables lexicales", caption);
        EXPECT_EQ(c.names, Names());
        if (c.answer == platform::IDCANCEL)
        {
            EXPECT_TRUE(messages.shown.empty());
            continue;
        }
        ASSERT_EQ(1u, messages.shown.size());
        EXPECT_NE(std::string::npos, messages.shown[0].find("   - TEXTE_VERBES\r\n")) << messages.shown[0];
        // One verb per answer: "chantaient" gives chanter and "mange" gives manger.
        EXPECT_EQ((std::vector<std::string>{"chanter", "manger"}), ReopenedTexts("TEXTE_VERBES"));
        EXPECT_EQ((std::vector<std::string>{"le enfant chanter", "le chat manger"}), ReopenedTexts("TEXTE_L"));
    }
}
