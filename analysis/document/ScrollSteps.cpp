#include "analysis/document/ScrollSteps.h"

#include "platform/win/WinConstants.h"

#include <algorithm>

namespace quorin
{

int ScrolledPosition(unsigned code, int position, int thumb, int minimum, int maximum)
{
    int next = position;
    switch (code)
    {
    case platform::SB_LINEUP: next = position - 1; break;
    case platform::SB_LINEDOWN: next = position + 1; break;
    case platform::SB_PAGEUP: next = position - ScrollPageSteps; break;
    case platform::SB_PAGEDOWN: next = position + ScrollPageSteps; break;
    case platform::SB_THUMBPOSITION: case platform::SB_THUMBTRACK: next = thumb; break;
    case platform::SB_TOP: next = minimum; break;
    case platform::SB_BOTTOM: next = maximum; break;
    default: return position;
    }
    return std::clamp(next, minimum, std::max(minimum, maximum));
}

} // namespace quorin
