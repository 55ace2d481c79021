#pragma once

#include "study/StudyDialogs.h"

// The study's own dialogs of the desktop program: the survey password, the
// work-stage chooser and the opening of a study's survey from its
// questionnaire file.
class StudyOwnDialogs : public StudyDialogs
{
public:
    bool AskSurveyPassword(const String& studyName, Survey& survey) override;
    // A study that is no document (no stages to enter) is not shown: false.
    bool ShowStageDialog(Study& study) override;
    bool RunImportWizard(DBase& database, const DBase* previous, bool newSourceChoice,
                         bool saveQuestionnaire, bool newStudy) override;
    std::unique_ptr<DBase> ChooseImportSource() override;
};

// Installs them as Service<StudyDialogs> for the program's run.
void InstallStudyOwnDialogs();
