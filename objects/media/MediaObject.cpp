/*
 * Places one media file on a sheet and handles its layout, painting, playing, export and storage.
 * The object holds the settings, and BuildChildren turns them into a child Media through
 * MakeMedia, so a changed file or setting must be carried into that child or followed by a
 * rebuild. For a dynamic object, PaintFor and WriteHTML first call ApplyDynamicFile, which
 * replaces the child for the record, and then work on the new one. The child is owned by the
 * component list; media is only a pointer to it and changes at each rebuild. Two pairs of readers
 * and writers, one for properties and one for XML, leave out default values and rely on the
 * fields' starting values when reading.
 */
#include "objects/media/MediaObject.h"

#include "core/text/NumberText.h"
#include "objects/ObjectServices.h"
#include "objects/RenderFlags.h"
#include "objects/fields/Expand.h"
#include "objects/media/Media.h"

#include "core/ServerMode.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/Variant.h"
#include "core/xml/XMLWriter.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/draw/DC.h"
#include "html/HTMLOutputStream.h"
#include "html/JsEscape.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Four integers separated by blanks; false unless all four are there.
bool ReadFour(const String& text, int values[4])
{
    // Text after the fourth number is ignored. On false some of the values may already be written,
    // so callers use them only on true: "10 20 30" fills three and fails.
    return std::sscanf(text.GetText(), "%d %d %d %d", &values[0], &values[1], &values[2], &values[3]) == 4;
}

String FourText(int a, int b, int c, int d)
{
    // Four 32-bit integers need at most 11 characters each, so with three blanks and the final
    // zero 48 are enough.
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d %d", a, b, c, d);
    return String(text);
}

bool IsUnsafeFieldValue(const String& value)
{
    // The searches give a position, so 0 is a hit too. Two dots are refused anywhere, even inside
    // a name such as "a..b".
    return value.FindAnyOf("/\\:") >= 0 || value.FindText("..") >= 0;
}
} // namespace

bool ExpandDynamicFileName(const String& text, const FieldExpander& expand, String& result)
{
    // Each field alone first: its value must not leave the folder.
    for (int open = text.FindChar('['); open >= 0; open = text.FindChar('[', open + 1))
    {
        // The next search starts just after this '[', not after the ']', so "[a[b]" is tried as
        // "[a[b]" and then as "[b]". A '[' without a ']' ends the check.
        const int close = text.FindChar(']', open);
        if (close < 0)
            break;
        String value;
        if (expand(text.Mid(open, close - open + 1), value) && IsUnsafeFieldValue(value))
            return false;
    }
    // A name without fields makes expand return false but still gives its text, so a non-empty
    // result counts as success.
    return expand(text, result) || result.GetLength() > 0;
}

// -1 means not decided yet: MakeMedia settles it once the kind of media is known. An object made
// without a file, as ReadXML does, starts at 1, which is what a missing "proportional" element
// then means.
MediaObject::MediaObject(ObjectSheet* sheet, const File& file)
    : Object(sheet, KindMedia), file(file), proportional(file.IsEmpty() ? 1 : -1)
{
    border.style = FrameNone;
}

String MediaObject::ResolveFile(const File& name) const
{
    // Addresses must stay as written, and without a study there is nothing to resolve against. A
    // path that can't be resolved falls back to the given name.
    if (IsMediaAddress(name) || !study)
        return name;
    const String resolved = study->ResolvePath(name);
    return resolved.IsEmpty() ? String(name) : resolved;
}

std::unique_ptr<Media> MediaObject::MakeMedia()
{
    auto made = std::make_unique<Media>(File(ResolveFile(file)), study ? study->GetMedias() : nullptr, true);
    // The first media decides, and the result is stored in the object: players are stretched to
    // their box, pictures keep their proportions. Later rebuilds, for instance for another record,
    // don't decide again.
    if (proportional == -1)
        proportional = made->IsPlayer() ? 0 : 1;
    made->proportional = proportional != 0;
    made->SetCrop(crop.left, crop.top, crop.right, crop.bottom);
    made->saturation = saturation;
    made->lightness = lightness;
    made->contrast = contrast;
    made->rotation = rotation;
    // An earlier export belongs to the previous media; an empty name makes WriteHTML export again.
    exportedFile.Clear();
    return made;
}

void MediaObject::BuildChildren()
{
    // The old child goes away here, so media is cleared at once and set again only when the new
    // child is in the list. A pointer to the child must not be kept across this call.
    RemoveAll();
    media = nullptr;
    auto made = MakeMedia();
    Media* kept = made.get();
    AddComponent(std::move(made), 0, 0, 1, 1);
    kept->margins = {0, 0, 0, 0};
    media = kept;
}

void MediaObject::Layout(DC& dc)
{
    // A box without width has not been sized yet: it takes the media's preferred width and the
    // height of its source rectangle.
    if (media && rect.left >= rect.right)
    {
        const platform::Rect source = media->GetSourceRect();
        rect.right = rect.left + media->GetPreferredWidth(dc);
        rect.bottom = rect.top + (source.bottom - source.top);
    }
    if (!media || proportional != 0)
    {
        Object::Layout(dc);
        return;
    }
    // Stretched: the media takes the box as it is, and the box stays in its page.
    media->rect = rect;
    if (!sheet)
        return;
    // A mask object may use the whole content area, any other only the body of its own page.
    // FitRectInto gives the shift to apply.
    const platform::Rect bounds = mask ? sheet->GetContentRect() : sheet->GetBodyRect(pageIndex);
    int dx = 0, dy = 0;
    if (FitRectInto(bounds, rect, dx, dy))
        Offset(dx, dy);
}

void MediaObject::ApplyDefaultStyle()
{
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindMedia) : nullptr)
        CopyStyle(*standard);
}

int MediaObject::HitPart(int x, int y)
{
    // The play button is part 0, the only part of this object; -1 means none.
    return media && media->HitPlayButton(x, y) ? 0 : -1;
}

bool MediaObject::HitAction(int x, int y, int record, int page)
{
    if (Object::HitAction(x, y, record, page))
        return true;
    // Page -1 matches any page. A player reacts over its whole box even when the object has no
    // action of its own; the right and bottom edges lie outside.
    return (page == -1 || page == pageIndex) && IsVisibleFor(record) && x >= rect.left && x < rect.right &&
           y >= rect.top && y < rect.bottom && media && media->IsPlayer();
}

void MediaObject::AddUsedFiles(Strings& files, std::int64_t& total)
{
    if (!IsMediaAddress(file) && study)
        AddFileToList(study->ResolvePath(file), files, total);
}

void MediaObject::PlayMedia(platform::HWND view, int scrollX, int scrollY, bool force)
{
    if (!media)
        return;
    if (!view)
        media->Stop();
    else if (autoPlay || force)
        media->Play(view, scrollX, scrollY);
}

bool MediaObject::ApplyDynamicFile(DC* dc, int record, bool relayout)
{
    if (!dynamic || record < 0)
        return false;
    const FieldExpander expand = [&](const String& text, String& result) {
        return Expand(text).ExpandFields(study, sheet, nullptr, record, pageIndex, result, false);
    };
    String name;
    if (!ExpandDynamicFileName(dynamicFile, expand, name))
        return false; // the stored file stays shown
    // BuildChildren reads the file field, so the record's name is put there for the rebuild and
    // the layout only. The stored name must come back afterwards, or saving would write one
    // record's file as the object's own.
    const File stored = file;
    file = name;
    BuildChildren();
    if (relayout && dc)
        Layout(*dc);
    file = stored;
    return true;
}

void MediaObject::SetCrop(int left, int top, int right, int bottom)
{
    if (media)
    {
        // Each edge of the box moves as far as the same edge of the source rectangle. If the
        // source goes from 0..200 to 10..190 across, the left edge moves by +10 and the right by
        // -10, so the part still shown stays in place.
        const platform::Rect before = media->GetSourceRect();
        media->SetCrop(left, top, right, bottom);
        const platform::Rect after = media->GetSourceRect();
        rect.left += after.left - before.left;
        rect.top += after.top - before.top;
        rect.right += after.right - before.right;
        rect.bottom += after.bottom - before.bottom;
    }
    // Kept in tenths of a millimetre, as given, because MakeMedia applies it again to every new
    // child.
    crop = {left, top, right, bottom};
    Invalidate();
}

void MediaObject::SetSize(int width, int height)
{
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    // From now on Layout gives the media this box as it is.
    proportional = 0;
}

void MediaObject::SetAdjustments(int newSaturation, int newLightness, int newContrast, int newRotation)
{
    const auto clamp = [](int v) { return v < 0 ? 0 : v > 100 ? 100 : v; };
    saturation = clamp(newSaturation);
    lightness = clamp(newLightness);
    contrast = clamp(newContrast);
    // Rotation counts quarter turns, so a change between even and odd swaps width and height
    // around the centre. A box of 100..300 by 100..200 has its centre at 200, 150 and becomes
    // 150..250 by 50..250.
    if ((newRotation % 2 != 0) != (rotation % 2 != 0))
    {
        const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
        const int w = rect.right - rect.left, h = rect.bottom - rect.top;
        rect.left = cx - h / 2;
        rect.top = cy - w / 2;
        rect.right = rect.left + h;
        // Written this way to keep an odd length whole: for w = 5 the box runs from cy - 2 to cy +
        // 3.
        rect.bottom = cy + w - w / 2;
    }
    // Brings negative turns into 0..3 as well: -1 becomes 3.
    rotation = ((newRotation % 4) + 4) % 4;
    Invalidate();
}

double MediaObject::GetZoom() const
{
    if (!media)
        return 100;
    const platform::Rect source = media->GetSourceRect();
    const int width = source.right - source.left;
    // A box 300 wide over a source 200 wide gives 150. An empty source gives 100 instead of a
    // division by zero.
    return width > 0 ? 100.0 * (rect.right - rect.left) / width : 100;
}

void MediaObject::SetZoom(double percent)
{
    if (media)
    {
        const platform::Rect source = media->GetSourceRect();
        // Only the right edge is set. A percentage so small that the width is cut to 0 makes the
        // next Layout fall back to the media's own size.
        rect.right = rect.left + static_cast<int>((source.right - source.left) * percent / 100);
    }
    proportional = 1;
}

void MediaObject::PaintFor(DC& dc, int record)
{
    int shown = record;
    // Output without a record shows the first one, except on a form. The outline below still gets
    // the record as passed, so it is not drawn for this substitute.
    if (IsOutputRendering() && sheet && !sheet->IsForm() && record < 0)
        shown = 0;
    if (!IsVisibleFor(shown))
        return;
    ApplyDynamicFile(&dc, shown, true);
    Object::Paint(dc);
    DrawBorder(dc, rect);
    PaintChosenOutline(dc, record);
    DrawHandles(dc);
    const int records = survey ? survey->GetRecordCount() : 0;
    // Only on screen, outside a form, and when the record is not one of the survey's: the object
    // was painted, yet the first record would hide it. Without a survey the count is 0, so every
    // record is outside.
    if (!IsOutputRendering() && !(sheet && sheet->IsForm()) && (record < 0 || record >= records) &&
        !IsVisibleFor(0))
        EraseBackground(dc);
}

void MediaObject::PaintChosenOutline(DC& dc, int record)
{
    // A picture button of a form is outlined when its category is chosen.
    if (action != ActionSetItem || border.style == 0 || border.color == -1 || !survey ||
        !survey->IsValidRecord(record))
        return;
    const Question* question = survey->FindQuestion(param1);
    if (!question)
        return;
    // param1 names the question and param2 holds the category number. One position with that
    // category is enough, and at least one position is tried even if the question reports none.
    const int category = Variant(param2).ToInt();
    for (int p = 0; p < std::max(1, question->GetPositions()); ++p)
        if (question->GetClosedAnswer(record, p) == category)
        {
            Pen outline(border.color, 0, border.width + 2);
            dc.DrawRectangle(rect, outline);
            return;
        }
}

void MediaObject::WriteHTML(HTMLOutputStream& html, DC*, const String& baseQuery, int record, int, bool fillCell,
                            const String& imageBase, int& counter, Strings& files)
{
    if (!IsVisibleFor(record) || !media)
        return;
    const bool changed = ApplyDynamicFile(nullptr, record, false);
    // Only server mode reuses an earlier export, and only while the file did not change for this
    // record. The test needs the call above it first, since a rebuild replaces media and clears
    // exportedFile.
    if (changed || exportedFile.IsEmpty() || !IsServerMode())
    {
        const String target = imageBase + IntegerText(counter);
        // Three attempts in order: the media file itself, then a rendered image, which needs the
        // sheet's settings, and last just the export name.
        String made = media->ExportMediaFile(target);
        if (made.IsEmpty() && sheet)
            made = media->ExportImage(target, sheet->GetBackgroundColour(), sheet->UsesAntiAliasing(),
                                      sheet->GetImageFormat(), sheet->GetImageQuality());
        if (made.IsEmpty())
            made = media->GetExportName(target);
        exportedFile = made;
    }
    if (exportedFile.IsEmpty())
        return;
    const bool address = media->isURL;
    const String source = address ? String(media->name) : String(exportedFile.GetName());
    html.WriteTagWithAttributes("table", GetHTMLTableAttributes(fillCell), true);
    html.WriteTag("tr", true);
    html.WriteTag("td", false);
    if (media->IsPlayer())
    {
        // The page must then carry the player script behind AC_RunContent.
        if (sheet)
            sheet->SetNeedsActiveContentScript();
        html.WriteTagWithAttributes("script", "type=\"text/javascript\"", false);
        // The source stands inside a single-quoted script string, where an unescaped quote would
        // end it early.
        html.WriteRaw("AC_RunContent('" + EscapeJsString(source) + "', " + IntegerText(rect.right - rect.left) + ", " +
                      IntegerText(rect.bottom - rect.top) + ", " + (autoPlay ? "true" : "false") + ", '');");
        html.WriteTag("/script", true);
    }
    else
        WritePictureWithAction(html, source, File(media->name.GetName()).GetNameWithoutExtension(), baseQuery,
                               record);
    html.WriteTag("/td", true);
    html.WriteTag("/tr", true);
    html.WriteTag("/table", true);
    if (!address)
        files.Add(exportedFile.GetText());
    // Advanced only when something was written, so a hidden object uses up no number.
    ++counter;
}

void MediaObject::ReadProperties(PropertyInputStream& stream)
{
    LegacyLink link;
    while (!stream.NextLine())
    {
        String text;
        int values[4];
        // This section has its own "Fichier" line. It is read to its end by the inner loop, so
        // that the dynamic name doesn't overwrite the stored file.
        if (!stream.HasValue() && stream.IsSection("Dynamique"))
        {
            dynamic = true;
            while (!stream.NextLine())
                if (stream.GetString("Fichier", text))
                    dynamicFile = text;
                else if (!stream.HasValue())
                    stream.SkipSection();
        }
        else if (stream.GetString("Fichier", text))
            file = text;
        else if (stream.GetInt("Proportionnel", proportional))
        {
        }
        else if (stream.GetString("Rognage", text))
        {
            // A malformed text leaves the crop as it was.
            if (ReadFour(text, values))
                crop = {values[0], values[1], values[2], values[3]};
        }
        else if (stream.GetString(Literal("Contrôles"), text))
        {
            if (ReadFour(text, values))
            {
                saturation = values[0];
                lightness = values[1];
                contrast = values[2];
                rotation = ((values[3] % 4) + 4) % 4;
            }
        }
        else if (stream.GetInt(Literal("Contrôleur"), autoPlay))
        {
        }
        else if (!ReadCommonProperty(stream, link) && !stream.HasValue())
            stream.SkipSection();
    }
    FinishReading(stream.GetVersionNumbers(), link);
}

void MediaObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    stream.BeginSection(section);
    // A style carries the border only; file, crop and adjustments belong to the single object.
    if (style)
    {
        WriteBorderProperty(stream, true);
        stream.EndSection();
        return;
    }
    WriteIdentityProperties(stream, false);
    stream.WriteString("Fichier", file);
    if (dynamic)
    {
        stream.BeginSection("Dynamique");
        stream.WriteString("Fichier", dynamicFile);
        stream.EndSection();
    }
    // Only 0 is written. Both 1 and the undecided -1 are left out, so reading keeps the value the
    // object started with.
    if (proportional == 0)
        stream.WriteInt("Proportionnel", 0);
    if (crop.left || crop.top || crop.right || crop.bottom)
        stream.WriteString("Rognage", FourText(crop.left, crop.top, crop.right, crop.bottom));
    if (saturation != 50 || lightness != 50 || contrast != 50 || rotation != 0)
        stream.WriteString(Literal("Contrôles"), FourText(saturation, lightness, contrast, rotation));
    if (autoPlay == 0)
        stream.WriteInt(Literal("Contrôleur"), 0);
    WriteVisibilityProperties(stream);
    WriteActionProperties(stream);
    WriteScriptProperties(stream);
    WriteRectangleProperty(stream);
    WriteSelectionProperty(stream);
    WriteBorderProperty(stream, false);
    stream.EndSection();
}

void MediaObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    BeginXMLBlock(writer, "media", style);
    if (!style)
    {
        WriteMaskXML(writer);
        writer.WriteText("file", file);
        if (dynamic)
        {
            writer.SetAttributeString("file", dynamicFile);
            writer.WriteEmptyElement("dynamic");
        }
        if (proportional == 0)
            writer.WriteInt("proportional", 0);
        if (crop.left || crop.top || crop.right || crop.bottom)
        {
            writer.SetAttributeInt("x", crop.left);
            writer.SetAttributeInt("y", crop.top);
            // In spite of their names, w and h carry the right and bottom margins, not a size;
            // ReadXML reads them back the same way.
            writer.SetAttributeInt("w", crop.right);
            writer.SetAttributeInt("h", crop.bottom);
            writer.WriteEmptyElement("crop");
        }
        if (saturation != 50 || lightness != 50 || contrast != 50 || rotation != 0)
            writer.WriteText("controls", FourText(saturation, lightness, contrast, rotation));
        if (autoPlay == 0)
            writer.WriteInt("controller", 0);
        WriteVisibilityXML(writer);
        WriteActionXML(writer);
        WriteScriptXML(writer);
        WriteRectangleXML(writer);
        WriteSelectionXML(writer);
    }
    WriteBorderXML(writer, style);
    writer.EndElement();
}

Object* MediaObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (probe)
    {
        // A probe has three outcomes: null when the element is not a media, this object when the
        // element has a style, which is read into it, and otherwise a new object that the caller
        // must take over.
        if (!reader.EnterElement("media"))
            return nullptr;
        String style;
        reader.GetAttributeString("style", style);
        if (!style.IsEmpty())
        {
            ReadXML(reader, false);
            return this;
        }
        auto made = std::make_unique<MediaObject>(sheet, File());
        made->ReadXML(reader, false);
        return made.release();
    }
    reader.GetAttributeString("id", id);
    // The end of the element is tested both before and after reading a node, because either step
    // may reach it.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String text;
        int values[4];
        // Empty elements: read whole, so that the elements after them are still read.
        if (reader.ReadElementValue("dynamic"))
        {
            dynamic = true;
            reader.GetAttributeString("file", text);
            dynamicFile = text;
        }
        else if (reader.ReadElementValue("crop"))
        {
            reader.GetAttributeInt("x", crop.left);
            reader.GetAttributeInt("y", crop.top);
            reader.GetAttributeInt("w", crop.right);
            reader.GetAttributeInt("h", crop.bottom);
        }
        else if (reader.GetText("file", text))
            file = text;
        else if (reader.GetInt("proportional", proportional) || reader.GetInt("controller", autoPlay))
        {
        }
        else if (reader.GetText("controls", text))
        {
            if (ReadFour(text, values))
            {
                saturation = values[0];
                lightness = values[1];
                contrast = values[2];
                rotation = ((values[3] % 4) + 4) % 4;
            }
        }
        else if (!ReadCommonXML(reader))
            reader.SkipElement();
    }
    return this;
}

void MediaObject::WriteFormXML(XMLWriter& writer, int record, int)
{
    if (!IsVisibleFor(record))
        return;
    // Attributes are set before the element that carries them is written. The file goes out as
    // stored, neither resolved nor expanded for the record.
    writer.SetAttributeString("file", file);
    writer.WriteEmptyElement("media");
}
