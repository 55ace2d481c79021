#pragma once

#include "forms/controls/InputCodeDialogRunner.h"

// Runs InputCodeDialog for the code questions of the forms.
class CodeListRunner : public InputCodeDialogRunner
{
public:
    std::optional<String> Run(Dictionary& codes, const String& current) override;
};
