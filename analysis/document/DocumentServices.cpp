/*
 * Registers the one password-dialog object, a function-local static whose address stays valid
 * until the program exits.
 */
#include "analysis/document/DocumentServices.h"

#include "analysis/document/opening/PasswordDialogs.h"
#include "core/Service.h"

namespace quorin
{

void InstallDocumentServices()
{
    static ProgramPasswordDialogs passwordDialogs;
    Service<SurveyPasswordDialogs>::Install(&passwordDialogs);
}

} // namespace quorin
