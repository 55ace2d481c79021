/*
 * Binds a row of font controls to up to six object properties. Attach connects the controls, Load
 * reads the properties and shows them, and Apply writes them back, in that order. Between the two,
 * loaded keeps what the objects gave and shown what the untouched controls read back; Apply needs
 * both to tell a user's change from a mixed value.
 */
#include "dialogs/objects/format/FontGroup.h"

#include "dialogs/objects/ObjectPage.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

namespace {

// Offsets from the base id, in the order of the controls in the dialog. The range tests in
// OnCommand and the loop in Show rely on the numbers being consecutive.
enum GroupItem : int
{
    Face = 0, Size = 1, Bold = 2, Italic = 3, Underline = 4, Left = 5, Centre = 6, Right = 7, Background = 8, Text = 9,
};

struct FaceAlias
{
    const char* alias;
    const char* installed;
};

constexpr FaceAlias FaceAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"MS Sans Serif", "DejaVu Sans"},
};

// The start index -1 searches the whole list. CB_FINDSTRINGEXACT compares whole names without
// regard to case.
bool HasFace(platform::HWND combo, const char* face)
{
    return platform::SendMessage(combo, platform::CB_FINDSTRINGEXACT, static_cast<platform::WPARAM>(-1),
                                 reinterpret_cast<platform::LPARAM>(face)) != platform::CB_ERR;
}

} // namespace

void AddFaceAliases(platform::HWND faceCombo)
{
    // The second test keeps a name from appearing twice, also when the list is handled again.
    for (const FaceAlias& alias : FaceAliases)
        if (HasFace(faceCombo, alias.installed) && !HasFace(faceCombo, alias.alias))
            (void)platform::SendMessage(faceCombo, platform::CB_ADDSTRING, 0,
                                        reinterpret_cast<platform::LPARAM>(alias.alias));
}

FontGroup::FontGroup(int baseId, const Properties& properties, int textColourId)
    : base(baseId), textColour(textColourId != 0 ? textColourId : baseId + Text), properties(properties)
{
}

void FontGroup::Attach(ObjectPage& page)
{
    controls.Attach(page.GetItem(base + Face).GetHandle(), page.GetItem(base + Size).GetHandle(), page.Window::GetHandle(),
                    base + Bold, base + Italic, base + Underline, base + Left, base + Centre, base + Right,
                    base + Background, textColour);
    // Comes after the controls are attached, since an alias is added only beside a name already in
    // the list.
    AddFaceAliases(page.GetItem(base + Face).GetHandle());
}

std::array<Variant, 6> FontGroup::ValuesOf(const FontValues& values)
{
    // The order must be that of Properties: colourA is the background, colourB the text.
    return {values.face, values.size, values.style, values.alignment, values.colourA, values.colourB};
}

void FontGroup::Load(const ObjectPage& page, unsigned kind, bool defaultStyle, bool selectionOnly)
{
    for (std::size_t i = 0; i < properties.size(); ++i)
        loaded[i] = properties[i] != NoProperty ? page.ReadProperty(kind, properties[i], defaultStyle, selectionOnly)
                                                : Variant();
    FontValues& values = controls.GetValues();
    values = {loaded[0], loaded[1], loaded[2], loaded[3], loaded[4], loaded[5]};
    controls.Show();
    // What the controls read back untouched: the buttons cannot show a mixed state.
    controls.Read();
    shown = ValuesOf(controls.GetValues());
}

void FontGroup::Apply(const ObjectPage& page, unsigned kind, bool defaultStyle, bool selectionOnly)
{
    controls.Read();
    const std::array<Variant, 6> read = ValuesOf(controls.GetValues());
    for (std::size_t i = 0; i < properties.size(); ++i)
    {
        // Suppose the objects differ in size: loaded is empty. Untouched, read equals shown and
        // nothing is written; once the user picks 12, the texts differ and 12 goes to every object
        // in scope. A value the objects agreed on is written in either case.
        const bool changed = !read[i].IsEmpty() && (shown[i].IsEmpty() || read[i].ToString() != shown[i].ToString());
        if (properties[i] != NoProperty && (!loaded[i].IsEmpty() || changed))
            page.WriteProperty(kind, properties[i], read[i], defaultStyle, selectionOnly);
    }
}

bool FontGroup::OnCommand(int id, unsigned code)
{
    // Tested first because this id may lie outside the run that starts at base.
    if (id == textColour)
    {
        if (code == platform::BN_CLICKED)
            (void)controls.PickColourB();
        return code == platform::BN_CLICKED;
    }
    const int item = id - base;
    // The sizes on offer depend on the face, so the list is filled again.
    if (item == Face && code == platform::CBN_SELCHANGE)
        controls.FillSizes();
    else if (item >= Bold && item <= Underline && code == platform::BN_CLICKED)
        controls.OnStyle(id);
    else if (item >= Left && item <= Right && code == platform::BN_CLICKED)
        controls.OnAlignment(id);
    else if (item == Background && code == platform::BN_CLICKED)
        (void)controls.PickColourA();
    else
        return false;
    return true;
}

void FontGroup::Show(const ObjectPage& page, bool show) const
{
    // Stops before the text colour, whose id may be elsewhere and is handled separately.
    for (int item = Face; item <= Background; ++item)
        page.ShowItem(base + item, show);
    page.ShowItem(textColour, show);
}
