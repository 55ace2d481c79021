#pragma once

#include "objects/Object.h"

#include "core/io/File.h"
#include "platform/win/WinTypes.h"

#include <functional>

class Media;

// A picture, video, sound or Flash movie placed on a sheet. Its one child is
// a Media made from the study's media list; a dynamic object names its file
// per record through automatic fields.
class MediaObject : public Object
{
public:
    MediaObject(ObjectSheet* sheet, const File& file);

    void Layout(DC& dc) override;
    void ApplyDefaultStyle() override;
    int HitPart(int x, int y) override;
    bool HitAction(int x, int y, int record, int page) override;
    void AddUsedFiles(Strings& files, std::int64_t& total) override;
    void WriteHTML(HTMLOutputStream& html, DC* dc, const String& baseQuery, int record, int page, bool fillCell,
                   const String& imageBase, int& counter, Strings& files) override;
    void PaintFor(DC& dc, int record) override;
    void ReadProperties(PropertyInputStream& stream) override;
    Object* ReadXML(XMLPropertyReader& reader, bool probe) override;
    void BuildChildren() override;
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool) override;
    void WriteXML(XMLPropertyWriter& writer, bool style, bool) override;
    void WriteFormXML(XMLWriter& writer, int record, int page) override;

    std::unique_ptr<Media> MakeMedia();
    // No view: stops; else plays when autoPlay is set or forced.
    void PlayMedia(platform::HWND view, int scrollX, int scrollY, bool force);
    // True when the file changed for the record (a dynamic object).
    bool ApplyDynamicFile(DC* dc, int record, bool relayout);
    void SetCrop(int left, int top, int right, int bottom);
    void SetSize(int width, int height);
    void SetAdjustments(int newSaturation, int newLightness, int newContrast, int newRotation);
    double GetZoom() const;
    void SetZoom(double percent);

    File file;
    bool dynamic = false;
    File dynamicFile;
    int proportional;
    platform::Rect crop; // tenths of a millimetre
    int saturation = 50;
    int lightness = 50;
    int contrast = 50;
    int rotation = 0;
    int autoPlay = 1;
    Media* media = nullptr; // the child, owned by the children
    File exportedFile;

private:
    // The outline of a category-choosing picture whose category the record holds.
    void PaintChosenOutline(DC& dc, int record);
    String ResolveFile(const File& name) const;
};

// Expands a dynamic file name: the author's text may name any path, but a
// field value holding '/', '\', ':' or ".." is refused (false), as a failed
// expansion is. expand gives the text with its fields replaced and tells
// whether it held a field.
using FieldExpander = std::function<bool(const String& text, String& result)>;
bool ExpandDynamicFileName(const String& text, const FieldExpander& expand, String& result);
