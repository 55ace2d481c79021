#pragma once

#include "ui/window/DialogBases.h"

class Sheet;
class Study;

// "Action après l'enregistrement": what a form does after an observation is
// saved. The action itself is written into the sheet as soon as it changes;
// OK writes the fields of the chosen action.
class FormLinkDialog : public Dialog
{
public:
    FormLinkDialog(Study& study, Sheet& sheet);

    // The action an item of the list stands for, -1 for none; and back (a
    // stored 6 shows as item 5, -1 and unknown actions as none).
    static int ActionOfItem(int item);
    static int ItemOfAction(int action);

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnOK() override;

private:
    void LoadFields();
    void UpdateAction(bool fromList);
    void UpdateVisibility();
    void OnBrowse();

    Study& study;
    Sheet& sheet;
};

// The name of a link action as the Internet page's summary shows it.
String FormLinkActionText(int action);
