#pragma once

#include "core/text/String.h"

// The language codes of the application's settings, which the survey reads to
// pick the questionnaire language. The settings install their implementation;
// without one every code is empty (the questionnaire's own language).
class LanguageCodes
{
public:
    virtual ~LanguageCodes() = default;
    // which 0 and 1: the two current-language codes; 2: the default language code.
    virtual String GetLanguageCode(int which) const = 0;
};

// Not owned; null to remove it.
void SetLanguageCodes(const LanguageCodes* codes);
const LanguageCodes* GetLanguageCodes();
