/*
 * Opens a study from a file that may be a study or a questionnaire. A .que file is mapped to the
 * .hyp path beside it; if no such study exists, a study already open on the questionnaire gets its
 * database reassociated, and otherwise a new document is made from the questionnaire.
 */
#include "study/StudyTemplate.h"

#include "platform/framework/DocumentTemplate.h"
#include "study/Document.h"
#include "study/Study.h"

namespace
{

bool IsQuestionnaire(const File& file)
{
    return file.GetExtension().Compare("que", false) == 0;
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
        return dynamic_cast<Document*>(documents.OpenDocumentFile(std::string()));
    const File studyPath = GetStudyPathFor(file);
    if (!IsQuestionnaire(file) || studyPath.Exists())
        return dynamic_cast<Document*>(documents.OpenDocumentFile(std::string(studyPath.GetText())));
    if (Study* open = GetStudies().FindByPath(file))
    {
        if (auto* document = dynamic_cast<Document*>(open))
            (void)document->ReassociateDatabase();
        // Null here means that no further document was opened, whatever the reassociation gave.
        return nullptr;
    }
    // Must be set before the call below, because OnNewDocument takes its source from it instead of
    // asking.
    Document::SetPendingSource(file, String());
    return dynamic_cast<Document*>(documents.OpenDocumentFile(std::string()));
}
