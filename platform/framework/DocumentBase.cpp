/*
 * Keeps a document's modified flag, path and title in step with opening, saving and closing, and
 * keeps the link between document and views the same on both sides. Both save commands end in
 * DoSave, which calls OnSaveDocument and takes over the path only after that succeeds. The
 * defaults here touch no file; a derived class does its reading and writing in its overrides.
 */
#include "platform/framework/DocumentBase.h"

#include <algorithm>

#include "platform/framework/ViewBase.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resources.h"
#include "platform/win/WinConstants.h"

namespace platform {

DocumentBase::DocumentBase()
{
    MapCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    MapCommand(ID_FILE_SAVE_AS, [this] { DoSave(std::string()); });
}

// Views may outlive the document, so their back pointers are cleared.
DocumentBase::~DocumentBase()
{
    for (ViewBase* v : views)
        v->SetDocument(nullptr);
}

bool DocumentBase::OnNewDocument()
{
    DeleteContents();
    modified = false;
    pathName.clear();
    return true;
}

bool DocumentBase::OnOpenDocument(const std::string&)
{
    DeleteContents();
    modified = false;
    return true;
}

bool DocumentBase::OnSaveDocument(const std::string&)
{
    modified = false;
    return true;
}

void DocumentBase::OnCloseDocument() { DeleteContents(); }

bool DocumentBase::SaveModified()
{
    if (!modified)
        return true;
    std::string text = "Enregistrer les modifications de " + (title.empty() ? pathName : title) + " ?";
    std::string caption = LoadStringText(AFX_IDS_APP_TITLE);
    // Yes lets the document close only if the save succeeds, so a document without a path stays
    // open under the default DoSave. Cancel, or a message box that fails, keeps it open too.
    switch (MessageBox(nullptr, text.c_str(), caption.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION))
    {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool DocumentBase::DoSave(const std::string& path)
{
    // Without a path there is nothing to save to; a derived document asks for one.
    if (path.empty())
        return false;
    if (!OnSaveDocument(path))
        return false;
    SetPathName(path);
    return true;
}

bool DocumentBase::DoFileSave() { return DoSave(pathName); }

void DocumentBase::SetPathName(const std::string& path)
{
    pathName = path;
    // The path "data/plan.txt" gives the title "plan.txt"; a path without a slash is used whole.
    auto slash = path.find_last_of("/\\");
    title = slash == std::string::npos ? path : path.substr(slash + 1);
}

void DocumentBase::AddView(ViewBase* view)
{
    if (view && std::find(views.begin(), views.end(), view) == views.end())
    {
        views.push_back(view);
        view->SetDocument(this);
    }
}

void DocumentBase::RemoveView(ViewBase* view)
{
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
    if (view && view->GetDocument() == this)
        view->SetDocument(nullptr);
}

void DocumentBase::UpdateAllViews(ViewBase* sender, long hint)
{
    // Walks a copy, since an OnUpdate handler may add or remove views and so invalidate the
    // member's iterators.
    std::vector<ViewBase*> views = this->views;
    for (ViewBase* v : views)
        if (v != sender)
            v->OnUpdate(sender, hint);
}

} // namespace platform
