// The reading zones of a printed form in the sheet's two file forms.
#include "sheets/ScannerItem.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"
#include "survey/Survey.h"

namespace
{

String ScannerItemNumber(int value)
{
    return Variant(value).ToString();
}

// Reads a missing field as 0, which lets shorter records from older files through. It serves both
// the fields between semicolons and the numbers inside the rectangle field.
int ScannerItemField(const Strings& fields, int index)
{
    return index < fields.GetCount() ? Variant(*fields[index]).ToInt() : 0;
}

// The border flag's field, which moved between versions; -1 when not stored.
int ScannerItemBorderField(const PropertyInputStream& stream)
{
    if (stream.IsVersionAtLeast(1, 4, 1, 43))
        return 5;
    if (stream.IsVersionAtLeast(1, 4, 1, 38))
        return 6;
    if (stream.IsVersionAtLeast(1, 3, 5, 1))
        return 7;
    return -1;
}

} // namespace

// Writes nothing for an empty list, which ReadScannerItemsXML then reports as false. The
// attributes are set before the element they belong to is written.
void WriteScannerItemsXML(XMLPropertyWriter& writer, const ScannerItems& items)
{
    if (items.GetCount() == 0)
        return;
    writer.BeginElement("items");
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const ScannerItem& item = items.GetAt(i);
        writer.SetAttributeInt("page", item.page);
        writer.SetAttributeString("variable", item.variable);
        writer.SetAttributeInt("item", item.item);
        writer.SetAttributeInt("x", item.rect.left);
        writer.SetAttributeInt("y", item.rect.top);
        // Width and height are stored instead of the right and bottom edges: left 10 and right 60
        // give x 10 and w 50, and the reader adds them up again.
        writer.SetAttributeInt("w", item.rect.right - item.rect.left);
        writer.SetAttributeInt("h", item.rect.bottom - item.rect.top);
        writer.SetAttributeInt("shape", item.shape);
        if (item.border)
            writer.SetAttributeInt("border", 1);
        writer.WriteEmptyElement("item");
    }
    writer.EndElement();
}

// Adds to the list without clearing it, and returns false only when there is no items element to
// enter.
bool ReadScannerItemsXML(XMLPropertyReader& reader, ScannerItems& items, const Survey* survey)
{
    if (!reader.EnterElement("items"))
        return false;
    // The closing of the element is checked both before and after a node is read, so the loop
    // stops at the end of the items in either position.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (reader.GetStartName().Compare("item", false) == 0)
        {
            auto item = std::make_unique<ScannerItem>();
            // These start at 0 because an attribute can be absent: the writer leaves out border
            // when it is off.
            int x = 0, y = 0, w = 0, h = 0, border = 0;
            reader.GetAttributeInt("page", item->page);
            reader.GetAttributeString("variable", item->variable);
            reader.GetAttributeInt("item", item->item);
            reader.GetAttributeInt("x", x);
            reader.GetAttributeInt("y", y);
            reader.GetAttributeInt("w", w);
            reader.GetAttributeInt("h", h);
            reader.GetAttributeInt("shape", item->shape);
            reader.GetAttributeInt("border", border);
            item->rect = {x, y, x + w, y + h};
            item->border = border != 0;
            // A zone whose variable has no question in the survey is dropped, and so is every zone
            // when no survey is given. ReadScannerItemProperty differs here, as it keeps such
            // zones with a null question.
            item->question = survey ? survey->FindQuestion(item->variable) : nullptr;
            if (item->question)
                items.Add(std::move(item));
        }
        reader.SkipElement();
    }
    return true;
}

// Writes one Item property per zone. Page 1, variable AGE, item 2, a rectangle from 10,20 to
// 60,40, shape 0 and a border give "1;AGE;2;10 20 50 20;0;1". The border is at index 5, which is
// where ScannerItemBorderField looks for it in the newest files.
void WriteScannerItemsProperties(PropertyOutputStream& stream, const ScannerItems& items)
{
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const ScannerItem& item = items.GetAt(i);
        const String rect = ScannerItemNumber(item.rect.left) + " " + ScannerItemNumber(item.rect.top) + " " +
                            ScannerItemNumber(item.rect.right - item.rect.left) + " " +
                            ScannerItemNumber(item.rect.bottom - item.rect.top);
        stream.WriteString("Item", ScannerItemNumber(item.page) + ";" + item.variable + ";" +
                                       ScannerItemNumber(item.item) + ";" + rect + ";" +
                                       ScannerItemNumber(item.shape) + ";" + (item.border ? "1" : "0"));
    }
}

// The result tells whether the property was an Item, not whether a zone was added: a record with
// fewer than four fields is consumed and dropped. The limit is four because fields 1 and 3 are
// accessed directly, while the others go through ScannerItemField.
bool ReadScannerItemProperty(PropertyInputStream& stream, ScannerItems& items, const Survey* survey)
{
    String value;
    if (!stream.GetString("Item", value))
        return false;
    const StringTokens fields(value.GetText(), ';');
    if (fields.GetCount() < 4)
        return true;
    auto item = std::make_unique<ScannerItem>();
    item->page = ScannerItemField(fields, 0);
    item->variable = *fields[1];
    item->item = ScannerItemField(fields, 2);
    const StringTokens numbers(fields[3]->GetText(), ' ');
    if (numbers.GetCount() >= 4)
    {
        const int a = ScannerItemField(numbers, 0), b = ScannerItemField(numbers, 1);
        const int c = ScannerItemField(numbers, 2), d = ScannerItemField(numbers, 3);
        item->rect = stream.IsVersionAtLeast(1, 3, 0, 27) ? platform::Rect{a, b, a + c, b + d}
                                                           : platform::Rect{a, b, c, d};
    }
    item->shape = ScannerItemField(fields, 4);
    const int borderField = ScannerItemBorderField(stream);
    item->border = borderField >= 0 && ScannerItemField(fields, borderField) != 0;
    item->question = survey ? survey->FindQuestion(item->variable) : nullptr;
    items.Add(std::move(item));
    return true;
}
