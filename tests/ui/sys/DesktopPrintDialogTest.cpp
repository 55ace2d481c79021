/*
 * Prints rich text through a DesktopPrintDialog, with the dialog driven by queued input or
 * replaced by an answer function. PrintRichText asks the installed PrintDialog service, which
 * gives back a page range and an output path, and the result reports the pages printed. Steps are
 * queued before the call in the order the dialogs use them: first the page range, then the PDF
 * path. TearDown withdraws the service, the printer list and the answer function, which outlive a
 * single test.
 */
#include "ui/sys/DesktopPrintDialog.h"

#include "DialogTestScreen.h"
#include "core/io/FileSystem.h"
#include "platform/controls/dialogs/FileDialog.h"
#include "platform/controls/dialogs/PrintDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

using namespace platform;
using namespace dialogtest;

// Numbers the lines from 1 and ends each with "\r\n", so the count given controls how many pages
// result.
std::string Lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; i++)
        text += "Ligne " + std::to_string(i) + " du texte\r\n";
    return text;
}

class DesktopPrintDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshScreen();
        // Only "Fichier PDF": the tests do not depend on the machine's printers.
        SetPrintDialogPrinters([] { return PrinterChoice{}; });
        Service<PrintDialog>::Install(&dialog);
        output = std::string(GetRunTempFolder().GetText()) + "/desktop-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removes an earlier PDF, so that finding one afterwards proves this test printed it.
        std::filesystem::remove(output + ".pdf");
    }
    void TearDown() override
    {
        // A step still pending means a dialog closed earlier than the test planned.
        EXPECT_EQ(Screen().PendingSteps(), 0u);
        Service<PrintDialog>::Install(nullptr);
        SetPrintDialogPrinters(nullptr);
        SetPrintDialogAnswer(nullptr);
    }
    // Answers the path question with the test's file.
    void QueuePdfPath()
    {
        // Gives the path without an extension, while the tests look for output + ".pdf"; the
        // extension is added on the way.
        Screen().QueueStep([this] {
            HWND name = Item(FileDialogNameId);
            SetFocus(name);
            SetWindowText(name, output.c_str());
        });
        Screen().QueueKey(VK_RETURN);
    }

    DesktopPrintDialog dialog;
    std::string output;
};

TEST_F(DesktopPrintDialogTest, PrintsTheChosenPagesToAPdf)
{
    // Two pages and a half of text.
    const std::string text = Lines(150);
    int maxShown = 0;
    // Must be queued before the typing below, which overwrites the field with 2.
    Screen().QueueStep([&] { maxShown = GetDlgItemInt(Dialog(), PrintIdTo, nullptr, false); });
    QueueTypeInto(PrintIdFrom, "2");
    QueueTypeInto(PrintIdTo, "2");
    Screen().QueueKey(VK_RETURN);
    QueuePdfPath();
    RichTextPrintResult result;
    ASSERT_TRUE(PrintRichText(text.c_str(), "Titre", "Sans", 10, 0, nullptr, nullptr, &result));
    EXPECT_FALSE(result.cancelled);
    ASSERT_GE(result.pageCount, 2);
    EXPECT_EQ(maxShown, result.pageCount); // "to" starts on the last page
    EXPECT_EQ(result.printedPages, std::vector<int>{2});
    EXPECT_TRUE(std::filesystem::exists(output + ".pdf"));
}

TEST_F(DesktopPrintDialogTest, RefusedRangeThenCancelPrintsNothing)
{
    // Page 9 is refused, so Return leaves the dialog open and the Escape queued after it is what
    // ends the question. If the range were accepted, Escape would not cancel and the checks would
    // fail.
    QueueTypeInto(PrintIdFrom, "9"); // beyond the one page of the text
    Screen().QueueKey(VK_RETURN);
    Screen().QueueKey(VK_ESCAPE);
    RichTextPrintResult result;
    // A cancel counts as success: the call returns true and only the cancelled flag tells the
    // difference.
    EXPECT_TRUE(PrintRichText("Un texte court.", "", "Sans", 10, 0, nullptr, nullptr, &result));
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.printedPages.empty());
    EXPECT_FALSE(std::filesystem::exists(output + ".pdf"));
}

TEST_F(DesktopPrintDialogTest, QuestionReachesTheDialogAndComesBack)
{
    PRINTDLG seen;
    SetPrintDialogAnswer([&](PRINTDLG& print) {
        // Copied before the changes below, so the later checks see the question as it arrived, not
        // as it was answered.
        seen = print;
        print.Flags |= PD_PAGENUMS;
        print.nFromPage = 1;
        print.nToPage = 1;
        print.settings.outputFile = output + ".pdf";
        return true;
    });
    RichTextPrintResult result;
    ASSERT_TRUE(PrintRichText(Lines(150).c_str(), "", "Sans", 10, 0, nullptr, nullptr, &result));
    EXPECT_EQ(seen.nMinPage, 1);
    EXPECT_EQ(seen.nMaxPage, result.pageCount);
    EXPECT_EQ(seen.nToPage, result.pageCount);
    // Masks out the two flags of interest: selection must be disabled, and the page range must not
    // be preselected.
    EXPECT_EQ(seen.Flags & (PD_NOSELECTION | PD_PAGENUMS), PD_NOSELECTION);
    EXPECT_EQ(result.printedPages, std::vector<int>{1});
    EXPECT_TRUE(std::filesystem::exists(output + ".pdf"));
}

} // namespace
