// What a form answers about its objects during data entry: the input object
// of a question, the checks of a page and of the constraints, the random
// draw of questions, the button a posted form names, the profiles in use.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "objects/results/ProfileObject.h"
#include "script/samples/SampleConditions.h"
#include "script/samples/ScriptSample.h"
#include "sheets/SheetServices.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr unsigned FormButtonKinds = KindShape | KindTextBox | KindMedia;
constexpr unsigned UsedProfileKinds = 3835;
constexpr unsigned OwnProfileKinds = KindVariableCard | KindTreeNode | KindGroupCard | KindCompoundTable |
                                     KindCharacteristics | KindExternal;
// Entries already in the caller's list count towards this limit.
constexpr std::size_t MostUsedProfiles = 50;
// Bounds the search for an undrawn question, which could otherwise go on without end when nearly
// all are drawn.
constexpr int MostRandomDraws = 100000;

SheetInput* FormCheckInput(Object& object)
{
    if (object.GetKind() != KindEntry)
        return nullptr;
    return Service<SheetObjectRoles>::Get().AsInput(object);
}

// The draws of the random rotation: s = s x 214013 + 2531011, bits 16 to 30.
class FormCheckRandom
{
public:
    // The whole sequence follows from the seed, so equal seeds repeat equal draws.
    explicit FormCheckRandom(std::uint32_t seed) : state(seed) {}
    int Next()
    {
        // Relies on unsigned 32-bit wrap-around. Seed 0 gives state 2531011 and the draw 38; seed
        // 1 gives 2745024 and 41. Draws lie between 0 and 32767.
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }

private:
    std::uint32_t state;
};

// Ties the draw to the record's key sum, so a record gets the same questions as long as that sum
// stays the same. Without a survey or a valid record the observation number itself is the seed.
std::uint32_t FormCheckSeed(const Survey* survey, int observation)
{
    if (!survey || !survey->IsValidRecord(observation))
        return static_cast<std::uint32_t>(observation);
    return static_cast<std::uint32_t>(survey->GetKeySum(observation));
}

Question* DrawUndrawn(FormCheckRandom& random, const Questions& list, std::vector<const Question*>& drawn)
{
    const auto undrawn = [&drawn](const Question* q) { return std::find(drawn.begin(), drawn.end(), q) == drawn.end(); };
    // Also true for an empty list, which keeps the remainder by the count below from dividing by
    // zero.
    if (std::none_of(list.begin(), list.end(), undrawn))
        return nullptr;
    for (int i = 0; i < MostRandomDraws; ++i)
    {
        // A draw of 41 on a list of 3 picks index 2. A question already drawn is passed over and
        // the generator moves on, which shifts the draws that follow.
        Question* candidate = list.GetAt(random.Next() % list.GetCount());
        if (undrawn(candidate))
            return candidate;
    }
    // Reached only when every try failed; the check at the top guarantees that an undrawn question
    // exists.
    return *std::find_if(list.begin(), list.end(), undrawn);
}
} // namespace

// Goes from the front and accepts only an input that can be answered for this observation, so the
// checks below never put the focus on a locked or hidden one. Null means that the question has no
// such input.
Object* Sheet::FindInputFor(const Question& question, int observation) const
{
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        Object& object = **it;
        if (object.mask || !object.UsesQuestion(question))
            continue;
        SheetInput* input = FormCheckInput(object);
        if (input && !input->IsLocked() && input->HasEntryControl() && !object.IsEmpty() &&
            object.IsVisibleFor(observation))
            return &object;
    }
    return nullptr;
}

// An expression describes the forbidden case: a sample that accepts the observation means the
// constraint is broken. The loop ends at the first one that yields a message. The focus pointer
// may be null; otherwise it gets the first input found for the questions named, or stays null.
bool Sheet::CheckConstraints(int observation, Object** focus, String& message)
{
    message.Clear();
    if (focus)
        *focus = nullptr;
    for (int i = 0; survey && i < constraints.GetCount() && message.IsEmpty(); ++i)
    {
        const Profile& constraint = *constraints.GetAt(i);
        ScriptSample sample(*survey, statistics, constraint.expression, -1);
        if (!sample.Accepts(observation))
            continue;
        message = constraint.Describe(constraint.expression, survey, study ? study->translation : nullptr, false);
        if (!focus)
            continue;
        Questions questions;
        sample.GetQuestions(questions);
        for (int q = 0; q < questions.GetCount() && !*focus; ++q)
            *focus = FindInputFor(*questions.GetAt(q), observation);
    }
    // Runs only when no message was set, so a rejected record does not reach this step. Without a
    // survey the loop is skipped and it runs as well.
    if (message.IsEmpty())
        ClearHiddenQuestions(observation);
    return message.IsEmpty();
}

// Runs the inputs' own checks first, in questionnaire order, and stops at the first failure.
// Constraints are looked at only when all inputs of the page pass.
bool Sheet::CheckPage(int observation, int page, Object*& focus, String& message)
{
    message.Clear();
    focus = nullptr;
    ObjectList inputs;
    CollectPageObjects(KindEntry, false, page, inputs);
    SortQuestionnaireOrder(inputs, false);
    for (Object* object : inputs)
        if (SheetInput* input = FormCheckInput(*object); input && !input->CheckEntryAnswers(observation, message))
        {
            focus = object;
            return false;
        }
    // Drops any text that a passing input may have left, since the result is read from the
    // message.
    message.Clear();
    for (int i = 0; survey && i < constraints.GetCount() && !focus; ++i)
    {
        const Profile& constraint = *constraints.GetAt(i);
        ScriptSample sample(*survey, statistics, constraint.expression, -1);
        if (!sample.Accepts(observation))
            continue;
        Questions questions;
        sample.GetQuestions(questions);
        // A constraint is reported here only if one of its questions has an input on this page and
        // none on another page is still missing. If it names questions on pages 0 and 2, checking
        // page 0 stays silent while the one on page 2 is unanswered; checking page 2 reports it
        // once both are answered. Questions without a usable input are ignored.
        Object* onPage = nullptr;
        bool notReached = false;
        for (const Question* question : questions)
        {
            Object* input = FindInputFor(*question, observation);
            if (!input)
                continue;
            if (input->pageIndex == page)
                onPage = onPage ? onPage : input;
            else if (question->IsMissing(observation, false))
                notReached = true;
        }
        // Not reported before the respondent reached every question it names.
        if (onPage && !notReached)
        {
            focus = onPage;
            message = constraint.Describe(constraint.expression, survey, study ? study->translation : nullptr, false);
        }
    }
    if (!focus)
        message.Clear();
    return message.IsEmpty();
}

// Stores nothing: each call reseeds and replays the draws of all objects up to the target, so that
// no question is given twice. The result depends on the object order, and a new random input
// placed earlier can change every later draw.
Question* Sheet::DrawRandomQuestion(const Object& target, int observation) const
{
    if (!survey)
        return nullptr;
    FormCheckRandom random(FormCheckSeed(survey, observation));
    std::vector<const Question*> drawn;
    for (const auto& owned : objects)
    {
        Object& object = *owned;
        if (object.mask)
            continue;
        SheetInput* input = FormCheckInput(object);
        const String text = input ? input->GetRandomQuestionList() : String();
        Question* chosen = nullptr;
        if (!text.IsEmpty())
        {
            Questions list;
            ParseQuestionList(text, *survey, list);
            chosen = DrawUndrawn(random, list, drawn);
            if (chosen)
                drawn.push_back(chosen);
        }
        // Compared after the draw so that the target's own draw is included. A target that is a
        // mask or not in this sheet ends in null.
        if (&object == &target)
            return chosen;
    }
    return nullptr;
}

// Searches from the front and, unlike the question searches, also considers mask objects.
Object* Sheet::FindButtonByKey(const String& key) const
{
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (((*it)->GetKind() & FormButtonKinds) != 0 && (*it)->GetScriptKey().Equals(key, true))
            return it->get();
    return nullptr;
}

Object* Sheet::FindObjectUsingQuestion(unsigned kindMask, const Question& question) const
{
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (!(*it)->mask && (kindMask == 0 || ((*it)->GetKind() & kindMask) != 0) && (*it)->UsesQuestion(question))
            return it->get();
    return nullptr;
}

// The list receives pointers into the sheet's objects, valid only while those objects live.
void Sheet::GetUsedProfiles(std::vector<const Profile*>& list) const
{
    for (auto it = objects.rbegin(); it != objects.rend() && list.size() < MostUsedProfiles; ++it)
    {
        const Object& object = **it;
        if (object.mask || (object.GetKind() & UsedProfileKinds) == 0)
            continue;
        // The visibility profile is the default; the kinds with a profile of their own give that
        // one instead, and their visibility is not listed.
        const Profile* used = &object.visibility;
        if ((object.GetKind() & OwnProfileKinds) != 0)
        {
            const auto* owner = dynamic_cast<const ProfileObject*>(&object);
            if (!owner)
                continue;
            used = &owner->profile;
        }
        if (used->expression.IsEmpty())
            continue;
        const String name = used->GetDisplayName(survey, nullptr);
        // Duplicates are judged by display name, not by expression: of two profiles with the same
        // name, the one nearest the front stays.
        const bool listed = std::any_of(list.begin(), list.end(), [&](const Profile* p) {
            return p->GetDisplayName(survey, nullptr).Equals(name, true);
        });
        if (!listed)
            list.push_back(used);
    }
}
