/*
 * Fetches string table texts, with the caller's literal as the fallback.
 */
#include "objects/drawn/DrawnTexts.h"

#include "ui/texts/StringID.h"

String DrawnText(int id, const char* french)
{
    const String text = LoadStringID(id);
    return text.IsEmpty() ? Literal(french) : text;
}
