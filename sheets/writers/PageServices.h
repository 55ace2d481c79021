#pragma once

#include "core/text/String.h"

#include <utility>
#include <vector>

class Sheet;

// What the page writers need of the study server that serves their pages
// (the server sits above the sheets). The server installs its own as
// Service<SheetPageServices> while it serves; pages written without it
// (exports, tests) use the off-line services of GetPageServices.
class SheetPageServices
{
public:
    virtual ~SheetPageServices() = default;
    // The path of a file name in the folder the server serves for the sheet's study.
    virtual String MapStudyFile(const Sheet& sheet, const String& name) const = 0;
    // The study file's name followed by "?".
    virtual String GetStudyURL(const Sheet& sheet) const = 0;
    // Whether the current request shows its pages inside frames.
    virtual bool UsesFrames() const = 0;
    // The fields of a query text as hidden inputs: a "cc" field it carries is
    // unpacked first, then each pair is set (replacing a field of that name);
    // the server gathers the fields of its compaction list into one "cc".
    virtual String WriteRequestFields(const String& query,
                                      const std::vector<std::pair<String, String>>& pairs) const = 0;
    // The address of a produced file in a page: its file name.
    virtual String GetImageURL(const String& path) const;
    // The head's style-sheet links of the sheet's pages.
    virtual String GetStyleLinks(const Sheet& sheet) const;
    // The complete page around a body the sheet writers wrote.
    virtual String WrapPage(const Sheet& sheet, const String& body, const String& headText,
                            const String& styleLinks) const;
};

// Off line: files beside the sheet's study (a name that holds a folder stays
// as it is), no frames, every field its own input.
class OfflinePageServices : public SheetPageServices
{
public:
    // Files go into the folder; without one, beside the sheet's study.
    explicit OfflinePageServices(const String& pageFolder = String());
    String MapStudyFile(const Sheet& sheet, const String& name) const override;
    String GetStudyURL(const Sheet& sheet) const override;
    bool UsesFrames() const override { return false; }
    String WriteRequestFields(const String& query,
                              const std::vector<std::pair<String, String>>& pairs) const override;

private:
    String folder;
};

// The installed services, else the off-line ones: pages are also written
// without a server (exports), so the slot is optional on purpose.
const SheetPageServices& GetPageServices();
