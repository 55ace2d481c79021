#pragma once

#include "dialogs/objects/ObjectPropertyPages.h"

class ExternObject;

// The "Calcul" page of external objects: the library of the object and its
// "Paramètres" button, which lets the library edit the object's options.
// The library typed here is the user's choice, so it is approved.
class ExternObjectPage : public ObjectFieldsPage
{
public:
    static constexpr int LibraryId = 120;
    static constexpr int ParametersId = 121;

    ExternObjectPage(const String& caption, Sheet& sheet, bool selectedOnly);

protected:
    bool OnInitDialog() override;
    bool OnApply() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    ExternObject* FindTarget() const;
    // Takes the typed library into the object; false without an object.
    bool TakeLibrary();
    void EditParameters();

    Sheet& shownSheet;
    bool onSelection;
};
