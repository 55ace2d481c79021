#include "dialogs/objects/ObjectPropertyPages.h"

#include "core/text/Variant.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "ui/window/ControlFunctions.h"

#include <utility>

namespace {

constexpr const char* IndeterminateFieldText = "###";

// The profile modes of result cards, in value order.
const char* const ObjectProfileModes[] = {"Combiner le profil avec la strate/profil de vue",
                                          "Appliquer le profil sans tenir compte de la strate/profil de vue",
                                          "Calculer toujours sur l'échantillon total"};

} // namespace

ObjectFieldsPage::ObjectFieldsPage(const char* templateName, const String& caption, Sheet& sheet, unsigned kind,
                                   bool selectedOnly, std::vector<Field> fields)
    : PropPage(templateName), sheet(sheet), kind(kind), selectedOnly(selectedOnly), fields(std::move(fields))
{
    SetTitle(caption.GetText());
}

bool ObjectFieldsPage::EditsProfile() const
{
    for (const Field& field : fields)
        if (field.number >= 14 && field.number <= 17)
            return true;
    return false;
}

bool ObjectFieldsPage::OnInitDialog()
{
    PropPage::OnInitDialog();
    loaded.clear();
    for (const Field& field : fields)
    {
        const int id = ObjectFieldBaseId + field.number;
        const Variant value = sheet.GetObjectsProperty(kind, field.number, false, selectedOnly, false);
        switch (field.type)
        {
        case FieldType::Check:
            SetCheckState(id, value.IsEmpty() ? platform::BST_INDETERMINATE
                                               : (value.ToInt() != 0 ? platform::BST_CHECKED : platform::BST_UNCHECKED));
            break;
        case FieldType::Text:
        case FieldType::Number:
            SetItemText(id, value.IsEmpty() ? String(IndeterminateFieldText) : value.ToString());
            break;
        case FieldType::Choice:
        {
            Strings modes;
            for (const char* mode : ObjectProfileModes)
                modes.AddString(Literal(mode));
            FillComboBox(GetItem(id).GetHandle(), modes);
            SetComboSelection(id, value.IsEmpty() ? -1 : value.ToInt());
            break;
        }
        }
        loaded.push_back(ReadControl(field));
    }
    return true;
}

String ObjectFieldsPage::ReadControl(const Field& field) const
{
    const int id = ObjectFieldBaseId + field.number;
    switch (field.type)
    {
    case FieldType::Check:
    {
        const int state = GetCheckState(id);
        return state == platform::BST_INDETERMINATE ? String() : String(state == platform::BST_CHECKED ? "1" : "0");
    }
    case FieldType::Choice:
    {
        const int index = GetComboSelection(id);
        return index < 0 ? String() : Variant(index).ToString();
    }
    case FieldType::Text:
    case FieldType::Number:
        break;
    }
    const String text = GetItemText(id);
    return text.Equals(String(IndeterminateFieldText), true) ? String() : text;
}

bool ObjectFieldsPage::OnApply()
{
    for (std::size_t i = 0; i < fields.size() && i < loaded.size(); ++i)
    {
        const Field& field = fields[i];
        const String text = ReadControl(field);
        // An indeterminate control, or one left as it was, writes nothing.
        if (text.Equals(loaded[i], true) || (text.IsEmpty() && field.type != FieldType::Text))
            continue;
        const Variant value = field.type == FieldType::Text ? Variant(text) : Variant(Variant(text).ToInt());
        sheet.SetObjectsProperty(kind, field.number, value, false, selectedOnly, false);
        changed = true;
    }
    return PropPage::OnApply();
}
