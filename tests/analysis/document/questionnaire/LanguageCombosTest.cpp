/*
 * Checks the language combo boxes of a questionnaire in a dialog that runs on a headless display.
 * The fixture builds a survey in FR with EN and DE as translations; the tests fill the combo, read
 * its lines and selection back, and switch the current language. A line can carry a hidden key
 * after a tab: the index of the translation entry, or -1 for the current language. Switching
 * exchanges the texts of the current language with those of the chosen entry, so the keys change
 * while the order of the lines stays.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/questionnaire/LanguageCombos.h"
#include "analysis/document/questionnaire/SurveyTranslations.h"
#include "analysis/shell/texts/Languages.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;
using platform::HWND;

namespace
{

constexpr int LanguageComboId = 7;

const platform::DialogItemTemplate LanguageItems[] = {
    {"ComboBox", "", LanguageComboId,
     platform::WS_CHILD | platform::WS_VISIBLE | platform::CBS_DROPDOWNLIST | platform::WS_VSCROLL, 0, 4, 4, 150, 80},
};

// Handles no command, so a selection made in the combo triggers nothing by itself. The tests call
// OnQuestionnaireLanguageChange themselves after Select.
platform::INT_PTR LanguageTestProc(HWND, platform::UINT message, platform::WPARAM, platform::LPARAM)
{
    return message == platform::WM_INITDIALOG ? 1 : 0;
}

} // namespace

class LanguageCombosTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // The display and the control classes must be in place before the dialog is created, since
        // its template asks for a ComboBox.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        ResetLanguages(); // FR EN DE PO ES
        platform::DialogTemplate t;
        t.style = platform::WS_POPUP | platform::DS_SETFONT;
        t.cx = 160;
        t.cy = 90;
        t.fontName = "MS Sans Serif";
        t.fontPoints = 8;
        t.items = LanguageItems;
        t.itemCount = 1;
        dialog = platform::CreateDialogIndirectParam(nullptr, &t, nullptr, LanguageTestProc, 0);
        ASSERT_NE(dialog, nullptr);
        AddQuestion({.type = 1, .name = "A", .categories = "Oui;Non", .categoryCount = 2});
        doc.Question(0).Libelle.Set("Bonjour");
        doc.questionnaire.Langue.Set("FR");
        // Called once the question exists, so that the question receives its translation entries
        // too. Entry 0 is EN and entry 1 is DE.
        AddSurveyLanguages(doc, "EN;DE");
        ASSERT_FALSE(doc.Question(0).Traductions.empty());
        // Gives the English entry a label of its own; without it the switch to English could not
        // be seen in Libelle.
        doc.Question(0).Traductions[0].texts[SlotLabel] = String("Hello");
    }
    void TearDown() override
    {
        platform::DestroyWindow(dialog);
        DocumentFixture::TearDown();
    }
    // Returns the lines in a form that is easy to compare, with "|" in place of the hidden part.
    // "EN - ", 40 blanks, a tab and "0" become "EN - |0". A line without a tab, such as the
    // separator, is returned unchanged.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        const int count = static_cast<int>(platform::SendDlgItemMessage(dialog, LanguageComboId, platform::CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; i++)
        {
            char text[256] = "";
            platform::SendDlgItemMessage(dialog, LanguageComboId, platform::CB_GETLBTEXT, static_cast<platform::WPARAM>(i),
                                         reinterpret_cast<platform::LPARAM>(text));
            std::string line = text;
            // The key after the tab, with the hidden blanks left out.
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos)
                lines.push_back(line);
            else
            {
                EXPECT_GE(tab, 40u);
                // The 40 characters just before the tab must all be blanks; they are cut from the
                // visible text below.
                EXPECT_EQ(line.substr(tab - 40, 40), std::string(40, ' '));
                lines.push_back(line.substr(0, tab - 40) + "|" + line.substr(tab + 1));
            }
        }
        return lines;
    }
    int Selected() { return static_cast<int>(platform::SendDlgItemMessage(dialog, LanguageComboId, platform::CB_GETCURSEL, 0, 0)); }
    void Select(int line) { platform::SendDlgItemMessage(dialog, LanguageComboId, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(line), 0); }
    HWND dialog = nullptr;
};

TEST_F(LanguageCombosTest, TheSlotMapNamesTheCurrentLanguageAndTheEntries)
{
    // One value per known language in the order FR EN DE PO ES: -1 for the current language, the
    // entry index for a translation, -2 for a language the survey does not have.
    EXPECT_EQ(BuildLanguageSlotMap(doc), (std::vector<int>{-1, 0, 1, -2, -2}));
    // An entry of a code the program does not know maps nothing.
    AddSurveyLanguages(doc, "XX");
    EXPECT_EQ(BuildLanguageSlotMap(doc), (std::vector<int>{-1, 0, 1, -2, -2}));
}

TEST_F(LanguageCombosTest, TheQuestionnaireSelectorListsItsLanguagesAndSwitches)
{
    FillQuestionnaireLanguageCombo(doc, dialog, LanguageComboId, true);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"FR - |-1", "EN - |0", "DE - |1", "-----------------", "Traductions..."}));
    EXPECT_EQ(Selected(), 0);
    // A start value that no line carries, so the -1 read below must have been written by the call.
    int entry = -5;
    EXPECT_EQ(ReadLanguageComboChoice(dialog, LanguageComboId, &entry), 1);
    EXPECT_EQ(entry, -1);
    Select(3);
    EXPECT_EQ(ReadLanguageComboChoice(dialog, LanguageComboId, &entry), -1);
    Select(4);
    EXPECT_EQ(ReadLanguageComboChoice(dialog, LanguageComboId, &entry), -1);

    // Choosing English makes it the current language; French becomes entry 0.
    Select(1);
    OnQuestionnaireLanguageChange(doc, dialog, LanguageComboId);
    EXPECT_STREQ(doc.questionnaire.Langue.Get(), "EN");
    EXPECT_STREQ(doc.Question(0).Libelle.Get(), "Hello");
    // French took the place of English in entry 0, so the two keys are exchanged. DE keeps key 1.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"FR - |0", "EN - |-1", "DE - |1", "-----------------", "Traductions..."}));
    EXPECT_EQ(Selected(), 1);
    // The current language chosen again changes nothing.
    OnQuestionnaireLanguageChange(doc, dialog, LanguageComboId);
    // A second exchange would have brought "Bonjour" back.
    EXPECT_STREQ(doc.Question(0).Libelle.Get(), "Hello");
    // The separator selects the current language again.
    Select(3);
    OnQuestionnaireLanguageChange(doc, dialog, LanguageComboId);
    EXPECT_EQ(Selected(), 1);
    EXPECT_STREQ(doc.questionnaire.Langue.Get(), "EN");
}

TEST_F(LanguageCombosTest, TheSinglePickSelectorSelectsTheCodeIgnoringCase)
{
    FillLanguageCombo(dialog, LanguageComboId, "de");
    // This list shows all the known languages and has no hidden keys, whatever the survey
    // contains.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"FR - ", "EN - ", "DE - ", "PO - ", "ES - "}));
    EXPECT_EQ(Selected(), 2);
    FillLanguageCombo(dialog, LanguageComboId, "ZZ");
    EXPECT_EQ(Selected(), -1);
    // An unknown code leaves nothing selected, and reading the choice then gives 0. The entry
    // pointer may be null here.
    EXPECT_EQ(ReadLanguageComboChoice(dialog, LanguageComboId, nullptr), 0);
}
