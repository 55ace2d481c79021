#pragma once

#include "dialogs/objects/ObjectPropertyPages.h"

class ExternObject;

// The "Contenu" page of external objects: the library of the object, typed
// or chosen in the Modules folder ("..."), whether the object shows its
// description, and its "Paramètres" button, which lets the library edit the
// object's options. The library typed here is the user's choice, so it is approved.
class ExternObjectPage : public ObjectFieldsPage
{
public:
    static constexpr int LibraryId = 120;
    static constexpr int ParametersId = 121;
    static constexpr int ChooseLibraryId = 122;
    // "Description": the field of property 18.
    static constexpr int DescriptionId = ObjectFieldBaseId + 18;

    ExternObjectPage(ObjectProperties& owner, const String& caption);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    ExternObject* FindTarget() const;
    // Takes the typed library into the object; false without an object.
    bool TakeLibrary();
    void EditParameters();
    void ChooseLibrary();
};
