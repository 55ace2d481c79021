#pragma once

#include "core/text/String.h"

// The plain descriptions of the drawing objects, as files store them. The
// persistence syntaxes of core read and write these; the drawing objects of
// the UI layer (ui/draw) are built on them and add the system handle.
// Colours are 0x00BBGGRR values; -1 stands for none.

inline constexpr int FontStyleBold = 1;
inline constexpr int FontStyleItalic = 2;
inline constexpr int FontStyleUnderline = 4;
inline constexpr int FontStyleStrikeOut = 8;

struct FontDescription
{
    // Face name in the program's code page.
    String face;
    // Points; a negative size stands for a cell height.
    int size = 0;
    // FontStyle* bits.
    int style = 0;
};

struct PenDescription
{
    int color = 0;
    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
    int style = 0;
    // Device units; 0 is the thinnest line.
    int width = 0;
};

struct BrushDescription
{
    int color = 0;
    // Only 0, solid, is built.
    int style = 0;
};
