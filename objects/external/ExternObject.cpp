#include "objects/external/ExternObject.h"

#include "core/text/NumberText.h"
#include "objects/ObjectServices.h"
#include "objects/external/ExternLibrary.h"
#include "objects/media/Media.h"

#include "core/BusyCursor.h"
#include "stats/hooks/Sample.h"
#include "survey/DBase.h"
#include "web/html/HTMLOutputStream.h"
#include "web/html/HtmlEscape.h"

#include <cstdio>

ExternObject::ExternObject(ObjectSheet* sheet, const File& library) : Object(sheet, KindExternal), library(library)
{
    border.style = FramePlain;
}

String ExternObject::GetSelection() const
{
    if (!survey)
        return String();
    Samples samples;
    if (sheet)
        sheet->GetProfiles(samples);
    return samples.ToBitString(*survey);
}

void ExternObject::Recompute()
{
    const String located = study && library.FindAnyOf("/\\") >= 0 ? study->ResolvePath(library) : String(library);
    String database;
    if (auto* base = dynamic_cast<DBase*>(survey))
        database = base->GetFile();
    String newOptions = options, newResult = resultFile;
    if (RunExternUpdate(located.IsEmpty() ? String(library) : located, database, newOptions, GetSelection(),
                        newResult) != ExternRunResult::Done)
        return; // nothing changes and nothing is said
    options = newOptions;
    resultFile = newResult;
    // The picture is read again, not taken from the list's earlier entry.
    if (Medias* list = study ? study->GetMedias() : nullptr)
    {
        const String path = study->ResolvePath(resultFile);
        list->Remove(path.IsEmpty() ? resultFile : path);
    }
}

void ExternObject::BuildChildren()
{
    RemoveAll();
    media = nullptr;
    String path = study ? study->ResolvePath(resultFile) : String();
    if (path.IsEmpty())
        path = resultFile;
    auto made = std::make_unique<Media>(File(path), study ? study->GetMedias() : nullptr, true);
    Media* kept = made.get();
    // The title takes row 0 when it is shown (with the text box).
    AddComponent(std::move(made), showTitle ? 1 : 0, 0, 1, 1);
    kept->margins = {0, 0, 0, 0};
    media = kept;
}

void ExternObject::Layout(DC& dc)
{
    if (rect.left >= rect.right && media)
        rect.right = rect.left + media->GetPreferredWidth(dc);
    Object::Layout(dc);
}

void ExternObject::ApplyDefaultStyle()
{
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindExternal) : nullptr)
        CopyStyle(*standard);
}

Variant ExternObject::GetProperty(int number) const
{
    return number == 18 ? Variant(showTitle) : Object::GetProperty(number);
}

void ExternObject::SetProperty(int number, const Variant& value)
{
    if (number == 18 && !value.IsEmpty())
        showTitle = value.ToInt();
    Object::SetProperty(number, value);
}

void ExternObject::WriteHTML(HTMLOutputStream& html, DC*, const String& baseQuery, int record, int, bool fillCell,
                             const String& imageBase, int& counter, Strings& files)
{
    if (!IsVisibleFor(record) || !media)
        return;
    const String written = media->ExportImage(imageBase + IntegerText(counter),
                                              sheet ? sheet->GetBackgroundColour() : 0xFFFFFF, true,
                                              sheet ? sheet->GetImageFormat() : 0, sheet ? sheet->GetImageQuality() : 75);
    if (written.IsEmpty())
        return;
    html.WriteTagWithAttributes("table", GetHTMLTableAttributes(fillCell), true);
    html.WriteTag("tr", true);
    html.WriteTag("td", false);
    const String link = GetActionURL(baseQuery, record);
    if (!link.IsEmpty())
        html.WriteTagWithAttributes("a", "href=\"" + EscapeHtmlAttribute(link) + "\"" +
                                             (param2.IsEmpty() ? "" : " target=\"_blank\""),
                                    false);
    html.WriteImage(File(written).GetName(), File(media->name.GetName()).GetNameWithoutExtension(),
                    "width=\"" + IntegerText(rect.right - rect.left) + "px\" height=\"" + IntegerText(rect.bottom - rect.top) +
                        "px\"");
    if (!link.IsEmpty())
        html.WriteTag("/a", true);
    html.WriteTag("/td", true);
    html.WriteTag("/tr", true);
    html.WriteTag("/table", true);
    files.Add(written.GetText());
    ++counter;
}
