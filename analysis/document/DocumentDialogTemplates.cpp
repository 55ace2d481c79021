/*
 * Builds four dialog templates in memory and registers those that the program's resources do not
 * already provide. The constant item tables feed DocumentTemplate, and
 * RegisterDocumentDialogTemplates filters the results into one bundle that lives as long as the
 * process. It has to run before one of these dialogs is opened by name. ButtonChoiceProc is the
 * procedure for the dialogs made of buttons alone.
 */
#include "analysis/document/DocumentDialogTemplates.h"

#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"

#include <iterator>
#include <vector>

namespace quorin
{

namespace
{

using namespace platform;

// DS_SETFONT belongs with the font name and size set in DocumentTemplate; without it the dialog
// would ignore them.
constexpr DWORD DocumentDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// The base of every item style below: a control without WS_VISIBLE would not appear.
constexpr DWORD DocumentChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD DocumentLabel = DocumentChild | SS_LEFT | WS_GROUP;
constexpr DWORD DocumentButton = DocumentChild | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD DocumentDefaultButton = DocumentChild | BS_DEFPUSHBUTTON | WS_TABSTOP;
// ES_AUTOHSCROLL lets a password run past the width of the field, and ES_PASSWORD masks it.
constexpr DWORD DocumentPasswordEdit = DocumentChild | ES_LEFT | ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP;

// The printer button has id 1, which is IDOK, and is the default, so Enter chooses it. The other
// choices skip 2, which is IDCANCEL. The sizes leave a margin of 8: 8 + 70 + 8 gives the
// template's width of 86, and 86 + 14 + 8 its height of 108.
const DialogItemTemplate TransferItems[] = {
    {"Button", "&Imprimante...", TransferPrinterButton, DocumentDefaultButton, 0, 8, 8, 70, 14},
    {"Button", "Ra&pport", TransferReportButton, DocumentButton, 0, 8, 26, 70, 14},
    {"Button", "Pre&sse-papiers", TransferClipboardButton, DocumentButton, 0, 8, 44, 70, 14},
    {"Button", "&Fichier...", TransferFileButton, DocumentButton, 0, 8, 62, 70, 14},
    {"Button", "Annuler", IDCANCEL, DocumentButton, 0, 8, 86, 70, 14},
};

// The error line is visible as the template stands, so it shows from the start unless the dialog's
// procedure hides it.
const DialogItemTemplate PasswordSetItems[] = {
    {"Button", "Protéger l'accès à cette enquête par un mot de passe", PasswordProtectBox,
     DocumentChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 8, 8, 204, 10},
    {"Static", "Mot de passe :", PasswordFieldLabel, DocumentLabel, 0, 8, 26, 60, 8},
    {"Edit", "", PasswordField, DocumentPasswordEdit, 0, 72, 24, 140, 12},
    {"Static", "Confirmer :", PasswordConfirmLabel, DocumentLabel, 0, 8, 42, 60, 8},
    {"Edit", "", PasswordConfirmField, DocumentPasswordEdit, 0, 72, 40, 140, 12},
    {"Static", "Erreur dans la confirmation du mot de passe.", PasswordErrorText, DocumentChild | SS_LEFT, 0, 8, 58,
     204, 8},
    {"Button", "OK", IDOK, DocumentDefaultButton, 0, 106, 72, 50, 14},
    {"Button", "Annuler", IDCANCEL, DocumentButton, 0, 162, 72, 50, 14},
};

// Shares the field, label and error ids with the table above, so code that addresses the password
// field by id works on both dialogs.
const DialogItemTemplate PasswordCheckItems[] = {
    {"Static", "L'accès à cette enquête est protégé par un mot de passe.", 10, DocumentLabel, 0, 8, 8, 204, 10},
    {"Static", "Mot de passe :", PasswordFieldLabel, DocumentLabel, 0, 8, 26, 60, 8},
    {"Edit", "", PasswordField, DocumentPasswordEdit, 0, 72, 24, 140, 12},
    {"Static", "Mot de passe incorrect.", PasswordErrorText, DocumentChild | SS_LEFT, 0, 8, 42, 204, 8},
    {"Button", "OK", IDOK, DocumentDefaultButton, 0, 106, 56, 50, 14},
    {"Button", "Annuler", IDCANCEL, DocumentButton, 0, 162, 56, 50, 14},
};

// There is no cancel button, yet Escape still ends the dialog with IDCANCEL, a result distinct
// from both buttons.
const DialogItemTemplate LockedSurveyItems[] = {
    {"Static",
     "Cette enquête est déjà ouverte depuis un autre ordinateur.\r\n\r\nLe Quorin ne permet pas l'ouverture "
     "simultanée d'une même enquête depuis plusieurs postes.",
     LockedSurveyText, DocumentLabel, 0, 8, 8, 244, 34},
    {"Static",
     "Si vous êtes certain d'être le seul utilisateur de l'enquête en ce moment, cliquez sur le bouton 'Ouvrir "
     "cependant'.",
     LockedSurveyNote, DocumentLabel, 0, 8, 46, 244, 18},
    {"Button", "OK", IDOK, DocumentDefaultButton, 0, 118, 72, 50, 14},
    {"Button", "Ouvrir cependant", LockedSurveyOpenAnyway, DocumentButton, 0, 174, 72, 78, 14},
};

DialogTemplate DocumentTemplate(const char* name, const char* caption, short cx, short cy,
                                const DialogItemTemplate* items, int count)
{
    // The template points at the item table instead of holding its items, so the table must
    // outlive the registration; those above are static.
    DialogTemplate t;
    t.name = name;
    t.style = DocumentDialogStyle;
    t.cx = cx;
    t.cy = cy;
    t.caption = caption;
    t.fontName = "MS Sans Serif";
    t.fontPoints = 8;
    t.items = items;
    t.itemCount = count;
    // The texts hold accented letters in UTF-8, which would be misread without this flag.
    t.utf8 = true;
    return t;
}

// The names are the keys of the lookup. Counts come from std::size, so an item added to a table is
// picked up here.
const DialogTemplate DocumentTemplates[] = {
    DocumentTemplate("IDD_300_PRODUIRE", "Transférer vers...", 86, 108, TransferItems,
                     static_cast<int>(std::size(TransferItems))),
    DocumentTemplate("IDD_001_PWDMETTRE", "Protection par mot de passe", 220, 92, PasswordSetItems,
                     static_cast<int>(std::size(PasswordSetItems))),
    DocumentTemplate("IDD_001_PWDVERIF", "", 220, 76, PasswordCheckItems,
                     static_cast<int>(std::size(PasswordCheckItems))),
    DocumentTemplate("IDD_003_OUVRIR", "Le Quorin", 260, 92, LockedSurveyItems,
                     static_cast<int>(std::size(LockedSurveyItems))),
};

} // namespace

platform::INT_PTR ButtonChoiceProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM)
{
    // Returning 1 lets the system put the focus on the first control that takes it.
    if (message == WM_INITDIALOG)
        return 1;
    // Enter and Escape arrive as WM_COMMAND with BN_CLICKED too, so they pass this test like a
    // mouse click.
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return 0;
    EndDialog(dialog, LOWORD(wParam));
    return 1;
}

void RegisterDocumentDialogTemplates()
{
    // Only the templates the program's resources lack: the program's own win.
    static std::vector<DialogTemplate> missing;
    // Static like the vector, because the registration is given its address and not a copy.
    static ResourceBundle bundle;
    // The initialiser of a static runs once, so later calls register nothing again.
    static const bool registered = [] {
        // Must come before the search, or the program's own templates would not be found and all
        // four would count as missing.
        RegisterQuorinBundle();
        for (const DialogTemplate& t : DocumentTemplates)
            if (FindDialogTemplate(t.name) == nullptr)
                missing.push_back(t);
        bundle.name = "analysis_document_dialogs";
        // Taken only after the last push_back, since a growing vector moves its elements and would
        // leave this pointer dangling.
        bundle.dialogs = missing.data();
        bundle.dialogCount = static_cast<int>(missing.size());
        if (!missing.empty())
            RegisterResourceBundle(&bundle);
        return true;
    }();
    (void)registered;
}

} // namespace quorin
