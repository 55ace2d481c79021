// The insertion tools: each arms one new object that the mouse then places.
#include "shell/view/insert/ViewInsertCommands.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "objects/ObjectFactory.h"
#include "objects/drawn/Relation.h"
#include "objects/drawn/Shape.h"
#include "sheets/Sheet.h"
#include "sheets/groups/GroupCardServices.h"
#include "shell/view/View.h"
#include "shell/view/commands/ViewRelationOperations.h"
#include "shell/view/insert/ViewInsertDialogs.h"
#include "shell/view/insert/ViewInsertState.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{

// The relation tip comes before the fourth arming of a run.
constexpr int ToolRelationTipArming = 3;
constexpr const char* ToolRelationTip = "TracerRelation";

void ToolArm(View& view, std::unique_ptr<Object> object)
{
    view.EndEdit(false);
    if (!object)
        return;
    std::vector<std::unique_ptr<Object>> tool;
    tool.push_back(std::move(object));
    view.ArmInsertion(std::move(tool));
}

} // namespace

ViewInsertState& GetViewInsertState()
{
    static ViewInsertState state;
    return state;
}

namespace viewcmd
{

void ShapeTool(View& view, int code)
{
    ToolArm(view, std::make_unique<ShapeObject>(view.GetSheet(), code / 10, code % 10));
}

void TextBoxTool(View& view, int) { ToolArm(view, MakeObject(KindTextBox, view.GetSheet())); }

// A node without a parent, made by the sheets' group-card services (none in a program without trees).
void TreeNodeTool(View& view, int)
{
    ToolArm(view, Service<GroupCardServices>::Get().MakeNode(*view.GetSheet(), nullptr));
}

void RelationTool(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    if (sheet.CountObjects(CardKinds, true, false) > 1)
    {
        // With several cards selected the tool draws every relation between them at once.
        view.EndEdit(true);
        if (RunRelationOperation(view, RelationOperation::DrawAll, false))
            view.Redraw();
        return;
    }
    view.EndEdit(true);
    ViewInsertState& state = GetViewInsertState();
    if (state.relationToolArmings == ToolRelationTipArming)
        Service<ViewInsertDialogs>::Get().ShowTip(String(ToolRelationTip));
    ToolArm(view, std::make_unique<RelationObject>(view.GetSheet(), nullptr, nullptr));
    ++state.relationToolArmings;
}

} // namespace viewcmd
