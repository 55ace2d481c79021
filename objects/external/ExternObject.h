#pragma once

#include "objects/Object.h"

#include "core/io/File.h"

class Media;

// An object whose picture an outside library makes at each recomputation:
// the library gets the database path, the options and the selection of the
// sheet's profiles, and names the picture file it wrote, which a media
// child shows. Built on the object base until the text box (its title)
// joins it.
class ExternObject : public Object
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

    // The selection text of the samples that apply to the object.
    String GetSelection() const;

    File library;
    String options;
    int showTitle = 0;
    String resultFile;
    Media* media = nullptr; // the child, owned by the children
};
