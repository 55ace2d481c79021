#pragma once

// What the survey document asks of the subsystems above it when the
// questionnaire or the answers change: the tabulation engine's counts, the
// questionnaire designer's references and derived results, the spreadsheet
// entry's held answers, saving the questionnaire. Each program installs the
// subsystems it has; with none installed there is nothing to bring up to date.
namespace quorin
{

struct SurveyDocument;

class DocumentHooks
{
public:
    virtual ~DocumentHooks() = default;
    // The per-question counts of the tabulation engine no longer hold.
    virtual void ClearEngineCounts() = 0;
    // Questions moved or were added: the designer brings its references up to date.
    virtual void UpdateQuestionReferences() = 0;
    // The designer's derived results are out of date; it rebuilds its groups.
    virtual void RefreshDesignerState() = 0;
    // The spreadsheet entry drops what it holds before the answers are reread.
    virtual void ReleaseSpreadsheetEntry() = 0;
    // Saves the questionnaire of the open survey.
    virtual void SaveSurvey() = 0;
    // The open questionnaire file is a question library.
    virtual bool IsQuestionLibraryOpen() = 0;

    // For removing the analyses of a survey (ClearAnalyses): the tabulation
    // engine forgets its history of analyses, its cross tables and its
    // statistical-test settings. Nothing to forget while it has none.
    virtual void ClearAnalysisHistory() {}

    // For recomputing the computed variables (UpdateComputedVariables): runs
    // a companion action of the program (104 closes the survey, has the
    // companion library recompute its computed variables and reopens it);
    // 1 when it ran. Without the companion actions nothing runs.
    virtual int RunCompanionAction(int /*action*/) { return 0; }

    // Opens the designer's questionnaire view, or gives it the focus (after
    // the translations command has reopened the survey). Nothing to open
    // while the program has no designer.
    virtual void OpenQuestionnaireView() {}

    // Before the observations of an opened survey are prepared: clears the
    // closed answers its questionnaire no longer admits (the data tools'
    // rectification). Nothing is rectified while the program has no data tools.
    virtual void RectifyAnswers(SurveyDocument& /*doc*/) {}

    // After the survey was closed: the subsystems above drop what they read
    // of it (the compound tables). Nothing while they hold nothing.
    virtual void SurveyClosed() {}
};

// The installed hooks, or null.
DocumentHooks* FindDocumentHooks();

} // namespace quorin
