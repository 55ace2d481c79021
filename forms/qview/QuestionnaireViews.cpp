#include "forms/qview/QuestionnaireViews.h"

#include "core/Service.h"
#include "forms/qview/QView.h"
#include "platform/framework/Application.h"
#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/frame/ChildWnd.h"
#include "shell/frame/QuestionnaireViewFactory.h"
#include "study/Study.h"
#include "ui/texts/Translation.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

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

protected:
    void OnSize(platform::UINT kind, int cx, int cy) override
    {
        ChildWnd::OnSize(kind, cx, cy);
        if (view && view->GetHandle())
            (void)platform::MoveWindow(view->GetHandle(), 0, 0, cx, cy, true);
    }
    void OnChildActivate(bool active) override;

private:
    std::unique_ptr<QView> view;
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

QuestionnaireWindow* FindQuestionnaireWindow(const Study& study)
{
    for (const auto& window : QuestionnaireWindows().windows)
        if (&window->GetView().GetStudy() == &study)
            return window.get();
    return nullptr;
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
        QuestionnaireWindow* window = FindQuestionnaireWindow(study);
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
