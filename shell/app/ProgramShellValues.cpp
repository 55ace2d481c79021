/*
 * Serves the study files from two references held for its whole life: the run's ProgramValues,
 * which it reads and in one case changes, and the Setup, which it only reads. Both objects must
 * outlive it. Showing sheets is left to the window functions.
 */
#include "shell/app/ProgramShellValues.h"

#include "shell/app/ProgramValues.h"
#include "shell/settings/Setup.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"

int ProgramShellValues::GetSurveyOpenMode() const { return values.dataLockMode; }

bool ProgramShellValues::IsRecomputeAsked() const { return values.recalculateOnOpen; }

void ProgramShellValues::ClearRecomputeAsked() { values.recalculateOnOpen = false; }

String ProgramShellValues::GetOfficeSetting() const { return setup.GetSetting("MiseAuPoint", "Office"); }

XMLAttributes ProgramShellValues::GetLanguageAttributes(const String& code) const
{
    XMLAttributes attributes;
    const LangParams* row = setup.FindLanguage(code);
    // An unknown code gives an empty attribute set.
    if (!row)
        return attributes;
    attributes.AddString("lang2", row->resourceCode);
    attributes.AddString("charset1", row->codePage);
    attributes.AddInt("charset2", row->charset);
    static const char* const ProgramShellNameAttributes[] = {"fr", "en", "de", "po", "es"};
    // Names are matched to attributes by position: two names give fr and en, and a sixth is
    // ignored.
    for (std::size_t i = 0; i < row->names.size() && i < 5; i++)
        attributes.AddString(ProgramShellNameAttributes[i], row->names[i]);
    return attributes;
}

void ProgramShellValues::ShowSheet(Study&, Sheet& sheet)
{
    (void)::ShowSheet(&sheet);
}

void ProgramShellValues::ShowStartSheet(Study& study) { (void)View::ShowStartSheet(study); }
