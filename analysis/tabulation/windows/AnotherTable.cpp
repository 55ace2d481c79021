#include "analysis/tabulation/windows/AnotherTable.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/CountTableDialog.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

constexpr int CountTableKind = 15;

} // namespace

int AnotherTableCommand(int kind)
{
    switch (kind)
    {
    case 1: return 63;
    case 2: return 64;
    case 3: return 70;
    case 4: case 5: case 6: case 12: case 13: case 14: case 21: case 23: return 65;
    case 7: return 66;
    case 19: return 69;
    case 20: return 71;
    default: return 0;
    }
}

bool CanOpenAnotherTable(int kind)
{
    if (kind == CountTableKind)
        return true;
    const int command = AnotherTableCommand(kind);
    const auto& commands = Handlers().analysis.commands;
    const auto found = commands.find(command);
    return command != 0 && found != commands.end() && found->second;
}

int OpenAnotherTable(platform::HWND window)
{
    const ResultTable* table = CurrentResult();
    if (table == nullptr || !CanOpenAnotherTable(table->Kind))
        return 0;
    const int kind = table->Kind;
    // The window goes when the command's own dialog lets the messages run,
    // after the table's text was read for a table of counts. That dialog
    // belongs to the main window: one owned by the closing window would go
    // with it before the user could answer.
    if (const platform::HWND owner = platform::GetWindow(window, platform::GW_OWNER))
        (void)platform::SetActiveWindow(owner);
    (void)platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
    if (kind == CountTableKind)
        return OpenCountTable();
    const int command = AnotherTableCommand(kind);
    return Handlers().analysis.commands[command](command);
}

} // namespace quorin
