/*
 * Runs the zone controls that two pages share, using the ids and field table in the layout given
 * by the derived page. The lists are filled first, LoadZones then puts the scope's values into
 * them, and ApplyZones writes the same set back. Clicks pass through ClickZone, which reports
 * whether the control was one of the shared ones.
 */
#include "dialogs/objects/input/InputZonePage.h"

#include "core/Service.h"
#include "dialogs/objects/input/InputPageTarget.h"
#include "shell/view/insert/ViewInsertDialogs.h"

namespace {

constexpr int LineColourProperty = 56;
constexpr int BackgroundColourProperty = 57;
constexpr int QuestionTypeProperty = 81;

} // namespace

// The layout is kept by reference, so the caller's object must outlive the page. Its pageName is
// both the title and the key of the remembered kind.
InputZonePage::InputZonePage(ObjectProperties& owner, const char* templateName, const Layout& layout)
    : ObjectPage(owner, templateName), layout(layout)
{
    SetTitle(Literal(layout.pageName).GetText());
}

// The entries must exist before LoadZones selects any of them by index.
void InputZonePage::PrepareControls()
{
    FillZoneList(*this, layout.kinds, ZoneList::Kinds);
    FillZoneList(*this, layout.presentations, ZoneList::Presentations);
    FillZoneList(*this, layout.columns, ZoneList::Columns);
    FillZoneList(*this, layout.layouts, ZoneList::Layouts);
    FillZoneList(*this, layout.shapes, ZoneList::Shapes);
    FillZoneList(*this, layout.textPositions, ZoneList::TextPositions);
    FillZoneList(*this, layout.sizes, ZoneList::Sizes);
    FillZoneList(*this, layout.textPresentations, ZoneList::TextPresentations);
    FillZoneList(*this, layout.columnTitles, ZoneList::ColumnTitles);
    (void)lineColour.Attach(Window::GetHandle(), layout.lineColour, false, true);
    (void)backgroundColour.Attach(Window::GetHandle(), layout.backgroundColour, true, true);
}

void InputZonePage::LoadZones(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Held as a reference, so the assignment below also updates the store. The old value goes in
    // as the fallback and comes back unchanged when the objects disagree on the type.
    int& remembered = RememberedZoneKind(layout.pageName);
    remembered = ZoneKindOfType(ReadProperty(kind, QuestionTypeProperty, defaultStyle, selectionOnly), remembered);
    SetComboSelection(layout.kinds, remembered);
    LoadZoneFields(*this, layout.fields, kind, defaultStyle, selectionOnly);
    SetColor(lineColour, ReadProperty(kind, LineColourProperty, defaultStyle, selectionOnly));
    SetColor(backgroundColour, ReadProperty(kind, BackgroundColourProperty, defaultStyle, selectionOnly));
    LoadCodeFormat(*this, layout.codeFormat, kind, defaultStyle, selectionOnly);
}

// The kind list is not written here: it only reflects the question type that LoadZones read.
void InputZonePage::ApplyZones(unsigned kind, bool defaultStyle, bool selectionOnly) const
{
    ApplyZoneFields(*this, layout.fields, kind, defaultStyle, selectionOnly);
    WriteProperty(kind, LineColourProperty, GetColor(lineColour), defaultStyle, selectionOnly);
    WriteProperty(kind, BackgroundColourProperty, GetColor(backgroundColour), defaultStyle, selectionOnly);
    ApplyCodeFormat(*this, layout.codeFormat, kind, defaultStyle, selectionOnly);
}

// The false result lets the derived page go on to handle its own controls.
bool InputZonePage::ClickZone(int id)
{
    if (id == layout.codeFormat.charactersCheck || id == layout.codeFormat.formatCheck)
        ExcludeCodeFormat(*this, layout.codeFormat, id);
    else if (id == layout.pictogramButton)
        AddPictogram();
    else if (id == layout.lineColour)
        (void)lineColour.Pick();
    else if (id == layout.backgroundColour)
        (void)backgroundColour.Pick();
    else
        return false;
    return true;
}

void InputZonePage::RememberKind() const { RememberedZoneKind(layout.pageName) = GetZoneKind(); }

void InputZonePage::AddPictogram() const
{
    // The dialogs are looked up at the time of the click, and without that service the button does
    // nothing.
    ViewInsertDialogs* dialogs = Service<ViewInsertDialogs>::Find();
    if (dialogs == nullptr)
        return;
    const String file = dialogs->AskImageFile(Literal("Pictogrammes"));
    if (file.IsEmpty())
        return;
    // Files are joined with ";" and the separator is added only after existing text: "a.bmp"
    // followed by "b.bmp" gives "a.bmp;b.bmp", while an empty field takes the name alone.
    String text = GetItemText(layout.pictogramFiles);
    if (!text.IsEmpty())
        text += ";";
    SetItemText(layout.pictogramFiles, text + file);
}
