#include "analysis/shell/app/StartReport.h"

#include "platform/win/Display.h"

#include <cstdlib>
#include <unistd.h>

namespace quorin
{

void ReportFirstScreenPainted()
{
    // Once: the descriptor is closed after it, and its number may be another file's from then on.
    static bool reported = false;
    const char* named = std::getenv("QUORIN_PAINTED_FD");
    if (reported || named == nullptr || *named == '\0')
        return;
    reported = true;
    char* end = nullptr;
    const long fd = std::strtol(named, &end, 10);
    if (*end != '\0' || fd < 3) // never the standard streams
        return;
    platform::GetDisplay().PresentPainting(true); // painted means shown on the display
    const char line[] = "painted\n";
    (void)!write(static_cast<int>(fd), line, sizeof line - 1);
    (void)close(static_cast<int>(fd));
}

} // namespace quorin
