/*
 * Lets the user pick one code of a dictionary from a list with a column for the code and one for
 * each header token, narrowed by a category column and one of its values. The constructor takes
 * the entries once; FillColumns measures them and builds the columns, ApplyCategory offers the
 * distinct values of the chosen column, and FillRows inserts the entries that match. The shown
 * vector ties rows to entries: row n of the list is entry shown[n], which is how OnOK gets from
 * the selected row back to a code.
 */
#include "dialogs/study/InputCodeDialog.h"

#include "platform/controls/lists/ListView.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "survey/files/Dictionary.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

constexpr int CodeListId = 3;
constexpr int CodeCategoryLabelId = 4;
constexpr int CodeCategoryId = 5;
constexpr int CodeValueId = 6;

// Carries only the text of column 0; FillRows sets the other cells once the row exists.
void InsertCodeRow(platform::HWND list, int index, const String& text)
{
    // pszText is a writable pointer, so the text goes into a buffer of its own, closing zero
    // included.
    std::vector<char> copy(text.GetText(), text.GetText() + text.GetLength() + 1);
    platform::LVITEM item;
    item.mask = platform::LVIF_TEXT;
    item.iItem = index;
    item.pszText = copy.data();
    (void)platform::SendMessage(list, platform::LVM_INSERTITEM, 0, reinterpret_cast<platform::LPARAM>(&item));
}

void SelectCodeRow(platform::HWND list, int index)
{
    // stateMask names the bits to change and state their new values, so giving both the same bits
    // turns selection and focus on.
    platform::LVITEM item;
    item.stateMask = platform::LVIS_SELECTED | platform::LVIS_FOCUSED;
    item.state = item.stateMask;
    (void)platform::SendMessage(list, platform::LVM_SETITEMSTATE, static_cast<platform::WPARAM>(index),
                                reinterpret_cast<platform::LPARAM>(&item));
}

} // namespace

InputCodeDialog::InputCodeDialog(Dictionary& dictionary, String& code)
    : Dialog("IDD_STUDY_INPUTCODE"), dictionary(dictionary), code(code)
{
    ArrayList<DictionaryEntry> list;
    dictionary.GetEntriesByValue(list);
    for (const DictionaryEntry* entry : list)
        entries.push_back(entry);
}

// Column 0 is the code and column n is token n - 1, so column 2 reads token 1. A token the entry
// lacks gives an empty text.
String InputCodeDialog::GetValue(int entry, int column) const
{
    const DictionaryEntry& e = *entries[static_cast<size_t>(entry)];
    if (column == 0)
        return e.GetKey();
    String text;
    return e.GetToken(column - 1, text) ? text : String();
}

bool InputCodeDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // Must come before ApplyCategory, which reads the category box filled here and sets cells by
    // column number.
    FillColumns();
    MapControl(CodeCategoryId, platform::CBN_SELCHANGE, [this] { ApplyCategory(); });
    MapControl(CodeValueId, platform::CBN_SELCHANGE, [this] { FillRows(); });
    MapNotify(CodeListId, platform::NM_DBLCLK, [this](const platform::NMHDR&) -> platform::LRESULT {
        OnOK();
        return 0;
    });
    ApplyCategory();
    // False keeps the focus on the list, where FillRows has just put it.
    return false;
}

void InputCodeDialog::FillColumns()
{
    columns.RemoveAll();
    columns.Add("Code");
    Strings header;
    dictionary.GetHeaderTokens(header);
    columns.AppendCopies(header);
    const platform::HWND list = GetItem(CodeListId).GetHandle();
    for (int c = 0; c < columns.GetCount(); ++c)
    {
        // A column is as wide as its widest text, header included, plus 12: a header of 40 and a
        // longest value of 75 give 87.
        int widest = MeasureInterfaceTextWidth(columns.GetAt(c));
        for (int e = 0; e < static_cast<int>(entries.size()); ++e)
            widest = std::max(widest, MeasureInterfaceTextWidth(GetValue(e, c)));
        InsertListViewColumn(list, c, widest + 12);
    }
    // The first value of an entry is its label; the following ones are categories.
    Strings categories;
    // ApplyCategory and FillRows read entry n of this box as column n + 2.
    for (int c = 2; c < columns.GetCount(); ++c)
        categories.AddString(columns.GetAt(c));
    FillComboBox(GetItem(CodeCategoryId).GetHandle(), categories);
    ShowItem(CodeCategoryLabelId, columns.GetCount() > 2);
    ShowItem(CodeCategoryId, columns.GetCount() > 2);
}

void InputCodeDialog::ApplyCategory()
{
    const int category = GetComboSelection(CodeCategoryId);
    Strings values;
    if (category >= 0)
        for (int e = 0; e < static_cast<int>(entries.size()); ++e)
        {
            const String value = GetValue(e, category + 2);
            if (values.IndexOf(value, false) < 0)
                values.AddString(value);
        }
    // The box sorts what it receives.
    FillComboBox(GetItem(CodeValueId).GetHandle(), values);
    if (category >= 0 && values.GetCount() > 0)
        SetComboSelection(CodeValueId, 0);
    ShowItem(CodeValueId, category >= 0);
    FillRows();
}

void InputCodeDialog::FillRows()
{
    const platform::HWND list = GetItem(CodeListId).GetHandle();
    (void)platform::SendMessage(list, platform::LVM_DELETEALLITEMS, 0, 0);
    shown.clear();
    const int category = GetComboSelection(CodeCategoryId);
    const int valueIndex = GetComboSelection(CodeValueId);
    // The text is read from the box because, once sorted, its index no longer matches the order in
    // which the values were collected.
    const String value = category >= 0 && valueIndex >= 0
                             ? GetComboBoxText(GetItem(CodeValueId).GetHandle(), valueIndex)
                             : String();
    const bool filtered = category >= 0 && valueIndex >= 0;
    for (int e = 0; e < static_cast<int>(entries.size()); ++e)
    {
        if (filtered && !GetValue(e, category + 2).Equals(value, true))
            continue;
        // Entries left out by the filter make rows and entries differ: when only entries 1 and 3
        // match, shown is {1, 3} and row 1 is entry 3.
        const int row = static_cast<int>(shown.size());
        InsertCodeRow(list, row, GetValue(e, 0));
        for (int c = 1; c < columns.GetCount(); ++c)
            (void)SetListViewItem(list, row, c, GetValue(e, c), -1);
        shown.push_back(e);
    }
    if (!shown.empty())
        SelectCodeRow(list, 0);
    FocusItem(CodeListId);
}

void InputCodeDialog::OnOK()
{
    const int row = GetListViewSelection(GetItem(CodeListId).GetHandle());
    code = row >= 0 && row < static_cast<int>(shown.size()) ? GetValue(shown[static_cast<size_t>(row)], 0) : String();
    EndDialog(platform::IDOK);
}
