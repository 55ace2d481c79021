/*
 * Turns drawing descriptions into platform objects and keeps them selected in a device context for
 * one drawing call. Construction acquires and selects; destruction undoes both in the opposite
 * order. The three object helpers share one pattern: acquire through the description, and build a
 * platform object from its creation parameters when that yields null.
 */
#include "ui/draw/DCRaster.h"

#include "ui/draw/Font.h"
#include "ui/draw/Pen.h"
#include "ui/draw/PlatformObjects.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

RasterSelection::RasterSelection(platform::DeviceContext& context, Pen* usedPen, const int* color, bool withBrush)
    : dc(context), pen(usedPen), brushSelected(withBrush)
{
    // A pen is selected in either case: the null pen keeps shapes drawn without a Pen from getting
    // an outline.
    previousPen = dc.SelectPen(pen ? PenObject(*pen) : platform::GetStockPen(platform::NULL_PEN));
    if (!brushSelected)
        return;
    if (color)
    {
        // The brush is a member rather than a local because its handle must last until the
        // destructor has deselected it.
        brush.emplace(*color);
        previousBrush = dc.SelectBrush(BrushObject(*brush));
    }
    else
        previousBrush = dc.SelectBrush(platform::GetStockBrush(platform::NULL_BRUSH));
}

RasterSelection::~RasterSelection()
{
    // Deselect first: Release may delete the handle, which must not happen while the context still
    // uses it.
    dc.SelectPen(previousPen);
    if (brushSelected)
        dc.SelectBrush(previousBrush);
    if (pen)
        pen->Release();
    if (brush)
        brush->Release();
}

platform::PenHandle RasterSelection::PenObject(Pen& pen)
{
    platform::PenHandle object = PlatformPen(pen.Acquire());
    if (object)
        return object;
    const PenCreation creation = pen.GetCreation();
    return platform::CreatePen(creation.style, creation.width, static_cast<platform::ColorRef>(creation.color));
}

platform::BrushHandle RasterSelection::BrushObject(Brush& brush)
{
    platform::BrushHandle object = PlatformBrush(brush.Acquire());
    if (object)
        return object;
    return platform::CreateSolidBrush(static_cast<platform::ColorRef>(brush.color | PaletteRelativeColorBit));
}

platform::FontHandle RasterSelection::FontObject(Font& font, int escapement)
{
    platform::FontHandle object = PlatformFont(font.AcquireWithEscapement(escapement));
    if (object)
        return object;
    const FontCreation creation = font.GetCreation(escapement);
    platform::LogFont log;
    log.height = creation.height;
    log.escapement = creation.escapement;
    log.weight = creation.weight;
    log.italic = creation.italic;
    log.underline = creation.underline;
    log.strikeOut = creation.strikeOut;
    log.charSet = creation.charSet;
    log.faceName = creation.face.GetText();
    return platform::CreateFontIndirect(log);
}
