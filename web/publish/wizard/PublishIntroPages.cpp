/*
 * Runs the wizard's opening help page and its page of control variables. The help page stores
 * whether the advanced steps are skipped and picks the next page accordingly. The variables page
 * shows the six states held by the Publisher and writes them back when it is left.
 */
#include "web/publish/wizard/PublishIntroPages.h"

#include "platform/controls/Static.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/settings/Setup.h"
#include "ui/draw/Images.h"
#include "web/publish/Publisher.h"

PublishHelpPage::PublishHelpPage(PublishWizard& wizard) : PublishPage("IDD_PUBLISH_HELP", wizard)
{
    MapCommand(SkipAdvancedCheck, [this] { OnSkipAdvanced(); });
}

bool PublishHelpPage::OnInitDialog()
{
    const bool result = PublishPage::OnInitDialog();
    CheckItem(SkipAdvancedCheck, wizard.IsSimplified());
    for (int id = 6; id <= 10; ++id)
        EnableItem(id, !wizard.IsSimplified());
    // The static control is handed just the bitmap's handle, so the page keeps the picture in a
    // member while the control shows it.
    picture = LoadPngResource(PictureResource);
    if (picture)
        (void)platform::SendMessage(GetItem(PictureControl).GetHandle(), platform::STM_SETIMAGE, platform::IMAGE_BITMAP,
                                    reinterpret_cast<platform::LPARAM>(picture.get()));
    return result;
}

void PublishHelpPage::OnSkipAdvanced()
{
    const bool skip = IsItemChecked(SkipAdvancedCheck);
    // Saved as soon as the box is clicked, so the choice remains even if the wizard is cancelled
    // later.
    GetSetup().SetSetting("Publication", "Simplifiée", skip ? "1" : "0");
    for (int id = 6; id <= 10; ++id)
        EnableItem(id, !skip);
}

platform::LRESULT PublishHelpPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    constexpr platform::ColorRef stepsBlue = 0xFF0000; // the Windows colour of blue text
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {6, 7, 8, 9, 10, 11, 12}, stepsBlue);
    return PublishPage::WindowProc(message, wParam, lParam);
}

int PublishHelpPage::OnWizardNext()
{
    // Checked, it jumps straight to the Server page; 0 names no particular page.
    return IsItemChecked(SkipAdvancedCheck) ? wizard.PageCode(PublishPageId::Server) : 0;
}

PublishVariablesPage::PublishVariablesPage(PublishWizard& wizard) : PublishPage("IDD_PUBLISH_VARIABLES", wizard) {}

bool PublishVariablesPage::OnInitDialog()
{
    const bool result = PublishPage::OnInitDialog();
    for (int i = 0; i < 6; ++i)
    {
        const int state = GetPublisher().controlVariables[i];
        CheckItem(FirstCheck + i, state != 0);
        // State 2 is shown checked and locked, 1 checked and 0 unchecked.
        EnableItem(FirstCheck + i, state != 2);
    }
    return result;
}

bool PublishVariablesPage::OnKillActive()
{
    for (int i = 0; i < 6; ++i)
        if (GetPublisher().controlVariables[i] != 2)
            GetPublisher().controlVariables[i] = IsItemChecked(FirstCheck + i) ? 1 : 0;
    return true;
}
