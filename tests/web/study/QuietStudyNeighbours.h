#pragma once

#include "core/text/String.h"
#include "forms/question/QuestionObjectServices.h"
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
