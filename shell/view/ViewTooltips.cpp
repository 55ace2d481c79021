/*
 * Shows the names of an input object's questions in a tooltip that follows the mouse. RelayTooltip
 * keeps one tool on the view's tooltip window, moves it to the pixel under the mouse and relays
 * the message. The tooltip then asks for its text by a notification, which OnNotify answers by
 * looking up the object at the point RelayTooltip stored. Both use the same lookup, so an area
 * with a tool has a text to give.
 */
#include "shell/view/ViewTooltips.h"

#include "platform/controls/bars/Tooltip.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/frame/FrameWnd.h"
#include "shell/view/View.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "sheets/Sheet.h"
#include "sheets/SheetServices.h"
#include "survey/Question.h"

#include <algorithm>
#include <iterator>
#include <string>

String MakeInputTooltip(const std::vector<Question*>& questions)
{
    if (questions.empty() || !questions[0])
        return String();
    String text = questions[0]->GetName();
    // A null first question has already given an empty tip; a null second one only drops the rest.
    // Two questions A and B give "A, B, ...", just as three do.
    if (questions.size() > 1 && questions[1])
    {
        text += ", ";
        text += questions[1]->GetName();
        text += ", ...";
    }
    return text;
}

String FindInputTooltip(const Sheet& sheet, platform::Point point)
{
    Object* input = sheet.ObjectAt(point.x, point.y, KindEntry);
    if (!input)
        return String();
    SheetInput* questions = Service<SheetObjectRoles>::Get().AsInput(*input);
    return questions ? MakeInputTooltip(questions->GetShownQuestions()) : String();
}

void View::RelayTooltip(platform::UINT message, platform::Point device)
{
    if (!sheet || !hwnd)
        return;
    if (!tooltip)
        tooltip = platform::CreateWindowEx(0, platform::TooltipClassName, "", platform::WS_POPUP, 0, 0, 0, 0, hwnd,
                                           nullptr, nullptr, nullptr);
    if (!tooltip)
        return;
    const platform::Point logical = DeviceToLogical(device);
    platform::TOOLINFO tool;
    tool.hwnd = hwnd;
    tool.uId = 1;
    if (FindInputTooltip(*sheet, logical).IsEmpty())
    {
        // The tool is taken off only if it was added before, so that no tip appears where there is
        // no input object.
        if (tooltipTool)
            (void)platform::SendMessage(tooltip, platform::TTM_DELTOOL, 0, reinterpret_cast<platform::LPARAM>(&tool));
        tooltipTool = false;
        return;
    }
    // Kept in sheet units, because OnNotify gets no mouse position and searches the sheet at this
    // point.
    tooltipPoint = logical;
    tool.rect = LogicalToDevice(platform::Rect{logical.x, logical.y, logical.x + 1, logical.y + 1});
    // At a small zoom a unit is less than a pixel: the tool keeps the pixel.
    tool.rect.right = std::max(tool.rect.right, tool.rect.left + 1);
    tool.rect.bottom = std::max(tool.rect.bottom, tool.rect.top + 1);
    // The text is left to the notification, so it is looked up when the tip is shown.
    tool.lpszText = platform::LPSTR_TEXTCALLBACK;
    (void)platform::SendMessage(tooltip, tooltipTool ? platform::TTM_NEWTOOLRECT : platform::TTM_ADDTOOL, 0,
                                reinterpret_cast<platform::LPARAM>(&tool));
    tooltipTool = true;
    platform::MSG relayed{};
    relayed.hwnd = hwnd;
    relayed.message = message;
    relayed.lParam = platform::MAKELPARAM(static_cast<unsigned>(device.x), static_cast<unsigned>(device.y));
    (void)platform::SendMessage(tooltip, platform::TTM_RELAYEVENT, 0, reinterpret_cast<platform::LPARAM>(&relayed));
}

bool View::OnNotify(const platform::NMHDR& header, platform::LRESULT& result)
{
    const int code = static_cast<int>(header.code);
    if (header.hwndFrom != tooltip || !sheet || (code != platform::TTN_GETDISPINFO && code != platform::TTN_GETDISPINFOW))
        return false;
    const String tip = FindInputTooltip(*sheet, tooltipPoint);
    if (code == platform::TTN_GETDISPINFOW)
    {
        // The const is cast away because the answer is written into the notification's own
        // structure.
        auto& info = const_cast<platform::NMTTDISPINFOW&>(reinterpret_cast<const platform::NMTTDISPINFOW&>(header));
        // One place of the buffer is held back for the ending zero written after the copy.
        const std::u16string text = CutTooltipTextWide(tip, std::size(info.szText) - 1);
        std::copy(text.begin(), text.end(), info.szText);
        info.szText[text.size()] = 0;
        info.lpszText = info.szText;
    }
    else
    {
        auto& info = const_cast<platform::NMTTDISPINFO&>(reinterpret_cast<const platform::NMTTDISPINFO&>(header));
        const std::string text = CutTooltipText(tip);
        std::copy(text.begin(), text.end(), info.szText);
        info.szText[text.size()] = 0;
        info.lpszText = info.szText;
    }
    result = 0;
    return true;
}
