/*
 * Loads a form's entry settings into the dialog's controls and writes them back to the sheet when
 * applied. OnInitDialog fills the lists first, then selects the stored values, and last runs the
 * two rules that enable the dependent controls. The hook library is chosen by position:
 * libraryNames runs parallel to the items of the combo box, so both must be filled together. The
 * library's parameter text takes another path: the button hands the sheet's own text to the
 * library at once, without waiting for OnApply.
 */
#include "forms/pages/FormOptionsPage.h"

#include "core/text/NumberText.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "survey/files/DBase.h"
#include "survey/files/Dictionary.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/StringID.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <cstring>

namespace {

enum OptionsControl
{
    OptionsTickList = 3,
    OptionsBrowseList = 4,
    OptionsTwoDigitsCheck = 5,
    OptionsNoReturnCheck = 6,
    OptionsRoutingCheck = 7,
    OptionsChecksCheck = 8,
    OptionsAfterSavingList = 9,
    OptionsNoGoingBackCheck = 10,
    OptionsConfirmCheck = 11,
    OptionsAskKeyCheck = 12,
    OptionsDelayCheck = 13,
    OptionsDelayEdit = 14,
    OptionsLibraryCheck = 15,
    OptionsLibraryList = 16,
    OptionsParametersButton = 17,
};

// The entry point's two arguments: the database path and the text buffer.
extern "C" {
using FormParametersEntry = int (*)(const char*, char*);
}

// The item's position is the value stored in the sheet, so the order of the texts matters: "Coche
// normale", passed second, is kept as 1 in tickMode.
void FillOptionsCombo(Window& page, int id, const char* first, const char* second, const char* third)
{
    Strings texts;
    for (const char* text : {first, second, third})
        texts.Add(InterfaceText(text).GetText());
    FillComboBox(page.GetItem(id).GetHandle(), texts);
}

} // namespace

bool EditHookLibraryParameters(const String& library, const String& databasePath, String& parameters)
{
    // The entry point found below is usable only while this object lives, since its end unloads
    // the library.
    platform::DynamicLibrary module;
    if (module.Load(std::string(library.GetText(), static_cast<std::size_t>(library.GetLength()))) !=
        platform::LibraryError::None)
    {
        ShowError(InterfaceText("Ouverture de la librairie impossible."));
        return false;
    }
    const auto entry = module.GetFunction<FormParametersEntry>("Parametres");
    if (!entry)
    {
        ShowError(InterfaceText("Format de la librairie incorrect."));
        return false; // the module frees the library
    }
    // The extra byte and the zero filling mean that the copied text is already terminated,
    // whatever its length.
    std::vector<char> buffer(FormOptionsPage::ParametersBufferSize + 1, 0);
    // A longer text is cut: of 40000 bytes only the first 32768 reach the library.
    const int kept = std::min(parameters.GetLength(), FormOptionsPage::ParametersBufferSize);
    std::memcpy(buffer.data(), parameters.GetText(), static_cast<std::size_t>(kept));
    // The path is passed as UTF-8, and the local variable keeps its bytes alive during the call.
    const String path = databasePath.ToUTF8();
    (void)entry(path.GetText(), buffer.data());
    // The last byte is cleared again in case the call changed it; a text that fills the buffer
    // then comes back as 32768 bytes.
    buffer[FormOptionsPage::ParametersBufferSize] = 0;
    const std::size_t length = strnlen(buffer.data(), FormOptionsPage::ParametersBufferSize);
    // The entry point's return value is ignored, so the text takes whatever the buffer holds, even
    // if nothing was edited.
    parameters = String::FromBytes(buffer.data(), static_cast<int>(length));
    return true;
}

FormOptionsPage::FormOptionsPage(Sheet& sheet) : FormPage(platform::MAKEINTRESOURCE(33094), sheet)
{
    MapCommand(OptionsDelayCheck, [this] { OnDelayRule(); });
    MapCommand(OptionsLibraryCheck, [this] { OnLibraryRule(); });
    MapCommand(OptionsParametersButton, [this] { OnParameters(); });
}

void FormOptionsPage::LoadLibraryList()
{
    // Emptied first, so that a repeated call does not add the names twice and shift them against
    // the combo box.
    libraryNames.clear();
    Strings shown;
    const String path = GetStudySettings().FindLanguageFile("DLLExternes.txt");
    if (!path.IsEmpty())
    {
        Dictionary libraries{File(path), false};
        ArrayList<DictionaryEntry> entries;
        libraries.GetEntriesByValue(entries);
        for (DictionaryEntry* entry : entries)
        {
            // The key is the library's file name and the entry's first token the name shown. A
            // "null" key goes into neither list, which keeps their positions equal.
            const String key = entry->GetKey();
            if (key.Compare("null", false) == 0)
                continue;
            String name;
            // An entry without a display name is shown under its key rather than as a blank item.
            if (!entry->GetToken(0, name) || name.IsEmpty())
                name = key;
            libraryNames.push_back(key);
            shown.Add(name.GetText());
        }
    }
    FillComboBox(GetItem(OptionsLibraryList).GetHandle(), shown);
}

bool FormOptionsPage::OnInitDialog()
{
    FormPage::OnInitDialog();
    FillOptionsCombo(*this, OptionsTickList, "Souligner la modalité", "Coche normale", "Coche manuscrite");
    FillOptionsCombo(*this, OptionsBrowseList, "De haut en bas", "De gauche à droite", "Dans l'ordre du questionnaire");
    FillOptionsCombo(*this, OptionsAfterSavingList, "Arrêter", "Recommencer", "Demander");
    LoadLibraryList();
    SetComboSelection(OptionsTickList, sheet.tickMode);
    SetComboSelection(OptionsBrowseList, sheet.browseFirst);
    CheckItem(OptionsTwoDigitsCheck, sheet.twoCharacterCodes);
    CheckItem(OptionsNoReturnCheck, sheet.noReturnInTexts);
    CheckItem(OptionsRoutingCheck, sheet.enableRouting);
    CheckItem(OptionsChecksCheck, sheet.enableChecks);
    SetComboSelection(OptionsAfterSavingList, sheet.afterSaving);
    CheckItem(OptionsNoGoingBackCheck, sheet.noGoingBack);
    CheckItem(OptionsConfirmCheck, sheet.confirmChanges);
    CheckItem(OptionsAskKeyCheck, sheet.askAccessKey);
    // Zero seconds stands for no delay, so the box is unticked and the field left empty instead of
    // showing 0.
    CheckItem(OptionsDelayCheck, sheet.autoCancelSeconds != 0);
    SetItemText(OptionsDelayEdit, sheet.autoCancelSeconds != 0 ? IntegerText(sheet.autoCancelSeconds) : String());
    CheckItem(OptionsLibraryCheck, !sheet.inputLibrary.IsEmpty());
    // Stays -1, no selection, when the stored library is not listed; applying the page in that
    // state clears the stored name.
    int shown = -1;
    for (std::size_t i = 0; i < libraryNames.size(); ++i)
        if (libraryNames[i].Equals(sheet.inputLibrary, true))
            shown = static_cast<int>(i);
    SetComboSelection(OptionsLibraryList, shown);
    // The rules read the check boxes, so they run once these have been set.
    OnDelayRule();
    OnLibraryRule();
    return true;
}

void FormOptionsPage::OnDelayRule() { EnableItem(OptionsDelayEdit, IsItemChecked(OptionsDelayCheck)); }

void FormOptionsPage::OnLibraryRule()
{
    const bool library = IsItemChecked(OptionsLibraryCheck);
    EnableItem(OptionsLibraryList, library);
    EnableItem(OptionsParametersButton, library);
}

// Edits the text for the library selected in the list, which need not be the one stored in the
// sheet yet. Without a selection nothing happens; without a study or database the library receives
// an empty path.
void FormOptionsPage::OnParameters()
{
    const int chosen = GetComboSelection(OptionsLibraryList);
    if (chosen < 0 || chosen >= static_cast<int>(libraryNames.size()))
        return;
    Study* study = GetStudy();
    const String databasePath = study && study->database ? String(study->database->GetFile()) : String();
    (void)EditHookLibraryParameters(libraryNames[static_cast<std::size_t>(chosen)], databasePath,
                                    sheet.inputLibraryOptions);
}

bool FormOptionsPage::OnApply()
{
    sheet.tickMode = GetComboSelection(OptionsTickList);
    sheet.browseFirst = GetComboSelection(OptionsBrowseList);
    sheet.twoCharacterCodes = IsItemChecked(OptionsTwoDigitsCheck);
    sheet.noReturnInTexts = IsItemChecked(OptionsNoReturnCheck);
    sheet.enableRouting = IsItemChecked(OptionsRoutingCheck);
    sheet.enableChecks = IsItemChecked(OptionsChecksCheck);
    sheet.afterSaving = GetComboSelection(OptionsAfterSavingList);
    sheet.noGoingBack = IsItemChecked(OptionsNoGoingBackCheck);
    sheet.confirmChanges = IsItemChecked(OptionsConfirmCheck);
    sheet.askAccessKey = IsItemChecked(OptionsAskKeyCheck);
    // A ticked box with "15" stores 15. With "-5" or no number it stores 0, the same as an
    // unticked box, so the page reopens with the box unticked.
    sheet.autoCancelSeconds =
        IsItemChecked(OptionsDelayCheck) ? std::max(0, ReadFormPageNumber(GetItemText(OptionsDelayEdit))) : 0;
    const int chosen = GetComboSelection(OptionsLibraryList);
    // The name is stored only when the box is ticked and an item is selected; otherwise an empty
    // name records that no library is used.
    if (IsItemChecked(OptionsLibraryCheck) && chosen >= 0 && chosen < static_cast<int>(libraryNames.size()))
        sheet.inputLibrary = libraryNames[static_cast<std::size_t>(chosen)];
    else
        sheet.inputLibrary.Clear();
    sheet.MarkObjectsForLayout();
    return FormPage::OnApply();
}
