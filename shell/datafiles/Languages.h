#pragma once

#include "core/text/String.h"

#include <array>
#include <vector>

// One row of the language list (langues.txt).
struct LangParams
{
    String code;           // two characters, "FR"
    int charset = 0;       // the font character set (0: ANSI)
    String codePage;       // "windows-1252"
    String resourceCode;   // names the interface translation table
    // The language's name in French, English, German, Portuguese and Spanish.
    std::array<String, 5> names;
    String culture;        // from cultures.txt, empty when none
    char decimalChar = ','; // "." for the resource codes EN and US
};

// Codes compared without regard to case and accents.
bool SameLanguageCode(const String& a, const String& b);

// The row of a line "code=charset=codepage=resource=name FR=...=name ES[=culture]";
// missing fields are empty.
LangParams ParseLanguageRow(const String& line);

// The rows of langues.txt in file order, a row kept only when its code has
// two characters and is new; then the built-in rows FR, EN, DE, PO and ES
// that the file lacks.
std::vector<LangParams> ReadLanguageList(const String& fileText);
void AddBuiltInLanguages(std::vector<LangParams>& rows);

// cultures.txt: after its first three bytes (a byte-order mark), lines
// "code=text"; "Titre" gives the list title, other codes the culture title of
// their row. The texts are kept as read.
void ApplyCultures(const String& fileText, std::vector<LangParams>& rows, String& title);

// -1 when no row has the code.
int FindLanguageRow(const std::vector<LangParams>& rows, const String& code);

// The attributes that generated pages give a right-to-left language:
// dir="RTL" lang="AR" for AR and HE, else empty.
String RightToLeftAttributes(const String& code);
