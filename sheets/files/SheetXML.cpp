// The XML form of a sheet: the element "view", "form" or "style".
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "study/FormSkins.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "objects/Object.h"
#include "objects/StudyObjects.h"
#include "objects/embedded/OLEObject.h"
#include "sheets/files/SheetFieldGroups.h"
#include "sheets/files/SheetFileNames.h"

namespace
{

// The three names are equally good for reading: the kind of the sheet comes from the "type"
// attribute, not from the element.
bool SheetXMLIsSheetElement(const String& name)
{
    return name.Compare("view", false) == 0 || name.Compare("form", false) == 0 || name.Compare("style", false) == 0;
}

bool SheetXMLIs(const XMLPropertyReader& reader, const char* name)
{
    return reader.GetStartName().Compare(name, false) == 0;
}

// After a default-style object read its element whole, nothing is left of it.
bool SheetXMLElementTaken(const XMLPropertyReader& reader)
{
    return reader.GetStartName().IsEmpty() || reader.GetEndName().Compare("*", true) == 0;
}

// The current value is the starting point, so a missing attribute leaves the flag as it was; any
// nonzero number reads as true.
bool SheetXMLFlag(const XMLPropertyReader& reader, const char* name, bool current)
{
    int value = current ? 1 : 0;
    reader.GetAttributeInt(name, value);
    return value != 0;
}

} // namespace

// Decides which placed objects go into a file, for the keyed and the XML form alike.
// GetWrittenPosition counts with the same test, which keeps stored positions in line with what is
// written. The two filters add up: a selected object without a mask is still left out of a style.
bool Sheet::IsWritten(const Object& object, bool asStyle, bool selectedOnly) const
{
    if (asStyle && !object.mask)
        return false;
    if (!selectedOnly)
        return true;
    if (object.GetKind() != KindRelation)
        return object.selected != 0;
    // A relation goes with its two ends or not at all.
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    const Object* first = roles.GetRelationEnd(object, 1);
    const Object* second = roles.GetRelationEnd(object, 2);
    // The relation's own selection is not looked at, and a relation with a missing end is left out
    // as well.
    return first && second && first->selected && second->selected;
}

// Gives the place of an object among those written, not its index in objects. If the second of
// three is left out, the third is at 1, while the second gives -1, as does an object that is not
// on this sheet. selectedOnly must be the value the running write was given.
int Sheet::GetWrittenPosition(const Object* object, bool selectedOnly) const
{
    int position = 0;
    for (const auto& each : objects)
    {
        const bool written = IsWritten(*each, writingAsStyle, selectedOnly);
        if (each.get() == object)
            return written ? position : -1;
        position += written ? 1 : 0;
    }
    return -1;
}

// Turns a position from GetWrittenPosition back into an object after reading. The answer is also
// null for a position whose object has not been read yet, so a reference to a later object cannot
// be resolved while the reading is still under way.
Object* Sheet::GetSavedObject(int position) const
{
    // The test must come before the cast: with savedBase at 5, a position of -1 would wrap round
    // to index 4, an object that was on the sheet before the reading began.
    if (position < 0)
        return nullptr;
    const std::size_t index = savedBase + static_cast<std::size_t>(position);
    return index < objects.size() ? objects[index].get() : nullptr;
}

// The attributes are handed to the writer before the element that bears them, so each SetAttribute
// call has to stay ahead of its own BeginElement, WriteEmptyElement or WriteColor and after the
// element before it.
void Sheet::WriteXML(XMLPropertyWriter& writer, bool asStyle, bool selectedOnly, bool select)
{
    const String type = SheetTypeName(kind);
    // A kind outside 0 to 5 has no name and is written without a type; ReadXML then leaves the
    // kind of the receiving sheet alone.
    if (!type.IsEmpty())
        writer.SetAttributeString("type", type);
    writer.SetAttributeString("id", identifier);
    // This is the one source that ReadXML looks for; without it the flag is cleared on reading.
    if (fromOnlineForms)
        writer.SetAttributeText("source", "Kelo");
    if (select)
        writer.SetAttributeInt("select", 1);
    // The style case is tested first, so a form saved as a style is a "style" element and shows
    // that it is a form only by its type.
    writer.BeginElement(asStyle ? "style" : IsForm() ? "form" : "view");
    WriteLanguageTextsXML(writer, "name", names);
    writer.WriteText("folder", folder);
    if (!commentary.IsEmpty())
        writer.WriteText("commentary", commentary);
    // These seven attributes gather for the empty "size" element that follows them.
    writer.SetAttributeInt("paper", paper);
    writer.SetAttributeInt("width", width);
    writer.SetAttributeInt("height", height);
    writer.SetAttributeInt("orientation", orientation);
    writer.SetAttributeInt("antiAliasing", antiAliasing ? 1 : 0);
    writer.SetAttributeInt("header", headerHeight);
    writer.SetAttributeInt("trailer", trailerHeight);
    writer.WriteEmptyElement("size");
    writer.WriteRect("margins", margins, true);
    writer.WriteNumbers("zoom", {zoom[0], zoom[1]});
    writer.SetAttributeInt("mode", backgroundMode);
    writer.WriteColor("color", backgroundColour);
    // Without this attribute ReadFieldXML keeps the image the sheet already has.
    if (!backgroundImage.IsEmpty())
        writer.SetAttributeString("image", backgroundImage);
    writer.WriteEmptyElement("background");
    writer.WriteInt("toolbar", toolbar);
    writer.WriteInt("progress", progress);
    sheetfields::WritePlacement(writer, "placement", *this);
    sheetfields::WriteOrganise(writer, "organise", *this);
    sheetfields::WriteAutoformat(writer, "autoformat", *this);
    if (IsForm())
        WriteFormXML(writer, asStyle);
    if (kind == 4 && scanner)
        WriteScannerXML(writer, asStyle);
    if (!asStyle)
        WriteAnalysisXML(writer);
    if (!styleName.IsEmpty())
        writer.WriteText("style", styleName);
    // Kinds for which the sheet has no default-style object are passed over.
    for (unsigned bit : SheetStyleWriteOrder)
        if (Object* standard = GetDefaultObject(bit))
            standard->WriteXML(writer, true, false);
    // As in WriteProperties, the flag is set only around the loop over the placed objects.
    writingAsStyle = asStyle;
    for (const auto& object : objects)
        if (IsWritten(*object, asStyle, selectedOnly))
            object->WriteXML(writer, false, selectedOnly);
    writingAsStyle = false;
    writer.EndElement();
}

void Sheet::WriteFormXML(XMLPropertyWriter& writer, bool) const
{
    sheetfields::WriteOptions(writer, "options", *this);
    if (!skinName.IsEmpty())
        WriteFormSkinXML(writer, skinName);
    if (!inputLibrary.IsEmpty())
    {
        writer.SetAttributeString("library", inputLibrary);
        if (!inputLibraryOptions.IsEmpty())
            writer.SetAttributeString("options", inputLibraryOptions);
        writer.WriteEmptyElement("inputdll");
    }
    // The whole link is one empty element made of attributes, where the keyed form uses a section.
    // Values that say nothing, such as a param1 of -1 or an empty url, are left out.
    if (linkAction != -1)
    {
        writer.SetAttributeString("type", PageActionName(linkAction));
        if (linkParam1 != -1)
            writer.SetAttributeInt("param1", linkParam1);
        if (!linkParam2.IsEmpty())
            writer.SetAttributeString("param2", linkParam2);
        if (!linkURL.IsEmpty())
            writer.SetAttributeString("url", linkURL);
        if (linkShowKey)
            writer.SetAttributeInt("showkey", 1);
        writer.WriteEmptyElement("link");
    }
}

void Sheet::WriteScannerXML(XMLPropertyWriter& writer, bool asStyle) const
{
    writer.BeginElement("scanner");
    writer.WriteRect("margins", scannerMargins, true);
    writer.WriteInt("codes", scannerCodes ? 1 : 0);
    if (!asStyle)
    {
        if (!scannerVariable.IsEmpty())
            writer.WriteText("variable", scannerVariable);
        // The frame and the codes are tied to a nonzero ID, whereas the items further down are
        // written in either case.
        if (scannerId != 0)
        {
            writer.WriteInt("id", scannerId);
            writer.WriteRect("frame", scannerFrame, false);
            const platform::Rect* codes[3] = {&scannerCode1, &scannerCode2, &scannerCode3};
            const char* names[3] = {"code1", "code2", "code3"};
            for (int i = 0; i < 3; ++i)
                if (!codes[i]->IsEmpty())
                    writer.WriteRect(names[i], *codes[i], false);
        }
        WriteScannerItemsXML(writer, scannerItems);
    }
    writer.EndElement();
}

// Holds the parts that belong to one analysis, which is why WriteXML leaves it out for a style. A
// form has no profile written.
void Sheet::WriteAnalysisXML(XMLPropertyWriter& writer) const
{
    if (view)
        writer.WriteRect("rect", viewRect, true);
    if (!IsForm())
        profile.WriteXML(writer, "profile", nullptr, true);
    // The keyed form writes the rounding only when it is off; here it always goes with the
    // variable, as 0 or 1.
    if (!weightingVariable.IsEmpty())
    {
        writer.SetAttributeString("variable", weightingVariable);
        writer.SetAttributeInt("rounded", weightingRounded ? 1 : 0);
        writer.WriteEmptyElement("weighting");
    }
    constraints.WriteXML(writer, "constraints");
    if (!thresholds.IsEmpty())
        writer.WriteText("thresholds", thresholds);
}

// Reads one sheet element, or returns false when the reader stands on something else. The
// attributes have to be taken before EnterElement goes inside; the children are then offered first
// to the sheet's fields and after that to the objects.
bool Sheet::ReadXML(XMLPropertyReader& reader, unsigned char* select)
{
    const String element = reader.GetStartName();
    if (!SheetXMLIsSheetElement(element))
        return false;
    String text;
    reader.GetAttributeString("type", text);
    // An unknown or missing type is not a failure: the sheet keeps its kind and the reading goes
    // on.
    if (const int type = SheetTypeKind(text); type >= 0)
        kind = type;
    reader.GetAttributeString("id", identifier);
    // Cleared so that the type just read cannot pass for the source when that attribute is
    // missing.
    text.Clear();
    reader.GetAttributeString("source", text);
    fromOnlineForms = text.Compare("Kelo", true) == 0;
    if (select)
        reader.GetAttributeBool("select", *select);
    if (!reader.EnterElement(element))
        return false;
    const std::size_t first = objects.size();
    savedBase = first;
    // The end is tested before a node is read, for an element that is already closed, and again
    // afterwards, for a node that turns out to be the end itself.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (!ReadFieldXML(reader))
            ReadObjectXML(reader);
        // Runs whether or not anything took the element, so a reader that used only the
        // attributes, or nothing at all, leaves nothing behind for the next pass.
        reader.SkipElement();
    }
    FinishReadObjects(first);
    return true;
}

// Returns true when the element was one of the sheet's own fields. On false ReadXML offers the
// element to ReadObjectXML, so a field name added here hides any object element of the same name.
bool Sheet::ReadFieldXML(XMLPropertyReader& reader)
{
    if (ReadLanguageTextsXML(reader, "name", names) || reader.GetText("folder", folder) ||
        reader.GetText("commentary", commentary))
        return true;
    if (SheetXMLIs(reader, "size"))
    {
        reader.GetAttributeInt("paper", paper);
        reader.GetAttributeInt("width", width);
        reader.GetAttributeInt("height", height);
        reader.GetAttributeInt("orientation", orientation);
        antiAliasing = SheetXMLFlag(reader, "antiAliasing", antiAliasing);
        reader.GetAttributeInt("header", headerHeight);
        reader.GetAttributeInt("trailer", trailerHeight);
        return true;
    }
    if (SheetXMLIs(reader, "background"))
    {
        reader.GetAttributeInt("mode", backgroundMode);
        reader.GetColor("color", backgroundColour);
        // Starts from the present image, so a background without an image attribute does not clear
        // it.
        String image = backgroundImage;
        reader.GetAttributeString("image", image);
        backgroundImage = File(image);
        return true;
    }
    if (reader.GetRect("margins", margins, true) || reader.GetNumbers("zoom", {zoom[0], zoom[1]}) ||
        reader.GetInt("toolbar", toolbar) || reader.GetInt("progress", progress) ||
        sheetfields::ReadPlacement(reader, "placement", *this) ||
        sheetfields::ReadOrganise(reader, "organise", *this) ||
        sheetfields::ReadAutoformat(reader, "autoformat", *this) ||
        sheetfields::ReadOptions(reader, "options", *this) || ReadFormXML(reader))
        return true;
    // EnterElement both tests the name and goes inside, so ReadScannerXML must then read up to the
    // closing of the element. Even an empty scanner element sets the flag.
    if (reader.EnterElement("scanner"))
    {
        scanner = true;
        ReadScannerXML(reader);
        return true;
    }
    if (SheetXMLIs(reader, "weighting"))
    {
        reader.GetAttributeString("variable", weightingVariable);
        weightingRounded = SheetXMLFlag(reader, "rounded", weightingRounded);
        return true;
    }
    // Inside a sheet, "style" is the text with the style's name; the same word around a whole
    // sheet is the element that ReadXML accepts.
    return reader.GetRect("rect", viewRect, true) || profile.ReadXML(reader, "profile", nullptr, true) ||
           constraints.ReadXML(reader, "constraints") || reader.GetText("thresholds", thresholds) ||
           reader.GetText("style", styleName);
}

bool Sheet::ReadFormXML(XMLPropertyReader& reader)
{
    if (ReadFormSkinXML(reader, skinName))
        return true;
    if (SheetXMLIs(reader, "inputdll"))
    {
        reader.GetAttributeString("library", inputLibrary);
        reader.GetAttributeString("options", inputLibraryOptions);
        return true;
    }
    if (!SheetXMLIs(reader, "link"))
        return false;
    String type;
    reader.GetAttributeString("type", type);
    // A link without a type becomes action 1, since the empty text matches no name in
    // PageActionIndex.
    linkAction = PageActionIndex(type);
    reader.GetAttributeInt("param1", linkParam1);
    reader.GetAttributeString("param2", linkParam2);
    reader.GetAttributeString("url", linkURL);
    linkShowKey = SheetXMLFlag(reader, "showkey", linkShowKey);
    return true;
}

void Sheet::ReadScannerXML(XMLPropertyReader& reader)
{
    // The frame and the codes are read unconverted, as WriteScannerXML puts them out; unlike the
    // keyed form, there is no version to ask about.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        int codes = scannerCodes ? 1 : 0;
        if (reader.GetInt("codes", codes))
            scannerCodes = codes != 0;
        else if (!reader.GetRect("margins", scannerMargins, true) && !reader.GetText("variable", scannerVariable) &&
                 !reader.GetInt("id", scannerId) && !reader.GetRect("frame", scannerFrame, false) &&
                 !reader.GetRect("code1", scannerCode1, false) && !reader.GetRect("code2", scannerCode2, false) &&
                 !reader.GetRect("code3", scannerCode3, false))
            (void)ReadScannerItemsXML(reader, scannerItems, survey);
        reader.SkipElement();
    }
}

// Takes an element that is not a field of the sheet. Each default-style object is offered it in
// the probe order and may answer with itself, with a new object or with null. A new object may
// come back already filled or still to be read, and the end of the method treats the two cases
// apart.
void Sheet::ReadObjectXML(XMLPropertyReader& reader)
{
    Object* made = nullptr;
    for (unsigned bit : SheetStyleProbeOrder)
    {
        Object* standard = GetDefaultObject(bit);
        if (!standard)
            continue;
        made = standard->ReadXML(reader, true);
        // Some kinds read a default style into their default-style object
        // during the probe and answer it.
        if (made == standard)
            return;
        // The search also ends when nothing was made but the element is used up, as there is
        // nothing left to offer the next kind.
        if (made || SheetXMLElementTaken(reader))
            break;
    }
    // The probe order does not contain 0x1000, the bit of the "OLE" sections, so the "object"
    // element is handled here by hand.
    if (!made && !SheetXMLElementTaken(reader) && SheetXMLIs(reader, "object"))
    {
        // Embedded objects are kept as read; the study server does not read them.
        if (!ReadsXmlOLEBlocks())
            return;
        String style;
        reader.GetAttributeString("style", style);
        // A style attribute marks the default style of the embedded objects: it is read into the
        // default-style object and nothing is placed on the sheet.
        if (!style.IsEmpty())
        {
            if (Object* standard = GetDefaultObject(KindOLE))
                (void)standard->ReadXML(reader, true);
            return;
        }
        made = new OLEObject(this);
        if (!reader.EnterElement("object"))
        {
            // The pointer has no owner until the end of the method, so this early way out has to
            // free the object itself.
            delete made;
            return;
        }
    }
    if (!made)
        return;
    // From here on the object is owned. The sheet's own default-style object never gets this far,
    // because that answer returned inside the loop; owning it here would give it a second owner.
    std::unique_ptr<Object> owned(made);
    if (SheetXMLElementTaken(reader))
    {
        // Kinds that read their element during the probe took the default style first.
        AttachReadObject(std::move(owned));
        return;
    }
    // The order matters: the object joins the sheet, takes over the style of the paste source if
    // there is one, and only then reads its element, so that values in the file win over the
    // copied style.
    AttachObject(std::move(owned));
    if (pasteStyles)
        if (const Object* style = pasteStyles->GetDefaultObject(made->GetKind()))
            made->CopyStyle(*style);
    (void)made->ReadXML(reader, false);
}

// Places an object whose content has already been read, and sets its links to the study and the
// survey here. No style is copied, since that would overwrite what was read.
void Sheet::AttachReadObject(std::unique_ptr<Object> object)
{
    // Taken before the move, after which the parameter is empty.
    Object* attached = object.get();
    objects.push_back(std::move(object));
    attached->study = studyServices.get();
    attached->survey = survey;
    // The object arrives with its content but without a layout made on this sheet, so it is marked
    // as not laid out.
    attached->laidOut = false;
    attached->MarkModified();
}
