/*
 * Checks the dialog that adds and removes the languages of a survey, and the functions on marks
 * behind it. Each known language has one mark: '*' for the current language, 'x' for a
 * translation, a blank for neither. The first tests work on the marks alone; the later ones run
 * the whole dialog on a headless display, with a queued step that acts as the user. That step
 * copies the state of the controls into seen before it ends the dialog, and the tests compare the
 * copy and the survey afterwards.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/questionnaire/LanguagesDialog.h"
#include "analysis/document/questionnaire/SurveyTranslations.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

constexpr int LanguagesListId = 13;

// What the dialog showed just before it was closed. It is kept here because the controls cannot be
// read once RunLanguagesDialog has returned.
struct SeenLanguages
{
    std::vector<std::string> lines;
    std::string changes;
    std::string otherScripts;
    bool addEnabled = false;
    bool removeEnabled = false;
};

// Lists the language codes in entry order. An entry without a language text gives an empty string,
// so the positions still match the entries.
std::vector<std::string> EntryCodes(const SurveyDocument& doc)
{
    std::vector<std::string> codes;
    for (const LanguageEntry& entry : doc.questionnaire.Traductions)
        codes.push_back(entry.texts[SlotLanguage] ? entry.texts[SlotLanguage]->GetText() : std::string());
    return codes;
}

} // namespace

class LanguagesDialogTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        ResetLanguages(); // FR EN DE PO ES
        const char* names[] = {"Français", "Anglais", "Allemand", "Portugais", "Espagnol"};
        // Names are set for the current screen language and pass through FrenchText, as do the
        // expected texts with accents, so both sides use the same encoding.
        for (int i = 0; i < 5; i++)
            Languages().records[static_cast<std::size_t>(i)].names[static_cast<std::size_t>(Languages().screenLanguage)] =
                FrenchText(names[i]);
        // Shown unchanged in the dialog's sentence, including the trailing separator: "(AR ; )".
        Languages().otherScriptLanguages = "AR ; ";
        AddQuestion({.type = 1, .name = "A", .categories = "Oui;Non", .categoryCount = 2});
        doc.Question(0).Libelle.Set("Bonjour");
        doc.questionnaire.Langue.Set("FR");
        AddSurveyLanguages(doc, "EN;DE");
    }
    // The cast is valid because SetUp installed a HeadlessDisplay.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    // Sends the command a button would send. The message goes straight to the dialog, so it
    // arrives even if the button is disabled.
    static void Click(HWND dialog, int id) { (void)platform::SendMessage(dialog, platform::WM_COMMAND, id, 0); }
    // Moves the selection only. A test that wants the buttons to follow must also send the list's
    // own command.
    static void Choose(HWND dialog, int line) { (void)SetListSelection(dialog, LanguagesListId, line); }

    // Acts on the dialog, reads it back, then ends it with the button.
    void Answer(int button, std::function<void(HWND)> act)
    {
        // Must be queued before RunLanguagesDialog, which does not return until the dialog ends.
        // act is captured by value because the parameter is gone when the step runs. The closing
        // button is posted, not sent, so the step finishes before the dialog handles it.
        Display().QueueStep([this, button, act] {
            HWND dialog = platform::GetActiveWindow();
            act(dialog);
            for (int i = 0; i < GetListCount(dialog, LanguagesListId); i++)
            {
                std::string line;
                GetListItemText(dialog, LanguagesListId, i, &line);
                seen.lines.push_back(line);
            }
            (void)GetDlgItemString(dialog, 23, &seen.changes, 512);
            (void)GetDlgItemString(dialog, 101, &seen.otherScripts, 512);
            // Control 4 is the button that adds a language and control 3 the one that removes it.
            seen.addEnabled = IsDlgItemEnabled(dialog, 4) == 1;
            seen.removeEnabled = IsDlgItemEnabled(dialog, 3) == 1;
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }

    SeenLanguages seen;
};

TEST_F(LanguagesDialogTest, MarksShowTheCurrentLanguageAndTheTranslations)
{
    EXPECT_EQ(SurveyLanguageMarks(doc), (std::vector<char>{'*', 'x', 'x', ' ', ' '}));
}

TEST_F(LanguagesDialogTest, TogglingLeavesTheCurrentLanguageAndIgnoresLinesOutside)
{
    std::vector<char> marks = SurveyLanguageMarks(doc);
    const struct
    {
        int line;
        bool changed;
        char after;
    } cases[] = {{0, false, '*'}, {1, true, ' '}, {1, true, 'x'}, {3, true, 'x'}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(ToggleLanguageMark(marks, c.line), c.changed) << c.line;
        EXPECT_EQ(marks[static_cast<std::size_t>(c.line)], c.after) << c.line;
    }
    // There are five lines, 0 to 4, so -1 and 5 are the nearest values outside.
    EXPECT_FALSE(ToggleLanguageMark(marks, -1));
    EXPECT_FALSE(ToggleLanguageMark(marks, 5));
}

TEST_F(LanguagesDialogTest, TheChangesNameWhatWasAddedAndRemoved)
{
    const std::vector<char> initial = SurveyLanguageMarks(doc);
    std::vector<char> marks = initial;
    EXPECT_EQ(LanguageChangesText(initial, marks), "");
    (void)ToggleLanguageMark(marks, 3);
    (void)ToggleLanguageMark(marks, 4);
    (void)ToggleLanguageMark(marks, 1);
    EXPECT_EQ(LanguageChangesText(initial, marks),
              FrenchText("Langues ajoutées : Portugais ; Espagnol ; \r\nLangues supprimées : Anglais ; "));
    (void)ToggleLanguageMark(marks, 1);
    (void)ToggleLanguageMark(marks, 3);
    (void)ToggleLanguageMark(marks, 4);
    EXPECT_EQ(LanguageChangesText(initial, marks), "") << "toggled back, nothing changed";
}

TEST_F(LanguagesDialogTest, OkAddsAndRemovesTheChangedLanguages)
{
    Answer(platform::IDOK, [](HWND dialog) {
        Choose(dialog, 3);
        Click(dialog, 4);
        Choose(dialog, 1);
        Click(dialog, 3);
    });
    ASSERT_EQ(RunLanguagesDialog(doc), 1);
    EXPECT_EQ(seen.lines[0], FrenchText("*   FR - Français"));
    EXPECT_EQ(seen.lines[1], " " + std::string("   EN - Anglais"));
    EXPECT_EQ(seen.lines[3], "x   PO - Portugais");
    EXPECT_EQ(seen.changes, FrenchText("Langues ajoutées : Portugais ; \r\nLangues supprimées : Anglais ; "));
    EXPECT_EQ(seen.otherScripts, FrenchText("D'autres langues non latines (AR ; ) sont également disponibles pour les "
                                            "enquêtes en ligne. La traduction se fait depuis la plateforme QuorinOnline."));
    EXPECT_TRUE(seen.addEnabled) << "the selected line lost its x";
    EXPECT_FALSE(seen.removeEnabled);
    // Removing EN moves DE up to entry 0, and the new PO goes to the end.
    EXPECT_EQ(EntryCodes(doc), (std::vector<std::string>{"DE", "PO"}));
    EXPECT_EQ(doc.Question(0).Traductions.size(), 2u);
    // A new translation starts with the question's current label, not with an empty one.
    EXPECT_EQ(std::string(doc.Question(0).Traductions[1].texts[SlotLabel]->GetText()), "Bonjour");
}

TEST_F(LanguagesDialogTest, TheButtonsFollowTheSelectedLineAndCancelChangesNothing)
{
    // Both start as true, so the false values expected below must come from the dialog.
    bool addOnCurrent = true;
    bool removeOnCurrent = true;
    // Capturing by reference works here because the step runs inside RunLanguagesDialog, while
    // these locals still exist.
    Answer(platform::IDCANCEL, [&](HWND dialog) {
        Choose(dialog, 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, LanguagesListId, 0);
        addOnCurrent = IsDlgItemEnabled(dialog, 4) == 1;
        removeOnCurrent = IsDlgItemEnabled(dialog, 3) == 1;
        Click(dialog, 4); // disabled in the window, and '*' never changes
        Choose(dialog, 2);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                    static_cast<platform::WPARAM>(LanguagesListId | (platform::LBN_DBLCLK << 16)), 0);
    });
    EXPECT_EQ(RunLanguagesDialog(doc), 0);
    EXPECT_FALSE(addOnCurrent);
    EXPECT_FALSE(removeOnCurrent);
    EXPECT_EQ(seen.lines[0], FrenchText("*   FR - Français"));
    EXPECT_EQ(seen.lines[2], "    DE - Allemand") << "a double click toggles too";
    // The double click cleared the mark of DE in the list only; after Cancel the survey still has
    // both entries.
    EXPECT_EQ(EntryCodes(doc), (std::vector<std::string>{"EN", "DE"}));
}
