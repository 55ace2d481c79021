/*
 * Gives the object factory one maker for each drawn kind, each building an object on the given
 * sheet with placeholder arguments for the rest. RegisterDrawnObjectKinds pairs the makers with
 * their kinds.
 */
#include "objects/drawn/DrawnObjectKinds.h"

#include "objects/ObjectFactory.h"
#include "objects/drawn/Relation.h"
#include "objects/drawn/Shape.h"
#include "objects/drawn/TextBox.h"
#include "objects/drawn/Title.h"

namespace
{
std::unique_ptr<Object> MakeShape(ObjectSheet* sheet)
{
    return std::make_unique<ShapeObject>(sheet, ShapeRectangle, 0);
}

std::unique_ptr<Object> MakeTextBox(ObjectSheet* sheet)
{
    return std::make_unique<LegendObject>(sheet, KindTextBox);
}
std::unique_ptr<Object> MakeTitle(ObjectSheet* sheet)
{
    return std::make_unique<TitleObject>(sheet, 0, String(), 0);
}
std::unique_ptr<Object> MakeRelation(ObjectSheet* sheet)
{
    // Both ends start null; RestoreLinks finds them from the saved positions or identifiers.
    return std::make_unique<RelationObject>(sheet, nullptr, nullptr);
}
} // namespace

void RegisterDrawnObjectKinds()
{
    RegisterObjectKind(KindShape, MakeShape);
    RegisterObjectKind(KindTextBox, MakeTextBox);
    RegisterObjectKind(KindTitle, MakeTitle);
    RegisterObjectKind(KindRelation, MakeRelation);
}
