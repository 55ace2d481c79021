#include "objects/results/ResultsTexts.h"

#include "ui/texts/StringID.h"

String ResultsText(int id, const char* french)
{
    const String text = StringID(id);
    return text.IsEmpty() ? Literal(french) : text;
}
