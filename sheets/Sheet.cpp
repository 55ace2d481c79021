/*
 * Holds the objects of one sheet in an ordered list that owns them, together with the sheet's
 * settings and one default-style object per kind. Most queries and bulk changes go through
 * Matches, which filters by kind bits, selection and mask, and then act on a list of borrowed
 * pointers. What depends on a concrete kind, such as a relation's ends or a node's children, is
 * asked of Service<SheetObjectRoles>. Removing an object also removes its relations and child
 * nodes, so pointers collected earlier may no longer be valid afterwards. The rest passes question
 * changes on to the objects, clears hidden answers, looks for cycles among linked cards and
 * numbers the sheets of the study.
 */
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/time/DateTime.h"
#include "objects/Object.h"
#include "objects/ObjectFactory.h"
#include "objects/StudyObjects.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "survey/Survey.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{

// The slot of a default-style object; -1 for anything but one of the 13 kind bits.
int DefaultSlot(unsigned kind)
{
    // Kind 8 has only bit 3 set and gives slot 3. A mask of two kinds such as 3, or 0, has no
    // slot, and 8192 is refused below because its slot would be 13.
    if (!std::has_single_bit(kind))
        return -1;
    const int slot = std::countr_zero(kind);
    return slot < 13 ? slot : -1;
}

bool Contains(const ObjectList& list, const Object* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

void AddUnique(ObjectList& list, Object* object)
{
    if (!Contains(list, object))
        list.push_back(object);
}

} // namespace

Sheet::Sheet(Study* owner) : study(owner)
{
    identifier = MakeObjectId();
    // Without a study, the services pointer stays null, and objects attached later receive that
    // null pointer.
    if (study)
    {
        survey = study->GetSurvey();
        statistics = &study->statistics;
        studyServices = std::make_unique<StudyObjectServices>(*study);
    }
    // The settings get their values before the default objects are made, since MakeObject is
    // handed this sheet.
    Reset();
    // In the order shape, legend, title, variable, node, group, compound,
    // characteristics, relation, input, extern, media, OLE: the kind bits from 1 up.
    for (int slot = 0; slot < 13; ++slot)
        defaults[slot] = MakeObject(1u << slot, this);
}

Sheet::~Sheet()
{
    // The sheet's objects go first, through the normal removal, while the default objects and the
    // study services still exist.
    Reset();
    for (auto& object : defaults)
        object.reset();
}

void Sheet::Reset()
{
    // Each call erases at least the front object, and perhaps its relations and children too, so
    // the front is read afresh each time instead of walking the list with an iterator.
    while (!objects.empty())
        RemoveObject(objects.front().get());
    FitLanguageTexts(names);
    folder.Clear();
    commentary.Clear();
    styleName.Clear();
    paper = 9;
    width = 2100;
    height = 2970;
    orientation = 1;
    antiAliasing = false;
    margins = {};
    headerHeight = trailerHeight = 0;
    zoom[0] = -1;
    zoom[1] = 50;
    backgroundMode = 1;
    backgroundColour = 0xFFFFFF;
    backgroundImage = File();
    backgroundImageFlag = 0;
    toolbar = 0;
    progress = 1;
    placementMethod = 0;
    placementColumns = 3;
    placementSpacing[0] = placementSpacing[1] = 50;
    placementSize = 0;
    placementQuestionnaireOrder = true;
    placementRestartAtPart = true;
    organiseMode = 0;
    organiseStructuring = 3;
    organiseSpacing[0] = organiseSpacing[1] = 50;
    treeDirection = 0;
    colourVariablesBy = 0;
    showRelationCounts = false;
    colourTreesBy = 0;
    showDecomposition = false;
    colourRelationsBy = 0;
    relationWidthBySignificance = false;
    autoformat7 = autoformat8 = 1;
    tickMode = 2;
    browseFirst = 0;
    twoCharacterCodes = noReturnInTexts = false;
    enableRouting = enableChecks = true;
    afterSaving = 0;
    noGoingBack = false;
    confirmChanges = true;
    askAccessKey = false;
    singlePage = false;
    imageFormat = 0;
    exactLayout = true;
    centreInBrowser = false;
    skinName.Clear();
    showElapsedTime = false;
    autoCancelSeconds = 0;
    inputLibrary.Clear();
    inputLibraryOptions.Clear();
    linkAction = linkParam1 = -1;
    linkParam2.Clear();
    linkEditText.Clear();
    linkEditTexts = LanguageTexts();
    linkURL.Clear();
    linkShowKey = false;
    scanner = false;
    scannerMargins = {};
    scannerCodes = true;
    scannerVariable.Clear();
    scannerId = 0;
    scannerFrame = scannerCode1 = scannerCode2 = scannerCode3 = {};
    scannerItems.RemoveAll();
    viewRect = {-1, -1, -1, -1};
    profile = Profile();
    weightingVariable.Clear();
    weightingQuestion = nullptr;
    weightingRounded = true;
    constraints.RemoveAll();
    thresholds.Clear();
}

bool Sheet::UsesAntiAliasing() const
{
    return antiAliasing || Service<SheetSettings>::Get().UsesSmoothing();
}

String Sheet::GetNameText() const
{
    return ReadLanguageText(names, survey);
}

String Sheet::GetNameInCurrentLanguage() const
{
    // A language without an entry in the names gives an empty text here; GetNameText leaves the
    // choice to ReadLanguageText.
    const int index = GetStudySettings().GetLanguageIndex();
    return index >= 0 && index < names.GetCount() ? names.GetAt(index) : String();
}

int Sheet::FindObservation(int start, int step) const
{
    if (!study)
        return -1;
    Samples samples; // borrowed
    // The search is limited by the study's active samples and, if it is active, by the sheet's own
    // profile.
    GetProfiles(samples);
    return study->FindObservation(start, step, samples);
}

void Sheet::AddActionFiles(Strings& files, std::int64_t& total)
{
    for (const auto& object : objects)
        object->AddActionFile(files, total);
}

int Sheet::GetElapsedSeconds(double start) const
{
    // A start of 0 counts as no start. Otherwise the difference in days is turned into whole
    // seconds: 0.25 day gives 21600.
    if (!showElapsedTime || start == 0)
        return -1;
    return static_cast<int>((DateTime().ToDays() - start) * 86400);
}

void Sheet::ListUsedFiles(Strings& files, std::int64_t& total) const
{
    // The image file is listed only in a background mode above 1; after Reset the mode is 1, so
    // none is.
    if (backgroundMode > 1 && study && !backgroundImage.IsEmpty())
        AddFileToList(study->ResolvePath(backgroundImage, false), files, total);
    for (const auto& object : objects)
        object->AddUsedFiles(files, total);
}

bool Sheet::Matches(const Object& object, unsigned kindMask, bool selectedOnly, bool includeMask) const
{
    // A kind mask of 0 accepts every kind. Mask objects are left out unless asked for, even when
    // they are selected.
    return (kindMask == 0 || (object.GetKind() & kindMask) != 0) && (!selectedOnly || object.selected) &&
           (includeMask || !object.mask);
}

void Sheet::AttachObject(std::unique_ptr<Object> object)
{
    // The plain pointer is taken before the move, which leaves the parameter empty.
    Object* attached = object.get();
    objects.push_back(std::move(object));
    attached->study = studyServices.get();
    attached->survey = survey;
    attached->laidOut = false;
    // The study and survey are set before the style is copied. A kind outside the 13 slots has no
    // default object and keeps the style it came with.
    if (Object* style = GetDefaultObject(attached->GetKind()))
        attached->CopyStyle(*style);
    attached->MarkModified();
}

void Sheet::RemoveRelationsAndChildren(Object* object)
{
    // A relation takes nothing else with it, which also ends the recursion between this method and
    // RemoveObject.
    if (object->GetKind() == KindRelation)
        return;
    // The relations are gathered first because RemoveObject erases from the list that
    // GetRelationsOf walks.
    ObjectList relations;
    GetRelationsOf(object, relations);
    for (Object* relation : relations)
        RemoveObject(relation);
    // Each child goes through RemoveObject in turn, so the whole subtree disappears along with the
    // relations of its nodes.
    if (object->GetKind() == KindTreeNode)
        for (Object* child : Service<SheetObjectRoles>::Get().GetChildNodes(*object))
            RemoveObject(child);
}

void Sheet::RemoveObject(Object* object)
{
    // The search compares addresses only and comes before any use of the object. A pointer whose
    // object was already removed by an earlier cascade is therefore simply not found.
    auto found = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == object; });
    if (found == objects.end())
        return;
    MarkObjectsForLayout();
    RemoveRelationsAndChildren(object);
    // The removals above may have moved it in the list.
    found = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == object; });
    if (found != objects.end())
        objects.erase(found);
}

void Sheet::RemoveEmptyObjects()
{
    // Candidates are collected before any is removed, as removal changes the list being walked.
    // Removing a shape may also delete a relation that is still waiting here; RemoveObject then
    // finds nothing and returns.
    ObjectList doomed;
    for (const auto& object : objects)
    {
        String text;
        object->GetPlainText(0, text);
        if ((object->GetKind() == KindTextBox && text.IsEmpty()) ||
            ((object->GetKind() & (KindShape | KindRelation)) && object->IsEmpty()))
            doomed.push_back(object.get());
    }
    for (Object* object : doomed)
        RemoveObject(object);
}

Object* Sheet::FindObjectByName(const String& name) const
{
    for (const auto& object : objects)
        if (object->id.Equals(name, true))
            return object.get();
    return nullptr;
}

Object* Sheet::FindFirstObject(unsigned kindMask, bool selectedOnly, bool includeMask) const
{
    for (const auto& object : objects)
        if (Matches(*object, kindMask, selectedOnly, includeMask))
            return object.get();
    return nullptr;
}

Object* Sheet::FindObject(unsigned kindMask, bool selectedOnly, bool includeMask) const
{
    // Goes from the last object to the first, so among several matches the one latest in the list
    // wins, unlike FindFirstObject.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (Matches(**it, kindMask, selectedOnly, includeMask))
            return it->get();
    return nullptr;
}

void Sheet::CollectObjects(unsigned kindMask, bool selectedOnly, bool includeMask, ObjectList& list) const
{
    // The list is emptied first and filled from the last object to the first;
    // CollectObjectsInOrder gives the opposite order.
    list.clear();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (Matches(**it, kindMask, selectedOnly, includeMask))
            list.push_back(it->get());
}

void Sheet::CollectObjectsInOrder(unsigned kindMask, bool selectedOnly, bool includeMask, ObjectList& list) const
{
    list.clear();
    for (const auto& object : objects)
        if (Matches(*object, kindMask, selectedOnly, includeMask))
            list.push_back(object.get());
}

Object* Sheet::FindObjects(unsigned kindMask, bool selectedOnly, bool includeMask, ObjectList& list) const
{
    CollectObjects(kindMask, selectedOnly, includeMask, list);
    // The front of this list is the last match in the sheet, the same object that FindObject
    // returns.
    return list.empty() ? nullptr : list.front();
}

int Sheet::CountObjects(unsigned kindMask, bool selectedOnly, bool includeMask) const
{
    int count = 0;
    for (const auto& object : objects)
        count += Matches(*object, kindMask, selectedOnly, includeMask) ? 1 : 0;
    return count;
}

platform::Rect Sheet::GetObjectsRect(unsigned kindMask, bool selectedOnly, bool includeMask) const
{
    ObjectList list;
    CollectObjects(kindMask, selectedOnly, includeMask, list);
    platform::Rect united;
    for (Object* object : list)
        united = platform::UnionRects(united, object->rect);
    return united;
}

bool Sheet::HasSelectedObjects(unsigned kindMask, bool includeMask) const
{
    return FindObject(kindMask, true, includeMask) != nullptr;
}

bool Sheet::HasSelection() const
{
    return FindObject(0, true, true) != nullptr;
}

bool Sheet::OnlyMaskObjectsSelected() const
{
    bool any = false;
    for (const auto& object : objects)
        if (object->selected)
        {
            // One ordinary selected object settles the answer, and an empty selection gives false.
            if (!object->mask)
                return false;
            any = true;
        }
    return any;
}

void Sheet::SelectObjects(unsigned kindMask, bool includeMask, bool selected)
{
    ObjectList list;
    CollectObjects(kindMask, false, includeMask, list);
    for (Object* object : list)
        object->SetSelected(selected);
}

void Sheet::DeselectAll()
{
    SelectObjects(0, true, false);
}

bool Sheet::RelationJoins(const Object& relation, const Object& object) const
{
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    return roles.GetRelationEnd(relation, 1) == &object || roles.GetRelationEnd(relation, 2) == &object;
}

void Sheet::GetRelationsOf(const Object* object, ObjectList& list) const
{
    // The object must not be null. Matches are added to what the list already holds, and a
    // relation with both ends on the object counts once.
    for (const auto& relation : objects)
        if (relation->GetKind() == KindRelation && RelationJoins(*relation, *object))
            AddUnique(list, relation.get());
}

int Sheet::CountRelationsOf(const Object* object) const
{
    if (!object)
        return 0;
    ObjectList relations;
    GetRelationsOf(object, relations);
    return static_cast<int>(relations.size());
}

// Views and forms are numbered apart, as the queries name them ("view", "form").
int Sheet::GetSheetNumber() const
{
    if (!study || !study->sheets)
        return -1;
    // Kinds 0 to 3 share one numbering and kinds 4 and 5 another. Among sheets of kinds 0, 4 and
    // 2, the last is number 1, because the one of kind 4 is passed over.
    const int first = IsForm() ? 4 : 0;
    const int last = IsForm() ? 5 : 3;
    int position = 0;
    for (int i = 0; i < study->sheets->GetCount(); ++i)
    {
        const Sheet* each = study->sheets->GetAt(i);
        if (!each || each->kind < first || each->kind > last)
            continue;
        if (each == this)
            return position;
        ++position;
    }
    return -1;
}

void Sheet::GetLinkedObjects(const Object* object, ObjectList& list, unsigned kindMask, bool selectedOnly) const
{
    ObjectList relations;
    GetRelationsOf(object, relations);
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    for (Object* relation : relations)
    {
        Object* first = roles.GetRelationEnd(*relation, 1);
        // If end 1 is the object itself, the neighbour is end 2; otherwise it is end 1. The
        // neighbour is added once per relation, so two relations between the same cards list it
        // twice.
        Object* other = first == object ? roles.GetRelationEnd(*relation, 2) : first;
        if (other && (kindMask == 0 || (other->GetKind() & kindMask)) && (!selectedOnly || other->selected))
            list.push_back(other);
    }
}

bool Sheet::CollectObjectsUsingQuestion(const Question& question, ObjectList& list) const
{
    bool found = false;
    for (const auto& object : objects)
        if (object->UsesQuestion(question))
        {
            list.push_back(object.get());
            found = true;
        }
    if (found)
        SortReadingOrder(list);
    return found;
}

Object* Sheet::FindSelectedInput() const
{
    return FindObject(KindEntry, true, false);
}

void Sheet::ResolveLinks()
{
    for (const auto& object : objects)
        object->RestoreLinks();
}

void Sheet::RenameQuestion(Question& question, const String& newName)
{
    // The profile and the constraints refer to questions too, so they are renamed along with the
    // objects.
    profile.RenameVariable(question, newName);
    for (Profile* constraint : constraints)
        constraint->RenameVariable(question, newName);
    for (const auto& object : objects)
        object->RenameQuestion(question, newName);
    MarkObjectsForLayout();
}

void Sheet::QuestionNameChanged(Question& question, const String& oldName)
{
    // The new name is read from the question, so this must be called after the question has been
    // renamed; RenameQuestion is given the new name instead.
    for (const auto& object : objects)
        object->RenameReference(oldName, question.GetName());
    MarkObjectsModified();
}

void Sheet::CodeLabelsChanged(Question& question, const Strings& labels)
{
    // Relabelling the profile and constraints needs the survey, whereas the objects are updated
    // with or without it.
    if (survey)
    {
        profile.RelabelCodes(*survey, question, labels);
        for (Profile* constraint : constraints)
            constraint->RelabelCodes(*survey, question, labels);
    }
    for (const auto& object : objects)
        object->UpdateCategoryLabels(question, labels);
    MarkObjectsModified();
}

void Sheet::MarkObjectsModified()
{
    for (const auto& object : objects)
        object->MarkModified();
}

void Sheet::ClearHiddenQuestions(int observation)
{
    if (!survey || !survey->IsValidRecord(observation))
        return;
    // One mark per question of the survey: 0 for not met in an input, 1 for shown by at least one,
    // -1 for met but hidden so far.
    std::vector<int> marks(static_cast<std::size_t>(survey->GetQuestionCount()), 0);
    ClearWithMarks(observation, marks);
}

void Sheet::ClearWithMarks(int observation, std::vector<int>& marks) const
{
    // The service is fetched only if the sheet has an unmasked input. The loop skips everything
    // else, so the pointer is never null where it is used.
    const SheetObjectRoles* roles = CountObjects(KindEntry, false, false) ? &Service<SheetObjectRoles>::Get() : nullptr;
    for (const auto& object : objects)
    {
        if (object->GetKind() != KindEntry || object->mask)
            continue;
        SheetInput* input = roles->AsInput(*object);
        if (!input)
            continue;
        // Visible questions are asked for only when the input is accepted. An input that is
        // refused leaves the list empty, and so hides all its questions.
        const Visibility visibility = input->GetVisibility(observation);
        const std::vector<Question*> visible =
            visibility == Visibility::Accepted ? input->GetVisibleQuestions(observation) : std::vector<Question*>();
        for (Question* question : input->GetShownQuestions())
        {
            const int place = survey->IndexOf(question);
            if (place < 0)
                continue;
            // A condition that cannot be evaluated keeps the answers: a broken
            // condition must never erase what was entered.
            const bool shown = visibility == Visibility::NotEvaluable ||
                               std::find(visible.begin(), visible.end(), question) != visible.end();
            // Being shown once wins, whatever the order. Hidden then shown goes from -1 to 1, and
            // shown then hidden stays at 1, since only a 0 can become -1.
            if (shown)
                marks[place] = 1;
            else if (marks[place] == 0)
                marks[place] = -1;
        }
    }
    // Clearing waits until every input has been examined, because a later one may still show the
    // question and because the conditions should see the answers as entered. Questions that no
    // input holds keep mark 0 and their value.
    for (std::size_t place = 0; place < marks.size(); ++place)
        if (marks[place] == -1)
            survey->GetQuestion(static_cast<int>(place))->ClearValue(observation);
}

void Sheet::ForRelationsWithEnd(bool (*endMatches)(const Object&), void (*act)(Object&))
{
    const SheetObjectRoles* roles = nullptr;
    for (const auto& relation : objects)
    {
        if (relation->GetKind() != KindRelation)
            continue;
        // Fetched at the first relation, so a sheet without relations does not need the service.
        roles = roles ? roles : &Service<SheetObjectRoles>::Get();
        for (int end = 1; end <= 2; ++end)
            if (Object* o = roles->GetRelationEnd(*relation, end); o && endMatches(*o))
            {
                // The break makes the action run once per relation, even when both ends match.
                act(*relation);
                break;
            }
    }
}

void Sheet::MarkRelationsOfModified()
{
    ForRelationsWithEnd([](const Object& end) { return end.modified; },
                        [](Object& relation) { relation.MarkModified(); });
}

void Sheet::MarkRelationsForLayout()
{
    ForRelationsWithEnd([](const Object& end) { return end.needsLayout; },
                        [](Object& relation) { relation.Invalidate(); });
}

void Sheet::MarkObjectsForLayout()
{
    for (const auto& object : objects)
        object->Invalidate();
}

Variant Sheet::GetObjectsProperty(unsigned kindMask, int number, bool fromStyle, bool selectedOnly,
                                  bool includeMask) const
{
    if (fromStyle)
    {
        // Here the mask must be a single kind bit; with several bits or 0 there is no default
        // object and the result is empty.
        const Object* style = GetDefaultObject(kindMask);
        return style ? style->GetProperty(number) : Variant();
    }
    ObjectList list;
    CollectObjects(kindMask, selectedOnly, includeMask, list);
    if (list.empty())
        return Variant();
    const Variant first = list.front()->GetProperty(number);
    // A value is returned only if all the objects share it; one that differs makes the result
    // empty.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (!list[i]->GetProperty(number).Equals(first))
            return Variant();
    return first;
}

void Sheet::SetObjectsProperty(unsigned kindMask, int number, const Variant& value, bool toStyle, bool selectedOnly,
                               bool includeMask)
{
    // An empty value means no change. Writing back the empty result that GetObjectsProperty gives
    // for differing objects therefore leaves them as they are.
    if (value.IsEmpty())
        return;
    if (toStyle)
    {
        if (Object* style = GetDefaultObject(kindMask))
            style->SetProperty(number, value);
        return;
    }
    ObjectList list;
    CollectObjects(kindMask, selectedOnly, includeMask, list);
    for (Object* object : list)
        object->SetProperty(number, value);
}

void Sheet::ResizeObjects(unsigned kindMask, bool selectedOnly, bool includeMask, int size)
{
    ObjectList list;
    CollectObjects(kindMask, selectedOnly, includeMask, list);
    for (Object* object : list)
        object->Resize(size, 0);
}

void Sheet::ResizeObjectsToLargest(unsigned kindMask, bool selectedOnly, bool includeMask)
{
    ObjectList list;
    CollectObjects(kindMask, selectedOnly, includeMask, list);
    // Width and height are taken separately, so the final size may belong to no object: 300 by 100
    // and 200 by 400 both become 300 by 400. All are measured before any is resized.
    int largestWidth = 0;
    int largestHeight = 0;
    for (Object* object : list)
    {
        largestWidth = std::max(largestWidth, object->rect.Width());
        largestHeight = std::max(largestHeight, object->rect.Height());
    }
    for (Object* object : list)
        object->Resize(largestWidth, largestHeight);
}

bool Sheet::OnPathEdge(const ObjectList& path, const Object* a, const Object* b) const
{
    // Direction does not matter: on the path A, B, C, the pair B, A is an edge just like A, B.
    for (std::size_t i = 1; i < path.size(); ++i)
        if ((path[i - 1] == a && path[i] == b) || (path[i - 1] == b && path[i] == a))
            return true;
    return false;
}

bool Sheet::FindCycles(Object* start, ObjectList& result, ObjectList& path, bool selectedOnly) const
{
    // The outermost call must pass an empty path, since its first card is the one that a cycle has
    // to come back to. For a triangle A, B, C the path grows to all three, then C leads to A and
    // the three are added to the result.
    path.push_back(start);
    bool found = false;
    ObjectList linked;
    GetLinkedObjects(start, linked, CardKinds, selectedOnly);
    for (Object* next : linked)
    {
        // Without this test, going from A to B and straight back to A would pass for a cycle.
        if (OnPathEdge(path, start, next))
            continue;
        // Reaching the first card closes a cycle. Otherwise the search goes deeper only while the
        // path has fewer than 5 cards, which bounds the recursion, and it goes on after a success
        // so that other cycles are collected as well.
        if (next == path.front())
        {
            for (Object* member : path)
                AddUnique(result, member);
            found = true;
        }
        else if (path.size() < 5)
            found = FindCycles(next, result, path, selectedOnly) || found;
    }
    path.pop_back();
    // The path is empty again only in the outermost call, so the cards hanging from the cycles are
    // added once, at the end.
    if (found && path.empty())
    {
        // A copy is walked because FindPendants appends to the result.
        const ObjectList cycle = result;
        for (Object* member : cycle)
            FindPendants(member, result, false, selectedOnly);
    }
    return found;
}

bool Sheet::FindPendants(Object* object, ObjectList& result, bool pairOnly, bool selectedOnly) const
{
    bool found = false;
    ObjectList linked;
    GetLinkedObjects(object, linked, CardKinds, selectedOnly);
    for (Object* other : linked)
    {
        ObjectList ofOther;
        GetLinkedObjects(other, ofOther, CardKinds, selectedOnly);
        // The neighbour hangs from this card if it has a single link. With pairOnly this card must
        // have a single link too, so A and B joined only to each other qualify, but not the leaves
        // of a star with three branches.
        if (ofOther.size() == 1 && (!pairOnly || linked.size() == 1))
        {
            AddUnique(result, object);
            AddUnique(result, other);
            found = true;
        }
    }
    return found;
}

Object* Sheet::GetDefaultObject(unsigned kindBit) const
{
    const int slot = DefaultSlot(kindBit);
    return slot < 0 ? nullptr : defaults[static_cast<std::size_t>(slot)].get();
}

void Sheet::GetProfiles(Samples& samples) const
{
    if (!study)
        return;
    // The study's samples come first; the sheet's own is added only if its profile is active and
    // the study returns a sample for the expression.
    study->GetActiveSamples(samples);
    if (profile.active)
        if (Sample* own = study->GetSample(profile.expression, -1))
            samples.Add(own);
}

String Sheet::GetProfileDescription(bool labels) const
{
    if (!profile.active)
        return String();
    return profile.Describe(Literal("Indéfini"), survey, study ? study->translation : nullptr, labels);
}

void Sheet::Repaint()
{
    if (view)
        view->Redraw();
}

bool IsNumberedView(const Sheet& sheet) { return sheet.kind >= 0 && sheet.kind <= 3; }

Sheet* FindNumberedView(const StudySheets& sheets, int position)
{
    if (position < 0)
        return nullptr;
    // The position is counted down only at numbered views, as the earlier tests stop the others.
    // With kinds 0, 5 and 2 and position 1, the first view lowers it to 0, kind 5 is skipped, and
    // the third sheet is returned.
    for (int i = 0; i < sheets.GetCount(); ++i)
        if (Sheet* sheet = sheets.GetAt(i); sheet != nullptr && IsNumberedView(*sheet) && position-- == 0)
            return sheet;
    return nullptr;
}

int Sheet::FindViewPosition(const String& name) const
{
    if (!study || !study->sheets)
        return -1;
    int position = 0;
    for (int i = 0; i < study->sheets->GetCount(); ++i)
    {
        const Sheet* other = study->sheets->GetAt(i);
        if (!other || !IsNumberedView(*other))
            continue;
        // Positions are counted as in FindNumberedView, so the result can be passed to it. If two
        // views have the same name, the first is found.
        if (other->GetNameText().Equals(name, false))
            return position;
        ++position;
    }
    return -1;
}
