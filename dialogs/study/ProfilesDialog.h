#pragma once

#include "core/draw/DrawingDescriptions.h"
#include "ui/controls/ListBoxToolTip.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

#include <memory>
#include <vector>

class DC;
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
    const ListBoxToolTip& GetStrataList() const { return list; }
    // One line of the list: the description in bold over the first 40 % of
    // the width, then, for a stratum, its rule.
    void DrawEntry(DC& dc, const platform::Rect& rect, int line, bool selected);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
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
    ListBoxToolTip list;
    Font boldFont{String("MS Sans Serif"), 8, FontStyleBold};
    Font regularFont{String("MS Sans Serif"), 8, 0};
};
