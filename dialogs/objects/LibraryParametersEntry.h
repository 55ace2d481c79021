#pragma once

/* The entry point an outside library of the "Autre action" click action
   offers to edit its parameter text: the study's questionnaire path, and a
   buffer of that capacity holding the parameter text, which the library
   replaces by a zero-terminated text that fits in it. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*LibraryParametersFunction)(const char* quePath, char* buffer, size_t capacity);

#define LIBRARY_PARAMETERS_ENTRY "Parametres"
#define LIBRARY_PARAMETERS_CAPACITY 32768

#ifdef __cplusplus
}
#endif
