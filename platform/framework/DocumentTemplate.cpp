/*
 * Builds document, frame and view as a set through three factory functions and owns the results in
 * three parallel vectors, where one index stands for one open document. OpenDocumentFile fills the
 * vectors only after its steps have succeeded; CloseDocument takes the same index out of all
 * three. Views are destroyed first, then frames, then documents, because a view still refers to
 * its document.
 */
#include "platform/framework/DocumentTemplate.h"

#include <algorithm>
#include <cctype>

#include "platform/framework/DocumentBase.h"
#include "platform/framework/FrameWindow.h"
#include "platform/framework/ViewBase.h"
#include "platform/win/Windows.h"

namespace platform {

DocumentTemplate::DocumentTemplate(std::string documentString, std::function<std::unique_ptr<DocumentBase>()> makeDocument,
                                   std::function<std::unique_ptr<FrameWindow>()> makeFrame,
                                   std::function<std::unique_ptr<ViewBase>()> makeView)
    : documentString(std::move(documentString)), makeDocument(std::move(makeDocument)),
      makeFrame(std::move(makeFrame)), makeView(std::move(makeView))
{
}

DocumentTemplate::~DocumentTemplate()
{
    // Views and frames go before the documents they show.
    views.clear();
    frames.clear();
    documents.clear();
}

std::string DocumentTemplate::GetDocString(DocStringIndex index) const
{
    // With the fields A, B and C, index 1 skips one separator and returns B, while index 3 runs
    // out of separators and returns an empty string.
    size_t start = 0;
    for (int i = 0; i < index; ++i)
    {
        size_t next = documentString.find('\n', start);
        if (next == std::string::npos)
            return {};
        start = next + 1;
    }
    size_t end = documentString.find('\n', start);
    return documentString.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool DocumentTemplate::MatchesPath(const std::string& path) const
{
    std::string ext = GetDocString(FilterExt);
    // Without an extension field the template matches no path. The length test also keeps the
    // index below from going under zero.
    if (ext.empty() || path.size() < ext.size())
        return false;
    for (size_t i = 0; i < ext.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - ext.size() + i])) !=
            std::tolower(static_cast<unsigned char>(ext[i])))
            return false;
    return true;
}

DocumentBase* DocumentTemplate::OpenDocumentFile(const std::string& path)
{
    auto document = makeDocument ? makeDocument() : nullptr;
    if (!document)
        return nullptr;
    document->SetDocumentTemplate(this);
    bool ok = path.empty() ? document->OnNewDocument() : document->OnOpenDocument(path);
    if (!ok)
        return nullptr;
    if (path.empty())
        document->SetTitle(GetDocString(DocName));
    else
        document->SetPathName(path);
    // From here on an early return destroys view, frame and document in that order, as locals go
    // in reverse order of declaration.
    std::unique_ptr<FrameWindow> frame = makeFrame ? makeFrame() : nullptr;
    std::unique_ptr<ViewBase> view;
    if (frame)
    {
        std::string title = document->GetTitle();
        if (!frame->Create(title.c_str()))
            return nullptr;
        if (makeView)
        {
            view = makeView();
            if (!view || !view->Create(frame->GetHandle()))
                return nullptr;
            // OnInitialUpdate may need the document and the frame's active view, so both links are
            // made first; the frame is shown only after that call.
            document->AddView(view.get());
            frame->SetActiveView(view.get());
            view->OnInitialUpdate();
        }
        ShowWindow(frame->GetHandle(), SW_SHOW);
    }
    DocumentBase* result = document.get();
    // A null frame or view is stored too, since the three vectors must keep the same indexes.
    documents.push_back(std::move(document));
    frames.push_back(std::move(frame));
    views.push_back(std::move(view));
    return result;
}

void DocumentTemplate::CloseDocument(DocumentBase* document)
{
    for (size_t i = 0; i < documents.size(); ++i)
        if (documents[i].get() == document)
        {
            document->OnCloseDocument();
            views[i].reset();
            frames[i].reset();
            documents.erase(documents.begin() + static_cast<std::ptrdiff_t>(i));
            frames.erase(frames.begin() + static_cast<std::ptrdiff_t>(i));
            views.erase(views.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

FrameWindow* DocumentTemplate::GetFrame(const DocumentBase* document) const
{
    for (size_t i = 0; i < documents.size(); ++i)
        if (documents[i].get() == document)
            return frames[i].get();
    return nullptr;
}

} // namespace platform
