/*
 * Looks up pictogram sets by name in the program's settings, an unknown name giving an empty list,
 * and installs that look-up as a service.
 */
#include "forms/question/SetupPictogramSets.h"

#include "shell/settings/Setup.h"

#include "core/Service.h"

std::vector<String> SetupPictogramSets::FindPictogramSet(const String& name) const
{
    const Pictos* set = setup.FindPictos(name);
    return set ? set->GetImageNames() : std::vector<String>();
}

void InstallQuestionObjectServices(const Setup& setup)
{
    // Built on the first call and kept until the program ends, so the installed pointer stays
    // valid; a later call would still use the first settings.
    static SetupPictogramSets sets(setup);
    Service<PictogramSets>::Install(&sets);
}
