/*
 * Tests how results pasted from the analysis end up in a report: the choice of target and format,
 * the pieces pasted into it and the file that is saved. The fixture puts a fake clipboard, the
 * report output and a scripted file dialog in place as services, and sets the global settings and
 * writer afresh. A full run goes through a choice, BeginReportOutput, the pasted pieces and
 * EndReportOutput, after which the saved file is read back. The heading test works at a lower
 * level and checks the exact order of calls on the writer and the clipboard.
 */
#include "analysis/analyses/output/ReportOutputRun.h"

#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "core/Service.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "tests/analysis/analyses/output/OutputTools.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quorin;

namespace
{

// What the clipboard is given, in one log with the writer's calls.
class LoggedClipboard : public ClipboardSession
{
public:
    // Keeps a reference, so the log has to outlive this object.
    explicit LoggedClipboard(std::vector<std::string>& log) : log(log) {}
    // Every operation reports success, so copying goes on as with a working clipboard, but only
    // text leaves an entry in the log.
    bool Open() override { return true; }
    bool Empty() override { return true; }
    bool PutText(const std::string& text) override
    {
        log.push_back("clipboard:" + text);
        return true;
    }
    bool PutHtml(const std::string&) override { return true; }
    bool PutPicture(const platform::Bitmap&) override { return true; }
    void Close() override {}

private:
    std::vector<std::string>& log;
};

// Passes its calls on to ReportWriter, so the document is built as usual while the order of the
// calls is recorded.
class LoggedWriter : public ReportWriter
{
public:
    explicit LoggedWriter(std::vector<std::string>& log) : log(log) {}
    void Coller() override
    {
        log.push_back("Coller");
        ReportWriter::Coller();
    }
    int Typo(int typography) override
    {
        // The base call comes first because its return value, the typography in force before the
        // change, is part of the entry: going from 0 to 3 logs Typo(3)=0 and going back logs
        // Typo(0)=3.
        const int before = ReportWriter::Typo(typography);
        log.push_back("Typo(" + std::to_string(typography) + ")=" + std::to_string(before));
        return before;
    }

private:
    std::vector<std::string>& log;
};

// Plays the user at the file dialog: it gives the prepared path and keeps the request, so a test
// can count the dialogs and see what they offered.
class ScriptedFiles : public FileDialogRunner
{
public:
    bool Run(const FileDialogRequest& request, std::string* path, int* filterIndex) override
    {
        asked.push_back(request);
        *path = answer;
        *filterIndex = 1;
        // An empty answer, the default, counts as a cancelled dialog.
        return !answer.empty();
    }
    std::string answer;
    std::vector<FileDialogRequest> asked;
};

class ReportOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialog test casts the current display back to HeadlessDisplay, so it has to be of
        // that type.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ReportOutputSettings() = ReportSettings{};
        TheReportWriter() = ReportWriter{};
        // One test ends with this at 0, so it is set again for each test.
        CurrentSettings().reportAsText = 1;
        folder = testsupport::PerTestOutput("report");
        // A file left by an earlier run would satisfy the existence checks without any save.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        ReportOutputSettings() = ReportSettings{};
        TheReportWriter() = ReportWriter{};
    }
    // Puts the text on the clipboard and pastes it with the code.
    static void Piece(const std::string& text, int code)
    {
        // The copy has to come first, since the paste is given only a code and no text.
        CopyTextToClipboard(text);
        (void)PasteResultToReport(code);
    }
    // Makes the choice by filling and accepting the boxes in code, with no dialog on screen.
    // Position 0 gives RTF, 1 OpenDocument and 2 the word processor.
    void ChooseAutomatically(int position)
    {
        ReportChoiceBoxes boxes = OpenReportChoiceBoxes();
        boxes.position = position;
        boxes.automatic = true;
        AcceptReportChoice(boxes);
    }

    // The order of these members matters: the log precedes the clipboard that refers to it, and
    // each service holder follows the object it installs. Destruction runs in reverse, so a holder
    // goes before its object.
    std::vector<std::string> log;
    LoggedClipboard clipboard{log};
    ReportClipboardTap tap{&clipboard};
    ScopedService<ClipboardSession> tapInstalled{&tap};
    ReportOutputRun output;
    ScopedService<ReportOutput> outputInstalled{&output};
    ScriptedFiles files;
    ScopedService<FileDialogRunner> filesInstalled{&files};
    std::filesystem::path folder;
};

} // namespace

TEST_F(ReportOutputTest, ASecondLevelHeadingIsPastedInItsTypographyThenALineBreak)
{
    LoggedWriter writer(log);
    ScopedService<ReportWriter> writerInstalled{&writer};
    ASSERT_EQ(0, writer.DocumentCreate());
    (void)writer.Typo(TypoNormal);
    log.clear();
    CopyTextToClipboard("Titre");
    // Copying the title logged an entry of its own; clearing it leaves just what PluginPaste does.
    log.clear();
    (void)PluginPaste(16);
    // The title is pasted between a switch to 3 and a switch back to 0, so the line break that
    // follows is pasted in typography 0 and does not belong to the heading.
    const std::vector<std::string> expected = {"Typo(0)=0", "Typo(3)=0", "Coller", "Typo(0)=3",
                                               "clipboard:\r\n ", "Coller", "Typo(0)=0"};
    EXPECT_EQ(expected, log);
    ASSERT_FALSE(writer.Document().Blocks().empty());
    EXPECT_EQ("Titre", writer.Document().Blocks()[0].text);
    EXPECT_EQ(RtfStyle::Heading2, writer.Document().Blocks()[0].style);
}

TEST_F(ReportOutputTest, TheChoiceOpensOnItsFirstEntryAndItsThirdIsTheWordProcessor)
{
    ChooseAutomatically(2);
    EXPECT_EQ(ReportTargetWordProcessor, ReportOutputSettings().target);
    // The third entry was just accepted, yet the boxes open on the first: the position does not
    // follow the stored target.
    EXPECT_EQ(0, OpenReportChoiceBoxes().position);
    ChooseAutomatically(1);
    EXPECT_EQ(ReportTargetWriter, ReportOutputSettings().target);
    EXPECT_EQ(ReportFormatOdt, ReportOutputSettings().format);
    ReportChoiceBoxes boxes = OpenReportChoiceBoxes();
    ASSERT_EQ(3u, boxes.targets.size());
    EXPECT_EQ("Microsoft Word 2000 / XP / 2002 / 2003", boxes.targets[0]);
    EXPECT_EQ("Microsoft Word 6 / 95 / 97", boxes.targets[2]);
    boxes.tablesAsText = false;
    AcceptReportChoice(boxes);
    EXPECT_EQ(0, CurrentSettings().reportAsText);
}

TEST_F(ReportOutputTest, TheChoiceDialogOpensOnTheFirstTargetAndOkKeepsTheOneChosen)
{
    ASSERT_TRUE(platform::RegisterStandardControls());
    RegisterQuorinBundle();
    platform::SetMessageBoxEcho(false);
    // Starting from the word processor means that finding the writer at the end proves the
    // dialog's selection was taken.
    ChooseAutomatically(2);
    ReportOutputSettings().automaticChoice = false;
    std::string caption;
    int shown = -1, count = 0;
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Queued beforehand because the step has to run while OpenReportChoice is showing its dialog.
    // It posts OK rather than sending it, so the step finishes before the dialog handles the
    // command.
    screen.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        ASSERT_NE(nullptr, dialog);
        char text[128] = {};
        (void)platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
        // Read before the step selects entry 1, so this is the selection the dialog opened with.
        shown = GetComboSelection(dialog, 11);
        count = static_cast<int>(platform::SendDlgItemMessage(dialog, 11, platform::CB_GETCOUNT, 0, 0));
        (void)SetComboSelection(dialog, 11, 1);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    ASSERT_EQ(1, OpenReportChoice());
    EXPECT_EQ("Inclure dans le rapport", caption);
    EXPECT_EQ(0, shown);
    EXPECT_EQ(3, count);
    EXPECT_EQ(ReportTargetWriter, ReportOutputSettings().target);
    EXPECT_EQ(ReportFormatOdt, ReportOutputSettings().format);
}

TEST_F(ReportOutputTest, WithoutATargetNothingBegins)
{
    ReportOutputSettings().automaticChoice = true;
    EXPECT_EQ(0, BeginReportOutput());
}

TEST_F(ReportOutputTest, TheSaveOffersTheFormatsTypeAndASecondRunAddsToTheSameFile)
{
    ChooseAutomatically(0);
    const std::string path = (folder / "rapport.rtf").string();
    files.answer = path;
    ASSERT_EQ(1, BeginReportOutput());
    Piece("Premier", PasteHeading);
    EndReportOutput();
    ASSERT_EQ(1u, files.asked.size());
    EXPECT_EQ("Fichiers RTF(*.rtf)|*.rtf|", files.asked[0].filter);
    EXPECT_TRUE(files.asked[0].save);
    ASSERT_TRUE(std::filesystem::exists(path));
    // No new choice or file name is given here; the second run has to reuse the path of the first.
    ASSERT_EQ(1, BeginReportOutput());
    Piece("Second", PasteHeading);
    EndReportOutput();
    EXPECT_EQ(1u, files.asked.size()) << "saved under its name";
    const std::string rtf = outputtools::ReadAll(path);
    // If the second text were missing, find would return npos, the largest value, and this
    // comparison would still hold. The next check rules that out.
    EXPECT_LT(rtf.find("Premier"), rtf.find("Second"));
    EXPECT_NE(std::string::npos, rtf.find("Second"));
    EXPECT_EQ("Fichiers OpenDocument(*.odt)|*.odt|", ReportFileTypeOf(ReportFormatOdt).filter);
}

TEST_F(ReportOutputTest, TheOfficeReadsTheHeadingsAndTheTableOfTheSavedReport)
{
    if (!outputtools::HasTool("soffice"))
        GTEST_FAIL() << "LibreOffice (libreoffice-writer-nogui) is a test dependency";
    struct Case
    {
        int position;
        const char* file;
    };
    for (const Case c : {Case{0, "rapport.rtf"}, Case{1, "rapport.odt"}})
    {
        SCOPED_TRACE(c.file);
        // A fresh writer keeps the pieces of the first format out of the second report.
        TheReportWriter() = ReportWriter{};
        ChooseAutomatically(c.position);
        files.answer = (folder / c.file).string();
        ASSERT_EQ(1, BeginReportOutput());
        ASSERT_EQ(1, output.CreateDocument());
        Piece("Plan de test", PasteHeading1);
        Piece("Satisfaction", PasteHeading);
        // Tabs separate the cells and line breaks the rows; the leading tab leaves the corner cell
        // empty.
        Piece("\tOui\tNon\r\nHomme\t12\t30\r\nFemme\t41\t7\r\n", PasteTable);
        Piece("Commentaire final", PastePlain);
        EndReportOutput();
        const std::filesystem::path text = outputtools::ConvertWithOffice(folder / c.file, "txt:Text", folder);
        ASSERT_FALSE(text.empty());
        const std::string read = outputtools::ReadAll(text);
        std::size_t at = 0;
        for (const char* expected : {"Plan de test", "Satisfaction", "Oui", "Non", "Homme", "12", "30", "Femme", "41",
                                     "7", "Commentaire final"})
        {
            // Each search starts where the previous word was found, so the words must appear in
            // this order, the table row by row.
            const std::size_t found = read.find(expected, at);
            ASSERT_NE(std::string::npos, found) << expected << " in\n" << read;
            at = found;
        }
        // Both reports have the same base name, so text left from the RTF round could be mistaken
        // for that of the OpenDocument round.
        std::filesystem::remove(text);
    }
}

TEST_F(ReportOutputTest, AnOpenDocumentReportHoldsItsPicture)
{
    ChooseAutomatically(1);
    const std::filesystem::path path = folder / "image.odt";
    files.answer = path.string();
    ASSERT_EQ(1, BeginReportOutput());
    auto bitmap = platform::Bitmap::Create(30, 20);
    bitmap->Fill(0xFF3060C0);
    CopyBitmapToClipboard(*bitmap, true);
    ASSERT_EQ(0, PasteResultToReport(PastePicture));
    EndReportOutput();
    ASSERT_TRUE(std::filesystem::exists(path));
    // The picture has to be stored inside the archive as a PNG, once.
    EXPECT_EQ(1, outputtools::CountArchiveEntries(path, "Pictures/", ".png"));
    EXPECT_EQ("application/vnd.oasis.opendocument.text", outputtools::ReadArchiveEntry(path, "mimetype"));
}
