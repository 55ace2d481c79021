#pragma once

#include "objects/drawn/RelationServices.h"

// The ends of relations as the variable cards (and the tree nodes built on
// them) see them: the two-variable statistic of their questions and their
// captions. Talvek's start-up installs it as Service<RelationEnds>.
class VariableRelationEnds : public RelationEnds
{
public:
    std::optional<RelationFigures> ComputeFigures(const Object& first, const Object& second) const override;
    String GetCaption(const Object& card) const override;
};

// The program's instance, for the start-up to install.
VariableRelationEnds& GetVariableRelationEnds();
