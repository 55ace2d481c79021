/*
 * Answers a paper code with its size or its media name from two constant tables. The size table
 * has an entry for every code from 1 to 41, while the name table has gaps, which GetPaperMediaName
 * fills by building a name from the size. Both lookups turn an unknown code into A4, so callers
 * always get a usable paper.
 */
#include "platform/print/PaperSizes.h"

#include <utility>

namespace platform
{

namespace
{

// Indexed by paper code - 1.
constexpr PaperSize paperSizes[] = {
    {2159, 2794}, {2159, 2794}, {2794, 4318}, {4318, 2794}, {2159, 3556}, {1397, 2159}, {1841, 2667},
    {2970, 4200}, {2100, 2970}, {2100, 2970}, {1480, 2100}, {2500, 3540}, {1820, 2570}, {2159, 3302},
    {2150, 2750}, {2540, 3556}, {2794, 4318}, {2159, 2794}, {984, 2254},  {1048, 2413}, {1143, 2635},
    {1207, 2794}, {1270, 2921}, {4318, 5588}, {5588, 8636}, {8636, 11176}, {1100, 2200}, {1620, 2290},
    {3240, 4580}, {2290, 3240}, {1140, 1620}, {1140, 2290}, {2500, 3530}, {1760, 2500}, {1760, 1250},
    {1100, 2300}, {984, 1905},  {921, 1651},  {3778, 2794}, {2159, 3048}, {2159, 3302},
};
constexpr int paperCount = static_cast<int>(sizeof paperSizes / sizeof paperSizes[0]);
// Position decides the code, so an entry dropped or added by mistake stops the build instead of
// shifting the sizes after it.
static_assert(paperCount == 41);

struct MediaName
{
    int code;
    const char* name;
};

// Codes 15, 16, 35, 36, 39 and 40 are absent and get a custom name. Several codes may share one
// name, as 3 and 4 do.
constexpr MediaName mediaNames[] = {
    {1, "na_letter_8.5x11in"},   {2, "na_letter_8.5x11in"},    {3, "na_ledger_11x17in"},
    {4, "na_ledger_11x17in"},    {5, "na_legal_8.5x14in"},     {6, "na_invoice_5.5x8.5in"},
    {7, "na_executive_7.25x10.5in"}, {8, "iso_a3_297x420mm"}, {9, "iso_a4_210x297mm"},
    {10, "iso_a4_210x297mm"},    {11, "iso_a5_148x210mm"},     {12, "jis_b4_257x364mm"},
    {13, "jis_b5_182x257mm"},    {14, "na_foolscap_8.5x13in"}, {17, "na_ledger_11x17in"},
    {18, "na_letter_8.5x11in"},  {19, "na_number-9_3.875x8.875in"}, {20, "na_number-10_4.125x9.5in"},
    {21, "na_number-11_4.5x10.375in"}, {22, "na_number-12_4.75x11in"}, {23, "na_number-14_5x11.5in"},
    {24, "na_c_17x22in"},        {25, "na_d_22x34in"},         {26, "na_e_34x44in"},
    {27, "iso_dl_110x220mm"},    {28, "iso_c5_162x229mm"},     {29, "iso_c3_324x458mm"},
    {30, "iso_c4_229x324mm"},    {31, "iso_c6_114x162mm"},     {32, "iso_c6c5_114x229mm"},
    {33, "iso_b4_250x353mm"},    {34, "iso_b5_176x250mm"},     {37, "na_monarch_3.875x7.5in"},
    {38, "na_personal_3.625x6.5in"}, {41, "na_foolscap_8.5x13in"},
};

} // namespace

bool IsKnownPaperCode(int paperCode) { return paperCode >= 1 && paperCode <= paperCount; }

PaperSize GetPaperSize(int paperCode, int orientation)
{
    PaperSize size = paperSizes[(IsKnownPaperCode(paperCode) ? paperCode : PaperCodeA4) - 1];
    // The swap is relative to the table: code 4 is stored as 4318 by 2794, so landscape turns it
    // upright. Any other orientation value leaves the size as stored.
    if (orientation == PaperOrientationLandscape)
        std::swap(size.width, size.height);
    return size;
}

std::string GetPaperMediaName(int paperCode)
{
    const int code = IsKnownPaperCode(paperCode) ? paperCode : PaperCodeA4;
    for (const MediaName& entry : mediaNames)
        if (entry.code == code)
            return entry.name;
    // Sizes without a standard name: a custom size in millimetres, portrait.
    PaperSize size = GetPaperSize(code, PaperOrientationPortrait);
    // Code 36 is stored as 1760 by 1250 and becomes 125 by 176.
    if (size.width > size.height)
        std::swap(size.width, size.height);
    // Writes a decimal only when there is one: 2540 gives "254" and 3556 gives "355.6".
    auto millimetres = [](int mm10) {
        return std::to_string(mm10 / 10) + (mm10 % 10 ? "." + std::to_string(mm10 % 10) : std::string());
    };
    // The size stands twice, once as the name and once as the dimensions. Code 16 gives
    // "custom_254x355.6mm_254x355.6mm".
    return "custom_" + millimetres(size.width) + "x" + millimetres(size.height) + "mm_" + millimetres(size.width)
        + "x" + millimetres(size.height) + "mm";
}

} // namespace platform
