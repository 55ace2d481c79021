#pragma once

#include "shell/app/DesktopServices.h"

class Setup;

// The start screen, the about box and the tips of the desktop program.
class StudyStartDialogs : public StartDialogs
{
public:
    explicit StudyStartDialogs(Setup& setup) : setup(setup) {}

    int ShowStartScreen(bool offerTips, String& path) override;
    void ShowAbout() override;
    void ShowTips() override;
    void ShowTipsAtStartup() override;

private:
    Setup& setup;
};
