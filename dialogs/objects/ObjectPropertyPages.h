#pragma once

#include "core/text/String.h"
#include "dialogs/objects/ObjectPage.h"

#include <vector>

// A page whose controls stand each for one object property (control id =
// ObjectFieldBaseId + number), for the tabs whose own page is still to come.
// It writes back only what the user changed.
class ObjectFieldsPage : public ObjectPage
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

    ObjectFieldsPage(ObjectProperties& owner, const char* templateName, const String& caption,
                     std::vector<Field> fields);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

private:
    Variant ReadControl(const Field& field) const;

    std::vector<Field> fields;
    // What each control showed once loaded, to write back only what changed.
    std::vector<String> loaded;
};
