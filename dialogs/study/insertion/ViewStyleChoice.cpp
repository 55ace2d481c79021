/*
 * Offers the styles that fit a sheet's kind, decides which one to show, and copies its settings to
 * the sheet. Refresh stores the style pointers in the order of the combo's entries, so a combo
 * position is also an index into that list. It then hands over to Choose, which reads the
 * selection back from the control and applies it. The chosen name is kept per sheet kind in a
 * static map, shared by all instances.
 */
#include "dialogs/study/insertion/ViewStyleChoice.h"

#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/making/SheetStyles.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <map>

String& ViewStyleChoice::Remembered(int kind)
{
    static std::map<int, String> names;
    return names[kind];
}

void ViewStyleChoice::Refresh(Window& page, Sheet& sheet)
{
    const SheetStyles& list = GetSheetStyles();
    styles.clear();
    Strings names;
    for (int n = 0; n < list.CountOfType(sheet.kind, sheet.kind); ++n)
    {
        styles.push_back(list.GetOfType(sheet.kind, sheet.kind, n));
        (void)names.AddString(list.GetName(styles.back()));
    }
    const platform::HWND box = page.GetItem(combo).GetHandle();
    FillComboBox(box, names);
    const int count = static_cast<int>(styles.size());
    int chosen = count > 1 ? 1 : 0;
    // A remembered name that is not in the list leaves the default standing: the second style, or
    // the first when there is just one.
    const String& remembered = Remembered(sheet.kind);
    for (int n = 0; n < count && !remembered.IsEmpty(); ++n)
        if (list.GetName(styles[static_cast<std::size_t>(n)]) == remembered)
            chosen = n;
    // The style the sheet was last given wins from the second style on.
    if (!sheet.styleName.IsEmpty())
        if (Sheet* own = list.FindByCaption(sheet.kind, sheet.styleName);
            own && list.GetName(own).Find(sheet.styleName, false) >= 0)
            if (const int index = list.IndexOfType(sheet.kind, sheet.kind, own); index >= 1)
                chosen = index;
    (void)platform::SendMessage(box, platform::CB_SETCURSEL, count > 0 ? chosen : -1, 0);
    (void)Choose(page, sheet);
}

int ViewStyleChoice::Choose(Window& page, Sheet& sheet)
{
    const auto n =
        static_cast<int>(platform::SendMessage(page.GetItem(combo).GetHandle(), platform::CB_GETCURSEL, 0, 0));
    Sheet* style = n >= 0 && n < static_cast<int>(styles.size()) ? styles[static_cast<std::size_t>(n)] : nullptr;
    const bool described = style && n >= 1;
    page.SetItemText(commentary, described ? style->commentary : String());
    page.ShowItem(commentary, described);
    if (!style)
        return -1;
    // When the style is the sheet itself there is nothing to copy, and its name is not remembered
    // either.
    if (style == &sheet)
        return n;
    Remembered(sheet.kind) = GetSheetStyles().GetName(style);
    // Every group of settings, the default objects included; the sheet takes the style's name.
    sheet.CopyStyle(*style, 0, true, false, true, true, true, true, true, true, true);
    return n;
}
