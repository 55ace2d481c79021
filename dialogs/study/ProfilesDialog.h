#pragma once

#include "ui/window/DialogBases.h"

#include <memory>
#include <vector>

class Profile;
class Study;

// "Gestionnaire de strates": the study's profiles (its strata) edited on
// copies, with the choice of the current one. OK hands the copies over to
// the study; Cancel leaves the study as it was.
class ProfilesDialog : public Dialog
{
public:
    explicit ProfilesDialog(Study& study);
    ~ProfilesDialog() override;

    const std::vector<std::unique_ptr<Profile>>& GetCopies() const { return copies; }
    // The chosen current profile among the copies; null for the whole sample.
    Profile* GetChosen() const { return chosen; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    // The profile dialog on one copy; true on OK (tests answer it).
    virtual bool EditProfile(Profile& profile);

private:
    void FillLines(int select);
    void UpdateButtons();
    int SelectedLine() const;
    void OnNew();
    void OnDelete();
    void OnModify();
    void OnApplyChoice();

    Study& study;
    std::vector<std::unique_ptr<Profile>> copies;
    Profile* chosen = nullptr;
};
