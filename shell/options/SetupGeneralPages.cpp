/*
 * Four property pages that carry values between their controls and the program's Setup. On each,
 * OnInitDialog fills the controls and OnApply stores what they hold. The numbers page also reads
 * and writes a study when it was given one. The directories page keeps a list of folders in step
 * with a list box and an edit, and hands it to Setup on apply.
 */
#include "shell/options/SetupGeneralPages.h"

#include "core/io/FileSystem.h"
#include "core/text/NumberText.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Resources.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// The integer an edit holds; 0 when it holds no number.
int SetupPageInteger(const Window& page, int id) { return std::atoi(page.GetItemText(id).GetText()); }

// The five folders of the program that head the directories list.
std::vector<String> SetupProgramMediaFolders()
{
    String program = FromNativePath(platform::GetProgramFolder().c_str());
    if (!program.IsEmpty() && program[program.GetLength() - 1] == '/')
        program = program.Left(program.GetLength() - 1);
    std::vector<String> folders{program};
    // The literal is split after \xE9 because a hex escape takes in the hex digits that follow,
    // and the "d" of "dia" is one.
    for (const char* name : {"Internet", "Formes", "Multim\xE9" "dia", "Dictionnaires"})
        folders.push_back(program + "/" + name);
    return folders;
}

// The program's folder and the four below it, 1 + 4. It must match SetupProgramMediaFolders, as
// list rows and folder indexes are converted with it.
constexpr int SetupFixedFolderRows = 5;

} // namespace

SetupNumbersPage::SetupNumbersPage(Setup& setup, Study* study)
    : PropPage(platform::MAKEINTRESOURCE(33151)), setup(setup), study(study)
{
}

bool SetupNumbersPage::OnInitDialog()
{
    PropPage::OnInitDialog();
    // With a study its own numbers are shown; the settings serve only without one.
    const int values = study ? study->decimals : setup.GetIntSetting("Configuration", "NombreDécimalesValeurs");
    const int percents = study ? study->percentDecimals : setup.GetIntSetting("Configuration", "NombreDécimalesPourcentages");
    const bool thousands = study ? study->thousandsSeparator != 0 : setup.GroupThousands();
    // Values 3 to 5 share button 6 and larger ones button 7; percentages from 3 up share button
    // 12.
    CheckRadio(3, 7, values <= 0 ? 3 : values == 1 ? 4 : values == 2 ? 5 : values <= 5 ? 6 : 7);
    CheckItem(8, thousands);
    CheckRadio(9, 12, percents <= 0 ? 9 : percents == 1 ? 10 : percents == 2 ? 11 : 12);
    const char mark = setup.userDecimalChar;
    CheckRadio(13, 15, mark == '.' ? 14 : mark == ',' ? 15 : 13);
    return true;
}

bool SetupNumbersPage::OnApply()
{
    // Indexed by the button less the first of its group. A range comes back as one number: 4
    // decimals show as button 6, and applying stores 5.
    static const int valueDecimals[] = {0, 1, 2, 5, 8};
    static const int percentDecimals[] = {0, 1, 2, 4};
    const int valueButton = GetCheckedButton(3, 7);
    const int percentButton = GetCheckedButton(9, 12);
    const bool thousands = IsItemChecked(8);
    setup.SetSetting("Configuration", "SéparateurMilliers", thousands ? "1" : "0");
    if (study)
        study->thousandsSeparator = thousands ? 1 : 0;
    // A result below the group's first button would give a negative index, so the value is then
    // left as it was.
    if (valueButton >= 3)
    {
        const int decimals = valueDecimals[valueButton - 3];
        setup.SetSetting("Configuration", "NombreDécimalesValeurs", IntegerText(decimals));
        if (study)
            study->decimals = decimals;
    }
    if (percentButton >= 9)
    {
        const int decimals = percentDecimals[percentButton - 9];
        setup.SetSetting("Configuration", "NombreDécimalesPourcentages", IntegerText(decimals));
        if (study)
            study->percentDecimals = decimals;
    }
    const int markButton = GetCheckedButton(13, 15);
    // '*' stands for neither mark; OnInitDialog shows it as button 13.
    if (markButton >= 13)
        setup.userDecimalChar = markButton == 14 ? '.' : markButton == 15 ? ',' : '*';
    return PropPage::OnApply();
}

SetupTextPage::SetupTextPage(Setup& setup) : PropPage(platform::MAKEINTRESOURCE(33153)), setup(setup)
{
    MapCommand(4, [this] { EnableEdits(); });
    MapCommand(6, [this] { EnableEdits(); });
}

bool SetupTextPage::OnInitDialog()
{
    PropPage::OnInitDialog();
    CheckItem(3, setup.GetFlagSetting("Configuration", "NumérotationVariables"));
    const struct
    {
        const char* key;
        int check;
        int edit;
    } lengths[] = {{"LongeurVariables", 4, 5}, {"LongeurWordBreak", 6, 7}};
    for (const auto& length : lengths)
    {
        // 200 stands for no limit: the box is cleared and 20 offered.
        const int value = setup.GetIntSetting("Configuration", length.key);
        CheckItem(length.check, value != 200);
        SetItemText(length.edit, IntegerText(value == 200 ? 20 : value));
    }
    EnableEdits();
    return true;
}

void SetupTextPage::EnableEdits()
{
    EnableItem(5, IsItemChecked(4));
    EnableItem(7, IsItemChecked(6));
}

// An unchecked box is stored as 200, the value OnInitDialog reads as no limit, so a typed 200 also
// comes back unchecked. Text that is not a number gives 0.
bool SetupTextPage::OnApply()
{
    setup.SetSetting("Configuration", "NumérotationVariables", IsItemChecked(3) ? "1" : "0");
    setup.SetSetting("Configuration", "LongeurVariables", IntegerText(IsItemChecked(4) ? SetupPageInteger(*this, 5) : 200));
    setup.SetSetting("Configuration", "LongeurWordBreak", IntegerText(IsItemChecked(6) ? SetupPageInteger(*this, 7) : 200));
    return PropPage::OnApply();
}

// selected is an index into folders, not a list row, and is -1 when no user folder is chosen.
SetupDirectoriesPage::SetupDirectoriesPage(Setup& setup)
    : PropPage(platform::MAKEINTRESOURCE(33148)), setup(setup), folders(setup.userMediaFolders),
      selected(folders.empty() ? -1 : 0)
{
    MapControl(3, platform::LBN_SELCHANGE, [this] { OnSelectionChange(); });
    MapControl(4, platform::EN_CHANGE, [this] { OnEditChange(); });
    MapCommand(5, [this] { OnAdd(); });
    MapCommand(6, [this] { OnRemove(); });
}

bool SetupDirectoriesPage::OnInitDialog()
{
    PropPage::OnInitDialog();
    Fill();
    return true;
}

// Rebuilds the list with the program folders first, so folder n stands at row n + 5; this holds
// only while the list keeps the order of insertion. OnSelectionChange is called by hand, since a
// selection set by code sends no LBN_SELCHANGE.
void SetupDirectoriesPage::Fill()
{
    filling = true;
    std::vector<String> rows = SetupProgramMediaFolders();
    rows.insert(rows.end(), folders.begin(), folders.end());
    const platform::HWND list = GetItem(3).GetHandle();
    (void)platform::SendMessage(list, platform::LB_RESETCONTENT, 0, 0);
    for (const String& row : rows)
        (void)platform::SendMessage(list, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>(row.GetText()));
    // No user folder selected: the row of "Dictionnaires".
    SetListSelection(3, selected + SetupFixedFolderRows);
    filling = false;
    OnSelectionChange();
}

// Row 6 gives folder 1; rows 0 to 4 and no selection give -1, which empties and disables the edit
// and disables removal.
void SetupDirectoriesPage::OnSelectionChange()
{
    const int row = GetListSelection(3);
    selected = row >= SetupFixedFolderRows ? row - SetupFixedFolderRows : -1;
    const bool editable = selected >= 0 && selected < static_cast<int>(folders.size());
    // Setting the text sends EN_CHANGE, which OnEditChange ignores while filling is set.
    filling = true;
    SetItemText(4, editable ? folders[static_cast<std::size_t>(selected)] : String());
    filling = false;
    EnableItem(4, editable);
    EnableItem(6, editable);
}

void SetupDirectoriesPage::OnEditChange()
{
    if (filling || selected < 0 || selected >= static_cast<int>(folders.size()))
        return;
    const String text = GetItemText(4);
    if (text == folders[static_cast<std::size_t>(selected)])
        return;
    folders[static_cast<std::size_t>(selected)] = text;
    SetListBoxText(GetItem(3).GetHandle(), selected + SetupFixedFolderRows, text, true);
}

// The new folder starts empty and selected, ready for the edit; left empty, it is dropped by
// OnApply.
void SetupDirectoriesPage::OnAdd()
{
    folders.push_back(String());
    selected = static_cast<int>(folders.size()) - 1;
    Fill();
}

void SetupDirectoriesPage::OnRemove()
{
    if (selected < 0 || selected >= static_cast<int>(folders.size()))
        return;
    folders.erase(folders.begin() + selected);
    // Removing the last of three folders selects index 1, and removing the only one gives -1;
    // otherwise the index stays and now means the folder that moved up.
    if (selected >= static_cast<int>(folders.size()))
        selected = static_cast<int>(folders.size()) - 1;
    Fill();
}

bool SetupDirectoriesPage::OnApply()
{
    std::vector<String> kept;
    for (const String& folder : folders)
        if (!folder.IsEmpty())
            kept.push_back(folder);
    // The list is assigned before BuildMediaFolders, so that the rebuild can use the new folders.
    setup.userMediaFolders = kept;
    setup.BuildMediaFolders();
    return PropPage::OnApply();
}

SetupDisplayPage::SetupDisplayPage(Setup& setup) : PropPage(platform::MAKEINTRESOURCE(33149)), setup(setup) {}

bool SetupDisplayPage::OnInitDialog()
{
    PropPage::OnInitDialog();
    CheckItem(3, setup.GetFlagSetting("Configuration", "PleinEcran"));
    return true;
}

// The page only stores the setting; it does not itself switch the window to full screen.
bool SetupDisplayPage::OnApply()
{
    setup.SetSetting("Configuration", "PleinEcran", IsItemChecked(3) ? "1" : "0");
    return PropPage::OnApply();
}
