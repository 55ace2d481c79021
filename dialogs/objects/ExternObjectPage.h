#pragma once

#include "dialogs/objects/ObjectPage.h"

class ExternObject;

// The "Contenu" page of external objects: the library of the object, typed
// or chosen in the Modules folder ("..."), whether the object shows its
// description, and its "Paramètres" button, which lets the library edit the
// object's options. The library typed here is the user's choice, so it is approved.
// Everything but the style's description acts on ONE external object: the page
// is disabled when the scope holds none or several.
class ExternObjectPage : public ObjectPage
{
public:
    static constexpr int LibraryLabelId = 3;
    static constexpr int LibraryId = 4;
    static constexpr int ChooseLibraryId = 5;
    // "Description": property 18.
    static constexpr int DescriptionId = 6;
    static constexpr int ParametersId = 7;

    ExternObjectPage(ObjectProperties& owner, const String& caption);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    bool OnTimer(platform::UINT_PTR id) override;

private:
    ExternObject* FindTarget() const;
    // Takes the typed library into the object; false without an object.
    bool TakeLibrary();
    void EditParameters();
    void ChooseLibrary();

    // Set while the timer of a new object's first opening runs.
    bool parametersPending = false;
};
