/*
 * Turns a path into an opened study: a study file goes straight to the framework's document
 * template, while a questionnaire is first mapped to its ".hyp" neighbour. OpenStudyDocument tries
 * in order the empty path, the study file, an open study that uses the questionnaire, and last a
 * new document fed by a pending source. Documents the template returns pass through
 * ReleaseTemplateFrame before the caller gets them.
 */
#include "study/document/StudyTemplate.h"

#include "platform/framework/DocumentTemplate.h"
#include "platform/framework/FrameWindow.h"
#include "platform/framework/ViewBase.h"
#include "core/Service.h"
#include "study/StudyServices.h"
#include "study/StudyShellValues.h"
#include "study/document/Document.h"
#include "study/document/DocumentShell.h"
#include "study/Study.h"

namespace
{

bool IsQuestionnaire(const File& file)
{
    return file.GetExtension().Compare("que", false) == 0;
}

// The study's sheets open in their own views (ShowSheet): the frame and view
// that the framework made for the document are let go at once.
Document* ReleaseTemplateFrame(platform::DocumentTemplate& documents, platform::DocumentBase* opened)
{
    auto* document = dynamic_cast<Document*>(opened);
    // Null covers both a failed opening and a document of another class.
    if (!document)
        return nullptr;
    if (platform::ViewBase* view = document->GetFirstView())
        document->RemoveView(view);
    if (platform::FrameWindow* frame = documents.GetFrame(document))
        (void)frame->DestroyWindow();
    return document;
}

Sheet* FirstShownSheet(const Study& study, bool forms, const DocumentShell& shell)
{
    const StudySheets* sheets = study.sheets.get();
    // The first match in sheet order wins; a study without sheets gives null.
    for (int i = 0; sheets && i < sheets->GetCount(); i++)
        if (Sheet* sheet = sheets->GetAt(i); sheet && sheets->IsForm(sheet) == forms && shell.IsSheetShown(*sheet))
            return sheet;
    return nullptr;
}

// A questionnaire opened again brings forward the study that already uses it:
// a view it shows, else a form it shows, else its own window.
void BringStudyForward(Study& study)
{
    DocumentShell* shell = Service<DocumentShell>::Find();
    if (!shell)
        return;
    Sheet* sheet = FirstShownSheet(study, false, *shell);
    if (!sheet)
        sheet = FirstShownSheet(study, true, *shell);
    if (sheet)
        Service<StudyShellValues>::Get().ShowSheet(study, *sheet);
    else
        shell->ActivateStudyWindow(study);
}

} // namespace

File GetStudyPathFor(const File& file)
{
    if (!IsQuestionnaire(file))
        return file;
    return File(file.GetPathWithoutExtension() + ".hyp", file.GetSeparator());
}

Document* OpenStudyDocument(platform::DocumentTemplate& documents, const File& file)
{
    if (file.IsEmpty())
        return ReleaseTemplateFrame(documents, documents.OpenDocumentFile(std::string()));
    const File studyPath = GetStudyPathFor(file);
    // A path that is not a questionnaire is passed on even when no such file exists, so the
    // failure is left to the framework.
    if (!IsQuestionnaire(file) || studyPath.Exists())
        return ReleaseTemplateFrame(documents, documents.OpenDocumentFile(std::string(studyPath.GetText())));
    // The search uses the questionnaire's own path, since its study file does not exist at this
    // point.
    if (Study* open = GetStudies().FindByPath(file))
    {
        BringStudyForward(*open);
        if (auto* document = dynamic_cast<Document*>(open))
            (void)document->ReassociateDatabase();
        return nullptr;
    }
    // Must come before the opening: the template gets an empty path, so the questionnaire reaches
    // the new document only this way.
    Document::SetPendingSource(file, String());
    return ReleaseTemplateFrame(documents, documents.OpenDocumentFile(std::string()));
}
