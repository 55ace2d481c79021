// The view commands that open a decomposition dialog on the context node;
// the view then shows the tree as the dialog left it.
#include "shell/view/commands/ViewTreeDialogs.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "platform/framework/CommandTarget.h"
#include "sheets/Sheet.h"
#include "shell/view/View.h"

namespace
{

Object* TreeDialogsNode(View& view)
{
    Object* context = view.GetContextObject();
    return context && context->GetKind() == KindTreeNode ? context : nullptr;
}

} // namespace

namespace viewcmd
{

void DecomposeDialog(View& view, int code)
{
    Object* node = TreeDialogsNode(view);
    if (!node)
        return;
    ViewTreeDialogs& dialogs = Service<ViewTreeDialogs>::Get();
    Sheet& sheet = *view.GetSheet();
    if (code == 0 ? dialogs.RunAutoDecompose(sheet, *node) : dialogs.RunDecompose(sheet, *node))
        view.Redraw();
}

void ContextIsNode(View& view, int, platform::CommandState& state) { state.Enable(TreeDialogsNode(view) != nullptr); }

} // namespace viewcmd
