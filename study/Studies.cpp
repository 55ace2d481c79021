#include "study/Study.h"

#include "survey/files/DBase.h"

Studies::~Studies()
{
    // Each study's destructor takes it out of the list.
    while (GetCount() > 0)
    {
        Study* study = (*this)[0];
        delete study;
        if (GetCount() > 0 && (*this)[0] == study)
            RemoveAt(0);
    }
}

Study* Studies::FindByPath(const String& path) const
{
    for (Study* study : *this)
    {
        if (String(study->path).Compare(path, false) == 0)
            return study;
        if (!study->database)
            continue;
        if (String(study->database->GetSource()).Compare(path, false) == 0 ||
            String(study->database->GetFile()).Compare(path, false) == 0)
            return study;
    }
    return nullptr;
}

bool Studies::CloseAll()
{
    while (GetCount() > 0)
    {
        Study* study = (*this)[0];
        if (!study->CloseIfAllowed())
            return false;
        // A study that closed without going away (no document owns it) is
        // deleted here: the program is closing.
        if (GetCount() > 0 && (*this)[0] == study)
            delete study;
    }
    return true;
}

void Studies::RefreshAll()
{
    for (Study* study : *this)
        study->Refresh();
}

Studies& GetStudies()
{
    static Studies studies;
    return studies;
}
