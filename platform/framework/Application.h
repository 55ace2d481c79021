#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/CommandTarget.h"
#include "platform/win/WinTypes.h"

// The application object: start-up, the message loop with idle time, and
// exit. Commands that no view, document or frame takes end here.

namespace platform {

class DocumentTemplate;
class FrameWindow;

class Application : public CommandTarget
{
public:
    Application();
    ~Application() override;
    // The one application of the program (null before one is made).
    static Application* Current();

    // False stops the program before the loop (Run returns ExitInstance's code).
    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return exitCode; }
    // Called while the queue is empty, with 0, 1, 2 ... until it returns false
    // ("no more work"); the count starts again after the next message. The
    // default updates the main frame's commands on the first call.
    virtual bool OnIdle(long count);
    // Before dispatch: the chain of the message's windows, then the main frame's accelerators.
    virtual bool PreTranslateMessage(MSG& msg);

    // InitInstance, the loop until WM_QUIT, ExitInstance.
    int Run();
    // Takes and handles one message (waiting for it); false on WM_QUIT.
    bool PumpMessage();
    // Handles the messages waiting now, without waiting (long jobs call it).
    void PumpWaitingMessages();

    void SetMainFrame(FrameWindow* frame) { mainFrame = frame; }
    FrameWindow* GetMainFrame() const { return mainFrame; }
    void AddDocumentTemplate(std::unique_ptr<DocumentTemplate> documentTemplate);
    const std::vector<std::unique_ptr<DocumentTemplate>>& GetDocumentTemplates() const { return templates; }
    // Closes the main frame (its documents may refuse).
    void Exit();

protected:
    int exitCode = 0;

private:
    FrameWindow* mainFrame = nullptr;
    UINT lastMessage = 0;
    std::vector<std::unique_ptr<DocumentTemplate>> templates;
};

} // namespace platform
