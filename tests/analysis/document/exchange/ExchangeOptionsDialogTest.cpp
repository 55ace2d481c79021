/*
 * These tests drive the exchange options dialog, the separators dialog and the export and import
 * commands on a headless display. A test first queues a step, then calls the function that opens
 * the dialog. The step works on the active window: it reads controls into captured locals, changes
 * choices through WM_COMMAND and closes with OK or Cancel. The expectations come after the call
 * has returned, on the locals, the document's marks and the files. The exchange settings and the
 * program's settings are shared by the whole process, so the fixture resets them around each test.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/exchange/ExchangeCommands.h"
#include "analysis/document/exchange/ExchangeOptionsDialog.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <filesystem>

using namespace quorin;

namespace
{

// Stands in for the file dialog. An empty answer plays a cancelled choice, any other text the path
// the user picked; the request itself is ignored.
class ScriptedExchangeFile : public FileDialogRunner
{
public:
    bool Run(const FileDialogRequest&, std::string* path, int* filterIndex) override
    {
        // Counted before the answer is looked at, so a cancelled choice counts as asked too.
        asked++;
        *path = answer;
        *filterIndex = 1;
        return !answer.empty();
    }
    std::string answer;
    int asked = 0;
};

// The base fixture supplies the document; this one adds the display, the standard controls, the
// dialog templates and clean settings.
class ExchangeOptionsDialogTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Has to come before any use of Screen(), and each test gets its own display, so no step
        // queued by another test can run in it.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        TheExchangeSettings() = ExchangeSettings{};
        // Taken after the base set-up, so TearDown brings back the state the base fixture left,
        // not an earlier one.
        savedSettings = CurrentSettings();
        // Fixes how numbers are written, so the expected texts do not hang on values set
        // elsewhere.
        quorin::Display().digitGrouping = false;
        quorin::Display().numberDecimals = 2;
    }
    void TearDown() override
    {
        // Confirming a dialog writes into the program's settings, and some tests set them
        // directly; without this the next test would start from those choices.
        CurrentSettings() = savedSettings;
        TheExchangeSettings() = ExchangeSettings{};
        platform::SetMessageBoxEcho(true);
        DocumentFixture::TearDown();
    }
    // The unchecked cast holds only while the display SetUp installed is current; a test that sets
    // another kind of display must not call this.
    platform::HeadlessDisplay& Screen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    static void Command(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    static std::string Item(platform::HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 2000);
        return text;
    }
    static bool Shown(platform::HWND dialog, int id)
    {
        return platform::IsWindowVisible(platform::GetDlgItem(dialog, id));
    }
    // Any result other than 1 counts as not checked.
    static bool Checked(platform::HWND dialog, int id) { return IsDlgItemChecked(dialog, id) == 1; }
    // Checking a radio button from code only moves the mark. The command sent after it is what
    // tells the dialog, as a click would.
    static void Choose(platform::HWND dialog, int first, int last, int id)
    {
        (void)platform::CheckRadioButton(dialog, first, last, id);
        Command(dialog, id);
    }
    // A single question (Oui;Non), a two-slot multiple one and a double.
    void SmallSurvey()
    {
        AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
        AddQuestion({.type = 2, .maxAnswers = 2, .name = "M", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 4, .numberKind = 4, .name = "D"});
        Open();
        doc.surveyOpen = true;
    }
    // Builds the fields of one observation for SmallSurvey, which must have run first because the
    // offsets come from the opened document. Question offsets count from the start of the record
    // while this buffer begins 16 bytes in, so a field at offset 16 lands on index 0. The multiple
    // question's slots stay 0. The single answer is the category number: 1 is Oui, 2 is Non.
    std::vector<unsigned char> Fields(unsigned char single, double d)
    {
        std::vector<unsigned char> f(static_cast<std::size_t>(doc.recordSize - 16), 0);
        f[static_cast<std::size_t>(doc.Question(0).fieldOffset - 16)] = single;
        answer_layout::StoreDouble(f.data() + doc.Question(2).fieldOffset - 16, d);
        return f;
    }

    Settings savedSettings;
};

} // namespace

// The step first reads the dialog as it opened, then changes it and confirms; the expectations
// check both halves.
TEST_F(ExchangeOptionsDialogTest, ExportModeShowsItsChoicesAndMarksTheChosenQuestions)
{
    SmallSurvey();
    AppendObservation(Fields(2, 12.5));
    PrepareObservations(doc);
    std::string caption, count, separators;
    // Each flag starts at the opposite of what is expected, so a step that never ran fails the
    // test.
    bool createShown = true, decimalsShown = false, stratumShown = true, commaChecked = false, namesChecked = false;
    Screen().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        char text[128] = {};
        (void)platform::GetWindowText(d, text, sizeof text);
        caption = text;
        count = Item(d, ExchangeSelectedCount);
        separators = Item(d, ExchangeSeparatorsText);
        createShown = Shown(d, ExchangeCreateChoice) || Shown(d, ExchangeModifyChoice);
        decimalsShown = Shown(d, ExchangeDecimalComma) && Shown(d, ExchangeDecimalPoint);
        stratumShown = Shown(d, ExchangeStratumOnly);
        commaChecked = Checked(d, ExchangeDecimalComma);
        namesChecked = Checked(d, ExchangeNamesLine);
        // Only the single question, its categories by number, numbers with a point, no names line.
        Command(d, ExchangeSelectNone);
        (void)SelectListItems(d, ExchangeQuestionList, 0, true);
        // The three closed-question radios have consecutive ids, and the distance from the first
        // is the mode: +1 gives closedMode 1, numbers.
        Choose(d, ExchangeClosedLabel, ExchangeClosedLabel + 2, ExchangeClosedLabel + 1);
        Choose(d, ExchangeDecimalComma, ExchangeDecimalPoint, ExchangeDecimalPoint);
        (void)CheckDlgItem(d, ExchangeNamesLine, 0);
        Command(d, platform::IDOK);
    });
    // An assertion, since the rest means nothing unless the dialog was confirmed.
    ASSERT_EQ(1, RunExchangeOptionsDialog(doc, false));
    EXPECT_EQ("Exporter des r\xE9ponses", caption);
    // No mark was set beforehand, yet all three questions open selected.
    EXPECT_EQ(FrenchText("3 éléments sélectionnés"), count);
    // Compared with the describing function's own result, so a change of wording there does not
    // break this test.
    EXPECT_EQ(DescribeSeparators(ExchangeSettings{}), separators);
    EXPECT_FALSE(createShown);
    EXPECT_TRUE(decimalsShown);
    EXPECT_FALSE(stratumShown); // no stratum is current
    EXPECT_TRUE(commaChecked);
    EXPECT_TRUE(namesChecked);
    // Only item 0 was selected again after the selection was cleared, so the list's positions map
    // straight onto question indexes.
    EXPECT_TRUE(IsExportMarked(doc, 0));
    EXPECT_FALSE(IsExportMarked(doc, 1));
    EXPECT_FALSE(IsExportMarked(doc, 2));
    const ExchangeSettings& taken = TheExchangeSettings();
    EXPECT_EQ(1, taken.closedMode);
    EXPECT_FALSE(taken.exportDecimalComma);
    EXPECT_FALSE(taken.namesLine);
    // The program's settings keep the choice for the next run ("en clair" 0: numbers).
    EXPECT_EQ(0, CurrentSettings().categoriesAsLabels);
    // The decimal point chosen above is stored as 0; 1 stands for the comma.
    EXPECT_EQ(0, CurrentSettings().frenchNumbers);
}

// Modifying needs something to modify: with no observation that radio is disabled, with one it is
// enabled but creation stays the opening choice.
TEST_F(ExchangeOptionsDialogTest, ImportModeOffersCreationOrModificationAndSetsTheTransferMarks)
{
    struct Case
    {
        bool withObservation;
        int choice; // the radio chosen before OK, 0 none
        bool updates;
        bool enabled;
    };
    // The order matters. The observation is added once, at the first case that wants it, and stays
    // in the document, so a case without observations has to come before those with one.
    const Case cases[] = {
        {false, 0, false, false},
        {true, 0, false, true},
        {true, ExchangeModifyChoice, true, true},
    };
    SmallSurvey();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.choice);
        if (c.withObservation && doc.observationCount == 0)
        {
            AppendObservation(Fields(1, 1));
            PrepareObservations(doc);
        }
        // Keeps the update choice of one case from reaching the next.
        TheExchangeSettings() = ExchangeSettings{};
        std::string caption;
        bool decimalsShown = true, stratumShown = true, createChecked = false, enabled = false;
        Screen().QueueStep([&] {
            platform::HWND d = platform::GetActiveWindow();
            char text[128] = {};
            (void)platform::GetWindowText(d, text, sizeof text);
            caption = text;
            decimalsShown = Shown(d, ExchangeDecimalComma) || Shown(d, ExchangeDecimalGroup);
            stratumShown = Shown(d, ExchangeStratumOnly);
            // Read before the case's own radio is chosen, which is why creation is expected to be
            // checked in all three cases.
            createChecked = Checked(d, ExchangeCreateChoice);
            enabled = IsDlgItemEnabled(d, ExchangeModifyChoice) == 1;
            (void)SelectListItems(d, ExchangeQuestionList, 1, false);
            // With 0 nothing is clicked, so the confirmed value is the dialog's own opening
            // choice.
            if (c.choice != 0)
                Choose(d, ExchangeCreateChoice, ExchangeModifyChoice, c.choice);
            Command(d, platform::IDOK);
        });
        ASSERT_EQ(1, RunExchangeOptionsDialog(doc, true));
        EXPECT_EQ("Importer des r\xE9ponses", caption);
        EXPECT_FALSE(decimalsShown);
        EXPECT_FALSE(stratumShown);
        EXPECT_TRUE(createChecked);
        EXPECT_EQ(c.enabled, enabled);
        EXPECT_EQ(c.updates, TheExchangeSettings().importUpdates);
        // Item 1 was taken out of a selection that opened complete, so questions 0 and 2 carry the
        // mark.
        EXPECT_TRUE(IsTransferMarked(doc, 0));
        EXPECT_FALSE(IsTransferMarked(doc, 1));
        EXPECT_TRUE(IsTransferMarked(doc, 2));
        // Import and export keep separate marks; confirming an import must leave the export ones
        // alone.
        EXPECT_FALSE(IsExportMarked(doc, 0));
        // The tolerant-label box is not in this template: confirming turns the matching strict.
        EXPECT_FALSE(TheExchangeSettings().tolerantLabels);
    }
}

// The stored mode is 2, by value, but the questions have no category values. The dialog then
// disables that radio and shows numbers instead, and cancelling must not write this replacement
// back.
TEST_F(ExchangeOptionsDialogTest, CancelChangesNothingAndValueModeNeedsCategoryValues)
{
    SmallSurvey();
    TheExchangeSettings().closedMode = 2;
    // One mark out of three, so both a lost mark and an added one would show after the cancel.
    SetExportMark(doc, 2, true);
    bool valueEnabled = true, numberChecked = false;
    Screen().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        valueEnabled = IsDlgItemEnabled(d, ExchangeClosedLabel + 2) == 1;
        numberChecked = Checked(d, ExchangeClosedLabel + 1);
        // Clears the list on screen only; the mark on question 2 has to survive because the step
        // cancels.
        Command(d, ExchangeSelectNone);
        Command(d, platform::IDCANCEL);
    });
    EXPECT_EQ(0, RunExchangeOptionsDialog(doc, false));
    EXPECT_FALSE(valueEnabled);
    EXPECT_TRUE(numberChecked);
    EXPECT_EQ(2, TheExchangeSettings().closedMode);
    EXPECT_TRUE(IsExportMarked(doc, 2));
    EXPECT_FALSE(IsExportMarked(doc, 0));
}

// The edits use a notation of their own: "^t" is a tab, "^p" a carriage return, "^b" a blank. Each
// case reads the opening texts, types three new ones and leaves by its button.
TEST_F(ExchangeOptionsDialogTest, TheSeparatorsDialogShowsAndReadsTheNotation)
{
    struct Case
    {
        const char* field;
        const char* record;
        const char* missing;
        int button;
        char fieldAfter, recordAfter, missingAfter;
    };
    // In the second case the blank after "^t" is dropped and only the first character of "xyz"
    // counts. In the cancelled third case the typed semicolons are lost and the defaults stay.
    const Case cases[] = {
        {"^b", ";", "", platform::IDOK, ' ', ';', '-'},   // an empty edit keeps its character
        {"^t ", "^p", "xyz", platform::IDOK, '\t', '\r', 'x'},
        {";", ";", ";", platform::IDCANCEL, '\t', '\r', '-'},
        {"^t", "^p", ".", 10, '\t', '\r', '.'}, // a preset button does nothing, then OK
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        TheExchangeSettings() = ExchangeSettings{};
        // Zero differs from every missing character expected here, so a confirmed '-' can be told
        // from a cancel that stored nothing.
        CurrentSettings().nonResponseChar = 0;
        std::string shown[3];
        Screen().QueueStep([&] {
            platform::HWND d = platform::GetActiveWindow();
            shown[0] = Item(d, SeparatorFieldEdit);
            shown[1] = Item(d, SeparatorRecordEdit);
            shown[2] = Item(d, SeparatorMissingEdit);
            SetDlgItemString(d, SeparatorFieldEdit, c.field);
            SetDlgItemString(d, SeparatorRecordEdit, c.record);
            SetDlgItemString(d, SeparatorMissingEdit, c.missing);
            Command(d, c.button);
            // The preset button leaves the dialog open, so the step must still confirm it.
            if (c.button != platform::IDOK && c.button != platform::IDCANCEL)
                Command(d, platform::IDOK);
        });
        EXPECT_EQ(c.button == platform::IDCANCEL ? 0 : 1, RunSeparatorsDialog());
        // Each text is shown with a blank after it, which is why reading has to cope with "^t " as
        // well as "^t".
        EXPECT_EQ("^t ", shown[0]);
        EXPECT_EQ("^p ", shown[1]);
        EXPECT_EQ("- ", shown[2]);
        EXPECT_EQ(c.fieldAfter, TheExchangeSettings().fieldSeparator);
        EXPECT_EQ(c.recordAfter, TheExchangeSettings().recordSeparator);
        EXPECT_EQ(c.missingAfter, TheExchangeSettings().missingChar);
        // Only a confirmed choice reaches the program's settings.
        EXPECT_EQ(c.button == platform::IDCANCEL ? 0 : static_cast<unsigned char>(c.missingAfter),
                  CurrentSettings().nonResponseChar);
    }
    // A blank separator shows as "^b".
    TheExchangeSettings().fieldSeparator = ' ';
    std::string blank;
    Screen().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        blank = Item(d, SeparatorFieldEdit);
        Command(d, platform::IDCANCEL);
    });
    // Cancelled, because only the text shown matters here.
    EXPECT_EQ(0, RunSeparatorsDialog());
    EXPECT_EQ("^b ", blank);
}

// Loads the exchange settings from the program's integer codes, then stores and loads them again.
TEST_F(ExchangeOptionsDialogTest, TheProgramSettingsMapOntoTheExchangeSettings)
{
    struct Case
    {
        int field, record, missing, closedKey, scaleKey, french, numbering;
        char fieldChar, recordChar, missingChar;
        int closedMode, scaleMode;
        bool comma, numbered;
    };
    // The character codes are plain: 59 gives ';' and 46 gives '.'. Codes that are no usable
    // character, such as 0, 300 or -4, fall back to tab, carriage return and '-'. The label keys
    // are crossed: key 1 gives mode 0 and key 0 gives mode 1, while 2 stays 2 and an unknown 7
    // gives 0.
    const Case cases[] = {
        // The shipped defaults: code 0 is no character, labels "en clair".
        {9, 13, 0, 1, 1, 1, 0, '\t', '\r', '-', 0, 0, true, false},
        {59, 10, 46, 0, 2, 0, 1, ';', '\n', '.', 1, 2, false, true},
        {0, 300, -4, 7, 1, 1, 0, '\t', '\r', '-', 0, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        Settings& program = CurrentSettings();
        program.fieldSeparator = c.field;
        program.recordSeparator = c.record;
        program.nonResponseChar = c.missing;
        program.categoriesAsLabels = c.closedKey;
        program.scalesAsLabels = c.scaleKey;
        program.frenchNumbers = c.french;
        // TearDown does not restore this preference, so it is saved here and put back right after
        // the load that needs it.
        const int numbering = Prefs().numeroterexport;
        Prefs().numeroterexport = c.numbering;
        ExchangeSettings settings;
        LoadExchangeSettings(settings);
        Prefs().numeroterexport = numbering;
        EXPECT_EQ(c.fieldChar, settings.fieldSeparator);
        EXPECT_EQ(c.recordChar, settings.recordSeparator);
        EXPECT_EQ(c.missingChar, settings.missingChar);
        EXPECT_EQ(c.closedMode, settings.closedMode);
        EXPECT_EQ(c.scaleMode, settings.scaleMode);
        EXPECT_EQ(c.comma, settings.exportDecimalComma);
        EXPECT_EQ(c.numbered, settings.numberSlotNames);
        // Stored back, the modes read the same.
        StoreExchangeSettings(settings);
        // The slot numbering is not compared in this second round, as its preference is already
        // back at its former value.
        ExchangeSettings again;
        LoadExchangeSettings(again);
        EXPECT_EQ(settings.closedMode, again.closedMode);
        EXPECT_EQ(settings.scaleMode, again.scaleMode);
        // A fallback is stable too: -4 was read as '-', and '-' is what comes back.
        EXPECT_EQ(settings.missingChar, again.missingChar);
    }
}

// Runs the whole command: the options dialog, then the file choice and the stratum question.
// Observation 0 answers Oui and observation 1 answers Non, so the file's lines tell which were
// written.
TEST_F(ExchangeOptionsDialogTest, TheExportCommandRunsTheDialogTheFileAndTheStratumQuestion)
{
    SmallSurvey();
    AppendObservation(Fields(1, 1));
    AppendObservation(Fields(2, 2));
    PrepareObservations(doc);
    // The masks hold one entry per observation. The stratum keeps only the second, while the
    // filter lets both through.
    doc.selection.currentStratum = 1;
    doc.stratumMask = {0, 1};
    doc.filterMask = {1, 1};
    ScriptedExchangeFile files;
    // Declared after the runner it points to, so it is taken down before that object goes.
    ScopedService<FileDialogRunner> installed(&files);
    // A queued step serves one dialog, so this is called again before each export.
    auto onlyTheSingleQuestion = [this] {
        Screen().QueueStep([] {
            platform::HWND d = platform::GetActiveWindow();
            Command(d, ExchangeSelectNone);
            (void)SelectListItems(d, ExchangeQuestionList, 0, true);
            Command(d, platform::IDOK);
        });
    };

    // Cancelled at the dialog: no file is asked for.
    Screen().QueueStep([] { Command(platform::GetActiveWindow(), platform::IDCANCEL); });
    EXPECT_EQ(0, ExportAnswers(doc));
    EXPECT_EQ(0, files.asked);

    // The stratum question answered yes: only the selected observation; ".txt" added.
    files.answer = Path("sortie");
    onlyTheSingleQuestion();
    // The answer must be waiting before the command runs, since the question is asked inside it.
    platform::QueueMessageBoxAnswer(platform::IDYES);
    ASSERT_EQ(1, ExportAnswers(doc));
    // The names line comes first, then observation 1 alone, written as a label because the default
    // closed mode is 0.
    EXPECT_EQ("S\r\nNon\r\n", ReadFile(Path("sortie.txt")));
    // The marks set by the dialog last only for the command.
    EXPECT_FALSE(IsExportMarked(doc, 0));

    // Answered no: every observation.
    onlyTheSingleQuestion();
    platform::QueueMessageBoxAnswer(platform::IDNO);
    ASSERT_EQ(1, ExportAnswers(doc));
    // The same file is written anew, not extended: the names line appears once.
    EXPECT_EQ("S\r\nOui\r\nNon\r\n", ReadFile(Path("sortie.txt")));

    // The file choice cancelled: nothing written, no mark left behind.
    files.answer.clear();
    onlyTheSingleQuestion();
    EXPECT_EQ(0, ExportAnswers(doc));
    EXPECT_FALSE(IsExportMarked(doc, 0));
}

// The file holds one column, S, with one line. In modify mode it must replace that answer in the
// existing observation and touch nothing else.
TEST_F(ExchangeOptionsDialogTest, TheImportCommandImportsTheChosenQuestionsInTheChosenMode)
{
    SmallSurvey();
    AppendObservation(Fields(1, 1));
    PrepareObservations(doc);
    ScriptedExchangeFile files;
    ScopedService<FileDialogRunner> installed(&files);
    WriteFile(Path("in.txt"), "S\r\nNon\r\n");
    files.answer = Path("in.txt");
    // Only S is imported, over the existing observation.
    Screen().QueueStep([] {
        platform::HWND d = platform::GetActiveWindow();
        Command(d, ExchangeSelectNone);
        (void)SelectListItems(d, ExchangeQuestionList, 0, true);
        Choose(d, ExchangeCreateChoice, ExchangeModifyChoice, ExchangeModifyChoice);
        Command(d, platform::IDOK);
    });
    ASSERT_EQ(1, ImportAnswers(doc));
    // Creation would have made this 2.
    EXPECT_EQ(1, doc.observationCount);
    ASSERT_NE(nullptr, GetAnswerField(doc, 0, 0));
    // The label "Non" was matched to the second category, so the stored 1 became 2.
    EXPECT_EQ(2, GetAnswerField(doc, 0, 0)[0]);
    // Question D was not chosen and keeps the value it was given at the start.
    EXPECT_EQ(1.0, answer_layout::LoadDouble(GetAnswerField(doc, 2, 0)));
    EXPECT_FALSE(IsTransferMarked(doc, 0));
}

// With the telephone start request, an import opens with only some questions selected. "Q1" lies
// outside the "G-" group and "G-Téléphone 2" is the group's telephone question, so items 1 and 2
// are taken; "G-Age" and the bare "G-" are not.
TEST_F(ExchangeOptionsDialogTest, ATelephoneExchangeSelectsTheQuestionsOutsideTheGroupsAndItsOwn)
{
    for (const char* name : {"G-Age", "G-T\xE9l\xE9phone 2", "Q1", "G-"})
        AddQuestion({.type = 4, .name = name});
    Open();
    doc.surveyOpen = true;
    std::vector<int> selected;
    // Collects the selected positions and then cancels, so one run leaves no marks for the next.
    auto run = [&] {
        selected.clear();
        Screen().QueueStep([&] {
            platform::HWND d = platform::GetActiveWindow();
            for (int at = 0; at < GetListCount(d, ExchangeQuestionList); at++)
                if (IsListItemSelected(d, ExchangeQuestionList, at) == 1)
                    selected.push_back(at);
            Command(d, platform::IDCANCEL);
        });
        (void)RunExchangeOptionsDialog(doc, true);
    };
    ProcessCommandLine(" -importcati");
    run();
    // The start request outlives the dialog. Emptying it lets the second run show the ordinary
    // opening, with every question selected, and keeps the request from later tests.
    Start() = StartRequest();
    EXPECT_EQ((std::vector<int>{1, 2}), selected);
    run();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), selected);
}
