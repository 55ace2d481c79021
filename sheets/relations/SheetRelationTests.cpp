// Relation graph tests: the statistics of the pairs of variable cards, the
// relations drawn, kept or removed by significance, the threshold steps and
// the thresholds legend.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/ServerMode.h"
#include "core/BusyCursor.h"
#include "core/io/DebugLog.h"
#include "core/text/NumberText.h"
#include "objects/Object.h"
#include "objects/drawn/Relation.h"
#include "sheets/editing/SheetEditingServices.h"
#include "sheets/relations/RelationStatistics.h"
#include "stats/StatisticKinds.h"
#include "stats/StatisticXX.h"
#include "stats/Statistics.h"
#include "stats/StatisticsSettings.h"
#include "study/StudySettings.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/StringID.h"
#include "platform/win/WinConstants.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr int RelationTestOrientation = 8;
constexpr int RelationTestSignificance = 18;
constexpr int RelationTestTested = 19;
constexpr int RelationTestDefaultMode = 3;
constexpr int RelationTestBoxText = 12;
constexpr const char* RelationTestDeleteQuestion =
    "Ce graphe de relations a été testé. La fonction demandée va supprimer certaines relations non "
    "significatives (en pointillés rouges). Continuer cependant ?";

StatisticXX* RelationTestStatistic(const Object& first, const Object& second, int kind)
{
    return Service<RelationStatistics>::Get().GetRelationStatistic(first, second, kind);
}

// A statistic of significance class 0 is never significant, whatever the threshold.
bool RelationTestIsSignificant(const StatisticXX& statistic, double threshold)
{
    return statistic.SignificanceClass() != 0 && statistic.IsSignificant(threshold);
}

// Gives the position in the sheet's thresholds: 0 for chi-square, 1 for anova, 2 for correlation.
// StepThresholds lists its tests in the same order, and a kind not named here falls back to 0.
int RelationTestThresholdIndex(int kind)
{
    return kind == RelationClosedNumeric ? 1 : kind == RelationNumericNumeric ? 2 : 0;
}

// Whether the non-significant relation r may go; asks once per state.
bool RelationTestMayRemove(const Object& relation, int* state)
{
    // A null state means removal without a question. Otherwise state holds 0 before the question,
    // 1 after a yes and -1 after a no, and the stored answer serves the relations that follow.
    if (!state || *state == 1)
        return true;
    if (*state != 0 || relation.GetProperty(RelationTestTested).ToInt() == 0)
        return false;
    if (IsServerMode())
    {
        // No one to ask: the relations stay.
        WriteDebugLog(Variant(Literal("Graphe de relations : question de suppression omise (mode serveur), relations gardées")));
        *state = -1;
        return false;
    }
    *state = AskYesNo(StringID(Literal(RelationTestDeleteQuestion).GetText())) == platform::IDYES ? 1 : -1;
    return *state == 1;
}

} // namespace

// Never returns 0: a missing default object or a stored 0 both give RelationTestDefaultMode.
// ToggleRelationSignificance counts on this to switch the display on.
int Sheet::GetDefaultSignificanceMode() const
{
    const Object* style = GetDefaultObject(KindRelation);
    const int mode = style ? style->GetProperty(RelationTestSignificance).ToInt() : 0;
    return mode == 0 ? RelationTestDefaultMode : mode;
}

// With an object, pairs it with each other card and puts it first in the pair. Without one, each
// unordered pair comes once: four cards A, B, C, D give AB, AC, AD, BC, BD, CD.
std::vector<std::pair<Object*, Object*>> Sheet::CollectTestPairs(Object* object, bool selectedOnly) const
{
    ObjectList cards;
    CollectObjects(KindVariableCard, selectedOnly, false, cards);
    std::vector<std::pair<Object*, Object*>> pairs;
    if (object)
    {
        // The object may itself be among the collected cards and must not be paired with itself.
        for (Object* other : cards)
            if (other != object)
                pairs.emplace_back(object, other);
        return pairs;
    }
    for (std::size_t i = 0; i < cards.size(); ++i)
        for (std::size_t j = i + 1; j < cards.size(); ++j)
            pairs.emplace_back(cards[i], cards[j]);
    return pairs;
}

Object* Sheet::MakeTestedRelation(Object* first, Object* second, Object* object)
{
    // An existing relation is reused, so testing a pair again does not draw a second one.
    Object* relation = FindRelationBetween(first, second);
    if (!relation)
        relation = AddRelation(first, second);
    if (object)
    {
        // The arrow points at the object the pairs are made with.
        auto* joined = dynamic_cast<RelationObject*>(relation);
        const int end = joined ? joined->GetEndNumber(second)
                               : (Service<SheetObjectRoles>::Get().GetRelationEnd(*relation, 1) == second ? 1 : 2);
        relation->SetProperty(RelationTestOrientation, Variant(end));
    }
    return relation;
}

// Asks for the statistic of each pair under a wait task, without using the results here. Returns
// false when the wait task's step ends the loop early; callers then leave before they touch any
// relation.
bool Sheet::ComputeRelationTests(Object* object, bool selectedOnly)
{
    const int n = CountObjects(KindVariableCard, selectedOnly, false);
    const int steps = object ? n + 1 : n * (n + 1) / 2;
    std::unique_ptr<SheetWaitTask> wait =
        Service<SheetEditingShell>::Get().BeginWait(StringID("Calculs statistiques"), steps);
    for (const auto& [first, second] : CollectTestPairs(object, selectedOnly))
    {
        // The wait task may be null, in which case the loop runs to its end.
        if (wait && wait->Step())
            return false;
        RelationTestStatistic(*first, *second, 0);
    }
    return true;
}

// Handles the pairs that have a statistic of testKind and leaves the others as they are. A
// significant pair keeps its relation, or gets one if create is set. A non-significant pair never
// gets a new relation, and loses the one it has only if remove is set and RelationTestMayRemove
// agrees. Relations that remain, significant or not, then receive the display mode, the tested
// mark and the selection as asked.
void Sheet::TestRelations(int testKind, double threshold, Object* object, bool selectedOnly, bool create,
                          bool remove, bool showSignificance, int tested, bool select, int* state)
{
    ScopedBusyCursor busy;
    const int mode = GetDefaultSignificanceMode();
    for (const auto& [first, second] : CollectTestPairs(object, selectedOnly))
    {
        StatisticXX* statistic = RelationTestStatistic(*first, *second, testKind);
        if (!statistic)
            continue;
        Object* relation = FindRelationBetween(first, second);
        if (RelationTestIsSignificant(*statistic, threshold))
        {
            if (!relation && !create)
                continue;
            relation = MakeTestedRelation(first, second, object);
        }
        else
        {
            if (!relation)
                continue;
            if (remove && RelationTestMayRemove(*relation, state))
            {
                RemoveObject(relation);
                // The relation has left the sheet, so the property writes below must not reach it.
                continue;
            }
        }
        if (showSignificance)
            relation->SetProperty(RelationTestSignificance, Variant(mode));
        // A tested value of 0 leaves the mark already on the relation unchanged.
        if (tested != 0)
            relation->SetProperty(RelationTestTested, Variant(tested));
        if (select)
            relation->SetSelected(true);
    }
}

// Ranks the pairs that have a statistic of testKind, gives the first count of them a relation and
// removes the relations of the rest without asking. A count of 0 therefore removes the relations
// of all ranked pairs, while pairs without such a statistic keep theirs.
void Sheet::KeepStrongestRelations(int testKind, int count, Object* object, bool selectedOnly,
                                   bool showSignificance)
{
    struct Entry
    {
        double strength;
        Object* first;
        Object* second;
    };
    ScopedBusyCursor busy;
    std::vector<Entry> entries;
    for (const auto& [first, second] : CollectTestPairs(object, selectedOnly))
    {
        const StatisticXX* statistic = RelationTestStatistic(*first, *second, testKind);
        if (!statistic)
            continue;
        // A smaller value is always the stronger link.
        const double value =
            testKind == RelationNumericNumeric ? 1 - statistic->TestValue() : statistic->TestValue();
        // Inserting before the first entry that is not smaller keeps the list in ascending order.
        // Of two equal values, the pair inserted later comes first.
        auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.strength >= value; });
        entries.insert(at, Entry{value, first, second});
    }
    const int mode = GetDefaultSignificanceMode();
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // The cast keeps the comparison signed, so a negative count behaves like 0 instead of
        // turning into a huge number.
        if (static_cast<int>(i) < count)
        {
            Object* relation = MakeTestedRelation(entries[i].first, entries[i].second, object);
            if (showSignificance)
                relation->SetProperty(RelationTestSignificance, Variant(mode));
        }
        else if (Object* relation = FindRelationBetween(entries[i].first, entries[i].second))
            RemoveObject(relation);
    }
}

// Counts from the statistics alone, whether or not the pairs have a relation drawn. Pairs without
// a statistic enter neither the count nor the mean.
Sheet::RelationSummary Sheet::SummariseTests(int testKind, double threshold, Object* object, bool selectedOnly) const
{
    RelationSummary summary;
    double total = 0;
    for (const auto& [first, second] : CollectTestPairs(object, selectedOnly))
    {
        const StatisticXX* statistic = RelationTestStatistic(*first, *second, testKind);
        if (!statistic)
            continue;
        ++summary.tested;
        summary.significant += RelationTestIsSignificant(*statistic, threshold) ? 1 : 0;
        total += statistic->TestValue();
    }
    // With no tested pair the mean is 0, which avoids dividing by zero.
    summary.mean = summary.tested > 0 ? total / summary.tested : 0;
    return summary;
}

// Moves all three thresholds together along their lists, then redraws the relations by the new
// values unless only the thresholds are wanted.
void Sheet::StepThresholds(int step, bool selectedOnly, bool showSignificance, bool thresholdsOnly)
{
    if (!statistics)
        return;
    const SheetEditingShell& shell = Service<SheetEditingShell>::Get();
    const std::vector<double> lists[3] = {shell.GetThresholdList(SheetEditingShell::ChiSquareTest),
                                          shell.GetThresholdList(SheetEditingShell::AnovaTest),
                                          shell.GetThresholdList(SheetEditingShell::CorrelationTest)};
    // One index serves the three lists, so it must stay within the shortest.
    const std::size_t n = std::min({lists[0].size(), lists[1].size(), lists[2].size()});
    if (n == 0)
        return;
    // The chi-square threshold alone decides the current position: the first entry not below it.
    // With 0.01, 0.05, 0.1 and a threshold of 0.05 the index is 1.
    std::size_t index = 0;
    while (index < n && lists[0][index] < statistics->thresholds[0])
        ++index;
    // Signed, because a negative step from index 0 would wrap round in an unsigned type. The clamp
    // then holds it at the ends: in a list of three, index 2 with step 1 stays at 2.
    const long wanted = static_cast<long>(index) + step;
    index = static_cast<std::size_t>(std::clamp(wanted, 0L, static_cast<long>(n) - 1));
    for (int test = 0; test < 3; ++test)
        statistics->thresholds[test] = lists[test][index];
    if (thresholdsOnly || !ComputeRelationTests(nullptr, selectedOnly))
        return;
    // Shared by the three runs, so the user is asked at most once for the whole step.
    int state = 0;
    for (int kind : {RelationClosedClosed, RelationClosedNumeric, RelationNumericNumeric})
        TestRelations(kind, statistics->thresholds[RelationTestThresholdIndex(kind)], nullptr, selectedOnly, true,
                      true, showSignificance, 0, false, &state);
    UpdateThresholdsText(true, true, true);
}

// Marks and selects the relations already drawn, with the thresholds set back to the defaults of
// the statistics settings. It neither creates nor removes a relation, which is why no state is
// passed.
void Sheet::TestSelectedVariables(bool selectedOnly)
{
    if (!statistics || !ComputeRelationTests(nullptr, selectedOnly))
        return;
    ObjectList relations;
    CollectObjects(KindRelation, true, true, relations);
    // Clears earlier selections first, so that a relation which gets no statistic in the runs
    // below does not stay selected.
    for (Object* relation : relations)
        relation->SetSelected(false);
    const StatisticsSettings& defaults = GetStatisticsSettings();
    for (int test = 0; test < 3; ++test)
        statistics->thresholds[test] = defaults.thresholds[static_cast<std::size_t>(test)];
    for (int kind : {RelationClosedClosed, RelationClosedNumeric, RelationNumericNumeric})
        TestRelations(kind, statistics->thresholds[RelationTestThresholdIndex(kind)], nullptr, selectedOnly, false,
                      false, true, 1, true, nullptr);
    UpdateThresholdsText(true, true, true);
    const String field = String("[") + StringID("Seuils de test") + "]";
    ObjectList boxes;
    CollectObjects(KindTextBox, false, true, boxes);
    // The text as written, with its fields unexpanded.
    const bool shown = std::any_of(boxes.begin(), boxes.end(), [&](const Object* box) {
        return box->GetProperty(RelationTestBoxText).ToString().Find(field, true) >= 0;
    });
    // Added only when no text box holds the field yet, so repeated tests do not pile up boxes.
    if (!shown)
        AddTextBox(field, false)->SetSelected(false);
}

// Rebuilds the legend from nothing for the tests asked for. Without statistics it stays empty.
void Sheet::UpdateThresholdsText(bool chiSquare, bool anova, bool correlation)
{
    thresholds.Clear();
    if (!statistics)
        return;
    const StudySettings& settings = GetStudySettings();
    auto bold = [&](const String& value) { return String(" <B>") + value + "</B>"; };
    bool shared = false;
    if (chiSquare)
    {
        // Equal thresholds are written once, after both names, as in "Chi2, Anova :" followed by
        // the bold value. The anova part then adds no separator of its own.
        shared = anova && statistics->thresholds[0] == statistics->thresholds[1];
        if (shared)
            thresholds += "Chi2, ";
        else
            thresholds += String("Chi2 :") + bold(settings.FormatPercent(statistics->thresholds[0], -1));
    }
    if (anova)
    {
        // The two parts never run together when their thresholds differ.
        if (!thresholds.IsEmpty() && !shared)
            thresholds += " ; ";
        thresholds += String("Anova :") + bold(settings.FormatPercent(statistics->thresholds[1], -1));
    }
    if (correlation)
    {
        if (!thresholds.IsEmpty())
            thresholds += " ; ";
        thresholds += String("Corr. :") + bold(FormatNumber(statistics->thresholds[2], -1, true, false));
    }
    if (statistics->strict)
    {
        if (!thresholds.IsEmpty())
            thresholds += " ; ";
        thresholds += String(" (") + StringID("calculs stricts") + ")";
    }
    MarkObjectsForLayout();
}
