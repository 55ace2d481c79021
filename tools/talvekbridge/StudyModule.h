#pragma once

#include <string>

// The study part of the companion library: talvekstudy.so, beside this
// library, carries the study with its sheets and the main program's settings
// (the window layer's libraries with them, which this library, loaded at the
// analysis program's start-up, goes without). Loaded at the first call and
// kept for the rest of the run.
namespace talvekbridge
{

// Calls the study library's entry point (two file paths) of that name: its
// answer, 0 when the library or the entry point cannot be found.
int CallStudyLibrary(const char* entry, const char* study, const char* file);

// The study library's path: talvekstudy.so in this library's folder.
std::string StudyLibraryPath();

} // namespace talvekbridge
