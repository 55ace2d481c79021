#pragma once

#include "platform/win/WinTypes.h"

#include <array>
#include <string>

// The common step of the commands that produce a plain text: the text file
// goes to the printer, the report, the clipboard or a file of the user's
// choice, from a file, a list box or an edit control.
namespace quorin
{

// Where a produced text can go besides the printer and the clipboard. The
// program installs the real one (the report, the save dialog).
class TextFileTargets
{
public:
    virtual ~TextFileTargets() = default;
    // Appends the text file to the report.
    virtual void AppendToReport(const std::string& path) = 0;
    // Saves a copy of the text file under a name the user chooses.
    virtual void SaveTextFileAs(const std::string& path) = 0;
};

enum TransferChoice : int
{
    TransferAsk = 0,
    TransferPrint = 1,
    TransferCancelled = 2,
    TransferReport = 3,
    TransferClipboard = 4,
    TransferFile = 5,
};

// The program-wide tab positions that tabbed text is drawn with and that
// list boxes receive, and the width of one digit in the list controls' font.
std::array<int, 10>& TabPositions();
int& ListDigitWidth();

// Choice 0 asks with "IDD_300_PRODUIRE"; gives the choice carried out (2 when cancelled).
int TransferTextFile(const std::string& path, int choice);
// The header, then every line of the list box with CR LF; the choice carried out.
int TransferListBox(platform::HWND listBox, const std::string& header, int choice);
// The header, then the control's whole text, asked where to with the dialog.
int TransferEditText(platform::HWND edit, const std::string& header);

} // namespace quorin
