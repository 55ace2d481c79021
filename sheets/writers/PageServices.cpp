// The page services the writers fall back on without a study server.
#include "sheets/writers/PageServices.h"

#include "core/Service.h"
#include "core/io/OutputStream.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "web/html/HTMLOutputStream.h"
#include "web/html/ParameterList.h"
#include "web/html/UrlCoding.h"

#include <string>

namespace
{
std::string ToStd(const String& text) { return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength())); }

String FromStd(const std::string& text) { return String::FromBytes(text.data(), static_cast<int>(text.size())); }
} // namespace

String OfflinePageServices::MapStudyFile(const Sheet&, const String& name) const { return name; }

String OfflinePageServices::GetStudyURL(const Sheet& sheet) const
{
    const Study* study = sheet.GetStudy();
    return (study ? study->GetName() : String()) + "?";
}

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
    const SheetPageServices* installed = Service<SheetPageServices>::Find();
    return installed ? *installed : offline;
}
