/*
 * Registers the object kinds and then installs the sheet factory, roles, statistics and group card
 * services that work with them. It keeps no record of having run, so calling it just once is up to
 * the caller.
 */
#include "forms/StudyContents.h"

#include "core/Service.h"
#include "forms/question/InputObject.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/media/MediaObjectKinds.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/SheetList.h"
#include "sheets/groups/GroupCards.h"
#include "sheets/relations/RelationStatistics.h"

void InstallStudyContents()
{
    RegisterDrawnObjectKinds();
    RegisterMediaObjectKinds();
    RegisterQuestionObjectKinds();
    RegisterResultCardKinds();
    InstallSheetPartsFactory();
    InstallSheetObjectRoles();
    Service<RelationStatistics>::Install(&GetVariableCardStatistics());
    InstallGroupCardServices();
}
