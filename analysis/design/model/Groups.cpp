/*
 * Derives the group table from the question order. RebuildQuestionGroups first drops
 * OtherSpecifyBit where it no longer applies and assigns parts, then scans for runs of compatible
 * questions, writes a group code into each runtime entry, collects the members and carries names
 * over from the previous table. The order matters: the scan reads those bits and part indexes, and
 * the members are collected by decoding the codes. The query functions rely on the same codes, so
 * the table must be rebuilt after questions or their attributes change.
 */
#include "analysis/design/model/Groups.h"

#include "analysis/design/model/Parts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/TextEditing.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace quorin
{

namespace
{

constexpr int MaxRun = MaxGroupMembers;

int QuestionType(const SurveyDocument& doc, int q) { return doc.Question(q).Type; }

bool IsClosedStart(int type) { return type == 1 || type == 2 || type == 5; }

struct Run
{
    int end = 0;           // first question after the run
    bool mismatch = false; // ended by an incompatible question
};

// Whether question j continues the run started at i; sets the mark when the
// difference is one that makes a lone start ungroupable.
bool Continues(const SurveyDocument& doc, int i, int j, bool& mismatch)
{
    const QuestionRecord& a = doc.Question(i);
    const QuestionRecord& b = doc.Question(j);
    const bool samePart = doc.runtime[static_cast<std::size_t>(i)].partIndex ==
                          doc.runtime[static_cast<std::size_t>(j)].partIndex;
    // A set break ends the run without marking a mismatch, so a lone start is coded 0 rather than
    // -1.
    if ((b.Attributs & GroupBreakBit) != 0)
        return false;
    // Numeric questions need only the same type and part. A change of part ends their run
    // unmarked, while for closed types below it counts as a mismatch.
    if (a.Type == 4)
    {
        if (!samePart)
            return false;
        mismatch = b.Type != 4;
        return !mismatch;
    }
    mismatch = !samePart || (b.Attributs & OtherSpecifyBit) != 0 || b.MaxReponses != a.MaxReponses ||
               b.Type != a.Type || b.NbModalites != a.NbModalites;
    return !mismatch;
}

Run ScanRun(const SurveyDocument& doc, int i)
{
    Run run{i + 1, false};
    // Each candidate is compared with the start i, so small differences cannot build up along the
    // run. The length is tested first, so a full run ends without a mismatch.
    while (run.end < doc.QuestionCount() && run.end - i < MaxRun && Continues(doc, i, run.end, run.mismatch))
        run.end++;
    return run;
}

void DropStaleOtherSpecify(SurveyDocument& doc)
{
    const int n = doc.QuestionCount();
    for (int i = 0; i < n; i++)
    {
        QuestionRecord& q = doc.Question(i);
        if ((q.Attributs & OtherSpecifyBit) == 0)
            continue;
        // The bit stays only while the next question exists, has type 6 and lies in the same part.
        // This must precede the scan, where the bit on a closed question ends the run before it.
        if (i + 1 >= n || QuestionType(doc, i + 1) != 6 ||
            doc.runtime[static_cast<std::size_t>(i + 1)].partIndex != doc.runtime[static_cast<std::size_t>(i)].partIndex)
            q.Attributs &= ~OtherSpecifyBit;
    }
}

void AssignParts(SurveyDocument& doc)
{
    for (QuestionRuntime& r : doc.runtime)
    {
        r.groupCode = 0;
        r.partIndex = -1;
    }
    const int parts = static_cast<int>(doc.questionnaire.parts.size());
    // Questions covered by no part keep -1 from the reset above. A negative Premiere is raised to
    // 0 to keep the index valid.
    for (int p = 0; p < parts; p++)
        for (int q = std::max(0, doc.questionnaire.parts[static_cast<std::size_t>(p)].Premiere); q < PartEnd(doc, p); q++)
            doc.runtime[static_cast<std::size_t>(q)].partIndex = p;
}

// Gives the group codes; the number of groups made.
int AssignGroupCodes(SurveyDocument& doc)
{
    const int n = doc.QuestionCount();
    int groups = 0;
    for (int i = 0; i < n;)
    {
        const int type = QuestionType(doc, i);
        // The last question has nothing after it to group with, but it can still be taken in as
        // the end of an earlier run.
        if (i == n - 1 || (type != 4 && !IsClosedStart(type)))
        {
            doc.runtime[static_cast<std::size_t>(i)].groupCode = -1;
            i++;
            continue;
        }
        const Run run = ScanRun(doc, i);
        if (run.end - i < 2)
        {
            doc.runtime[static_cast<std::size_t>(i)].groupCode = run.mismatch ? -1 : 0;
            i++;
            continue;
        }
        // The code packs the family and the position in the group table: the third group, if
        // closed, gets 2000 + 2 = 2002.
        const int code = (type == 4 ? NumericGroupKind : ClosedGroupKind) + groups;
        for (int q = i; q < run.end; q++)
            doc.runtime[static_cast<std::size_t>(q)].groupCode = code;
        groups++;
        i = run.end;
    }
    return groups;
}

std::string DefaultGroupName(int k)
{
    // The text must contain '#', since replace throws when given npos. Group index 0 becomes
    // number 1.
    std::string name = FrenchText("GROUPE N°#");
    const std::size_t hash = name.find('#');
    return name.replace(hash, 1, std::to_string(k + 1));
}

void TakeOldNames(grouperec& group, const grouperec& old, bool sameMembers)
{
    group.Nom = old.Nom;
    group.Libelle = old.Libelle;
    group.Plan = old.Plan;
    group.Traductions = old.Traductions;
    // Columns, style and Id fit only an identical member list; a group that merely shares a
    // variable keeps its names and plan but starts with fresh columns.
    if (!sameMembers)
        return;
    group.LibelleCourt = old.LibelleCourt;
    group.NbColonnes = old.NbColonnes;
    group.NomColonne = old.NomColonne;
    group.Style = old.Style;
    group.Id = old.Id;
}

void MatchOldGroups(const SurveyDocument& doc, std::vector<grouperec>& groups, const std::vector<grouperec>& old)
{
    // Each old group is handed out once, to the first new group that matches it. When a group is
    // split in two, the first half inherits the name and the second keeps its default one.
    std::vector<char> taken(old.size(), 0);
    for (grouperec& group : groups)
        for (std::size_t o = 0; o < old.size(); o++)
        {
            if (taken[o])
                continue;
            const int same = CompareGroupMembers(doc, group, old[o]);
            if (same == 0)
                continue;
            TakeOldNames(group, old[o], same == 2);
            taken[o] = 1;
            break;
        }
}

} // namespace

int CountGroupRun(const SurveyDocument& doc, int q)
{
    const int g = GetGroupIndex(doc, q);
    if (g < 0)
        return -1;
    // Counts forward only, so in a group over questions 4 to 7 a call with q = 6 gives 2.
    int count = 0;
    while (q + count < doc.QuestionCount() && GetGroupIndex(doc, q + count) == g)
        count++;
    return count;
}

int GetGroupPosition(const SurveyDocument& doc, int q)
{
    const int g = GetGroupIndex(doc, q);
    if (g < 0)
        return -1;
    // Testing q == 0 first keeps q - 1 from being read below the table. For a group over 4 to 7,
    // question 4 gives 0, questions 5 and 6 give 1, and 7 gives 2.
    if (q == 0 || GetGroupIndex(doc, q - 1) != g)
        return 0;
    if (q == doc.QuestionCount() - 1 || GetGroupIndex(doc, q + 1) != g)
        return 2;
    return 1;
}

int IsGroupBreak(const SurveyDocument& doc, int q, int r)
{
    if (doc.questionnaire.GroupesActifs == 0 || doc.questionnaire.groups.empty())
        return -1;
    // A position past the end counts as a break, which gives a caller walking forward a stop. An
    // ungrouped question breaks from any question but itself.
    if (q >= doc.QuestionCount() || (q != r && GetGroupIndex(doc, q) < 0))
        return 1;
    return GetGroupIndex(doc, q) != GetGroupIndex(doc, r) ? 1 : 0;
}

int CompareGroupMembers(const SurveyDocument& doc, const grouperec& a, const grouperec& b)
{
    if (a.NbCriteres == b.NbCriteres &&
        std::equal(a.Criteres.begin(), a.Criteres.begin() + std::clamp(a.NbCriteres, 0, MaxGroupMembers),
                   b.Criteres.begin()))
        return 2;
    // Skips the -1 that fills unused slots and indexes beyond the present question count, which an
    // old group can still hold after the questionnaire shrank.
    auto valid = [&doc](int q) { return q >= 0 && q < doc.QuestionCount(); };
    for (int i = 0; i < std::min(a.NbCriteres, MaxGroupMembers); i++)
        for (int j = 0; j < std::min(b.NbCriteres, MaxGroupMembers); j++)
        {
            const int qa = a.Criteres[static_cast<std::size_t>(i)];
            const int qb = b.Criteres[static_cast<std::size_t>(j)];
            if (valid(qa) && valid(qb) &&
                std::string(doc.Question(qa).Variable.Get()) == doc.Question(qb).Variable.Get())
                return 1;
        }
    return 0;
}

void LayoutNumericGroupColumns(SurveyDocument& doc, grouperec& group)
{
    const int n = std::clamp(group.NbCriteres, 0, MaxGroupMembers);
    int& c = group.NbColonnes;
    // The members must fill whole rows, otherwise the grid falls back to one column. The test c <
    // 1 comes first and so prevents a division by zero.
    if (c < 1 || n < c || n % c != 0)
        c = 1;
    if (c < 2)
        return;
    // Names are read from the first row before any label is rewritten, because the loop below
    // replaces the labels they come from.
    for (int k = 0; k < c && k < MaxGroupColumns; k++)
    {
        const int member = group.Criteres[static_cast<std::size_t>(k)];
        std::string name = SplitQuestionLabel(doc, member, "").third.substr(0, 40);
        if (name.empty())
            name = "col" + std::to_string(k + 1);
        group.NomColonne[static_cast<std::size_t>(k)].Set(name.c_str());
    }
    // Members are stored row by row, so with 6 members and 2 columns, member 3 belongs to column 3
    // % 2 = 1, the second one.
    for (int m = 0; m < n; m++)
    {
        const int member = group.Criteres[static_cast<std::size_t>(m)];
        const std::string label = SplitQuestionLabel(doc, member, "").item + " : " +
                                  group.NomColonne[static_cast<std::size_t>(m % c)].Get();
        doc.Question(member).Libelle.Set(label.c_str());
    }
}

void RebuildQuestionGroups(SurveyDocument& doc)
{
    // Runtime entries are addressed by question index throughout, so tables of unequal length
    // leave everything untouched.
    if (doc.runtime.size() != doc.questions.size())
        return;
    DropStaleOtherSpecify(doc);
    // The old table is set aside for matching names later. If no run is found, the function
    // returns with the table empty.
    std::vector<grouperec> old = std::move(doc.questionnaire.groups);
    doc.questionnaire.groups.clear();
    AssignParts(doc);
    const int count = AssignGroupCodes(doc);
    if (count == 0)
        return;
    std::vector<grouperec> groups(static_cast<std::size_t>(count));
    for (grouperec& g : groups)
        g.Criteres.fill(-1);
    // Walking the questions in order leaves each member list ascending, which the row layout and
    // the comparison with old groups rely on.
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const int family = GetGroupFamily(doc, q);
        const int g = GetGroupIndex(doc, q);
        if (family == -1 || g >= count)
        {
            // Makes the ungrouped state explicit: in the next scan this question cannot join a
            // run, though it may still start one.
            doc.Question(q).Attributs |= GroupBreakBit;
            continue;
        }
        grouperec& group = groups[static_cast<std::size_t>(g)];
        if (group.NbCriteres < MaxGroupMembers)
            group.Criteres[static_cast<std::size_t>(group.NbCriteres++)] = q;
    }
    for (int k = 0; k < count; k++)
    {
        grouperec& group = groups[static_cast<std::size_t>(k)];
        group.Type = group.NbCriteres > 0 && QuestionType(doc, group.Criteres[0]) == 4 ? NumericGroupKind
                                                                                         : ClosedGroupKind;
        group.Nom.Set(DefaultGroupName(k).c_str());
        group.NbColonnes = 1;
    }
    // Runs after the default names are set, so a matching old group overrides them, even with an
    // empty name.
    MatchOldGroups(doc, groups, old);
    doc.questionnaire.groups = std::move(groups);
    for (int k = 0; k < count; k++)
    {
        grouperec& group = doc.questionnaire.groups[static_cast<std::size_t>(k)];
        // Old values may be zero or empty. The column count is raised to 1, a missing title or
        // name is filled from the other, and the default serves when both are missing.
        group.NbColonnes = std::max(group.NbColonnes, 1);
        if (group.Libelle.IsEmpty() && group.Nom.IsEmpty())
            group.Nom.Set(DefaultGroupName(k).c_str());
        if (group.Libelle.IsEmpty())
            group.Libelle.Set(group.Nom.Get());
        if (group.Nom.IsEmpty())
            group.Nom.Set(group.Libelle.Get());
        if (group.Type == NumericGroupKind)
            LayoutNumericGroupColumns(doc, group);
    }
}

} // namespace quorin
