#pragma once

#include <string>

#include "tools/rc/ResourceScript.h"

// Writes a compiled script as C++ tables for the window layer's resource
// registry: a header declaring the bundle and a source file defining it.

namespace rc {

// bundle: a C++ identifier; the functions are resources::<bundle>() and resources::Register<bundle>().
std::string WriteHeader(const std::string& bundle);
std::string WriteSource(const Script& script, const std::string& bundle, const std::string& headerName);

} // namespace rc
