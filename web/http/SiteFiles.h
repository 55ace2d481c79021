#pragma once

// The server's path and file helpers live in core/io; this name stays for the
// callers that use it.
#include "core/io/PosixFiles.h"

namespace site_files = posix_files;
