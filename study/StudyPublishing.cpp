#include "study/StudyPublishing.h"

#include "core/Service.h"

bool PublishStudy(Document& document, Sheet* sheet, bool local)
{
    return Service<StudyPublishing>::Get().Publish(document, sheet, local);
}
