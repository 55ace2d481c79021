#pragma once

#include "platform/win/WinTypes.h"

// The multiple-document client ("MDIClient"): the part of a frame where the
// document windows live. Its children created with WS_EX_MDICHILD are the
// document frames; one of them is active: on top of the others, its caption
// drawn active, the focus inside it. A maximised child fills the client,
// caption included; while one is maximised, every child that becomes active
// is maximised in its turn, as users of such frames expect.
//
//   WM_MDIACTIVATE  wParam: the child to activate. The child losing and the
//                   child gaining both hear WM_MDIACTIVATE with wParam the
//                   one losing and lParam the one gaining.
//   WM_MDIGETACTIVE lParam: a BOOL* told whether it is maximised, or null.
//                   Answers the active child.
//   WM_MDIMAXIMIZE  wParam: the child, which is also activated.
//   WM_MDIRESTORE   wParam: the child, back to its former place.
//   WM_MDINEXT      wParam: a child (null: the active one); lParam nonzero
//                   for the previous one rather than the next.
//   WM_MDIDESTROY   wParam: the child, which is destroyed; another becomes
//                   active.
// Children are created by their owners with CreateWindowEx (style WS_CHILD,
// ex-style WS_EX_MDICHILD, parent the client) and then activated.

namespace platform {

constexpr const char* MdiClientClassName = "MDIClient";

LRESULT MdiClientWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterMdiClientClass();

// The active child of a client, and whether it is maximised; null without one.
HWND GetActiveMdiChild(HWND client, bool* maximised = nullptr);

} // namespace platform
