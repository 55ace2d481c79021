/*
 * Drives the translation editor from scripted steps on a headless display and checks what reaches
 * the document, the message boxes and the files. The editor is modal, so a test queues its steps
 * with OnDialog first and then calls RunTranslationEditor, during which they select rows, type and
 * post commands. Later tests run the whole command, which saves the survey, opens the editor and
 * reopens the survey, and one of them adds the study's texts through the companion library. Fakes
 * stand in for the file dialog, the link opener, the opening services and the document hooks.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/DocumentHooks.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/questionnaire/BridgeTranslations.h"
#include "analysis/document/questionnaire/SurveyTranslations.h"
#include "analysis/document/questionnaire/TranslationEditorDialog.h"
#include "analysis/shell/ShellServices.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/lists/ListView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

// Controls of the editor used by the helpers. Commands appear as numbers in the tests: 6 copies a
// label into the languages, 8 fills the empty cells, 22 exports and 23 imports.
constexpr int ListId = 3;
constexpr int CombId = 4;
constexpr int TranslationBox = 5;
constexpr int ReferenceBox = 7;

// Answers the file dialog at once with the path a test has set; an empty path counts as a cancel.
// The title asked for is kept for checking.
class ScriptedTranslationFile : public FileDialogRunner
{
public:
    bool Run(const FileDialogRequest& request, std::string* path, int* filterIndex) override
    {
        title = request.title;
        *path = answer;
        *filterIndex = 1;
        return !answer.empty();
    }
    std::string answer;
    std::string title;
};

// Notes each address instead of starting a program, and reports success so that the caller goes on
// as if it had opened.
class OpenedLinks : public LinkOpener
{
public:
    bool OpenLink(const std::string& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// The opening's questions: nothing to choose, no stage to switch.
class QuietTranslationOpening : public SurveyOpeningServices
{
public:
    bool ChooseSurveyToOpen(const std::string&, std::string&, bool&) override { return false; }
    bool ChooseSaveName(SaveDialogKind, const std::string&, const std::string&, SaveChoice&) override { return false; }
    int AskYesNoCancel(const char*) override { return 0; }
    // The stages are kept in order, because leaving a stage and coming back to it are two switches
    // and the last one is what counts.
    void SwitchToStage(int stage) override { switched.push_back(stage); }
    // A fixed stage, which TheReopenedSurveyComesBackInItsStage expects to find again at the end.
    int CurrentStage() override { return 10; }
    std::vector<int> switched;
    void AddRecentFile(const std::string&) override {}
    std::string UserName() override { return "test"; }
};

// The designer's side of the reopening: what was asked of it.
class DesignerViewHooks : public DocumentHooks
{
public:
    void ClearEngineCounts() override {}
    void UpdateQuestionReferences() override {}
    // This hook and OpenQuestionnaireView share one list, so a test can tell which of the two came
    // last.
    void RefreshDesignerState() override { calls.push_back("refresh"); }
    void ReleaseSpreadsheetEntry() override {}
    void SaveSurvey() override {}
    bool IsQuestionLibraryOpen() override { return false; }
    void OpenQuestionnaireView() override { calls.push_back("view"); }
    std::vector<std::string> calls;
};

} // namespace

// Gives each test an open survey in French with three questions, and the fakes already installed.
// The labels of B and C differ only in case, which puts them in the same row of the editor.
class TranslationEditorDialogTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        ResetLanguages(); // FR EN DE PO ES
        ASSERT_FALSE(Languages().records.empty());
        // The dialogs show languages by name in the screen language; the expected texts, such as
        // "FR - Français" and "EN - Anglais", rely on these two.
        Languages().records[0].names[static_cast<std::size_t>(Languages().screenLanguage)] = FrenchText("Français");
        Languages().records[1].names[static_cast<std::size_t>(Languages().screenLanguage)] = "Anglais";
        AddQuestion({.type = 1, .name = "A", .categories = "Oui;Non", .categoryCount = 2});
        AddQuestion({.type = 6, .name = "B"});
        AddQuestion({.type = 6, .name = "C"});
        doc.Question(0).Libelle.Set("Aimez-vous le th\xE9 ?");
        doc.Question(1).Libelle.Set("Votre nom");
        doc.Question(2).Libelle.Set("VOTRE NOM");
        doc.questionnaire.Langue.Set("FR");
        Open();
        Service<FileDialogRunner>::Install(&files);
        Service<LinkOpener>::Install(&links);
        // The export options outlive a run of the editor, so each test starts from fresh ones.
        ExportOptions() = TranslationExportOptions{};
    }
    void TearDown() override
    {
        // The services point at members of this fixture and must be withdrawn before it is
        // destroyed.
        Service<FileDialogRunner>::Install(nullptr);
        Service<LinkOpener>::Install(nullptr);
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(true);
        DocumentFixture::TearDown();
    }
    // The cast holds because SetUp installed a HeadlessDisplay.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    static HWND List(HWND dialog) { return platform::GetDlgItem(dialog, ListId); }
    // Finds a row by the reference text in its first column, so the tests do not depend on the
    // order of the rows. Returns -1 when no row matches; a text is compared with at most 255
    // characters read from the list.
    static int RowOf(HWND dialog, const std::string& reference)
    {
        HWND list = List(dialog);
        const int count = static_cast<int>(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; i++)
        {
            char text[256] = {};
            platform::LVITEM item;
            item.iItem = i;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            (void)platform::SendMessage(list, platform::LVM_GETITEMTEXT, static_cast<platform::WPARAM>(i),
                                        reinterpret_cast<platform::LPARAM>(&item));
            if (reference == text)
                return i;
        }
        return -1;
    }
    // Leaving a row makes the editor keep what was typed for it, so the order of Choose and Type
    // calls matters.
    static void Choose(HWND dialog, int row) { SelectListViewItemOnly(List(dialog), row); }
    // Text set by the program does not count as typed in an edit control, so the modified flag is
    // raised by hand.
    static void Type(HWND dialog, const std::string& text)
    {
        SetDlgItemString(dialog, TranslationBox, text);
        (void)SetEditModified(dialog, TranslationBox, true);
    }
    // Posted rather than sent: the step ends before the command runs, so a command that opens
    // another dialog or closes this one does not do so inside the step.
    static void Post(HWND dialog, int id)
    {
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    static std::string Box(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 4096);
        return text;
    }
    // A step on the front dialog.
    void OnDialog(std::function<void(HWND)> act)
    {
        // The active window is looked up when the step runs, not when it is queued, so a later
        // step reaches whichever dialog is then in front. Steps refer to locals of the test, so
        // the modal call has to happen in the same scope.
        Display().QueueStep([act] { act(platform::GetActiveWindow()); });
    }
    // Entries are numbered in the order the languages were added: after "EN;DE", 0 is English and
    // 1 German.
    std::string Stored(int q, int entry, int slot)
    {
        const OwnedText& t = doc.Question(q).Traductions[static_cast<std::size_t>(entry)].texts[static_cast<std::size_t>(slot)];
        return t ? t->GetText() : "<none>";
    }
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const auto& box : platform::GetMessageBoxLog())
            texts.push_back(box.text);
        return texts;
    }

    ScriptedTranslationFile files;
    OpenedLinks links;
};

TEST_F(TranslationEditorDialogTest, ATranslationTypedOnceGoesToEveryTextOfTheSameReference)
{
    AddSurveyLanguages(doc, "EN;DE");
    std::string referenceLine, shownReference;
    int widthFrench = -1, widthEnglish = -1, widthGerman = -1;
    OnDialog([&](HWND dialog) {
        referenceLine = Box(dialog, 15);
        HWND list = List(dialog);
        // Column 0 is the reference, and the languages follow in the order of their entries.
        widthFrench = static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, 0, 0));
        widthEnglish = static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, 1, 0));
        widthGerman = static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, 2, 0));
        Choose(dialog, RowOf(dialog, "Votre nom"));
        shownReference = Box(dialog, ReferenceBox);
        Type(dialog, "Your name");
        Choose(dialog, RowOf(dialog, "Oui;Non")); // leaving the row keeps what was typed
        // No other row is chosen after this, so OK has to take the text straight from the box.
        Type(dialog, "Yes;No");
        Post(dialog, platform::IDOK);
    });
    ASSERT_EQ(RunTranslationEditor(doc), 1);
    EXPECT_EQ(referenceLine, FrenchText("Langue de référence : FR - Français"));
    EXPECT_EQ(shownReference, "Votre nom");
    EXPECT_GT(widthFrench, 0);
    EXPECT_GT(widthEnglish, 0) << "the edited entry's column is shown";
    EXPECT_EQ(widthGerman, 0) << "the other entries' columns are hidden";
    EXPECT_EQ(Stored(1, 0, SlotLabel), "Your name");
    EXPECT_EQ(Stored(2, 0, SlotLabel), "Your name") << "labels differing only in case share the row";
    // The list is not stored as typed: "Yes;No" comes back spaced and with a closing semicolon.
    EXPECT_EQ(Stored(0, 0, SlotModalities), "Yes ; No ;") << "the box still being edited is committed by OK";
    EXPECT_EQ(Stored(1, 1, SlotLabel), "Votre nom") << "the German entry was not edited";
}

TEST_F(TranslationEditorDialogTest, AnotherEntryChosenInTheComboIsEdited)
{
    AddSurveyLanguages(doc, "EN;DE");
    // CB_SETCURSEL sends no notification, so the step sends CBN_SELCHANGE itself, with the
    // control's id in the low word and the notification in the high word. Item 2 of the combo is
    // DE, which is entry 1, since the reference takes item 0.
    OnDialog([&](HWND dialog) {
        Choose(dialog, RowOf(dialog, "Votre nom"));
        Type(dialog, "Your name");
        // The combo lists FR (the reference), EN, DE.
        (void)platform::SendDlgItemMessage(dialog, CombId, platform::CB_SETCURSEL, 2, 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                    static_cast<platform::WPARAM>(CombId | (platform::CBN_SELCHANGE << 16)), 0);
        // The row is still selected after the change of language, so this text goes to the German
        // cell of "Votre nom"; the English one was kept on leaving it.
        Type(dialog, "Ihr Name");
        Post(dialog, platform::IDOK);
    });
    ASSERT_EQ(RunTranslationEditor(doc), 1);
    EXPECT_EQ(Stored(1, 0, SlotLabel), "Your name");
    EXPECT_EQ(Stored(1, 1, SlotLabel), "Ihr Name");
}

TEST_F(TranslationEditorDialogTest, AFailingCheckKeepsTheDialogOnTheRowAndCancelStoresNothing)
{
    AddSurveyLanguages(doc, "EN");
    int selectedAfterFailure = -1;
    int categoriesRow = -1;
    OnDialog([&](HWND dialog) {
        Choose(dialog, RowOf(dialog, "Votre nom"));
        Type(dialog, "Your name");
        categoriesRow = RowOf(dialog, "Oui;Non");
        Choose(dialog, categoriesRow);
        // One category where the reference has two: this is the row that fails the check.
        Type(dialog, "Yes");
        // The selection is moved to row 0 before OK, and the next step finds it back on the
        // failing row.
        Choose(dialog, 0);
        Post(dialog, platform::IDOK);
    });
    // Runs after the message box, on the same editor, which the failed check has kept open.
    OnDialog([&](HWND dialog) {
        selectedAfterFailure = GetListViewSelection(List(dialog));
        Post(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(RunTranslationEditor(doc), 0);
    EXPECT_EQ(selectedAfterFailure, categoriesRow);
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].find(FrenchText("EN : Nombre de modalités incorrect !")), 0u) << boxes[0];
    EXPECT_EQ(Stored(0, 0, SlotModalities), "Oui;Non");
    // "Your name" was valid, yet it is not stored either, because storing waits until the whole
    // table has been checked.
    EXPECT_EQ(Stored(1, 0, SlotLabel), "Votre nom") << "nothing is stored before every row passes";
}

TEST_F(TranslationEditorDialogTest, CopyAndAdjustFillTheCellsFromTheReference)
{
    AddSurveyLanguages(doc, "EN;DE");
    ASSERT_FALSE(doc.Question(1).Traductions.empty());
    // Both name cells are emptied for the adjustment. For the tea question, English holds a
    // different text and German none, so the copy has one cell to overwrite and one to fill.
    doc.Question(1).Traductions[0].texts[SlotLabel] = String("");
    doc.Question(1).Traductions[1].texts[SlotLabel] = String("");
    ASSERT_FALSE(doc.Question(0).Traductions.empty());
    doc.Question(0).Traductions[0].texts[SlotLabel] = String("Do you like tea?");
    doc.Question(0).Traductions[1].texts[SlotLabel] = String("");
    // Answers are used up in the order the boxes appear, so they follow the order of commands 6
    // and 8 below.
    platform::QueueMessageBoxAnswer(platform::IDYES); // copy the label into every language
    platform::QueueMessageBoxAnswer(platform::IDYES); // adjust the empty cells
    std::string shown;
    OnDialog([&](HWND dialog) {
        Choose(dialog, RowOf(dialog, "Aimez-vous le th\xE9 ?"));
        Post(dialog, 6);
    });
    OnDialog([&](HWND dialog) {
        // Read after command 6 has run, so the box already shows the copied reference instead of
        // "Do you like tea?".
        shown = Box(dialog, TranslationBox);
        Post(dialog, 8);
    });
    OnDialog([&](HWND dialog) { Post(dialog, platform::IDOK); });
    ASSERT_EQ(RunTranslationEditor(doc), 1);
    EXPECT_EQ(shown, "Aimez-vous le th\xE9 ?");
    // The copy replaces an existing translation too, unlike the adjustment, which is for empty
    // cells.
    EXPECT_EQ(Stored(0, 0, SlotLabel), "Aimez-vous le th\xE9 ?");
    EXPECT_EQ(Stored(0, 1, SlotLabel), "Aimez-vous le th\xE9 ?");
    EXPECT_EQ(Stored(1, 0, SlotLabel), "Votre nom") << "an empty cell takes the reference";
    EXPECT_EQ(Stored(1, 1, SlotLabel), "Votre nom");
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "\"Aimez-vous le th\xE9 ?\"\r\n\r\nRecopier cette chaine dans toutes les langues ?");
}

TEST_F(TranslationEditorDialogTest, ExportWritesTheChosenEntriesAndSaysWhichFile)
{
    AddSurveyLanguages(doc, "EN;DE");
    ASSERT_FALSE(doc.Question(1).Traductions.empty());
    // The one English label that differs from its reference, and so the one the export of
    // untranslated texts must leave out.
    doc.Question(1).Traductions[0].texts[SlotLabel] = String("Your name");
    std::string currentButton;
    HWND editor = nullptr;
    OnDialog([&](HWND dialog) {
        // Kept for the next step, where the options dialog is in front and the editor has to be
        // reached by its handle.
        editor = dialog;
        Post(dialog, 22);
    });
    // Works on the options dialog opened by command 22. Boxes 3 and 4 choose between all languages
    // and the current one, and 6 asks for untranslated texts only; box 4 is read first because its
    // caption names the edited language.
    OnDialog([&](HWND dialog) {
        (void)GetDlgItemString(dialog, 4, &currentButton, 256);
        (void)CheckDlgItem(dialog, 3, 1);
        (void)CheckDlgItem(dialog, 4, 0);
        (void)CheckDlgItem(dialog, 5, 0);
        (void)CheckDlgItem(dialog, 6, 1);
        Post(dialog, platform::IDOK);
        Post(editor, platform::IDCANCEL); // after the message that says which file
    });
    // The editor itself is cancelled, hence 0, but the files have been written by then.
    EXPECT_EQ(RunTranslationEditor(doc), 0);
    EXPECT_EQ(currentButton, "Uniquement la langue courante (EN - Anglais)");
    EXPECT_TRUE(ExportOptions().allLanguages) << "the options are kept";
    EXPECT_TRUE(ExportOptions().untranslatedOnly);
    // File names are made of the survey's name, the reference code and the language code.
    const std::string english = ReadFile(Path("s_FR_EN.txt"));
    const std::string german = ReadFile(Path("s_FR_DE.txt"));
    // The first line holds the two codes separated by a tab; the import checks this pair.
    EXPECT_EQ(english.find("FR\tEN\r\n"), 0u);
    EXPECT_EQ(english.find("Votre nom"), std::string::npos) << "translated rows are left out";
    EXPECT_NE(german.find("Votre nom\tVotre nom\r\n"), std::string::npos) << "equal to the reference: untranslated";
    const std::vector<std::string> boxes = Boxes();
    // Two files are written but only one box appears, naming the German file.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], FrenchText("Le fichier '") + Path("s_FR_DE.txt") + FrenchText("' contient les chaines à traduire"));
}

TEST_F(TranslationEditorDialogTest, ImportFillsTheEditedEntryAndAWrongFileChangesNothing)
{
    AddSurveyLanguages(doc, "EN");
    // The reference is written in another case on purpose and must still find "Votre nom". The
    // categories have nothing after the tab.
    WriteFile(Path("good.txt"), "FR\tEN\r\nvotre NOM\tYour name\r\nOui;Non\t\r\n");
    // Its first line names DE while the editor is on EN, which is enough to refuse it.
    WriteFile(Path("bad.txt"), "FR\tDE\r\nVotre nom\tIhr Name\r\n");
    std::string afterImport;
    HWND editor = nullptr;
    OnDialog([&](HWND dialog) {
        editor = dialog;
        // Set inside the step, because the file dialog asks for its answer only when the posted
        // command runs.
        files.answer = Path("bad.txt");
        Post(dialog, 23);
    });
    // The message boxes between the steps may leave no window active: the editor is named.
    OnDialog([&](HWND) {
        files.answer = Path("good.txt");
        // The row is selected before the import, to show that the box on screen is refreshed and
        // not just the table.
        Choose(editor, RowOf(editor, "Votre nom"));
        Post(editor, 23);
    });
    OnDialog([&](HWND) {
        afterImport = Box(editor, TranslationBox);
        Post(editor, platform::IDOK);
    });
    ASSERT_EQ(RunTranslationEditor(doc), 1);
    EXPECT_EQ(files.title, "Ouvrir un fichier de traduction");
    EXPECT_EQ(afterImport, "Your name") << "the shown row takes the imported text";
    EXPECT_EQ(Stored(1, 0, SlotLabel), "Your name");
    // The cell still holds the copy of the reference made when the language was added.
    EXPECT_EQ(Stored(0, 0, SlotModalities), "Oui;Non") << "an empty translation changes nothing";
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].find("Le fichier est incompatible."), 0u);
    // The refusal quotes the pair of codes that was expected.
    EXPECT_NE(boxes[0].find("(FR   EN)"), std::string::npos);
    ASSERT_EQ(links.opened.size(), 1u) << "the text program is started for the user";
    EXPECT_NE(links.opened[0].find("test.txt"), std::string::npos);
    // The 3 are rows, not questions: the tea label, its categories and the name label that B and C
    // share. Only the name brought a translation.
    EXPECT_EQ(boxes[1], FrenchText("1 chaines importées sur les 3 à traduire."));
}

// No language is added here, so the window each step acts on is the languages dialog and not the
// editor.
TEST_F(TranslationEditorDialogTest, WithoutLanguagesTheLanguagesDialogComesFirst)
{
    // Cancelled: nothing runs, nothing changes.
    OnDialog([&](HWND dialog) { Post(dialog, platform::IDCANCEL); });
    EXPECT_EQ(RunTranslationEditor(doc), 0);
    EXPECT_EQ(doc.questionnaire.GetLanguageCount(), 0);
    EXPECT_TRUE(Boxes().empty());
    // Confirmed without a language: the message, and no editor.
    OnDialog([&](HWND dialog) { Post(dialog, platform::IDOK); });
    EXPECT_EQ(RunTranslationEditor(doc), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Pas de traductions"}));
}

TEST_F(TranslationEditorDialogTest, TheCommandSavesRunsTheEditorAndReopensTheSurvey)
{
    QuietTranslationOpening opening;
    // Declared after the object it points at, so the service is withdrawn before that object goes.
    ScopedService<SurveyOpeningServices> installed(&opening);
    AddSurveyLanguages(doc, "EN");
    doc.surveyOpen = true;
    WriteFile(Path("s.que"), ""); // saved over, as an open survey's file is
    // The command reopens the survey from disk, so a complete file has to exist before it runs.
    ASSERT_EQ(SaveSurvey(doc), 1);
    InstallTranslationsCommand();
    EXPECT_EQ(Handlers().questionnaire.commands.count(40), 1u) << "the questionnaire stage's command 40";
    // The handlers are shared, so the command is taken out again; the test goes on by calling
    // RunTranslationsCommand directly.
    Handlers().questionnaire.commands.clear();
    // Cancelled: the reopened survey holds what was saved before.
    OnDialog([&](HWND dialog) {
        Choose(dialog, RowOf(dialog, "Votre nom"));
        Type(dialog, "Your name");
        Post(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(RunTranslationsCommand(doc), 0);
    ASSERT_TRUE(doc.surveyOpen);
    // The document was read again from the file, so this shows what was saved and not what was
    // left in memory.
    EXPECT_EQ(Stored(1, 0, SlotLabel), "Votre nom");
    // Confirmed: saved, and still there after the reopening.
    OnDialog([&](HWND dialog) {
        Choose(dialog, RowOf(dialog, "Votre nom"));
        Type(dialog, "Your name");
        Post(dialog, platform::IDOK);
    });
    EXPECT_EQ(RunTranslationsCommand(doc), 1);
    ASSERT_TRUE(doc.surveyOpen);
    EXPECT_EQ(Stored(1, 0, SlotLabel), "Your name");
    EXPECT_EQ(Stored(2, 0, SlotLabel), "Your name");
}

// "Traductions" with the companion library the build installs beside the
// analysis program, as a real run loads it: the texts of the main program's
// study beside the survey (a page's name, a form's name, the closing message)
// come into the editor with their translations, and the translation typed
// there is saved in the study, whose form keeps its question object.
TEST_F(TranslationEditorDialogTest, TheInstalledLibraryGivesTheStudysTextsAndSavesTheirTranslations)
{
    QuietTranslationOpening opening;
    ScopedService<SurveyOpeningServices> installed(&opening);
    AddSurveyLanguages(doc, "EN");
    doc.surveyOpen = true;
    WriteFile(Path("s.que"), "");
    ASSERT_EQ(SaveSurvey(doc), 1);
    const std::string study = BridgeStudyFile(doc);
    ASSERT_EQ(study, Path("s.hyp"));
    // Each name is given for FR, without a code, and for EN; the form "Saisie" has no English
    // name. The first literal is cut after the \xE9 because the next letter, e, would be taken as
    // another hexadecimal digit.
    WriteFile(study, "Version=6.1.0.0\r\nDonn\xE9" "es=s.que\r\nParam\xE8tres=s\r\nEnqu\xEAte=\r\nID=T1\r\n"
                     "Compatible=1\r\n"
                     "Publication\r\n\tMessageFR=Merci !\r\n\tMessage=Merci !\r\n\tMessageEN=Thanks!\r\nFin\r\n"
                     "Vues\r\n"
                     "\tFeuille\r\n\t\tNomFR=Accueil\r\n\t\tNom=Accueil\r\n\t\tNomEN=Welcome\r\n\tFin\r\n"
                     "\tFormulaireEcran\r\n\t\tNomFR=Saisie\r\n\t\tNom=Saisie\r\n"
                     "\t\tSaisie\r\n\t\t\tVariable=B\r\n\t\t\tRectangle=53 79 1376 344\r\n\t\tFin\r\n\tFin\r\n"
                     "Fin\r\n");
    // The library is looked for in the program folder, so the folder is set before the bridge is
    // loaded.
    platform::SetProgramFolder(QUORIN_PROGRAM_FOLDER);
    ASSERT_EQ(LoadCompanionBridge(), 1);
    // Asks the bridge anew at each call and reduces the answer to reference and translations, so
    // the same comparison serves before and after a save.
    const auto texts = [this] {
        std::vector<std::pair<std::string, std::vector<std::string>>> found;
        for (const ExtraText& extra : GetExtraTextsFromBridge(doc))
            found.emplace_back(extra.reference, extra.translations);
        return found;
    };
    using Texts = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // The page comes first, then the form, then the closing message. The missing English name of
    // the form arrives as an empty text, not as a missing entry.
    EXPECT_EQ(texts(), (Texts{{"Accueil", {"Welcome"}}, {"Saisie", {""}}, {"Merci !", {"Thanks!"}}}));

    std::string shown;
    int row = -1;
    OnDialog([&](HWND dialog) {
        row = RowOf(dialog, "Accueil");
        Choose(dialog, row);
        shown = Box(dialog, TranslationBox);
        Type(dialog, "Home");
        Choose(dialog, RowOf(dialog, "Votre nom"));
        Type(dialog, "Your name");
        // Goes back to the first row, so OK is given on a text that was already kept once and is
        // now shown again.
        Choose(dialog, row);
        Post(dialog, platform::IDOK);
    });
    EXPECT_EQ(RunTranslationsCommand(doc), 1);
    ASSERT_TRUE(doc.surveyOpen);
    EXPECT_EQ(Stored(1, 0, SlotLabel), "Your name") << "the questionnaire's own translations are saved with it";
    // Unloaded before the study is read, and loaded again further down, so the texts compared
    // there come from the saved file and not from the library's memory.
    UnloadCompanionBridge();
    platform::SetProgramFolder("");
    EXPECT_GE(row, 0);
    EXPECT_EQ(shown, "Welcome");
    const std::string saved = ReadFile(study);
    EXPECT_NE(saved.find("NomEN=Home"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Variable=B"), std::string::npos) << "the form's question object is kept:\n" << saved;
    platform::SetProgramFolder(QUORIN_PROGRAM_FOLDER);
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(texts(), (Texts{{"Accueil", {"Home"}}, {"Saisie", {""}}, {"Merci !", {"Thanks!"}}}));
    // The library saves the study only: the survey's files stay as the analysis program wrote them.
    const std::string que = ReadFile(doc.surveyFileName), rep = ReadFile(doc.answersFileName);
    ASSERT_EQ(SendTranslationsToBridge(doc, {{"Merci !", {"Thank you!"}}}), 1);
    // Only the message that was sent changes; "Home", saved earlier, stays.
    EXPECT_EQ(texts(), (Texts{{"Accueil", {"Home"}}, {"Saisie", {""}}, {"Merci !", {"Thank you!"}}}));
    EXPECT_EQ(ReadFile(doc.surveyFileName), que);
    EXPECT_EQ(ReadFile(doc.answersFileName), rep);
    UnloadCompanionBridge();
    platform::SetProgramFolder("");
}

TEST_F(TranslationEditorDialogTest, TheReopenedSurveyShowsTheQuestionnaireView)
{
    QuietTranslationOpening opening;
    ScopedService<SurveyOpeningServices> installed(&opening);
    AddSurveyLanguages(doc, "EN");
    doc.surveyOpen = true;
    WriteFile(Path("s.que"), ""); // saved over, as an open survey's file is
    ASSERT_EQ(SaveSurvey(doc), 1);
    DesignerViewHooks hooks;
    // Installed after the save, so the list holds only calls made by the command.
    ScopedService<DocumentHooks> installedHooks(&hooks);
    OnDialog([&](HWND dialog) { Post(dialog, platform::IDCANCEL); });
    EXPECT_EQ(RunTranslationsCommand(doc), 0);
    ASSERT_TRUE(doc.surveyOpen);
    ASSERT_FALSE(hooks.calls.empty());
    EXPECT_EQ(hooks.calls.back(), "view") << "last, after the reopening, cancelled or not";
    // Exactly one call, since a second one would show the view twice for a single reopening.
    EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "view"), 1);
}

// Reopening the survey closes it first, which leaves the stage and its
// menus: confirmed or cancelled, the program comes back to the stage it showed.
TEST_F(TranslationEditorDialogTest, TheReopenedSurveyComesBackInItsStage)
{
    for (const int answer : {platform::IDCANCEL, platform::IDOK})
    {
        SCOPED_TRACE(answer);
        // A new fake for each pass, so the stages of the first do not count in the second.
        QuietTranslationOpening opening;
        ScopedService<SurveyOpeningServices> installed(&opening);
        // Added in the first pass only: the survey saved and reopened there already carries EN.
        if (answer == platform::IDCANCEL)
            AddSurveyLanguages(doc, "EN");
        doc.surveyOpen = true;
        WriteFile(Path("s.que"), "");
        ASSERT_EQ(SaveSurvey(doc), 1);
        OnDialog([&](HWND dialog) { Post(dialog, answer); });
        (void)RunTranslationsCommand(doc);
        ASSERT_TRUE(doc.surveyOpen);
        ASSERT_FALSE(opening.switched.empty());
        EXPECT_EQ(opening.switched.back(), 10) << "closing left the stage (-1), the reopening comes back to it";
    }
}
