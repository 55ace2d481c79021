/*
 * Connects the study's dialogs to the rest of the program: each implementation is registered under
 * the interface it serves, so that callers can reach it through Service without depending on the
 * dialog classes. It must run before code that expects those services.
 */
#include "dialogs/study/StudyDialogs.h"

#include "core/Service.h"
#include "dialogs/study/CodeListRunner.h"
#include "dialogs/study/DictionaryDialogs.h"
#include "dialogs/study/StudyCopyWait.h"
#include "dialogs/import/ImportSourceWizard.h"
#include "dialogs/objects/ObjectPropertySheet.h"
#include "dialogs/objects/SetupObjectSheetSettings.h"
#include "dialogs/study/sheets/SheetGeometryDialogs.h"
#include "dialogs/study/sheets/SelectStyleDialog.h"
#include "dialogs/study/sheets/SheetDecomposeDialogs.h"
#include "dialogs/study/sheets/SheetLayoutDialogs.h"
#include "dialogs/study/start/StartScreen.h"
#include "dialogs/study/SendMailDialog.h"
#include "dialogs/study/StudyDocumentDialogs.h"
#include "dialogs/study/StudyOwnDialogs.h"
#include "dialogs/study/TakeAwayWizard.h"
#include "dialogs/database/ValueListDialog.h"
#include "dialogs/study/insertion/ViewCommandDialogs.h"

// The objects are static because Install is given their addresses, which must stay valid after
// this function returns. They are built on the first call only: a later call registers the same
// objects again and ignores a different setup.
void InstallStudyDialogs(Setup& setup)
{
    static StudyStartDialogs start(setup);
    Service<StartDialogs>::Install(&start);
    static CodeListRunner codes;
    Service<InputCodeDialogRunner>::Install(&codes);
    static StudyObjectProperties objectProperties;
    Service<ViewObjectProperties>::Install(&objectProperties);
    static SetupObjectSheetSettings objectSheetSettings(setup);
    Service<ObjectSheetSettings>::Install(&objectSheetSettings);
    static StudyDocumentDialogs documentDialogs(setup);
    Service<DocumentDialogs>::Install(&documentDialogs);
    static StudyTakeAway takeAway(setup);
    Service<TakeAwayServices>::Install(&takeAway);
    static StudyCopyWaitWindows copyWait;
    Service<CopyWaitWindows>::Install(&copyWait);
    static StudyViewInsertDialogs insertDialogs(setup);
    Service<ViewInsertDialogs>::Install(&insertDialogs);
    static StudyViewSheetDialogs sheetDialogs;
    Service<ViewSheetDialogs>::Install(&sheetDialogs);
    static StudyViewGeometryDialogs geometryDialogs;
    Service<ViewGeometryDialogs>::Install(&geometryDialogs);
    static StudyViewLayoutDialogs layoutDialogs(setup);
    Service<ViewLayoutDialogs>::Install(&layoutDialogs);
    static StudyConstraintProfileMenu constraintMenu;
    Service<ConstraintProfileMenu>::Install(&constraintMenu);
    static SetupDictionarySettings dictionarySettings(setup);
    Service<DictionarySettings>::Install(&dictionarySettings);
    static SetupImportWebSettings importWebSettings(setup);
    Service<ImportWebSettings>::Install(&importWebSettings);
    static StudyViewStyleDialogs styleDialogs;
    Service<ViewStyleDialogs>::Install(&styleDialogs);
    static StudyViewTreeDialogs treeDialogs(setup);
    Service<ViewTreeDialogs>::Install(&treeDialogs);
    // This editor keeps a reference to setup, not a copy, so the setup passed in must live as long
    // as the mails can be edited.
    static StudyMailsEditor mailsEditor(setup);
    Service<PublishMailsEditor>::Install(&mailsEditor);
    // The remaining dialogs are registered by their own install functions, so a search for a
    // missing service should continue there.
    InstallStudyOwnDialogs();
    InstallValueListDialog();
}
