/*
 * Works out the parts of the factor map that depend on numbers and strings alone: the size of the
 * map square, where labels sit and how a drag moves them, the wording of the point information,
 * and the checks on the options. The functions keep no state of their own; they change the block,
 * label or thresholds passed in. The text functions share the program-wide message arguments, so
 * each one clears, fills and uses them up before the next line is built.
 */
#include "analysis/analyses/factor/FactorMapModel.h"

#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/TabulationSettings.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace quorin
{

namespace
{

constexpr int PointInfoLineText = 961;
constexpr int PointInfoOthersText = 962;
constexpr int CorrelationPointInfoLineText = 1139;
constexpr std::size_t PointInfoListLimit = 100;

// The lookup only tests whether the text exists; the string returned comes from LoadScreenString,
// or from the French fallback when the lookup fails.
std::string MapScreenText(int id, const char* french)
{
    std::string text;
    if (FindQuorinText(id, &text))
        return LoadScreenString(id);
    return FrenchText(french);
}

std::string PointInfoLine(const PickedObservation& p, int h, int v, int decimals)
{
    // A long category label is cut to fit the buffer, since snprintf never writes past the size
    // given.
    char number[300];
    if (p.category.empty())
        std::snprintf(number, sizeof number, "%d ", p.number);
    else
        std::snprintf(number, sizeof number, "%d (%s)", p.number, p.category.c_str());
    std::string text = MapScreenText(PointInfoLineText, "N° # Axe # : #, Axe # : #");
    ClearMessageArguments();
    MessageArguments()[0] = number;
    MessageArguments()[1] = std::to_string(h + 1);
    MessageArguments()[2] = FormatDecimalText(false, decimals, p.horizontal);
    MessageArguments()[3] = std::to_string(v + 1);
    MessageArguments()[4] = FormatDecimalText(false, decimals, p.vertical);
    FillPlaceholders(text);
    return text;
}

} // namespace

int FitMapSquare(MapBlock& b, int clientWidth, int clientHeight, int widestCriterionTitle)
{
    const int grid = std::max(1, static_cast<int>(b.gridSize));
    // The fitted value is stored in the block, so later calls keep this scale even if the window
    // changes size, until it is set to 0 again. With a 300 x 300 client and a grid of 20, 150 is
    // rounded up to 160 and the side is 320.
    if (b.pointScale == 0)
        b.pointScale = std::min(clientWidth, clientHeight) / 2;
    b.pointScale = (b.pointScale + grid - 1) / grid * grid;
    int side = 2 * b.pointScale;
    // Half of the widest title sticks out beyond a criterion at the edge. With criteriaScale 150
    // and a title of 50, 175 exceeds 160, so the side becomes 350 rounded up to 360, while
    // pointScale stays 160.
    const int criteria = b.criteriaScale + widestCriterionTitle / 2;
    if (criteria > b.pointScale)
        side = (2 * criteria + grid - 1) / grid * grid;
    return side;
}

platform::Rect LabelRect(const LabelBox& box, int lineHeight)
{
    platform::Rect r{box.x - box.width / 2, box.y - lineHeight + 4, box.x + box.width / 2, box.y};
    r.Offset(box.dx, box.dy);
    return r;
}

int GetLabelBox(platform::Rect& rect, const LabelBox& box, int lineHeight, const platform::Rect& map)
{
    rect = LabelRect(box, lineHeight);
    return rect.bottom != map.bottom ? 1 : 0;
}

void EndLabelDrag(LabelBox& box, const platform::Rect& labelRect, const platform::Rect& focus)
{
    // labelRect already includes the old offset, so only the distance dragged is added.
    box.dx += focus.left - labelRect.left;
    box.dy += focus.top - labelRect.top;
}

void ToggleLabelAtEdge(LabelBox& box, const platform::Rect& map)
{
    if (box.dx != 0 || box.dy != 0)
    {
        box.dx = 0;
        box.dy = 0;
        return;
    }
    // LabelRect then puts the bottom exactly on map.bottom, which is the case where GetLabelBox
    // returns 0.
    box.dy = map.bottom - box.y;
}

// The first two observations described by `line`, the others' numbers listed.
namespace
{

std::string PointInfoOf(const std::vector<PickedObservation>& picked,
                        const std::function<std::string(const PickedObservation&)>& line)
{
    std::string text;
    std::string list;
    bool cut = false;
    for (std::size_t k = 0; k < picked.size(); k++)
    {
        if (k < 2)
        {
            text += (k == 0 ? "" : "\r\n") + line(picked[k]);
            continue;
        }
        if (cut)
            continue;
        // The length is tested before adding, so the last number may carry the list slightly past
        // the limit.
        if (list.size() < PointInfoListLimit)
            list += std::to_string(picked[k].number) + ", ";
        else
        {
            list += "... ";
            cut = true;
        }
    }
    if (picked.size() < 3)
        return text;
    // Three observations give the line with a count of 1: the third is not left out.
    std::string others = MapScreenText(PointInfoOthersText, "Et # autres observations :");
    ClearMessageArguments();
    MessageArguments()[0] = std::to_string(picked.size() - 2);
    FillPlaceholders(others);
    // Drops the trailing space after "..." or the trailing ", " after a number: picks 5, 8, 12, 20
    // list "12, 20".
    const std::size_t separator = cut ? 1 : 2;
    list.erase(list.size() >= separator ? list.size() - separator : 0);
    return text + "\r\n" + others + " " + list;
}

} // namespace

std::string PointInfoText(const std::vector<PickedObservation>& picked, int h, int v, int decimals)
{
    return PointInfoOf(picked, [&](const PickedObservation& p) { return PointInfoLine(p, h, v, decimals); });
}

std::string CorrelationPointInfoText(const std::vector<PickedObservation>& picked, const std::string& firstName,
                                     const std::string& secondName, int decimals)
{
    return PointInfoOf(picked, [&](const PickedObservation& p) {
        std::string text = MapScreenText(CorrelationPointInfoLineText, "N° # : # = #, # = #");
        ClearMessageArguments();
        MessageArguments()[0] = std::to_string(p.number);
        MessageArguments()[1] = firstName;
        MessageArguments()[2] = FormatDecimalText(false, decimals, p.horizontal);
        MessageArguments()[3] = secondName;
        MessageArguments()[4] = FormatDecimalText(false, decimals, p.vertical);
        FillPlaceholders(text);
        return text;
    });
}

bool RaiseThreshold(std::array<std::int32_t, 3>& t, int k, int step)
{
    // The comparison is strict, so neighbours never become equal: in {70, 50, 30}, raising the
    // second by 15 gives 65, but by 20 is refused and leaves it unchanged.
    const int before = k == 0 ? 100 : t[static_cast<std::size_t>(k - 1)];
    if (t[static_cast<std::size_t>(k)] + step >= before)
        return false;
    t[static_cast<std::size_t>(k)] += step;
    return true;
}

bool LowerThreshold(std::array<std::int32_t, 3>& t, int k, int step)
{
    const int after = k == 2 ? 0 : t[static_cast<std::size_t>(k + 1)];
    if (t[static_cast<std::size_t>(k)] - step <= after)
        return false;
    t[static_cast<std::size_t>(k)] -= step;
    return true;
}

void ApplyShownBoxes(std::int32_t& flags, bool criteria, bool points, std::int32_t pointsBit)
{
    flags = criteria ? (flags | ShowCriteria) : (flags & ~ShowCriteria);
    // With both boxes unticked the points bit keeps its earlier value; it is cleared only when the
    // criteria remain shown.
    if (points)
        flags |= pointsBit;
    else if (criteria)
        flags &= ~pointsBit;
}

} // namespace quorin
