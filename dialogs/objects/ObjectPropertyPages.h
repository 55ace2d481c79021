#pragma once

#include "core/text/String.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Sheet;

// One page of an object property sheet: controls bound to object property
// numbers (control id = ObjectFieldBaseId + number). It loads the common value
// of the objects concerned when it is made (an empty value, where they
// disagree, shows as indeterminate) and on OK writes back only what the user
// changed.
class ObjectFieldsPage : public PropPage
{
public:
    enum class FieldType
    {
        Check, // a three-state box: 0, 1 or indeterminate
        Text,  // "###" where the objects disagree
        Number,
        Choice // a drop-down list of 0-based values
    };
    struct Field
    {
        int number;
        FieldType type;
    };

    static constexpr int ObjectFieldBaseId = 100;

    ObjectFieldsPage(const char* templateName, const String& caption, Sheet& sheet, unsigned kind,
                     bool selectedOnly, std::vector<Field> fields);

    // Whether OK wrote at least one property.
    bool HasChanged() const { return changed; }
    // Whether the page edits the profile of result cards.
    bool EditsProfile() const;

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    String ReadControl(const Field& field) const;

    Sheet& sheet;
    unsigned kind;
    bool selectedOnly;
    std::vector<Field> fields;
    // What each control showed once loaded, to write back only what changed.
    std::vector<String> loaded;
    bool changed = false;
};
