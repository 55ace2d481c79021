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
    : m_documentString(std::move(documentString)), m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)), m_makeView(std::move(makeView))
{
}

DocumentTemplate::~DocumentTemplate()
{
    // Views and frames go before the documents they show.
    m_views.clear();
    m_frames.clear();
    m_documents.clear();
}

std::string DocumentTemplate::GetDocString(DocStringIndex index) const
{
    size_t start = 0;
    for (int i = 0; i < index; ++i)
    {
        size_t next = m_documentString.find('\n', start);
        if (next == std::string::npos)
            return {};
        start = next + 1;
    }
    size_t end = m_documentString.find('\n', start);
    return m_documentString.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool DocumentTemplate::MatchesPath(const std::string& path) const
{
    std::string ext = GetDocString(FilterExt);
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
    auto document = m_makeDocument ? m_makeDocument() : nullptr;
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
    std::unique_ptr<FrameWindow> frame = m_makeFrame ? m_makeFrame() : nullptr;
    std::unique_ptr<ViewBase> view;
    if (frame)
    {
        std::string title = document->GetTitle();
        if (!frame->Create(title.c_str()))
            return nullptr;
        if (m_makeView)
        {
            view = m_makeView();
            if (!view || !view->Create(frame->GetHandle()))
                return nullptr;
            document->AddView(view.get());
            frame->SetActiveView(view.get());
            view->OnInitialUpdate();
        }
        ShowWindow(frame->GetHandle(), SW_SHOW);
    }
    DocumentBase* result = document.get();
    m_documents.push_back(std::move(document));
    m_frames.push_back(std::move(frame));
    m_views.push_back(std::move(view));
    return result;
}

void DocumentTemplate::CloseDocument(DocumentBase* document)
{
    for (size_t i = 0; i < m_documents.size(); ++i)
        if (m_documents[i].get() == document)
        {
            document->OnCloseDocument();
            m_views[i].reset();
            m_frames[i].reset();
            m_documents.erase(m_documents.begin() + static_cast<std::ptrdiff_t>(i));
            m_frames.erase(m_frames.begin() + static_cast<std::ptrdiff_t>(i));
            m_views.erase(m_views.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

FrameWindow* DocumentTemplate::GetFrame(const DocumentBase* document) const
{
    for (size_t i = 0; i < m_documents.size(); ++i)
        if (m_documents[i].get() == document)
            return m_frames[i].get();
    return nullptr;
}

} // namespace platform
