#pragma once

#include <string>
#include <vector>

#include "platform/framework/CommandTarget.h"

// A document: its data's life cycle (new, open, save, close), the modified
// flag, its path and title, and the views that show it. Documents know no
// window, so their logic can be tested alone.

namespace platform {

class ViewBase;
class DocumentTemplate;

class DocumentBase : public CommandTarget
{
public:
    DocumentBase();
    ~DocumentBase() override;

    virtual void DeleteContents() {}
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path);
    virtual bool OnSaveDocument(const std::string& path);
    virtual void OnCloseDocument();
    // Asked before the document closes: true lets it close. The default asks
    // whether to save a modified document (yes saves, no drops, cancel stays).
    virtual bool SaveModified();
    // Saves under the path, or asks for one (DoSave with an empty path); false when not saved.
    virtual bool DoSave(const std::string& path);
    bool DoFileSave();

    void SetModifiedFlag(bool modified = true) { this->modified = modified; }
    bool IsModified() const { return modified; }
    void SetPathName(const std::string& path);
    const std::string& GetPathName() const { return pathName; }
    void SetTitle(const std::string& title) { this->title = title; }
    const std::string& GetTitle() const { return title; }

    void AddView(ViewBase* view);
    void RemoveView(ViewBase* view);
    const std::vector<ViewBase*>& GetViews() const { return views; }
    ViewBase* GetFirstView() const { return views.empty() ? nullptr : views.front(); }
    // Tells every view but the sender (null: all) that the document changed.
    void UpdateAllViews(ViewBase* sender, long hint = 0);

    void SetDocumentTemplate(DocumentTemplate* documentTemplate) { this->documentTemplate = documentTemplate; }
    DocumentTemplate* GetDocumentTemplate() const { return documentTemplate; }

private:
    bool modified = false;
    std::string pathName;
    std::string title;
    std::vector<ViewBase*> views; // not owned: each view is owned by its frame
    DocumentTemplate* documentTemplate = nullptr;
};

} // namespace platform
