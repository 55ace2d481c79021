/*
 * Sends a plain text to the printer, the report, the clipboard or a file. TransferListBox and
 * TransferEditText gather a control's text into a temporary file and pass its path to
 * TransferTextFile, which settles the choice, by dialog if asked, and carries it out. The
 * temporary file is deleted when the transfer returns, so a target must have finished with it by
 * then. The tab positions are shared by the whole program; a list transfer changes them and puts
 * them back.
 */
#include "analysis/document/listing/TextTransfer.h"

#include "analysis/document/DocumentDialogTemplates.h"
#include "analysis/document/listing/TextPrinting.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/util/FileUtilities.h"
#include "core/Service.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <vector>

namespace quorin
{

namespace
{

// A list box line is read into a buffer of this size, as the lists hold them.
constexpr int TransferLineCapacity = 32000;

int AskTransferChoice()
{
    RegisterDocumentDialogTemplates();
    const platform::INT_PTR pressed = RunModalDialog("IDD_300_PRODUIRE", ButtonChoiceProc);
    // The number the dialog ends with is itself the TransferChoice, so 4 means the clipboard. A
    // negative one, from a dialog that failed, counts as a cancel.
    const int choice = pressed == platform::IDCANCEL || pressed < 0 ? TransferCancelled : static_cast<int>(pressed);
    LastDialogOk() = choice != TransferCancelled;
    return choice;
}

// The temporary file of one transfer, deleted when the transfer ends.
class TransferTempFile
{
public:
    TransferTempFile() { made = MakeTempFileName(&path) != 0; }
    ~TransferTempFile()
    {
        if (made)
            (void)DeleteNamedFile(path);
    }
    // A copy would delete the same file a second time, perhaps while the other object still needs
    // it.
    TransferTempFile(const TransferTempFile&) = delete;
    TransferTempFile& operator=(const TransferTempFile&) = delete;

    bool Write(const std::string& text)
    {
        // An empty text succeeds without a write call. Otherwise the count written must equal the
        // size, so a short write is a failure.
        return made && (text.empty() ||
                         WriteFileBytesAt(text.data(), static_cast<int>(text.size()), path, -1) ==
                             static_cast<int>(text.size()));
    }

    bool made = false;
    std::string path;
};

std::string ListBoxLine(platform::HWND listBox, int i)
{
    std::vector<char> line(TransferLineCapacity + 1, 0);
    const platform::LRESULT length = platform::SendMessage(listBox, platform::LB_GETTEXTLEN, static_cast<platform::WPARAM>(i), 0);
    // LB_GETTEXT is given no buffer size, so the length is checked first: a line over 32000 bytes,
    // or an error (negative), is read as empty.
    if (length < 0 || length > TransferLineCapacity)
        return std::string();
    platform::SendMessage(listBox, platform::LB_GETTEXT, static_cast<platform::WPARAM>(i),
                          reinterpret_cast<platform::LPARAM>(line.data()));
    return std::string(line.data());
}

} // namespace

std::array<int, 10>& TabPositions()
{
    static std::array<int, 10> positions = {};
    return positions;
}

int& ListDigitWidth()
{
    static int width = 7;
    return width;
}

int TransferTextFile(const std::string& path, int choice)
{
    if (choice == TransferAsk)
        choice = AskTransferChoice();
    // The report and the save dialog belong to the program; a run without
    // them (a tool, a test) still prints and copies to the clipboard.
    TextFileTargets* targets = Service<TextFileTargets>::Find();
    switch (choice)
    {
    case TransferPrint:
        // A job that failed is said so, never taken for printed.
        if (!PrintTextListing(nullptr, path))
            ShowShellMessage(0, "L'impression a échoué.", {}, MessageIcon::Warning);
        break;
    case TransferReport:
        if (targets)
            targets->AppendToReport(path);
        break;
    case TransferClipboard:
        CopyFileToClipboard(path, 0);
        break;
    case TransferFile:
        if (targets)
            targets->SaveTextFileAs(path);
        break;
    default:
        // Reached by TransferCancelled and by unknown numbers: nothing is sent.
        return TransferCancelled;
    }
    return choice;
}

int TransferListBox(platform::HWND listBox, const std::string& header, int choice)
{
    TransferTempFile file;
    std::string text = header;
    const platform::LRESULT count = platform::SendMessage(listBox, platform::LB_GETCOUNT, 0, 0);
    // On an error the count is -1: the loop does not run and the header alone is transferred.
    for (int i = 0; i < count; i++)
        text += ListBoxLine(listBox, i) + "\r\n";
    if (!file.Write(text))
        return TransferCancelled;
    const std::array<int, 10> saved = TabPositions();
    // With the starting digit width of 7 the first stop lies at 280 during the transfer; the other
    // nine keep their values.
    TabPositions()[0] = 40 * ListDigitWidth();
    const int done = TransferTextFile(file.path, choice);
    TabPositions() = saved;
    platform::SetFocus(listBox);
    return done;
}

int TransferEditText(platform::HWND edit, const std::string& header)
{
    TransferTempFile file;
    const int length = platform::GetWindowTextLength(edit);
    // One byte more than the length, for the final zero that GetWindowText counts within the size;
    // an empty control gets a buffer of 1.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 0)) + 1, 0);
    platform::GetWindowText(edit, text.data(), static_cast<int>(text.size()));
    if (!file.Write(header + text.data()))
        return TransferCancelled;
    return TransferTextFile(file.path, TransferAsk);
}

} // namespace quorin
