#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "study/profiles/Profile.h"

// The visibility condition every object carries (properties 3, in force, and
// 4, the condition): the object shows only for the records that meet it.
// Visibility is never part of a style: in style mode the controls are hidden
// and nothing is written.
class ObjectVisibilityPage : public ObjectPage
{
public:
    static constexpr int ConditionalId = 3;
    static constexpr int DescriptionId = 4;
    static constexpr int ModifyId = 5;

    ObjectVisibilityPage(ObjectProperties& owner, const char* templateName);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    const Profile& GetWorkingProfile() const { return working; }
    Profile& GetWorkingProfile() { return working; }

protected:
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    // Shows the description and "Modifier" only while the box is ticked.
    void RefreshVisibility();
    void ShowVisibilityDescription();

private:
    void EditVisibility();

    Profile working;
};
