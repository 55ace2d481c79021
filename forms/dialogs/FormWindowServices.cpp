/*
 * Connects the printing and data-entry code to the form dialogs by installing service objects that
 * open them. Before printing, AskIdentity and CheckForm turn the dialogs' results into decisions.
 * InstallFormWindowServices owns the service objects through statics, because the services are
 * registered as plain pointers.
 */
#include "forms/dialogs/FormWindowServices.h"

#include "core/Service.h"
#include "forms/dialogs/CardProfileDialogs.h"
#include "forms/dialogs/FormAnalysisDialog.h"
#include "forms/dialogs/FormWindowActions.h"
#include "forms/dialogs/scanner/ScannerPrintDialog.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/settings/Setup.h"
#include "ui/draw/Images.h"

#include <memory>

FormPrintQuestions::Identity DialogFormPrintQuestions::AskIdentity(Sheet&)
{
    ScannerPrintDialog dialog;
    // Any result other than these two buttons, such as closing the dialog, cancels.
    switch (dialog.DoModal(nullptr))
    {
    case platform::IDOK: return Identity::Replace;
    case platform::IDIGNORE: return Identity::Retain;
    default: return Identity::Cancel;
    }
}

bool CheckFormBeforePrinting(const Sheet& sheet, const Survey& survey, bool numberedNames)
{
    FormAnalysisDialog dialog(sheet, survey, 1, numberedNames);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

bool DialogFormPrintQuestions::CheckForm(Sheet& sheet)
{
    const Survey* survey = sheet.GetSurvey();
    // A form without its survey has nothing to check against.
    if (survey == nullptr)
        return true;
    return CheckFormBeforePrinting(sheet, *survey, setup.GetFlagSetting("Configuration", "NumérotationVariables"));
}

// The objects hold setup by reference, so it must outlive them.
void InstallFormWindowServices(const Setup& setup)
{
    static DialogFormPrintQuestions* questions = new DialogFormPrintQuestions(setup);
    Service<FormPrintQuestions>::Install(questions);
    // Made again on each call: they keep the setup they were given.
    static std::unique_ptr<DialogFormActions> actions;
    // Declared after actions, so it is destroyed first at exit: it holds a reference to them.
    static std::unique_ptr<DialogScannerRunner> scanner;
    actions = std::make_unique<DialogFormActions>(setup);
    // Rebuilt straight after actions, since the previous runner refers to the object just
    // replaced.
    scanner = std::make_unique<DialogScannerRunner>(*actions);
    Service<FormActions>::Install(actions.get());
    Service<ScannerDialogRunner>::Install(scanner.get());
    static DialogCardProfileEditor cardProfiles;
    Service<CardProfileEditor>::Install(&cardProfiles);
    InstallFormCursorPicture();
}

// If the picture cannot be loaded, the display's cursor image is left as it was.
void InstallFormCursorPicture()
{
    // The hand over what a click acts on, its hot spot at the finger's tip.
    if (const std::shared_ptr<platform::Bitmap> picture = LoadPngResource(FormHandCursor))
        platform::GetDisplay().SetCursorImage(FormHandCursor, *picture, platform::Point{7, 0});
}
