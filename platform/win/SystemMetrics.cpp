/*
 * Answers queries for system metrics and colours from one mutable table, seeded with the classic
 * values. The table is built on the first call that needs it, and reads, overrides and resets of
 * it take the same lock. Screen sizes bypass the table and come from the display. An index out of
 * range reads as 0 and is ignored on a write.
 */
#include "platform/win/SystemMetrics.h"

#include <array>
#include <mutex>

#include "platform/win/Display.h"

namespace platform {

namespace {

struct MetricValue
{
    int index;
    int value;
};

// The classic look at 96 dots per inch.
constexpr MetricValue ClassicMetrics[] = {
    {SM_CXVSCROLL, 16}, {SM_CYHSCROLL, 16}, {SM_CYCAPTION, 19}, {SM_CXBORDER, 1},      {SM_CYBORDER, 1},
    {SM_CXDLGFRAME, 3}, {SM_CYDLGFRAME, 3}, {SM_CYVTHUMB, 16},  {SM_CXHTHUMB, 16},     {SM_CXICON, 32},
    {SM_CYICON, 32},    {SM_CXCURSOR, 32},  {SM_CYCURSOR, 32},  {SM_CYMENU, 19},       {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16}, {SM_CXMIN, 112},    {SM_CYMIN, 27},     {SM_CXSIZE, 18},       {SM_CYSIZE, 18},
    {SM_CXFRAME, 4},    {SM_CYFRAME, 4},    {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4},  {SM_CXEDGE, 2},
    {SM_CYEDGE, 2},     {SM_CXSMICON, 16},  {SM_CYSMICON, 16},  {SM_CYSMCAPTION, 15},  {SM_CXDRAG, 4},
    {SM_CYDRAG, 4},     {SM_CMOUSEBUTTONS, 3}, {SM_MOUSEWHEELPRESENT, 1},
};

// Classic colours, 0x00BBGGRR, by index COLOR_SCROLLBAR .. COLOR_MENUBAR.
constexpr std::array<ColorRef, COLOR_COUNT> ClassicColors = {
    0xC0C0C0, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0,
    0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x404040, 0xC0C0C0, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xD08410, 0xB5B5B5, 0x800000, 0xC0C0C0,
};

struct Values
{
    std::mutex lock;
    std::array<int, SM_COUNT> metrics{};
    std::array<ColorRef, COLOR_COUNT> colors{};
    Values() { Reset(); }
    // Takes no lock itself: the constructor runs before the object is shared, and
    // ResetSystemValues already holds the lock, which is not recursive. Filling with 0 first makes
    // an index missing from the classic table read as 0.
    void Reset()
    {
        metrics.fill(0);
        for (const MetricValue& m : ClassicMetrics)
            metrics[m.index] = m.value;
        colors = ClassicColors;
    }
};

Values& GetValues()
{
    // A function-local static is initialized once even when several threads make the first call
    // together.
    static Values values;
    return values;
}

} // namespace

int GetSystemMetrics(int index)
{
    // Tested before the table lookup, so the size follows the display and the lock is not held
    // during that call.
    if (index == SM_CXSCREEN || index == SM_CXFULLSCREEN)
        return GetDisplay().GetScreenSize().cx;
    if (index == SM_CYSCREEN || index == SM_CYFULLSCREEN)
        return GetDisplay().GetScreenSize().cy;
    if (index < 0 || index >= SM_COUNT)
        return 0;
    Values& v = GetValues();
    std::lock_guard guard(v.lock);
    return v.metrics[index];
}

ColorRef GetSysColor(int index)
{
    if (index < 0 || index >= COLOR_COUNT)
        return 0;
    Values& v = GetValues();
    std::lock_guard guard(v.lock);
    return v.colors[index];
}

void SetSystemMetric(int index, int value)
{
    if (index < 0 || index >= SM_COUNT)
        return;
    Values& v = GetValues();
    std::lock_guard guard(v.lock);
    v.metrics[index] = value;
}

void SetSysColor(int index, ColorRef color)
{
    if (index < 0 || index >= COLOR_COUNT)
        return;
    Values& v = GetValues();
    std::lock_guard guard(v.lock);
    // Keeps the three colour bytes and drops the top one: 0xFF123456 is stored as 0x123456.
    v.colors[index] = color & 0xFFFFFF;
}

void ResetSystemValues()
{
    Values& v = GetValues();
    std::lock_guard guard(v.lock);
    v.Reset();
}

} // namespace platform
