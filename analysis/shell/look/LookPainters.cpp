#include "analysis/shell/look/LookPainters.h"

#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/draw/ResourcePictures.h"
#include "analysis/shell/look/PanelLook.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontSystem.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <array>
#include <string>

namespace quorin
{

namespace
{

constexpr LookFontSpec StandardLookFonts[LookFontCount] = {
    {"Arial", 12, 0},
    {"Arial", 12, FontBold},
    {"Arial", 20, FontBold},
    {"Verdana", 9, FontUnderline},
    {"Verdana", 13, FontBold},
    {"Verdana", 13, FontBold | FontUnderline},
    {"Verdana", 10, FontBold},
    {"Verdana", 9, 0},
    {"Verdana", 13, FontBold},
    {"Verdana", 10, FontBold},
    {"Verdana", 11, 0},
    {"Verdana", 13, 0},
};
constexpr LookFontSpec CustomisedLookFonts[LookFontCount] = {
    {"Arial", 12, 0},
    {"Arial", 12, FontBold},
    {"Arial", 20, FontBold},
    {"Arial", 9, FontUnderline},
    {"Arial", 12, FontBold},
    {"Arial", 12, FontBold},
    {"Arial", 11, FontUnderline},
    {"Arial", 11, FontUnderline},
    {"Arial", 12, FontBold},
    {"Arial", 11, FontBold},
    {"Arial", 12, 0},
    {"Arial", 14, FontBold},
};

constexpr platform::ColorRef LookPainterBlack = 0x000000;
constexpr platform::ColorRef LookPainterWhite = 0xFFFFFF;

struct LookResources
{
    std::array<platform::FontHandle, LookFontCount> fonts{};
    bool customised = false;
};

LookResources& TheLookResources()
{
    static LookResources resources;
    return resources;
}

bool LookItemDisabled(const platform::DRAWITEMSTRUCT& item)
{
    return (item.itemState & (platform::ODS_DISABLED | platform::ODS_GRAYED)) != 0;
}

std::string LookItemText(const platform::DRAWITEMSTRUCT& item)
{
    char text[1024] = {};
    (void)platform::GetWindowText(item.hwndItem, text, static_cast<int>(sizeof text));
    return text;
}

// The horizontal alignment of the button's style.
unsigned LookButtonAlignment(platform::HWND button)
{
    const auto style = static_cast<unsigned long>(platform::GetWindowLong(button, platform::GWL_STYLE));
    switch (style & platform::BS_CENTER)
    {
    case platform::BS_LEFT: return platform::DT_LEFT;
    case platform::BS_RIGHT: return platform::DT_RIGHT;
    default: return platform::DT_CENTER;
    }
}

// One line centred vertically, or the first line in the upper half aligned
// to its bottom and the second in the lower half aligned to its top.
void DrawLookLabel(platform::DeviceContext& dc, const LookLabel& label, platform::Rect area, unsigned alignment,
                   platform::ColorRef color)
{
    const int mode = dc.SetBkMode(platform::TRANSPARENT);
    const platform::ColorRef previous = dc.SetTextColor(color);
    if (!label.twoLines)
        (void)dc.DrawText(label.first, area, alignment | platform::DT_SINGLELINE | platform::DT_VCENTER);
    else
    {
        const int middle = (area.top + area.bottom) / 2;
        platform::Rect upper{area.left, area.top, area.right, middle};
        platform::Rect lower{area.left, middle, area.right, area.bottom};
        (void)dc.DrawText(label.first, upper, alignment | platform::DT_SINGLELINE | platform::DT_BOTTOM);
        (void)dc.DrawText(label.second, lower, alignment | platform::DT_SINGLELINE | platform::DT_TOP);
    }
    (void)dc.SetTextColor(previous);
    (void)dc.SetBkMode(mode);
}

// The label of a painter from the given left offset, in the painter's colour.
void PaintLookButton(const platform::DRAWITEMSTRUCT& item, LookPainter painter, int labelLeft, unsigned alignment)
{
    if (item.hDC == nullptr)
        return;
    const LookLabel label = ReadLookLabel(painter, LookItemText(item));
    if (label.hidden)
        return;
    const bool hovered = item.hwndItem != nullptr && item.hwndItem == HoveredButton();
    const LookColor color = LookTextColor(painter, LookItemDisabled(item), label.active, hovered);
    platform::Rect area = item.rcItem;
    area.left += labelLeft;
    DrawLookLabel(*item.hDC, label, area, alignment, color);
}

// The button's picture square of the size at its left edge, centred vertically.
platform::Rect LookPictureSquare(const platform::DRAWITEMSTRUCT& item, int size)
{
    const int top = (item.rcItem.top + item.rcItem.bottom - size) / 2;
    return {item.rcItem.left, top, item.rcItem.left + size, top + size};
}

void DrawLookPicture(const platform::DRAWITEMSTRUCT& item, unsigned id, int size, int flags)
{
    if (item.hDC != nullptr)
        (void)DrawResourceBitmap(*item.hDC, id, LookPictureSquare(item, size), flags);
}

// The text buttons draw their label without font smoothing, then put the setting back.
void PaintUnsmoothedLookButton(const platform::DRAWITEMSTRUCT& item, LookPainter painter)
{
    const bool smooth = platform::RasterTextSmoothing();
    platform::SetRasterTextSmoothing(false);
    PaintLookButton(item, painter, 0, LookButtonAlignment(item.hwndItem));
    platform::SetRasterTextSmoothing(smooth);
}

} // namespace

LookFontSpec LookFontDescription(int n, bool customised)
{
    if (n < 1 || n > LookFontCount)
        return {"Arial", 12, 0};
    return customised ? CustomisedLookFonts[n - 1] : StandardLookFonts[n - 1];
}

platform::HFONT LookFont(int n)
{
    if (n < 1 || n > LookFontCount)
        return nullptr;
    return TheLookResources().fonts[static_cast<std::size_t>(n - 1)].get();
}

void CreateLookResources(bool customised)
{
    LoadLookColors(customised);
    LookResources& resources = TheLookResources();
    resources.customised = customised;
    for (int n = 1; n <= LookFontCount; n++)
    {
        const LookFontSpec spec = LookFontDescription(n, customised);
        resources.fonts[static_cast<std::size_t>(n - 1)] =
            CreateStyledFont(spec.face, FontHeightFromPoints(spec.points), spec.style, 1);
    }
}

void DeleteLookFonts() { TheLookResources().fonts = {}; }

void DrawRoundedFrame(platform::DeviceContext& dc, const platform::Rect& rect)
{
    dc.RoundRect(rect.left, rect.top, rect.right, rect.bottom, 8, 8);
}

void DrawRoundedButton(const platform::DRAWITEMSTRUCT& item)
{
    if (item.hDC == nullptr)
        return;
    platform::DeviceContext& dc = *item.hDC;
    const platform::BrushHandle brush = dc.SelectBrush(platform::CreateSolidBrush(LookPainterWhite));
    const platform::PenHandle pen = dc.SelectPen(platform::CreatePen(platform::PS_SOLID, 1, LookPainterBlack));
    DrawRoundedFrame(dc, item.rcItem);
    (void)dc.SelectPen(pen);
    (void)dc.SelectBrush(brush);
    const LookLabel label = ReadLookLabel(LookPainter::Rounded, LookItemText(item));
    platform::Rect area = item.rcItem;
    if ((item.itemState & platform::ODS_SELECTED) != 0)
    {
        area.left += 2;
        area.top += 2;
        area.right += 2;
        area.bottom += 2;
    }
    const unsigned alignment = LookButtonAlignment(item.hwndItem);
    const LookColor color = LookTextColor(LookPainter::Rounded, LookItemDisabled(item), label.active, false);
    DrawLookLabel(dc, label, area, alignment == platform::DT_LEFT ? platform::DT_LEFT | platform::DT_NOCLIP
                                                                  : platform::DT_CENTER,
                  color);
}

void DrawTextButtonLight(const platform::DRAWITEMSTRUCT& item)
{
    PaintUnsmoothedLookButton(item, LookPainter::TextLight);
}

void DrawTextButton(const platform::DRAWITEMSTRUCT& item) { PaintUnsmoothedLookButton(item, LookPainter::Text); }

void DrawCentredButton(const platform::DRAWITEMSTRUCT& item)
{
    PaintLookButton(item, LookPainter::Centred, 0, platform::DT_CENTER);
}

void DrawStageButton(const platform::DRAWITEMSTRUCT& item, int index)
{
    if (TheLookResources().customised)
        return DrawRoundedButton(item);
    DrawLookPicture(item, static_cast<unsigned>(6000 + index), 42, PictureClipRounded);
    PaintLookButton(item, LookPainter::Stage, 42 + 5, platform::DT_LEFT);
}

void DrawSmallIconButton(const platform::DRAWITEMSTRUCT& item)
{
    if (TheLookResources().customised)
        return DrawRoundedButton(item);
    PaintLookButton(item, LookPainter::SmallIcon, 0, platform::DT_LEFT);
}

void DrawIconButton(const platform::DRAWITEMSTRUCT& item, int, int size)
{
    if (TheLookResources().customised)
        return DrawTextButton(item);
    if (LookItemText(item).empty())
        return;
    // The standard look shows the same small picture whatever the button asks.
    DrawLookPicture(item, 6100, 10, PictureStretch);
    PaintLookButton(item, LookPainter::Icon, size, platform::DT_LEFT);
}

void DrawIconButtonDefault(const platform::DRAWITEMSTRUCT& item)
{
    if (TheLookResources().customised)
        return DrawRoundedButton(item);
    DrawIconButton(item, 3201, 26);
}

void DrawLargeIconButton(const platform::DRAWITEMSTRUCT& item, int)
{
    if (TheLookResources().customised)
        return DrawRoundedButton(item);
    DrawLookPicture(item, 3100, 36, PictureClipRect);
    PaintLookButton(item, LookPainter::LargeIcon, 41, platform::DT_LEFT);
}

} // namespace quorin
