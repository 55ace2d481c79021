/*
 * Runs a modal property sheet over a study's survey, whose pages show the records selected by the
 * study's current profile and by a filter that the sheet holds itself. A launcher creates the
 * sheet and its pages as locals, links them through AddDatabasePage and runs the sheet until it
 * closes. On opening, the sheet is placed first and keeps the resulting growth of its tab control
 * as an offset, which a page copies when its window is made. A new stratum or filter goes to the
 * pages through RefreshPages and then to the record count through UpdateStatus. Page menu commands
 * go to the active page, whose copy, save and print share the text built by GetText.
 */
#include "dialogs/database/DatabaseSheet.h"

#include "dialogs/database/DatabaseExportFile.h"
#include "dialogs/database/DatabasePages.h"
#include "dialogs/database/DatabaseRecordsPage.h"
#include "dialogs/database/DatabaseStatisticsPages.h"
#include "dialogs/study/ProfileDialog.h"
#include "forms/pages/FormPageServices.h"
#include "platform/framework/Application.h"
#include "platform/framework/FrameWindow.h"
#include "platform/framework/ViewBase.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "shell/settings/Setup.h"
#include "survey/Survey.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/sys/ClipboardServices.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/sys/RichTextPrinter.h"
#include "ui/texts/Translation.h"

#include <algorithm>
#include <string>

namespace
{

// Values start at 1 because a dismissed popup menu returns 0, which RunPageCommand then matches
// with no command.
enum DatabasePageCommand
{
    DatabaseCommandSave = 1,
    DatabaseCommandPrint = 2,
    DatabaseCommandCopy = 3,
};

// The menu's first entry stands for the whole sample.
constexpr int DatabaseWholeSampleEntry = 1;

platform::HWND DatabaseMakeButton(platform::HWND parent, int id, const char* text, platform::DWORD style)
{
    // The 10 by 10 size at the origin is provisional: CreateButtonRow moves the button into place
    // right after making it. For a child window the menu argument carries the control id, hence
    // the cast.
    return platform::CreateWindowEx(0, "Button", InterfaceText(text).GetText(),
                                    platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP | style, 0, 0, 10,
                                    10, parent, reinterpret_cast<platform::HMENU>(static_cast<std::intptr_t>(id)),
                                    nullptr, nullptr);
}

// Converts through the dialog's font, so the row scales with it: 4 horizontal units make one
// average character width. With a width of 6 pixels, 22 units give 22 * 6 / 4 = 33.
int DatabaseUnitsX(platform::HWND dialog, int units)
{
    platform::Rect r{0, 0, units, 0};
    (void)platform::MapDialogRect(dialog, &r);
    return r.right;
}

// Vertical counterpart: 8 units make one character height, so 20 units at 16 pixels give 40.
int DatabaseUnitsY(platform::HWND dialog, int units)
{
    platform::Rect r{0, 0, 0, units};
    (void)platform::MapDialogRect(dialog, &r);
    return r.bottom;
}

// OK joins the row above the tabs and Cancel and Apply are hidden: the sheet
// loses its bottom button line, keeping the margin below the pages.
void DatabaseDropButtonLine(platform::HWND sheet, platform::HWND ok)
{
    platform::Rect button;
    platform::Rect frame;
    platform::Rect client;
    // If a rectangle can't be read the sheet keeps its height.
    if (!platform::GetWindowRect(ok, &button) || !platform::GetWindowRect(sheet, &frame) ||
        !platform::GetClientRect(sheet, &client))
        return;
    platform::Point corner{button.left, button.top};
    (void)platform::ScreenToClient(sheet, &corner);
    // Distance from the top of OK to the bottom of the client area. With a client height of 400
    // and OK at 370 the sheet loses 30 pixels, so its client area then ends where OK began. OK
    // must therefore still be at its original place here.
    const int line = client.bottom - corner.y;
    // A distance of zero or less means OK lies outside the bottom, and one as large as the client
    // height would leave no room at all; both keep the size.
    if (line > 0 && line < client.bottom)
        (void)platform::MoveWindow(sheet, frame.left, frame.top, frame.right - frame.left,
                                   frame.bottom - frame.top - line, true);
}

// Where the sheet goes without the full-screen option: over the main frame's
// study windows (its multiple-document client), else over its view.
bool DatabaseMainViewRect(platform::Rect& screen)
{
    const platform::Application* app = platform::Application::Current();
    const platform::FrameWindow* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return false;
    platform::HWND area = frame->GetMdiClient();
    if (!area && frame->GetActiveView())
        area = frame->GetActiveView()->GetHandle();
    // The rectangle is in screen coordinates, as MoveWindow needs for a top-level sheet. A hidden
    // or empty area gives false, and PlaceSheet then leaves the sheet at its own size.
    return area && platform::IsWindowVisible(area) && platform::GetWindowRect(area, &screen) && !screen.IsEmpty();
}

// Opens the menu under the button and returns the chosen entry's id, or 0 when it is dismissed.
// TPM_RETURNCMD hands the choice back as the result instead of a command message, so entry ids
// can't collide with control ids. The menu is destroyed here; the caller must not use it
// afterwards.
int DatabaseTrackMenu(platform::HMENU menu, platform::HWND owner, platform::HWND button)
{
    platform::Rect at;
    (void)platform::GetWindowRect(button, &at);
    const int chosen = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD | platform::TPM_NONOTIFY, at.left,
                                                at.bottom, 0, owner, nullptr);
    (void)platform::DestroyMenu(menu);
    return chosen;
}

} // namespace

// The page base.

DBasePage::DBasePage(Study& study, int resource)
    : PropPage(platform::MAKEINTRESOURCE(resource)), study(study), survey(study.GetSurvey())
{
    (void)GridCtrl::RegisterWindowClass();
}

bool DBasePage::OnInitDialog()
{
    PropPage::OnInitDialog();
    // Copied once, when the page window is made, so the sheet has to be placed before that. A page
    // without a sheet keeps (0, 0).
    if (sheet)
        offset = sheet->GetOffset();
    // The control must be subclassed before its font, colours and fixed cells are set; if that
    // fails the setup is skipped.
    if (HasGrid() && grid.SubclassDlgItem(3, Window::GetHandle()))
        PrepareGrid(grid, true);
    // A virtual call: pages with further controls override it to move them along with the grid.
    if (offset.cx != 0 || offset.cy != 0)
        ApplyOffset();
    return true;
}

void DBasePage::ApplyOffset()
{
    if (HasGrid())
        GrowItem(3, offset.cx, offset.cy);
}

// Moves the right and bottom edges and leaves the top left corner in place. A control whose
// rectangle comes back empty is left alone.
void DBasePage::GrowItem(int id, int dx, int dy)
{
    platform::Rect r = GetItemRect(id);
    if (r.IsEmpty())
        return;
    r.right += dx;
    r.bottom += dy;
    MoveItem(id, r);
}

// Shifts the control without resizing it, with the same guard for an empty rectangle.
void DBasePage::MoveItemBy(int id, int dx, int dy)
{
    platform::Rect r = GetItemRect(id);
    if (r.IsEmpty())
        return;
    r.Offset(dx, dy);
    MoveItem(id, r);
}

bool DBasePage::OnSetActive()
{
    if (sheet)
    {
        const SampleControls controls = GetSampleControls();
        // Keep skips this call, so the controls and the status stay as the previously active page
        // left them.
        if (controls != SampleControls::Keep)
            sheet->UpdateStatus(controls == SampleControls::Show);
    }
    return true;
}

DatabaseListFont DBasePage::GetListFont() const
{
    const Setup* setup = sheet ? sheet->GetSetup() : nullptr;
    const String face = setup ? setup->GetSetting("Configuration", "PoliceTableur") : String();
    const int points = setup ? setup->GetIntSetting("Configuration", "TaillePoliceTableur") : 0;
    DatabaseListFont font;
    // Face and size fall back separately: a face without a usable size is shown at 8 points, and a
    // size without a face applies to Arial.
    font.face = face.IsEmpty() ? String("Arial") : face;
    if (points > 0)
        font.points = points;
    return font;
}

// The parameter hides the page's own grid member, which lets a page with a second grid give it the
// same setup.
void DBasePage::PrepareGrid(GridCtrl& grid, bool fixedColumn) const
{
    const DatabaseListFont listFont = GetListFont();
    platform::LogFont font;
    font.faceName = listFont.face.GetText();
    platform::DeviceContext* screen = GetScreenDeviceContext();
    const int dpi = screen ? screen->GetDeviceCaps(platform::LOGPIXELSY) : 0;
    // Points depend on the screen's vertical resolution, with 96 taken when it can't be read. At
    // 96 dpi, 8 points are 8 * 96 / 72, about 11 pixels.
    font.height = platform::FontHeightFromPoints(listFont.points, dpi > 0 ? dpi : 96);
    grid.ApplyFont(font);
    grid.SetGridBkColour(0xFFFFFF);
    grid.GetDefaultCell(false, false)->SetBackColour(0xFFFFFF);
    grid.SetEditable(false);
    (void)grid.SetFixedRowCount(1);
    (void)grid.SetFixedColumnCount(fixedColumn ? 1 : 0);
}

// Shades the even row indices outside the fixed cells: with one fixed row, rows 2, 4 and 6 are
// coloured and the first data row stays white. It sets the shade without clearing others, which
// works on a repeated call because a row's parity doesn't change.
void DBasePage::ShadeRows(GridCtrl& grid)
{
    for (int r = grid.GetFixedRowCount(); r < grid.GetRowCount(); ++r)
        if (r % 2 == 0)
            for (int c = grid.GetFixedColumnCount(); c < grid.GetColumnCount(); ++c)
                (void)grid.SetCellBackColour(r, c, DatabaseShadedRow);
}

// Fits the columns to their text and then cuts those wider than widest; zero or less sets no
// limit. The text must already be written, and the scroll bars are brought up to date once, after
// the last column.
void DBasePage::FitColumns(GridCtrl& grid, int widest)
{
    for (int c = 0; c < grid.GetColumnCount(); ++c)
    {
        (void)grid.AutoSizeColumn(c, 0, false);
        if (widest > 0 && grid.GetColumnWidth(c) > widest)
            (void)grid.SetColumnWidth(c, widest);
    }
    grid.UpdateScrollBars();
}

String DBasePage::ListedName(const Question& question) const
{
    return question.GetName(NumberedQuestionNames());
}

void DBasePage::CollectSamples(Samples& samples) const
{
    if (sheet)
        sheet->GetSamples(samples);
    else
        study.GetActiveSamples(samples);
}

// Does nothing without a sheet, and doesn't unwind the caller: a stopped computation must still
// return by itself.
void DBasePage::CloseSheet()
{
    if (sheet)
        sheet->Abandon();
}

// Starts at row and column 0, so the fixed header cells are part of the text. Two rows of two
// cells give "a", TAB, "b", CR LF, "c", TAB, "d", CR LF.
String DBasePage::GridText(const GridCtrl& grid)
{
    String text;
    for (int r = 0; r < grid.GetRowCount(); ++r)
    {
        for (int c = 0; c < grid.GetColumnCount(); ++c)
        {
            if (c > 0)
                text += "\t";
            // The grid holds UTF-8, so the text is converted back before it joins a String.
            text += String(grid.GetCellText(r, c).c_str()).FromUTF8();
        }
        text += "\r\n";
    }
    return text;
}

// An override may return false to call off a copy or a print; CopyText and PrintText then end
// without a message.
bool DBasePage::GetText(String& text)
{
    text = GridText(grid);
    return true;
}

void DBasePage::CopyText()
{
    String text;
    if (GetText(text))
        (void)CopyTextToClipboard(text, true);
}

void DBasePage::SaveText()
{
    // The export gets a callback instead of ready text, so GetText runs when SaveDatabaseExport
    // asks for it. The virtual call reaches the page's own override.
    SaveDatabaseExport(study, "Fichiers texte (*.txt)|*.txt|Tous fichiers (*.*)|*.*||", "txt",
                       [this](String& text) { return GetText(text); });
}

void DBasePage::PrintText()
{
    String text;
    // The error box appears when there was text and printing it returned false, not when GetText
    // declined.
    if (GetText(text) && !PrintRichText(text, String(), "Arial", 11, 0, nullptr, Window::GetHandle()))
        (void)ShowError(InterfaceText("L'impression a échoué."));
}

// The sheet.

DBaseProperties::DBaseProperties(Study& study, Setup* setup, int startPage)
    : PropSheet(study.database ? study.database->GetDisplayName().GetText() : "", startPage), study(study),
      setup(setup)
{
    // These 21 dialog units and the sheet's margin of 7 make up the 28 that PlaceSheet uses as the
    // top of the tabs, so the two values have to change together.
    SetTopBand(RowBand);
}

// Keeps databasePages in step with the sheet's own page list, because GetActiveDatabasePage uses
// the sheet's active index in this vector. A page added directly with AddPage would shift that
// match. The pointers aren't owned: a page must outlive the sheet's run.
void DBaseProperties::AddDatabasePage(DBasePage* page)
{
    page->SetDatabaseSheet(this);
    databasePages.push_back(page);
    AddPage(page);
}

bool DBaseProperties::OnInitDialog()
{
    // Placed and laid out before the first page is made: the page takes the offset.
    Window::SetHandle(platform::PropertySheetBase::GetHandle());
    // PlaceSheet comes before the button row: it may measure the bottom line from OK's original
    // position, and the row is laid out across the final client width.
    PlaceSheet();
    CreateButtonRow();
    const bool result = PropSheet::OnInitDialog();
    const DBasePage* active = GetActiveDatabasePage();
    // Keep counts as Show here, since no earlier page has set a state to keep. The same holds when
    // no page is active.
    UpdateStatus(active == nullptr || active->GetSampleControls() != DBasePage::SampleControls::Hide);
    return result;
}

void DBaseProperties::PlaceSheet()
{
    const platform::HWND self = Window::GetHandle();
    // Cancel is hidden and not destroyed, because Abandon ends the sheet by pressing it.
    ShowItem(platform::IDCANCEL, false);
    ShowItem(static_cast<int>(platform::ID_APPLY_NOW), false);
    // Taken before any move, both as the minimum size and to tell below whether the sheet really
    // changed size.
    platform::Rect before;
    (void)platform::GetWindowRect(self, &before);
    platform::Rect view;
    if (setup && setup->GetFlagSetting("Configuration", "PleinEcran"))
        (void)platform::ShowWindow(self, platform::SW_SHOWMAXIMIZED);
    else if (DatabaseMainViewRect(view))
        // Never smaller than the pages need.
        (void)platform::MoveWindow(self, view.left, view.top, std::max(view.Width(), before.Width()),
                                   std::max(view.Height(), before.Height()), true);
    platform::Rect after;
    (void)platform::GetWindowRect(self, &after);
    // An unchanged size, even if the sheet was moved, leaves the offset at (0, 0): the pages keep
    // their layout and just the button line goes.
    if (after.Width() == before.Width() && after.Height() == before.Height())
    {
        DatabaseDropButtonLine(self, GetItem(platform::IDOK).GetHandle());
        return;
    }
    // The tab control takes the client area from 3.5 vertical base units down.
    platform::Rect client;
    (void)platform::GetClientRect(self, &client);
    const platform::Rect tabs = GetTabControlRect();
    // With a client area of 1000 by 700, tabs of 600 by 400 and a top of 50, the offset is (400,
    // 250) and the tabs then fill 0 to 1000 and 50 to 700. The lower bound of 0 keeps the pages
    // from shrinking below their design size.
    offset = {std::max(0, client.Width() - tabs.Width()),
              std::max(0, client.bottom - DatabaseUnitsY(self, 28) - tabs.Height())};
    const int top = DatabaseUnitsY(self, 28);
    SetTabControlRect({0, top, tabs.Width() + offset.cx, top + tabs.Height() + offset.cy});
}

void DBaseProperties::CreateButtonRow()
{
    const platform::HWND self = Window::GetHandle();
    const platform::HWND ok = GetItem(platform::IDOK).GetHandle();
    platform::Rect client;
    (void)platform::GetClientRect(self, &client);
    // In dialog units: a the horizontal base unit (4), b the vertical one (8).
    const int a = DatabaseUnitsX(self, 4);
    // The row begins at 4 units and is 20 high, so it ends at 24, above the tabs at 28.
    const int top = DatabaseUnitsY(self, 4);
    const int height = DatabaseUnitsY(self, 20);
    const int square = DatabaseUnitsX(self, 22);
    // From the right: OK, then the page menu; from the left: the sample controls.
    const int okLeft = client.right - a - square;
    (void)platform::MoveWindow(ok, okLeft, top, square, height, true);
    // With a client width of 1000, a = 6 and square = 33, OK begins at 961 and the page menu at
    // 922.
    const int menuLeft = okLeft - a - square;
    (void)platform::MoveWindow(DatabaseMakeButton(self, PageMenuButton, "", 0), menuLeft, top, square, height, true);
    // x runs from the left, past each control and a gap of a. In the same example, with Strates 66
    // wide, the filter begins at 78, the clear button at 117 and the status at 156.
    int x = a;
    const int strata = DatabaseUnitsX(self, 44);
    (void)platform::MoveWindow(DatabaseMakeButton(self, StrataButton, "Strates", 0), x, top, strata, height, true);
    x += strata + a;
    (void)platform::MoveWindow(DatabaseMakeButton(self, FilterButton, "", 0), x, top, square, height, true);
    x += square + a;
    (void)platform::MoveWindow(DatabaseMakeButton(self, ClearFilterButton, "", 0), x, top, square, height, true);
    x += square + a;
    // The status is one text line high, centred in the row, and takes the width left before the
    // page menu: 922 - 6 - 156 = 760 in the example. On a narrow sheet the width is held at 1 or
    // more.
    const int line = DatabaseUnitsY(self, 8);
    (void)platform::CreateWindowEx(0, "Static", "", platform::WS_CHILD | platform::WS_VISIBLE, x,
                                   top + (height - line) / 2, std::max(1, menuLeft - a - x), line, self,
                                   reinterpret_cast<platform::HMENU>(static_cast<std::intptr_t>(StatusText)), nullptr,
                                   nullptr);
    (void)icons.Attach(*this, platform::IDOK, CloseIcon);
    (void)icons.Attach(*this, PageMenuButton, PageMenuIcon);
    (void)icons.Attach(*this, FilterButton, FilterIcon);
    (void)icons.Attach(*this, ClearFilterButton, ClearFilterIcon);
    MapCommand(PageMenuButton, [this] { ShowPageMenu(); });
    MapCommand(StrataButton, [this] { ShowStrataMenu(); });
    MapCommand(FilterButton, [this] { EditFilter(); });
    MapCommand(ClearFilterButton, [this] { ClearFilter(); });
}

bool DBaseProperties::PreTranslateMessage(platform::MSG& msg)
{
    // Enter never closes the sheet (the grids take it first for their edits).
    if (msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_RETURN)
        return true;
    return PropSheet::PreTranslateMessage(msg);
}

platform::LRESULT DBaseProperties::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Only the status control is listed for colouring. A zero result falls through to the base
    // class, while a brush goes back to Windows to paint the text's background.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {StatusText}, StatusColour))
            return brush;
    return PropSheet::WindowProc(message, wParam, lParam);
}

// Null when no page is active or the index lies beyond the pages added through AddDatabasePage;
// callers have to test for it.
DBasePage* DBaseProperties::GetActiveDatabasePage() const
{
    const int active = GetActiveIndex();
    return active >= 0 && active < static_cast<int>(databasePages.size()) ? databasePages[static_cast<std::size_t>(active)]
                                                                          : nullptr;
}

void DBaseProperties::GetSamples(Samples& list) const
{
    study.GetActiveSamples(list);
    // The sheet's filter is added to the study's samples and doesn't replace them. If the study
    // yields no sample for the expression, the study's own selection stands alone.
    if (IsFilterActive())
        if (Sample* own = study.GetSample(filter.expression, -1))
            list.Add(own);
}

void DBaseProperties::RefreshPages()
{
    // Pages without a window are skipped. The abandoned flag is tested again for each page because
    // a Refresh can be stopped by the user and call Abandon, after which the remaining pages
    // mustn't start their own computation.
    for (DBasePage* page : databasePages)
        if (page->IsMade() && !abandoned)
            page->Refresh();
}

String DBaseProperties::MakeStatus() const
{
    String text = study.GetCurrentSampleTitle(true);
    // With a current profile A and a filter B the text reads "A pour B" in the interface language;
    // without a profile the filter's description replaces the title.
    if (IsFilterActive())
    {
        const String own = filter.Describe(Literal("Indéfini"), study.GetSurvey(), study.translation, true);
        text = study.currentProfile ? InterfaceText("%s pour %s").Format2(text, own) : own;
    }
    Samples samples;
    GetSamples(samples);
    const Survey* survey = study.GetSurvey();
    // An empty sample list means no restriction, so it counts all records of the survey and not
    // zero. Without a survey the count is 0.
    const int count = survey ? (samples.GetCount() == 0 ? survey->GetRecordCount() : samples.CountRecords(*survey)) : 0;
    text += " : ";
    text += std::to_string(count).c_str();
    text += " ";
    text += InterfaceText("observations");
    return text;
}

void DBaseProperties::UpdateStatus(bool show)
{
    // Nothing is done until the window and the button row exist, since a page can ask for an
    // update through OnSetActive.
    if (!Window::GetHandle() || !GetItem(StatusText).GetHandle())
        return;
    ShowItem(StrataButton, show);
    ShowItem(FilterButton, show);
    // Clearing is offered only while there is a filter to clear, so each change of the filter must
    // be followed by this method.
    ShowItem(ClearFilterButton, show && IsFilterActive());
    ShowItem(StatusText, show);
    // Written even when the control is hidden, so that the text is current when it is shown again.
    SetItemText(StatusText, MakeStatus());
}

void DBaseProperties::ShowStrataMenu()
{
    const platform::HMENU menu = platform::CreatePopupMenu();
    (void)platform::AppendMenu(menu, platform::MF_STRING | (study.currentProfile ? 0u : platform::MF_CHECKED),
                               DatabaseWholeSampleEntry, study.DescribeSample(nullptr, true).GetText());
    // Profile i gets id i + 2, after the whole sample's 1. The third profile (i = 2) has id 4,
    // reaches ChooseStratum as entry 3 and is read back with GetAt(2). The check mark goes by
    // pointer, so it needs the very object the study holds as current.
    for (int i = 0; i < study.GetProfileCount(); ++i)
    {
        const Profile* profile = study.profiles.GetAt(i);
        (void)platform::AppendMenu(menu, platform::MF_STRING | (profile == study.currentProfile ? platform::MF_CHECKED : 0u),
                                   static_cast<platform::UINT_PTR>(DatabaseWholeSampleEntry + 1 + i),
                                   study.DescribeSample(profile, true).GetText());
    }
    const int chosen = DatabaseTrackMenu(menu, Window::GetHandle(), GetItem(StrataButton).GetHandle());
    if (chosen > 0)
        ChooseStratum(chosen - DatabaseWholeSampleEntry);
}

void DBaseProperties::ChooseStratum(int entry)
{
    // The upper bound is inclusive because entry 0 is the whole sample and the profiles take 1 to
    // the profile count.
    if (entry < 0 || entry > study.GetProfileCount())
        return;
    // This changes the study itself, so the choice outlasts the sheet, unlike the filter, which
    // ends with it.
    study.SetCurrentProfile(entry == 0 ? nullptr : study.profiles.GetAt(entry - 1));
    RefreshPages();
    UpdateStatus(true);
}

void DBaseProperties::EditFilter()
{
    // The dialog works on a copy: leaving it without OK keeps the present filter and triggers no
    // refresh.
    Profile edited = filter;
    ProfileDialog dialog(edited, study.GetSurvey(), &study.statistics, study.translation);
    if (dialog.DoModal(Window::GetHandle()) == platform::IDOK)
        SetFilter(edited);
}

void DBaseProperties::SetFilter(const Profile& profile)
{
    filter = profile;
    // IsFilterActive reads this field alone, so it is set whatever the given profile holds;
    // without it GetSamples and MakeStatus could pass over the new filter.
    filter.active = 1;
    RefreshPages();
    UpdateStatus(true);
}

void DBaseProperties::ClearFilter()
{
    filter = Profile();
    // Set explicitly, so the filter is off whatever value a new Profile starts with.
    filter.active = 0;
    RefreshPages();
    UpdateStatus(true);
}

void DBaseProperties::ShowPageMenu()
{
    const platform::HMENU menu = platform::CreatePopupMenu();
    (void)platform::AppendMenu(menu, platform::MF_STRING, DatabaseCommandSave, InterfaceText("Enregistrer...").GetText());
    (void)platform::AppendMenu(menu, platform::MF_STRING, DatabaseCommandPrint, InterfaceText("Imprimer...").GetText());
    (void)platform::AppendMenu(menu, platform::MF_STRING, DatabaseCommandCopy, InterfaceText("Copier").GetText());
    RunPageCommand(DatabaseTrackMenu(menu, Window::GetHandle(), GetItem(PageMenuButton).GetHandle()));
}

// Unknown commands are ignored, among them the 0 of a dismissed menu, and nothing happens without
// an active page.
void DBaseProperties::RunPageCommand(int command)
{
    DBasePage* page = GetActiveDatabasePage();
    if (!page)
        return;
    if (command == DatabaseCommandSave)
        page->SaveText();
    else if (command == DatabaseCommandPrint)
        page->PrintText();
    else if (command == DatabaseCommandCopy)
        page->CopyText();
}

// The flag is set before Cancel is pressed, so a second call made meanwhile returns at once and
// RefreshPages stops its loop. Without a window only the flag remains, for WasAbandoned to report.
void DBaseProperties::Abandon()
{
    if (abandoned)
        return;
    abandoned = true;
    if (Window::GetHandle())
        PressButton(platform::IDCANCEL);
}

// The launchers.

namespace
{

// A sheet without pages isn't run. The result is dropped, so OK and Cancel make no difference to
// the launchers.
void DatabaseRunSheet(DBaseProperties& sheet)
{
    if (sheet.GetPageCount() > 0)
        (void)sheet.DoModal(nullptr);
}

} // namespace

void ShowDatabaseSheet(Study& study, int startPage, bool editable, Setup* setup)
{
    if (!study.GetSurvey())
        return;
    // Sheet and pages are locals that live until the modal run returns, which the sheet's unowned
    // page pointers rely on.
    DBaseProperties sheet(study, setup, startPage);
    DBaseVariablesPage variables(study);
    DBaseRecordsPage records(study, editable);
    DBaseRecordPage record(study, editable);
    DBaseListPage list(study);
    DBaseResultsPage results(study);
    // The order of these calls fixes the page numbers that startPage refers to: 0 variables, 1
    // records, 2 record, 3 list, 4 results.
    sheet.AddDatabasePage(&variables);
    sheet.AddDatabasePage(&records);
    sheet.AddDatabasePage(&record);
    sheet.AddDatabasePage(&list);
    sheet.AddDatabasePage(&results);
    DatabaseRunSheet(sheet);
}

void ShowRelationsSheet(Study& study, Setup* setup)
{
    if (!study.GetSurvey())
        return;
    // There is a single page, so the start index is 0.
    DBaseProperties sheet(study, setup, 0);
    DBaseRelationsPage relations(study);
    sheet.AddDatabasePage(&relations);
    DatabaseRunSheet(sheet);
}
