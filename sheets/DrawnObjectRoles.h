#pragma once

#include "sheets/SheetServices.h"

// The roles that the sheet reads of the kinds it holds: relations' ends,
// tree nodes' links, the questions that order titles, cards, groups and
// inputs, and the input objects of forms.
class DrawnObjectRoles : public SheetObjectRoles
{
public:
    Object* GetRelationEnd(const Object& relation, int end) const override;
    bool RelationLabelIntersects(const Object& relation, const platform::Rect& clip) const override;
    void PaintRelationLabel(Object& relation, DC& dc) const override;
    std::vector<Object*> GetChildNodes(const Object& node) const override;
    platform::Rect GetNodeExtent(const Object& node) const override;
    void PaintNodeLinks(Object& node, DC& dc) const override;
    const Question* GetOrderQuestion(const Object& object, int& titleIndex) const override;
    bool StartsNewPage(const Object& title) const override;
    SheetInput* AsInput(Object& object) const override;
};

// Installs one DrawnObjectRoles as Service<SheetObjectRoles> for the run.
void InstallSheetObjectRoles();
