#pragma once

#include <cstddef>

// The outside chart library's four entry points, as a table of our own in
// which every buffer comes with its length. Each answers non-zero when it
// filled its buffers.
extern "C" {
// model, description with its size filled in, options, out BMP file image
// of the asked size (32 bits per pixel), its size in bytes, "bmp".
typedef int (*ChartGetImageEntry)(const char* model, const char* description, const char* options,
                                  unsigned char* buffer, std::size_t bufferSize, const char* format);
// model, description, options, out zero-ended chart data, its size, out
// zero-ended movie name without extension, its size.
typedef int (*ChartGetFlashEntry)(const char* model, const char* description, const char* options, char* data,
                                  std::size_t dataSize, char* movieName, std::size_t movieNameSize);
// Called by the chart page of the property sheets: the model name to edit in
// place (a buffer of 255 bytes), the chart's data text, and the options text
// to edit in place (a buffer of 32,768 bytes).
typedef int (*ChartGetParametersEntry)(char* model, std::size_t modelSize, const char* data, char* options,
                                       std::size_t optionsSize);
}

struct ChartLibraryEntries
{
    ChartGetImageEntry getImage = nullptr;
    ChartGetFlashEntry getFlash = nullptr;
    ChartGetParametersEntry getParameters = nullptr;
    ChartGetParametersEntry getFlashParameters = nullptr;
};

// Binds the entries from "QvnCharts.dll" (its ".so" in the Modules folder)
// when the file loads, else the built-in stand-in, which draws pictures
// only. Called at start-up; UnloadChartLibrary at exit unbinds everything.
void LoadChartLibrary();
void UnloadChartLibrary();
// Whatever is bound now; every entry null before LoadChartLibrary.
const ChartLibraryEntries& GetChartLibrary();
// Replaces the bound entries (tests bind doubles this way).
void SetChartLibrary(const ChartLibraryEntries& entries);
// The stand-in's picture entry: draws the description with the bar chart
// (the pie when the model's name begins with "pie").
int StandInChartImage(const char* model, const char* description, const char* options, unsigned char* buffer,
                      std::size_t bufferSize, const char* format);
