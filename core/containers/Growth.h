#pragma once

// The growth rule shared by arrays and tables: a new zero-filled buffer of
// max(2 x capacity, needed) elements, at least 32; the whole old capacity is
// copied into it. Returns false (and changes nothing) when memory runs out.
[[nodiscard]] bool GrowBuffer(char*& buffer, int& capacity, int elementSize, long needed);
