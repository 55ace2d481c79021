#pragma once

#include "core/text/String.h"

// The application's open-document operation (through the study document
// template): an existing study, or a new one when the path names a data
// file. The application installs it as Service<ScriptDocumentOpener>; tests
// install a double.
class ScriptDocumentOpener
{
public:
    virtual ~ScriptDocumentOpener() = default;
    // True when a document was opened or created.
    virtual bool OpenDocumentFile(const String& path) = 0;
};
