/*
 * Lets the user choose what to import from a source: the table, the fields, then the name, type
 * and categories of each field. The wizard pages keep no result of their own but write to one
 * shared TextImporter, whose selected vector holds field indices in the order they were chosen.
 * The types page reads that vector, so the fields page must fill it first. ChooseFields clears it
 * and runs the wizard, or takes every field and analyses the types in full when there is no user
 * to ask.
 */
#include "dialogs/import/ImportFieldPages.h"

#include "core/text/Variant.h"
#include "dialogs/import/ImportNetWaitDialog.h"
#include "dialogs/import/ImportSourcePages.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <algorithm>
#include <memory>

namespace {

enum ImportFieldsControl
{
    FieldsAll = 3,
    FieldsFirst = 4,
    FieldsPrevious = 5,
    FieldsNext = 6,
    FieldsLast = 7,
    FieldsRecord = 8,
    FieldsAdd = 9,
    FieldsAddAll = 10,
    FieldsRemove = 11,
    FieldsRemoveAll = 12,
    FieldsChosen = 13,
    FieldsCount = 14,
};

enum ImportTypesControl
{
    TypesList = 3,
    TypesName = 4,
    TypesType = 5,
    TypesAnalyse = 6,
    TypesCategories = 8,
    TypesCategoriesEdit = 9,
    TypesListMode = 10,
    TypesEditMode = 11,
};

constexpr int ImportTablesList = 3;

// The table to import when the source has several: the first one is offered.
class ImportTablePage : public PropPage
{
public:
    explicit ImportTablePage(TextImporter& importer) : PropPage("IDD_STUDY_IMPORTTABLE"), importer(importer)
    {
        MapControl(ImportTablesList, platform::LBN_SELCHANGE, [this] { UpdateButtons(); });
        // A double-click presses Next, so it goes through the same checks in OnWizardNext.
        MapControl(ImportTablesList, platform::LBN_DBLCLK,
                   [this] { GetSheet()->PressButton(platform::ID_WIZNEXT); });
    }

protected:
    bool OnSetActive() override
    {
        FillListBox(GetItem(ImportTablesList).GetHandle(), importer.GetTables());
        const int kept = importer.GetTables().IndexOf(importer.GetTable(), true);
        SetListSelection(ImportTablesList, kept >= 0 ? kept : 0);
        UpdateButtons();
        return true;
    }

    int OnWizardNext() override
    {
        const int line = GetListSelection(ImportTablesList);
        // Returning -1 keeps the wizard on this page and 0 lets it go on; a table that fails to
        // load also keeps it here.
        if (line < 0)
            return -1;
        const String chosen = importer.GetTables().GetAt(line);
        // The fields chosen stay while the table does.
        if (chosen == importer.GetTable() && importer.GetFieldCount() > 0)
            return 0;
        return importer.LoadTable(chosen) ? 0 : -1;
    }

private:
    void UpdateButtons()
    {
        // This is the wizard's first page when it is shown, so there is no Back button, and Next
        // needs a selected table.
        GetSheet()->SetWizardButtons(GetListSelection(ImportTablesList) >= 0 ? platform::PSWIZB_NEXT : 0);
    }

    TextImporter& importer;
};

class ImportFieldsPage : public PropPage
{
public:
    explicit ImportFieldsPage(TextImporter& importer) : PropPage("IDD_STUDY_IMPORTFIELDS"), importer(importer)
    {
        // Records count from 0. The buttons may ask for a record outside the source, such as 10
        // out of 10, and Browse ignores it.
        MapCommand(FieldsFirst, [this] { Browse(0); });
        MapCommand(FieldsPrevious, [this] { Browse(this->importer.GetCurrentRecord() - 1); });
        MapCommand(FieldsNext, [this] { Browse(this->importer.GetCurrentRecord() + 1); });
        MapCommand(FieldsLast, [this] { Browse(this->importer.GetRecordCount() - 1); });
        MapCommand(FieldsAdd, [this] { Add(false); });
        MapCommand(FieldsAddAll, [this] { Add(true); });
        MapCommand(FieldsRemove, [this] { Remove(false); });
        MapCommand(FieldsRemoveAll, [this] { Remove(true); });
        MapControl(FieldsAll, platform::LBN_DBLCLK, [this] { Add(false); });
        MapControl(FieldsChosen, platform::LBN_DBLCLK, [this] { Remove(false); });
        // A change of selection updates only the buttons; refilling the lists here would disturb
        // the selection just made.
        MapControl(FieldsAll, platform::LBN_SELCHANGE, [this] { UpdateButtons(); });
        MapControl(FieldsChosen, platform::LBN_SELCHANGE, [this] { UpdateButtons(); });
    }

protected:
    bool OnSetActive() override
    {
        // The same test as in ChooseFields, which adds the table page only for several tables;
        // without it there is no page to go back to.
        const bool tablePage = importer.GetTables().GetCount() > 1;
        GetSheet()->SetWizardButtons(platform::PSWIZB_NEXT | (tablePage ? platform::PSWIZB_BACK : 0));
        Refresh();
        return true;
    }

    int OnWizardNext() override
    {
        if (importer.GetFieldCount() == 0)
            return -1;
        // Going on with nothing chosen means every field, so the types page has at least one field
        // to show.
        if (importer.selected.empty())
            for (int i = 0; i < importer.GetFieldCount(); i++)
                importer.selected.push_back(i);
        return 0;
    }

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        // A brush that is not null must be returned as the answer to the message to take effect;
        // for the other statics the base class decides.
        if (message == platform::WM_CTLCOLORSTATIC)
            if (const platform::LRESULT brush =
                    platform::ColourStaticsText(wParam, lParam, {FieldsRecord, FieldsCount}, 0xFF0000))
                return brush;
        return PropPage::WindowProc(message, wParam, lParam);
    }

private:
    void Browse(int record)
    {
        if (record < 0 || record >= importer.GetRecordCount())
            return;
        // The displayed values depend on the current record, so the move comes before the refill.
        importer.GoToRecord(record);
        Refresh();
    }

    void Refresh()
    {
        // Read before the list is refilled and put back afterwards, so browsing through the
        // records keeps the same field selected.
        const int kept = GetListSelection(FieldsAll);
        Strings lines;
        for (int i = 0; i < importer.GetFieldCount(); i++)
            lines.AddString(importer.GetFieldName(i) + "\t" + importer.GetDisplayValue(i));
        FillListBox(GetItem(FieldsAll).GetHandle(), lines);
        SetListSelection(FieldsAll, kept);
        Strings chosen;
        for (int index : importer.selected)
            chosen.AddString(importer.GetFieldName(index));
        FillListBox(GetItem(FieldsChosen).GetHandle(), chosen);
        const int records = importer.GetRecordCount();
        // Hidden for a source without records, where the text would read "1 / 0".
        ShowItem(FieldsRecord, records > 0);
        // The record is shown counting from 1: record 0 of 25 reads "1 / 25".
        SetItemText(FieldsRecord, Literal("Enregistrement n°") + Variant(importer.GetCurrentRecord() + 1).ToString() +
                                      " / " + Variant(records).ToString());
        SetItemText(FieldsCount, Variant(static_cast<int>(importer.selected.size())).ToString() + " " +
                                     Literal("champ(s) sélectionné(s)"));
        UpdateButtons();
    }

    bool IsChosen(int field) const
    {
        return std::find(importer.selected.begin(), importer.selected.end(), field) != importer.selected.end();
    }

    void UpdateButtons()
    {
        const int record = importer.GetCurrentRecord();
        EnableItem(FieldsFirst, record > 0);
        EnableItem(FieldsPrevious, record > 0);
        // With 10 records the last is number 9, and 9 + 1 < 10 fails, so Next and Last are
        // disabled there.
        EnableItem(FieldsNext, record + 1 < importer.GetRecordCount());
        EnableItem(FieldsLast, record + 1 < importer.GetRecordCount());
        const int field = GetListSelection(FieldsAll);
        // A field already chosen cannot be added again; Add makes the same test, which keeps the
        // selection free of duplicates.
        EnableItem(FieldsAdd, field >= 0 && !IsChosen(field));
        EnableItem(FieldsAddAll, static_cast<int>(importer.selected.size()) < importer.GetFieldCount());
        EnableItem(FieldsRemove, GetListSelection(FieldsChosen) >= 0);
        EnableItem(FieldsRemoveAll, !importer.selected.empty());
    }

    void Add(bool all)
    {
        // New fields go after the earlier ones, whose order is kept: with 4 fields and field 2
        // already chosen, adding all gives 2, 0, 1, 3. The lists are refilled only after the loop,
        // so the selected line does not change during it.
        for (int i = 0; i < importer.GetFieldCount(); i++)
            if ((all || i == GetListSelection(FieldsAll)) && !IsChosen(i))
                importer.selected.push_back(i);
        Refresh();
    }

    void Remove(bool all)
    {
        // The line is a position in selected, not a field index, because Refresh fills this list
        // from that vector in order.
        const int line = GetListSelection(FieldsChosen);
        if (all)
            importer.selected.clear();
        else if (line >= 0 && line < static_cast<int>(importer.selected.size()))
            importer.selected.erase(importer.selected.begin() + line);
        Refresh();
    }

    TextImporter& importer;
};

bool ImportIsClosedType(unsigned type)
{
    // These are the types for which ShowCategories enables the category controls.
    return type == TypeClosed || type == TypeMultiple || type == TypeOrdered || type == TypeScale;
}

class ImportTypesPage : public PropPage
{
public:
    explicit ImportTypesPage(TextImporter& importer) : PropPage("IDD_STUDY_IMPORTTYPES"), importer(importer)
    {
        MapControl(TypesList, platform::LBN_SELCHANGE, [this] { ShowField(); });
        // SetItemText also raises EN_CHANGE, so the filling flag separates the page's own writes
        // from the user's typing. After a typed name only the list is refilled; the edit control
        // is left alone so that the caret stays where it is.
        MapControl(TypesName, platform::EN_CHANGE, [this] {
            const int line = GetListSelection(TypesList);
            if (!filling && line >= 0)
            {
                this->importer.SetFieldName(this->importer.selected[static_cast<size_t>(line)], GetItemText(TypesName));
                FillList(line);
            }
        });
        MapControl(TypesType, platform::CBN_SELCHANGE, [this] { OnType(); });
        MapCommand(TypesEditMode, [this] { SetEditMode(true); });
        MapCommand(TypesListMode, [this] { SetEditMode(false); });
        MapControl(TypesCategoriesEdit, platform::EN_CHANGE, [this] { OnCategoriesTyped(); });
        MapCommand(TypesAnalyse, [this] { AnalyseFully(); });
    }

protected:
    bool OnSetActive() override
    {
        GetSheet()->SetWizardButtons(platform::PSWIZB_BACK | platform::PSWIZB_FINISH);
        // A quick look first; a large source is analysed fully on request.
        ShowItem(TypesAnalyse, !importer.AnalyseTypes(true));
        // The page starts in list mode each time it is entered.
        editing = false;
        // The selection has to be set before ShowField, which finds its field from the selected
        // line.
        FillList(0);
        ShowField();
        return true;
    }

    // Goes over the source in full after the quick look, whose incomplete result is what made the
    // button visible. The types may change, so the list and the field's details are both refilled,
    // on the same line or on the first if none was selected.
    void AnalyseFully()
    {
        (void)importer.AnalyseTypes(false);
        ShowItem(TypesAnalyse, false);
        FillList(std::max(GetListSelection(TypesList), 0));
        ShowField();
    }

private:
    void FillList(int select)
    {
        Strings lines;
        for (int index : importer.selected)
            lines.AddString(importer.GetFieldName(index) + "\t" + QuestionTypeName(importer.GetFieldType(index)));
        FillListBox(GetItem(TypesList).GetHandle(), lines);
        SetListSelection(TypesList, select);
    }

    int Field() const
    {
        const int line = GetListSelection(TypesList);
        return line >= 0 && line < static_cast<int>(importer.selected.size()) ? importer.selected[static_cast<size_t>(line)]
                                                                             : -1;
    }

    void ShowField()
    {
        const int field = Field();
        // Emptied before the early return, so that OnType finds no type to apply when no field is
        // selected.
        types.clear();
        if (field < 0)
            return;
        // Without the flag, showing the name would come back through EN_CHANGE as if the user had
        // renamed the field.
        filling = true;
        SetItemText(TypesName, importer.GetFieldName(field));
        filling = false;
        const Strings categories = importer.GetFieldCategories(field);
        // Types with categories are offered only if the field has categories, and the multiple
        // type only if some answers hold several; the four simple types below are offered for any
        // field.
        if (categories.GetCount() > 0)
        {
            if (importer.HasSeveralAnswers(field))
                types.push_back(TypeMultiple);
            else
                types.insert(types.end(), {TypeClosed, TypeScale});
        }
        types.insert(types.end(), {TypeNumeric, TypeText, TypeCode, TypeDate});
        Strings names;
        int chosen = -1;
        for (size_t i = 0; i < types.size(); i++)
        {
            names.AddString(QuestionTypeName(types[i]));
            if (types[i] == importer.GetFieldType(field))
                chosen = static_cast<int>(i);
        }
        FillComboBox(GetItem(TypesType).GetHandle(), names);
        SetComboSelection(TypesType, chosen);
        ShowCategories(categories);
    }

    // The categories as a list, or in edit mode as one text to type in.
    void ShowCategories(const Strings& categories)
    {
        FillListBox(GetItem(TypesCategories).GetHandle(), categories);
        // Setting the text raises EN_CHANGE; unguarded, OnCategoriesTyped would split the joined
        // text and write it back to the importer.
        filling = true;
        SetItemText(TypesCategoriesEdit, JoinStrings(categories));
        filling = false;
        // Two pairs swap places: the list with the button that starts editing, and the edit box
        // with the button that returns to the list.
        ShowItem(TypesCategories, !editing);
        ShowItem(TypesListMode, editing);
        ShowItem(TypesCategoriesEdit, editing);
        ShowItem(TypesEditMode, !editing);
        // The categories stay visible but disabled when the field's current type does not use
        // them.
        const bool closed = Field() >= 0 && ImportIsClosedType(importer.GetFieldType(Field()));
        for (int id : {TypesCategories, TypesCategoriesEdit, TypesListMode, TypesEditMode})
            EnableItem(id, closed);
    }

    void SetEditMode(bool edit)
    {
        editing = edit;
        const int field = Field();
        ShowCategories(field >= 0 ? importer.GetFieldCategories(field) : Strings());
    }

    void OnCategoriesTyped()
    {
        const int field = Field();
        if (filling || field < 0)
            return;
        // Runs at every change of the text, and repeated categories are kept once. Only the list
        // box is refilled, since rewriting the edit box would disturb the typing.
        const Strings categories = SplitDistinctTokens(GetItemText(TypesCategoriesEdit));
        importer.SetFieldCategories(field, categories);
        FillListBox(GetItem(TypesCategories).GetHandle(), categories);
    }

    void OnType()
    {
        const int field = Field();
        const int chosen = GetComboSelection(TypesType);
        if (field < 0 || chosen < 0 || chosen >= static_cast<int>(types.size()))
            return;
        // The chosen line indexes types, which ShowField filled in the same order as the combo
        // box.
        importer.SetFieldType(field, types[static_cast<size_t>(chosen)]);
        // Refilled because each line also shows the field's type. The categories are shown again
        // afterwards since the new type decides whether they are enabled.
        FillList(GetListSelection(TypesList));
        ShowCategories(importer.GetFieldCategories(field));
    }

    TextImporter& importer;
    // The types behind the lines of the combo box, for the field last shown; the two must stay in
    // the same order.
    std::vector<unsigned> types;
    // True while the page itself writes to an edit box, so that the change handlers ignore it.
    bool filling = false;
    bool editing = false;
};

} // namespace

int TextImportPages::RunWizard(PropSheet& wizard) { return static_cast<int>(wizard.DoModal(nullptr)); }

// Without the user, no engine may ask: an ODBC source that needs its data
// source chosen fails instead.
ImportODBC::Chooser TextImportPages::GetOdbcChooser() { return interactive ? ChooseOdbcDataSource : nullptr; }

ImportNet::WaitMaker TextImportPages::GetNetWaitMaker()
{
    // The maker hands ownership of each new dialog to its caller.
    return [](const String& title, int total) -> std::unique_ptr<ImportNetWait> {
        return std::make_unique<ImportNetWaitDialog>(title, total);
    };
}

bool TextImportPages::ChooseTextFormat(DBase& database)
{
    // Without a user the format is accepted as it stands; otherwise the user's answer decides.
    return !interactive || TextFormatChooser().Choose(database);
}

bool TextImportPages::ChooseFields(TextImporter& importer)
{
    // Field indices from an earlier import would not fit this source, so the selection starts
    // empty.
    importer.selected.clear();
    if (!interactive)
    {
        // The first table, every field, the types of every record.
        for (int i = 0; i < importer.GetFieldCount(); i++)
            importer.selected.push_back(i);
        (void)importer.AnalyseTypes(false);
        return true;
    }
    ImportTablePage table(importer);
    ImportFieldsPage fields(importer);
    ImportTypesPage types(importer);
    // Declared after the pages, so it is destroyed before them; it is given only their addresses.
    PropSheet wizard(Literal("Associer une base de données").GetText(), 0);
    wizard.SetWizardMode();
    if (importer.GetTables().GetCount() > 1)
        wizard.AddPage(&table);
    wizard.AddPage(&fields);
    wizard.AddPage(&types);
    // Only Finish counts as a choice; leaving the wizard in another way gives false, though the
    // importer keeps what was set on the pages.
    return RunWizard(wizard) == static_cast<int>(platform::ID_WIZFINISH);
}
