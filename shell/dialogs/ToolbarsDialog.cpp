/*
 * Shows the wanted state of the bars and the status text setting, then applies both in OnDestroy.
 * Until then the ticks stay in the controls, while the chosen text is copied to statusText by
 * TakeStatusText at the start, at each change and on closing. Because OnDestroy does the writing,
 * Cancel applies the choices just as IDOK does.
 */
#include "shell/dialogs/ToolbarsDialog.h"

#include "platform/controls/lists/TickListBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/bars/ToolBar.h"
#include "shell/settings/Setup.h"
#include "ui/texts/StringID.h"
#include "ui/window/ControlFunctions.h"

namespace
{

constexpr int ToolbarsStatusTextIds[] = {33791, 34019, 34339, 34390, 34684, 33641, 34653, 33725,
                                         34280, 34405, 34268, 34265, 34614, 34549, 34314};
// The titles stand in the same order as the bars array: index i names bars[i], and OnDestroy reads
// tick i back for that bar.
constexpr int ToolbarsBarTitleIds[ToolbarsDialog::BarCount] = {33587, 34455, 34066, 33993, 34011, 34044, 33925};

} // namespace

ToolbarsDialog::ToolbarsDialog(const std::array<ToolBar*, BarCount>& bars, ToolBar& statusBar, Setup& setup, int unused)
    : Dialog(platform::MAKEINTRESOURCE(32915)), bars(bars), statusBar(statusBar), setup(setup), unused(unused)
{
    (void)platform::RegisterTickListBoxClass();
    MapCommand(4, [this] { EnableStatusTexts(); });
    // "Fermer" closes; the choices are applied as the window goes.
    MapCommand(platform::IDOK, [this] {
        TakeStatusText();
        EndDialog(platform::IDOK);
    });
    MapControl(5, platform::CBN_SELCHANGE, [this] { TakeStatusText(); });
}

bool ToolbarsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    Strings texts;
    for (int id : ToolbarsStatusTextIds)
        AddStringID(texts, id);
    const platform::HWND box = GetItem(5).GetHandle();
    FillComboBox(box, texts);
    const String current = setup.GetSetting("BarresOutils", "TexteEtat");
    int selected = -1;
    // The setting holds the text itself, not an index. The search ends at the first match; with
    // none, selected stays -1.
    for (int i = 0; i < texts.GetCount() && selected < 0; ++i)
        if (texts.GetAt(i).Equals(current, false))
            selected = i;
    SetComboSelection(5, selected);
    const platform::HWND list = GetItem(3).GetHandle();
    for (int i = 0; i < BarCount; ++i)
    {
        const String title = StringID(ToolbarsBarTitleIds[i]);
        (void)platform::SendMessage(list, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>(title.GetText()));
        // An entry of bars may be null; its line is still added, unticked, so that the later
        // indexes keep matching.
        platform::SetTickListCheck(list, i, bars[static_cast<std::size_t>(i)] && bars[static_cast<std::size_t>(i)]->IsWanted());
    }
    CheckItem(4, statusBar.IsWanted());
    EnableStatusTexts();
    // Takes the initial choice, so that closing without touching the box writes the same text back
    // instead of an empty one.
    TakeStatusText();
    return true;
}

void ToolbarsDialog::TakeStatusText()
{
    const int selected = GetComboSelection(5);
    statusText = selected >= 0 ? GetComboBoxText(GetItem(5).GetHandle(), selected) : String();
}

void ToolbarsDialog::OnCancel()
{
    TakeStatusText();
    Dialog::OnCancel();
}

// Runs at the start and after each click on check box 4, so the text box is enabled only while the
// status bar is ticked.
void ToolbarsDialog::EnableStatusTexts() { EnableItem(5, IsItemChecked(4)); }

void ToolbarsDialog::OnDestroy()
{
    // A window receives WM_DESTROY before its child windows are destroyed, so the ticks can still
    // be read here.
    const platform::HWND list = GetItem(3).GetHandle();
    for (int i = 0; i < BarCount; ++i)
        if (ToolBar* bar = bars[static_cast<std::size_t>(i)])
            bar->SetWanted(platform::GetTickListCheck(list, i));
    statusBar.SetWanted(IsItemChecked(4));
    setup.SetSetting("BarresOutils", "TexteEtat", statusText);
    Dialog::OnDestroy();
}
