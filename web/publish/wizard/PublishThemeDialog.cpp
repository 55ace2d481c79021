/*
 * Lets the user pick one of the installed form themes while looking at its picture. Opening fills
 * the list from the settings' catalogue and selects the caller's current theme, a change of
 * selection loads the matching picture, and OK or a double click writes the name into the caller's
 * string. A row of the list is used as an index into names, so both must keep the same order.
 */
#include "web/publish/wizard/PublishThemeDialog.h"

#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/settings/Setup.h"
#include "ui/window/ControlFunctions.h"

// Keeps a reference to the caller's string, which must outlive the dialog.
PublishThemeDialog::PublishThemeDialog(Setup& setup, String& chosen)
    : Dialog("IDD_PUBLISH_THEMES"), setup(setup), chosen(chosen)
{
    MapControl(ThemeList, platform::LBN_SELCHANGE, [this] { ShowPicture(); });
    MapControl(ThemeList, platform::LBN_DBLCLK, [this] { OnOK(); });
}

bool PublishThemeDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    names.RemoveAll();
    int selected = -1;
    for (const FormSkin& skin : setup.catalogue.skins)
    {
        // Unnamed themes are left out of names as well as the list, which keeps rows and indexes
        // aligned.
        if (skin.name.IsEmpty())
            continue;
        // Case and accents don't count in the match. The index is taken before the name is added,
        // so the third name listed gives 2.
        if (skin.name.ToLowerNoAccents() == chosen.ToLowerNoAccents())
            selected = names.GetCount();
        names.AddString(skin.name);
    }
    FillListBox(GetItem(ThemeList).GetHandle(), names);
    // The current theme if found, else the first one, else -1 for an empty list, which also
    // disables OK below.
    SetListSelection(ThemeList, selected >= 0 ? selected : names.GetCount() > 0 ? 0 : -1);
    SetItemText(NoneLabel, names.GetCount() == 0 ? Literal("Aucun thème n'est installé.") : String());
    EnableItem(platform::IDOK, names.GetCount() > 0);
    ShowPicture();
    return result;
}

void PublishThemeDialog::ShowPicture()
{
    const int selected = GetListSelection(ThemeList);
    // With no valid row the picture is null, and the message then clears the control.
    picture = selected >= 0 && selected < names.GetCount() ? setup.GetFormSkinImage(names.GetAt(selected)) : nullptr;
    (void)platform::SendMessage(GetItem(PictureControl).GetHandle(), platform::STM_SETIMAGE, platform::IMAGE_BITMAP,
                                reinterpret_cast<platform::LPARAM>(picture.get()));
}

void PublishThemeDialog::OnOK()
{
    const int selected = GetListSelection(ThemeList);
    // A double click comes here directly, past the disabled OK button, so the row is checked
    // again; without one the dialog stays open.
    if (selected < 0 || selected >= names.GetCount())
        return;
    chosen = names.GetAt(selected);
    Dialog::OnOK();
}
