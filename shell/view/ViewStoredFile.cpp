/*
 * Turns a path into the File to store, unchanged without a study or when it is empty.
 */
#include "shell/view/ViewStoredFile.h"

#include "study/Study.h"

File StudyStoredFile(const Study* study, const String& path)
{
    if (study == nullptr || path.IsEmpty())
        return File(path);
    const String stored = study->MakeRelativePath(path, false);
    return File(stored.Left(2) == ".." ? path : stored);
}
