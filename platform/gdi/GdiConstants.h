/*
 * Defines the GDI numbers as typed constants, using the values of the Windows API. Some groups are
 * plain enumerations and others are bits to be combined with OR, and the same number recurs in
 * different groups, so a value has meaning only with the call it belongs to. Several range checks
 * and one table in GdiObjects.cpp rely on the order of the styles and stock indices.
 */
#pragma once

// The numbers of the drawing calls, with the names and values the program's
// algorithms quote, so that code reads the same as its description.

namespace platform {

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
// CreatePen accepts PS_SOLID to PS_INSIDEFRAME as one unbroken range, so a style numbered beyond
// this one would be turned into a solid pen.
constexpr int PS_INSIDEFRAME = 6;

// Brush styles and hatches.
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HATCHED = 2;
constexpr int BS_PATTERN = 3;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
// Upper end of the range CreateHatchBrush accepts; other hatches give a null brush.
constexpr int HS_DIAGCROSS = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
// The brush indices 0 to 5 are positions in the table of GetStockBrush, so the two must change
// together.
constexpr int NULL_BRUSH = 5;
// Pens continue the numbering after the brushes, so an index of one kind is refused by the lookup
// of the other.
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Text alignment (SetTextAlign).
constexpr unsigned TA_NOUPDATECP = 0;
constexpr unsigned TA_UPDATECP = 1;
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
// Contains the TA_RIGHT bit (6 = 4 + 2), so testing for TA_RIGHT alone also hits centred text;
// mask with TA_CENTER and compare.
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
// Contains the TA_BOTTOM bit (24 = 16 + 8), so the vertical alignment also needs a mask and a
// comparison.
constexpr unsigned TA_BASELINE = 24;

// ExtTextOut options.
constexpr unsigned ETO_OPAQUE = 0x2;
constexpr unsigned ETO_CLIPPED = 0x4;

// DrawText formats.
constexpr unsigned DT_TOP = 0x0;
// Zero, like DT_TOP: it cannot be tested with AND and holds when neither DT_CENTER nor DT_RIGHT is
// set.
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
constexpr unsigned DT_NOCLIP = 0x100;
// Measures the text and adjusts the rectangle instead of drawing.
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;
constexpr unsigned DT_WORD_ELLIPSIS = 0x40000;
constexpr unsigned DT_HIDEPREFIX = 0x100000;

// DrawEdge.
constexpr unsigned BDR_RAISEDOUTER = 0x1;
constexpr unsigned BDR_SUNKENOUTER = 0x2;
constexpr unsigned BDR_RAISEDINNER = 0x4;
constexpr unsigned BDR_SUNKENINNER = 0x8;
// An edge joins one outer and one inner border: raised is 0x1 | 0x4 = 0x5, sunken 0x2 | 0x8 = 0xA.
// Etched and bump mix the two directions.
constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr unsigned BF_LEFT = 0x1;
constexpr unsigned BF_TOP = 0x2;
constexpr unsigned BF_RIGHT = 0x4;
constexpr unsigned BF_BOTTOM = 0x8;
constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr unsigned BF_MIDDLE = 0x800;
constexpr unsigned BF_SOFT = 0x1000;
constexpr unsigned BF_ADJUST = 0x2000;
constexpr unsigned BF_FLAT = 0x4000;
constexpr unsigned BF_MONO = 0x8000;

// Raster operations of the block transfers.
constexpr unsigned long SRCCOPY = 0x00CC0020;
// Bits 16 to 23 hold the truth table of the operation, with source 0xCC, destination 0xAA and
// pattern 0xF0. Here 0xCC | 0xAA = 0xEE; SRCAND has 0xCC & 0xAA = 0x88.
constexpr unsigned long SRCPAINT = 0x00EE0086;
constexpr unsigned long SRCAND = 0x008800C6;
constexpr unsigned long SRCINVERT = 0x00660046;
constexpr unsigned long PATCOPY = 0x00F00021;
// Pattern XOR destination: 0xF0 ^ 0xAA = 0x5A.
constexpr unsigned long PATINVERT = 0x005A0049;
constexpr unsigned long DSTINVERT = 0x00550009;
constexpr unsigned long BLACKNESS = 0x00000042;
constexpr unsigned long WHITENESS = 0x00FF0062;

// Stretching modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Region results and combinations.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
// Combination modes share numbers with the region results above: 1 is RGN_AND as a mode but
// NULLREGION as a result.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Device capabilities (GetDeviceCaps).
constexpr int TECHNOLOGY = 2;
// The SIZE pair is in millimetres, the RES pair below in pixels.
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
// Answers to TECHNOLOGY, unrelated to the DrawText flags that share the prefix and the values 1
// and 2.
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int DT_METAFILE = 5;

// Font weights.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

} // namespace platform
