#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/edit/TextLayout.h"
#include "platform/gdi/Color.h"
#include "platform/win/WinTypes.h"

// The state of an edit control, shared by the plain edit and the rich edit
// (which adds its event mask, background and paragraph formats).

namespace platform::controls {

constexpr int ClassicEditLimit = 30000;
constexpr int EditMargin = 2;

// A paragraph of a rich edit: its alignment and tab stops in twips.
struct ParagraphFormat
{
    Alignment alignment = Alignment::Left;
    std::vector<int> tabsTwips;
};

struct EditState
{
    std::string text;
    int anchor = 0;
    int caret = 0;
    // A caret at a wrap shows at the end of the line above (after End, or a click there).
    bool caretAfterWrap = false;
    int limit = ClassicEditLimit;
    bool modified = false;
    bool focused = false;
    bool selecting = false;
    char passwordChar = 0;
    int scrollX = 0;    // pixels
    int firstLine = 0;  // multi-line: the displayed line at the top
    bool canUndo = false;
    std::string undoText;
    int undoAnchor = 0;
    int undoCaret = 0;
    std::vector<ParagraphFormat> undoParagraphs;
    bool formatLines = false;        // EM_FMTLINES: soft breaks read back as "\r\r\n"
    std::vector<int> tabStopsDlu;    // EM_SETTABSTOPS, in dialog units
    bool hasVScroll = false;         // created with WS_VSCROLL

    // The displayed lines, rebuilt when the text, the width, the font or a format changes.
    std::vector<TextLine> lines;
    bool linesValid = false;
    int linesWrapWidth = 0;  // the wrap width they were laid out for

    // Rich edit only.
    bool rich = false;
    DWORD eventMask = 0;
    bool systemBackground = true;
    ColorRef background = 0xFFFFFF;
    std::vector<ParagraphFormat> paragraphs;  // one per paragraph
    int notifiedStart = 0;                    // the selection EN_SELCHANGE last told
    int notifiedEnd = 0;
    void (*selectionChanged)(HWND, EditState&) = nullptr;
};

inline int SelStart(const EditState& s) { return std::min(s.anchor, s.caret); }
inline int SelEnd(const EditState& s) { return std::max(s.anchor, s.caret); }
inline int Size(const EditState& s) { return static_cast<int>(s.text.size()); }

} // namespace platform::controls
