#pragma once

#include "core/text/String.h"

#include <functional>

class Study;

// The export of a page of the database sheet or of a structured list: the
// question "Exporter" with the file type's filter and the study's name with
// that extension proposed; once a name is chosen, make gives the text, which
// is written whole (a file that stood there stays as it was when it cannot
// be) or the failure is said. Nothing happens without a file chooser.
void SaveDatabaseExport(const Study& study, const char* filter, const char* extension,
                        const std::function<bool(String&)>& make);
