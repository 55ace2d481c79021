/*
 * Opens a script's document through the study template, reporting success when a document comes
 * back.
 */
#include "study/StudyScriptOpener.h"

#include "study/document/StudyTemplate.h"

bool StudyScriptOpener::OpenDocumentFile(const String& path)
{
    return OpenStudyDocument(documents, File(path)) != nullptr;
}
