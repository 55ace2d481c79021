/*
 * Registers the result cards and their relation ends at start-up, and lays out a card when there
 * is no window to draw on.
 */
#include "objects/cards/ResultCardKinds.h"

#include "objects/cards/compound/CompoundObject.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/tree/NodeObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/cards/variable/VariableRelationEnds.h"

#include "core/Service.h"
#include "ui/draw/DC.h"

void RegisterResultCardKinds()
{
    RegisterVariableCardKinds();
    RegisterCompoundCardKinds();
    RegisterGroupCardKinds();
    RegisterTreeNodeKinds();
    Service<RelationEnds>::Install(&GetVariableRelationEnds());
}

void LayoutCardOffScreen(Object& card)
{
    // The context lives for this call only, and nothing drawn on it is kept.
    DC measure(1, 1);
    card.Layout(measure);
}
