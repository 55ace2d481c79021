/*
 * Creates pens, keeps each in one process-wide pool and selects it into the device, so a pen still
 * has an owner after SelectPen returns.
 */
#include "analysis/shell/draw/PenPool.h"

#include "platform/gdi/GdiConstants.h"

#include <vector>

namespace quorin
{

namespace
{

std::vector<platform::PenHandle>& Pool()
{
    static std::vector<platform::PenHandle> pool;
    return pool;
}

} // namespace

bool& PlainDottedLines()
{
    static bool plain = false;
    return plain;
}

platform::PenHandle SelectPen(platform::DeviceContext& dc, int style, int width, platform::ColorRef color)
{
    // The test precedes the insertion, so the eleventh request empties the pool and leaves it
    // holding one pen.
    if (Pool().size() >= static_cast<std::size_t>(PenPoolCapacity))
        Pool().clear();
    if (PlainDottedLines() && style == platform::PS_DOT)
    {
        // Width 0 is the Windows cosmetic pen, one pixel wide at any scale.
        style = platform::PS_SOLID;
        width = 0;
    }
    Pool().push_back(platform::CreatePen(style, width, color));
    return dc.SelectPen(Pool().back());
}

int PenPoolSize() { return static_cast<int>(Pool().size()); }

void ClearPenPool() { Pool().clear(); }

} // namespace quorin
