/*
 * Picks the listing that suits the current analysis, writes it to a temporary file and shows that
 * file in a modal dialog. WriteFactorListing reads the state, ChosenFactorListing turns it into a
 * listing number, and ShowResultsFile runs the dialog. The dialog gets no parameter for the file,
 * so the path travels through the static behind ViewerFile and has to be stored before the dialog
 * opens.
 */
#include "analysis/analyses/factor/listings/ResultsViewer.h"

#include "analysis/analyses/ca/AfcListing.h"
#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/listings/AcpListing.h"
#include "analysis/analyses/factor/listings/McaListing.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <array>

namespace quorin
{
namespace
{

constexpr const char* ViewerTemplate = "IDD_333_VOIRFIC";
constexpr int MapForm = 3;
constexpr int CrossedMeansKind = 3;

void InitViewer(platform::HWND dialog)
{
    // A negative result is what brings up the notice further down; any other value hides it.
    const int shown = LoadTextFileIntoDlgItem(dialog, ViewerText, ViewerFile(), 0);
    // 100 stops from 100 dialog units, 30 apart.
    std::array<int, 100> stops{};
    for (std::size_t i = 0; i < stops.size(); i++)
        stops[i] = 100 + 30 * static_cast<int>(i);
    platform::SendDlgItemMessage(dialog, ViewerText, platform::EM_SETTABSTOPS,
                                 static_cast<platform::WPARAM>(stops.size()),
                                 reinterpret_cast<platform::LPARAM>(stops.data()));
    if (platform::HFONT font = GetSharedFont(SharedFont::Interface))
        platform::SendDlgItemMessage(dialog, ViewerText, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(font),
                                     0);
    platform::ShowWindow(platform::GetDlgItem(dialog, ViewerTooLong),
                         shown < 0 ? platform::SW_SHOW : platform::SW_HIDE);
    SubclassLinkEdit(dialog, ViewerText);
}

} // namespace

bool& McaListingActive()
{
    static bool active = false;
    return active;
}

std::string& ViewerFile()
{
    static std::string file;
    return file;
}

bool& ViewerEndedWithOk()
{
    static bool ok = false;
    return ok;
}

platform::INT_PTR ResultsFileDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        InitViewer(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        // The command id becomes the dialog's result, which ShowResultsFile compares with IDOK.
        platform::EndDialog(dialog, id);
        return 1;
    }
    if (id == ViewerTransfer)
    {
        // The whole file, not the text the control could hold.
        (void)TransferTextFile(ViewerFile(), 0);
        return 1;
    }
    return 0;
}

void ShowResultsFile(const std::string& path)
{
    ViewerFile() = path;
    PushHelpContext(ViewerTemplate);
    const platform::INT_PTR result = RunModalDialog(ViewerTemplate, ResultsFileDialogProc);
    PopHelpContext();
    ViewerEndedWithOk() = result == platform::IDOK;
}

int ChosenFactorListing(bool acpActive, bool mcaActive, int tableKind, int tableForm)
{
    // The order decides: an active principal components analysis wins over an active multiple
    // correspondence one, and both win over the table. With neither active, form 3 with kind 3
    // gives 2, form 3 with another kind gives 3, and any other form gives 0.
    if (acpActive)
        return 1;
    if (mcaActive)
        return 4;
    if (tableForm != MapForm)
        return 0;
    return tableKind == CrossedMeansKind ? 2 : 3;
}

std::string WriteFactorListing()
{
    const ResultTable* t = CurrentResult();
    // Without a current result the form passed is 0, which is not MapForm, so only an active
    // analysis can still give a listing.
    const int listing = ChosenFactorListing(Acp().active, McaListingActive(), t ? t->Kind : 0, t ? t->DisplayForm : 0);
    if (listing == 0)
        return std::string();
    std::string path;
    // The two calls report success in opposite ways: nonzero from MakeTempFileName, 0 from
    // CreateEmptyFile.
    if (MakeTempFileName(&path) == 0 || CreateEmptyFile(path) != 0)
        return std::string();
    ShowWaitCursor();
    if (listing == 1)
        WriteAcpListing(path);
    else if (listing == 2)
        WriteMeansAcpListing(path);
    else if (listing == 4)
        WriteMcaListing(path);
    else
        WriteAfcListing(path);
    // Restored before the viewer opens, because ShowResultsFile returns only once the modal dialog
    // is closed.
    RestoreCursor();
    ShowResultsFile(path);
    return path;
}

} // namespace quorin
