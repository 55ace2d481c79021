/*
 * Keeps the questionnaire's skip rules: describes them, tests whether one holds for a record, and
 * drops those that no longer stand. A rule leads from a source question to a target or to the end,
 * with or without a condition, as flag bits in its Type tell. The validity tests are shared by
 * completeness and evaluation, and both purges only set marks and leave the removal to
 * PurgeMarkedSkipRules.
 */
#include "analysis/design/rules/SkipRules.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <algorithm>

namespace quorin
{

namespace
{

bool IsValidQuestion(const SurveyDocument& doc, int q) { return q >= 0 && q < doc.QuestionCount(); }

bool IsConditionValid(const SurveyDocument& doc, const FilterCondition& c)
{
    FilterCondition copy = c; // the description normalises what it reads
    return IsValidQuestion(doc, c.Variable) && DescribeCondition(doc, copy) != 0;
}

// An index outside the map gives -1, the same as a deleted question, so callers have one case to
// test.
int Mapped(const std::vector<int>& map, int v)
{
    return v < 0 || v >= static_cast<int>(map.size()) ? -1 : map[static_cast<std::size_t>(v)];
}

} // namespace

std::string NumberedQuestionName(const SurveyDocument& doc, int q)
{
    if (!IsValidQuestion(doc, q))
        return "";
    return std::to_string(q + 1) + "-" + doc.Question(q).Variable.Get();
}

// The blank rule has no source question, so IsSkipRuleComplete rejects it, and a purge removes it,
// until it is filled in.
void InitSkipRule(JumpRecord& rule)
{
    rule = JumpRecord{};
    rule.Depart = -1;
    rule.Arrivee = -1;
    rule.Type = 0;
    rule.condition.conditions.resize(1);
    ResetCondition(rule.condition.conditions[0]);
}

bool IsSkipRuleComplete(const SurveyDocument& doc, int k)
{
    const auto& rules = doc.questionnaire.jumps;
    if (k < 0 || k >= static_cast<int>(rules.size()))
        return false;
    const JumpRecord& r = rules[static_cast<std::size_t>(k)];
    if (!IsValidQuestion(doc, r.Depart))
        return false;
    if ((r.Type & JumpWithoutTarget) == 0 && !IsValidQuestion(doc, r.Arrivee))
        return false;
    if ((r.Type & JumpWithoutCondition) != 0)
        return true;
    const auto& conditions = r.condition.conditions;
    // Only the first condition has to be valid; EvaluateSkipRule passes over later ones that are
    // not.
    return !conditions.empty() && static_cast<int>(conditions.size()) <= MaxFilterConditions &&
           IsConditionValid(doc, conditions.front());
}

std::string DescribeSkipRule(const SurveyDocument& doc, int k, bool withSource)
{
    const auto& rules = doc.questionnaire.jumps;
    if (k < 0 || k >= static_cast<int>(rules.size()))
        return "";
    const JumpRecord& r = rules[static_cast<std::size_t>(k)];
    std::string text;
    if (withSource)
        text = FillPlaceholders(FrenchText("Après '#' : "), {NumberedQuestionName(doc, r.Depart)});
    if ((r.Type & JumpWithoutTarget) != 0)
        text += FrenchText("Terminer le questionnaire ");
    else
        text += FillPlaceholders(FrenchText("Aller à '#' "), {NumberedQuestionName(doc, r.Arrivee)});
    text += ' ';
    if ((r.Type & JumpWithoutCondition) != 0)
        return text + FrenchText("quelque soit la réponse.");
    // DescribeFilter is given a copy, so that describing a rule leaves the stored condition alone.
    FilterRecord condition = r.condition;
    std::string described = DescribeFilter(doc, condition);
    if (described.size() >= static_cast<std::size_t>(SkipRuleDescriptionLimit))
        described = described.substr(0, SkipRuleDescriptionLimit) + "...";
    return text + FillPlaceholders(FrenchText("si #"), {described});
}

int EvaluateSkipRule(SurveyDocument& doc, int k, const unsigned char* record, int observation)
{
    const auto& rules = doc.questionnaire.jumps;
    if (k < 0 || k >= static_cast<int>(rules.size()))
        return 0;
    const JumpRecord& r = rules[static_cast<std::size_t>(k)];
    // These cases give 1 without reading the record.
    if (doc.questionnaire.RenvoisActifs == 0 || (r.Type & JumpWithoutCondition) != 0 || r.condition.conditions.empty())
        return 1;
    // The conditions are folded from left to right with no precedence. Operators -1, 0, 1 and 2
    // mean start, and, or, and not: a true start, or false, and not true gives 1, then 1, then 0.
    // Invalid conditions are skipped, so if none is valid the result stays 1.
    int value = 1;
    for (const FilterCondition& c : r.condition.conditions)
    {
        if (!IsConditionValid(doc, c))
            continue;
        const int holds = EvaluateCondition(doc, c, record, observation) != 0 ? 1 : 0;
        switch (c.Operateur)
        {
        case -1: value = holds; break;
        case 0: value = value && holds; break;
        case 1: value = value || holds; break;
        case 2: value = value && !holds; break;
        default: break;
        }
    }
    return value;
}

// Evaluates on the current record, first lengthened with zeros if it is shorter than the record
// size, so that the evaluation does not read past its end.
int EvaluateSkipRule(SurveyDocument& doc, int k)
{
    if (doc.currentRecord.size() < static_cast<std::size_t>(doc.recordSize))
        doc.currentRecord.resize(static_cast<std::size_t>(doc.recordSize), 0);
    return EvaluateSkipRule(doc, k, doc.currentRecord.data(), -1);
}

// The map gives the new index for each old one, or -1 if deleted. With map 0 -1 1, a rule from 0
// to 2 becomes 0 to 1, and a rule that uses question 1 as source, target or condition is dropped.
void RemapSkipRules(SurveyDocument& doc, const std::vector<int>& map)
{
    auto& rules = doc.questionnaire.jumps;
    std::vector<char> marks(rules.size(), 0);
    for (std::size_t k = 0; k < rules.size(); k++)
    {
        JumpRecord& r = rules[k];
        // Renumbers in place and reports a loss only for an index that was set before; a target or
        // condition variable already at -1 does not condemn the rule here.
        auto lost = [&map](int& q) {
            const bool had = q >= 0;
            q = Mapped(map, q);
            return had && q < 0;
        };
        bool gone = lost(r.Depart) || r.Depart < 0;
        // lost() stands first in the test because it also does the renumbering; after gone it
        // would be skipped once gone is true.
        if ((r.Type & JumpWithoutTarget) == 0)
            gone = lost(r.Arrivee) || gone;
        if ((r.Type & JumpWithoutCondition) == 0)
            for (FilterCondition& c : r.condition.conditions)
                gone = lost(c.Variable) || gone;
        marks[k] = gone ? 1 : 0;
    }
    PurgeMarkedSkipRules(doc, marks);
}

void PurgeIncompleteSkipRules(SurveyDocument& doc)
{
    // Marks are set for the whole table before anything is removed, as a removal would shift the
    // indexes being tested.
    std::vector<char> marks(doc.questionnaire.jumps.size(), 0);
    for (std::size_t k = 0; k < marks.size(); k++)
        marks[k] = IsSkipRuleComplete(doc, static_cast<int>(k)) ? 0 : 1;
    PurgeMarkedSkipRules(doc, marks);
}

// Keeps the remaining rules in their order. Rules beyond the end of a shorter mark list are kept.
void PurgeMarkedSkipRules(SurveyDocument& doc, const std::vector<char>& marks)
{
    auto& rules = doc.questionnaire.jumps;
    std::vector<JumpRecord> kept;
    kept.reserve(rules.size());
    for (std::size_t k = 0; k < rules.size(); k++)
        if (k >= marks.size() || marks[k] == 0)
            kept.push_back(std::move(rules[k]));
    rules = std::move(kept);
}

void FreeSkipRules(SurveyDocument& doc) { doc.questionnaire.jumps.clear(); }

} // namespace quorin
