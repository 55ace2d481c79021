/*
 * Shows and stores the saving options through one table, in which each row ties a check box to its
 * flag and an edit to its folder in the "Scanner" settings. OnInitDialog and OnOK go through the
 * same rows, so a row added there is both loaded and saved. The settings are written in OnOK
 * alone.
 */
#include "forms/scanner/ScannerSaveDialog.h"

#include "shell/settings/Setup.h"

namespace
{

// Check box, setting, edit, setting.
struct ScannerSaveRow
{
    int check;
    const char* flag;
    int edit;
    const char* folder;
};
constexpr ScannerSaveRow ScannerSaveRows[] = {{3, "SauverImages", 4, "RépertoireImages"},
                                              {5, "SauverPaquet", 6, "RépertoirePaquet"}};

} // namespace

ScannerSaveDialog::ScannerSaveDialog(Setup& setup) : Dialog(platform::MAKEINTRESOURCE(32873)), setup(setup) {}

bool ScannerSaveDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    for (const ScannerSaveRow& row : ScannerSaveRows)
    {
        CheckItem(row.check, setup.GetFlagSetting("Scanner", row.flag));
        SetItemText(row.edit, setup.GetSetting("Scanner", row.folder));
    }
    return true;
}

void ScannerSaveDialog::OnOK()
{
    for (const ScannerSaveRow& row : ScannerSaveRows)
    {
        setup.SetSetting("Scanner", row.flag, String(IsItemChecked(row.check) ? "1" : "0"));
        // The folder is stored even when its box is cleared, so it is shown again next time.
        setup.SetSetting("Scanner", row.folder, GetItemText(row.edit));
    }
    Dialog::OnOK();
}
