// Survey content put on a sheet: questions, question groups, questionnaire
// parts with their titles, objects from an XML text, and the child nodes of
// a segmentation-tree node.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/que/QuestionnaireRecords.h"
#include "objects/Object.h"
#include "objects/ObjectFactory.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/Title.h"
#include "sheets/SheetList.h"
#include "sheets/SheetView.h"
#include "sheets/groups/GroupCardServices.h"
#include "stats/StatisticRules.h"
#include "survey/Survey.h"

#include <algorithm>
#include <set>

namespace
{

// Bit of a question's Attributs that InsertionIsHidden tests; with skipHidden, a question carrying
// it gets no object.
constexpr int InsertedHiddenFlag = 0x8000;
// Numbers handed to Object::SetProperty: 17 and 18 go to titles in InsertionAddTitle, 14 to 16 to
// tree nodes in SetNodeChildren.
constexpr int InsertedTitleShowsLabel = 17;
constexpr int InsertedTitleShowsInstruction = 18;
constexpr int InsertedNodeActive = 14;
constexpr int InsertedNodeName = 15;
constexpr int InsertedNodeExpression = 16;

bool InsertionIsHidden(const Question& question)
{
    return (question.GetRecord().Attributs & InsertedHiddenFlag) != 0;
}

// The statistic rules of the sheet's default-style variable card; plain rules without one.
StatisticRules InsertionCardRules(const Sheet& sheet)
{
    // The cast gives null both for a missing default object and for one of another class, so
    // either case falls back to default-made rules.
    const auto* style = dynamic_cast<const VariableObject*>(sheet.GetDefaultObject(KindVariableCard));
    return style ? style->rules : StatisticRules();
}

// The group's questions in its order; positions outside the survey are passed over.
std::vector<Question*> InsertionGroupMembers(const Survey& survey, const grouperec& group)
{
    std::vector<Question*> members;
    // NbCriteres comes from the record, so it is bounded before it is used as an index: -1 reads
    // nothing, and a count above MaxGroupMembers reads MaxGroupMembers entries.
    const int count = std::clamp(group.NbCriteres, 0, MaxGroupMembers);
    for (int i = 0; i < count; ++i)
    {
        const int place = group.Criteres[static_cast<std::size_t>(i)];
        if (place >= 0 && place < survey.GetQuestionCount())
            members.push_back(survey.GetQuestion(place));
    }
    return members;
}

// The question at which the part starts; null after the last question.
const Question* InsertionPartQuestion(const Survey* survey, const titrerec& part)
{
    // A part may start at a place equal to the question count, which means after the last
    // question. That place, a negative one and a missing survey all give null.
    if (!survey || part.Premiere < 0 || part.Premiere >= survey->GetQuestionCount())
        return nullptr;
    return survey->GetQuestion(part.Premiere);
}

// A null question, as for a part at the end, gives an empty name, which the title object then
// receives.
String InsertionQuestionName(const Question* question)
{
    return question ? question->GetName() : String();
}

// A new input object, added selected, holding the named questions; null in a program without input objects.
Object* InsertionAddInput(Sheet& sheet, const Strings& names)
{
    std::unique_ptr<Object> made = MakeObject(KindEntry, &sheet);
    if (!made)
        return nullptr;
    Object* input = sheet.AddObject(std::move(made), true, false);
    // When AsInput finds no input interface the object stays on the sheet without questions and is
    // still returned.
    if (SheetInput* questions = Service<SheetObjectRoles>::Get().AsInput(*input))
        for (int i = 0; i < names.GetCount(); ++i)
            questions->AddQuestionName(names.GetAt(i));
    return input;
}

// A group card (made as by grouping), added selected, holding the named questions under an empty title.
Object* InsertionAddGroupCard(Sheet& sheet, const Strings& names)
{
    GroupCardServices& groups = Service<GroupCardServices>::Get();
    Object* group = sheet.AddObject(groups.MakeGroupCard(sheet, 1), true, false);
    const StatisticRules rules = InsertionCardRules(sheet);
    for (int i = 0; i < names.GetCount(); ++i)
        groups.AddQuestion(*group, names.GetAt(i), rules);
    // AddObject has already cleared the title; it is cleared again once the questions are in, so
    // the card ends untitled whatever AddQuestion did.
    group->SetTitle(String());
    return group;
}

// One gathering of questions as one object of the sheet's kind.
void InsertionAddGathering(Sheet& sheet, const Strings& names)
{
    // A form gets its input object even for an empty list. Elsewhere no name adds nothing, one
    // name makes a variable card, and two or more make a group card.
    if (sheet.IsForm())
        (void)InsertionAddInput(sheet, names);
    else if (names.GetCount() == 1)
        (void)sheet.AddObject(std::make_unique<VariableObject>(&sheet, names.GetAt(0)), true, false);
    else if (names.GetCount() > 1)
        (void)InsertionAddGroupCard(sheet, names);
}

// The part's title, added selected; markUnprinted shows a part without
// printed title by its instruction only.
Object* InsertionAddTitle(Sheet& sheet, const titrerec& part, const String& questionName, int index,
                          bool markUnprinted)
{
    Object* title = sheet.AddObject(std::make_unique<TitleObject>(&sheet, part.Id, questionName, index), true, false);
    // Only a part with its hidden mark set is changed here; other titles keep the display settings
    // they were created with.
    if (markUnprinted && part.hidden != 0)
    {
        title->SetProperty(InsertedTitleShowsLabel, Variant(0));
        title->SetProperty(InsertedTitleShowsInstruction, Variant(1));
    }
    return title;
}

// The name of the first element of an XML text; empty when the text is not XML.
String InsertionFirstElement(const String& xml)
{
    BufferInputStream input(xml);
    XMLPropertyReader reader(input);
    if (reader.ReadDeclaration() == 0)
        return String();
    // Nodes without a start name are passed over until the first element is met; the caller
    // chooses by that name whether the text needs a wrapper.
    while (reader.ReadNode())
        if (!reader.GetStartName().IsEmpty())
            return reader.GetStartName();
    return String();
}

// The joined category texts serve as a comparison key: InsertionGather treats two questions as
// alike when these strings are equal.
String InsertionCategoryText(const Question& question)
{
    return JoinStrings(question.GetModalities());
}

// Takes out of the work list the questions gathered with q and appends their names.
void InsertionGather(const Sheet& sheet, const Survey& survey, const Question& q, std::vector<Question*>& work,
                     bool skipHidden, Strings& names)
{
    // The caller has already removed q from the work list and put its name in names, so only the
    // remaining members are looked for here. They are appended in work list order, not in the
    // group's own order.
    if (const grouperec* group = survey.FindGroupOfQuestion(&q, false))
    {
        auto same = [&](Question* other) { return survey.FindGroupOfQuestion(other, false) == group; };
        for (Question* other : work)
            if (same(other) && !(skipHidden && InsertionIsHidden(*other)))
                names.AddString(other->GetName());
        // Hidden members are erased as well, although the loop above left them unnamed; otherwise
        // they would come round again as starting questions.
        work.erase(std::remove_if(work.begin(), work.end(), same), work.end());
        return;
    }
    // Without a group, gathering by equal categories applies only outside forms, to closed
    // questions, and in a survey that defines no groups whatever.
    if (sheet.IsForm() || (q.GetType() & ClosedTypes) == 0 || !survey.GetHeader().groups.empty())
        return;
    const String categories = InsertionCategoryText(q);
    // Only an unbroken run at the front is taken. If q has the categories yes/no and the list goes
    // on with yes/no, yes/no, a numeric question, yes/no, the first two join q and the last one
    // waits for its own turn.
    while (!work.empty() && InsertionCategoryText(*work.front()).Equals(categories, false))
    {
        Question* next = work.front();
        // The question leaves the list before the hidden test, so a hidden one is used up without
        // ending the run.
        work.erase(work.begin());
        if (!(skipHidden && InsertionIsHidden(*next)))
            names.AddString(next->GetName());
    }
}

} // namespace

// Takes ownership of the object, attaches it to the sheet and returns a plain pointer to it. The
// title is emptied for each object added, so a caller wanting one must set it afterwards.
Object* Sheet::AddObject(std::unique_ptr<Object> object, bool select, bool place)
{
    Object* added = AttachNew(std::move(object), select);
    added->SetTitle(String());
    // Without place there is no recalculation and no position search. Callers adding many objects
    // pass false and recalculate once after their loop, as AddQuestions and InsertSurveyItems do.
    if (place)
    {
        (void)Recalculate(true);
        // The sheet is recalculated before a place is sought, and the view is scrolled last
        // because it needs the rectangle the object has after placing.
        PlaceOneBestFit(1, 0, added, nullptr);
        if (view)
            view->BringIntoView(added->rect);
    }
    return added;
}

// Does not recalculate the sheet or touch the existing selection; AddObjects and InsertSurveyItems
// do both around their calls.
Object* Sheet::AddQuestionObject(const Question& question)
{
    Strings names;
    names.AddString(question.GetName());
    if (IsForm())
        return InsertionAddInput(*this, names);
    return AddObject(std::make_unique<VariableObject>(this, question.GetName()), true, false);
}

// Makes one object per question without gathering; null entries are skipped. As the old selection
// is cleared first and each object is added selected, the new objects end up as the selection.
bool Sheet::AddObjects(const std::vector<Question*>& questions, bool skipHidden)
{
    DeselectAll();
    for (const Question* question : questions)
        if (question && !(skipHidden && InsertionIsHidden(*question)))
            (void)AddQuestionObject(*question);
    return Recalculate(true);
}

// Works through a copy of the list without its null entries. Each round takes the front question,
// adds the titles of parts starting there, lets InsertionGather pull further questions out, and
// makes one object of the names collected.
void Sheet::AddQuestions(const std::vector<Question*>& questions, bool gather, bool addTitles, bool skipHidden)
{
    DeselectAll();
    // Shared by all the AddPartTitles calls of this run, so that a part gets one title only.
    std::vector<const titrerec*> added;
    std::vector<Question*> work;
    for (Question* question : questions)
        if (question)
            work.push_back(question);
    while (!work.empty())
    {
        Question* q = work.front();
        // Removed before gathering, since InsertionGather would otherwise find q in the list and
        // name it twice.
        work.erase(work.begin());
        // Titles are added ahead of the question's object, and ahead of the hidden test, so a
        // hidden question still brings the titles of its parts.
        if (addTitles)
            AddPartTitles(q, added);
        if (skipHidden && InsertionIsHidden(*q))
            continue;
        Strings names;
        names.AddString(q->GetName());
        if (gather && survey)
            InsertionGather(*this, *survey, *q, work, skipHidden, names);
        InsertionAddGathering(*this, names);
    }
    // A null question asks for the parts that stand after the last question.
    if (addTitles)
        AddPartTitles(nullptr, added);
    (void)Recalculate(true);
}

void Sheet::AddPartTitles(const Question* question, std::vector<const titrerec*>& added)
{
    if (!survey)
        return;
    const std::vector<const titrerec*> parts = survey->GetPartsAt(question, true);
    // The index i given to the title is the part's position among the parts at this question, and
    // it counts the skipped ones too.
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const titrerec* part = parts[i];
        // A part without printed title is left out on sheets that are not forms; on a form it is
        // added and shows its instruction only.
        if (std::find(added.begin(), added.end(), part) != added.end() || (!IsForm() && part->hidden != 0))
            continue;
        (void)InsertionAddTitle(*this, *part, InsertionQuestionName(question), static_cast<int>(i), true);
        added.push_back(part);
    }
}

// Unlike InsertionAddGathering, this makes a group card even for a single member, and hidden
// members are included. Without a survey the object is made with no questions.
Object* Sheet::AddQuestionGroup(const grouperec& group)
{
    Strings names;
    if (survey)
        for (const Question* member : InsertionGroupMembers(*survey, group))
            names.AddString(member->GetName());
    if (IsForm())
        return InsertionAddInput(*this, names);
    return InsertionAddGroupCard(*this, names);
}

// The list must hold no null, as each entry is dereferenced; SheetList::AddGroupObject filters
// them out first. The caller also has to recalculate the sheet.
void Sheet::AddQuestionsAsOneObject(const std::vector<Question*>& questions)
{
    DeselectAll();
    Strings names;
    for (const Question* question : questions)
        names.AddString(question->GetName());
    InsertionAddGathering(*this, names);
}

// Places parts, then groups, then single questions, and the two sets keep content from appearing
// twice. With a group of Q1 and Q2, a part starting at Q1 and the questions Q2 and Q3, withContent
// gives the title, the group and then Q3 alone.
void Sheet::InsertSurveyItems(const std::vector<const titrerec*>& parts, const std::vector<const grouperec*>& groups,
                              const std::vector<Question*>& questions, bool withContent)
{
    DeselectAll();
    std::set<const grouperec*> placedGroups;
    std::set<const Question*> placedQuestions;
    // Records the members as placed along with the group, so that none of them is added again as a
    // single question.
    auto placeGroup = [&](const grouperec& group) {
        (void)AddQuestionGroup(group);
        placedGroups.insert(&group);
        if (survey)
            for (const Question* member : InsertionGroupMembers(*survey, group))
                placedQuestions.insert(member);
    };
    auto placeQuestion = [&](const Question& question) {
        // insert reports false in second when the question was already in the set, which makes a
        // repeated question do nothing.
        if (placedQuestions.insert(&question).second)
            (void)AddQuestionObject(question);
    };
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const titrerec& part = *parts[i];
        const Question* first = InsertionPartQuestion(survey, part);
        (void)InsertionAddTitle(*this, part, InsertionQuestionName(first), static_cast<int>(i), true);
        if (!withContent || !first)
            continue;
        const grouperec* group = survey->FindGroupOfQuestion(first, false);
        // When the group is already on the sheet, the other branch finds its first question among
        // the placed members and adds nothing.
        if (group && placedGroups.count(group) == 0)
            placeGroup(*group);
        else
            placeQuestion(*first);
    }
    for (const grouperec* group : groups)
        if (group && placedGroups.count(group) == 0)
            placeGroup(*group);
    for (const Question* question : questions)
        if (question)
            placeQuestion(*question);
    (void)Recalculate(true);
}

bool Sheet::InsertPartTitles(const std::vector<const titrerec*>& parts, bool withQuestions, bool gather)
{
    if (withQuestions)
    {
        std::vector<Question*> starting;
        // Walking the survey rather than the parts gives the questions in survey order, and each
        // once even if several parts start at it.
        for (int place = 0; survey && place < survey->GetQuestionCount(); ++place)
            if (std::any_of(parts.begin(), parts.end(), [&](const titrerec* part) { return part->Premiere == place; }))
                starting.push_back(survey->GetQuestion(place));
        if (starting.empty())
        {
            (void)Recalculate(true);
            return false;
        }
        AddQuestions(starting, gather, true, false);
        return true;
    }
    DeselectAll();
    // Titles alone are added in the order given, all with index 0, and parts without printed title
    // are not marked as such.
    for (const titrerec* part : parts)
        (void)InsertionAddTitle(*this, *part, InsertionQuestionName(InsertionPartQuestion(survey, *part)), 0, false);
    (void)Recalculate(true);
    return !parts.empty();
}

// Matches the node's children to the profiles by position: existing children are rewritten,
// missing ones made and surplus ones removed. With three children and two profiles the first two
// are rewritten and the third goes; with one child and three profiles two are made.
void Sheet::SetNodeChildren(Object& node, const std::vector<const Profile*>& profiles)
{
    DeselectAll();
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    GroupCardServices& groups = Service<GroupCardServices>::Get();
    for (std::size_t i = 0; i < profiles.size(); ++i)
    {
        // Read again in each round, because the previous round may have added a child.
        const std::vector<Object*> children = roles.GetChildNodes(node);
        Object* child = nullptr;
        if (children.size() < i + 1)
        {
            std::unique_ptr<Object> made = groups.MakeNode(*this, &node);
            if (!made)
                return; // a program without segmentation trees
            child = AddObject(std::move(made), true, false);
        }
        else
        {
            child = children[i];
            child->SetSelected(true);
        }
        // The parent's style is copied before the properties are set, so the copy cannot overwrite
        // the child's own name and expression.
        child->CopyStyle(node);
        child->SetProperty(InsertedNodeActive, Variant(1));
        child->SetProperty(InsertedNodeName, Variant(profiles[i]->GetDisplayName(survey, nullptr)));
        child->SetProperty(InsertedNodeExpression, Variant(profiles[i]->expression));
    }
    // A fresh list that includes the children just made; the removal walks this local vector, not
    // the sheet's own object list.
    const std::vector<Object*> children = roles.GetChildNodes(node);
    for (std::size_t i = profiles.size(); i < children.size(); ++i)
        RemoveObject(children[i]);
}

void Sheet::AddObjectsXML(const String& xml)
{
    const String first = InsertionFirstElement(xml);
    if (first.IsEmpty())
        return;
    // These elements already enclose their objects, so the text is pasted unchanged.
    if (first.Equals("view", false) || first.Equals("form", false) || first.Equals("style", false))
    {
        PasteObjects(xml, true);
        return;
    }
    // Loose elements are read as the objects of a sheet element around them.
    const int declarationEnd = xml.FindText("?>") + 2;
    // The wrapper has to come after the declaration, which must stay first in an XML text: <?xml
    // ...?><a/><b/> becomes <?xml ...?><view><a/><b/></view>.
    PasteObjects(xml.Left(declarationEnd) + "<view>" + xml.MidToEnd(declarationEnd) + "</view>", true);
}

void SheetList::AddObjects(Sheet& sheet, const std::vector<Question*>& questions)
{
    (void)sheet.AddObjects(questions, false);
}

// Passes grouping on as gather, without part titles and with hidden questions included.
void SheetList::AddQuestions(Sheet& sheet, const std::vector<Question*>& questions, bool grouping)
{
    sheet.AddQuestions(questions, grouping, false, false);
}

void SheetList::AddObjectsXML(Sheet& sheet, const String& xml)
{
    sheet.AddObjectsXML(xml);
}
