#pragma once

#include "core/text/String.h"

#include <memory>

class DBase;
class Study;
class Survey;

// The study's own dialogs, which the dialogs layer builds above it. That
// layer installs its implementation as Service<StudyDialogs> at start-up
// (tests install a double).
class StudyDialogs
{
public:
    virtual ~StudyDialogs() = default;

    // The survey's password dialog, titled with the study's name; true only
    // when the user confirmed with the survey's password
    // (Survey::CheckPassword), false when cancelled or refused.
    virtual bool AskSurveyPassword(const String& studyName, Survey& survey) = 0;
    // The stage dialog of an opened or new study; true for OK.
    virtual bool ShowStageDialog(Study& study) = 0;

    // The import wizard on a database: loads its survey from the
    // questionnaire path or its data source. With newSourceChoice it may
    // offer another source when loading fails, with saveQuestionnaire it
    // saves an imported survey as a questionnaire file. A new study's import
    // (newStudy) is the one that the start option "a" makes silent. False when
    // cancelled or not loadable (the wizard has said why).
    virtual bool RunImportWizard(DBase& database, const DBase* previous, bool newSourceChoice,
                                 bool saveQuestionnaire, bool newStudy) = 0;
    // The source of a new study chosen by the user: a database on it, or null.
    virtual std::unique_ptr<DBase> ChooseImportSource() = 0;
};

// The survey's password asked when it has one; true when none is needed or
// the right one was given.
bool CheckSurveyPassword(const String& studyName, Survey& survey);
