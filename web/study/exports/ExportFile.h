#pragma once

#include <functional>
#include <string>

class OutputStream;

// Creates the file (and its folder) and writes it through a buffer; false
// when it cannot be created or written.
bool WriteExportFile(const std::string& path, const std::function<void(OutputStream&)>& write);
