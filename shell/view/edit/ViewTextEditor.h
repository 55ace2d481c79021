#pragma once

#include "objects/drawn/InPlaceEditor.h"
#include "platform/win/WinTypes.h"

class View;

// The in-place editor of the main view: the platform's multi-line edit
// (control id 1) over the text, in the view's window.
class ViewTextEditor : public InPlaceEditor
{
public:
    explicit ViewTextEditor(View& view) : view(view) {}
    ~ViewTextEditor() override;

    bool Open(const platform::Rect& rect, const Font& font, int alignment, const String& text, int caret) override;
    String GetText() const override;
    void Close() override;
    platform::HWND GetHandle() const { return edit; }

private:
    View& view;
    platform::HWND edit = nullptr;
};
