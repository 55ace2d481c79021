/*
 * Builds the shared combination settings on the first call and returns that same object
 * afterwards.
 */
#include "analysis/tools/combine/CombineSettings.h"

namespace quorin::tools
{

CombineSettings& Combine()
{
    static CombineSettings settings;
    return settings;
}

} // namespace quorin::tools
