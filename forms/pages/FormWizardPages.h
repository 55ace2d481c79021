#pragma once

#include "forms/pages/SheetStylePage.h"
#include "ui/draw/Font.h"

// The two pages of the new-form wizard. FormTypePage chooses what the form
// is for, which fixes the sheet's kind and name; FormStylePage chooses the
// style and the questions placed on it.
class FormTypePage : public PropPage
{
public:
    explicit FormTypePage(Sheet& sheet);

    bool OnSetActive() override;
    int OnWizardNext() override;

    // The choice of the last wizard of the run (a button id, 3 to 7; 3 at first).
    static int GetLastChoice();
    static void ResetLastChoice();

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void RememberChoice();

    Sheet& sheet;
    Font buttonFont;
};

class FormStylePage : public SheetStylePage
{
public:
    FormStylePage(Sheet& sheet, const Setup& setup);

    bool OnSetActive() override;
    bool OnWizardFinish() override;

protected:
    bool OnInitDialog() override;
    // "Page..." opens the sheet's property dialog on its page settings.
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void StoreChecks();
};
