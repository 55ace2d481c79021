#pragma once

#include "study/document/DocumentDialogs.h"

class Setup;

// The dialogs of the study document's commands. Those whose dialogs are not
// built yet say so in a message instead of doing nothing.
class StudyDocumentDialogs : public DocumentDialogs
{
public:
    explicit StudyDocumentDialogs(Setup& setup) : setup(setup) {}

    bool RunNewViewWizard(Study& study, Sheet& sheet, const NewViewWizardPages& pages) override;
    bool RunNewFormWizard(Study& study, Sheet& sheet) override;
    bool RunComputationWizard(Study& study, QuorinBasicVariables& table, int& choice) override;
    void RunRecordComputation(Study& study, QuorinBasicVariables& table) override;
    bool EditProfile(Study& study, Profile& profile) override;
    bool EditKeyQuestionProfile(Study& study, Profile& profile, const String& question) override;
    void ShowTip(const char* key) override;

    void ShowReports(Study& study) override;
    void ShowDownload(Study& study) override;
    void ShowProfiles(Study& study) override;
    void ShowDatabaseProperties(Study& study, int page, bool editable) override;
    void ShowDatabaseRelations(Study& study) override;
    void ShowReplaceAnswers(Study& study) override;
    void ShowSheets(Study& study, bool forms) override;
    void ShowSetupProperties(Study& study, int page) override;

private:
    Setup& setup;
};

// The message of a dialog that this version does not offer yet.
void ShowDialogNotAvailable(const char* dialogTitle);

// The full data access (level 2): answers may be replaced, not only
// completed. It holds when stage 1 or 4 may be entered or data is not shared.
bool HasFullDataAccess(const Setup& setup);
