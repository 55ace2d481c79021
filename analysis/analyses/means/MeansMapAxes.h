#pragma once

// "Axes" on the map of a table of means: the components variant of the axes
// dialog over the table's criteria. OK shows the chosen components (their
// factors computed when more are needed); "Calculer" computes every one and
// shows the principal components listing of the table.
namespace quorin
{

struct ResultTable;

// True when the map must be drawn again (OK or "Calculer"); false when
// cancelled or when the table gives no map (an empty cell).
bool ChooseMeansMapAxes(ResultTable& table);

} // namespace quorin
