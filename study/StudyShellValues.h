#pragma once

#include "core/text/String.h"
#include "core/xml/XMLAttributes.h"

// The application shell's program-wide values that the study files and the
// document read or change. The shell installs its implementation as
// Service<StudyShellValues> at start-up (tests install a double).
class Sheet;
class Study;

class StudyShellValues
{
public:
    virtual ~StudyShellValues() = default;

    // 2 exclusive, 1 shared, 0 none: the lock a survey is opened with.
    virtual int GetSurveyOpenMode() const = 0;
    // The start-up flag "recalcul": recompute every study opened or created.
    virtual bool IsRecomputeAsked() const = 0;
    virtual void ClearRecomputeAsked() = 0;
    // "Office" of "MiseAuPoint": one '0' or '1' per export kind.
    virtual String GetOfficeSetting() const = 0;
    // Turns the editing tools on for every open study.
    virtual void EnableEditing() = 0;
    // The program's description of one language of its list, as the study
    // server sends it: "lang2", "charset1", "charset2" and its names.
    virtual XMLAttributes GetLanguageAttributes(const String& code) const = 0;
    // Opens or brings forward the sheet's view and makes it the main
    // window's current sheet.
    virtual void ShowSheet(Study& study, Sheet& sheet) = 0;
    // The sheet an opened study shows first (the program's view picks it
    // and opens its window); without a view, the start sheet through ShowSheet.
    virtual void ShowStartSheet(Study& study);
};
