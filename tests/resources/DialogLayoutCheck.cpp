/*
 * Builds a dialog from its template, measures the windows that result and returns what is wrong
 * with the layout as a list of faults. CheckDialogLayout creates the dialog without showing it,
 * MeasureControls turns each child window into a Measured record, and a Checker runs its passes
 * over those records, appending to one shared fault list. The passes need the dialog alive,
 * because the text pass reads its font, so the windows are destroyed only after the last one. The
 * class and style helpers decide which rules apply to a control.
 */
#include "tests/resources/DialogLayoutCheck.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;

namespace layoutcheck
{

namespace
{

constexpr int MinimumButtonHeight = 10;
// The check or radio box of the button painter and the gap before its text.
constexpr int BoxWithGap = 13 + 4;

// A snapshot of one control. The class, style, label and hidden flag come from the template, while
// the text and both rectangles are read from the live window, so they include any sizing the
// control did itself.
struct Measured
{
    int index = 0;
    int id = 0;
    std::string className;
    DWORD style = 0;
    std::string text;    // as the control holds it, in the code page
    std::string label;   // the template's text (UTF-8), for messages
    bool hidden = false; // the template makes it hidden: the program shows it in turn
    Rect rect;           // in the dialog's client coordinates
    Rect client;         // the control's own client area
};

// Window classes are found without regard to case.
bool IsClass(const Measured& c, std::string_view name)
{
    // The sizes are compared first because std::equal is given no end for the second range and
    // would otherwise read past a shorter class name.
    return c.className.size() == name.size() && std::equal(name.begin(), name.end(), c.className.begin(),
                                                           [](char a, char b) {
                                                               // tolower is undefined for negative values, which a
                                                               // plain char above 127 can be, hence the casts.
                                                               return std::tolower(static_cast<unsigned char>(a)) ==
                                                                      std::tolower(static_cast<unsigned char>(b));
                                                           });
}
DWORD ButtonType(const Measured& c)
{
    // The button type is a number in the low bits, not a set of flags: BS_AUTOCHECKBOX (3) shares
    // a bit with BS_DEFPUSHBUTTON (1). Compare the masked value for equality.
    return c.style & BS_TYPEMASK;
}
DWORD StaticType(const Measured& c)
{
    return c.style & SS_TYPEMASK;
}

// A check or radio button with BS_PUSHLIKE is drawn as a push button, so it counts here and
// IsBoxButton turns it away. No button is both.
bool IsPushButton(const Measured& c)
{
    return IsClass(c, "Button") &&
           (ButtonType(c) == BS_PUSHBUTTON || ButtonType(c) == BS_DEFPUSHBUTTON || (c.style & BS_PUSHLIKE));
}

bool IsBoxButton(const Measured& c)
{
    if (!IsClass(c, "Button") || (c.style & BS_PUSHLIKE))
        return false;
    switch (ButtonType(c))
    {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return true;
    default:
        return false;
    }
}

bool IsGroupBox(const Measured& c)
{
    return IsClass(c, "Button") && ButtonType(c) == BS_GROUPBOX;
}

// A control that only frames others: what lies wholly inside it is not an overlap.
bool IsFrame(const Measured& c)
{
    if (IsGroupBox(c) || IsClass(c, "SysTabControl32"))
        return true;
    if (!IsClass(c, "Static"))
        return false;
    DWORD type = StaticType(c);
    return type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_ETCHEDFRAME;
}

bool IsTextStatic(const Measured& c)
{
    if (!IsClass(c, "Static"))
        return false;
    DWORD type = StaticType(c);
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// Shared edges count as inside: in (0,0)-(100,50), a control ending at 100 is contained and one
// ending at 101 is not.
bool Contains(const Rect& outer, const Rect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string RectText(const Rect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Gives, for instance, 1 #0 Button "OK" (10,10)-(60,24). The template index tells apart controls
// that share an id.
std::string Label(const Measured& c)
{
    std::string s = std::to_string(c.id) + " #" + std::to_string(c.index) + " " + c.className;
    if (!c.label.empty())
        s += " \"" + c.label + "\"";
    return s + " " + RectText(c.rect);
}

std::string WindowText(HWND hwnd)
{
    int n = GetWindowTextLength(hwnd);
    // One extra character leaves room for the terminator that GetWindowText writes; the resize
    // then cuts the string to the count really copied.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), n + 1)));
    return text;
}

// Returning nonzero for WM_INITDIALOG leaves the initial focus to the dialog manager, and 0 leaves
// other messages to its default handling.
INT_PTR KeepAsMade(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? 1 : 0;
}

LRESULT HostProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProc(h, m, w, l);
}

// The parent of templates made as child windows (property pages and panes).
HWND MakeHost()
{
    // A window class name can be registered only once, while a host is made for every child-style
    // template checked.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       WNDCLASS wc;
                       wc.lpfnWndProc = HostProc;
                       wc.lpszClassName = "LayoutCheckHost";
                       (void)RegisterClass(wc);
                   });
    return CreateWindowEx(0, "LayoutCheckHost", "", WS_POPUP, 0, 0, 1600, 1200, nullptr, nullptr, nullptr, nullptr);
}

std::vector<Measured> MeasureControls(HWND dialog, const DialogTemplate& t)
{
    std::vector<Measured> out;
    int index = 0;
    // Relies on child windows following the order of the template's items, so one index walks
    // both; the id comparison below verifies it.
    for (HWND child = GetWindow(dialog, GW_CHILD); child && index < t.itemCount; child = GetWindow(child, GW_HWNDNEXT))
    {
        const DialogItemTemplate& item = t.items[index];
        if (GetDlgCtrlID(child) != item.id)
            break; // not the template's order: the caller sees fewer controls than items
        Measured m;
        m.index = index++;
        m.id = item.id;
        m.className = item.className ? item.className : "";
        m.style = item.style;
        m.text = WindowText(child);
        m.label = item.text ? item.text : "";
        // Read from the template's style because the dialog itself is never shown, so asking the
        // windows for visibility would report every control as hidden.
        m.hidden = (item.style & WS_VISIBLE) == 0;
        Rect r;
        (void)GetWindowRect(child, &r);
        // Window rectangles are in screen coordinates. With the dialog's client origin at
        // (100,80), a control at (110,90)-(160,104) becomes (10,10)-(60,24).
        Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        (void)MapWindowPoints(nullptr, dialog, corners, 2);
        m.rect = Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        (void)GetClientRect(child, &m.client);
        out.push_back(m);
    }
    return out;
}

// The name and the device context must be set before the passes run; only the text pass uses the
// context.
struct Checker
{
    std::string name;
    std::vector<Fault> faults;
    std::unique_ptr<DeviceContext> dc;

    // Pass a null second control for faults that concern one control; its id is then recorded as
    // 0, which callers matching faults by id rely on.
    void Add(Rule rule, const Measured& a, const Measured* b, const std::string& what)
    {
        Fault f;
        f.rule = rule;
        f.dialog = name;
        f.firstId = a.id;
        f.secondId = b ? b->id : 0;
        f.message = name + ": " + what;
        faults.push_back(f);
    }

    void Inside(const std::vector<Measured>& controls, const Rect& client)
    {
        for (const Measured& c : controls)
            if (!Contains(client, c.rect))
                Add(Rule::Outside, c, nullptr,
                    "control " + Label(c) + " lies outside the dialog's client area " + RectText(client));
    }

    // Visits each pair once, the earlier template item first, so both the fault and the caller's
    // predicate get the ids in that order. Only this pass exempts hidden controls; the others
    // still check them.
    void Overlaps(const std::vector<Measured>& controls, const ShownInTurn& allowed)
    {
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
            {
                const Measured& a = controls[i];
                const Measured& b = controls[j];
                if (IntersectRects(a.rect, b.rect).IsEmpty())
                    continue;
                // The frame must hold the other control wholly. A button at (90,10)-(120,24)
                // across the edge of a group box at (0,0)-(100,50) is still reported.
                if ((IsFrame(a) && Contains(a.rect, b.rect)) || (IsFrame(b) && Contains(b.rect, a.rect)))
                    continue;
                // A control the template hides is shown by the program in
                // turn with what lies at its place.
                if (a.hidden || b.hidden)
                    continue;
                // Two controls laid from the very same corner are alternatives
                // the program shows one at a time (an edit box or a list for
                // the answer, as the question needs).
                if (a.rect.left == b.rect.left && a.rect.top == b.rect.top)
                    continue;
                // Asked last, so the predicate sees only pairs that would otherwise be faults. The
                // first test guards the default empty function, which would throw if called.
                if (allowed && allowed(a.id, b.id))
                    continue;
                Add(Rule::Overlap, a, &b, "controls " + Label(a) + " and " + Label(b) + " overlap");
            }
    }

    void Heights(const std::vector<Measured>& controls)
    {
        for (const Measured& c : controls)
            if ((IsPushButton(c) || IsBoxButton(c)) && c.rect.Height() < MinimumButtonHeight)
                Add(Rule::TooLow, c, nullptr,
                    "button " + Label(c) + " is " + std::to_string(c.rect.Height()) + " pixels high, under " +
                        std::to_string(MinimumButtonHeight));
    }

    // The text in the rectangle the control's painter gives it, with its format.
    void Fits(const Measured& c, const Rect& area, unsigned format)
    {
        // DT_CALCRECT draws nothing and grows this rectangle to the size needed. The width is the
        // wrapping limit: text that wraps to two 13-pixel lines in an 80x13 area comes back 26
        // high and is a fault. A negative width is clamped only here, so the comparison below
        // still fails for it.
        Rect calc{0, 0, std::max(0, area.Width()), 0};
        (void)dc->DrawText(c.text, calc, (format & ~DT_VCENTER) | DT_CALCRECT);
        if (calc.Width() <= area.Width() && calc.Height() <= area.Height())
            return;
        // Measured again without wrapping only to tell the reader of the message how wide the
        // control would have to be.
        Rect line{0, 0, 0, 0};
        (void)dc->DrawText(c.text, line, (format & ~(DT_VCENTER | DT_WORDBREAK)) | DT_SINGLELINE | DT_CALCRECT);
        Add(Rule::TextCut, c, nullptr,
            "the text of " + Label(c) + " needs " + std::to_string(calc.Width()) + "x" + std::to_string(calc.Height()) +
                " pixels (" + std::to_string(line.Width()) + " on one line), it has " + std::to_string(area.Width()) +
                "x" + std::to_string(area.Height()));
    }

    static unsigned ButtonFormat(DWORD style) { return (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE; }

    void Texts(HWND dialog, const std::vector<Measured>& controls)
    {
        // The deleter does nothing because the font is the dialog's. It must be selected before
        // any measuring, or the sizes would be those of another font.
        dc->SelectFont(FontHandle(GetDialogFont(dialog), [](const Font*) {}));
        for (const Measured& c : controls)
        {
            if (c.text.empty())
                continue;
            Rect area = c.client;
            if (IsTextStatic(c))
            {
                if (c.style & SS_ENDELLIPSIS)
                    continue; // the template says the text may be cut
                if (c.style & SS_SUNKEN)
                    area.Inflate(-1, -1);
                DWORD type = StaticType(c);
                // These static styles never wrap, so their text must fit the width on one line;
                // the rest may use the full height.
                unsigned format = (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP || (c.style & SS_CENTERIMAGE))
                                      ? DT_SINGLELINE
                                      : DT_WORDBREAK;
                // Without this flag an ampersand is taken as a mnemonic prefix and adds no width;
                // with it, the character is drawn and must be counted.
                if (c.style & SS_NOPREFIX)
                    format |= DT_NOPREFIX;
                Fits(c, area, format);
            }
            else if (IsPushButton(c))
            {
                // The raised edge, and the default button's black frame.
                area.Inflate(-2, -2);
                // A 50x14 client area leaves 46x10 for the text of a plain push button and 44x8
                // for the default one.
                if (ButtonType(c) == BS_DEFPUSHBUTTON)
                    area.Inflate(-1, -1);
                Fits(c, area, ButtonFormat(c.style));
            }
            else if (IsBoxButton(c))
            {
                // BS_LEFTTEXT puts the box on the right, so the 17 pixels come off that side.
                // Either way a client area 100 wide leaves 83 for the text.
                if (c.style & BS_LEFTTEXT)
                    area.right -= BoxWithGap;
                else
                    area.left += BoxWithGap;
                Fits(c, area, ButtonFormat(c.style));
            }
            else if (IsGroupBox(c))
            {
                // The label starts 10 pixels in and stops 2 before the right edge.
                area.left += 10;
                area.right -= 2;
                Fits(c, area, DT_SINGLELINE);
            }
        }
    }
};

} // namespace

const char* RuleName(Rule rule)
{
    switch (rule)
    {
    case Rule::NotMade:
        return "not made";
    case Rule::Outside:
        return "outside";
    case Rule::Overlap:
        return "overlap";
    case Rule::TooLow:
        return "too low";
    case Rule::TextCut:
        return "text cut";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

std::string TemplateName(const DialogTemplate& dialog)
{
    // A template without a name is called by its number, such as "#32829"; exception tables keyed
    // by dialog must use the same form.
    return dialog.name ? std::string(dialog.name) : "#" + std::to_string(dialog.id);
}

std::vector<Fault> CheckDialogLayout(const DialogTemplate& dialog, const ShownInTurn& shownInTurn)
{
    Checker checker;
    checker.name = TemplateName(dialog);
    DialogTemplate hidden = dialog;
    // Changes a copy, so the caller's template keeps its style and the dialog never appears on the
    // display.
    hidden.style &= ~static_cast<DWORD>(WS_VISIBLE);
    // A template with WS_CHILD needs a parent window; others are made without one.
    HWND host = (dialog.style & WS_CHILD) ? MakeHost() : nullptr;
    HWND made = CreateDialogIndirectParam(nullptr, &hidden, host, KeepAsMade, 0);
    checker.dc = DeviceContext::CreateScreen();
    if (!made || !checker.dc)
    {
        // The rule keeps its default, NotMade, and both ids stay 0. A missing screen device
        // context ends here too, as text could not be measured.
        Fault f;
        f.dialog = checker.name;
        f.message = checker.name + ": the dialog manager could not make the dialog";
        checker.faults.push_back(f);
    }
    else
    {
        std::vector<Measured> controls = MeasureControls(made, dialog);
        // Fewer controls than items means one was not created or the order differs. This is also
        // reported as NotMade, and the passes still run on the controls measured up to that point.
        if (static_cast<int>(controls.size()) != dialog.itemCount)
        {
            Fault f;
            f.dialog = checker.name;
            f.message = checker.name + ": " + std::to_string(controls.size()) +
                        " controls found in template order, of " + std::to_string(dialog.itemCount);
            checker.faults.push_back(f);
        }
        // The client rectangle starts at (0,0), the same origin as the controls' mapped
        // rectangles, so the two compare directly.
        Rect client;
        (void)GetClientRect(made, &client);
        checker.Inside(controls, client);
        checker.Overlaps(controls, shownInTurn);
        checker.Heights(controls);
        checker.Texts(made, controls);
    }
    // The dialog goes before its host: destroying the host would destroy its child dialog too and
    // leave this handle stale.
    if (made)
        DestroyWindow(made);
    if (host)
        DestroyWindow(host);
    return checker.faults;
}

} // namespace layoutcheck
