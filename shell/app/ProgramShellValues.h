#pragma once

#include "study/StudyShellValues.h"

class Setup;
struct ProgramValues;

// The program-wide values the study files read, from the start-up values of
// the desktop road: the survey lock of the run and the "recalcul" request.
class ProgramShellValues : public StudyShellValues
{
public:
    ProgramShellValues(const Setup& setup, ProgramValues& values) : setup(setup), values(values) {}

    int GetSurveyOpenMode() const override;
    bool IsRecomputeAsked() const override;
    void ClearRecomputeAsked() override;
    String GetOfficeSetting() const override;
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String& code) const override;
    // In the sheet's window, made when it has none.
    void ShowSheet(Study&, Sheet& sheet) override;
    void ShowStartSheet(Study& study) override;

private:
    const Setup& setup;
    ProgramValues& values;
};
