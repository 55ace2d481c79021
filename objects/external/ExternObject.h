#pragma once

#include "objects/results/ProfileObject.h"

#include "core/io/File.h"

class Media;

// An object whose picture an outside library makes at each recomputation:
// the library gets the database path, the options and the selection of the
// object's samples, and names the picture file it wrote, which a media child
// shows, under the text box's text as title when that is shown.
class ExternObject : public ProfileObject
{
public:
    ExternObject(ObjectSheet* sheet, const File& library);

    void Layout(DC& dc) override;
    void Recompute() override;
    void ApplyDefaultStyle() override;
    void BuildChildren() override;
    Variant GetProperty(int number) const override;
    void SetProperty(int number, const Variant& value) override;
    void WriteHTML(HTMLOutputStream& html, DC* dc, const String& baseQuery, int record, int page, bool fillCell,
                   const String& imageBase, int& counter, Strings& files) override;
    void PaintFor(DC& dc, int record) override;
    void ReadProperties(PropertyInputStream& stream) override;
    Object* ReadXML(XMLPropertyReader& reader, bool probe) override;
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection) override;
    void WriteXML(XMLPropertyWriter& writer, bool style, bool selection) override;
    void EndEdit(InPlaceEditor& editor) override;
    void GetDefaultText(String& text) const override;

    // The selection text of the samples that apply to the object.
    String GetSelection() const;
    // The property page's "Parametres" call: the library edits the options.
    // Empty when done, else the message to show (the options stay).
    String EditOptions();
    // The library file as it is loaded: located relative to the study.
    String GetLocatedLibrary() const;

    File library;
    String options;
    int showTitle = 0;
    String resultFile;
    Media* media = nullptr; // the child, owned by the children
    // Read from a study file: a library the user did not pick here, so an
    // unapproved full path is asked about before it loads.
    bool namedByStudy = false;

private:
    // A full path outside the approved list loads only when a study names
    // it and the user says yes, asked once per run (never on a server).
    bool MayLoad(const String& located) const;
    bool ReadExternProperty(PropertyInputStream& stream, struct LegacyLink& link);
    bool ReadExternXML(XMLPropertyReader& reader);
};
