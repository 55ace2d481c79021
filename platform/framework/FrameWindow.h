#pragma once

#include <vector>

#include "platform/framework/WindowBase.h"

// A top-level frame: menu bar, accelerators, the active view, and the command
// route (active view, its document, this frame, the application). Menu items
// get their state from the update handlers when their popup opens and at
// idle time.

namespace platform {

class ViewBase;
class DocumentBase;

class FrameWindow : public WindowBase
{
public:
    [[nodiscard]] bool Create(const char* title, DWORD style = WS_OVERLAPPEDWINDOW, const Rect* rect = nullptr,
                              HWND owner = nullptr);
    void SetMenuBar(HMENU menu);
    void SetAccelerators(HACCEL accelerators) { this->accelerators = accelerators; }
    bool TranslateAccelerators(MSG& msg);

    void SetActiveView(ViewBase* view);
    ViewBase* GetActiveView() const { return activeView; }
    DocumentBase* GetActiveDocument() const;

    bool RouteCommand(UINT id, CommandState* update) override;
    // Runs the update handlers of the menu bar's items (and of the child
    // controls whose ids are commands, such as a toolbar's).
    void UpdateCommands();
    // The update pass over one popup menu; items nobody handles are grayed.
    void UpdateMenu(HMENU menu);

    // When false, items without a handler stay as they are (not grayed).
    void SetAutoDisable(bool on) { autoDisable = on; }

protected:
    bool OnClose() override;
    void OnSize(UINT kind, int cx, int cy) override;
    void OnInitMenuPopup(HMENU menu, UINT position) override;
    void OnDestroy() override;
    // Once the window has gone, the document it showed is closed with it
    // (which deletes this frame when a document template owns it).
    void PostNcDestroy() override;
    // Asked before the frame closes; false keeps it open. The default asks
    // each document of the frame's views (SaveModified).
    virtual bool CanClose();

private:
    HACCEL accelerators = nullptr;
    ViewBase* activeView = nullptr;
    bool autoDisable = true;
    DocumentBase* closing = nullptr;
};

} // namespace platform
