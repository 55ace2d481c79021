#pragma once

#include "core/text/String.h"

// The names that sheets and their objects bear in the study files and the
// style sheets file, shared by the XML and keyed readers and writers.

// The XML type of a sheet kind ("page" ... "screenform"); empty for another kind.
String SheetTypeName(int kind);
// The kind of an XML type, compared exactly; -1 for none.
int SheetTypeKind(const String& type);
// The keyed section of a sheet kind ("Feuille" ... "FormulaireEcran"); empty for another kind.
String SheetSectionName(int kind);

// The keyed sections of a placed object and of the default-style object of a
// kind bit; empty for anything else.
String ObjectSectionName(unsigned kind);
String ObjectStyleSectionName(unsigned kind);
// The kind bit of an object section or a default-style section; 0 for none.
unsigned ObjectSectionKind(const String& section);
unsigned ObjectStyleSectionKind(const String& section);

// The orders of the default-style objects: as written (both syntaxes), and
// as offered an XML element when reading.
inline constexpr unsigned SheetStyleWriteOrder[13] = {0x1,  0x2,   0x4,   0x8,   0x10,  0x20,  0x40,
                                                      0x80, 0x100, 0x200, 0x800, 0x400, 0x1000};
inline constexpr unsigned SheetStyleProbeOrder[12] = {0x1,  0x2,   0x4,   0x8,   0x10,  0x20,
                                                      0x80, 0x40, 0x100, 0x200, 0x800, 0x400};
