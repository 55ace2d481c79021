/*
 * Gives the window layer its numbers as typed compile-time constants, so they can size arrays and
 * serve as case labels. The values follow Win32, and a number has meaning only within its own
 * family: the same value often recurs in another family, and sometimes under two names in one.
 * Some families are bit flags to be combined with |, others are plain enumerations to be compared
 * whole, and a few pack an enumeration into the low bits beside flags. SM_COUNT and COLOR_COUNT
 * also size the tables in SystemMetrics.cpp, so they must stay above the largest index of their
 * family.
 */
#pragma once

// Every message, style, notification, key and result number of the window
// layer, defined once here with the values the callers' algorithms quote.

namespace platform {

// ---- Window messages -------------------------------------------------------
constexpr unsigned WM_NULL = 0x0000;
constexpr unsigned WM_CREATE = 0x0001;
constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_MOVE = 0x0003;
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_ACTIVATE = 0x0006;
constexpr unsigned WM_SETFOCUS = 0x0007;
constexpr unsigned WM_KILLFOCUS = 0x0008;
constexpr unsigned WM_ENABLE = 0x000A;
constexpr unsigned WM_SETREDRAW = 0x000B;
constexpr unsigned WM_SETTEXT = 0x000C;
constexpr unsigned WM_GETTEXT = 0x000D;
constexpr unsigned WM_GETTEXTLENGTH = 0x000E;
constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUIT = 0x0012;
constexpr unsigned WM_ERASEBKGND = 0x0014;
constexpr unsigned WM_SYSCOLORCHANGE = 0x0015;
constexpr unsigned WM_SHOWWINDOW = 0x0018;
constexpr unsigned WM_ACTIVATEAPP = 0x001C;
constexpr unsigned WM_CANCELMODE = 0x001F;
constexpr unsigned WM_SETCURSOR = 0x0020;
constexpr unsigned WM_MOUSEACTIVATE = 0x0021;
constexpr unsigned WM_DRAWITEM = 0x002B;
constexpr unsigned WM_MEASUREITEM = 0x002C;
constexpr unsigned WM_NEXTDLGCTL = 0x0028;
constexpr unsigned WM_SETFONT = 0x0030;
constexpr unsigned WM_GETFONT = 0x0031;
constexpr unsigned WM_WINDOWPOSCHANGING = 0x0046;
constexpr unsigned WM_WINDOWPOSCHANGED = 0x0047;
constexpr unsigned WM_NOTIFY = 0x004E;
constexpr unsigned WM_CONTEXTMENU = 0x007B;
constexpr unsigned WM_NCCREATE = 0x0081;
constexpr unsigned WM_NCDESTROY = 0x0082;
constexpr unsigned WM_NCHITTEST = 0x0084;
constexpr unsigned WM_NCPAINT = 0x0085;
constexpr unsigned WM_GETDLGCODE = 0x0087;
// Each of these frame mouse messages lies 0x160 below its client-area counterpart: 0x00A1 + 0x160
// is 0x0201, WM_LBUTTONDOWN. They fall outside WM_MOUSEFIRST .. WM_MOUSELAST, so a filter on that
// range misses them.
constexpr unsigned WM_NCMOUSEMOVE = 0x00A0;
constexpr unsigned WM_NCLBUTTONDOWN = 0x00A1;
constexpr unsigned WM_NCLBUTTONUP = 0x00A2;
constexpr unsigned WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr unsigned WM_NCRBUTTONDOWN = 0x00A4;
constexpr unsigned WM_NCRBUTTONUP = 0x00A5;
// Lower end of the inclusive keyboard range and equal to WM_KEYDOWN, so the two names cannot both
// be case labels in one switch. The range up to WM_KEYLAST covers the plain and the WM_SYS* key
// messages.
constexpr unsigned WM_KEYFIRST = 0x0100;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_CHAR = 0x0102;
// The three WM_SYS* key messages are the plain ones plus 4: 0x0100 + 4 is 0x0104, and WM_CHAR
// 0x0102 + 4 is WM_SYSCHAR 0x0106.
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr unsigned WM_SYSKEYUP = 0x0105;
constexpr unsigned WM_SYSCHAR = 0x0106;
constexpr unsigned WM_KEYLAST = 0x0109;
constexpr unsigned WM_INITDIALOG = 0x0110;
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_HSCROLL = 0x0114;
constexpr unsigned WM_VSCROLL = 0x0115;
constexpr unsigned WM_INITMENU = 0x0116;
constexpr unsigned WM_INITMENUPOPUP = 0x0117;
constexpr unsigned WM_MENUSELECT = 0x011F;
constexpr unsigned WM_ENTERIDLE = 0x0121;
constexpr unsigned WM_CTLCOLORBTN = 0x0135;
constexpr unsigned WM_CTLCOLORDLG = 0x0136;
constexpr unsigned WM_CTLCOLORSTATIC = 0x0138;
// Lower end of the inclusive client mouse range, equal to WM_MOUSEMOVE; the upper end equals
// WM_MOUSEWHEEL. WM_CAPTURECHANGED, WM_MOUSEHOVER and WM_MOUSELEAVE lie above the range and have
// to be handled apart from it.
constexpr unsigned WM_MOUSEFIRST = 0x0200;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
constexpr unsigned WM_MOUSEWHEEL = 0x020A;
constexpr unsigned WM_MOUSELAST = 0x020A;
constexpr unsigned WM_CAPTURECHANGED = 0x0215;
constexpr unsigned WM_DROPFILES = 0x0233;
constexpr unsigned WM_IME_CHAR = 0x0286;
constexpr unsigned WM_MOUSEHOVER = 0x02A1;
constexpr unsigned WM_MOUSELEAVE = 0x02A3;
constexpr unsigned WM_CUT = 0x0300;
constexpr unsigned WM_COPY = 0x0301;
constexpr unsigned WM_PASTE = 0x0302;
constexpr unsigned WM_CLEAR = 0x0303;
constexpr unsigned WM_UNDO = 0x0304;
// From here up to WM_APP a number belongs to the window class that receives it. DM_GETDEFID is
// WM_USER + 0, for example, so sending it to a window that is not a dialog can trigger something
// unrelated.
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_APP = 0x8000;

// The framework's own messages, in the user range below the controls' messages.
constexpr unsigned WM_IDLEUPDATECMDUI = 0x0363;  // update handlers of visible windows at idle time

// Registered message numbers are handed out from here up.
constexpr unsigned REGISTERED_MESSAGE_FIRST = 0xC000;
// Inclusive, and the largest number that fits 16 bits. The range holds 0x4000, that is 16384,
// numbers.
constexpr unsigned REGISTERED_MESSAGE_LAST = 0xFFFF;

// ---- Window styles ---------------------------------------------------------
constexpr unsigned WS_OVERLAPPED = 0x00000000u;
// This is the top bit, which is why the styles are unsigned: held in a signed 32-bit long, a
// popup's style is negative, and a right shift would then drag the sign bit along.
constexpr unsigned WS_POPUP = 0x80000000u;
constexpr unsigned WS_CHILD = 0x40000000u;
constexpr unsigned WS_MINIMIZE = 0x20000000u;
constexpr unsigned WS_VISIBLE = 0x10000000u;
constexpr unsigned WS_DISABLED = 0x08000000u;
constexpr unsigned WS_CLIPSIBLINGS = 0x04000000u;
constexpr unsigned WS_CLIPCHILDREN = 0x02000000u;
constexpr unsigned WS_MAXIMIZE = 0x01000000u;
// Two bits, WS_BORDER | WS_DLGFRAME. Test it with (style & WS_CAPTION) == WS_CAPTION; a plain
// non-zero test also succeeds for a window that has just a border.
constexpr unsigned WS_CAPTION = 0x00C00000u;
constexpr unsigned WS_BORDER = 0x00800000u;
constexpr unsigned WS_DLGFRAME = 0x00400000u;
constexpr unsigned WS_VSCROLL = 0x00200000u;
constexpr unsigned WS_HSCROLL = 0x00100000u;
constexpr unsigned WS_SYSMENU = 0x00080000u;
constexpr unsigned WS_THICKFRAME = 0x00040000u;
// Shares its bit with WS_MINIMIZEBOX, as WS_TABSTOP does with WS_MAXIMIZEBOX. By Win32 convention
// the group and tab meanings apply to controls in a dialog and the box meanings to windows with a
// caption, so look at the kind of window before reading these bits.
constexpr unsigned WS_GROUP = 0x00020000u;
constexpr unsigned WS_TABSTOP = 0x00010000u;
constexpr unsigned WS_MINIMIZEBOX = 0x00020000u;
constexpr unsigned WS_MAXIMIZEBOX = 0x00010000u;
// The sum of WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX and WS_MAXIMIZEBOX: 0xC0 + 0x08
// + 0x04 + 0x02 + 0x01 = 0xCF in the third byte.
constexpr unsigned WS_OVERLAPPEDWINDOW = 0x00CF0000u;

// The extended styles form a second word, reached with GWL_EXSTYLE, and must not be mixed into the
// first: WS_EX_CONTROLPARENT has the same value as WS_TABSTOP.
constexpr unsigned WS_EX_DLGMODALFRAME = 0x00000001u;
constexpr unsigned WS_EX_NOPARENTNOTIFY = 0x00000004u;
constexpr unsigned WS_EX_TOPMOST = 0x00000008u;
constexpr unsigned WS_EX_ACCEPTFILES = 0x00000010u;
constexpr unsigned WS_EX_TRANSPARENT = 0x00000020u;
constexpr unsigned WS_EX_TOOLWINDOW = 0x00000080u;
constexpr unsigned WS_EX_WINDOWEDGE = 0x00000100u;
constexpr unsigned WS_EX_CLIENTEDGE = 0x00000200u;
constexpr unsigned WS_EX_CONTEXTHELP = 0x00000400u;
constexpr unsigned WS_EX_CONTROLPARENT = 0x00010000u;
constexpr unsigned WS_EX_STATICEDGE = 0x00020000u;

// Class styles.
constexpr unsigned CS_VREDRAW = 0x0001;
constexpr unsigned CS_HREDRAW = 0x0002;
constexpr unsigned CS_DBLCLKS = 0x0008;
constexpr unsigned CS_PARENTDC = 0x0080;
constexpr unsigned CS_SAVEBITS = 0x0800;

// Dialog styles.
constexpr unsigned DS_ABSALIGN = 0x01;
// The low 16 bits of a style belong to the window class, so the DS_, BS_, SS_ and ES_ values
// overlap freely. The bit 0x40 is DS_SETFONT on a dialog but ES_AUTOVSCROLL on an edit control.
constexpr unsigned DS_SYSMODAL = 0x02;
constexpr unsigned DS_SETFONT = 0x40;
constexpr unsigned DS_MODALFRAME = 0x80;
constexpr unsigned DS_CONTROL = 0x0400;
constexpr unsigned DS_CENTER = 0x0800;

// Button styles, messages, notifications and states.
constexpr unsigned BS_PUSHBUTTON = 0x0;
// The button kinds up to BS_OWNERDRAW are consecutive numbers, not flags. BS_AUTOCHECKBOX (3)
// contains the bits of both BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2), so a bit test would mistake
// one kind for another.
constexpr unsigned BS_DEFPUSHBUTTON = 0x1;
constexpr unsigned BS_CHECKBOX = 0x2;
constexpr unsigned BS_AUTOCHECKBOX = 0x3;
constexpr unsigned BS_RADIOBUTTON = 0x4;
constexpr unsigned BS_3STATE = 0x5;
constexpr unsigned BS_AUTO3STATE = 0x6;
constexpr unsigned BS_GROUPBOX = 0x7;
constexpr unsigned BS_USERBUTTON = 0x8;
constexpr unsigned BS_AUTORADIOBUTTON = 0x9;
constexpr unsigned BS_OWNERDRAW = 0xB;
// Isolates the kind before it is compared: a push-like automatic check box is 0x1003, and 0x1003 &
// 0xF gives 3, BS_AUTOCHECKBOX. The styles below start at 0x20 and are independent flags.
constexpr unsigned BS_TYPEMASK = 0xF;
constexpr unsigned BS_LEFTTEXT = 0x20;
constexpr unsigned BS_PUSHLIKE = 0x1000;
constexpr unsigned BS_MULTILINE = 0x2000;
constexpr unsigned BS_NOTIFY = 0x4000;
constexpr unsigned BS_FLAT = 0x8000;
constexpr unsigned BM_GETCHECK = 0x00F0;
constexpr unsigned BM_SETCHECK = 0x00F1;
constexpr unsigned BM_GETSTATE = 0x00F2;
constexpr unsigned BM_SETSTATE = 0x00F3;
constexpr unsigned BM_SETSTYLE = 0x00F4;
constexpr unsigned BM_CLICK = 0x00F5;
constexpr unsigned BST_UNCHECKED = 0;
constexpr unsigned BST_CHECKED = 1;
// The check state is a number from 0 to 2 in the low two bits, while BST_PUSHED and BST_FOCUS are
// flags above it. A checked button with the focus reads as 1 + 8 = 9, so mask with 3 before
// comparing the check state.
constexpr unsigned BST_INDETERMINATE = 2;
constexpr unsigned BST_PUSHED = 4;
constexpr unsigned BST_FOCUS = 8;
constexpr unsigned BN_CLICKED = 0;
// Notification codes travel in the high word of the wParam of WM_COMMAND, beside the control id in
// the low word. BN_CLICKED is 0, the same code a menu command carries, so one handler can serve a
// button and a menu item with the same id.
constexpr unsigned BN_DOUBLECLICKED = 5;
constexpr unsigned BN_SETFOCUS = 6;
constexpr unsigned BN_KILLFOCUS = 7;

// Static styles.
constexpr unsigned SS_LEFT = 0x0;
constexpr unsigned SS_CENTER = 0x1;
constexpr unsigned SS_RIGHT = 0x2;
// Numerically SS_CENTER | SS_RIGHT, which shows that the low values are kinds to compare, not bits
// to test. From SS_NOPREFIX on, the values are flags that combine with a kind.
constexpr unsigned SS_ICON = 0x3;
constexpr unsigned SS_BLACKRECT = 0x4;
constexpr unsigned SS_OWNERDRAW = 0xD;
constexpr unsigned SS_ETCHEDHORZ = 0x10;
constexpr unsigned SS_NOPREFIX = 0x80;
constexpr unsigned SS_NOTIFY = 0x100;
constexpr unsigned SS_CENTERIMAGE = 0x200;
constexpr unsigned SS_SUNKEN = 0x1000;

// Edit styles and notifications.
constexpr unsigned ES_LEFT = 0x0000;
constexpr unsigned ES_CENTER = 0x0001;
constexpr unsigned ES_RIGHT = 0x0002;
constexpr unsigned ES_MULTILINE = 0x0004;
constexpr unsigned ES_UPPERCASE = 0x0008;
constexpr unsigned ES_LOWERCASE = 0x0010;
constexpr unsigned ES_PASSWORD = 0x0020;
constexpr unsigned ES_AUTOVSCROLL = 0x0040;
constexpr unsigned ES_AUTOHSCROLL = 0x0080;
constexpr unsigned ES_NOHIDESEL = 0x0100;
constexpr unsigned ES_READONLY = 0x0800;
constexpr unsigned ES_WANTRETURN = 0x1000;
constexpr unsigned ES_NUMBER = 0x2000;
// Edit messages the dialog manager uses.
constexpr unsigned EM_GETSEL = 0x00B0;
constexpr unsigned EM_SETSEL = 0x00B1;
// Edit notifications step by 0x100 and therefore stay clear of the small button, combo and list
// box codes.
constexpr unsigned EN_SETFOCUS = 0x0100;
constexpr unsigned EN_KILLFOCUS = 0x0200;
constexpr unsigned EN_CHANGE = 0x0300;
constexpr unsigned EN_UPDATE = 0x0400;

// Combo and list box notifications used by the dialog manager's callers.
constexpr unsigned CBN_SELCHANGE = 1;
constexpr unsigned CBN_DBLCLK = 2;
constexpr unsigned CBN_SETFOCUS = 3;
constexpr unsigned CBN_KILLFOCUS = 4;
constexpr unsigned CBN_EDITCHANGE = 5;
constexpr unsigned CBN_DROPDOWN = 7;
// The same numbers as CBN_SELCHANGE and CBN_DBLCLK. The code alone does not tell a list box from a
// combo box; the control id or window has to.
constexpr unsigned LBN_SELCHANGE = 1;
constexpr unsigned LBN_DBLCLK = 2;

// ---- Common notification codes (WM_NOTIFY) ---------------------------------
constexpr int NM_OUTOFMEMORY = -1;
// Codes for WM_NOTIFY are negative. Where one is kept in an unsigned 32-bit field, -2 becomes
// 0xFFFFFFFE; an equality test against the int constant still matches, but an ordering test such
// as code < 0 does not.
constexpr int NM_CLICK = -2;
constexpr int NM_DBLCLK = -3;
constexpr int NM_RETURN = -4;
constexpr int NM_RCLICK = -5;
constexpr int NM_RDBLCLK = -6;
constexpr int NM_SETFOCUS = -7;
constexpr int NM_KILLFOCUS = -8;
constexpr int NM_CUSTOMDRAW = -12;
constexpr int NM_HOVER = -13;

// Property sheet notifications and results.
constexpr int PSN_FIRST = -200;
// The codes count down from PSN_FIRST, so PSN_APPLY is -202 and PSN_QUERYCANCEL -209. A range test
// must treat PSN_FIRST as the largest value. Offset 4 has no name here, which is why PSN_HELP
// follows at -205.
constexpr int PSN_SETACTIVE = PSN_FIRST - 0;
constexpr int PSN_KILLACTIVE = PSN_FIRST - 1;
constexpr int PSN_APPLY = PSN_FIRST - 2;
constexpr int PSN_RESET = PSN_FIRST - 3;
constexpr int PSN_HELP = PSN_FIRST - 5;
constexpr int PSN_WIZBACK = PSN_FIRST - 6;
constexpr int PSN_WIZNEXT = PSN_FIRST - 7;
constexpr int PSN_WIZFINISH = PSN_FIRST - 8;
constexpr int PSN_QUERYCANCEL = PSN_FIRST - 9;
constexpr int TCN_SELCHANGE = -551;
constexpr int TCN_SELCHANGING = -552;
constexpr unsigned PSWIZB_BACK = 0x1;
// Flags for the wizard buttons to offer, combined in one value: a middle page uses PSWIZB_BACK |
// PSWIZB_NEXT, which is 3.
constexpr unsigned PSWIZB_NEXT = 0x2;
constexpr unsigned PSWIZB_FINISH = 0x4;
constexpr unsigned PSWIZB_DISABLEDFINISH = 0x8;

// ---- Dialog codes and dialog messages --------------------------------------
constexpr unsigned DLGC_WANTARROWS = 0x0001;
constexpr unsigned DLGC_WANTTAB = 0x0002;
constexpr unsigned DLGC_WANTALLKEYS = 0x0004;
// An alias of DLGC_WANTALLKEYS. In Win32 a control answers WM_GETDLGCODE with a combination of
// these bits, and this one keeps the dialog manager from using up the key that is being asked
// about.
constexpr unsigned DLGC_WANTMESSAGE = 0x0004;
constexpr unsigned DLGC_HASSETSEL = 0x0008;
constexpr unsigned DLGC_DEFPUSHBUTTON = 0x0010;
constexpr unsigned DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr unsigned DLGC_RADIOBUTTON = 0x0040;
constexpr unsigned DLGC_WANTCHARS = 0x0080;
constexpr unsigned DLGC_STATIC = 0x0100;
constexpr unsigned DLGC_BUTTON = 0x2000;
constexpr unsigned DM_GETDEFID = WM_USER + 0;
constexpr unsigned DM_SETDEFID = WM_USER + 1;
// Marks a valid answer to DM_GETDEFID: it stands in the high word with the button id in the low
// word, so a dialog whose default is IDOK answers 0x534B0001. Without the marker, an id of 0 and
// no answer would look alike.
constexpr unsigned DC_HASDEFID = 0x534B;
constexpr unsigned MSGF_DIALOGBOX = 0;
constexpr unsigned MSGF_MENU = 2;

// Dialog result and command ids.
constexpr int IDOK = 1;
// The dialog manager of Win32 also sends this id for the Escape key, so a dialog can receive it
// without having such a button.
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;
// Shared by controls that are never addressed singly, so a lookup by this id cannot pick out one
// of them. Cut to 16 bits it reads as 0xFFFF.
constexpr int IDC_STATIC = -1;

// Framework command ids.
constexpr unsigned ID_FILE_NEW = 0xE100;
// Framework command ids have to fit 16 bits because WM_COMMAND carries the id in the low word of
// wParam. They lie above 0x7FFF, so read that word as unsigned: as a signed short 0xE100 would
// become -7936.
constexpr unsigned ID_FILE_OPEN = 0xE101;
constexpr unsigned ID_FILE_CLOSE = 0xE102;
constexpr unsigned ID_FILE_SAVE = 0xE103;
constexpr unsigned ID_FILE_SAVE_AS = 0xE104;
constexpr unsigned ID_FILE_PAGE_SETUP = 0xE105;
constexpr unsigned ID_FILE_PRINT_SETUP = 0xE106;
constexpr unsigned ID_FILE_PRINT = 0xE107;
constexpr unsigned ID_FILE_PRINT_DIRECT = 0xE108;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 0xE109;
constexpr unsigned ID_EDIT_CLEAR = 0xE120;
constexpr unsigned ID_EDIT_COPY = 0xE122;
constexpr unsigned ID_EDIT_CUT = 0xE123;
constexpr unsigned ID_EDIT_PASTE = 0xE125;
constexpr unsigned ID_EDIT_SELECT_ALL = 0xE12A;
constexpr unsigned ID_EDIT_UNDO = 0xE12B;
constexpr unsigned ID_EDIT_REDO = 0xE12C;
constexpr unsigned ID_APP_ABOUT = 0xE140;
constexpr unsigned ID_APP_EXIT = 0xE141;
constexpr unsigned ID_HELP_INDEX = 0xE142;
constexpr unsigned ID_FORMAT_FONT = 0xE160;
// The wizard button ids lie in a block of their own, apart from the 0xE1xx commands and from the
// small dialog results such as IDOK.
constexpr unsigned ID_WIZBACK = 0x3023;
constexpr unsigned ID_WIZNEXT = 0x3024;
constexpr unsigned ID_WIZFINISH = 0x3025;
constexpr unsigned ID_APPLY_NOW = 0x3021;
constexpr unsigned AFX_IDS_APP_TITLE = 0xE000;
constexpr unsigned AFX_IDW_STATUS_BAR = 0xE801;

// ---- Message boxes ---------------------------------------------------------
constexpr unsigned MB_OK = 0x00;
// A message box style packs several fields into one number, one choice from each. 0x124 is
// MB_YESNO (0x04) with MB_ICONQUESTION (0x20) and MB_DEFBUTTON2 (0x100).
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x02;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_RETRYCANCEL = 0x05;
constexpr unsigned MB_CANCELTRYCONTINUE = 0x06;
constexpr unsigned MB_TYPEMASK = 0x0F;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = 0x40;
// Mask with this before comparing an icon. MB_ICONWARNING (0x30) holds the bits of both
// MB_ICONERROR and MB_ICONQUESTION, so testing single bits would take a warning for either.
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFBUTTON4 = 0x300;
// The field counts buttons from zero: (style & MB_DEFMASK) >> 8 gives 2 for MB_DEFBUTTON3, the
// third button. With no bits set the first button is the default.
constexpr unsigned MB_DEFMASK = 0xF00;
constexpr unsigned MB_APPLMODAL = 0x0000;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;
constexpr unsigned MB_TASKMODAL = 0x2000;

// ---- Show, position and z-order --------------------------------------------
constexpr int SW_HIDE = 0;
// Show commands are an enumeration, not flags: SW_SHOWMAXIMIZED (3) is not a mix of 1 and 2.
// SW_MAXIMIZE is a second name for the same number, so a switch can list just one of them.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
// The SWP_NO* flags say what to leave alone, so a value of 0 applies position, size and z-order
// together. To have only the frame worked out again, combine SWP_NOSIZE, SWP_NOMOVE, SWP_NOZORDER
// and SWP_FRAMECHANGED, which gives 0x27.
constexpr unsigned SWP_NOSIZE = 0x0001;
constexpr unsigned SWP_NOMOVE = 0x0002;
constexpr unsigned SWP_NOZORDER = 0x0004;
constexpr unsigned SWP_NOREDRAW = 0x0008;
constexpr unsigned SWP_NOACTIVATE = 0x0010;
constexpr unsigned SWP_FRAMECHANGED = 0x0020;
constexpr unsigned SWP_SHOWWINDOW = 0x0040;
constexpr unsigned SWP_HIDEWINDOW = 0x0080;
constexpr unsigned SWP_NOOWNERZORDER = 0x0200;
// WM_SIZE kinds.
constexpr unsigned SIZE_RESTORED = 0;
// These kinds are numbered differently from the SW_* commands: maximized is 2 here and 3 there, so
// one cannot be passed for the other.
constexpr unsigned SIZE_MINIMIZED = 1;
constexpr unsigned SIZE_MAXIMIZED = 2;
// WM_ACTIVATE states.
constexpr unsigned WA_INACTIVE = 0;
// The state is in the low word of the wParam of WM_ACTIVATE. Both active states are non-zero, so
// compare with WA_INACTIVE unless the mouse click matters.
constexpr unsigned WA_ACTIVE = 1;
constexpr unsigned WA_CLICKACTIVE = 2;
// GetWindow relations.
constexpr unsigned GW_HWNDFIRST = 0;
constexpr unsigned GW_HWNDLAST = 1;
constexpr unsigned GW_HWNDNEXT = 2;
constexpr unsigned GW_HWNDPREV = 3;
constexpr unsigned GW_OWNER = 4;
constexpr unsigned GW_CHILD = 5;
// GetWindowLong indices.
constexpr int GWL_WNDPROC = -4;
// Built-in window fields have negative indices, which leaves zero and up for the extra bytes a
// window class reserves. The DWL_* indices below are such offsets and make sense on dialogs alone.
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int GWL_ID = -12;
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_DLGPROC = 4;
constexpr int DWL_USER = 8;
// Redraw flags.
constexpr unsigned RDW_INVALIDATE = 0x0001;
constexpr unsigned RDW_ERASE = 0x0004;
constexpr unsigned RDW_ALLCHILDREN = 0x0080;
constexpr unsigned RDW_UPDATENOW = 0x0100;

// ---- Hit tests, mouse tracking, mouse key state ----------------------------
constexpr int HTERROR = -2;
// Hit codes are signed, and the two negative ones are not places in a window. HTTRANSPARENT asks,
// in Win32, that the window underneath be tried instead, so keep the result in a signed type
// before comparing.
constexpr int HTTRANSPARENT = -1;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTSYSMENU = 3;
constexpr int HTMENU = 5;
constexpr int HTVSCROLL = 7;
// The horizontal bar has the lower number here, as in SB_HORZ and SB_VERT, although the lines
// stand the other way round.
constexpr int HTHSCROLL = 6;
constexpr int HTBORDER = 18;
constexpr unsigned TME_HOVER = 0x00000001u;
constexpr unsigned TME_LEAVE = 0x00000002u;
// Combined with the kind of tracking to stop: 0x80000002 cancels a pending leave request.
constexpr unsigned TME_CANCEL = 0x80000000u;
constexpr unsigned HOVER_DEFAULT = 0xFFFFFFFFu;
// Held-button and modifier bits in the wParam of mouse messages. They are not virtual keys: the
// left and right buttons happen to match VK_LBUTTON and VK_RBUTTON, but 0x04 is Shift here and
// VK_MBUTTON there.
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;
constexpr unsigned MK_CONTROL = 0x0008;
constexpr unsigned MK_MBUTTON = 0x0010;
// One notch of the wheel. It is an int because the distance is signed: -240 / WHEEL_DELTA is -2,
// two notches towards the user, whereas an unsigned divisor would turn -240 into a huge positive
// number. Finer wheels may send less than 120, so add up the remainders.
constexpr int WHEEL_DELTA = 120;

// ---- Scroll bars -----------------------------------------------------------
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
// Names both frame bars in calls that show or enable them; it does not identify a single bar whose
// position could be read.
constexpr int SB_BOTH = 3;
// From here on the SB_ names are scroll requests, no longer bars, and the numbers start again at
// 0. The vertical and horizontal names share values, since WM_VSCROLL or WM_HSCROLL already tells
// the direction.
constexpr unsigned SB_LINEUP = 0;
constexpr unsigned SB_LINELEFT = 0;
constexpr unsigned SB_LINEDOWN = 1;
constexpr unsigned SB_LINERIGHT = 1;
constexpr unsigned SB_PAGEUP = 2;
constexpr unsigned SB_PAGELEFT = 2;
constexpr unsigned SB_PAGEDOWN = 3;
constexpr unsigned SB_PAGERIGHT = 3;
// In Win32 this request and SB_THUMBTRACK carry the position in the high word of wParam, which is
// 16 bits wide. For a longer range, ask GetScrollInfo with SIF_TRACKPOS or SIF_POS.
constexpr unsigned SB_THUMBPOSITION = 4;
constexpr unsigned SB_THUMBTRACK = 5;
constexpr unsigned SB_TOP = 6;
constexpr unsigned SB_LEFT = 6;
constexpr unsigned SB_BOTTOM = 7;
constexpr unsigned SB_RIGHT = 7;
constexpr unsigned SB_ENDSCROLL = 8;
constexpr unsigned SIF_RANGE = 0x0001;
constexpr unsigned SIF_PAGE = 0x0002;
constexpr unsigned SIF_POS = 0x0004;
constexpr unsigned SIF_DISABLENOSCROLL = 0x0008;
constexpr unsigned SIF_TRACKPOS = 0x0010;
// SIF_RANGE, SIF_PAGE, SIF_POS and SIF_TRACKPOS: 1 + 2 + 4 + 0x10 = 0x17. SIF_DISABLENOSCROLL (8)
// is left out because it selects a behaviour and is no field, so add it explicitly.
constexpr unsigned SIF_ALL = 0x0017;

// Scroll bar controls and enabling.
constexpr unsigned SBM_SETPOS = 0x00E0;
constexpr unsigned SBM_GETPOS = 0x00E1;
constexpr unsigned SBM_SETRANGE = 0x00E2;
constexpr unsigned SBM_GETRANGE = 0x00E3;
constexpr unsigned SBM_ENABLE_ARROWS = 0x00E4;
constexpr unsigned SBM_SETSCROLLINFO = 0x00E9;
constexpr unsigned SBM_GETSCROLLINFO = 0x00EA;
constexpr unsigned ESB_ENABLE_BOTH = 0x0000;
// The bits name the arrows to disable, one for each end, so 0 enables both and 3 disables both.
constexpr unsigned ESB_DISABLE_BOTH = 0x0003;

// ---- Virtual keys ----------------------------------------------------------
constexpr unsigned VK_LBUTTON = 0x01;
// Virtual keys are not characters, even where the numbers look alike: VK_DELETE is 0x2E, the ASCII
// full stop, and VK_F1 is 0x70, a lower-case p. Use them with WM_KEYDOWN and WM_KEYUP, and
// characters with WM_CHAR.
constexpr unsigned VK_RBUTTON = 0x02;
constexpr unsigned VK_CANCEL = 0x03;
constexpr unsigned VK_MBUTTON = 0x04;
constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_CLEAR = 0x0C;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_SHIFT = 0x10;
constexpr unsigned VK_CONTROL = 0x11;
constexpr unsigned VK_MENU = 0x12;
constexpr unsigned VK_PAUSE = 0x13;
constexpr unsigned VK_CAPITAL = 0x14;
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_PRIOR = 0x21;
constexpr unsigned VK_NEXT = 0x22;
constexpr unsigned VK_END = 0x23;
constexpr unsigned VK_HOME = 0x24;
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_SNAPSHOT = 0x2C;
constexpr unsigned VK_INSERT = 0x2D;
constexpr unsigned VK_DELETE = 0x2E;
constexpr unsigned VK_HELP = 0x2F;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr unsigned VK_APPS = 0x5D;
// The other keypad digits follow in order, so digit n is VK_NUMPAD0 + n; 9 is 0x69, just below
// VK_MULTIPLY.
constexpr unsigned VK_NUMPAD0 = 0x60;
constexpr unsigned VK_MULTIPLY = 0x6A;
constexpr unsigned VK_ADD = 0x6B;
constexpr unsigned VK_SEPARATOR = 0x6C;
constexpr unsigned VK_SUBTRACT = 0x6D;
constexpr unsigned VK_DECIMAL = 0x6E;
constexpr unsigned VK_DIVIDE = 0x6F;
// The function keys are consecutive: key n is VK_F1 + n - 1, so F10 is 0x70 + 9 = 0x79.
constexpr unsigned VK_F1 = 0x70;
constexpr unsigned VK_F2 = 0x71;
constexpr unsigned VK_F3 = 0x72;
constexpr unsigned VK_F4 = 0x73;
constexpr unsigned VK_F5 = 0x74;
constexpr unsigned VK_F6 = 0x75;
constexpr unsigned VK_F7 = 0x76;
constexpr unsigned VK_F8 = 0x77;
constexpr unsigned VK_F9 = 0x78;
constexpr unsigned VK_F10 = 0x79;
constexpr unsigned VK_F11 = 0x7A;
constexpr unsigned VK_F12 = 0x7B;
constexpr unsigned VK_NUMLOCK = 0x90;
constexpr unsigned VK_SCROLL = 0x91;
// Left and right variants come in pairs in the order of VK_SHIFT, VK_CONTROL and VK_MENU. The left
// one is 0xA0 + 2 * (key - VK_SHIFT): for VK_MENU, 0xA0 + 2 * 2 = 0xA4. In Win32 key messages
// carry the general code, and these serve for asking the key state.
constexpr unsigned VK_LSHIFT = 0xA0;
constexpr unsigned VK_RSHIFT = 0xA1;
constexpr unsigned VK_LCONTROL = 0xA2;
constexpr unsigned VK_RCONTROL = 0xA3;
constexpr unsigned VK_LMENU = 0xA4;
constexpr unsigned VK_RMENU = 0xA5;
// In Win32 the character on VK_OEM_1 and VK_OEM_2 depends on the keyboard layout, while the plus,
// comma, minus and period keys keep their meaning.
constexpr unsigned VK_OEM_1 = 0xBA;
constexpr unsigned VK_OEM_PLUS = 0xBB;
constexpr unsigned VK_OEM_COMMA = 0xBC;
constexpr unsigned VK_OEM_MINUS = 0xBD;
constexpr unsigned VK_OEM_PERIOD = 0xBE;
constexpr unsigned VK_OEM_2 = 0xBF;
// A character typed without a key of its own (the character is in bits 16-23 of lParam).
constexpr unsigned VK_PACKET = 0xE7;

// ---- Menus -----------------------------------------------------------------
constexpr unsigned MF_INSERT = 0x0000;
// The zero-valued MF_ names stand for the absence of a flag and cannot be tested with &. An item
// is enabled when neither MF_GRAYED nor MF_DISABLED is set.
constexpr unsigned MF_ENABLED = 0x0000;
constexpr unsigned MF_STRING = 0x0000;
constexpr unsigned MF_UNCHECKED = 0x0000;
constexpr unsigned MF_BYCOMMAND = 0x0000;
constexpr unsigned MF_GRAYED = 0x0001;
constexpr unsigned MF_DISABLED = 0x0002;
constexpr unsigned MF_BITMAP = 0x0004;
constexpr unsigned MF_CHECKED = 0x0008;
constexpr unsigned MF_POPUP = 0x0010;
constexpr unsigned MF_MENUBARBREAK = 0x0020;
constexpr unsigned MF_MENUBREAK = 0x0040;
constexpr unsigned MF_CHANGE = 0x0080;
// Several MF_ bits have two meanings: this one is also MF_CHANGE, 0x0100 is MF_OWNERDRAW and
// MF_APPEND, 0x0200 is MF_DELETE and MF_RADIOCHECK, and 0x1000 is MF_REMOVE and MF_DEFAULT. The
// call decides whether a bit is an action or a property of the item.
constexpr unsigned MF_HILITE = 0x0080;
constexpr unsigned MF_OWNERDRAW = 0x0100;
constexpr unsigned MF_APPEND = 0x0100;
constexpr unsigned MF_DELETE = 0x0200;
// Without this bit a number passed for an item is a command id, since MF_BYCOMMAND is 0. Leaving
// it out when passing a position would look for an item whose id is that position.
constexpr unsigned MF_BYPOSITION = 0x0400;
constexpr unsigned MF_SEPARATOR = 0x0800;
constexpr unsigned MF_REMOVE = 0x1000;
constexpr unsigned MF_DEFAULT = 0x1000;
constexpr unsigned MF_RADIOCHECK = 0x0200;
constexpr unsigned MF_RIGHTJUSTIFY = 0x4000;
constexpr unsigned TPM_LEFTBUTTON = 0x0000;
constexpr unsigned TPM_RIGHTBUTTON = 0x0002;
constexpr unsigned TPM_LEFTALIGN = 0x0000;
constexpr unsigned TPM_CENTERALIGN = 0x0004;
constexpr unsigned TPM_RIGHTALIGN = 0x0008;
constexpr unsigned TPM_TOPALIGN = 0x0000;
constexpr unsigned TPM_VCENTERALIGN = 0x0010;
constexpr unsigned TPM_BOTTOMALIGN = 0x0020;
constexpr unsigned TPM_NONOTIFY = 0x0080;
// In Win32 this makes the menu call return the chosen command id instead of posting WM_COMMAND,
// with 0 when nothing was chosen.
constexpr unsigned TPM_RETURNCMD = 0x0100;

// ---- Accelerators ----------------------------------------------------------
constexpr unsigned char FVIRTKEY = 0x01;
// Accelerator flags fit one byte. A virtual key with Ctrl and Shift is 0x01 | 0x08 | 0x04 = 0x0D;
// without FVIRTKEY the key is a character code instead.
constexpr unsigned char FNOINVERT = 0x02;
constexpr unsigned char FSHIFT = 0x04;
constexpr unsigned char FCONTROL = 0x08;
constexpr unsigned char FALT = 0x10;

// ---- System metrics and colours --------------------------------------------
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_MOUSEWHEELPRESENT = 75;
// One more than the largest index allowed, and the size of the metrics table. Indices that have no
// name or no classic value read as 0 until they are overridden, so a new metric must stay below
// 100 or this number must grow.
constexpr int SM_COUNT = 100;
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
// Another name for COLOR_BTNFACE, so overriding either changes both; the shadow and highlight
// pairs below work the same way.
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
// Index 25 has no name here, but the classic colour table still holds an entry for it. Dropping
// that entry would shift this colour and those after it by one place.
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;
// Raising this without extending the classic colour table still compiles, and the added colours
// are then 0, black. Lowering it below the number of table entries fails to compile.
constexpr int COLOR_COUNT = 31;

// ---- Cursors (ids of the system cursors) ------------------------------------
constexpr unsigned IDC_ARROW = 32512;
// Cursor ids, despite sharing the IDC_ prefix with IDC_STATIC, which is a control id. The
// numbering has gaps, so do not loop over it.
constexpr unsigned IDC_IBEAM = 32513;
constexpr unsigned IDC_WAIT = 32514;
constexpr unsigned IDC_CROSS = 32515;
constexpr unsigned IDC_UPARROW = 32516;
constexpr unsigned IDC_SIZENWSE = 32642;
constexpr unsigned IDC_SIZENESW = 32643;
constexpr unsigned IDC_SIZEWE = 32644;
constexpr unsigned IDC_SIZENS = 32645;
constexpr unsigned IDC_SIZEALL = 32646;
constexpr unsigned IDC_NO = 32648;
constexpr unsigned IDC_HAND = 32649;
constexpr unsigned IDC_APPSTARTING = 32650;
constexpr unsigned IDC_HELP = 32651;

} // namespace platform
