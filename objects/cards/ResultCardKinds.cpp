#include "objects/cards/ResultCardKinds.h"

#include "objects/cards/variable/VariableObject.h"
#include "objects/cards/variable/VariableRelationEnds.h"

#include "core/Service.h"

void RegisterResultCardKinds()
{
    RegisterVariableCardKinds();
    Service<RelationEnds>::Install(&GetVariableRelationEnds());
}
