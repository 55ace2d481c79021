/*
 * Shows the beginning of the scanner journal and lets the user switch the journal on or off and
 * delete its file. The check box writes its setting at once, and ApplyCheck shows or hides the
 * other two controls to match it.
 */
#include "forms/scanner/ScannerJournalDialog.h"

#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/settings/Setup.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace
{

enum ScannerJournalControl
{
    ScannerJournalKeep = 3,
    ScannerJournalReset = 4,
    ScannerJournalText = 5,
};

} // namespace

ScannerJournalDialog::ScannerJournalDialog(Setup& setup, const String& journalFile)
    : Dialog(platform::MAKEINTRESOURCE(32868)), setup(setup), journalFile(journalFile)
{
    MapControl(ScannerJournalKeep, platform::BN_CLICKED, [this] {
        this->setup.SetSetting("Scanner", "Journal", String(IsItemChecked(ScannerJournalKeep) ? "1" : "0"));
        ApplyCheck();
    });
    MapCommand(ScannerJournalReset, [this] { Reset(); });
}

String ScannerJournalDialog::ReadShownPart(const String& journalFile)
{
    std::ifstream in(journalFile.GetText(), std::ios::binary);
    if (!in)
        return String();
    // Reads at most ShownBytes from the start of the file; gcount then cuts the buffer to what a
    // shorter file gave. The text ends at the first zero byte, if there is one.
    std::string bytes(ShownBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return String(bytes.c_str());
}

bool ScannerJournalDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    CheckItem(ScannerJournalKeep, setup.GetFlagSetting("Scanner", "Journal"));
    const String shown = ReadShownPart(journalFile);
    // Filled even when the journal is off, so ticking the box later reveals the text without
    // reading the file again.
    SetItemText(ScannerJournalText, shown);
    // Its end shows: scrolled down by as many lines as there are bytes.
    (void)platform::SendMessage(GetItem(ScannerJournalText).GetHandle(), platform::EM_LINESCROLL, 0,
                                static_cast<platform::LPARAM>(shown.GetLength()));
    ApplyCheck();
    return true;
}

void ScannerJournalDialog::ApplyCheck()
{
    const bool on = IsItemChecked(ScannerJournalKeep);
    ShowItem(ScannerJournalReset, on);
    ShowItem(ScannerJournalText, on);
}

// A missing file only empties the edit.
void ScannerJournalDialog::Reset()
{
    // The error code overload keeps a failed removal from throwing; the edit is emptied in that
    // case too.
    std::error_code ignored;
    (void)std::filesystem::remove(journalFile.GetText(), ignored);
    SetItemText(ScannerJournalText, String());
}
