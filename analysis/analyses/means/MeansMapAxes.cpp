/*
 * Makes sure the table's principal components exist, lets the user pick axes among them, and
 * writes the components listing when the dialog returns its compute-and-list code. A failed
 * computation ends it before the dialog opens.
 */
#include "analysis/analyses/means/MeansMapAxes.h"

#include "analysis/analyses/factor/FactorDialogs.h"
#include "analysis/analyses/factor/listings/ResultsViewer.h"
#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansCharts.h"
#include "analysis/tabulation/ResultTable.h"

namespace quorin
{

namespace
{

constexpr int MeansAxesComputeAndList = 22;

} // namespace

bool ChooseMeansMapAxes(ResultTable& t)
{
    if (!(t.StateWord & MeansPcaComputedBit) && ComputeMeansPca() == 0)
        return false;
    // The criteria's components, as for the principal components of the criteria.
    const int code = ChooseComponentAxes(t.ColumnCount - 1, [](int) { (void)ComputeMeansPca(); });
    if (code == MeansAxesComputeAndList)
        (void)WriteFactorListing();
    // The compute-and-list code is nonzero too, so it also asks for a redraw.
    return code != 0;
}

} // namespace quorin
