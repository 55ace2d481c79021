#include "forms/qview/QuestionnaireViews.h"

#include "core/Service.h"
#include "forms/qview/QView.h"
#include "platform/framework/Application.h"
#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/frame/ChildWnd.h"
#include "platform/win/Messages.h"
#include "shell/frame/QuestionnaireViewFactory.h"
#include "study/Study.h"
#include "study/document/Document.h"
#include "ui/texts/Translation.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The timer of the main frame that ends closed questionnaire windows, once
// their own close message is over.
constexpr platform::UINT_PTR ClosedWindowsTimer = 0x5154;

void EndClosedWindows(platform::HWND, platform::UINT, platform::UINT_PTR, platform::DWORD);

// One study's questionnaire frame and its view, as long as the window lives.
class QuestionnaireWindow : public ChildWnd
{
public:
    explicit QuestionnaireWindow(Study& study) : view(std::make_unique<QView>(study)) {}
    ~QuestionnaireWindow() override
    {
        view.reset();
        if (hwnd)
            (void)DestroyWindow();
    }

    bool Open()
    {
        const platform::Rect placed{40, 40, 840, 640};
        if (!CreateInMainFrame(placed))
            return false;
        if (!view->Create(hwnd))
            return false;
        SetActiveView(view.get());
        platform::Rect client;
        (void)platform::GetClientRect(hwnd, &client);
        (void)platform::MoveWindow(view->GetHandle(), 0, 0, client.right, client.bottom, true);
        view->OnInitialUpdate();
        (void)platform::ShowWindow(hwnd, platform::SW_SHOW);
        Maximise();
        return true;
    }
    QView& GetView() const { return *view; }
    bool IsClosed() const { return closed; }

    // The study's keys before the main frame's own, which keeps Escape for
    // the sheets' editing: F3 and Escape bring the study window back.
    bool PreTranslateMessage(platform::MSG& msg) override
    {
        if (ChildWnd::PreTranslateMessage(msg))
            return true;
        if (msg.message < platform::WM_KEYFIRST || msg.message > platform::WM_KEYLAST || !IsDocumentChild())
            return false;
        platform::Application* app = platform::Application::Current();
        platform::FrameWindow* frame = app ? app->GetMainFrame() : nullptr;
        return frame && frame != this && frame->TranslateAccelerators(msg);
    }

protected:
    // The close box or Ctrl+F4: the study stays open. The window goes at
    // once; the object, whose message this is, once the message is over.
    bool OnClose() override
    {
        closed = true;
        platform::Application* app = platform::Application::Current();
        const platform::FrameWindow* frame = app ? app->GetMainFrame() : nullptr;
        if (!frame || platform::SetTimer(frame->GetHandle(), ClosedWindowsTimer, 0, EndClosedWindows) == 0)
        {
            closed = false; // nobody could end it: it stays
            return true;
        }
        (void)platform::ShowWindow(hwnd, platform::SW_HIDE);
        return true;
    }
    void OnSize(platform::UINT kind, int cx, int cy) override
    {
        ChildWnd::OnSize(kind, cx, cy);
        if (view && view->GetHandle())
            (void)platform::MoveWindow(view->GetHandle(), 0, 0, cx, cy, true);
    }
    void OnChildActivate(bool active) override;

private:
    std::unique_ptr<QView> view;
    bool closed = false;
};

struct QuestionnaireWindowRegistry
{
    std::vector<std::unique_ptr<QuestionnaireWindow>> windows;
    QuestionnaireWindow* active = nullptr;
};

QuestionnaireWindowRegistry& QuestionnaireWindows()
{
    static QuestionnaireWindowRegistry registry;
    return registry;
}

// A closed window waiting for its end is found only when asked for.
QuestionnaireWindow* FindQuestionnaireWindow(const Study& study, bool closedToo = false)
{
    for (const auto& window : QuestionnaireWindows().windows)
        if (&window->GetView().GetStudy() == &study && (closedToo || !window->IsClosed()))
            return window.get();
    return nullptr;
}

// The closed windows go; a study left with no window in the frame shows its
// study window, from which the user goes on or closes it.
void EndClosedWindows(platform::HWND frame, platform::UINT, platform::UINT_PTR id, platform::DWORD)
{
    (void)platform::KillTimer(frame, id);
    auto& registry = QuestionnaireWindows();
    std::vector<Document*> left;
    std::erase_if(registry.windows, [&](const auto& window) {
        if (!window->IsClosed())
            return false;
        if (registry.active == window.get())
            registry.active = nullptr;
        if (auto* document = dynamic_cast<Document*>(&window->GetView().GetStudy()))
            left.push_back(document);
        return true;
    });
    platform::Application* app = platform::Application::Current();
    const platform::FrameWindow* main = app ? app->GetMainFrame() : nullptr;
    if (left.empty() || !main || main->GetActiveMdiFrame() != nullptr)
        return;
    left.front()->RunStageDialog();
    // What the study window chose (quitting, a form to fill) is carried out at
    // the next idle pass, which a timer message alone does not start.
    (void)platform::PostMessage(frame, platform::WM_NULL, 0, 0);
}

// The user brought this questionnaire's window to the front, or another one.
void QuestionnaireWindow::OnChildActivate(bool active)
{
    auto& registry = QuestionnaireWindows();
    if (active)
        registry.active = this;
    else if (registry.active == this)
        registry.active = nullptr;
    ChildWnd::OnChildActivate(active);
}

class FormsQuestionnaireViews : public QuestionnaireViewFactory
{
public:
    bool FindQuestionnaireView(const Study& study) const override { return FindQuestionnaireWindow(study) != nullptr; }

    bool ShowQuestionnaireView(Study& study) override
    {
        if (QuestionnaireWindow* window = FindQuestionnaireWindow(study))
        {
            Activate(*window);
            return true;
        }
        auto window = std::make_unique<QuestionnaireWindow>(study);
        if (!window->Open())
            return false;
        QuestionnaireWindow& shown = *window;
        QuestionnaireWindows().windows.push_back(std::move(window));
        UpdateQuestionnaireViewTitle(study);
        Activate(shown);
        return true;
    }

    void CloseQuestionnaireView(Study& study) override
    {
        // A closed one waiting for its end goes too: its study may be going.
        QuestionnaireWindow* window = FindQuestionnaireWindow(study, true);
        if (!window)
            return;
        auto& registry = QuestionnaireWindows();
        if (registry.active == window)
            registry.active = nullptr;
        std::erase_if(registry.windows, [window](const auto& held) { return held.get() == window; });
    }

    void MaximizeQuestionnaireView(Study& study) override
    {
        if (QuestionnaireWindow* window = FindQuestionnaireWindow(study))
            window->Maximise();
    }

    int ShowQuestionnaireViewFrame(Study& study, int command) override
    {
        QuestionnaireWindow* window = FindQuestionnaireWindow(study);
        if (!window)
            return 0;
        (void)platform::ShowWindow(window->GetHandle(), command);
        return 1;
    }

    void UpdateQuestionnaireViewTitle(Study& study) override
    {
        QuestionnaireWindow* window = FindQuestionnaireWindow(study);
        if (!window)
            return;
        String caption = Literal("Questionnaire");
        TranslateText(caption);
        const String title = study.GetName() + " - " + caption;
        if (window->GetText() != title.GetText())
            window->SetText(title.GetText());
    }

    Study* GetActiveQuestionnaireStudy() const override
    {
        const auto* active = QuestionnaireWindows().active;
        return active ? &active->GetView().GetStudy() : nullptr;
    }

private:
    static void Activate(QuestionnaireWindow& window)
    {
        QuestionnaireWindows().active = &window;
        window.Activate();
        (void)platform::SetFocus(window.GetView().GetHandle());
    }
};

} // namespace

QView* FindQView(const Study& study)
{
    QuestionnaireWindow* window = FindQuestionnaireWindow(study);
    return window ? &window->GetView() : nullptr;
}

void InstallQuestionnaireViews()
{
    static FormsQuestionnaireViews views;
    Service<QuestionnaireViewFactory>::Install(&views);
}
