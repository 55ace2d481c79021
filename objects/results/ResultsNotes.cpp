// The notes a result card writes under its results to say how its statistic
// rules changed the questions: grouped categories, scale values, classes.
#include "objects/results/ResultsObject.h"

#include "objects/results/ResultsTexts.h"

#include "core/MissingValue.h"
#include "core/text/NumberText.h"
#include "stats/StatisticRules.h"
#include "survey/Question.h"

#include <functional>

namespace
{

// The value a scale question gives category k (1-based): its own value when
// it has custom values, else k.
double ScaleNoteValue(const Question& question, int k)
{
    const QuestionRecord& record = question.GetRecord();
    // The value list is indexed by k itself, so its slot 0 belongs to no category and category k
    // needs a list of at least k + 1 entries. With a list of 3, category 2 reads slot 2, while
    // category 3 has no slot and falls back to the value 3.
    if (!record.weightsPresent || k >= static_cast<int>(record.Ponderations.size()))
        return k;
    return record.Ponderations[static_cast<std::size_t>(k)];
}

// A value of exactly 32767 is written as "-" in the note, where another value is written as a
// number.
String ScaleNoteNumber(double value)
{
    return value == 32767 ? String("-") : FormatNumber(value, -1, true, false);
}

// Two questions may share one entry of the note when that entry would read the same for both:
// equal labels in the same order, then equal values.
bool SameScaleValuation(const Question& a, const Question& b)
{
    const Strings labelsA = a.GetModalities();
    const Strings labelsB = b.GetModalities();
    if (labelsA.GetCount() != labelsB.GetCount())
        return false;
    for (int k = 0; k < labelsA.GetCount(); ++k)
        if (!(labelsA.GetAt(k) == labelsB.GetAt(k)))
            return false;
    // Comparing with 0 first makes two different nonzero flags count as equal. A question with
    // custom values is kept apart from one without, even if those values happen to be 1, 2, 3.
    if ((a.GetRecord().weightsPresent != 0) != (b.GetRecord().weightsPresent != 0))
        return false;
    // Without custom values both questions number their categories from 1, so equal labels settle
    // it.
    if (!a.GetRecord().weightsPresent)
        return true;
    for (int k = 1; k <= a.GetModalityCount(); ++k)
        if (ScaleNoteValue(a, k) != ScaleNoteValue(b, k))
            return false;
    return true;
}

// Groups the positions of the questions: each group starts at the first one
// left and takes every later one that `same` pairs with it.
std::vector<std::vector<std::size_t>> GroupNoteQuestions(std::size_t count,
                                                         const std::function<bool(std::size_t, std::size_t)>& same)
{
    // Later positions are compared with the first of the group, not with its other members, so
    // `same` has to be a true equality for the groups to make sense. If 0 matches 2 and nothing
    // else matches, four positions give {0, 2}, {1}, {3}; groups and their members keep the order
    // of the questions.
    std::vector<bool> taken(count, false);
    std::vector<std::vector<std::size_t>> result;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (taken[i])
            continue;
        std::vector<std::size_t> group{i};
        for (std::size_t j = i + 1; j < count; ++j)
            if (!taken[j] && same(i, j))
            {
                group.push_back(j);
                taken[j] = true;
            }
        result.push_back(group);
    }
    return result;
}

} // namespace

// One grouped question is enough: the first hit returns the text, so it appears once however many
// questions qualify. The shorter of the two lists ends the walk.
String ResultsObject::GroupedCategoriesNote(const std::vector<const Question*>& questions,
                                            const std::vector<const StatisticRules*>& rules)
{
    for (std::size_t i = 0; i < questions.size() && i < rules.size(); ++i)
    {
        const Question* q = questions[i];
        const StatisticRules* r = rules[i];
        // The null tests must stay in front, since the later ones read through both pointers.
        // Rules that treat the question as numeric, or whose lowest simplify flag is off, are
        // passed over.
        if (!q || !r || r->IsNumeric(*q) || !(r->simplifyFlags & 1))
            continue;
        if (!r->items.IsEmpty() || HasText(q->GetRecord().Regroupements))
            return ResultsText(33376, "Des modalités ont été regroupées");
    }
    return String();
}

// Writes one line per group of questions with the same valuation. The pointers are read without a
// test, so the caller must pass no null question.
String ResultsObject::ScaleValuationNote(const std::vector<const Question*>& questions)
{
    const auto groups = GroupNoteQuestions(questions.size(), [&](std::size_t a, std::size_t b) {
        return SameScaleValuation(*questions[a], *questions[b]);
    });
    String note;
    for (const auto& group : groups)
    {
        // A group that covers the whole list needs no names; otherwise the heading names the
        // questions it speaks for.
        if (group.size() == questions.size())
            note += ResultsText(33523, "Valorisation des échelons :") + " ";
        else
        {
            String names;
            for (std::size_t k = 0; k < group.size(); ++k)
                names += (k ? String(",") : String()) + " " + questions[group[k]]->GetName();
            note += FillNoteText(ResultsText(33524, "Valorisation des échelons pour %s :"), {names}) + " ";
        }
        // Members of a group have the same labels and values, so the first one can stand for them
        // all.
        const Question& first = *questions[group[0]];
        const Strings labels = first.GetModalities();
        const int n = labels.GetCount();
        const String range = ResultsText(33378, "de %s (%s) à %s (%s)");
        // The short "from - to" form is used when the reader can work out the values in between:
        // steps of exactly 1 or exactly -1. Values 3, 4, 5 or 5, 4, 3 give the two ends, while 0,
        // 5, 10 are listed one by one.
        bool compact = !first.GetRecord().weightsPresent || n < 2;
        if (!compact)
        {
            bool rising = true;
            bool falling = true;
            for (int k = 1; k < n; ++k)
            {
                const double step = ScaleNoteValue(first, k + 1) - ScaleNoteValue(first, k);
                rising = rising && step == 1;
                falling = falling && step == -1;
            }
            compact = rising || falling;
        }
        // Without categories there is no first or last label to read, so the line stops after its
        // heading.
        if (n == 0)
            ;
        else if (compact)
            note += FillNoteText(range, {ScaleNoteNumber(ScaleNoteValue(first, 1)), labels.GetAt(0),
                                         ScaleNoteNumber(ScaleNoteValue(first, n)), labels.GetAt(n - 1)});
        else
            for (int k = 1; k <= n; ++k)
                note += (k > 1 ? String(" ; ") : String()) + ScaleNoteNumber(ScaleNoteValue(first, k)) + " (" +
                        labels.GetAt(k - 1) + ")";
        note += "\r\n";
    }
    return note;
}

// Questions are grouped by class mode and by the figures that this mode prints; settings of the
// other modes may differ without splitting a group. Entries of `rules` within the shared length
// must not be null.
String ResultsObject::NumericClassesNote(const std::vector<const Question*>& questions,
                                         const std::vector<const StatisticRules*>& rules)
{
    const std::size_t count = std::min(questions.size(), rules.size());
    const auto groups = GroupNoteQuestions(count, [&](std::size_t a, std::size_t b) {
        const StatisticRules& x = *rules[a];
        const StatisticRules& y = *rules[b];
        if (x.classMode != y.classMode)
            return false;
        switch (x.classMode)
        {
        case 1: return x.classCount == y.classCount;
        case 2: return x.sdClassCount == y.sdClassCount && x.sdClassWidth == y.sdClassWidth;
        case 3: return x.quantileCount == y.quantileCount;
        default: return true;
        }
    });
    String note;
    for (const auto& group : groups)
    {
        const StatisticRules& r = *rules[group[0]];
        String line;
        switch (r.classMode)
        {
        case 1:
            line = FillNoteText(ResultsText(33491, "Répartition en %s classes de même amplitude"),
                                {IntegerText(r.classCount)});
            break;
        case 2:
            // The class width is kept in hundredths of a standard deviation: 50 is written as 0.5.
            line = FillNoteText(
                ResultsText(33490, "Répartition en %s classes (amplitude %s écart-type) autour de la moyenne"),
                {IntegerText(r.sdClassCount), ::FormatNumber(r.sdClassWidth / 100.0, -1, true, false)});
            break;
        case 3:
            line = FillNoteText(ResultsText(33492, "Répartition en %s classes de même effectif"),
                                {IntegerText(r.quantileCount)});
            break;
        // This continue acts on the loop over the groups, not on the switch: a group whose mode
        // makes no classes leaves no line at all.
        default: continue;
        }
        // Questions without classes count here too. With one question in classes and one without,
        // the line names the first, so that it isn't read as valid for both.
        if (group.size() != count)
        {
            line += " (";
            for (std::size_t k = 0; k < group.size(); ++k)
                line += (k ? String(", ") : String()) + questions[group[k]]->GetName();
            line += ")";
        }
        note += line + "\r\n";
    }
    return note;
}
