#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Makes the document, its frame and its view for a kind of file, and keeps
// the documents it opened. The document string has the seven fields of the
// originals, separated by '\n' (window title, document name, file-new name,
// filter name, filter extension, type id, type name).

namespace platform {

class DocumentBase;
class FrameWindow;
class ViewBase;

class DocumentTemplate
{
public:
    enum DocStringIndex
    {
        WindowTitle = 0,
        DocName = 1,
        FileNewName = 2,
        FilterName = 3,
        FilterExt = 4,
        RegFileTypeId = 5,
        RegFileTypeName = 6,
    };

    DocumentTemplate(std::string documentString, std::function<std::unique_ptr<DocumentBase>()> makeDocument,
                     std::function<std::unique_ptr<FrameWindow>()> makeFrame,
                     std::function<std::unique_ptr<ViewBase>()> makeView);
    ~DocumentTemplate();

    std::string GetDocString(DocStringIndex index) const;
    // True when the path ends in the filter extension (compared without regard to case).
    bool MatchesPath(const std::string& path) const;
    // A new document (empty path) or the file opened; null when the document refused.
    DocumentBase* OpenDocumentFile(const std::string& path);
    void CloseDocument(DocumentBase* document);
    const std::vector<std::unique_ptr<DocumentBase>>& GetDocuments() const { return documents; }
    // The frame showing a document.
    FrameWindow* GetFrame(const DocumentBase* document) const;

private:
    std::string documentString;
    std::function<std::unique_ptr<DocumentBase>()> makeDocument;
    std::function<std::unique_ptr<FrameWindow>()> makeFrame;
    std::function<std::unique_ptr<ViewBase>()> makeView;
    std::vector<std::unique_ptr<DocumentBase>> documents;
    std::vector<std::unique_ptr<FrameWindow>> frames; // one per document, same order
    std::vector<std::unique_ptr<ViewBase>> views;
};

} // namespace platform
