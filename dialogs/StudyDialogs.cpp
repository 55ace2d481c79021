/*
 * Connects the dialog services with the objects that implement them, so that code elsewhere can
 * reach a dialog through Service without including its header. Each object here is a
 * function-local static whose address is handed to Service.
 */
#include "dialogs/StudyDialogs.h"

#include "core/Service.h"
#include "dialogs/CodeListRunner.h"
#include "dialogs/DictionaryDialogs.h"
#include "dialogs/ImportSourceWizard.h"
#include "dialogs/ObjectPropertySheet.h"
#include "dialogs/SheetGeometryDialogs.h"
#include "dialogs/SelectStyleDialog.h"
#include "dialogs/SheetDecomposeDialogs.h"
#include "dialogs/SheetLayoutDialogs.h"
#include "dialogs/StartScreen.h"
#include "dialogs/StudyDocumentDialogs.h"
#include "dialogs/StudyOwnDialogs.h"
#include "dialogs/TakeAwayWizard.h"
#include "dialogs/ValueListDialog.h"
#include "dialogs/ViewCommandDialogs.h"

void InstallStudyDialogs(Setup& setup)
{
    // Being static, the objects outlive this call, which the installed pointers need; a plain
    // local would leave them dangling. They are built on the first call only: a second call
    // installs the same objects again and does not rebuild them from its own setup.
    static StudyStartDialogs start(setup);
    Service<StartDialogs>::Install(&start);
    static CodeListRunner codes;
    Service<InputCodeDialogRunner>::Install(&codes);
    static StudyObjectProperties objectProperties;
    Service<ViewObjectProperties>::Install(&objectProperties);
    static StudyDocumentDialogs documentDialogs(setup);
    Service<DocumentDialogs>::Install(&documentDialogs);
    static StudyTakeAway takeAway(setup);
    Service<TakeAwayServices>::Install(&takeAway);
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
    // InstallStudyOwnDialogs follows the same pattern in its own function, with a static object
    // installed as the StudyDialogs service.
    InstallStudyOwnDialogs();
    InstallValueListDialog();
}
