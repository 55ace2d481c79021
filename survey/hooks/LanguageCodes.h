#pragma once

#include "core/text/String.h"

// The language codes of the application's settings, which the survey reads to
// pick the questionnaire language. The settings install their implementation
// as Service<LanguageCodes>.
class LanguageCodes
{
public:
    virtual ~LanguageCodes() = default;
    // which 0 and 1: the two current-language codes; 2: the default language code.
    virtual String GetLanguageCode(int which) const = 0;
};
