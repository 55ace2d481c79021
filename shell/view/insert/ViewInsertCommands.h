#pragma once

// The insertion and property commands of the view's table; each takes the
// view and the argument of its table entry.

class View;

namespace viewcmd
{

// Tools (ViewInsertTools.cpp): shape codes are outline × 10 + line code.
void ShapeTool(View& view, int code);
void TextBoxTool(View& view, int);
void TreeNodeTool(View& view, int);
void RelationTool(View& view, int);

// Direct insertions (ViewInsertObjects.cpp).
void TreeRoot(View& view, int);
// 0 leaves the pending definition, 1 "*", 2 the preset.
void CompoundTable(View& view, int preset);
void NewTextBox(View& view, int);
// 11 web link, 1 action button.
void ButtonBox(View& view, int action);
void AutomaticTextBox(View& view, int);
// 1 with the dialog's own title.
void Picture(View& view, int titled);
void OtherShape(View& view, int);
// 0 any media, 1 sound, 2 video, 3 animation.
void MediaFile(View& view, int code);
void ExternalObject(View& view, int);
// 0 geographic map, 1 statistics object.
void LibraryObject(View& view, int code);
// The insertion dialogs (ViewInsertDialogs::Insertion).
void InsertDialog(View& view, int which);
void GroupOrDialog(View& view, int);

// Properties (ViewPropertiesCommands.cpp): the page by its index in the page table.
void SelectionProperties(View& view, int page);
void ContextProperties(View& view, int);
void PictureProperties(View& view, int);
void Tests(View& view, int);

} // namespace viewcmd
