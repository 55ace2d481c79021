/*
 * Sorts the questions by type into closed, numeric and text groups for the analyses, splitting a
 * kind that is too large for one record. BuildTypeGroups refills the one shared table behind
 * TypeGroups(). Apart from that, a single shared copy of the document's groups and question
 * attributes is kept between SaveGroupsForEdit and RestoreGroupsAfterEdit, so that an edit can be
 * undone.
 */
#include "analysis/design/model/TypeGroups.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <optional>

namespace quorin
{

namespace
{

// The attributes are held by question position, so the questions must keep their order between
// saving and restoring.
struct GroupEditCopy
{
    std::vector<grouperec> groups;
    std::vector<int> attributes;
};

// An empty optional means that no edit is under way, which differs from a saved copy of an empty
// group table.
std::optional<GroupEditCopy>& EditCopy()
{
    static std::optional<GroupEditCopy> copy;
    return copy;
}

bool IsClosed(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

std::vector<int> QuestionsOfKind(const SurveyDocument& doc, const TypeGroupSettings& settings, int kind)
{
    std::vector<int> questions;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord& r = doc.Question(q);
        if (settings.skipHidden && r.Cachee != 0)
            continue;
        // The kinds overlap: type 5 is both closed and numeric, and closedAsNumeric adds types 1,
        // 2 and 3 to the numeric ones. A kind that is neither closed nor numeric is treated as
        // text.
        const bool member = kind == ClosedTypeGroup    ? IsClosed(r.Type)
                            : kind == NumericTypeGroup ? r.Type == 4 || r.Type == 5 || (settings.closedAsNumeric && IsClosed(r.Type))
                                                       : r.Type == 6;
        if (member)
            questions.push_back(q);
    }
    return questions;
}

const char* KindName(int kind)
{
    return kind == ClosedTypeGroup ? "Questions fermées" : kind == NumericTypeGroup ? "Questions numériques" : "Questions textes";
}

} // namespace

std::vector<grouperec>& TypeGroups()
{
    static std::vector<grouperec> groups;
    return groups;
}

void BuildTypeGroups(const SurveyDocument& doc, const TypeGroupSettings& settings)
{
    std::vector<grouperec>& table = TypeGroups();
    table.clear();
    for (const int kind : {ClosedTypeGroup, NumericTypeGroup, TextTypeGroup})
    {
        const std::vector<int> questions = QuestionsOfKind(doc, settings, kind);
        // Rounds up: 300 questions at 255 a group give 299 / 255 + 1 = 2 groups, of 255 and 45
        // members. The test for empty is needed because size() - 1 would wrap around on zero.
        const std::size_t groups = questions.empty() ? 0 : (questions.size() - 1) / MaxGroupMembers + 1;
        for (std::size_t g = 0; g < groups; g++)
        {
            grouperec group;
            ClearTypeGroup(group);
            group.Type = kind;
            const std::size_t first = g * MaxGroupMembers;
            const std::size_t end = std::min(questions.size(), first + MaxGroupMembers);
            for (std::size_t k = first; k < end; k++)
                group.Criteres[k - first] = questions[k];
            group.NbCriteres = static_cast<int>(end - first);
            std::string name = FrenchText(KindName(kind));
            // The range shows question numbers counted from 1 in the whole questionnaire, not
            // positions within the kind, so it can span questions of other types.
            if (groups > 1)
                name += " (" + std::to_string(questions[first] + 1) + "-" + std::to_string(questions[end - 1] + 1) + ")";
            group.Nom.Set(name.c_str());
            group.Libelle.Set(name.c_str());
            table.push_back(std::move(group));
        }
    }
}

void CopyQuestionGroup(const grouperec& source, grouperec& target)
{
    // The record's texts are values: assigning gives the target its own.
    target = source;
}

void FreeGroupTable(std::vector<grouperec>& table) { table.clear(); }

void ClearTypeGroup(grouperec& group)
{
    group.Nom.Clear();
    group.Libelle.Clear();
    group.NbCriteres = 0;
    group.Type = 0;
    group.Criteres.fill(-1);
}

void SaveGroupsForEdit(const SurveyDocument& doc)
{
    // The first copy wins: a second save during the same edit must not replace the original state
    // with a half-edited one.
    if (EditCopy())
        return;
    GroupEditCopy copy;
    copy.groups = doc.questionnaire.groups;
    for (const auto& q : doc.questions)
        copy.attributes.push_back(q->Attributs);
    EditCopy() = std::move(copy);
}

void RestoreGroupsAfterEdit(SurveyDocument& doc, bool restore)
{
    std::optional<GroupEditCopy>& copy = EditCopy();
    if (!copy)
        return;
    if (restore)
    {
        // Bounded by both sizes, so questions added since the save keep their own attributes.
        for (std::size_t q = 0; q < doc.questions.size() && q < copy->attributes.size(); q++)
            doc.questions[q]->Attributs = copy->attributes[q];
        doc.questionnaire.groups = std::move(copy->groups);
    }
    copy.reset();
}

} // namespace quorin
