/*
 * Lays out and runs a tabbed property sheet or, in wizard mode, a chain of pages with Back, Next
 * and Finish. DoModal builds the sheet's template in memory from the sizes of its pages, and the
 * dialog then opens its start page. Pages are made on first activation as child dialogs, and
 * changes of page go through SetActivePage, where the page being left and the page being entered
 * can both refuse. The tabs are no control: the sheet paints them itself and tests clicks against
 * rectangles worked out from the titles and the dialog font.
 */
#include "platform/framework/PropertySheet.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

namespace platform {

namespace {

constexpr int Margin = 7;      // dialog units around the pages and the buttons
constexpr int TabHeight = 14;  // dialog units of the tab row
constexpr int ButtonWidth = 50;
constexpr int ButtonHeight = 14;
constexpr int FrameWidth = 2;  // pixels of the raised frame around the pages

} // namespace

PropertyPageBase::PropertyPageBase(const char* templateName, const char* title) : DialogBase(templateName)
{
    if (title)
    {
        this->title = title;
        // Keeps a title given as an empty string apart from no title, for which the template's
        // caption is used.
        titleSet = true;
    }
}

std::string PropertyPageBase::GetTitle() const
{
    if (titleSet)
        return title;
    // Looked up when asked: the resources may be registered after the page is made.
    const DialogTemplate* t = FindDialogTemplate(templateName.c_str());
    if (!t || !t->caption)
        return {};
    return t->utf8 ? ResourceText(t->caption) : std::string(t->caption);
}

void PropertyPageBase::SetTitle(const std::string& title)
{
    this->title = title;
    titleSet = true;
    if (sheet)
        sheet->RedrawTabs();
}

void PropertyPageBase::SetModified(bool modified)
{
    this->modified = modified;
    // Only a set flag reaches the sheet; clearing it leaves the Apply button as it is.
    if (sheet && modified)
        sheet->PageModified();
}

bool PropertyPageBase::MakeIn(PropertySheetBase& sheet, const Rect& area)
{
    const DialogTemplate* t = FindDialogTemplate(templateName.c_str());
    if (!t)
        return false;
    // Set before the window is made, because the page's OnInitDialog runs inside MakeWindow and
    // may use the sheet.
    this->sheet = &sheet;
    // A page is a child of the sheet whose controls join the sheet's tab order.
    childTemplate = *t;
    // Frame and caption styles go because the sheet draws the frame; WS_VISIBLE goes because
    // SetActivePage shows the page only once it has accepted activation. The copy is a member
    // since documentTemplate keeps pointing to it.
    childTemplate.style = (t->style & ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                                            DS_MODALFRAME | WS_VISIBLE | WS_DLGFRAME | WS_BORDER)) |
                            WS_CHILD | DS_CONTROL;
    childTemplate.exStyle = t->exStyle | WS_EX_CONTROLPARENT;
    childTemplate.x = 0;
    childTemplate.y = 0;
    documentTemplate = &childTemplate;
    HWND h = MakeWindow(sheet.GetHandle());
    if (!h)
        return false;
    MoveWindow(h, area.left, area.top, area.Width(), area.Height(), true);
    return true;
}

// The template depends on pages added later, so none is passed on and DoModal builds it. The start
// page is not checked here but clamped in OnInitDialog.
PropertySheetBase::PropertySheetBase(const char* caption, int startPage)
    : DialogBase(static_cast<const DialogTemplate*>(nullptr)), caption(caption ? caption : ""), start(startPage)
{
    MapCommand(ID_APPLY_NOW, [this] {
        if (ApplyAll())
            EnableWindow(GetItem(ID_APPLY_NOW), false);
    });
    MapCommand(ID_WIZBACK, [this] { PressButton(ID_WIZBACK); });
    MapCommand(ID_WIZNEXT, [this] { PressButton(ID_WIZNEXT); });
    MapCommand(ID_WIZFINISH, [this] { PressButton(ID_WIZFINISH); });
}

void PropertySheetBase::AddPage(PropertyPageBase* page)
{
    // The sheet uses the pointer until its dialog ends, so the page must live that long. Pages
    // appear in the order they are added.
    if (page)
        pages.push_back(page);
}

PropertyPageBase* PropertySheetBase::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? pages[static_cast<size_t>(index)] : nullptr;
}

PropertyPageBase* PropertySheetBase::GetActivePage() const { return GetPage(active); }

// With tabs, no top band and a largest page of 200 by 100 units, pages start at 7 + 14 = 21,
// buttons at 21 + 100 + 7 = 128, and the sheet measures 214 by 149.
void PropertySheetBase::BuildTemplate()
{
    pageCx = 100;
    pageCy = 50;
    for (PropertyPageBase* p : pages)
        if (const DialogTemplate* t = FindDialogTemplate(p->templateName.c_str()))
        {
            pageCx = std::max<int>(pageCx, t->cx);
            pageCy = std::max<int>(pageCy, t->cy);
        }
    int top = topBand + Margin + (wizard ? 0 : TabHeight);
    int buttonsY = top + pageCy + Margin;
    int width = pageCx + 2 * Margin;
    struct Button
    {
        int id;
        const char* text;
        DWORD style;
    };
    std::vector<Button> buttons;
    // The literals are split after \xE9 because a hex escape would take in a following c or d as a
    // further digit.
    if (wizard)
        buttons = {{ID_WIZBACK, "< &Pr\xE9" "c\xE9" "dent", BS_PUSHBUTTON},
                   {ID_WIZNEXT, "&Suivant >", BS_DEFPUSHBUTTON},
                   {ID_WIZFINISH, "Terminer", BS_PUSHBUTTON},
                   {IDCANCEL, "Annuler", BS_PUSHBUTTON}};
    else
        buttons = {{IDOK, "OK", BS_DEFPUSHBUTTON}, {IDCANCEL, "Annuler", BS_PUSHBUTTON},
                   {ID_APPLY_NOW, "&Appliquer", BS_PUSHBUTTON | WS_DISABLED}};
    this->buttons.clear();
    buttonTexts.clear();
    // All texts are stored before any c_str is taken: a later push_back could move the strings and
    // leave the items with dead pointers. Texts and items are members because the template still
    // refers to them after this method returns.
    for (const Button& b : buttons)
        buttonTexts.push_back(b.text);
    // Right-aligned. In wizard mode Finish takes the place of Next, and Cancel stands a little apart.
    int right = width - Margin;
    // For a sheet 214 wide, right is 207: the wizard buttons stand at 51, 101, 101 and 157, the
    // others at 49, 103 and 157 with gaps of 4.
    std::vector<int> xs;
    if (wizard)
    {
        int cancel = right - ButtonWidth;
        int next = cancel - 6 - ButtonWidth;
        xs = {next - ButtonWidth, next, next, cancel};
    }
    else
        xs = {right - 3 * ButtonWidth - 8, right - 2 * ButtonWidth - 4, right - ButtonWidth};
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        DialogItemTemplate item;
        item.className = "Button";
        item.text = buttonTexts[i].c_str();
        item.id = buttons[i].id;
        item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | buttons[i].style;
        if (buttons[i].id == static_cast<int>(ID_WIZFINISH))
            item.style &= ~static_cast<DWORD>(WS_VISIBLE);
        item.x = static_cast<short>(xs[i]);
        item.y = static_cast<short>(buttonsY);
        item.cx = ButtonWidth;
        item.cy = ButtonHeight;
        this->buttons.push_back(item);
    }
    sheetTemplate = DialogTemplate{};
    sheetTemplate.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
    sheetTemplate.exStyle = WS_EX_CONTROLPARENT;
    sheetTemplate.cx = static_cast<short>(width);
    sheetTemplate.cy = static_cast<short>(buttonsY + ButtonHeight + Margin);
    sheetTemplate.caption = caption.c_str();
    sheetTemplate.items = this->buttons.data();
    sheetTemplate.itemCount = static_cast<int>(this->buttons.size());
    documentTemplate = &sheetTemplate;
}

INT_PTR PropertySheetBase::DoModal(HWND owner)
{
    if (pages.empty())
        return -1;
    BuildTemplate();
    // No page is active in a new window. An index left from an earlier run could make
    // SetActivePage return before it creates the page.
    active = -1;
    return DialogBase::DoModal(owner);
}

Rect PropertySheetBase::TemplatePageArea() const
{
    // Must match the layout in BuildTemplate. MapDialogRect needs the sheet's window, since the
    // size of a dialog unit depends on its font.
    const int top = topBand + Margin + (wizard ? 0 : TabHeight);
    Rect r{Margin, top, Margin + pageCx, top + pageCy};
    MapDialogRect(hwnd, &r);
    return r;
}

int PropertySheetBase::TabRowTop() const
{
    Rect band{0, 0, 0, topBand};
    MapDialogRect(hwnd, &band);
    return Margin + band.bottom;
}

Rect PropertySheetBase::PageArea() const
{
    if (tabControl.IsEmpty())
        return TemplatePageArea();
    // The same tab row and frame as in the template's layout.
    const int row = TemplatePageArea().top - TabRowTop();
    // With a control rectangle of (10, 10, 310, 210) and a row of 23 pixels the pages get (12, 33,
    // 308, 208).
    return Rect{tabControl.left + FrameWidth, tabControl.top + row, tabControl.right - FrameWidth,
                tabControl.bottom - FrameWidth};
}

Rect PropertySheetBase::GetTabControlRect() const
{
    if (!tabControl.IsEmpty())
        return tabControl;
    const Rect area = TemplatePageArea();
    return Rect{area.left - FrameWidth, TabRowTop(), area.right + FrameWidth, area.bottom + FrameWidth};
}

void PropertySheetBase::SetTabControlRect(const Rect& rect)
{
    // An empty rectangle brings back the layout of the template. Pages not made yet need no move:
    // MakeIn gets the current area when they are first opened.
    tabControl = rect.IsEmpty() ? Rect{} : rect;
    const Rect area = PageArea();
    for (PropertyPageBase* p : pages)
        if (p->IsMade())
            MoveWindow(p->GetHandle(), area.left, area.top, area.Width(), area.Height(), true);
    if (hwnd)
        InvalidateRect(hwnd, nullptr, true);
}

bool PropertySheetBase::OnInitDialog()
{
    // With three pages a start of 5 opens index 2 and a start of -1 opens index 0.
    int start = std::clamp(this->start, 0, GetPageCount() - 1);
    if (!SetActivePage(start))
        EndDialog(IDCANCEL); // a page that cannot be made: nothing to show
    return false;            // the page's first control has the focus already
}

// The steps are ordered so that a refusal leaves the old page showing: it must first agree to be
// left, then the new page is made and must accept activation, and only then are the windows
// swapped and the active index changed.
bool PropertySheetBase::SetActivePage(int index)
{
    PropertyPageBase* next = GetPage(index);
    if (!next || !hwnd)
        return false;
    if (index == active)
        return true;
    PropertyPageBase* current = GetActivePage();
    if (current && !current->OnKillActive())
        return false;
    if (!next->IsMade() && !next->MakeIn(*this, PageArea()))
        return false;
    // Set before OnSetActive so that the page can choose other buttons there. Index 0 of 3 offers
    // Next without Back, index 2 offers Back and Finish.
    if (wizard)
    {
        DWORD flags = 0;
        if (index > 0)
            flags |= PSWIZB_BACK;
        flags |= index + 1 < GetPageCount() ? PSWIZB_NEXT : PSWIZB_FINISH;
        SetWizardButtons(flags);
    }
    if (!next->OnSetActive())
    {
        if (wizard && current)
            SetWizardButtons((active > 0 ? PSWIZB_BACK : 0) |
                             (active + 1 < GetPageCount() ? PSWIZB_NEXT : PSWIZB_FINISH));
        return false;
    }
    if (current)
        ShowWindow(current->GetHandle(), SW_HIDE);
    active = index;
    ShowWindow(next->GetHandle(), SW_SHOW);
    // A focus wish counts once, hence the exchange, and only if the window lies in this page;
    // otherwise the first tab stop gets the focus.
    HWND focus = std::exchange(next->focusAfterActivation, nullptr);
    pageChoseFocus = focus && IsChild(next->GetHandle(), focus);
    if (!pageChoseFocus)
        focus = GetNextDlgTabItem(next->GetHandle(), nullptr, false);
    if (focus)
        GotoDlgCtrl(hwnd, focus);
    RedrawTabs();
    return true;
}

void PropertySheetBase::RedrawTabs()
{
    if (wizard || !hwnd)
        return;
    Rect client;
    GetClientRect(hwnd, &client);
    Rect band{client.left, client.top, client.right, PageArea().top + 2};
    InvalidateRect(hwnd, &band, true);
}

void PropertySheetBase::SetWizardButtons(DWORD flags)
{
    EnableWindow(GetItem(ID_WIZBACK), (flags & PSWIZB_BACK) != 0);
    // PSWIZB_DISABLEDFINISH shows Finish grayed in place of Next: it counts for visibility, while
    // enabling needs PSWIZB_FINISH.
    bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    HWND next = GetItem(ID_WIZNEXT), done = GetItem(ID_WIZFINISH);
    ShowWindow(next, finish ? SW_HIDE : SW_SHOW);
    EnableWindow(next, (flags & PSWIZB_NEXT) != 0);
    ShowWindow(done, finish ? SW_SHOW : SW_HIDE);
    EnableWindow(done, (flags & PSWIZB_FINISH) != 0);
    platform::SendMessage(hwnd, DM_SETDEFID, finish ? ID_WIZFINISH : ID_WIZNEXT, 0);
}

void PropertySheetBase::PageModified() { EnableWindow(GetItem(ID_APPLY_NOW), true); }

// Stops at the first page that refuses and tries to bring it to the front; made pages before it
// have already applied their values. Pages without a window are skipped.
bool PropertySheetBase::ApplyAll()
{
    PropertyPageBase* current = GetActivePage();
    if (current && !current->OnKillActive())
        return false;
    for (int i = 0; i < GetPageCount(); ++i)
    {
        PropertyPageBase* p = pages[static_cast<size_t>(i)];
        if (p->IsMade() && !p->OnApply())
        {
            (void)SetActivePage(i);
            return false;
        }
    }
    return true;
}

void PropertySheetBase::OnOK()
{
    if (ApplyAll())
        EndDialog(IDOK);
}

void PropertySheetBase::OnCancel()
{
    PropertyPageBase* current = GetActivePage();
    if (current && !current->OnQueryCancel())
        return;
    for (PropertyPageBase* p : pages)
        if (p->IsMade())
            p->OnReset();
    EndDialog(IDCANCEL);
}

void PropertySheetBase::PressButton(UINT id)
{
    PropertyPageBase* current = GetActivePage();
    switch (id)
    {
    case IDOK:
        OnOK();
        break;
    case IDCANCEL:
        OnCancel();
        break;
    case ID_APPLY_NOW:
        OnCmdMsg(ID_APPLY_NOW, nullptr);
        break;
    case ID_WIZBACK:
    case ID_WIZNEXT:
    {
        if (!current)
            return;
        // The page answers -1 to stay, 0 for the neighbour, or a page number counted from 1, so 3
        // leads to index 2. SetActivePage refuses an index out of range.
        int r = id == ID_WIZBACK ? current->OnWizardBack() : current->OnWizardNext();
        if (r == -1)
            return;
        int target = r > 0 ? r - 1 : active + (id == ID_WIZBACK ? -1 : 1);
        (void)SetActivePage(target);
        break;
    }
    case ID_WIZFINISH:
        if (current && current->OnKillActive() && current->OnWizardFinish())
            EndDialog(ID_WIZFINISH);
        break;
    default:
        break;
    }
}

std::vector<Rect> PropertySheetBase::GetTabRects() const
{
    std::vector<Rect> rects;
    if (wizard || !hwnd)
        return rects;
    Rect area = PageArea();
    HDC dc = GetDC(hwnd);
    if (!dc)
        return rects;
    // The empty deleter leaves the font alone, as the dialog goes on using it.
    dc->SelectFont(FontHandle(GetDialogFont(hwnd), [](const Font*) {}));
    int x = area.left;
    const int top = GetTabControlRect().top;
    for (PropertyPageBase* p : pages)
    {
        // Titles 30 and 40 pixels wide, starting at x 12, give tabs from 12 to 54 and from 54 to
        // 106.
        int w = dc->GetTextExtent(p->GetTitle()).cx + 12;
        rects.push_back(Rect{x, top, x + w, area.top});
        x += w;
    }
    ReleaseDC(hwnd, dc);
    return rects;
}

bool PropertySheetBase::OnPaint(HDC dc, const Rect&)
{
    Rect client;
    GetClientRect(hwnd, &client);
    dc->FillRect(client, GetSysColor(COLOR_3DFACE));
    Rect area = PageArea();
    EdgeColors colors;
    colors.face = GetSysColor(COLOR_3DFACE);
    Rect frame = area;
    frame.Inflate(FrameWidth, FrameWidth);
    if (wizard)
    {
        // A line above the buttons.
        dc->FillRect(Rect{client.left, area.bottom + 4, client.right, area.bottom + 5}, GetSysColor(COLOR_3DSHADOW));
        dc->FillRect(Rect{client.left, area.bottom + 5, client.right, area.bottom + 6}, GetSysColor(COLOR_3DHILIGHT));
        return true;
    }
    dc->DrawEdge(frame, EDGE_RAISED, BF_RECT, colors);
    dc->SelectFont(FontHandle(GetDialogFont(hwnd), [](const Font*) {}));
    dc->SetBkMode(TRANSPARENT);
    std::vector<Rect> tabs = GetTabRects();
    for (size_t i = 0; i < tabs.size(); ++i)
    {
        Rect t = tabs[i];
        // With the frame's top at 31, an inactive tab ends at 31 and the active one at 33,
        // covering the raised edge so that it seems joined to its page. The active tab also starts
        // 2 pixels higher and is 2 pixels wider on both sides.
        if (static_cast<int>(i) != active)
            t.top += 2;
        else
            t.Inflate(2, 0);
        t.bottom = frame.top + (static_cast<int>(i) == active ? 2 : 0);
        dc->FillRect(t, GetSysColor(COLOR_3DFACE));
        dc->DrawEdge(t, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT, colors);
        dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
        Rect text = t;
        dc->DrawText(pages[i]->GetTitle(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    return true;
}

bool PropertySheetBase::OnMouse(UINT message, UINT, Point at)
{
    if (message != WM_LBUTTONDOWN || wizard)
        return false;
    std::vector<Rect> tabs = GetTabRects();
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].Contains(at))
        {
            (void)SetActivePage(static_cast<int>(i));
            return true;
        }
    return false;
}

bool PropertySheetBase::PreTranslateMessage(MSG& msg)
{
    // Ctrl+Tab and Ctrl+Page Down go to the next page, with Shift or Page Up to the previous one.
    if (msg.message != WM_KEYDOWN || wizard || GetKeyState(VK_CONTROL) >= 0)
        return false;
    int step = 0;
    if (msg.wParam == VK_TAB)
        step = GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
    else if (msg.wParam == VK_NEXT)
        step = 1;
    else if (msg.wParam == VK_PRIOR)
        step = -1;
    // Adding the page count below keeps the remainder from going negative: from index 0 of 3, one
    // step back gives (0 - 1 + 3) % 3 = 2. The key counts as used even if a page refuses the
    // change.
    if (!step || GetPageCount() == 0)
        return false;
    (void)SetActivePage((active + step + GetPageCount()) % GetPageCount());
    return true;
}

} // namespace platform
