/*
 * Drives the SPSS export options dialog, and the whole export command behind it, on a headless
 * display. The call that opens the dialog returns only once the dialog has ended, so a test first
 * queues its answer with AnswerOptions and then runs the command; the queued step reads the
 * dialog, fills it in and posts the closing button. File dialog requests go to a scripted runner
 * that answers with a fixed path. The outcome is checked in the transfer marks, the shared
 * exchange settings, the recorded messages and the .sav file read back.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/exchange/SpssReadBack.h"

#include "analysis/document/opening/SaveAsDialog.h"
#include "analysis/document/exchange/spss/SpssExportCommand.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstring>
#include <filesystem>
#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

class ScriptedSpssFile : public FileDialogRunner
{
public:
    bool Run(const FileDialogRequest& request, std::string* path, int* filterIndex) override
    {
        asked.push_back(request);
        *path = answer;
        *filterIndex = 1;
        // An empty answer reports that no file was chosen.
        return !answer.empty();
    }
    std::string answer;
    std::vector<FileDialogRequest> asked;
};

// The dialog's state before the test changes anything, copied out because its controls are gone
// once the command returns.
struct SeenSpssOptions
{
    std::string caption;
    std::string count;
    std::string missing;
    std::vector<bool> selected;
};

} // namespace

class SpssExportCommandTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        installedFiles = std::make_unique<ScopedService<FileDialogRunner>>(&files);
        // The tests rely on this order: question 0 is closed, 1 is a number and 2 is a text.
        AddQuestion({.type = 1, .name = "SEXE", .categories = "H;F", .categoryCount = 2});
        AddQuestion({.type = 4, .numberKind = 4, .name = "AGE"});
        AddQuestion({.type = 6, .lines = 2, .name = "AVIS"});
        Open();
        // fieldOffset counts from the start of the record, while this buffer leaves out the first
        // 16 bytes, hence the 16 taken off the size here and off the offset below.
        std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
        // Categories count from 1, so 2 is "F"; the export test expects this number, not the
        // label.
        fields[0] = 2;
        const double age = 41.0;
        std::memcpy(fields.data() + (doc.Question(1).fieldOffset - 16), &age, sizeof age);
        // The asterisk ends the text and is not part of it.
        AppendObservation(fields, "bien*");
        // The export proposes its file name from this one: "s.que" becomes "s.SAV".
        doc.surveyFileName = Path("s.que");
        doc.surveyFolder = folder;
        // Puts the missing value back to 9999; the exchange settings are shared, so an earlier
        // test may have changed them.
        LoadSpssLibrary();
        TheSpssExchange().textLimit = false;
    }
    void TearDown() override
    {
        installedFiles.reset();
        platform::SetMessageBoxEcho(true);
        DocumentFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    // Reads the options dialog, types the missing value and ends it.
    void AnswerOptions(const std::string& missing, int button, std::function<void(HWND)> act = nullptr)
    {
        // The step runs after this function has returned, so the arguments are captured by copy.
        Display().QueueStep([this, missing, button, act] {
            HWND dialog = platform::GetActiveWindow();
            char text[512] = "";
            platform::GetWindowText(dialog, text, sizeof text);
            seen.caption = text;
            platform::GetDlgItemText(dialog, 10, text, sizeof text);
            seen.count = text;
            platform::GetDlgItemText(dialog, 5, text, sizeof text);
            seen.missing = text;
            const int items = static_cast<int>(platform::SendDlgItemMessage(dialog, 3, platform::LB_GETCOUNT, 0, 0));
            // LB_GETSEL gives a negative value on error, which "> 0" counts as not selected.
            for (int i = 0; i < items; i++)
                seen.selected.push_back(platform::SendDlgItemMessage(dialog, 3, platform::LB_GETSEL, i, 0) > 0);
            if (act)
                act(dialog);
            // Typed after act, so act still sees the initial value. The button is then posted, not
            // sent, so the dialog handles it after this step has finished.
            platform::SetDlgItemText(dialog, 5, missing.c_str());
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }

    ScriptedSpssFile files;
    SeenSpssOptions seen;

private:
    // Declared after files, so it is destroyed before the runner it points to.
    std::unique_ptr<ScopedService<FileDialogRunner>> installedFiles;
};

TEST_F(SpssExportCommandTest, TheOptionsPreselectAllButTextsAndMarkTheChosenOnes)
{
    AnswerOptions("-3", platform::IDOK);
    ASSERT_EQ(RunSpssExportOptions(doc), 1);
    EXPECT_EQ(seen.caption, FrenchText("Variables à transférer vers 'SPSS pour Windows'"));
    EXPECT_EQ(seen.selected, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(seen.count, FrenchText("2 éléments sélectionnés"));
    EXPECT_EQ(seen.missing, "9999");
    EXPECT_TRUE(IsTransferMarked(doc, 0));
    EXPECT_TRUE(IsTransferMarked(doc, 1));
    EXPECT_FALSE(IsTransferMarked(doc, 2));
    EXPECT_EQ(TheSpssExchange().missingValue, 0.0) << "a negative entry reads as 0";
}

TEST_F(SpssExportCommandTest, TheQuestionListTakesTheListFont)
{
    CreateInterfaceFonts();
    CreateDocumentFonts();
    const platform::HFONT list = GetSharedFont(SharedFont::Questionnaire);
    ASSERT_NE(list, nullptr);
    platform::HFONT shown = nullptr;
    AnswerOptions("", platform::IDCANCEL, [&shown](HWND dialog) { shown = GetDlgItemFont(dialog, 3); });
    EXPECT_EQ(RunSpssExportOptions(doc), 0);
    // The fonts are gone after this; the last check compares handle values only and does not use
    // them.
    DeleteSharedGdi();
    EXPECT_EQ(shown, list);
}

TEST_F(SpssExportCommandTest, TheSelectAllButtonCountsEveryQuestion)
{
    std::string countAfter;
    AnswerOptions("", platform::IDOK, [&countAfter](HWND dialog) {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 12, 0);
        // The button's command was sent, so it has been handled by now and the count read here is
        // the new one: 3 instead of the preselected 2.
        char text[128] = "";
        platform::GetDlgItemText(dialog, 10, text, sizeof text);
        countAfter = text;
    });
    ASSERT_EQ(RunSpssExportOptions(doc), 1);
    EXPECT_EQ(countAfter, FrenchText("3 éléments sélectionnés"));
    EXPECT_TRUE(IsTransferMarked(doc, 2));
}

TEST_F(SpssExportCommandTest, CancelledOptionsAskNoFileAndWriteNothing)
{
    // A usable path, so that a file dialog opened by mistake would lead to a written file and fail
    // the test.
    files.answer = Path("jamais.sav");
    AnswerOptions("5", platform::IDCANCEL);
    EXPECT_EQ(ExportToSpss(doc), 0);
    EXPECT_TRUE(files.asked.empty());
    EXPECT_FALSE(std::filesystem::exists(Path("jamais.sav")));
    // The 5 typed before Cancel is dropped and the value from SetUp stays.
    EXPECT_EQ(TheSpssExchange().missingValue, 9999.0);
}

TEST_F(SpssExportCommandTest, TheSaveAsConversionWritesTheChosenFile)
{
    files.answer = Path("sortie.sav");
    AnswerOptions("99", platform::IDOK);
    // Enters through the save-as choice rather than ExportToSpss, so the routing of the conversion
    // is covered too.
    SaveAsChoice choice;
    choice.choice = SaveAsConversion;
    choice.conversion = ConvertForSpss;
    ASSERT_EQ(CarryOutSaveAs(doc, choice), 1);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].fileName, "s.SAV");
    EXPECT_EQ(files.asked[0].title, "Nommer le fichier SPSS");
    EXPECT_EQ(files.asked[0].filter, "Fichiers SPSS (*.sav)|*.sav|");
    EXPECT_EQ(files.asked[0].startFolder, folder);
    const SpssReadBack back = ReadSpssBack(Path("sortie.sav"));
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.variables.size(), 2u) << "the text question was not chosen";
    EXPECT_EQ(back.variables[0].name, "SEXE");
    EXPECT_EQ(back.variables[1].name, "AGE");
    ASSERT_EQ(back.rows, 1);
    // These two stop the test before the indexing below could run past the end of an empty result.
    ASSERT_FALSE(back.cells.empty());
    ASSERT_GE(back.cells[0].size(), 2u);
    EXPECT_EQ(back.cells[0][0], "2");
    EXPECT_EQ(back.cells[0][1], "41");
    // No viewer is installed here: the user is told what was written and where.
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(messages.shown.back().find(Path("sortie.sav")), std::string::npos) << messages.shown.back();
    EXPECT_NE(messages.shown.back().find(FrenchText("a été écrit")), std::string::npos) << messages.shown.back();
}
