/*
 * Shows a list of object properties as plain controls and writes back those the user changed.
 * LoadFromObjects fills each control from its property and keeps the text read back from it;
 * ApplyToObjects reads the controls again through the same ReadControl and writes where the text
 * differs. The two lists, fields and loaded, go by the same index.
 */
#include "dialogs/objects/ObjectPropertyPages.h"

#include "core/text/Variant.h"
#include "ui/window/ControlFunctions.h"

#include <utility>

namespace {

// The profile modes of result cards, in value order.
const char* const ObjectProfileModes[] = {"Combiner le profil avec la strate/profil de vue",
                                          "Appliquer le profil sans tenir compte de la strate/profil de vue",
                                          "Calculer toujours sur l'échantillon total"};

} // namespace

ObjectFieldsPage::ObjectFieldsPage(ObjectProperties& owner, const char* templateName, const String& caption,
                                   std::vector<Field> fields)
    : ObjectPage(owner, templateName), fields(std::move(fields))
{
    SetTitle(caption.GetText());
}

void ObjectFieldsPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Loading runs again when the scope changes, so the old texts go first to keep both lists in
    // step.
    loaded.clear();
    for (const Field& field : fields)
    {
        // Property 14, for example, is shown by control 114.
        const int id = ObjectFieldBaseId + field.number;
        const Variant value = ReadProperty(kind, field.number, defaultStyle, selectionOnly);
        switch (field.type)
        {
        case FieldType::Check:
            SetCheck(id, value);
            break;
        case FieldType::Text:
        case FieldType::Number:
            SetText(id, value);
            break;
        case FieldType::Choice:
        {
            Strings modes;
            for (const char* mode : ObjectProfileModes)
                modes.AddString(Literal(mode));
            // The list is filled before the index is set, as an index needs its entry to exist.
            FillComboBox(GetItem(id).GetHandle(), modes);
            SetComboIndex(id, value);
            break;
        }
        }
        // Taken from the control, not from the property, so that a value the control shows
        // differently does not count as a change.
        loaded.push_back(ReadControl(field).ToString());
    }
}

Variant ObjectFieldsPage::ReadControl(const Field& field) const
{
    const int id = ObjectFieldBaseId + field.number;
    switch (field.type)
    {
    case FieldType::Check:
        return GetCheck(id);
    case FieldType::Choice:
        return GetComboIndex(id);
    case FieldType::Number:
    {
        const Variant text = GetText(id);
        // An emptied number box gives an empty value, which ApplyToObjects skips: clearing the box
        // leaves the property as it was.
        return text.IsEmpty() || text.ToString().IsEmpty() ? Variant() : Variant(text.ToInt());
    }
    case FieldType::Text:
        break;
    }
    return GetText(id);
}

bool ObjectFieldsPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // The second bound covers a page that was never loaded: it has nothing to compare with and
    // writes nothing.
    for (std::size_t i = 0; i < fields.size() && i < loaded.size(); ++i)
    {
        const Variant value = ReadControl(fields[i]);
        // An indeterminate control, or one left as it was, writes nothing.
        if (value.IsEmpty() || value.ToString().Equals(loaded[i], true))
            continue;
        WriteProperty(kind, fields[i].number, value, defaultStyle, selectionOnly);
    }
    return true;
}
