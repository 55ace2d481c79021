// The update rules of the view's command table: enabled and ticked states.
#include "shell/view/commands/ViewCommandHandlers.h"
#include "shell/view/commands/ViewRelationOperations.h"

#include "core/text/String.h"
#include "objects/Object.h"
#include "platform/framework/CommandTarget.h"
#include "sheets/Sheet.h"
#include "shell/app/WinApp.h"
#include "shell/frame/FrameWnd.h"
#include "shell/sheetwin/SheetContextMenus.h"
#include "shell/view/View.h"
#include "shell/view/display/DisplaySwitches.h"

namespace
{

// Tested as a bit set against an object's kind: 2051 is 2048 + 2 + 1, so a kind passes when it has
// one of those three bits.
constexpr unsigned UpdateMaskKinds = 2051;

// NotForm and FormOnly both go through this test, so for a given sheet exactly one of them enables
// its command.
bool UpdateIsForm(const Sheet& sheet) { return sheet.kind == 4 || sheet.kind == 5; }

bool UpdateFullScreen()
{
    // Without an application or a frame the answer is false, so the menu text then offers full
    // screen.
    WinApp* app = WinApp::Current();
    return app && app->GetFrame() && app->GetFrame()->IsFullScreen();
}

} // namespace

namespace viewcmd
{

void HasSelection(View& view, int, State& state) { state.Enable(view.GetSheet()->HasSelection()); }

void HasObjects(View& view, int, State& state) { state.Enable(!view.GetSheet()->GetObjects().empty()); }

void HasObjectsOrEditing(View& view, int, State& state)
{
    // Editing counts by itself, so the command stays enabled on a sheet without objects while text
    // is being edited.
    state.Enable(!view.GetSheet()->GetObjects().empty() || view.IsEditingText());
}

void HasSelectionOrEditing(View& view, int, State& state)
{
    state.Enable(view.GetSheet()->HasSelection() || view.IsEditingText());
}

void CanUndo(View& view, int, State& state) { state.Enable(view.CanUndo()); }

void CanStepProfile(View& view, int, State& state) { state.Enable(view.GetSheet()->CanStepProfiles(true)); }

void CanRedo(View& view, int, State& state) { state.Enable(view.CanRedo()); }

// Passing true only asks whether a paste is possible; the paste command makes the same call with
// false and redraws when it returns true.
void CanPasteFormat(View& view, int, State& state) { state.Enable(view.GetSheet()->PasteFormat(true)); }

void NotForm(View& view, int, State& state) { state.Enable(!UpdateIsForm(*view.GetSheet())); }

void FormOnly(View& view, int, State& state) { state.Enable(UpdateIsForm(*view.GetSheet())); }

// The table entry's argument carries a set of kind bits as an int; the cast turns it back into the
// unsigned mask the sheet takes.
void SelectedKinds(View& view, int kinds, State& state)
{
    state.Enable(view.GetSheet()->HasSelectedObjects(static_cast<unsigned>(kinds), false));
}

void OneGroupSelected(View& view, int, State& state)
{
    // Exactly one: with two selected group cards the command is disabled, as it is with none.
    state.Enable(view.GetSheet()->CountObjects(KindGroupCard, true, false) == 1);
}

void MaskSelected(View& view, int, State& state)
{
    // One object with a nonzero mask among those collected is enough; an empty list leaves the
    // command disabled.
    ObjectList list;
    view.GetSheet()->CollectObjects(UpdateMaskKinds, true, true, list);
    bool any = false;
    for (const Object* object : list)
        any = any || object->mask != 0;
    state.Enable(any);
}

void Always(View&, int, State& state) { state.Enable(true); }

void ContextTextPart(View& view, int, State& state)
{
    Object* object = view.GetContextObject();
    state.Enable(object && object->EditsTextOnDoubleClick(view.contextPart));
}

void ContextMaskState(View& view, int, State& state)
{
    Object* object = view.GetContextObject();
    state.Enable(object && (object->GetKind() & UpdateMaskKinds) != 0);
    // The tick ignores the kind test above: an object of another kind with a nonzero mask shows a
    // ticked but disabled command. Without a context object it is neither enabled nor ticked.
    state.SetCheck(object && object->mask ? 1 : 0);
}

void WouldChange(View& view, int code, State& state)
{
    // The last argument asks for the answer alone, so the command is enabled just when running the
    // operation would change something.
    state.Enable(RunRelationOperation(view, static_cast<RelationOperation>(code), true));
}

// Enabled only on a selected relation between two variable cards, the one
// case the analysis runs for.
void CanAnalyseRelation(View& view, int, State& state) { state.Enable(view.GetSheet()->AnalyseRelation(true)); }

void DirectionChecked(View& view, int code, State& state)
{
    // The orientation in query mode answers whether some selected relation lacks it.
    const Sheet& sheet = *view.GetSheet();
    // Needed because the query's answer is negated: with no relation selected none lacks the
    // orientation, and without this test every direction would show a tick.
    const bool any = sheet.HasSelectedObjects(KindRelation, false);
    state.SetCheck(any && !view.GetSheet()->SetRelationOrientation(code, true) ? 1 : 0);
}

void TreeOrientationChecked(View& view, int direction, State& state)
{
    // The table passes a direction, while the shared rule expects a command id: 0 becomes 35013,
    // any other value 35014.
    const SheetCommandState rule =
        TreeOrientationState(*view.GetSheet(), view.GetContextObject(), direction == 0 ? 35013 : 35014);
    state.Enable(rule.enabled);
    state.SetCheck(rule.checked ? 1 : 0);
}

void ZoomChecked(View& view, int, State& state) { state.SetCheck(view.GetSheet()->zoom[0] > 0 ? 1 : 0); }

void ToolChecked(View& view, int kind, State& state)
{
    // The size test must stay ahead of front(), which is undefined on an empty container. Two or
    // more tracked objects tick no tool.
    const bool armed = view.IsInsertionArmed() && view.trackedObjects.size() == 1 &&
                       view.trackedObjects.front()->GetKind() == static_cast<unsigned>(kind);
    state.SetCheck(armed ? 1 : 0);
}

void FullScreenText(View&, int, State& state)
{
    // The text names what the command will do next, not the present state; the part after the tab
    // is the shortcut column. The local String keeps the characters alive while SetText reads
    // them.
    const String text = Literal(UpdateFullScreen() ? "Ecran normal\tF10" : "Plein écran\tF10");
    state.SetText(text.GetText());
}

void TextStyleChecked(View& view, int bit, State& state)
{
    const DisplaySwitchState shown = QueryTextStyle(*view.GetSheet(), bit);
    state.Enable(shown.enabled);
    state.SetCheck(shown.checked ? 1 : 0);
}

void DisplayState(View& view, int id, State& state)
{
    const ::DisplaySwitch* entry = FindDisplaySwitch(static_cast<unsigned>(id));
    // An id without a display switch leaves the state as the caller passed it, neither enabled nor
    // disabled here.
    if (!entry)
        return;
    const DisplaySwitchState shown = QueryDisplaySwitch(*view.GetSheet(), *entry);
    state.Enable(shown.enabled);
    state.SetCheck(shown.checked ? 1 : 0);
}

// Embedded objects of another program do not exist on this platform.
void NeverEnabled(View&, int, State& state) { state.Enable(false); }

} // namespace viewcmd
