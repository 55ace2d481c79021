#pragma once

#include "core/text/Strings.h"
#include "web/publish/wizard/PublishWizard.h"

// "Sécurité": the access level of each right with its password, and how
// respondents are identified (a file of identifiers, an outside directory or
// a panel) with the identification variable.
class PublishSecurityPage : public PublishPage
{
public:
    explicit PublishSecurityPage(PublishWizard& wizard);

    enum Control
    {
        InputCombo = 3,
        InputPassword = 4,
        ResultsCombo = 6,
        ResultsPassword = 7,
        TablesCombo = 9,
        TablesPassword = 10,
        IdentifiersFileEdit = 11,
        IdentifiersFileButton = 12,
        DirectoryUrlEdit = 13,
        DirectoryNote = 14,
        PanelAccountLabel = 15,
        PanelAccountEdit = 16,
        PanelStudyLabel = 17,
        PanelStudyEdit = 18,
        IdentifiersCheck = 19,
        IdentifiersCombo = 20,
        IdentFormsButton = 22,
        VariableCheck = 23,
        VariableCombo = 24,
        SingleAnswerCheck = 25,
    };

    // The study's rights in the order of the page's three rows.
    static constexpr int RightLevels[3] = {0, 2, 3};

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    void UpdateControls();
    void StoreRights();
    void StoreIdentification();

    Strings textVariables;
};
