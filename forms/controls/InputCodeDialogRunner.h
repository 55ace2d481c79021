#pragma once

#include "core/text/String.h"

#include <optional>

class Dictionary;

// The code dialog of code questions, run modally on a code list. The study
// dialogs install the real one (Service<InputCodeDialogRunner>).
class InputCodeDialogRunner
{
public:
    virtual ~InputCodeDialogRunner() = default;
    // OK with an entry chosen: its code; OK with none: an empty text; Cancel:
    // no value (the answer stays as it was).
    virtual std::optional<String> Run(Dictionary& codes, const String& current) = 0;
};
