/*
 * Creates, deletes and sizes the analysis plans of a survey. A plan does not list its elements:
 * each question, cross table, group and analysis carries a word of bits, and belongs to the plan
 * when the plan's NumPlan bit is set in it. The recap tables have no such word and follow only
 * their item's switch. Creating a plan therefore takes a free bit, deleting one clears its bit
 * everywhere, and counting tests the bits element by element, then multiplies by the number of
 * passes.
 */
#include "analysis/tabulation/plans/AnalysisPlans.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "core/Service.h"

#include <algorithm>

namespace quorin
{

namespace
{

// The bits from 1 to 256 give nine plans a bit of their own; 512 is handed out once all nine are
// taken.
constexpr unsigned LastPlanBit = 256;
constexpr unsigned OverflowPlanBit = 512;

// The plan word of an element of an item; null for the recap tables (they
// have none) and an element out of range.
int* PlanWord(SurveyDocument& doc, int item, int element)
{
    QuestionnaireDescription& d = doc.questionnaire;
    const auto at = static_cast<std::size_t>(element);
    // Tested before the converted index is used, since a negative element becomes a very large
    // one.
    if (element < 0)
        return nullptr;
    switch (item)
    {
    case PlanFlatTables: return element < doc.QuestionCount() ? &doc.Question(element).Plan : nullptr;
    case PlanCrossTables: return at < d.crossTables.size() ? &d.crossTables[at].Plan : nullptr;
    case PlanGroupTables: return at < d.groups.size() ? &d.groups[at].Plan : nullptr;
    case PlanRecapTables: return nullptr;
    // All remaining items share the one list of analyses, so the same analysis answers with the
    // same word under each of them; its kind tells which item it belongs to.
    default: return at < d.analyses.size() ? &d.analyses[at].Plan : nullptr;
    }
}

void ShowPlanMessage(int textId, const char* french)
{
    // Static, so that the pointer handed to the message stays valid after this function returns,
    // until the next plan message.
    static std::string text;
    text = FrenchText(french);
    ShowShellMessage(textId, text.c_str(), {}, MessageIcon::Warning);
}

} // namespace

unsigned AllocatePlanBit(const std::vector<PlanRecord>& plans)
{
    // The lowest free bit wins, so bits of deleted plans are used again: with plans on 1 and 4,
    // the next one gets 2.
    for (unsigned bit = 1; bit <= LastPlanBit; bit <<= 1)
        if (std::none_of(plans.begin(), plans.end(),
                         [bit](const PlanRecord& p) { return static_cast<unsigned>(p.NumPlan) == bit; }))
            return bit;
    return OverflowPlanBit;
}

PlanRecord InitPlanRecord(int flags, bool hasCrossTables)
{
    PlanRecord plan;
    for (SubPlanRecord& item : plan.subPlans)
    {
        item = SubPlanRecord{};
        ItemTable(item) = 1;
    }
    plan.Observations = 0;
    // One flag bit for each item: 1 recap, 2 flat, 4 cross, 8 group tables. The flags 7 of a new
    // plan thus leave the group tables off, and the cross tables also need at least one to exist.
    ItemEnabled(plan.subPlans[PlanRecapTables]) = (flags & 1) ? 1 : 0;
    ItemEnabled(plan.subPlans[PlanFlatTables]) = (flags & 2) ? 1 : 0;
    ItemEnabled(plan.subPlans[PlanGroupTables]) = (flags & 8) ? 1 : 0;
    ItemEnabled(plan.subPlans[PlanCrossTables]) = (flags & 4) && hasCrossTables ? 1 : 0;
    return plan;
}

int NewAnalysisPlan(SurveyDocument& doc, const std::string& name)
{
    std::vector<PlanRecord>& plans = doc.questionnaire.plans;
    if (static_cast<int>(plans.size()) >= MaxPlans)
    {
        ShowPlanMessage(13386, "Le nombre maximum de plans est atteint");
        return -1;
    }
    PlanRecord plan = InitPlanRecord(7, !doc.questionnaire.crossTables.empty());
    plan.NumPlan = static_cast<int>(AllocatePlanBit(plans));
    std::string shown = name;
    if (shown.empty())
    {
        shown = TranslateScreenText(FrenchText("Plan n° #"));
        // The arguments are shared by all messages, so old ones are cleared first. The number
        // shown is the plan's place in the list, not its bit.
        ClearMessageArguments();
        MessageArguments()[0] = std::to_string(plans.size() + 1);
        FillPlaceholders(shown);
    }
    plan.NomPlan.Set(shown.c_str());
    plans.push_back(plan);
    return static_cast<int>(plans.size()) - 1;
}

bool DeleteAnalysisPlan(SurveyDocument& doc, int index)
{
    std::vector<PlanRecord>& plans = doc.questionnaire.plans;
    // The last remaining plan cannot be deleted.
    if (plans.size() <= 1 || index < 0 || index >= static_cast<int>(plans.size()))
        return false;
    // The bit is read and cleared from the elements before the record goes. Left behind, it would
    // make these elements members of the next plan to be given the same bit. Clearing a shared
    // analysis word several times does no harm.
    const int bit = plans[static_cast<std::size_t>(index)].NumPlan;
    for (int item = 0; item < PlanItemKinds; ++item)
        for (int e = 0; e < PlanElementCount(doc, item); ++e)
            if (int* word = PlanWord(doc, item, e))
                *word &= ~bit;
    plans.erase(plans.begin() + index);
    return true;
}

bool IsPlanEligibleQuestion(const SurveyDocument& doc, int q)
{
    return IsValidQuestionIndex(doc, q) && !IsTextQuestion(doc, q) && !IsDateQuestion(doc, q) &&
           (IsClosedQuestion(doc, q) || IsNumericQuestion(doc, q));
}

int PlanElementCount(const SurveyDocument& doc, int item)
{
    const QuestionnaireDescription& d = doc.questionnaire;
    switch (item)
    {
    case PlanFlatTables: return doc.QuestionCount();
    case PlanCrossTables: return static_cast<int>(d.crossTables.size());
    case PlanGroupTables: return static_cast<int>(d.groups.size());
    // The recap tables are the survey's question-type lists.
    case PlanRecapTables:
    {
        SummaryTypeLists* lists = Service<SummaryTypeLists>::Find();
        return lists != nullptr ? static_cast<int>(lists->TypeLists(doc).size()) : 0;
    }
    default: return item > 0 && item < PlanItemKinds ? static_cast<int>(d.analyses.size()) : 0;
    }
}

bool IsItemListedKind(int item, int kind)
{
    switch (item)
    {
    // The crossed means and the tables of numbers give nothing in a run.
    case PlanCrossedMeans: return kind == 3;
    // Narrower than IsItemAnalysisKind, which also takes kinds such as 12 and 15 for this item.
    case PlanMultivariate: return kind >= 8 && kind <= 11;
    default: return IsItemAnalysisKind(item, kind);
    }
}

bool IsItemAnalysisKind(int item, int kind)
{
    switch (item)
    {
    case PlanCrossedMeans: return kind == 3;
    case PlanCharacteristics: return kind == 7;
    case PlanMultipleTables: return kind == 4 || kind == 5 || kind == 6 || kind == 12 || kind == 13 || kind == 14;
    case PlanMultivariate:
        switch (kind)
        {
        case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 13: case 14: case 18: case 19: case 20: case 21:
            return false;
        default: return kind >= 0;
        }
    case PlanStructuredLists: return kind == 18;
    default: return false;
    }
}

bool IsInPlan(const SurveyDocument& doc, const PlanRecord& plan, int item, int element)
{
    // An item switched off hides its elements without clearing their bits, so they are members
    // again when it is switched back on. The recap tables answer false here; CountPlanElements
    // handles them apart.
    if (item < 0 || item >= PlanItemKinds || item == PlanRecapTables || !plan.subPlans[static_cast<std::size_t>(item)].Dedans)
        return false;
    const int* word = PlanWord(const_cast<SurveyDocument&>(doc), item, element);
    return word != nullptr && (static_cast<unsigned>(*word) & static_cast<unsigned>(plan.NumPlan)) != 0;
}

void SetPlanMembership(SurveyDocument& doc, const PlanRecord& plan, int item, int element, bool on)
{
    // Only this plan's bit changes: with bit 2, a word of 5 becomes 7 when on, and 7 becomes 5
    // when off. Elements without a word are ignored.
    if (int* word = PlanWord(doc, item, element))
        *word = on ? (*word | plan.NumPlan) : (*word & ~plan.NumPlan);
}

int PlanPassCount(const SurveyDocument& doc, const PlanRecord& plan)
{
    // One pass per stratum and one more: three strata make four passes. With -2 there is one pass
    // per modality of the variable, and a variable that is not closed gives 0, which brings the
    // plan's total to 0.
    if (plan.Observations == -1)
        return static_cast<int>(doc.selection.strata.size()) + 1;
    if (plan.Observations == -2)
        return IsClosedQuestion(doc, plan.Variable) ? doc.Question(plan.Variable).NbModalites : 0;
    return 1;
}

PlanCounts CountPlanElements(const SurveyDocument& doc, const PlanRecord& plan)
{
    PlanCounts counts;
    const QuestionnaireDescription& d = doc.questionnaire;
    for (int item = 0; item < PlanItemKinds; ++item)
    {
        if (!plan.subPlans[static_cast<std::size_t>(item)].Dedans)
            continue;
        // Recap tables count whole. Elsewhere the plan's bit is needed, flat tables also need an
        // eligible question, and items from PlanMultipleTables on also check the analysis kind, so
        // this test depends on the order of the item constants.
        int n = 0;
        if (item == PlanRecapTables)
            n = PlanElementCount(doc, item);
        else
            for (int e = 0; e < PlanElementCount(doc, item); ++e)
                if (IsInPlan(doc, plan, item, e) &&
                    (item != PlanFlatTables || IsPlanEligibleQuestion(doc, e)) &&
                    (item < PlanMultipleTables || IsItemListedKind(item, d.analyses[static_cast<std::size_t>(e)].Type)))
                    ++n;
        counts.items[static_cast<std::size_t>(item)] = n;
        counts.total += n;
    }
    // Only the total includes the passes; the counts by item are for one pass. Five flat and two
    // cross tables over four passes give a total of 28.
    counts.total *= PlanPassCount(doc, plan);
    return counts;
}

std::string PlanSummaryText(int total)
{
    std::string text = TranslateScreenText(FrenchText("Ce plan comporte # analyse(s)."));
    ClearMessageArguments();
    MessageArguments()[0] = std::to_string(total);
    FillPlaceholders(text);
    return text + "\r\n";
}

bool AcceptPlanSize(int total)
{
    // A total equal to the limit is still accepted.
    if (total <= MostPlanElements)
        return true;
    ShowPlanMessage(10423, "Le plan comporte trop d'analyses. Procéder par étapes.");
    return false;
}

} // namespace quorin
