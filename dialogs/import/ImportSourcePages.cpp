/*
 * Lets the user set how a delimited text source splits into records and fields, or pick one ODBC
 * data source from a list. The text page opens an ImportText engine on the source when it becomes
 * active; a changed separator or line setting is then copied into the engine, which gives the
 * field names to show. The DBase is written only at Finish, which stores the engine's options
 * beside the unchanged source. TextFormatChooser runs the page alone, and MakeImportTextPage hands
 * it to another wizard.
 */
#include "dialogs/import/ImportSourcePages.h"

#include "core/text/Variant.h"
#include "dialogs/import/ImportText.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "survey/files/DBase.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <algorithm>

namespace {

enum ImportTextControl
{
    TextFirstLine = 3,
    TextNamesLine = 4,
    TextLabelsLine = 5,
    TextFieldSeparator = 6,
    TextFieldOther = 7,
    TextRecordSeparator = 8,
    TextRecordOther = 9,
    TextMissing = 10,
    TextFieldCount = 11,
    TextFieldNames = 12,
    TextPreview = 13,
};

// The separators the boxes name; the last entry, "Autre", takes any character.
constexpr char TextSeparatorChars[] = {'\n', '\t', ' '};
// Equals the number of characters in TextSeparatorChars, so a smaller index is valid there, and is
// also the place of "Autre" in the list ShowSeparator fills. The three must change together.
constexpr int TextOtherSeparator = 3;

class ImportTextPage : public PropPage
{
public:
    ImportTextPage(DBase& database, int backPage)
        : PropPage("IDD_STUDY_IMPORTTEXT"), database(database), backPage(backPage)
    {
        for (int id : {TextFirstLine, TextFieldOther, TextRecordOther})
            MapControl(id, platform::EN_CHANGE, [this] { OnChange(); });
        for (int id : {TextFieldSeparator, TextRecordSeparator})
            MapControl(id, platform::CBN_SELCHANGE, [this] { OnChange(); });
        MapCommand(TextNamesLine, [this] { OnChange(); });
        MapCommand(TextLabelsLine, [this] { OnChange(); });
    }

protected:
    bool OnSetActive() override
    {
        // Options already stored in the database are not passed to the engine; the boxes below
        // show what it holds after Open.
        if (!engine.Open(database.GetSource(), String()))
            return false;
        // Writing the edit boxes raises EN_CHANGE, and OnChange would then read half-filled boxes
        // back over settings not yet shown. The flag holds this off until the single Refresh at
        // the end.
        filling = true;
        SetItemText(TextFirstLine, Variant(engine.firstLine).ToString());
        CheckItem(TextNamesLine, engine.namesLine);
        CheckItem(TextLabelsLine, engine.labelsLine);
        ShowSeparator(TextFieldSeparator, TextFieldOther, engine.fieldSeparator);
        ShowSeparator(TextRecordSeparator, TextRecordOther, engine.recordSeparator);
        SetItemText(TextMissing, engine.missingCharacters);
        SetItemText(TextPreview, engine.GetPreview());
        filling = false;
        Refresh();
        return true;
    }

    int OnWizardBack() override { return backPage > 0 ? backPage : -1; }

    bool OnWizardFinish() override
    {
        ReadBoxes();
        if (fieldCount == 0)
            return false;
        // This box has no change handler, so its text is read only here, before GetOptions.
        engine.missingCharacters = GetItemText(TextMissing);
        database.SetSource(database.GetSource(), engine.GetOptions());
        return true;
    }

private:
    void ShowSeparator(int combo, int other, char separator)
    {
        Strings names;
        for (const char* name : {"Retour chariot", "Tabulation", "Espace", "Autre"})
            names.AddString(Literal(name));
        FillComboBox(GetItem(combo).GetHandle(), names);
        // A tab is found at 1 and selects "Tabulation"; ';' is not found, so index 3, "Autre", is
        // selected and the side box shows the character.
        const char* known = std::find(std::begin(TextSeparatorChars), std::end(TextSeparatorChars), separator);
        const int index = known == std::end(TextSeparatorChars) ? TextOtherSeparator
                                                                : static_cast<int>(known - TextSeparatorChars);
        SetComboSelection(combo, index);
        SetItemText(other, index == TextOtherSeparator ? String(std::string(1, separator).c_str()) : String());
        ShowItem(other, index == TextOtherSeparator);
    }

    char ReadSeparator(int combo, int other) const
    {
        const int index = GetComboSelection(combo);
        // The side box follows the list each time the boxes are read, so a change to or from
        // "Autre" shows at once.
        ShowItem(other, index == TextOtherSeparator);
        if (index >= 0 && index < TextOtherSeparator)
            return TextSeparatorChars[index];
        const String typed = GetItemText(other);
        // Only the first typed character counts. An empty box gives '*', so the engine still gets
        // a separator.
        return typed.IsEmpty() ? '*' : typed.GetText()[0];
    }

    void ReadBoxes()
    {
        engine.firstLine = std::max(1, Variant(GetItemText(TextFirstLine)).ToInt());
        engine.namesLine = IsItemChecked(TextNamesLine);
        engine.labelsLine = IsItemChecked(TextLabelsLine);
        engine.fieldSeparator = ReadSeparator(TextFieldSeparator, TextFieldOther);
        engine.recordSeparator = ReadSeparator(TextRecordSeparator, TextRecordOther);
        // Must come after the settings are copied and before ReadFields, so that the names reflect
        // the boxes as they stand.
        engine.Recount();
        Strings names;
        Strings labels;
        (void)engine.ReadFields(names, labels);
        fieldNames = names;
        fieldCount = names.GetCount();
    }

    void OnChange()
    {
        if (!filling)
            Refresh();
    }

    void Refresh()
    {
        ReadBoxes();
        FillListBox(GetItem(TextFieldNames).GetHandle(), fieldNames);
        SetItemText(TextFieldCount, Variant(fieldCount).ToString() + " " + Literal("champ(s) correspondant(s) :"));
        const unsigned back = backPage > 0 ? platform::PSWIZB_BACK : 0;
        // Finish is enabled only when at least one field is found, the same condition
        // OnWizardFinish tests. With backPage 1 and 5 fields, both Back and Finish are on.
        GetSheet()->SetWizardButtons(back |
                                     (fieldCount > 0 ? platform::PSWIZB_FINISH : platform::PSWIZB_DISABLEDFINISH));
    }

    DBase& database;
    int backPage;
    ImportText engine;
    Strings fieldNames;
    int fieldCount = 0;
    bool filling = false;
};

constexpr int OdbcSourcesList = 3;

class OdbcSourceDialog : public Dialog
{
public:
    OdbcSourceDialog(const Strings& names, String& chosen)
        : Dialog("IDD_STUDY_IMPORTODBC"), names(names), chosen(chosen)
    {
        MapControl(OdbcSourcesList, platform::LBN_DBLCLK, [this] { OnOK(); });
    }

protected:
    bool OnInitDialog() override
    {
        Dialog::OnInitDialog();
        FillListBox(GetItem(OdbcSourcesList).GetHandle(), names);
        // The first name is preselected, so OK alone accepts it. An empty list gets no selection,
        // and OnOK then leaves the dialog open.
        SetListSelection(OdbcSourcesList, names.GetCount() > 0 ? 0 : -1);
        return true;
    }

    void OnOK() override
    {
        const int line = GetListSelection(OdbcSourcesList);
        if (line < 0)
            return;
        chosen = names.GetAt(line);
        Dialog::OnOK();
    }

private:
    // Both are references to the caller's objects, which must outlive the dialog; chosen is
    // written only when a line is accepted.
    const Strings& names;
    String& chosen;
};

} // namespace

int TextFormatChooser::RunWizard(PropSheet& wizard) { return static_cast<int>(wizard.DoModal(nullptr)); }

std::unique_ptr<PropPage> MakeImportTextPage(DBase& database, int backPage)
{
    return std::make_unique<ImportTextPage>(database, backPage);
}

bool TextFormatChooser::Choose(DBase& database)
{
    // Declared before the sheet, which receives its address, so that it is destroyed after it.
    ImportTextPage page(database, 0);
    PropSheet wizard(Literal("Associer une base de données").GetText(), 0);
    wizard.SetWizardMode();
    wizard.AddPage(&page);
    return RunWizard(wizard) == static_cast<int>(platform::ID_WIZFINISH);
}

bool ChooseOdbcDataSource(const Strings& names, String& chosen)
{
    OdbcSourceDialog dialog(names, chosen);
    return dialog.DoModal(nullptr) == platform::IDOK;
}
