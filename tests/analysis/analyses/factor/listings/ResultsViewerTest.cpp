/*
 * Drives the results viewer dialog on the headless display and checks which listing the program
 * picks for a given analysis state. A listing of a wanted size is written to the test folder, its
 * path goes into the shared ViewerFile() slot, and the dialog is created after that so that it
 * opens on this file. The transfer test installs a recorder as the TextFileTargets service and
 * answers the transfer dialog through a queued step.
 */
#include "analysis/analyses/factor/listings/ResultsViewer.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "core/Service.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/analyses/factor/FactorTestSupport.h"

#include <fstream>

using namespace quorin;

namespace
{

// What the transfer handed to the report.
class ReportTargets : public TextFileTargets
{
public:
    void AppendToReport(const std::string& path) override
    {
        // Read during the call, so contents is what the file held when it was handed over.
        handed = path;
        contents = ReadTestFile(path);
    }
    void SaveTextFileAs(const std::string&) override {}
    std::string handed, contents;
};

} // namespace

class ResultsViewerTest : public FactorFixture
{
protected:
    // Writes whole lines of 26 bytes until at least the wanted size is out, so the size is rounded
    // up: 300 gives 12 lines, 312 bytes, and 40000 gives 1539 lines, 40014 bytes.
    std::string Listing(std::size_t bytes)
    {
        const std::string path = folder + "/listing.txt";
        // Binary mode keeps "\r\n" as two bytes; text mode on Windows would add a second "\r" and
        // change the sizes.
        std::ofstream out(path, std::ios::binary);
        std::string line = "1\t 0.500\t 0.250\t 12.000%\r\n";
        for (std::size_t written = 0; written < bytes; written += line.size())
            out << line;
        return path;
    }
    platform::HWND Open(const std::string& path)
    {
        ViewerFile() = path;
        const platform::HWND dialog = CreateModelessDialog("IDD_333_VOIRFIC", ResultsFileDialogProc);
        if (dialog != nullptr)
            (void)platform::ShowWindow(dialog, platform::SW_SHOW);
        return dialog;
    }
};

// A text over 32,000 bytes is cut and the notice shown; a short one is shown whole.
TEST_F(ResultsViewerTest, LongTextsAreCutWithTheNotice)
{
    struct Case
    {
        std::size_t bytes;
        bool notice;
    };
    for (const Case c : {Case{40000, true}, Case{300, false}})
    {
        SCOPED_TRACE(c.bytes);
        const platform::HWND dialog = Open(Listing(c.bytes));
        ASSERT_NE(dialog, nullptr);
        const platform::HWND notice = platform::GetDlgItem(dialog, ViewerTooLong);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(platform::IsWindowVisible(notice) != 0, c.notice);
        std::string text;
        (void)GetDlgItemString(dialog, ViewerText, &text, 100000);
        ASSERT_FALSE(text.empty());
        // With position 0, rfind can match only at the start: the cut must take the end of the
        // text, not its beginning.
        EXPECT_EQ(text.rfind("1\t 0.500\t", 0), 0u);
        if (c.notice)
            EXPECT_LE(text.size(), 32100u);
        else
            EXPECT_GE(text.size(), 300u);
        (void)platform::DestroyWindow(dialog);
    }
}

// "Transférer...": the whole file, not the part the viewer could show, goes
// where the user says (here the report); the viewer stays open.
TEST_F(ResultsViewerTest, TransferHandsOverTheWholeFile)
{
    ReportTargets targets;
    ScopedService<TextFileTargets> installed(&targets);
    const std::string path = Listing(40000);
    const std::string whole = ReadTestFile(path);
    ASSERT_GE(whole.size(), 40000u);
    const platform::HWND dialog = Open(path);
    ASSERT_NE(dialog, nullptr);
    std::string asked;
    // Queued before the command is sent, because the transfer dialog is opened and answered while
    // SendMessage runs. The step posts its answer, so it returns before the dialog acts on it.
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay())
        .QueueStep(
            [&asked]
            {
                const platform::HWND choice = platform::GetActiveWindow();
                char caption[128] = {};
                (void)platform::GetWindowText(choice, caption, sizeof caption);
                asked = caption;
                (void)platform::PostMessage(choice, platform::WM_COMMAND, TransferReport, 0);
            });
    (void)platform::SendMessage(dialog, platform::WM_COMMAND, ViewerTransfer, 0);
    EXPECT_FALSE(asked.empty()) << "the transfer dialog was not asked";
    EXPECT_EQ(targets.handed, path);
    EXPECT_EQ(targets.contents, whole);
    EXPECT_TRUE(platform::IsWindow(dialog));
    EXPECT_FALSE(platform::IsDialogEnded(dialog));
    (void)platform::DestroyWindow(dialog);
}

// The driver's choice: the principal components first, then the multiple
// correspondence analysis when active, else by the current map.
TEST(ResultsViewerChoiceTest, ListingByAnalysisState)
{
    struct Case
    {
        bool acp;
        bool mca;
        int kind;
        int form;
        int listing;
    };
    // The same map, kind 2 and form 3, gives listing 3 with both flags off, 4 with mca alone and 1
    // once acp is set as well.
    const Case cases[] = {
        {true, false, 2, 2, 1},  {false, false, 2, 3, 3}, {false, false, 3, 3, 2},
        {false, false, 2, 2, 0}, {false, true, 2, 3, 4},  {true, true, 2, 3, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenFactorListing(c.acp, c.mca, c.kind, c.form), c.listing) << c.kind << " " << c.form;
}
