// Every page of a sheet as a complete HTML file of its own: the web form of
// a form sheet, the HTML page of the others, wrapped as the server wraps them.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/io/FileHandle.h"
#include "core/text/NumberText.h"
#include "sheets/writers/PageServices.h"
#include "sheets/writers/PageWritingPass.h"
#include "sheets/writers/SheetListPages.h"
#include "sheets/writers/WebFormRequest.h"
#include "study/Study.h"

#include <memory>
#include <optional>

namespace
{
// True only when every byte was written; the file is closed in either case.
bool WritePageFileBytes(const String& path, const String& page)
{
    FileHandle file;
    if (!file.Create(path))
        return false;
    const bool written = file.Write(page.GetText(), page.GetLength()) == page.GetLength();
    file.Close();
    return written;
}
} // namespace

// Writes one file per page, or only the given page when it is not negative. A page that fails is
// left out of both lists and makes the result false, but the remaining pages are still written.
bool Sheet::ExportPagesAsHTML(const String& target, const String& prefix, const String& captionPrefix,
                              int observation, int page, bool flow, bool positioned, bool images, Strings& files,
                              Strings& captions)
{
    PageWritingPass pass(*this);
    Recalculate(false);
    const File folder = File(target).GetDirectory();
    File imagesFolder = folder;
    // The result of creating the folder is not looked at, so a failure here does not stop the
    // export.
    imagesFolder.Append("images", '/');
    (void)imagesFolder.CreateDirectory();
    // Without a server the pictures go beside the written pages.
    std::optional<OfflinePageServices> offline;
    // Declared after offline so that it is destroyed first, and the registration ends before the
    // object it points to is gone.
    std::unique_ptr<ScopedService<SheetPageServices>> offlineSlot;
    if (!Service<SheetPageServices>::Find())
    {
        offline.emplace(folder);
        offlineSlot = std::make_unique<ScopedService<SheetPageServices>>(&*offline);
    }
    // Fetched after the block above, so that a service registered there is already in place.
    const SheetPageServices& services = GetPageServices();
    bool all = true;
    for (int i = 0; i < pageCount; ++i)
    {
        if (page >= 0 && page != i)
            continue;
        String head;
        // Picture names stay in this local list; files receives only the written pages.
        Strings pictures;
        String body;
        if (IsForm())
        {
            WebFormRequest request;
            request.prefix = prefix;
            request.observation = observation;
            request.page = i;
            request.flow = flow;
            request.positioned = positioned;
            request.images = images;
            // Matches the noNavigation argument of the other branch.
            request.hideToolbar = true;
            request.sendText = study ? study->GetSendButtonText() : String();
            body = WriteWebForm(request, head, pictures);
        }
        else
            body = WritePageHTML(prefix, observation, i, flow, positioned, images, String(), true, head, pictures);
        const String wrapped = services.WrapPage(*this, body, head, services.GetStyleLinks(*this));
        // With target "out/study.htm" and prefix "2_", the first page becomes "out/study2_1.htm".
        const String path = File(target).GetPathWithoutExtension() + prefix + IntegerText(i + 1) + ".htm";
        if (!WritePageFileBytes(path, wrapped))
        {
            all = false;
            continue;
        }
        // Path and caption are added together, so the same index in both lists means the same
        // page.
        files.AddString(path);
        captions.AddString(captionPrefix + GetName() + " | " + IntegerText(i + 1));
    }
    return all;
}

bool ExportSheetsPagesAsHTML(const std::vector<Sheet*>& sheets, const String& target, const String& prefix,
                             const String& captionPrefix, bool flow, bool positioned, bool images, Strings& files,
                             Strings& captions)
{
    bool all = true;
    // The export stands left of "&&" so that it runs even after an earlier sheet has failed. The
    // prefix gains "1_", "2_" and so on, which keeps the sheets' file names apart.
    for (std::size_t n = 0; n < sheets.size(); ++n)
        all = sheets[n]->ExportPagesAsHTML(target, prefix + IntegerText(static_cast<int>(n) + 1) + "_", captionPrefix,
                                           -1, -1, flow, positioned, images, files, captions) &&
              all;
    return all;
}
