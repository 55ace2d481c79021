/*
 * Binds the document's command ids to their actions and supplies its accelerator keys. The
 * constructor fills the table through MapDocumentCommands; the handlers then open dialogs through
 * Service<DocumentDialogs> or call document methods such as GoToStage and CloseIfAllowed. Update
 * handlers set whether the import, stage and links commands are enabled. Sheets, database and
 * shell values are read when a handler runs, not when it is mapped, so the table needs no refresh
 * as the study changes.
 */
#include "study/document/Document.h"

#include "core/Service.h"
#include "study/document/DocumentAccelerators.h"
#include "study/document/DocumentDialogs.h"
#include "study/document/DocumentShell.h"
#include "study/StudyPublishing.h"
#include "study/StudyShellValues.h"
#include "study/WorkStages.h"
#include "platform/win/WinConstants.h"
#include "survey/files/DBase.h"

namespace
{

// Command ids of the document's table.
enum DocumentCommandId : unsigned
{
    CommandReports = 35101,
    CommandReportsButton = 33307,
    CommandImport = 35060,
    CommandProfiles = 35063,
    CommandTables = 35059,
    CommandValueLists = 35061,
    CommandRelations = 35057,
    CommandCompute = 35058,
    CommandReplace = 35062,
    CommandStageDialog = 35238,
    CommandControlPanel = 35242,
    CommandMoreDecimals = 35226,
    CommandFewerDecimals = 35227,
    CommandNewSheet = 57648,
    CommandNewSheetButton = 33331,
    CommandSheetsManager = 35249,
    CommandGeneralOptions = 35166,
    CommandStatisticsOptions = 35121,
    CommandOleLinks = 57857,
    CommandPublish = 35098,
};

constexpr int SetupPageNumbers = 33151;
constexpr int SetupPageThresholds = 33154;

using platform::FALT;
using platform::FVIRTKEY;
using platform::WORD;

// F3 and Escape are matched as virtual keys. The comma and question mark lack FVIRTKEY, so they
// are matched as typed characters with Alt, wherever the keyboard layout puts them.
const platform::ACCEL documentAccelerators[] = {
    {FVIRTKEY, static_cast<WORD>(platform::VK_F3), CommandStageDialog},
    {FVIRTKEY, static_cast<WORD>(platform::VK_ESCAPE), CommandStageDialog},
    {FALT, static_cast<WORD>(','), CommandMoreDecimals},
    {FALT, static_cast<WORD>('?'), CommandFewerDecimals},
};

DocumentDialogs& DocumentCommandDialogs()
{
    return Service<DocumentDialogs>::Get();
}

// The shell's active sheet may belong to another study, so Contains is checked before IsForm. With
// no sheets or no active sheet the answer is false, which callers treat as the view family.
bool ActiveSheetIsForm(const StudySheets* sheets)
{
    const Sheet* active = Service<DocumentShell>::Get().GetActiveSheet();
    return sheets && active && sheets->Contains(active) && sheets->IsForm(active);
}

// The database's tables may be edited when stage 3 is allowed and the survey is held alone.
bool DatabaseEditable()
{
    return IsStageAllowed(3) && Service<StudyShellValues>::Get().GetSurveyOpenMode() == 2;
}

} // namespace

const platform::ACCEL* GetDocumentAccelerators(int& count)
{
    // Derived from the table's size, 4 at present, so an added key is counted without a change
    // here.
    count = static_cast<int>(sizeof documentAccelerators / sizeof documentAccelerators[0]);
    return documentAccelerators;
}

Document::Document()
{
    MapDocumentCommands();
}

void Document::MapDocumentCommands()
{
    MapCommand(CommandReports, [this] { DocumentCommandDialogs().ShowReports(*this); });
    MapCommand(CommandReportsButton, [this] { DocumentCommandDialogs().ShowReports(*this); });
    MapCommand(CommandImport, [this] { DocumentCommandDialogs().ShowDownload(*this); });
    // Import follows the shell's permission, asked again at each update of the command.
    MapUpdate(CommandImport, [](platform::CommandState& state) {
        state.Enable(Service<DocumentShell>::Get().IsImportAllowed());
    });
    MapCommand(CommandProfiles, [this] { DocumentCommandDialogs().ShowProfiles(*this); });
    // This command and the next open the same property sheet on page 0 or 1. DatabaseEditable is
    // evaluated at each use, so a changed permission or open mode takes effect the next time.
    MapCommand(CommandTables, [this] { DocumentCommandDialogs().ShowDatabaseProperties(*this, 0, DatabaseEditable()); });
    MapCommand(CommandValueLists, [this] { DocumentCommandDialogs().ShowDatabaseProperties(*this, 1, DatabaseEditable()); });
    MapCommand(CommandRelations, [this] { DocumentCommandDialogs().ShowDatabaseRelations(*this); });
    MapCommand(CommandCompute, [this] { RunComputation(); });
    MapCommand(CommandPublish, [this] { (void)PublishStudy(*this, nullptr, false); });
    MapCommand(CommandReplace, [this] { DocumentCommandDialogs().ShowReplaceAnswers(*this); });
    MapCommand(CommandStageDialog, [this] { RunStageDialog(); });
    // Closing may destroy this document, and the handler with it, so nothing may follow the call
    // in the lambda.
    MapCommand(CommandControlPanel, [this] { (void)CloseIfAllowed(); });
    // "Fermer l'étude": a modified study is offered for saving first.
    MapCommand(platform::ID_FILE_CLOSE, [this] { (void)CloseIfAllowed(); });
    for (int stage = 1; stage <= 6; stage++)
    {
        const unsigned command = static_cast<unsigned>(StageCommand(stage));
        // The stage is captured by value, so each handler keeps its own number after the loop has
        // ended.
        MapCommand(command, [this, stage] { (void)GoToStage(stage, nullptr, 1, false); });
        MapUpdate(command, [this, stage](platform::CommandState& state) {
            // Stages 3 and 5 need at least one record, and a missing database counts as zero. With
            // no records, stage 4 can still be enabled while 3 and 5 are not.
            const bool needsObservations = stage == 3 || stage == 5;
            const int records = database ? database->GetRecordCount() : 0;
            // The stage the user is already at is disabled too, since its command would change
            // nothing.
            state.Enable(IsStageAllowed(stage) && (!needsObservations || records > 0) && !IsAtStage(stage));
        });
    }
    MapCommand(CommandMoreDecimals, [this] { ChangeDecimals(1); });
    MapCommand(CommandFewerDecimals, [this] { ChangeDecimals(-1); });
    // Both new-sheet commands share this action, which follows the active sheet: a form leads to
    // the form wizard, anything else, including no sheet at all, to the view wizard.
    const auto newSheet = [this] {
        if (ActiveSheetIsForm(sheets.get()))
            (void)NewFormSheet();
        else
            (void)NewViewSheet(false, false);
    };
    MapCommand(CommandNewSheet, newSheet);
    MapCommand(CommandNewSheetButton, newSheet);
    // The same test picks which family of sheets the manager opens on.
    MapCommand(CommandSheetsManager, [this] { DocumentCommandDialogs().ShowSheets(*this, ActiveSheetIsForm(sheets.get())); });
    MapCommand(CommandGeneralOptions, [this] { DocumentCommandDialogs().ShowSetupProperties(*this, SetupPageNumbers); });
    MapCommand(CommandStatisticsOptions, [this] { DocumentCommandDialogs().ShowSetupProperties(*this, SetupPageThresholds); });
    // Embedded objects have no links here: the links dialog has nothing to show.
    MapCommand(CommandOleLinks, [] {});
    MapUpdate(CommandOleLinks, [](platform::CommandState& state) { state.Enable(false); });
}
