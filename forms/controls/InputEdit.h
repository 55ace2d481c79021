#pragma once

#include "forms/controls/InputItem.h"

class Dictionary;

// Frame styles of a text field.
enum EditFrameStyle : int
{
    EditFrameNone = 0,
    EditFrameLines = 1,
    EditFrameBox = 2,
    EditFrameComb = 3,
    EditFrameCorners = 4,
};

// The answer control of numeric, text and code questions: the answer in a
// frame (nothing, ruled lines, a box, a comb of cells, corner marks), and an
// edit box over it during screen entry. The answer text is UTF-8; the box
// shows it in the code page.
class InputEdit : public InputItem
{
public:
    // alignment 0 left, 1 centre, 2 right; the button shows only when allowed
    // and a code list is given.
    InputEdit(Question* question, int characters, int lines, int frameStyle, int alignment, bool fixedWidth,
              bool buttonAllowed, Dictionary* codeList);
    ~InputEdit() override;

    int GetMinimumWidth(DC& dc) override;
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;
    bool HasFocus() override;
    void AddScannerZones(ScannerItems& items, int page, int originX, int originY) override;
    bool HitButton(platform::Point point) override;
    bool EndEntry() override;
    void BeginEntry(int observation, platform::HWND parent, int originX, int originY, bool button,
                    bool below) override;
    void SetFocus(bool first) override;

    // The question object keeps a typed text that the answer check refused.
    void SetRejectedText(const String& rejected) { rejectedText = rejected; }
    const String& GetRejectedText() const { return rejectedText; }
    platform::HWND GetEditBox() const { return editBox; }
    bool HasButton() const { return button; }

    bool shadow = false;
    bool noCarriageReturn = false;
    int lineColour = 0;
    int fillColour = -1;
    // The date format of a date question, shown through the comb when the answer is empty.
    String pattern;

protected:
    // The answer as typed: its UTF-8 in the code page, markup shown as letters.
    String GetPlainText() const override { return GetAnswer().FromUTF8(); }
    int TextHeight(DC& dc);
    // Where a native window opens: moved below the control, or above it near
    // the bottom of the screen.
    static void PlaceBelow(platform::Rect& box);
    void CloseEditBox();
    void PaintFrame(DC& dc, const platform::Rect& frame);
    void PaintRuledLines(DC& dc, const platform::Rect& frame);
    void PaintComb(DC& dc, const platform::Rect& frame);
    void PaintCorners(DC& dc, const platform::Rect& frame);

    int characters;
    int lines;
    int frameStyle;
    bool fixedWidth;
    bool button;
    Dictionary* codeList; // not owned, may be null
    int minimumWidth = 0;
    platform::HWND editBox = nullptr;
    String rejectedText;
};
