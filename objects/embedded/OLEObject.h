#pragma once

#include "objects/Object.h"

#include <vector>

class OLEObject;

// An embedded object of another program. No embedding server exists here:
// the item keeps the bytes the study file stored, unchanged, so that they
// are written back as read, and paints a framed placeholder. Its extent is
// unknown, so the box keeps its size.
class OLEItem : public Component
{
public:
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;

    std::vector<unsigned char> data;
    OLEObject* object = nullptr; // the object that shows it
};

// The message of a failed insertion (no embedding server on this system),
// string 61839; shown by the insertion command.
inline constexpr int OLECreationFailedString = 61839;
// Shows that message; no item is made.
void InsertOLEItem();

// Whether a keyed file of that version holds OLE blocks that are read: not
// when the study server opens a study, nor in files older than 1.3.1.1.
bool ReadsKeyedOLEBlocks(const int version[4]);
// The same for the XML form: not when the study server opens a study.
bool ReadsXmlOLEBlocks();

class OLEObject : public Object
{
public:
    explicit OLEObject(ObjectSheet* sheet);

    void Layout(DC& dc) override;
    void ApplyDefaultStyle() override;
    bool EditsTextOnDoubleClick(int) override { return true; }
    void PaintFor(DC& dc, int record) override;
    void ReadProperties(PropertyInputStream& stream) override;
    Object* ReadXML(XMLPropertyReader& reader, bool probe) override;
    void BuildChildren() override;
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool) override;
    void WriteXML(XMLPropertyWriter& writer, bool style, bool) override;
    // A block that was skipped or held no valid data.
    bool IsEmpty() const override { return skipped; }

    OLEItem* item; // one of the children, owned by them
    bool skipped = false;

private:
    void ReadData(PropertyInputStream& stream);
};

// Decodes "codes" into exactly size bytes; false (and nothing kept) when the
// text is not 2 x size hexadecimal digits.
bool DecodeOLEData(int size, const String& codes, std::vector<unsigned char>& out);
