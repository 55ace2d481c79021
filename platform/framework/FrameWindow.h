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
    // Creates this frame as a document child of a multiple-document client
    // (see platform/controls/MdiClient.h), hidden until shown; the rectangle
    // is in the client's coordinates.
    [[nodiscard]] bool CreateMdiChild(HWND client, const char* title, const Rect* rect = nullptr);

    // The multiple-document client of this frame, or null. With one, commands
    // go first to the active document child (its view, its document, the
    // child itself), then to this frame; Ctrl+F4, Ctrl+F6 and Ctrl+Tab close
    // and cycle the children.
    void SetMdiClient(HWND client) { mdiClient = client; }
    HWND GetMdiClient() const { return mdiClient; }
    // The frame object of the active document child, or null.
    FrameWindow* GetActiveMdiFrame() const;
    bool PreTranslateMessage(MSG& msg) override;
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
    // The route of a command short of the application.
    bool RouteToFrame(UINT id, CommandState* update);

    HACCEL accelerators = nullptr;
    HWND mdiClient = nullptr;
    ViewBase* activeView = nullptr;
    bool autoDisable = true;
    DocumentBase* closing = nullptr;
};

} // namespace platform
