#include "analysis/text/listing/ListingChart.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/tabulation/windows/DistributionCharts.h"
#include "analysis/text/listing/ListingCounts.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Windows.h"

#include <cstdio>

namespace quorin
{

namespace
{

using platform::HWND;

// A graph's line is read from its first 100 characters: the label leaves
// room for the three numbers.
constexpr std::size_t LabelLimit = 60;

struct ChartState
{
    std::string lines;
    HWND window = nullptr;
};

ChartState& Chart()
{
    static ChartState state;
    return state;
}

bool IsClosed(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

double Percent(double part, double base) { return base > 0 ? 100.0 * part / base : 0.0; }

// The graph splits its lines at tabs, '%' and line breaks: a label keeps none.
std::string LineLabel(std::string label)
{
    for (char& ch : label)
        if (ch == '\t' || ch == '%' || ch == '\r' || ch == '\n')
            ch = ' ';
    return label.substr(0, LabelLimit);
}

// The indicator as the graph classes it on the listing's scale: the ratio
// as it stands, the contribution to the chi-square in percent, the
// comparison of frequencies signed by the side of the difference.
double GraphIndicator(double indicator, double local, double global, int kind)
{
    if (kind == 1)
        return indicator * 100.0;
    if (kind == 2)
        return local < global ? -indicator : indicator;
    return indicator;
}

} // namespace

bool HasListingChart(const SurveyDocument& doc, int question)
{
    return question >= 0 && question < doc.QuestionCount() && IsClosed(doc.Question(question).Type);
}

std::string MakeListingChartLines(SurveyDocument& doc, const ListingCounts& c, const BriefListingSettings& s)
{
    std::string lines;
    const double gb = ListingGroupBase(c, s), wb = ListingWholeBase(c, s);
    for (int k : ListingCategoryOrder(c, s))
    {
        const auto at = static_cast<std::size_t>(k);
        const double local = Percent(c.group[at], gb), global = Percent(c.total[at], wb);
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, "\t%.4f\t%.4f", local, global);
        lines += LineLabel(GetCategoryLabel(doc, c.question, k)) + numbers;
        const double indicator = at < c.specificity.size() ? c.specificity[at] : UndefinedIndicator;
        if (indicator != UndefinedIndicator)
        {
            std::snprintf(numbers, sizeof numbers, "\t%.2f", GraphIndicator(indicator, local, global, s.specificityKind));
            lines += numbers;
        }
        lines += "\r\n";
    }
    return lines;
}

HWND CreateListingChart(HWND dialog, int placeholder)
{
    DistributionCharts* charts = Service<DistributionCharts>::Find();
    Chart().window = charts != nullptr ? charts->Create(dialog, placeholder) : nullptr;
    if (Chart().window != nullptr)
        (void)platform::ShowWindow(Chart().window, platform::SW_HIDE);
    return Chart().window;
}

void DrawListingChart(SurveyDocument& doc, const ListingCounts& c, const BriefListingSettings& s)
{
    Chart().lines = MakeListingChartLines(doc, c, s);
    if (DistributionCharts* charts = Service<DistributionCharts>::Find())
        charts->Show(Chart().lines, s.chartKind == DifferenceBars, s.specificityKind);
}

bool TransferListingChart()
{
    DistributionCharts* charts = Service<DistributionCharts>::Find();
    return charts != nullptr && !Chart().lines.empty() && charts->Copy();
}

const std::string& ListingChartLines() { return Chart().lines; }

HWND ListingChartWindow() { return platform::IsWindow(Chart().window) ? Chart().window : nullptr; }

} // namespace quorin
