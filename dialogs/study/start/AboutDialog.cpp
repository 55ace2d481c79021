/*
 * Runs one dialog class as either a start screen or an about box, chosen by options.startMode. In
 * start mode OnInitDialog fills up to four rows with recent studies and selects the first; later
 * clicks reach OnCommand, which either moves the selection through SelectRow or closes the dialog
 * through EndWith. EndWith stores the chosen study and the tips setting in members, so the caller
 * reads them after the modal run. The about box has no rows and closes on a click or a key
 * command. Both modes paint their pictures in Paint, reached from WindowProc.
 */
#include "dialogs/study/start/AboutDialog.h"

#include "dialogs/study/start/PaintedWindow.h"
#include "core/io/File.h"
#include "platform/image/Bitmap.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"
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

// The base class is initialised before the member, so startMode is read from the parameter before
// the move empties it. Both uses of "options" in the initialisers' arguments mean the parameter,
// not the member.
AboutDialog::AboutDialog(Options options)
    : Dialog(options.startMode ? "IDD_STUDY_START" : "IDD_STUDY_ABOUT"), options(std::move(options))
{
}

// The one limit on row numbers: at most RowCount, and 0 in the about box. With six recent studies
// it gives 4, with two it gives 2. Code that indexes recentStudies by row relies on it.
int AboutDialog::ShownRowCount() const
{
    return options.startMode ? std::min<int>(RowCount, static_cast<int>(options.recentStudies.size())) : 0;
}

// Returning false tells Windows that the focus has already been set here; true leaves it to the
// default choice. The about box takes the second way.
bool AboutDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemText(AboutVersionId, FormatShortVersion(VersionInfo::Get().GetFileVersion()));
    background = LoadPngResource(options.startMode ? StartBackground : AboutBackground);
    if (!options.startMode)
    {
        // The about box stops here, so its buttons are not subclassed, its row picture stays null
        // and no row is ever selected.
        logo = LoadPngResource(LogoPicture);
        return true;
    }
    AttachButtons();
    rowIcon = LoadPngResource(RowIcon);
    const int rows = ShownRowCount();
    // Goes over all four row items, not just the shown ones, so that the rows without a study are
    // hidden.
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
    // Selecting the first row makes a plain Enter resume the most recent study. Without rows
    // selectedRow stays -1 and the focus goes to the open button instead.
    if (rows > 0)
        SelectRow(0);
    FocusItem(rows > 0 ? AboutResumeId : AboutOpenId);
    return false;
}

// Relies on the ids being consecutive: the loop covers 3 to 11, skips the version text (7), and
// gives the large font to 4, 5 and 6. The path text (12) lies just past the end. A new control
// with an id in that range would be subclassed too.
void AboutDialog::AttachButtons()
{
    // "Quitter" and the rows in the bold font, the three choices in the large one.
    for (int id = AboutQuitId; id < FirstRowId + RowCount; ++id)
    {
        if (id == AboutVersionId)
            continue;
        auto button = std::make_unique<TextButton>();
        const bool large = id >= AboutNewId && id <= AboutResumeId;
        button->font = large ? regularFont : boldFont;
        // Only a button that was really attached is kept. The vector owns it for the life of the
        // dialog; one whose control is missing is destroyed at the end of this pass.
        if (button->Subclass(id, Window::GetHandle()))
            buttons.push_back(std::move(button));
    }
}

// For a row at left 60, top 100 and 24 high, the picture takes 40 to 56 across and 104 to 120
// down, which leaves 4 pixels before the text.
platform::Rect AboutDialog::RowIconPlace(int row) const
{
    const platform::Rect place = GetItemRect(FirstRowId + row);
    const int top = place.top + (place.Height() - RowIconSize) / 2;
    return {place.left - 20, top, place.left - 20 + RowIconSize, top + RowIconSize};
}

// Painting is tried first and the rest goes to the base class. Until OnInitDialog has loaded the
// background, erase messages also go to the base class, so the window is not left unerased.
platform::LRESULT AboutDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    platform::LRESULT painted = 0;
    if (HandlePaintedWindow(Window::GetHandle(), message, background != nullptr, [this](DC& dc) { Paint(dc); },
                            painted))
        return painted;
    return Dialog::WindowProc(message, wParam, lParam);
}

// Draws from back to front: background, logo, row pictures. Each picture may be null, when it
// failed to load or belongs to the other mode, and is then skipped.
void AboutDialog::Paint(DC& dc)
{
    const platform::Rect client = GetClientRect();
    if (background)
        dc.DrawImageRect(*background, client);
    if (logo)
        dc.DrawImage(*logo, client.left + (client.Width() - logo->Width()) / 2,
                     client.top + (client.Height() - logo->Height()) / 2);
    if (!rowIcon)
        return;
    for (int row = 0; row < ShownRowCount(); ++row)
        dc.DrawImageRect(*rowIcon, RowIconPlace(row));
}

// The study's name, with its folder's name when another row shows the same
// name: studies are often all called after the survey.
String AboutDialog::RowText(int row) const
{
    // Compares only with the rows on screen: a fifth study of the same name changes nothing. Two
    // studies "Survey" in the folders North and South read "Survey (North)" and "Survey (South)".
    // The row must be below ShownRowCount, as it indexes the list directly.
    const String name = File(options.recentStudies[static_cast<size_t>(row)]).GetNameWithoutExtension();
    for (int other = 0; other < ShownRowCount(); ++other)
        if (other != row && File(options.recentStudies[static_cast<size_t>(other)]).GetNameWithoutExtension() == name)
        {
            const String folder = File(options.recentStudies[static_cast<size_t>(row)]).GetDirectory().GetName();
            return name + " (" + folder + ")";
        }
    return name;
}

// Ignores a row that shows no study, which keeps selectedRow either -1 or a valid index into
// recentStudies.
void AboutDialog::SelectRow(int row)
{
    if (row < 0 || row >= ShownRowCount())
        return;
    selectedRow = row;
    // The selection is shown by holding the row's button in its pushed state, which TextButton
    // draws in its pressed colour. The state is sent to all four rows so that the previous one is
    // released.
    for (int i = 0; i < RowCount; ++i)
        (void)platform::SendMessage(GetItem(FirstRowId + i).GetHandle(), platform::BM_SETSTATE, i == row ? 1 : 0, 0);
    SetItemText(AboutPathId, File(options.recentStudies[static_cast<size_t>(row)]).GetPathWithoutExtension());
}

// The single way out of the start screen. A resume without a selected row is refused and the
// dialog stays open, so result 6 always comes with a chosen study.
void AboutDialog::EndWith(int result)
{
    if (result == AboutResumeId)
    {
        if (selectedRow < 0)
            return;
        chosenStudy = options.recentStudies[static_cast<size_t>(selectedRow)];
    }
    // The box is read before the dialog ends, while its control still exists. When tips are not
    // offered the value passed in by the caller is kept.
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
    // Enter acts as the resume button while a row is selected, otherwise as the open button.
    EndWith(selectedRow >= 0 ? AboutResumeId : AboutOpenId);
}

void AboutDialog::OnCancel()
{
    // Escape is no choice on the start screen.
    if (!options.startMode)
        EndDialog(platform::IDCANCEL);
}

// Reports the message as handled in both modes; otherwise the default handling would turn the
// close into a cancel, which OnCancel ignores on the start screen.
bool AboutDialog::OnClose()
{
    if (options.startMode)
        EndWith(AboutClosedResult);
    else
        EndDialog(platform::IDCANCEL);
    return true;
}

// Takes only clicks and double clicks that come from a control. Everything else, such as a command
// without a control handle, goes to the base class.
bool AboutDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr || (code != platform::BN_CLICKED && code != platform::BN_DOUBLECLICKED))
        return Dialog::OnCommand(id, code, control);
    // Tested before the mode, so the version text opens the details in both the start screen and
    // the about box.
    if (item == AboutVersionId)
    {
        ShowProgramDetails();
        return true;
    }
    if (!options.startMode)
        return Dialog::OnCommand(id, code, control);
    // Ids 8 to 11 become rows 0 to 3. The row is selected first, because EndWith takes the study
    // from selectedRow when a double click resumes it.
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

// Shows the full version, unlike the shortened one in the dialog, below the path of the running
// executable.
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
