#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"

#include <memory>
#include <vector>

class PropertyInputStream;
class PropertyOutputStream;
class Question;
class Survey;
class XMLPropertyReader;
class XMLPropertyWriter;

// Shapes of a reading zone.
enum ScannerShape : int
{
    ScannerBox = 0,
    ScannerOval = 1,
    ScannerLine = 2,
};

// One zone of a printed form that optical reading examines: its layout (the
// first six fields, stored with the sheet) and the results of its last reading.
class ScannerItem
{
public:
    ScannerItem();
    // A zone made by an answer control; the variable is the question's name.
    ScannerItem(int page, Question* question, int item, const platform::Rect& rect, int shape, bool border);
    ScannerItem(const ScannerItem& other);
    ScannerItem& operator=(const ScannerItem& other);

    // The layout is compared; the reading results are not.
    bool operator==(const ScannerItem& other) const;
    bool Matches(int otherPage, const Question* otherQuestion, int otherItem) const;
    // Before every reading: darkness -1, no code, no texts.
    void ResetResults();

    int page = 0;
    String variable;
    int item = 0;
    platform::Rect rect;
    int shape = ScannerBox;
    bool border = false;
    int darkness = -1;
    int code = 0;
    String text;
    String uncertainty;
    Question* question = nullptr; // not owned
};

// The ordered zones of a printed form; it owns them. The order is that of
// creation or of reading.
class ScannerItems
{
public:
    ScannerItems();
    ScannerItems(const ScannerItems&) = delete;
    ScannerItems& operator=(const ScannerItems&) = delete;
    ScannerItems(ScannerItems&&) noexcept = default;
    ScannerItems& operator=(ScannerItems&&) noexcept = default;
    ~ScannerItems();

    ScannerItem* Add(std::unique_ptr<ScannerItem> entry);
    void RemoveAll();
    // Empties the target, then appends copies in order.
    void CopyTo(ScannerItems& target) const;
    // The same count, and pairwise equal in order.
    bool operator==(const ScannerItems& other) const;
    // The first zone matching the three fields, or null.
    ScannerItem* Find(int page, const Question* question, int item) const;

    int GetCount() const { return static_cast<int>(entries.size()); }
    ScannerItem& GetAt(int index) const { return *entries[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::unique_ptr<ScannerItem>> entries;
};

// The zones in the sheet's files: the XML element "items" of empty "item"
// elements, and one keyed line "Item" each (page;variable;item;x y w h;shape;border).
void WriteScannerItemsXML(XMLPropertyWriter& writer, const ScannerItems& items);
// At the element "items": reads it whole, keeping the zones whose variable
// names a question of the survey; false elsewhere.
bool ReadScannerItemsXML(XMLPropertyReader& reader, ScannerItems& items, const Survey* survey);
void WriteScannerItemsProperties(PropertyOutputStream& stream, const ScannerItems& items);
// At a line "Item": appends its zone (with four fields or more); false for another line.
bool ReadScannerItemProperty(PropertyInputStream& stream, ScannerItems& items, const Survey* survey);
