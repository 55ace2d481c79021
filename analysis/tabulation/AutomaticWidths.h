#pragma once

// After new fonts with a view open: under [OPTIONS] LARGEUR AUTOMATIQUE the
// stored column widths go back to 0, which the table drawing measures.
namespace quorin
{

// Settings 5 (column width) and 6 (label-column width) of the display
// profiles become 0 for every kind but 7 (the characteristics tables keep
// theirs), and so do the current table's unless it is of kind 7. Nothing
// when the option is off; true when the widths were reset.
bool ResetAutomaticWidths();

} // namespace quorin
