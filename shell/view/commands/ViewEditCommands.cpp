// The clipboard, undo, selection and zoom commands of the view's table.
#include "shell/view/commands/ViewCommandHandlers.h"

#include "objects/Object.h"
#include "sheets/Sheet.h"
#include "shell/view/View.h"
#include "ui/sys/MessageBoxes.h"

namespace viewcmd
{

void Copy(View& view, int) { (void)view.Copy(); }
void CopyAsText(View& view, int) { (void)view.CopyAsText(); }
void Cut(View& view, int) { (void)view.Cut(); }
void Paste(View& view, int) { (void)view.Paste(); }
void Delete(View& view, int) { (void)view.DeleteSelection(); }
// The steps left may all give the view back as it is (commands whose dialog was
// cancelled): then nothing changes, and the user is told why.
void Undo(View& view, int)
{
    if (!view.Undo() && !view.CanUndo())
        (void)ShowInformation(Literal("Rien à annuler : les dernières commandes n'ont pas modifié la vue."));
}

void Redo(View& view, int)
{
    if (!view.Redo() && !view.CanRedo())
        (void)ShowInformation(Literal("Rien à rétablir : la vue est déjà dans cet état."));
}
void SelectAll(View& view, int) { view.SelectAll(); }
void CopyFormat(View& view, int) { view.GetSheet()->CopyFormat(); }

void PasteFormat(View& view, int)
{
    if (view.GetSheet()->PasteFormat(false))
        view.Redraw();
}

// The sheet's formats change and nothing on the page does: the user is told what was done.
void ChooseAsFormat(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    const bool selection = sheet.HasSelection();
    sheet.ChooseAsFormat();
    (void)ShowInformation(Literal(selection ? "Les nouveaux objets de la vue prendront le format des objets sélectionnés."
                                            : "Les nouveaux objets de la vue prendront le format de ses objets."));
}

void Nothing(View&, int) {}

void SelectNext(View& view, int step)
{
    view.GetSheet()->SelectNextObject(step);
    view.Redraw();
}

// 0 real size, 1 fit page, 2 toggle, otherwise a step in per cent.
void Zoom(View& view, int code)
{
    switch (code)
    {
    case 0: view.ZoomRealSize(); break;
    case 1: view.ZoomFit(); break;
    case 2: view.ZoomToggle(); break;
    default: view.ZoomStep(code); break;
    }
}

} // namespace viewcmd
