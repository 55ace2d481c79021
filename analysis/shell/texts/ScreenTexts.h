#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The texts of the analysis program: its own string table (the quorin
// resource bundle, in the code page), looked up through the screen language
// for the interface and through the paper language for printed results.
namespace quorin
{

inline constexpr int PaperTextBase = 20000;
inline constexpr const char* MissingText = "???";

// Makes the program's templates and menus findable by name (once).
void RegisterQuorinBundle();
// The French text of the string table, or false when the id has none.
bool FindQuorinText(int id, std::string* text);
// Text base + index, translated into the screen language; "???" when missing.
std::string LoadScreenString(int base, int index = 0);
// Paper text n (id 20000 + n), translated through the paper language's table.
std::string LoadPaperString(int n);
// The window's caption and every child's text, translated into the screen
// language; empty texts are left alone.
void TranslateDialog(platform::HWND window);
// A text of the program (menu item, filter) in the screen language.
std::string TranslateScreenText(const std::string& french, std::size_t capacity = 256);
// A French literal of the sources (UTF-8) as the program's bytes.
std::string FrenchText(const char* utf8);
// A French literal that goes into results (labels, result texts), in the paper language.
std::string PaperText(const char* utf8);

} // namespace quorin
