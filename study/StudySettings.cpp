/*
 * Gives access to the installed StudySettings service, which start-up must have provided before
 * the first call.
 */
#include "study/StudySettings.h"

#include "core/Service.h"

StudySettings& GetStudySettings()
{
    return Service<StudySettings>::Get();
}
