/*
 * Reads one display option through a service that may be absent.
 */
#include "forms/pages/FormPageServices.h"

#include "core/Service.h"

bool NumberedQuestionNames()
{
    const FormPageSettings* settings = Service<FormPageSettings>::Find();
    return settings != nullptr && settings->UsesNumberedNames();
}
