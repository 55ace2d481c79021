#include "analysis/tabulation/MapBlock.h"

namespace quorin
{

MapBlock::MapBlock()
    : factorResults(static_cast<std::size_t>(MapFactors * FactorBlockSize), 0),
      correlationMatrix(static_cast<std::size_t>(MapSlots * MapSlots), 0),
      rowLabels(static_cast<std::size_t>(MapSlots)), columnLabels(static_cast<std::size_t>(MapSlots))
{
}

} // namespace quorin
