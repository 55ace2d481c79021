/*
 * Sends a produced text file to the report or to a copy the user names, and registers the
 * tabulation services at start-up. Other code then reaches those services through Service, without
 * knowing the classes installed here.
 */
#include "analysis/tabulation/output/ProducedTextTargets.h"
#include "analysis/tabulation/tables/CountTableFiles.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/output/DrawnResultPictures.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "core/Service.h"

#include <string>

namespace quorin
{

void ProducedTextTargets::AppendToReport(const std::string& path) { (void)TransferTextFileToReport(path); }

void ProducedTextTargets::SaveTextFileAs(const std::string& path)
{
    std::string target, folder;
    // Choosing the source file itself ends like a cancelled dialog, since it already holds the
    // text.
    if (!ChooseFileToSave(target, ProducedTextFileKind, folder) || target == path)
        return;
    std::string bytes;
    // The source is read whole before the target is touched, so a failed read leaves an existing
    // target as it was.
    if (ReadWholeFile(path, bytes) && ReplaceFileDurably(target, bytes))
        return;
    MessageBuffer() = FillPlaceholders(FrenchText("Impossible d'écrire le fichier '#'."), {target});
    (void)ShowMessage(0, 1);
}

void InstallTabulationServices()
{
    InstallResultsBrowser();
    // Service is given only an address, so each installed object is a function static that
    // outlives this call.
    static ProducedTextTargets targets;
    Service<TextFileTargets>::Install(&targets);
    static DrawnResultPictures pictures;
    Service<ResultPictures>::Install(&pictures);
    // Charts and maps show their frame until the statistical analyses draw them.
    static FrameOnlyCharts charts;
    Service<ResultCharts>::Install(&charts);
    static FileCountTableOpening countTables;
    Service<CountTableOpening>::Install(&countTables);
    InstallAnalysisStageCommands();
    InstallAnalysisHistory();
}

} // namespace quorin
