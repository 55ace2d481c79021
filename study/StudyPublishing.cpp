/*
 * Forwards both publish commands to the installed StudyPublishing service; a report goes out
 * without a sheet and always as a local copy.
 */
#include "study/StudyPublishing.h"

#include "core/Service.h"

bool PublishStudy(Document& document, Sheet* sheet, bool local)
{
    return Service<StudyPublishing>::Get().Publish(document, sheet, nullptr, local);
}

bool PublishReport(Document& document, Report& report)
{
    return Service<StudyPublishing>::Get().Publish(document, nullptr, &report, true);
}
