// The page services the writers fall back on without a study server.
#include "sheets/writers/PageServices.h"

#include "core/Service.h"
#include "core/io/OutputStream.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "html/HTMLOutputStream.h"
#include "html/ParameterList.h"
#include "html/UrlCoding.h"

#include <string>

namespace
{
// The length is passed along, so the copy does not depend on a terminating zero.
std::string ToStd(const String& text) { return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength())); }

String FromStd(const std::string& text) { return String::FromBytes(text.data(), static_cast<int>(text.size())); }
} // namespace

String SheetPageServices::GetImageURL(const String& path) const { return File(path).GetName(); }

String SheetPageServices::GetStyleLinks(const Sheet&) const
{
    return "<link rel=\"stylesheet\" type=\"text/css\" href=\"/talvek.css\"/>\r\n";
}

String SheetPageServices::WrapPage(const Sheet& sheet, const String& body, const String& headText,
                                   const String& styleLinks) const
{
    String out;
    BufferOutputStream buffer(out);
    HTMLOutputStream html(buffer);
    const Study* study = sheet.GetStudy();
    // The style links come before the head text, so that styles in the head text can override
    // them. A sheet without a study gets an empty title.
    html.BeginPage(study ? study->GetTitle() : String(), styleLinks + headText, String(), String());
    // The body is markup already; escaping it would show its tags as text.
    html.WriteRaw(body);
    html.EndPage(true);
    return out;
}

OfflinePageServices::OfflinePageServices(const String& pageFolder) : folder(pageFolder) {}

String OfflinePageServices::MapStudyFile(const Sheet& sheet, const String& name) const
{
    // A name that holds a slash or a backslash already says where the file goes.
    if (name.FindAnyOf("/\\") >= 0)
        return name;
    File base(folder);
    if (base.IsEmpty())
    {
        // Pages written without a target folder keep their files beside the study.
        const Study* study = sheet.GetStudy();
        if (!study || study->GetFilePath().IsEmpty())
            return name;
        base = study->GetFilePath().GetDirectory();
    }
    // With no folder to be found from either source, the bare name is returned.
    if (base.IsEmpty())
        return name;
    base.Append(name, '/');
    return base;
}

String OfflinePageServices::GetStudyURL(const Sheet& sheet) const
{
    const Study* study = sheet.GetStudy();
    // Without a study the result is just "?".
    return (study ? study->GetName() : String()) + "?";
}

// Builds a second list instead of changing the parsed one: first the query's fields that no pair
// names, in their order, then the pairs. A query with a=1 and b=2 and the pair b=3 gives inputs
// for a=1 and b=3.
String OfflinePageServices::WriteRequestFields(const String& query,
                                               const std::vector<std::pair<String, String>>& pairs) const
{
    ParameterList fields;
    fields.Parse(ToStd(query), false);
    ParameterList written;
    for (std::size_t i = 0; i < fields.Count(); ++i)
    {
        bool replaced = false;
        for (const auto& pair : pairs)
            replaced = replaced || fields.NameAt(i) == ToStd(pair.first);
        if (!replaced)
            written.Add(fields.NameAt(i), fields.ValueAt(i), false);
    }
    // The pairs are added whether or not the query had their names, so they also bring in new
    // fields.
    for (const auto& pair : pairs)
        written.Add(ToStd(pair.first), ToStd(pair.second), false);
    String out;
    BufferOutputStream buffer(out);
    HTMLOutputStream html(buffer);
    for (std::size_t i = 0; i < written.Count(); ++i)
        html.WriteHiddenInput(FromStd(written.NameAt(i)), FromStd(written.ValueAt(i)));
    return out;
}

const SheetPageServices& GetPageServices()
{
    static const OfflinePageServices offline;
    // The lookup is repeated on each call, so a service installed later takes over from the
    // off-line one. Callers should not keep the reference beyond the installed service's life.
    const SheetPageServices* installed = Service<SheetPageServices>::Find();
    return installed ? *installed : offline;
}
