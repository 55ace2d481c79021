#include "apps/quorin/QuorinServices.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/PassProgress.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/ShellServices.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace
{

// The wait dialog as the survey document's progress over the observations.
class WaitDialogProgress : public quorin::PassProgress
{
public:
    void Open(const std::string& caption, bool canStop) override
    {
        text = caption;
        stoppable = canStop;
        opened = false;
    }
    bool Step(int observation, int total) override
    {
        if (!opened)
        {
            quorin::OpenWaitDialog(0, total);
            quorin::SetWaitText(text);
            opened = true;
        }
        (void)quorin::StepWaitDialog(observation, total);
        return stoppable && quorin::CheckEscapePressed() != 0;
    }
    void Close() override
    {
        if (opened)
            quorin::CloseWaitDialog();
        opened = false;
    }

private:
    std::string text;
    bool stoppable = false;
    bool opened = false;
};

int AskInBox(const std::string& text)
{
    return platform::MessageBox(quorin::GetDialogOwner(), text.c_str(), quorin::Messages().programTitle.c_str(),
                                platform::MB_YESNO);
}

// The document's questions as yes/no boxes of the program.
class BoxDocumentPrompts : public quorin::DocumentPrompts
{
public:
    bool AskOpenLockedSurvey() override
    {
        return AskInBox(quorin::TranslateScreenText(quorin::FrenchText(
                   "Cette enquête est déjà ouverte par un autre utilisateur. Ouvrir cependant ?"))) == platform::IDYES;
    }
    bool AskYesNo(int, const char* frenchText) override
    {
        return AskInBox(quorin::TranslateScreenText(quorin::FrenchText(frenchText))) == platform::IDYES;
    }
};

// The main window as the document sees it; the result views register
// themselves here once they exist.
class MainWindowViews : public quorin::SurveyViews
{
public:
    bool IsViewOpen(quorin::ViewKind) override { return false; }
    void SendToView(quorin::ViewKind, unsigned) override {}
    void CloseView(quorin::ViewKind) override {}
    void RecomputeAnalysisResult() override {}
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string& title) override
    {
        if (quorin::MainWindow() != nullptr)
            platform::SetWindowText(quorin::MainWindow(), title.c_str());
    }
    std::string GetMenuItemText(int itemId) override
    {
        char text[256] = {};
        const platform::HMENU bar = quorin::MainWindow() != nullptr ? platform::GetMenu(quorin::MainWindow()) : nullptr;
        if (bar != nullptr)
            platform::GetMenuString(bar, static_cast<platform::UINT>(itemId), text, static_cast<int>(sizeof text),
                                    platform::MF_BYCOMMAND);
        return text;
    }
};

} // namespace

void InstallQuorinServices()
{
    quorin::InstallShellServices();
    static WaitDialogProgress progress;
    static BoxDocumentPrompts prompts;
    static MainWindowViews views;
    Service<quorin::PassProgress>::Install(&progress);
    Service<quorin::DocumentPrompts>::Install(&prompts);
    Service<quorin::SurveyViews>::Install(&views);
}

void FillShellHandlers()
{
    // The survey operations (OpenSurvey, CloseSurvey, SaveSurvey, FindSurvey ...)
    // and the stage handlers are filled here as their subsystems land; until
    // then their commands are greyed and answer 0.
    quorin::ShellHandlers& handlers = quorin::Handlers();
    handlers.home.command = nullptr;
}
