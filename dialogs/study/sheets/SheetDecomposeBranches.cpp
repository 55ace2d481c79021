/*
 * Translates between the children of a tree node and the branch description edited in the
 * decomposition dialog. RecogniseBranches reads existing profiles back into branch numbers or
 * interval limits, while MakeCategoryProfiles and MakeIntervalProfiles build profiles from them.
 * Branch vectors are indexed by category code. RefreshBranches keeps the numbers free of gaps,
 * which matters because MakeCategoryProfiles stops at the first number not in use. The other
 * functions fill question combos and map an index to its question and back.
 */
#include "dialogs/study/sheets/SheetDecomposeBranches.h"

#include "objects/cards/tree/NodeCondition.h"

#include "core/containers/Array.h"
#include "core/text/NumberText.h"
#include "study/profiles/Profile.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

bool BranchesInUse(const std::vector<int>& branches, int branch)
{
    return std::find(branches.begin(), branches.end(), branch) != branches.end();
}

bool RecogniseClosed(const Survey& survey, const std::vector<const Profile*>& children, DecomposeBranches& out)
{
    const int n = out.question->GetModalityCount();
    // Counts how often each code is used, with the non-response at 0: three categories need four
    // slots.
    std::vector<int> uses(static_cast<std::size_t>(n + 1), 0);
    out.branches.assign(static_cast<std::size_t>(n + 1), 0);
    bool named = false;
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        Array<int> codes;
        if (children[i]->GetQuestionCodes(survey, codes) != out.question)
            return false;
        for (int code : codes)
        {
            // The range test must come first because it protects the index. A second use of a code
            // raises its count to 2 and ends the recognition.
            if (code < 0 || code > n || ++uses[static_cast<std::size_t>(code)] > 1)
                return false;
            // Child 0 becomes branch 1, since 0 is kept for a category without branch.
            out.branches[static_cast<std::size_t>(code)] = static_cast<int>(i) + 1;
        }
        const String name = children[i]->GetDisplayName(&survey, nullptr);
        named = named || !name.IsEmpty();
        (void)out.names.AddString(name);
    }
    // Counting starts at code 1, so an unused non-response is no gap. Children {1} and {3} of a
    // three-category question leave 2 unused and give kind 8.
    const bool gap = std::any_of(uses.begin() + 1, uses.end(), [](int used) { return used == 0; });
    out.kind = gap || named ? 8 : 7;
    return true;
}

bool RecogniseNumeric(const Survey& survey, const std::vector<const Profile*>& children, DecomposeBranches& out)
{
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        double lower = 0;
        double upper = 0;
        bool lowerIncluded = false;
        bool upperIncluded = false;
        if (children[i]->GetQuestionInterval(survey, lower, upper, lowerIncluded, upperIncluded) != out.question)
            return false;
        // Closed at the bottom; closed at the top on the last branch only.
        if (!lowerIncluded || (upperIncluded && i + 1 < children.size()))
            return false;
        // The first child gives the lowest limit; each later one must start exactly where the
        // previous one ended. Intervals 0 to 10 and 10 to 20 give the limits 0, 10, 20.
        if (i == 0)
            out.limits.push_back(lower);
        else if (lower != out.limits.back())
            return false;
        out.limits.push_back(upper);
    }
    return true;
}

} // namespace

std::vector<Question*> DecomposeQuestions(const Survey& survey, unsigned typeMask)
{
    std::vector<Question*> list;
    for (int place = 0; place < survey.GetQuestionCount(); ++place)
        if (Question* question = survey.GetQuestion(place); question && (question->GetType() & typeMask) != 0)
            list.push_back(question);
    return list;
}

Strings DecomposeQuestionNames(const std::vector<Question*>& questions, bool numbered)
{
    Strings names;
    for (const Question* question : questions)
        (void)names.AddString(question->GetName(numbered));
    return names;
}

Question* DecomposeQuestionAt(const std::vector<Question*>& questions, int index)
{
    return index >= 0 && index < static_cast<int>(questions.size()) ? questions[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

int DecomposeQuestionIndex(const std::vector<Question*>& questions, const Question* question)
{
    const auto found = std::find(questions.begin(), questions.end(), question);
    return question && found != questions.end() ? static_cast<int>(found - questions.begin()) : -1;
}

bool RecogniseBranches(const Survey& survey, const std::vector<const Profile*>& children, DecomposeBranches& out)
{
    out = DecomposeBranches();
    if (children.empty())
        return false;
    // The first child decides the question, and the helpers reject the split when another child
    // answers a different one.
    out.question = NodeConditionQuestion(*children.front(), survey);
    const bool recognised = out.question && (out.question->IsClosed() ? RecogniseClosed(survey, children, out)
                                                                        : RecogniseNumeric(survey, children, out));
    // A helper can fail halfway with branches, names or limits already stored, so the result is
    // cleared again.
    if (!recognised)
        out = DecomposeBranches();
    return recognised;
}

int RefreshBranches(std::vector<int>& branches, Strings& names)
{
    const int n = static_cast<int>(branches.size());
    int highest = 0;
    // Higher branches are merged into the gap, not shifted down: {0, 1, 3, 4} becomes {0, 1, 2, 2}
    // and the answer is 2. Going up to n is enough because n entries hold at most n different
    // numbers.
    for (int i = 1; i <= n; ++i)
    {
        if (BranchesInUse(branches, i))
        {
            while (names.GetCount() < i)
                (void)names.AddString(String());
            highest = i;
            continue;
        }
        bool changed = false;
        for (int& branch : branches)
            if (branch > i)
            {
                branch = i;
                changed = true;
            }
        while (names.GetCount() >= i)
            names.RemoveAndDelete(names.GetCount() - 1);
        // Neither i nor a higher number is in use, so the previous i was the last branch.
        if (!changed)
            break;
        highest = i;
        while (names.GetCount() < i)
            (void)names.AddString(String());
    }
    return highest;
}

void NumberEveryCategory(std::vector<int>& branches, bool ignoreMissing)
{
    int next = 1;
    // With three categories this gives {1, 2, 3, 4}, or 1, 2, 3 from index 1 on when the
    // non-response is ignored.
    for (std::size_t k = ignoreMissing ? 1 : 0; k < branches.size(); ++k)
        branches[k] = next++;
}

void MakeCategoryProfiles(const Question& question, const std::vector<int>& branches, const Strings* names,
                          Profiles& out)
{
    for (int b = 1; BranchesInUse(branches, b); ++b)
    {
        Array<int> codes;
        for (std::size_t k = 0; k < branches.size(); ++k)
            if (branches[k] == b)
                codes.Add(static_cast<int>(k));
        auto profile = std::make_unique<Profile>();
        profile->SetCodesCondition(question, codes);
        if (names && b <= names->GetCount())
            profile->SetName(names->GetAt(b - 1));
        // The profile list takes over the pointer; until here the unique_ptr would free it.
        out.Add(profile.release());
    }
}

bool MakeIntervalProfiles(const Question& question, const String& limits, Profiles& out)
{
    Strings pieces;
    pieces.Split(limits.GetText(), ';');
    std::vector<double> values;
    for (int i = 0; i < pieces.GetCount(); ++i)
    {
        String piece = pieces.GetAt(i);
        piece.Trim();
        // Empty pieces are skipped, so a trailing separator as in "0;10;" does no harm.
        if (piece.IsEmpty())
            continue;
        double value = 0;
        // Every limit is parsed before the first profile is made, so a failure leaves the list
        // untouched.
        if (!ParseNumber(piece.GetText(), value) || !std::isfinite(value))
            return false;
        values.push_back(value);
    }
    if (values.size() < 2)
        return false;
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
    {
        // "0;10;20" makes two profiles, 0 to 10 without 10 and 10 to 20 with 20, so a shared limit
        // belongs to the upper interval.
        auto profile = std::make_unique<Profile>();
        // The top of the last interval is included: the maximum itself must fall in a branch.
        profile->SetIntervalCondition(question, values[i], values[i + 1], true, i + 2 == values.size());
        out.Add(profile.release());
    }
    return true;
}
