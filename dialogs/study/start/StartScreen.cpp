/*
 * Runs the start screen, the about box and the tips as modal dialogs that live only for one call.
 * The start screen's options come from the program values, the running application and the tips
 * setting; its result code goes back to the caller, and the chosen path is filled in only for a
 * recent study.
 */
#include "dialogs/study/start/StartScreen.h"

#include "core/ServerMode.h"
#include "dialogs/study/start/AboutDialog.h"
#include "dialogs/study/start/TipsDialog.h"
#include "shell/app/ProgramValues.h"
#include "shell/app/WinApp.h"

int StudyStartDialogs::ShowStartScreen(bool offerTips, String& path)
{
    AboutDialog::Options options;
    const ProgramValues& values = GetProgramValues();
    const WinApp* app = WinApp::Current();
    if (app != nullptr)
        options.recentStudies = app->recentStudies.Get();
    const bool reader = values.readerMode || (app != nullptr && app->readerMode);
    options.offerNewStudy = !values.interviewMode && !reader;
    options.offerTips = offerTips;
    // Lives until the function returns, since its destructor is what writes the tips setting,
    // including the flag taken from the closed dialog below.
    TipsDialog tips(setup);
    options.tipsAtStartup = tips.ShowsAtStartup();
    AboutDialog dialog(options);
    const int result = static_cast<int>(dialog.DoModal(nullptr));
    if (offerTips)
        tips.SetShowsAtStartup(dialog.GetTipsAtStartup());
    if (result == OpenRecent)
        path = dialog.GetChosenStudy();
    // A dialog that could not be made is no choice.
    return result >= Closed && result <= OpenRecent ? result : Closed;
}

void StudyStartDialogs::ShowAbout()
{
    AboutDialog::Options options;
    options.startMode = false;
    AboutDialog dialog(options);
    (void)dialog.DoModal(nullptr);
}

void StudyStartDialogs::ShowTips()
{
    TipsDialog tips(setup);
    tips.Show();
}

void StudyStartDialogs::ShowTipsAtStartup()
{
    if (IsServerMode())
        return;
    TipsDialog tips(setup);
    tips.ShowAtStartup();
}
