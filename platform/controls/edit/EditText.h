#pragma once

#include <string>

#include "platform/controls/edit/EditState.h"
#include "platform/win/WinTypes.h"

// Changing the text and the selection of an edit control: the filters of its
// styles, the limit, undo, the clipboard and the notifications (a rich edit
// sends EN_CHANGE, EN_UPDATE and EN_*SCROLL only when its event mask asks).

namespace platform::controls {

bool IsMultiLine(HWND hwnd);
bool IsReadOnly(HWND hwnd);
void Notify(HWND hwnd, const EditState& s, unsigned code);
// Tells a rich edit's parent when the selection differs from what it last heard.
void SelectionMoved(HWND hwnd, EditState& s);

void SetSelection(HWND hwnd, EditState& s, int anchor, int caret, bool afterWrap = false);
// Replaces the selection by the text, within the limit. False when nothing could be put in.
bool ReplaceSelection(HWND hwnd, EditState& s, const std::string& text, bool canUndo, bool typed);
void SetText(HWND hwnd, EditState& s, const char* text);
void Undo(HWND hwnd, EditState& s);
bool Copy(HWND hwnd, EditState& s);
void Cut(HWND hwnd, EditState& s);
void Paste(HWND hwnd, EditState& s);

bool IsWordChar(char c);
int WordLeft(const EditState& s, int pos);
int WordRight(const EditState& s, int pos);
// One character step, over a whole line break.
int Step(const EditState& s, int pos, int direction);

// The index of the paragraph holding a position (paragraphs end at "\n").
int ParagraphOf(const std::string& text, int pos);

} // namespace platform::controls
