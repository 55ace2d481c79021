#pragma once

// The entry points an external object's library exports, with C linkage.
// Paths are UTF-8; the options are the program's own bytes. The object hands
// writable buffers of the sizes below, sets their last byte to 0 after the
// call and reads them up to their first 0.
extern "C" {
// database: the survey database's stored path; options: in and out;
// selection: '1' or '0' per record, trailing accepted records left out;
// result: out, the name of the picture file the library wrote.
using MettreajourEntry = void (*)(const char* database, char* options, const char* selection, char* result);
// Lets the library edit the options.
using ParametresEntry = void (*)(const char* database, char* options);
}

inline constexpr int ExternOptionsBufferSize = 32769;
inline constexpr int ExternResultBufferSize = 256;
