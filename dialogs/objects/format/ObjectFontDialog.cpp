/*
 * Edits the caller's font values through a FontControls group. OnInitDialog attaches the controls,
 * copies the values in and shows them; OnCommand routes clicks and list changes to the group; OnOK
 * reads the controls and copies the result back. The array is held by reference, so it must
 * outlive the dialog.
 */
#include "dialogs/objects/format/ObjectFontDialog.h"

#include "dialogs/objects/format/FontGroup.h"
#include "platform/win/WinConstants.h"

ObjectFontDialog::ObjectFontDialog(Values& values, const char* templateName) : Dialog(templateName), values(values) {}

// The template decides: a missing background control means the plain one. OnInitDialog and OnOK
// both ask this, so colours 4 and 5 are written back only when the dialog had controls for them.
bool ObjectFontDialog::HasColours() const { return GetItem(BackgroundId).GetHandle() != nullptr; }

bool ObjectFontDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const bool colours = HasColours();
    font.Attach(GetItem(FaceId).GetHandle(), GetItem(SizeId).GetHandle(), Window::GetHandle(), BoldId, BoldId + 1,
                BoldId + 2, 0, 0, 0, colours ? BackgroundId : 0, colours ? TextColourId : 0);
    AddFaceAliases(GetItem(FaceId).GetHandle());
    FontValues& shown = font.GetValues();
    shown.face = values[0];
    shown.size = values[1];
    shown.style = values[2];
    shown.colourA = values[4];
    shown.colourB = values[5];
    font.Show();
    return true;
}

bool ObjectFontDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    // The three style buttons have consecutive ids, 5 to 7, so a range test covers them.
    if (control != nullptr && code == platform::BN_CLICKED && item >= BoldId && item <= BoldId + 2)
        font.OnStyle(item);
    else if (control != nullptr && code == platform::BN_CLICKED && item == BackgroundId)
        (void)font.PickColourA();
    else if (control != nullptr && code == platform::BN_CLICKED && item == TextColourId)
        (void)font.PickColourB();
    else if (control != nullptr && code == platform::CBN_SELCHANGE && item == FaceId)
        font.FillSizes();
    else
        return Dialog::OnCommand(id, code, control);
    return true;
}

void ObjectFontDialog::OnOK()
{
    font.Read();
    const FontValues& read = font.GetValues();
    values[0] = read.face;
    values[1] = read.size;
    values[2] = read.style;
    if (HasColours())
    {
        values[4] = read.colourA;
        values[5] = read.colourB;
    }
    EndDialog(platform::IDOK);
}
