// What a tree node computes and shows: the statistics of its illustrating
// question and described category, its filter caption, its caption of
// counts and percentages, its colours, and the layout of its parts.
#include "objects/cards/tree/NodeObject.h"
#include "objects/cards/tree/NodeCondition.h"
#include "objects/cards/group/GroupBoldText.h"

#include "objects/ObjectServices.h"
#include "objects/charts/Graphic.h"
#include "objects/labels/Label.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/SeriesColours.h"

#include "core/text/NumberText.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/Statistics.h"
#include "stats/hooks/Sample.h"
#include "survey/Survey.h"
#include "ui/texts/StringID.h"

#include <vector>

namespace
{

constexpr int NodeUncolouredGrey = 0xC0C0C0;
// Each record of the node belongs to exactly one child.
constexpr int NodeJunctionSplit = 0x00FF00;
// Some record of the node belongs to no child, and none belongs to two.
constexpr int NodeJunctionGap = 0x0000FF;
// Some record of the node belongs to at least two children, whether or not others are left out.
constexpr int NodeJunctionOverlap = 0xFF00FF;

// n * 100 / base, 100 when there is no base.
double NodeShare(int n, int base)
{
    return base == 0 ? 100.0 : n * 100.0 / base;
}

// Each component moved towards 255 by what the share lacks of 100.
int NodeFadedColour(int colour, double share)
{
    int faded = 0;
    for (int shift = 0; shift <= 16; shift += 8)
    {
        const int c = (colour >> shift) & 0xFF;
        // A share of 100 keeps the component and a share of 0 gives 255. For a component of 64 at
        // 25 %, 64 + 0.75 * 191 = 207.25, cut to 207.
        const int moved = static_cast<int>(c + (1.0 - share / 100.0) * (255 - c));
        faded |= (moved & 0xFF) << shift;
    }
    return faded;
}

} // namespace

// Tries the codes of a closed question first and a numeric interval second. The codes and bounds
// are read into locals and dropped, because callers want only the question.
Question* NodeConditionQuestion(const Profile& profile, const Survey& survey)
{
    Array<int> codes;
    if (Question* closed = profile.GetQuestionCodes(survey, codes))
        return closed;
    double lower = 0;
    double upper = 0;
    bool lowerIncluded = false;
    bool upperIncluded = false;
    return profile.GetQuestionInterval(survey, lower, upper, lowerIncluded, upperIncluded);
}

// The inherited computation works from variableName, so the illustrating question's name, or an
// empty one when illustration is off, is put there for that call and the card's own name is
// restored afterwards. The described category is then counted separately, for this node and for
// the root.
void NodeObject::Recompute()
{
    const String saved = variableName;
    variableName = illustrate ? illustratingName : String();
    VariableObject::Recompute();
    variableName = saved;

    // Cleared before the early return, so that MakeCaptionText does not show counts of a question
    // that is no longer described.
    itemStatistic = nullptr;
    rootItemStatistic = nullptr;
    Statistics* statistics = study ? study->GetStatistics() : nullptr;
    const Question* described = describeItem && survey ? survey->FindQuestion(describedName) : nullptr;
    if (!statistics || !described || !described->IsClosed())
        return;
    const StatisticRules defaults;
    Samples samples;
    CollectSamples(samples, true);
    itemStatistic = statistics->GetStatisticF(samples, *described, defaults);
    // The root's counts of the same question are the base of the percentage shown beside the
    // described category.
    Samples rootSamples;
    GetRoot()->CollectSamples(rootSamples, true);
    rootItemStatistic = statistics->GetStatisticF(rootSamples, *described, defaults);
}

// A node without an active condition takes its parent's description, recursively. At the top of
// the tree the study's current profile is described, and failing that the whole population.
String NodeObject::DescribeProfile() const
{
    if (profile.active)
    {
        Array<int> codes;
        // Category labels replace the usual description only under colouring 3, and only when the
        // profile reduces to codes of one closed question.
        const Question* closed = sheet && survey && sheet->GetNodeColouring() == 3
                                     ? profile.GetQuestionCodes(*survey, codes)
                                     : nullptr;
        if (!closed)
            return VariableObject::DescribeProfile();
        const Strings labels = closed->GetModalities();
        String text;
        for (int i = 0; i < codes.GetCount(); ++i)
        {
            if (i > 0)
                text += " ; ";
            // Codes count from 1, with 0 for non-response: code 2 reads the label at index 1.
            const int code = codes[i];
            if (code == 0)
                text += StringID(Literal("Non réponse").GetText());
            else if (code <= labels.GetCount())
                text += labels.GetAt(code - 1);
        }
        return text;
    }
    if (parentNode)
        return parentNode->DescribeProfile();
    if (study && study->HasCurrentProfile())
        return study->DescribeSample(true);
    return StringID(Literal("Population totale").GetText());
}

int NodeObject::CountNodeRecords() const
{
    if (!study)
        return 0;
    Samples samples;
    CollectSamples(samples, true);
    return study->CountRecords(&samples);
}

// Colourings 1 and 2 fade the node's colour by its share of the study or of its parent, colouring
// 3 picks a colour by question, and any other value returns the colour unchanged.
int NodeObject::ComputeFillColour(int count) const
{
    const int colour = GetNodeColour();
    switch (sheet ? sheet->GetNodeColouring() : 0)
    {
    case 1:
    case 2:
    {
        // Must return before the fading, which would read -1 as three components of 255 and give
        // 0xFFFFFF, losing the special value.
        if (colour == -1)
            return colour;
        const bool ofAll = sheet->GetNodeColouring() == 1;
        // A base of 0 counts as a share of 100, so under colouring 2 a node without a parent keeps
        // its full colour.
        const int base = ofAll ? (study ? study->CountRecords(nullptr) : 0)
                               : (parentNode ? parentNode->CountNodeRecords() : 0);
        return NodeFadedColour(colour, NodeShare(count, base));
    }
    case 3:
    {
        const Question* question = profile.active && survey ? NodeConditionQuestion(profile, *survey) : nullptr;
        // The colour follows the question's position in the survey, so nodes whose conditions use
        // the same question share it.
        return question ? GetBuiltInColour(survey->IndexOf(question)) : NodeUncolouredGrey;
    }
    default: return colour;
    }
}

// Compares the children's samples record by record, and returns -1 when there is no marker to
// colour.
int NodeObject::ComputeJunctionColour() const
{
    if (!sheet || !sheet->ShowsJunctionMarkers() || childNodes.empty() || !survey)
        return -1;
    // Each sample keeps its answer per record, so every condition is evaluated
    // once whatever the number of children.
    Samples own;
    CollectSamples(own, true);
    std::vector<Samples> children(childNodes.size());
    for (std::size_t k = 0; k < childNodes.size(); ++k)
        childNodes[k]->CollectSamples(children[k], true);
    bool everyCovered = true;
    const int records = survey->GetRecordCount();
    for (int record = 0; record < records; ++record)
    {
        // Records outside the node are ignored, so children that both accept one of them do not
        // count as overlapping.
        if (!own.Accepts(record))
            continue;
        bool covered = false;
        for (const Samples& child : children)
            if (child.Accepts(record))
            {
                // A single shared record settles the result, so the scan stops there; a gap can be
                // reported only after all records have been read.
                if (covered)
                    return NodeJunctionOverlap;
                covered = true;
            }
        everyCovered = everyCovered && covered;
    }
    // A node that accepts no record ends up here with everyCovered still true and is coloured as a
    // complete split.
    return everyCovered ? NodeJunctionSplit : NodeJunctionGap;
}

// Builds one line for the counts, one for the share of the parent and one for the described
// category, each ended by a line break. LayoutNodeComponents trims the last one and adds no label
// when nothing is left.
String NodeObject::MakeCaptionText(int count, int parentCount) const
{
    String text;
    if (showCount)
        text += GroupBoldText(IntegerText(count)) + " " + StringID("observations");
    if (showTotalPercent)
    {
        const String share = GroupBoldText(FormatPercent(NodeShare(count, study ? study->CountRecords(nullptr) : 0)));
        text += showCount ? " (" + share + ")" : share;
    }
    if (showCount || showTotalPercent)
        text += "\r\n";
    if (showParentPercent && parentNode)
        text += GroupBoldText(FormatPercent(NodeShare(count, parentCount))) + " " +
                StringID(Literal("du noeud précédent").GetText()) + "\r\n";
    if (itemStatistic)
    {
        const Question* described = survey ? survey->FindQuestion(describedName) : nullptr;
        const Strings labels = described ? described->GetModalities() : Strings();
        if (describedIndex >= 0 && describedIndex < labels.GetCount())
        {
            const String& item = labels.GetAt(describedIndex);
            // The category is looked up by its text and not by describedIndex, which counts in the
            // question's own list. A category that is not found counts as 0.
            const int shown = itemStatistic->GetCategoryOfText(item);
            const double inNode = shown >= 0 && shown < itemStatistic->GetCategoryCount()
                                      ? itemStatistic->GetCounts()[shown]
                                      : 0;
            text += describedName + " - " + item + " = " + GroupBoldText(FormatNumberForSheet(inNode));
            const int rootShown = rootItemStatistic ? rootItemStatistic->GetCategoryOfText(item) : -1;
            const double inRoot = rootShown >= 0 && rootShown < rootItemStatistic->GetCategoryCount()
                                      ? rootItemStatistic->GetCounts()[rootShown]
                                      : 0;
            // Skipped when the root has none, which would divide by zero. With 30 in the node and
            // 120 at the root the caption shows 25 %.
            if (inRoot != 0)
                text += " (" + GroupBoldText(FormatPercent(inNode * 100 / inRoot)) + ")";
        }
        text += "\r\n";
    }
    return text;
}

// Without a question the title and text parts are switched off for the inherited build only. They
// must be restored, since they are the card's settings and the file writers read them. The counts
// are taken once here and passed on to the colour and the caption.
void NodeObject::BuildChildren()
{
    const String saved = variableName;
    const int shownName = parts[TitlePart];
    const int shownText = parts[TextPart];
    if (!question)
        parts[TitlePart] = parts[TextPart] = 0;
    VariableObject::BuildChildren();
    if (!question)
    {
        parts[TitlePart] = shownName;
        parts[TextPart] = shownText;
    }
    variableName = saved;
    const int count = CountNodeRecords();
    const int parentCount = parentNode ? parentNode->CountNodeRecords() : 0;
    LayoutNodeComponents(count, parentCount);
}

// Sets the colours, then places the parts on a grid: the description in row 0, the text lines from
// row 1, then the table and the chart.
void NodeObject::LayoutNodeComponents(int count, int parentCount)
{
    descriptionFrameColour = ComputeFillColour(count);
    junctionColour = ComputeJunctionColour();
    captionLabel = nullptr;
    String caption = parts[ValuesPart] ? MakeCaptionText(count, parentCount) : String();
    caption.TrimRight();
    if (!caption.IsEmpty())
        captionLabel = static_cast<Label*>(Add(MakeGroupLabel(ValuesGroup, caption, true)));
    auto place = [](Component* part, int row, int column, int columnSpan) {
        part->row = row;
        part->column = column;
        part->rowSpan = 1;
        part->columnSpan = columnSpan;
        part->margins = {3, 3, 3, 3};
    };
    if (descriptionLabel)
        place(descriptionLabel, 0, 0, 0);
    int row = 1;
    // A missing line takes no row. With a caption and a title only, they fill rows 1 and 2 and the
    // table goes to row 3.
    for (Component* line : {static_cast<Component*>(captionLabel), static_cast<Component*>(titleLabelComponent),
                            static_cast<Component*>(label), static_cast<Component*>(summaryLabel)})
        if (line)
            place(line, row++, 0, 0);
    if (table)
        place(table, row, 0, 1);
    // A chartPosition of 0 keeps the chart in the table's row, in column 1 if there is a table;
    // any other value moves it to the next row.
    if (chartPosition != 0)
        ++row;
    // The notice takes the chart's place in the grid when no chart was made.
    Component* shownChart = chart ? static_cast<Component*>(chart) : static_cast<Component*>(chartNotice);
    if (!shownChart)
        return;
    const bool beside = table && chartPosition == 0;
    place(shownChart, row, beside ? 1 : 0, 1);
    if (beside)
        shownChart->align = 1 | (totalRow == 2 ? 8 : totalRow == 1 ? 4 : 0);
}
