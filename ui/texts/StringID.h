#pragma once

#include "core/text/Strings.h"
#include "ui/texts/StringIds.h"

// A text of the string table in the current code page, translated for the
// interface language (TranslateText).
class StringID : public String
{
public:
    explicit StringID(int id);
    explicit StringID(const char* text);
};

// The same, translated for the secondary language (TranslateSecondaryText).
class StringID2 : public String
{
public:
    explicit StringID2(int id);
};

// The French text of an id in the current code page, untranslated; empty for an
// unknown id.
String LoadStringID(int id);

void AddStringID(Strings& list, int id);
void AddStringID2(Strings& list, int id);
