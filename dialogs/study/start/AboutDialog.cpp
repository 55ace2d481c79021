#include "dialogs/study/start/AboutDialog.h"

#include "core/io/File.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/sys/VersionInfo.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int AboutQuitId = 3;
constexpr int AboutNewId = 4;
constexpr int AboutOpenId = 5;
constexpr int AboutResumeId = 6;
constexpr int AboutVersionId = 7;
constexpr int AboutPathId = 12;
constexpr int AboutTipsId = 14;
constexpr int AboutClosedResult = 2;

} // namespace

String FormatShortVersion(const String& fileVersion)
{
    String shortVersion;
    int parts = 0;
    for (int i = 0; i < fileVersion.GetLength(); ++i)
    {
        const char c = fileVersion[i];
        if (c == '.' && ++parts == 3)
            break;
        shortVersion.AppendChar(c);
    }
    return shortVersion;
}

AboutDialog::AboutDialog(Options options)
    : Dialog(options.startMode ? "IDD_STUDY_START" : "IDD_STUDY_ABOUT"), options(std::move(options))
{
}

int AboutDialog::ShownRowCount() const
{
    return options.startMode ? std::min<int>(RowCount, static_cast<int>(options.recentStudies.size())) : 0;
}

bool AboutDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemText(AboutVersionId, FormatShortVersion(VersionInfo::Get().GetFileVersion()));
    if (!options.startMode)
        return true;
    const int rows = ShownRowCount();
    for (int i = 0; i < RowCount; ++i)
    {
        if (i < rows)
            SetItemText(FirstRowId + i, RowText(i));
        ShowItem(FirstRowId + i, i < rows);
    }
    ShowItem(AboutNewId, options.offerNewStudy);
    ShowItem(AboutResumeId, rows > 0);
    ShowItem(AboutTipsId, options.offerTips);
    CheckItem(AboutTipsId, options.tipsAtStartup);
    if (rows > 0)
        SelectRow(0);
    FocusItem(rows > 0 ? AboutResumeId : AboutOpenId);
    return false;
}

// The study's name, with its folder's name when another row shows the same
// name: studies are often all called after the survey.
String AboutDialog::RowText(int row) const
{
    const String name = File(options.recentStudies[static_cast<size_t>(row)]).GetNameWithoutExtension();
    for (int other = 0; other < ShownRowCount(); ++other)
        if (other != row && File(options.recentStudies[static_cast<size_t>(other)]).GetNameWithoutExtension() == name)
        {
            const String folder = File(options.recentStudies[static_cast<size_t>(row)]).GetDirectory().GetName();
            return name + " (" + folder + ")";
        }
    return name;
}

void AboutDialog::SelectRow(int row)
{
    if (row < 0 || row >= ShownRowCount())
        return;
    selectedRow = row;
    for (int i = 0; i < RowCount; ++i)
        (void)platform::SendMessage(GetItem(FirstRowId + i).GetHandle(), platform::BM_SETSTATE, i == row ? 1 : 0, 0);
    SetItemText(AboutPathId, File(options.recentStudies[static_cast<size_t>(row)]).GetPathWithoutExtension());
}

void AboutDialog::EndWith(int result)
{
    if (result == AboutResumeId)
    {
        if (selectedRow < 0)
            return;
        chosenStudy = options.recentStudies[static_cast<size_t>(selectedRow)];
    }
    if (options.offerTips)
        options.tipsAtStartup = IsItemChecked(AboutTipsId);
    EndDialog(result);
}

void AboutDialog::OnOK()
{
    if (!options.startMode)
    {
        EndDialog(platform::IDOK);
        return;
    }
    EndWith(selectedRow >= 0 ? AboutResumeId : AboutOpenId);
}

void AboutDialog::OnCancel()
{
    // Escape is no choice on the start screen.
    if (!options.startMode)
        EndDialog(platform::IDCANCEL);
}

bool AboutDialog::OnClose()
{
    if (options.startMode)
        EndWith(AboutClosedResult);
    else
        EndDialog(platform::IDCANCEL);
    return true;
}

bool AboutDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr || (code != platform::BN_CLICKED && code != platform::BN_DOUBLECLICKED))
        return Dialog::OnCommand(id, code, control);
    if (item == AboutVersionId)
    {
        ShowProgramDetails();
        return true;
    }
    if (!options.startMode)
        return Dialog::OnCommand(id, code, control);
    if (item >= FirstRowId && item < FirstRowId + RowCount)
    {
        SelectRow(item - FirstRowId);
        if (code == platform::BN_DOUBLECLICKED)
            EndWith(AboutResumeId);
        return true;
    }
    if (item == AboutQuitId || item == AboutNewId || item == AboutOpenId || item == AboutResumeId)
    {
        EndWith(item);
        return true;
    }
    return Dialog::OnCommand(id, code, control);
}

bool AboutDialog::OnMouse(platform::UINT message, platform::UINT keys, platform::Point at)
{
    // A click anywhere closes the about box.
    if (!options.startMode && message == platform::WM_LBUTTONDOWN)
    {
        EndDialog(platform::IDOK);
        return true;
    }
    return Dialog::OnMouse(message, keys, at);
}

void AboutDialog::ShowProgramDetails() const
{
    String text = Literal("Nom de l'exécutable :");
    text += " ";
    text += String(platform::GetExecutablePath().c_str()).FromUTF8();
    text += "\r\n";
    text += Literal("Numéro complet du produit :");
    text += " ";
    text += VersionInfo::Get().GetFileVersion();
    (void)ShowInformation(text);
}
