#pragma once

// The handlers and update rules of the view's command table, by family;
// each takes the view and the argument of its table entry.

class View;

namespace platform
{
class CommandState;
}

namespace viewcmd
{

using State = platform::CommandState;

// Clipboard, undo, selection, format copies (ViewEditCommands.cpp).
void Copy(View& view, int);
void CopyAsText(View& view, int);
void Cut(View& view, int);
void Paste(View& view, int);
void Delete(View& view, int);
void Undo(View& view, int);
void Redo(View& view, int);
void SelectAll(View& view, int);
void CopyFormat(View& view, int);
void PasteFormat(View& view, int);
void ChooseAsFormat(View& view, int);
void Nothing(View& view, int);
void SelectNext(View& view, int step);
void Zoom(View& view, int code);

// The result cards' galleries as popups of their items (display/DisplayGalleryMenus.cpp).
void DisplayLayoutGallery(View& view, int);
void ColourGallery(View& view, int);
void ChartModelGallery(View& view, int);

// Arrangement of the selection (ViewArrangeCommands.cpp).
void Align(View& view, int codes);
void Distribute(View& view, int direction);
void Widths(View& view, int code);
void Stacking(View& view, int code);
void NextPlacementMode(View& view, int);
void Pictures(View& view, int code);
void TextSize(View& view, int step);
void TextStyle(View& view, int bit);
void TextColour(View& view, int);
void BackgroundColour(View& view, int);
void Mask(View& view, int putIn);
void ContextMask(View& view, int);
void EditContextText(View& view, int);
void DisplaySwitch(View& view, int);
void ShowParts(View& view, int code);
void FullScreen(View& view, int);
// The format bar's font name (0) and size (1) boxes.
void FontBox(View& view, int size);
// The colour galleries: a colour item, then as the colour commands.
void TextColourItem(View& view, int colour);
void BackgroundColourItem(View& view, int colour);
void Print(View& view, int direct);
void Disabled(View& view, int);

// Relations, groups and trees (ViewRelationCommands.cpp).
void RelationQuery(View& view, int code);
void Direction(View& view, int code);
void KeepKinds(View& view, int kinds);
void AnalyseRelations(View& view, int);
void SelectContextTree(View& view, int);
void PermuteCube(View& view, int);
void PermuteVariables(View& view, int);
void StepProfile(View& view, int step);
void GroupTests(View& view, int);
void TreeOrientation(View& view, int direction);

// Update rules (ViewCommandUpdates.cpp).
void HasSelection(View& view, int, State& state);
void HasObjects(View& view, int, State& state);
void HasObjectsOrEditing(View& view, int, State& state);
void HasSelectionOrEditing(View& view, int, State& state);
void CanUndo(View& view, int, State& state);
void CanRedo(View& view, int, State& state);
// 35031 and 35033: a selected result card whose profile can step.
void CanStepProfile(View& view, int, State& state);
void CanPasteFormat(View& view, int, State& state);
void NotForm(View& view, int, State& state);
void FormOnly(View& view, int, State& state);
void SelectedKinds(View& view, int kinds, State& state);
void OneGroupSelected(View& view, int, State& state);
void MaskSelected(View& view, int, State& state);
void Always(View& view, int, State& state);
void ContextTextPart(View& view, int, State& state);
void ContextMaskState(View& view, int, State& state);
void WouldChange(View& view, int code, State& state);
void CanAnalyseRelation(View& view, int, State& state);
void DirectionChecked(View& view, int code, State& state);
// 35013 and 35014 (argument 0 and 1): a context tree node with children; ticked by the sheet's orientation.
void TreeOrientationChecked(View& view, int direction, State& state);
void ZoomChecked(View& view, int, State& state);
void ToolChecked(View& view, int kind, State& state);
void FullScreenText(View& view, int, State& state);
void TextStyleChecked(View& view, int bit, State& state);
void DisplayState(View& view, int, State& state);
void NeverEnabled(View& view, int, State& state);

} // namespace viewcmd
