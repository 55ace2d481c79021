#pragma once

#include "forms/pages/FormPage.h"

#include <memory>
#include <vector>

class Profile;

// "Contraintes": the form's integrity constraints, each a profile whose name
// is the message given when an observation meets its condition. The page
// edits copies of them; Apply gives the sheet copies of its own and keeps
// them, so a second Apply (or OK after Apply) gives the same list, and
// Cancel leaves the sheet's list as it was.
class FormConstraintsPage : public FormPage
{
public:
    explicit FormConstraintsPage(Sheet& sheet);
    ~FormConstraintsPage() override;

    bool OnApply() override;
    const std::vector<std::unique_ptr<Profile>>& GetConstraints() const { return constraints; }

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void FillList(int select);
    void OnSelectionRule();
    void OnNew();
    void OnDelete();
    void OnModify();
    void OnMessageChange();
    String DescribeConstraint(const Profile& constraint) const;

    std::vector<std::unique_ptr<Profile>> constraints;
    Profile* current = nullptr;
};
