#pragma once

#include "core/text/String.h"

class Object;

// The study server's call of an object's external script for its study, sheet
// and record. The server installs it as Service<ExternalScripts> while it
// serves; without the server nothing runs external scripts.
class ExternalScripts
{
public:
    virtual ~ExternalScripts() = default;
    // The script's reply text.
    virtual String Run(const Object& object, int record) const = 0;
};
