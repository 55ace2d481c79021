/*
 * Moves the reading settings between the section "Scanner" of the setup and the controls of a
 * dialog. OnInitDialog loads the controls and OnDestroy stores them, with one flag table serving
 * both directions for the check boxes. The model choice takes another path: StoreModel writes it
 * at once, to the setup and to the shared model list. ApplyStateRules enables controls according
 * to two of the check boxes, and the scanner buttons call the engine's functions when they are
 * there.
 */
#include "forms/scanner/ScannerDialog.h"

#include "forms/scanner/ScannerModels.h"
#include "forms/scanner/ScannerSaveDialog.h"
#include "forms/scanner/ScannerSettingRules.h"
#include "core/text/NumberText.h"
#include "platform/controls/Static.h"
#include "platform/sys/Process.h"
#include "platform/win/WinConstants.h"
#include "script/study/ScannerLibrary.h"
#include "shell/settings/Setup.h"
#include "shell/settings/SetupStudySettings.h"
#include "ui/window/ControlFunctions.h"

#include <filesystem>

namespace
{

// Control ids of dialog resource 32866. Other ids of the same resource appear as plain numbers in
// the flag table, in the range 4 to 9 and in WindowProc, so renumbering must cover those too.
enum ScannerDialogControl
{
    ScannerDialogSave = 3,
    ScannerDialogResolution = 5,
    ScannerDialogSelect = 8,
    ScannerDialogConfigure = 9,
    ScannerDialogPrescanned = 10,
    ScannerDialogLow = 13,
    ScannerDialogHigh = 14,
    ScannerDialogCorrection = 17,
    ScannerDialogModels = 18,
    ScannerDialogDictionary = 21,
};

// The check boxes and the flags they edit.
struct ScannerDialogFlag
{
    int id;
    const char* key;
};
// OnInitDialog and OnDestroy both walk this table, so a new row is loaded and stored without
// further code. Ids 10 and 17 also steer ApplyStateRules.
constexpr ScannerDialogFlag ScannerDialogFlags[] = {
    {6, "RectoVerso"},          {7, "AutoConfiguration"}, {10, "ImagesNumérisées"},   {11, "IgnorerMalRemplies"},
    {12, "ArrêtSurErreur"},     {16, "AutoRotationActive"}, {17, "AutoCorrection"},   {19, "OCR"},
};

String ScannerDialogFlagText(bool on) { return String(on ? "1" : "0"); }

} // namespace

ScannerDialog::ScannerDialog(Setup& setup, ScannerModels& models, ScanPoint pageSize, const ScannerBinding* engine)
    : Dialog(platform::MAKEINTRESOURCE(32866)), setup(setup), models(models), pageSize(pageSize), engine(engine)
{
    MapControl(ScannerDialogPrescanned, platform::BN_CLICKED, [this] { ApplyStateRules(); });
    // Ticking the correction stores the model already shown in the list, since no selection change
    // would come to do it. Unticking leaves the stored model as it was.
    MapControl(ScannerDialogCorrection, platform::BN_CLICKED, [this] {
        ApplyStateRules();
        if (IsItemChecked(ScannerDialogCorrection))
            StoreModel();
    });
    MapControl(ScannerDialogModels, platform::CBN_SELCHANGE, [this] { StoreModel(); });
    // The parameters setup and engine hide the members of the same name and are not captured,
    // hence this-> in these handlers.
    MapCommand(ScannerDialogSelect, [this] {
        if (this->engine && this->engine->ScanSelect)
            (void)this->engine->ScanSelect(reinterpret_cast<ScanWindow>(platform::DialogBase::GetHandle()));
    });
    MapCommand(ScannerDialogConfigure, [this] { Configure(); });
    MapCommand(ScannerDialogSave, [this] { (void)ScannerSaveDialog(this->setup).DoModal(platform::DialogBase::GetHandle()); });
    MapCommand(ScannerDialogDictionary, [this] { OpenDictionary(); });
}

bool ScannerDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemText(ScannerDialogResolution, IntegerText(setup.GetIntSetting("Scanner", "Résolution")));
    for (const ScannerDialogFlag& flag : ScannerDialogFlags)
        CheckItem(flag.id, setup.GetFlagSetting("Scanner", flag.key));
    // The thresholds are shown as percent texts, which OnDestroy has to parse back into numbers.
    const SetupStudySettings numbers(setup);
    SetItemText(ScannerDialogLow, numbers.FormatPercent(setup.GetIntSetting("Scanner", "SeuilBas"), 0));
    SetItemText(ScannerDialogHigh, numbers.FormatPercent(setup.GetIntSetting("Scanner", "SeuilHaut"), 0));
    Strings names;
    for (const ScannerModel& model : models.models)
        names.AddString(model.name);
    // The list is filled in the order of models.models before the selection is set, because the
    // setting "Modèle" holds a position in that list.
    FillComboBox(GetItem(ScannerDialogModels).GetHandle(), names);
    SetComboSelection(ScannerDialogModels, setup.GetIntSetting("Scanner", "Modèle"));
    // Comes after the flag loop, as it reads the check boxes set there.
    ApplyStateRules();
    return true;
}

void ScannerDialog::ApplyStateRules()
{
    // Pre-scanned images need no device, so controls 4 to 9, with the resolution, select and
    // configure among them, are enabled only while box 10 is clear.
    const bool scanner = !IsItemChecked(ScannerDialogPrescanned);
    for (int id = 4; id <= 9; ++id)
        EnableItem(id, scanner);
    EnableItem(ScannerDialogModels, IsItemChecked(ScannerDialogCorrection));
}

void ScannerDialog::StoreModel()
{
    // A negative index means no selection; the previous model then stays in force.
    const int selected = GetComboSelection(ScannerDialogModels);
    if (selected < 0)
        return;
    setup.SetSetting("Scanner", "Modèle", IntegerText(selected));
    models.selected = selected;
}

// The engine opens the device and logs its options without reading a page.
void ScannerDialog::Configure()
{
    // Both functions are needed for the test; ScanClearAll further down is optional.
    if (!engine || !engine->ScanSetForceSettings || !engine->ScanAcquire)
        return;
    // Box 7 is read from the control, while the resolution comes from the setup, which takes the
    // edited text only in OnDestroy.
    engine->ScanSetForceSettings(IsItemChecked(7) ? 1 : 0);
    int32_t twoSided = 0;
    (void)engine->ScanAcquire(setup.GetIntSetting("Scanner", "Résolution"), 0, 0, &twoSided, &pageSize, 1);
    if (engine->ScanClearAll)
        engine->ScanClearAll();
}

void ScannerDialog::OpenDictionary()
{
    // With an empty folder setting the path is just "dictionnaire.txt", relative to the current
    // directory.
    const std::filesystem::path file =
        std::filesystem::path(setup.GetSetting("Caere", "Répertoire").GetText()) / "dictionnaire.txt";
    (void)platform::OpenDocument(file.string());
}

void ScannerDialog::OnDestroy()
{
    // The texts and checks are read before the base class handles the destruction, while the child
    // controls still exist.
    setup.SetSetting("Scanner", "Résolution",
                     IntegerText(ScannerResolutionFromText(GetItemText(ScannerDialogResolution))));
    for (const ScannerDialogFlag& flag : ScannerDialogFlags)
        setup.SetSetting("Scanner", flag.key, ScannerDialogFlagText(IsItemChecked(flag.id)));
    setup.SetSetting("Scanner", "SeuilBas",
                     IntegerText(ScannerLowThreshold(ScannerPercentFromText(GetItemText(ScannerDialogLow)))));
    setup.SetSetting("Scanner", "SeuilHaut",
                     IntegerText(ScannerHighThreshold(ScannerPercentFromText(GetItemText(ScannerDialogHigh)))));
    Dialog::OnDestroy();
}

// The two explanations are drawn in blue.
platform::LRESULT ScannerDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The colour is a COLORREF, with blue in the high byte, so 0xFF0000 is blue and not red. Only
    // controls 15 and 20 are listed for it.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {15, 20}, 0xFF0000);
    return Dialog::WindowProc(message, wParam, lParam);
}
