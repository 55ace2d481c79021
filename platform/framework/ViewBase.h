#pragma once

#include "platform/framework/WindowBase.h"

// A view: the child window of a frame that shows a document. Commands go to
// the view first, then to its document.

namespace platform {

class DocumentBase;

class ViewBase : public WindowBase
{
public:
    ~ViewBase() override;
    [[nodiscard]] bool Create(HWND frame, UINT id = 0xE900);
    DocumentBase* GetDocument() const { return document; }
    void SetDocument(DocumentBase* document) { this->document = document; }

    // Once the document is loaded and the frame made.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
    virtual void OnUpdate(ViewBase*, long) { InvalidateRect(hwnd, nullptr, true); }
    virtual void OnDraw(HDC) {}

    bool RouteCommand(UINT id, CommandState* update) override;

protected:
    bool OnPaint(HDC dc, const Rect&) override
    {
        OnDraw(dc);
        return true;
    }

private:
    DocumentBase* document = nullptr;
};

} // namespace platform
