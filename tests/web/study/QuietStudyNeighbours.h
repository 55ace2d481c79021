#pragma once

#include "core/Service.h"
#include "core/text/String.h"
#include "forms/question/QuestionObjectServices.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "study/StudyServices.h"
#include "study/StudyShellValues.h"

#include <vector>

// What a served study asks of the desktop when there is none: no lock, no
// recalculation, no office setting, no language attributes, nothing shown.
class QuietShellValues : public StudyShellValues
{
public:
    int GetSurveyOpenMode() const override { return 0; }
    bool IsRecomputeAsked() const override { return false; }
    void ClearRecomputeAsked() override {}
    String GetOfficeSetting() const override { return String(); }
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String&) const override { return XMLAttributes(); }
    void ShowSheet(Study&, Sheet&) override {}
};

// No pictogram set is installed.
class NoPictograms : public PictogramSets
{
public:
    std::vector<String> FindPictogramSet(const String&) const override { return {}; }
};

// The neighbours a served study's pages reach, installed while it lives: no
// pictograms, a quiet desktop, the drawn objects' roles and the sheets' parts.
struct InstalledPageNeighbours
{
    NoPictograms pictograms;
    ScopedService<PictogramSets> installedPictograms{&pictograms};
    QuietShellValues shell;
    ScopedService<StudyShellValues> installedShell{&shell};
    DrawnObjectRoles roles;
    ScopedService<SheetObjectRoles> installedRoles{&roles};
    SheetPartsFactory parts;
    ScopedService<StudyPartsFactory> installedParts{&parts};
};
