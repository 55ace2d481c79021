/*
 * Keeps a group of font controls (face and size lists, style and alignment buttons, two colour
 * buttons) in step with one set of values. Attach binds the controls and fills the lists, Show
 * carries the values to the controls, and Read carries the controls back to the values. An empty
 * value stands for no choice and shows as no selection or raised buttons. The size list depends on
 * the selected face, so it is refilled whenever Show changes the face.
 */
#include "ui/controls/FontControls.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontSystem.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/controls/LoadButtonImages.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/window/ControlFunctions.h"

#include <cstdint>
#include <string>

using namespace platform;

namespace
{

int ScreenLogPixelsY()
{
    DeviceContext* screen = GetScreenDeviceContext();
    const int dpi = screen ? screen->GetDeviceCaps(LOGPIXELSY) : 0;
    // Without a screen context, or with a useless answer from it, 96 dots per inch keeps the size
    // computation from dividing by zero.
    return dpi > 0 ? dpi : 96;
}

// Every face of the font system is scalable.
std::vector<FaceFont> ListScreenFaceFonts(const String& face)
{
    // SizesOfFace makes sizes per entry, so the single entry returned for a named face matters: an
    // empty list would offer no size at all.
    if (face.IsEmpty())
        return {};
    return {FaceFont{}};
}

// A missing combo answers CB_ERR like a failed search or an absent selection, so callers need no
// null test of their own.
LRESULT Send(HWND combo, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return combo ? SendMessage(combo, message, wParam, lParam) : CB_ERR;
}

// The result points into the string, which must outlive the message that carries it.
LPARAM TextParam(const std::string& text)
{
    return reinterpret_cast<LPARAM>(text.c_str());
}

} // namespace

// Height 16 with leading 3 at 96 dots per inch gives 13 * 72 = 936, and (936 + 48) / 96 rounds
// 9.75 to 10 points. A resolution of zero gives -1.
int RasterFontPointSize(int height, int internalLeading, int logPixelsY)
{
    if (logPixelsY == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(height - internalLeading) * 72;
    // The sign is set aside so that adding half the divisor rounds by magnitude, the same way for
    // negative values as for positive ones.
    const bool negative = (product < 0) != (logPixelsY < 0);
    const std::int64_t divisor = logPixelsY < 0 ? -static_cast<std::int64_t>(logPixelsY) : logPixelsY;
    // Rounded half away from zero, as the system's MulDiv.
    const std::int64_t q = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    return static_cast<int>(negative ? -q : q);
}

const std::vector<int>& StandardFontSizes()
{
    static const std::vector<int> sizes = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48};
    return sizes;
}

// The result may hold repeats and need not be sorted, since each raster font adds one size and
// each scalable one the whole standard list; InsertSize puts that right in the combo.
std::vector<int> SizesOfFace(const std::vector<FaceFont>& fonts, int logPixelsY)
{
    std::vector<int> out;
    for (const FaceFont& f : fonts)
    {
        if (f.raster)
            out.push_back(RasterFontPointSize(f.height, f.internalLeading, logPixelsY));
        else
            out.insert(out.end(), StandardFontSizes().begin(), StandardFontSizes().end());
    }
    return out;
}

FontControls::FontControls() : faceFonts(ListScreenFaceFonts) {}

// An id of 0 leaves its control or group out; bold and left decide for their whole groups of
// three. Only those two ids are kept, so OnStyle and OnAlignment rely on the other ids of a group
// following on by one.
void FontControls::Attach(HWND face, HWND size, HWND dialog, int bold, int italic, int underline, int left,
                          int centre, int right, int colourAId, int colourBId)
{
    faceCombo = face;
    sizeCombo = size;
    boldId = bold;
    leftId = left;
    if (bold != 0)
    {
        const int ids[3] = {bold, italic, underline};
        // Images 1 to 3 belong to the style buttons, 4 to 6 to the alignment buttons, and 7 and 8
        // to the colours. An image is set only on a button that was attached.
        for (int i = 0; i < 3; ++i)
            if (styleButtons[i].Attach(ids[i], dialog))
                styleButtons[i].SetImage(GetButtonImage(1 + i));
    }
    if (left != 0)
    {
        const int ids[3] = {left, centre, right};
        for (int i = 0; i < 3; ++i)
            if (alignmentButtons[i].Attach(ids[i], dialog))
                alignmentButtons[i].SetImage(GetButtonImage(4 + i));
    }
    if (colourAId != 0 && colourA.Attach(dialog, colourAId, true, true))
        colourA.SetImage(GetButtonImage(7));
    if (colourBId != 0 && colourB.Attach(dialog, colourBId, false, true))
        colourB.SetImage(GetButtonImage(8));
    // Faces come before sizes because FillSizes reads the face selected in the first combo.
    FillFaces();
    FillSizes();
}

void FontControls::FillFaces()
{
    // A start index of -1 searches the whole list, so a family that is already there is not added
    // twice.
    for (const std::string& family : ListFontFamilies())
        if (Send(faceCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), TextParam(family)) == CB_ERR)
            (void)Send(faceCombo, CB_ADDSTRING, 0, TextParam(family));
}

String FontControls::SelectedFace() const
{
    const int index = static_cast<int>(Send(faceCombo, CB_GETCURSEL));
    return index >= 0 ? GetComboBoxText(faceCombo, index) : String();
}

// Keeps the combo in ascending order without repeats by comparing item data as numbers; as text,
// "10" would come before "8". Adding 11 to 8, 10, 12 stops at 12 and inserts at position 2.
void FontControls::InsertSize(int size)
{
    const int count = static_cast<int>(Send(sizeCombo, CB_GETCOUNT));
    int at = 0;
    for (; at < count; ++at)
    {
        const int data = static_cast<int>(Send(sizeCombo, CB_GETITEMDATA, static_cast<WPARAM>(at)));
        if (data == size)
            return;
        if (data > size)
            break;
    }
    const std::string text = std::to_string(size);
    const LRESULT index = Send(sizeCombo, CB_INSERTSTRING, static_cast<WPARAM>(at), TextParam(text));
    // The number must be stored with the item: later insertions, FillSizes and Read all take the
    // size from there, not from the text.
    if (index >= 0)
        (void)Send(sizeCombo, CB_SETITEMDATA, static_cast<WPARAM>(index), size);
}

void FontControls::FillSizes()
{
    // The chosen size is read before the reset, which drops the selection and the item data.
    const int selected = static_cast<int>(Send(sizeCombo, CB_GETCURSEL));
    const int remembered =
        selected >= 0 ? static_cast<int>(Send(sizeCombo, CB_GETITEMDATA, static_cast<WPARAM>(selected))) : -1;
    (void)Send(sizeCombo, CB_RESETCONTENT);
    (void)sizes.SetCount(0);
    const String face = SelectedFace();
    // With no face selected, or no function to list a face's fonts, the standard sizes are
    // offered.
    const std::vector<int> offered = face.IsEmpty() || !faceFonts ? StandardFontSizes()
                                                                  : SizesOfFace(faceFonts(face), ScreenLogPixelsY());
    for (int size : offered)
    {
        sizes.Add(size);
        InsertSize(size);
    }
    const std::string text = std::to_string(remembered);
    // If the new list lacks the remembered size, or there was none, the index is CB_ERR, and
    // selecting -1 clears the selection.
    const LRESULT index =
        remembered >= 0 ? Send(sizeCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), TextParam(text)) : CB_ERR;
    (void)Send(sizeCombo, CB_SETCURSEL, static_cast<WPARAM>(index));
}

void FontControls::Show()
{
    // While a list is dropped down the user may be moving through it, so Show leaves that combo's
    // selection alone.
    const bool faceDropped = Send(faceCombo, CB_GETDROPPEDSTATE) > 0;
    const std::string face = values.face.IsEmpty() ? std::string() : std::string(values.face.GetString().GetText());
    const int faceIndex = values.face.IsEmpty()
                              ? -1
                              : static_cast<int>(Send(faceCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), TextParam(face)));
    if (faceIndex != static_cast<int>(Send(faceCombo, CB_GETCURSEL)) && !faceDropped)
    {
        (void)Send(faceCombo, CB_SETCURSEL, static_cast<WPARAM>(faceIndex));
        // The refill must come before the size lookup below, which needs an index in the new list.
        FillSizes();
    }
    const std::string size = values.size.IsEmpty() ? std::string() : std::to_string(values.size.ToInt());
    const int sizeIndex = values.size.IsEmpty()
                              ? -1
                              : static_cast<int>(Send(sizeCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), TextParam(size)));
    if (sizeIndex != static_cast<int>(Send(sizeCombo, CB_GETCURSEL)) && Send(sizeCombo, CB_GETDROPPEDSTATE) <= 0)
        (void)Send(sizeCombo, CB_SETCURSEL, static_cast<WPARAM>(sizeIndex));
    // Bit i of the style belongs to button i, so 5 presses the first and third, bold and
    // underline.
    if (boldId != 0)
        for (int i = 0; i < 3; ++i)
            styleButtons[i].SetDown(!values.style.IsEmpty() && (values.style.ToInt() & (1 << i)) != 0);
    // The alignment is an index, not a set of bits: 0 left, 1 centre, 2 right. An empty value
    // raises all three.
    if (leftId != 0)
        for (int i = 0; i < 3; ++i)
            alignmentButtons[i].SetDown(!values.alignment.IsEmpty() && values.alignment.ToInt() == i);
    if (colourA.GetHandle())
        colourA.SetColor(values.colourA.IsEmpty() ? SelectColor::NoColour : values.colourA.ToInt());
    if (colourB.GetHandle())
        colourB.SetColor(values.colourB.IsEmpty() ? SelectColor::NoColour : values.colourB.ToInt());
}

// An absent style or alignment group leaves its old value in place, whereas a colour without a
// control becomes empty.
void FontControls::Read()
{
    const String face = SelectedFace();
    values.face = face.IsEmpty() ? Variant() : Variant(face);
    const int sizeIndex = static_cast<int>(Send(sizeCombo, CB_GETCURSEL));
    // The size comes from the selected item's data, so with no item selected the value is empty.
    values.size = sizeIndex >= 0 ? Variant(static_cast<int>(Send(sizeCombo, CB_GETITEMDATA, static_cast<WPARAM>(sizeIndex))))
                                 : Variant();
    if (boldId != 0)
        values.style = Variant((styleButtons[0].IsDown() ? 1 : 0) + (styleButtons[1].IsDown() ? 2 : 0) +
                               (styleButtons[2].IsDown() ? 4 : 0));
    if (leftId != 0)
    {
        // Starts empty so that no pressed button reads as no choice; otherwise the first pressed
        // one gives the value.
        values.alignment = Variant();
        for (int i = 0; i < 3; ++i)
            if (alignmentButtons[i].IsDown())
            {
                values.alignment = Variant(i);
                break;
            }
    }
    int colour = 0;
    // The handle is tested first, and the colour is used only when GetColor reports that there is
    // one.
    values.colourA = colourA.GetHandle() && colourA.GetColor(colour) ? Variant(colour) : Variant();
    values.colourB = colourB.GetHandle() && colourB.GetColor(colour) ? Variant(colour) : Variant();
}

// Each style button toggles on its own. With bold at 100, command 102 flips underline, and ids
// outside 100 to 102 do nothing.
void FontControls::OnStyle(int commandId)
{
    if (boldId == 0)
        return;
    const int i = commandId - boldId;
    if (i >= 0 && i < 3)
        styleButtons[i].SetDown(!styleButtons[i].IsDown());
}

void FontControls::OnAlignment(int commandId)
{
    if (leftId == 0)
        return;
    // Setting all three at once leaves at most one pressed, the one whose id matches the command.
    for (int i = 0; i < 3; ++i)
        alignmentButtons[i].SetDown(leftId + i == commandId);
}
