#pragma once

#include "core/text/String.h"
#include "core/text/Variant.h"
#include "ui/window/DialogBases.h"

class Object;
class ObjectProperties;
class SelectColor;
class Sheet;
class Study;
class Survey;

// One page of an object property sheet. Pages never hold objects: they read
// and write properties by number over the sheet's scope, an empty Variant
// standing for a value the objects disagree on (shown indeterminate, never
// written back). A page loads itself when the framework first makes it.
class ObjectPage : public PropPage
{
public:
    static constexpr const char* IndeterminateText = "###";

    ObjectPage(ObjectProperties& owner, const char* templateName);
    using Window::GetText;
    using Window::SetText;

    // Writes the page's controls to the scope; false refuses (the page has
    // told why) and keeps the sheet open.
    virtual bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly);
    // Fills the page's controls from the scope.
    virtual void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) = 0;

    ObjectProperties& GetOwner() const { return owner; }
    Sheet& GetObjectSheet() const { return sheet; }
    Study* GetStudy() const { return study; }
    Survey* GetSurvey() const { return survey; }

    // Value accessors: controls to a Variant for the sheet's property writer.
    Variant GetCheck(int check) const;
    Variant GetCheckCombo(int check, int combo) const;
    Variant GetCheckedText(int check, int edit) const;
    Variant GetCheckedTextOrZero(int check, int edit) const;
    Variant GetCheckAndText(int check, int edit) const;
    Variant GetCheckTwoCombos(int check, int first, int second) const;
    Variant GetComboIndex(int combo) const;
    Variant GetRadioIndex(int first, int last) const;
    Variant GetText(int edit) const;
    // A picker left on no colour reads as the empty Variant (nothing written).
    static Variant GetColor(const SelectColor& picker);
    // And a Variant read from the scope into controls.
    void SetCheck(int check, const Variant& value) const;
    void SetCheckCombo(int check, int combo, const Variant& value) const;
    void SetCheckNumber(int check, int edit, const Variant& value) const;
    void SetCheckNumberDefault(int check, int edit, const Variant& value, int defaultValue) const;
    void SetCheckText(int check, int edit, const Variant& value) const;
    void SetCheckTwoCombos(int check, int first, int second, const Variant& value) const;
    void SetComboIndex(int combo, const Variant& value) const;
    void SetRadioIndex(int first, int last, const Variant& value) const;
    void SetText(int edit, const Variant& value) const;
    static void SetColor(SelectColor& picker, const Variant& value);

    // The scope's value of a property, and the write of one (empty: nothing).
    Variant ReadProperty(unsigned kind, int number, bool defaultStyle, bool selectionOnly) const;
    void WriteProperty(unsigned kind, int number, const Variant& value, bool defaultStyle,
                       bool selectionOnly) const;
    // The one object of the kinds in the scope; null in style mode and when there are none or several.
    Object* SingleObject(unsigned kinds, bool defaultStyle, bool selectionOnly) const;

    // Whether the page wrote a property, and one of the profile (14 to 17).
    bool HasWritten() const { return written; }
    bool HasWrittenProfile() const { return profileWritten; }
    // For pages that change an object's own fields rather than a property.
    void NoteDirectChange() const { written = true; }

    // Called for every made page on OK: applies the scope, and the kind's
    // default-style object too when the settings ask for it.
    bool OnApply() override;

protected:
    // The framework's initialisation, PrepareControls, then the load of the current scope.
    bool OnInitDialog() override;
    // Fills the page's lists and binds its pickers before the first load.
    virtual void PrepareControls() {}

private:
    ObjectProperties& owner;
    Sheet& sheet;
    Study* study;
    Survey* survey;
    mutable bool written = false;
    mutable bool profileWritten = false;
};
