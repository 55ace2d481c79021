#include "core/io/IoSettings.h"

#include <atomic>

namespace
{
// Read by the web server's threads as well as by the user-interface thread.
std::atomic<int> writeBufferSize{DefaultWriteBufferSize};
}

int GetWriteBufferSize()
{
    return writeBufferSize.load(std::memory_order_relaxed);
}

void SetWriteBufferSize(int bytes)
{
    writeBufferSize.store(bytes > 0 ? bytes : DefaultWriteBufferSize, std::memory_order_relaxed);
}
