#pragma once

/* The entry point of the outside compound-table editor "QvnTabcomp" of the
   program's Modules folder: the survey's file path, and a buffer of that
   capacity holding the table's definition (a zero-terminated XML property
   text whose root element is "compound"), which the library may replace by
   another zero-terminated definition that fits in it. It answers non-zero
   when it changed the table. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char (*EditionTabcompFunction)(const char* databasePath, char* buffer, size_t capacity);

#define EDITION_TABCOMP_LIBRARY "QvnTabcomp.dll"
#define EDITION_TABCOMP_ENTRY "EditionTabcomp"
#define EDITION_TABCOMP_MIN_CAPACITY 65536

#ifdef __cplusplus
}
#endif
