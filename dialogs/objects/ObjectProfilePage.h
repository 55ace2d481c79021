#pragma once

#include "core/text/Variant.h"
#include "dialogs/objects/ObjectPage.h"
#include "study/profiles/Profile.h"

// The computation profile of result objects (properties 14 in force, 15 the
// name in the current language, 16 the condition, 17 the mode): the subset of
// observations the object is computed on. Never part of a style.
class ObjectProfilePage : public ObjectPage
{
public:
    static constexpr int ActiveId = 3;
    static constexpr int NameId = 4;
    static constexpr int DescriptionId = 5;
    static constexpr int ModifyId = 6;
    static constexpr int ModeId = 7;

    ObjectProfilePage(ObjectProperties& owner, const char* templateName);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    const Profile& GetWorkingProfile() const { return working; }
    Profile& GetWorkingProfile() { return working; }
    const Variant& GetWorkingMode() const { return mode; }

protected:
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    void RefreshProfile();
    // The description, after "Absolu : " when asked and the mode is not 0.
    void ShowProfileDescription(bool withMode);

private:
    void EditProfile();
    void EditMode();

    Profile working;
    Variant mode;
};

// The "Calcul" page of external objects ("Limiter au profil :").
class ExternRulesPage : public ObjectProfilePage
{
public:
    explicit ExternRulesPage(ObjectProperties& owner);
};

// The "Calcul" page of tree nodes ("Profil du noeud :").
class NodeRulesPage : public ObjectProfilePage
{
public:
    explicit NodeRulesPage(ObjectProperties& owner);
};
