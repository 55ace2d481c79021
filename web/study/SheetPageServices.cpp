// The study server's side of the sheets' page writers.
#include "web/study/SheetPageServices.h"

#include "core/Service.h"
#include "sheets/writers/PageServices.h"
#include "web/http/HTTPRequest.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "web/study/PageWrapper.h"
#include "web/study/QueryLinks.h"
#include "web/study/ServedStudy.h"
#include "web/study/Server.h"
#include "web/study/StudyAdapter.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyPageServer.h"

#include <optional>

#include <string>

namespace
{
std::string PageServicesText(const String& text)
{
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

String PageServicesString(const std::string& text) { return String::FromBytes(text.data(), static_cast<int>(text.size())); }

// The sheet as the server's wrapper sees it; none for a sheet of no study.
std::optional<StudySheet> PageServicesSheet(const Sheet& sheet)
{
    const Study* study = sheet.GetStudy();
    if (study == nullptr || !study->sheets)
        return std::nullopt;
    return DescribeStudySheet(*study, sheet);
}
} // namespace

// Reads the server's current query: called by the page writers on the
// query's own worker, whose query fields these are.
class StudyServerPageServices : public SheetPageServices
{
public:
    explicit StudyServerPageServices(Server& owner) : server(owner) {}

    String MapStudyFile(const Sheet&, const String& name) const override
    {
        if (!server.study)
            return name;
        return PageServicesString(server.StudyPagesFile(PageServicesText(name)));
    }
    String GetStudyURL(const Sheet&) const override
    {
        return server.study ? PageServicesString(StudyURL(server.study->GetFile())) : String("?");
    }
    bool UsesFrames() const override { return server.frames; }
    String WriteRequestFields(const String& query,
                              const std::vector<std::pair<String, String>>& pairs) const override
    {
        HTTPRequest fields(PageServicesText(query));
        DecodeCCParameter(fields);
        std::vector<std::string> values;
        values.reserve(pairs.size());
        for (const auto& pair : pairs)
            values.push_back(PageServicesText(pair.second));
        std::vector<HiddenPair> set;
        for (std::size_t i = 0; i < pairs.size(); ++i)
            set.emplace_back(PageServicesText(pairs[i].first), &values[i]);
        return PageServicesString(WriteHiddenParameters(server.Links(), fields, set));
    }
    // The links the server's own pages of that sheet carry: the request's
    // style sheet too.
    String GetStyleLinks(const Sheet& sheet) const override
    {
        const std::optional<StudySheet> described = PageServicesSheet(sheet);
        return PageServicesString(StyleSheetLinks(described ? &*described : nullptr, server.context.css));
    }
    // The server's frame: its template, background, signature and scripts,
    // in the answer form of the current query.
    String WrapPage(const Sheet& sheet, const String& body, const String& headText,
                    const String& styleLinks) const override
    {
        const std::optional<StudySheet> described = PageServicesSheet(sheet);
        return PageServicesString(server.WrapPage(described ? &*described : nullptr, PageServicesText(body),
                                                  server.answerForm, PageServicesText(headText),
                                                  PageServicesText(styleLinks)));
    }

private:
    Server& server;
};

struct ScopedSheetPageServices::Installed
{
    explicit Installed(Server& server)
        : services(server), slot(&services), pageServer(server), pageServerSlot(&pageServer), scripts(server),
          scriptsSlot(&scripts)
    {
    }
    StudyServerPageServices services;
    ScopedService<SheetPageServices> slot;
    StudyPageServer pageServer;
    ScopedService<PageServer> pageServerSlot;
    StudyExternalScripts scripts;
    ScopedService<ExternalScripts> scriptsSlot;
};

ScopedSheetPageServices::ScopedSheetPageServices(Server& server) : installed(std::make_unique<Installed>(server)) {}

ScopedSheetPageServices::~ScopedSheetPageServices() = default;
