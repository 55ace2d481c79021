#include "objects/embedded/OLEObject.h"

#include "objects/ObjectServices.h"

#include "core/ServerMode.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/HexDigits.h"
#include "platform/win/WinConstants.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "study/files/StudyServerFlags.h"
#include "ui/sys/MessageBoxes.h"

namespace
{
bool IsAtLeast(const int version[4], const int wanted[4])
{
    for (int i = 0; i < 4; ++i)
        if (version[i] != wanted[i])
            return version[i] > wanted[i];
    return true;
}
} // namespace

bool DecodeOLEData(int size, const String& codes, std::vector<unsigned char>& out)
{
    out.clear();
    if (size < 0 || codes.GetLength() != 2 * size)
        return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
    {
        const int high = HexDigitValue(codes[2 * i]), low = HexDigitValue(codes[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(high * 16 + low);
    }
    out = std::move(bytes);
    return true;
}

void InsertOLEItem()
{
    ShowMessage(Literal("Echec de création de l'objet. Vérifiez que l'application est entrée dans le registre du "
                        "système."),
                platform::MB_ICONSTOP);
}

// The study server shows no embedded objects: it skips them while it opens
// a study, also in a desktop run.
bool AreOLEBlocksSkipped()
{
    return IsServerMode() || AreEmbeddedObjectsSkipped();
}

bool ReadsKeyedOLEBlocks(const int version[4])
{
    static const int first[4] = {1, 3, 1, 1};
    return !AreOLEBlocksSkipped() && IsAtLeast(version, first);
}

bool ReadsXmlOLEBlocks()
{
    return !AreOLEBlocksSkipped();
}

void OLEItem::Layout(DC&)
{
    // The extent of the embedded object is unknown here: the rectangle stays.
}

void OLEItem::Paint(DC& dc)
{
    dc.FillRectangle(rect, 0xF0F0F0);
    Pen frame(0x808080, 0, 1);
    dc.DrawRectangle(rect, frame);
}

OLEObject::OLEObject(ObjectSheet* sheet) : Object(sheet, KindOLE), item(nullptr)
{
    border.style = FramePlain;
    auto made = std::make_unique<OLEItem>();
    made->object = this;
    item = made.get();
    Add(std::move(made));
    BuildChildren();
}

void OLEObject::BuildChildren()
{
    // The item is the only child, at row 0, column 0.
    item->row = item->column = 0;
    item->rowSpan = item->columnSpan = 1;
}

void OLEObject::Layout(DC& dc)
{
    item->rect = rect;
    item->Layout(dc);
    rect = item->rect;
    Object::Layout(dc);
}

void OLEObject::ApplyDefaultStyle()
{
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindOLE) : nullptr)
        CopyStyle(*standard);
}

void OLEObject::PaintFor(DC& dc, int record)
{
    if (!IsVisibleFor(record))
        return;
    item->rect = rect;
    item->Paint(dc);
    DrawBorder(dc, rect);
    DrawHandles(dc);
}

void OLEObject::ReadData(PropertyInputStream& stream)
{
    int size = -1;
    String codes;
    while (!stream.NextLine())
    {
        if (!stream.GetInt("Taille", size) && !stream.GetString("Codes", codes) && !stream.HasValue())
            stream.SkipSection();
    }
    // A block whose codes do not match its size is ignored: the object keeps no data.
    if (!DecodeOLEData(size, codes, item->data))
        item->data.clear();
}

void OLEObject::ReadProperties(PropertyInputStream& stream)
{
    const bool reads = ReadsKeyedOLEBlocks(stream.GetVersionNumbers());
    LegacyLink link;
    while (!stream.NextLine())
    {
        if (!reads)
        {
            if (!stream.HasValue())
                stream.SkipSection();
            continue;
        }
        if (!stream.HasValue() && stream.IsSection(Literal("Données")))
            ReadData(stream);
        else if (!ReadCommonProperty(stream, link) && !stream.HasValue())
            stream.SkipSection();
    }
    skipped = !reads;
    FinishReading(stream.GetVersionNumbers(), link);
}

Object* OLEObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (probe)
    {
        if (!reader.EnterElement("object"))
            return nullptr;
        String style;
        reader.GetAttributeString("style", style);
        OLEObject* target = this;
        std::unique_ptr<OLEObject> made;
        if (style.IsEmpty())
        {
            made = std::make_unique<OLEObject>(sheet);
            target = made.get();
        }
        target->ReadXML(reader, false);
        return made ? made.release() : this;
    }
    reader.GetAttributeString("id", id);
    const bool reads = ReadsXmlOLEBlocks();
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (reads && reader.EnterElement("data"))
        {
            int size = -1;
            String codes;
            while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
                if (!reader.ReadElementInt("size", size) && !reader.ReadElementString("codes", codes))
                    reader.SkipElement();
            if (!DecodeOLEData(size, codes, item->data))
                item->data.clear();
        }
        else if (!reads || !ReadCommonXML(reader))
            reader.SkipElement();
    }
    skipped = !reads;
    return this;
}

void OLEObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    stream.BeginSection(section);
    if (style)
    {
        WriteBorderProperty(stream, true);
        stream.EndSection();
        return;
    }
    WriteIdentityProperties(stream, false);
    stream.BeginSection(Literal("Données"));
    stream.WriteInt("Taille", static_cast<int>(item->data.size()));
    stream.WriteBytes("Codes", item->data.data(), static_cast<int>(item->data.size()));
    stream.EndSection();
    WriteRectangleProperty(stream);
    WriteSelectionProperty(stream);
    WriteBorderProperty(stream, false);
    stream.EndSection();
}

void OLEObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    BeginXMLBlock(writer, "object", style);
    if (!style)
    {
        writer.BeginElement("data");
        writer.WriteInt("size", static_cast<int>(item->data.size()));
        writer.WriteBytes("codes", item->data.data(), static_cast<int>(item->data.size()));
        writer.EndElement();
        WriteRectangleXML(writer);
        WriteSelectionXML(writer);
    }
    WriteBorderXML(writer, style);
    writer.EndElement();
}
