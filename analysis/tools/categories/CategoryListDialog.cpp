/*
 * Edits a plain category list, held as one text, in a modal dialog. EditCategoryList splits the
 * text into ListDialog::lines, lets ListProc and Command change that copy, and joins it back into
 * the caller's text after OK; on any other ending the text is untouched. Fill rebuilds the list
 * box and the label edit after a line is added, removed or moved, while typing updates just the
 * selected line.
 */
#include "analysis/tools/categories/CategoryEditor.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int LabelList = 8;
constexpr int LabelEdit = 5;

struct ListDialog
{
    std::vector<std::string> lines;
    bool filling = false;
};

void Fill(HWND dialog, ListDialog& s, int selected)
{
    (void)ClearList(dialog, LabelList);
    for (const std::string& line : s.lines)
        (void)AddListString(dialog, LabelList, line);
    (void)SetListSelection(dialog, LabelList, selected);
    s.filling = true;
    if (selected >= 0 && selected < static_cast<int>(s.lines.size()))
        SetDlgItemString(dialog, LabelEdit, s.lines[static_cast<std::size_t>(selected)]);
    s.filling = false;
}

// Takes spaces and tabs off both ends. In "  a b " first is 2 and the last kept index is 4, so
// substr takes 4 - 2 + 1 = 3 characters.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void Command(HWND dialog, ListDialog& s, int id, unsigned code)
{
    const int line = GetListSelection(dialog, LabelList);
    const int count = static_cast<int>(s.lines.size());
    switch (id)
    {
    case LabelList: Fill(dialog, s, line); break;
    case LabelEdit:
    {
        std::string label;
        (void)GetDlgItemString(dialog, LabelEdit, &label, 512);
        label = Trimmed(label);
        // A blank label, also one of spaces alone, is not stored, so a line keeps its last
        // non-empty label while the edit is cleared.
        if (code != platform::EN_CHANGE || s.filling || label.empty() || line < 0 || line >= count)
            break;
        s.lines[static_cast<std::size_t>(line)] = label;
        // Fill is not used here: it would rewrite the edit with the trimmed label while the user
        // types.
        ReplaceListItem(dialog, LabelList, line, label);
        (void)SetListSelection(dialog, LabelList, line);
        break;
    }
    case 6:
        if (count < MaxCategoryLines)
        {
            // count is the size before the push: with three lines this adds number 4 and selects
            // index 3.
            s.lines.push_back(FrenchText("Modalité n° ") + std::to_string(count + 1));
            Fill(dialog, s, count);
        }
        break;
    case 10:
        if (count > 1 && line >= 0 && line < count)
        {
            s.lines.erase(s.lines.begin() + line);
            // count is still the old size, so count - 2 is the last index after the erase:
            // removing index 4 of five lines selects 3.
            Fill(dialog, s, std::min(line, count - 2));
        }
        break;
    case 11:
    case 12:
    {
        const int to = line + (id == 11 ? -1 : 1);
        if (line >= 0 && line < count && to >= 0 && to < count)
        {
            std::swap(s.lines[static_cast<std::size_t>(line)], s.lines[static_cast<std::size_t>(to)]);
            Fill(dialog, s, to);
        }
        break;
    }
    case platform::IDOK:
    case platform::IDCANCEL: platform::EndDialog(dialog, id); break;
    default: break;
    }
}

platform::INT_PTR ListProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<ListDialog*>(lParam);
        ShowListInFixedFont(dialog, LabelList, 800);
        // Opens on the last line; an empty list gives -1 and Fill leaves the edit alone.
        Fill(dialog, s, static_cast<int>(s.lines.size()) - 1);
        return 1;
    }
    auto* s = reinterpret_cast<ListDialog*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    Command(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

} // namespace

bool EditCategoryList(std::string& text)
{
    ListDialog state;
    state.lines = CategoryListLines(text);
    if (RunModalDialog("IDD_300_DECMOD1", ListProc, reinterpret_cast<platform::LPARAM>(&state)) != platform::IDOK)
        return false;
    text = CategoryListText(state.lines);
    return true;
}

} // namespace quorin::tools
