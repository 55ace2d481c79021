#pragma once

#include "core/text/String.h"

// The wizards and dialogs that the document's commands show, which the
// dialogs layer builds above the study. That layer installs its
// implementation as Service<DocumentDialogs> at start-up (tests install a
// double).
class Profile;
class QuorinBasicVariables;
class Sheet;
class Study;

// The pages of the new-view wizard, in this order when present.
struct NewViewWizardPages
{
    bool sheetType = false;
    bool graphStyle = false;
    bool sheetTest = false;
    bool boardMode = false;
    bool boardStyle = false;
    // Told to the board mode page: the study has exactly one sheet now.
    bool onlySheet = false;
    // The graph pages run alone on a sheet that is already a relations
    // graph (the view's command), not inside the new-view wizard.
    bool fromViewCommand = false;
};

// The choice of the computation wizard's selection page that runs a
// computation on the records.
constexpr int ComputationChoiceRunOnRecords = 6;

class DocumentDialogs
{
public:
    virtual ~DocumentDialogs() = default;

    // Wizards on a new sheet: true when they end with "finish".
    virtual bool RunNewViewWizard(Study& study, Sheet& sheet, const NewViewWizardPages& pages) = 0;
    virtual bool RunNewFormWizard(Study& study, Sheet& sheet) = 0;
    // The computation wizard (selection, source, results and question pages)
    // on the study's table; true on "finish", with the selection page's choice.
    virtual bool RunComputationWizard(Study& study, QuorinBasicVariables& table, int& choice) = 0;
    // The computation of the wizard's source run on every record that the
    // table's samples and the current sample accept.
    virtual void RunRecordComputation(Study& study, QuorinBasicVariables& table) = 0;
    // The profile dialog (32844 "Profil") on the survey; true for OK.
    virtual bool EditProfile(Study& study, Profile& profile) = 0;
    // The screen forms' compact profile dialog (32847) on a new rule for the
    // key question named; a name the survey does not know is left in the
    // full dialog (32846) to be completed. True for OK.
    virtual bool EditKeyQuestionProfile(Study& study, Profile& profile, const String& question) = 0;
    virtual void ShowTip(const char* key) = 0;

    virtual void ShowReports(Study& study) = 0;
    virtual void ShowDownload(Study& study) = 0;
    virtual void ShowProfiles(Study& study) = 0;
    // The database property sheet on its tables page (0) or list-of-values page (1).
    virtual void ShowDatabaseProperties(Study& study, int page, bool editable) = 0;
    virtual void ShowDatabaseRelations(Study& study) = 0;
    virtual void ShowReplaceAnswers(Study& study) = 0;
    virtual void ShowSheets(Study& study, bool forms) = 0;
    // The options property sheet opened on that page (33151 "Nombres", 33154 "Seuils").
    virtual void ShowSetupProperties(Study& study, int page) = 0;
};
