// The study server's side of the sheets' page writers.
#include "web/study/SheetPageServices.h"

#include "core/Service.h"
#include "sheets/writers/PageServices.h"
#include "web/http/HTTPRequest.h"
#include "web/study/QueryLinks.h"
#include "web/study/ServedStudy.h"
#include "web/study/Server.h"
#include "web/study/StudyFiles.h"

#include <string>

namespace
{
std::string PageServicesText(const String& text)
{
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

String PageServicesString(const std::string& text) { return String::FromBytes(text.data(), static_cast<int>(text.size())); }
} // namespace

// Reads the server's current query: called by the page writers on the
// worker of generated pages, as the query is.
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

private:
    Server& server;
};

struct ScopedSheetPageServices::Installed
{
    explicit Installed(Server& server) : services(server), slot(&services) {}
    StudyServerPageServices services;
    ScopedService<SheetPageServices> slot;
};

ScopedSheetPageServices::ScopedSheetPageServices(Server& server) : installed(std::make_unique<Installed>(server)) {}

ScopedSheetPageServices::~ScopedSheetPageServices() = default;
