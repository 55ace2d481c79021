#pragma once

#include "study/document/DocumentDialogs.h"

#include <string>
#include <vector>

// The study dialogs of the pages' tests: records the tips and the options
// pages asked for; every other dialog is out of the tests' way.
class DocumentDialogsRecorder : public DocumentDialogs
{
public:
    bool RunNewViewWizard(Study&, Sheet&, const NewViewWizardPages&) override { return false; }
    bool RunNewFormWizard(Study&, Sheet&) override { return false; }
    bool RunComputationWizard(Study&, QuorinBasicVariables&, int&) override { return false; }
    void RunRecordComputation(Study&, QuorinBasicVariables&) override {}
    bool EditProfile(Study&, Profile&) override { return false; }
    bool EditKeyQuestionProfile(Study&, Profile&, const String&) override { return false; }
    void ShowTip(const char* key) override { tips.push_back(key); }
    void ShowReports(Study&) override {}
    void ShowDownload(Study&) override {}
    void ShowProfiles(Study&) override {}
    void ShowDatabaseProperties(Study&, int, bool) override {}
    void ShowDatabaseRelations(Study&) override {}
    void ShowReplaceAnswers(Study&) override {}
    void ShowSheets(Study&, bool) override {}
    void ShowSetupProperties(Study&, int page) override { setupPages.push_back(page); }

    std::vector<std::string> tips;
    std::vector<int> setupPages;
};
