#pragma once

#include "study/document/DocumentDialogs.h"

class Setup;
class Sheet;
class Study;

// The new-view wizard on a new sheet, with the pages the document asks for:
// the kind of view, the construction mode and content of a dashboard, the
// name of the view, or the variables, aim and thresholds of a relations
// graph. True when finished.
class NewViewWizard
{
public:
    // setup: the program's settings, for the variables lists and the options
    // sheet of the thresholds page's "...".
    NewViewWizard(Study& study, Sheet& sheet, const NewViewWizardPages& pages, Setup& setup);
    virtual ~NewViewWizard() = default;

    bool Run();

    // Remembered for the run: the kind chosen last (1 dashboard, 2 graph) and
    // whether a dashboard is built automatically.
    static int& RememberedKind();
    static bool& AutomaticConstruction();

protected:
    // The modal run of the assembled wizard (tests drive it).
    virtual int RunWizard(class PropSheet& wizard);

private:
    Study& study;
    Sheet& sheet;
    NewViewWizardPages pages;
    Setup& setup;
};
