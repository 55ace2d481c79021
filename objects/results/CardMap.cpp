// The factorial map of a card: a computed factorial analysis handed to the
// map chart as point sets, or a message label when it cannot be drawn.
#include "objects/results/CardObject.h"

#include "objects/ObjectServices.h"
#include "objects/charts/GraphicCard.h"
#include "objects/labels/Label.h"
#include "objects/results/ResultsTexts.h"

#include "core/draw/ScreenUnits.h"
#include "ui/draw/Images.h"
#include "stats/multivariate/CorrespondenceAnalysis.h"
#include "stats/multivariate/PrincipalComponents.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/StatisticNN.h"

#include <algorithm>
#include <cmath>

namespace
{

// These kinds colour their points by question and switch off the pictures by quadrant in BuildMap.
bool IsCorrespondenceKind(int kind)
{
    return kind == KindAFC || kind == KindAFCm;
}

// A row or axis past the end of the matrix gives 0, so the point lies on the axis instead of being
// read out of bounds. Only the upper bounds are tested; callers count from 0.
double MapCoordinate(const Matrix& coordinates, int row, int axis)
{
    return row < coordinates.GetRowCount() && axis < coordinates.GetColumnCount() ? coordinates(row, axis) : 0.0;
}

// The marker size of a point of a set whose sizes grow with the counts.
int MapMarkerSize(int size, bool proportional, double count, double largest)
{
    // With size 10, the largest count gives 21, half of it 11 and a count of 0 gives 1, so a
    // marker keeps at least one pixel. The test for 0 prevents a division by zero when no point
    // has a count.
    if (proportional && largest != 0)
        return 1 + static_cast<int>(2.0 * size * count / largest);
    return size;
}

String MapPointLabel(const MapOptions& o, const String& name, const String& count)
{
    // With both options on, a name "A" and a count "12" give "A (12)". With both off the text is
    // empty, which addItem turns into an empty label.
    if (o.itemsNames && o.itemsCounts)
        return name + " (" + count + ")";
    if (o.itemsNames)
        return name;
    if (o.itemsCounts)
        return count;
    return String();
}

} // namespace

// Returns the chart, or null with the reason in message; message stays null too when there is no
// analysis and noAnalysis is empty. Points are added set by set: columns, rows, supplementary
// points, records, variables. The chart's lists run in parallel, so every point must add its
// coordinate, value, size, colour, link, bold flag and label, even if empty. The itemsEnd,
// recordsEnd and variablesEnd indexes separate the sets.
std::unique_ptr<GraphicCard> CardObject::BuildMap(StatisticXXX* computed, int variableCount,
                                                  const String& noAnalysis, std::unique_ptr<Label>& message)
{
    // Cleared first, so that a label from an earlier build does not remain beside a new chart.
    message.reset();
    String text = noAnalysis;
    if (computed && !computed->GetMessage().IsEmpty())
    {
        text = ResultsText(33441, "L'analyse factorielle est impossible (%s).");
        const int at = text.FindText("%s");
        // The two characters of "%s" are replaced by the analysis's own message. A text without
        // them is shown as it is.
        if (at >= 0)
            text = text.Left(at) + computed->GetMessage() + text.MidToEnd(at + 2);
    }
    if (!computed || !computed->GetMessage().IsEmpty())
    {
        if (!text.IsEmpty())
            message = MakeGroupLabel(ChartGroup, text, true);
        return nullptr;
    }
    const int kind = computed->GetKind();
    const bool twoVariables = kind == KindACP2 || kind == KindACP2m;
    // Two variables leave one possible pair of axes. The values are stored in the card's own map
    // options, so they remain after this call.
    if (twoVariables)
    {
        map.horizontalAxis = 0;
        map.verticalAxis = 1;
        map.markPoorlyRepresented = 0;
    }
    // At least 1, because std::clamp needs an upper bound not below the lower one. With 2 factors,
    // a stored axis 4 becomes 1; with a single factor both axes show factor 0.
    const int factors = std::max(1, computed->GetEigenvalues().GetCount());
    const int ax = std::clamp(map.horizontalAxis, 0, factors - 1);
    const int ay = std::clamp(map.verticalAxis, 0, factors - 1);

    auto chart = std::make_unique<GraphicCard>();
    ApplyChartSettings(*chart);
    chart->axisStyle = map.axesStyle;
    chart->axisWidth = map.axesWidth;
    chart->axisColour = map.axesColour;
    chart->scaleMode = map.fitting;
    chart->centredOrigin = map.centreAxes != 0;
    if (map.fitting == 2)
    {
        chart->xMin = map.left;
        chart->yMin = map.bottom;
        chart->xMax = map.right;
        chart->yMax = map.top;
        // The names cross over: the place of the vertical axis is an x, that of the horizontal
        // axis a y.
        chart->xOrigin = map.verticalAxisX;
        chart->yOrigin = map.horizontalAxisY;
    }
    chart->correlationCircle = map.correlationCircle && (kind == KindACP || kind == KindACPm);
    // The test of the kind must come before the cast, which is valid for KindACP2m alone. Without
    // a pair the chart gets no line.
    if (map.regressionLine && kind == KindACP2m)
        if (const StatisticNN* pair = static_cast<StatisticACP2m*>(computed)->GetPair())
        {
            chart->regressionLine = true;
            chart->slope = pair->GetSlope();
            chart->intercept = pair->GetIntercept();
        }
    chart->hulls = map.envelope != 0;
    chart->itemsShape = map.itemsShape;
    chart->variablesShape = map.variablesShape;
    if (IsCorrespondenceKind(kind))
        chart->picturesByQuadrant = false;
    // The entries stand in the same order as in shapes, since one index is used for both.
    const std::pair<const String*, std::vector<std::shared_ptr<platform::Bitmap>>*> pictureSets[] = {
        {&map.itemsPictures, &chart->itemsPictures},
        {&map.recordsPictures, &chart->recordsPictures},
        {&map.variablesPictures, &chart->variablesPictures}};
    const int shapes[] = {map.itemsShape, map.recordsShape, map.variablesShape};
    for (int set = 0; set < 3; ++set)
    {
        if (shapes[set] != 4)
            continue;
        Strings files;
        GetMediaFiles(*pictureSets[set].first, files);
        // A file that does not load is left out, so the pictures after it move up one place in the
        // chart's list.
        for (int i = 0; i < files.GetCount(); ++i)
            if (auto picture = LoadImageFile(files.GetAt(i).ToUTF8().GetText()))
                pictureSets[set].second->push_back(picture);
    }

    // For KindACP and KindACP2 the question tells points apart only from two variables on; with
    // fewer, each point takes a colour by its own index.
    const bool colourByQuestion =
        IsCorrespondenceKind(kind) || ((kind == KindACP || kind == KindACP2) && variableCount >= 2);
    const int itemSize = ScreenMmTenthsToPixelsX(map.itemsSize);
    int pointIndex = 0;
    // One category point: coordinates, size, colour, group, link and label.
    // A point coloured by question also carries its category as its group;
    // one coloured by its index within its set carries none.
    auto addItem = [&](double x, double y, double count, double largest, int question, int category,
                       const String& name, bool link, bool bold, bool negate, bool byQuestion, int index) {
        chart->AddCoordinate(x);
        chart->AddValue(y);
        const int size = MapMarkerSize(itemSize, map.itemsProportional != 0, count, largest);
        // The minus sign marks a point as supplementary for the chart; the size itself is
        // unchanged.
        chart->markerSizes.push_back(negate ? -size : size);
        chart->AddColour(SeriesColour(palette, (byQuestion ? question : index) + 1, 0));
        // Groups count from 0: category 3 goes to group 2, and the fallback category 0 to -1.
        if (byQuestion)
            chart->AddGroup(category - 1);
        chart->linkToPrevious.push_back(link);
        chart->boldLabels.push_back(bold);
        const String label = MapPointLabel(map, name, FormatNumberForSheet(count));
        if (label.IsEmpty())
            chart->AddEmptyLabel();
        else
            chart->AddLabel(label);
        // Links and set ends are made from this index, so it must rise exactly once for each
        // point.
        ++pointIndex;
    };

    const Strings& labels = computed->GetElementLabels();
    const Array<int>& questionsOf = computed->GetElementQuestions();
    const Array<int>& categoriesOf = computed->GetElementCategories();
    const Vector& masses = computed->GetElementMasses();
    const Matrix& coordinates = computed->GetElementCoordinates();
    // Without questions the type is 0, which matches neither of the types that link points below.
    const int firstType = computed->GetQuestionCount() > 0 ? static_cast<int>(computed->GetQuestion(0)->GetType()) : 0;
    const int columnsStart = 0;
    if (map.itemsSize >= 0 && !map.hideColumns && kind != KindACPm && kind != KindACP2m)
    {
        // Starting at 0 means that masses which are all 0 leave largest at 0, and MapMarkerSize
        // then returns the plain size.
        double largest = 0;
        for (double m : masses)
            largest = std::max(largest, m);
        for (int k = 0; k < labels.GetCount(); ++k)
        {
            const int question = k < questionsOf.GetCount() ? questionsOf[k] : 0;
            bool link = false;
            if (map.linkScales && k > 0)
            {
                // Here the points of several questions follow one another, so a link must not
                // cross from one question to the next. With questions 0, 0, 1 and question 0 of
                // type 8, only the second point is linked to the one before. Other kinds decide by
                // the type of the first question alone.
                if (kind == KindAFCm)
                    link = question == questionsOf[k - 1] && question < computed->GetQuestionCount() &&
                           computed->GetQuestion(question)->GetType() == 8;
                else
                    link = firstType == 8 || firstType == 16;
            }
            addItem(MapCoordinate(coordinates, k, ax), MapCoordinate(coordinates, k, ay),
                    k < masses.GetCount() ? masses[k] : 0, largest, question,
                    k < categoriesOf.GetCount() ? categoriesOf[k] : 0, labels.GetAt(k), link, kind == KindAFC, false,
                    colourByQuestion, k);
        }
    }
    // Taken before the rows are added, so it bounds the column points. It is 0 when the columns
    // are not drawn.
    const int columnsEnd = pointIndex;
    if (map.itemsSize >= 0 && kind == KindAFC && !map.hideRows)
    {
        const auto& simple = static_cast<const StatisticAFC&>(*computed);
        const int secondType =
            computed->GetQuestionCount() > 1 ? static_cast<int>(computed->GetQuestion(1)->GetType()) : firstType;
        double largest = 0;
        for (double m : simple.GetRowMasses())
            largest = std::max(largest, m);
        const int rowsStart = pointIndex;
        for (int i = 0; i < simple.GetRowLabels().GetCount(); ++i)
        {
            const bool link = map.linkScales && i > 0 && (secondType == 8 || secondType == 16);
            // The fallback is 1 where the columns use 0, so that rows without question numbers
            // still get a colour of their own; rows are coloured by question in every case.
            const int question = i < simple.GetRowQuestions().GetCount() ? simple.GetRowQuestions()[i] : 1;
            const int category = i < simple.GetRowCategories().GetCount() ? simple.GetRowCategories()[i] : 0;
            addItem(MapCoordinate(simple.GetRowCoordinates(), i, ax), MapCoordinate(simple.GetRowCoordinates(), i, ay),
                    i < simple.GetRowMasses().GetCount() ? simple.GetRowMasses()[i] : 0, largest, question, category,
                    simple.GetRowLabels().GetAt(i), link, true, false, true, i);
        }
        const Table<std::int8_t>& marks = simple.GetCellMarks();
        // Links are stored as pairs of point indexes, column first. With 4 columns the rows start
        // at point 4, and a mark above 1 in row 1, column 2 stores 2 and then 5. Hidden columns
        // give no links, and the bounds keep a larger mark table from pointing into another set.
        if (map.linkOverRepresented && columnsEnd > columnsStart)
            for (int i = 0; i < marks.GetRowCount() && rowsStart + i < pointIndex; ++i)
                for (int j = 0; j < marks.GetColumnCount() && columnsStart + j < columnsEnd; ++j)
                    if (marks(i, j) > 1)
                    {
                        chart->links.push_back(columnsStart + j);
                        chart->links.push_back(rowsStart + i);
                    }
    }
    const bool overRecords = kind == KindAFCm || kind == KindACPm || kind == KindACP2m;
    if (map.itemsSize >= 0 && (kind == KindAFCm || kind == KindACPm))
    {
        const auto& multiple = static_cast<const StatisticXXXm&>(*computed);
        const Question* illustrative = IllustrativeQuestion();
        const bool scale = illustrative && illustrative->GetType() == 8;
        double largest = 0;
        for (double c : multiple.GetSupplementaryCounts())
            largest = std::max(largest, c);
        // These points come from the illustrative question. They are passed as negated and not by
        // question, so their sizes are negative, their colours follow their index and they add no
        // group. They are linked only when that question is of type 8.
        for (int i = 0; i < multiple.GetSupplementaryLabels().GetCount(); ++i)
            addItem(MapCoordinate(multiple.GetSupplementaryCoordinates(), i, ax),
                    MapCoordinate(multiple.GetSupplementaryCoordinates(), i, ay),
                    i < multiple.GetSupplementaryCounts().GetCount() ? multiple.GetSupplementaryCounts()[i] : 0,
                    largest, computed->GetQuestionCount(), i + 1, multiple.GetSupplementaryLabels().GetAt(i),
                    map.linkScales && i > 0 && scale, false, true, false, i);
    }
    // Set even if no item was drawn; it is then 0, and the records start at the first point.
    chart->itemsEnd = pointIndex;

    if (overRecords && map.recordsSize > 0 && !map.hideRecords)
    {
        const auto& multiple = static_cast<const StatisticXXXm&>(*computed);
        const Matrix& records = multiple.GetIndividualCoordinates();
        const Matrix& cosines = multiple.GetIndividualCosines();
        const Array<int>& codes = multiple.GetIndividualCodes();
        const bool coloured = ColouringQuestion() != nullptr;
        for (int r = 0; r < records.GetRowCount(); ++r)
        {
            chart->AddCoordinate(MapCoordinate(records, r, ax));
            chart->AddValue(MapCoordinate(records, r, ay));
            // The values of both axes are added: 0.35 and 0.2 give 0.55, which is below 0.6, so
            // the record gets shape -1 when marking is on. A record without a row in the matrix
            // counts as 0 and is marked too.
            const double quality = MapCoordinate(cosines, r, ax) + MapCoordinate(cosines, r, ay);
            chart->recordShapes.push_back(map.markPoorlyRepresented && quality < 0.6 ? -1 : map.recordsShape);
            chart->markerSizes.push_back(ScreenMmTenthsToPixelsX(map.recordsSize));
            // Without a colouring question all records share code 5, and so one colour.
            const int code = coloured && r < codes.GetCount() ? codes[r] : 5;
            chart->AddColour(SeriesColour(palette, code + 1, 0));
            if (NamingQuestion() && r < multiple.GetIndividualLabels().GetCount())
                chart->AddLabel(multiple.GetIndividualLabels().GetAt(r));
            else
                chart->AddEmptyLabel();
            chart->linkToPrevious.push_back(false);
            chart->boldLabels.push_back(false);
            ++pointIndex;
        }
    }
    chart->recordsEnd = pointIndex;

    const bool variablesKind = kind == KindACP || kind == KindACPm;
    // The correlation circle alone is enough to add the variables, even hidden ones. These then
    // get size 0 and an empty label, but keep their place in the lists.
    if (variablesKind && (map.correlationCircle || (map.variablesSize >= 1 && !map.hideVariables)))
    {
        const Matrix& variables = computed->GetVariableCoordinates();
        const Vector& means = computed->GetVariableMeans();
        double smallest = 0;
        double largest = 0;
        for (int v = 0; v < means.GetCount(); ++v)
        {
            // The first mean sets both ends of the range. Starting from 0 would stretch it when
            // all means lie on one side of 0.
            smallest = v == 0 ? means[v] : std::min(smallest, means[v]);
            largest = v == 0 ? means[v] : std::max(largest, means[v]);
        }
        for (int v = 0; v < variables.GetRowCount(); ++v)
        {
            chart->AddCoordinate(MapCoordinate(variables, v, ax));
            chart->AddValue(MapCoordinate(variables, v, ay));
            int size = 0;
            if (map.variablesSize >= 0 && !map.hideVariables)
            {
                size = ScreenMmTenthsToPixelsX(map.variablesSize);
                // The size grows with the square root of the mean's place in the range. At size 20
                // the smallest mean gives 8, one a quarter of the way up gives 14 and the largest
                // gives 20. Equal means skip this step, which would divide by zero.
                if (map.variablesProportional && largest > smallest && v < means.GetCount())
                    size = 8 + static_cast<int>(std::sqrt((means[v] - smallest) / (largest - smallest)) * (size - 8));
            }
            chart->markerSizes.push_back(size);
            chart->AddColour(SeriesColour(palette, v + 1, 0));
            String name;
            computed->ElementText(name, v);
            if (map.variablesMeans && v < means.GetCount())
                name += " (" + FormatNumber(means[v]) + ")";
            if (size == 0)
                chart->AddEmptyLabel();
            else
                chart->AddLabel(name);
            chart->linkToPrevious.push_back(false);
            chart->boldLabels.push_back(false);
            ++pointIndex;
        }
    }
    chart->variablesEnd = pointIndex;

    // The axis titles are the last two labels, after those of all points, horizontal first.
    const std::pair<int, const String*> titles[] = {{map.nameHorizontalAxis, &map.horizontalAxisTitle},
                                                    {map.nameVerticalAxis, &map.verticalAxisTitle}};
    const int axes[] = {ax, ay};
    for (int t = 0; t < 2; ++t)
    {
        // A title that is switched off still adds an empty label, so that the vertical title keeps
        // its position.
        if (!titles[t].first)
        {
            chart->AddEmptyLabel();
            continue;
        }
        String title = *titles[t].second;
        // A title entered for the card comes first. Otherwise the analysis names the factor really
        // shown, which is the clamped axis and not the stored one.
        if (title.IsEmpty())
            computed->AxisText(title, axes[t]);
        chart->AddLabel(title);
    }
    return chart;
}
