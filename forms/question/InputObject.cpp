// The question object: construction, binding of its questions, captions and
// the conditions it shows under.
#include "forms/question/InputObject.h"

#include "forms/controls/InputItem.h"
#include "forms/question/QuestionObjectServices.h"
#include "objects/ObjectFactory.h"
#include "objects/ObjectServices.h"
#include "objects/labels/FixedLabel.h"
#include "objects/media/Media.h"
#include "sheets/Sheet.h"
#include "study/Study.h"

#include "core/io/InputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicFormatter.h"
#include "script/language/BasicTokens.h"
#include "script/samples/ConditionText.h"
#include "script/samples/SampleConditions.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/xml/QuestionXML.h"

InputObject::InputObject(ObjectSheet* sheet)
    : LegendObject(sheet, KindEntry), titleFont("Arial", 8, 1), itemFont("Arial", 8, 0), answerFont("Arial", 8, 0)
{
    border.style = 1;
    font.Copy({"Arial", 8, 2});
    alignment = 0;
    colour = 0;
    background = 0xFFFFFF;
}

InputObject::~InputObject()
{
    ClearChildViews();
}

// Drops the raw pointers to the children without deleting them, since they are views and not
// owners. A pointer kept here past the children's destruction would dangle.
void InputObject::ClearChildViews()
{
    captionLabel = nullptr;
    picture = nullptr;
    headers.clear();
    headerFiller = nullptr;
    rowLabels.clear();
    controls.clear();
    label = nullptr;
}

void InputObject::AddName(const String& name)
{
    // A name already listed is ignored and leaves the object unmodified.
    if (names.IndexOf(name, true) >= 0)
        return;
    names.AddString(name);
    MarkModified();
}

// Looks the name up in the survey at each call, so the result is null for an index out of range, a
// missing survey or a name that no longer matches a question.
Question* InputObject::GetNamedQuestion(int i) const
{
    if (!survey || i < 0 || i >= names.GetCount())
        return nullptr;
    return survey->FindQuestion(names.GetAt(i));
}

bool InputObject::FirstIsClosed() const
{
    const Question* first = FirstQuestion();
    return first && first->IsClosed();
}

// Rebuilds the bound questions from the random draw or, when that yields none, from the names. The
// first name found sets the pattern: later ones must share its type and, if closed, its number of
// modalities. With A (closed, 3), B (closed, 4) and C (closed, 3), the object binds A and C; B
// stays in names but is not bound.
void InputObject::BindQuestions(int observation)
{
    questions.clear();
    Sheet* form = GetFormSheet();
    if (!randomDraw.IsEmpty() && form)
        if (Question* drawn = DrawSheetRandomQuestion(*form, *this, observation))
            questions.push_back(drawn);
    if (questions.empty())
    {
        for (int i = 0; i < names.GetCount(); ++i)
        {
            Question* q = GetNamedQuestion(i);
            if (!q)
                continue;
            if (!questions.empty())
            {
                const Question& first = *questions.front();
                if (q->GetType() != first.GetType())
                    continue;
                if (first.IsClosed() && q->GetModalityCount() != first.GetModalityCount())
                    continue;
            }
            questions.push_back(q);
        }
    }
    // Every bound question counts as shown until a visibility test narrows the list.
    shownQuestions = questions;
}

// Returns the group only when names lists exactly its questions in the group's order. For a group
// of questions 4, 5, 6, the names of 4, 5, 6 match; 4, 6, 5 or just 4, 5 give null. It reads
// names, not the bound questions, so it works before BindQuestions.
const grouperec* InputObject::GetWholeGroup() const
{
    Question* first = GetNamedQuestion(0);
    if (!first || !survey)
        return nullptr;
    const grouperec* group = survey->FindGroupOfQuestion(first, false);
    if (!group || group->NbCriteres != names.GetCount())
        return nullptr;
    for (int j = 0; j < names.GetCount(); ++j)
    {
        Question* member = GetNamedQuestion(j);
        if (!member || survey->IndexOf(member) != group->Criteres[static_cast<std::size_t>(j)])
            return nullptr;
    }
    return group;
}

namespace
{
void ReplaceInputName(Strings& names, const String& oldName, const String& newName)
{
    Strings renamed;
    for (int i = 0; i < names.GetCount(); ++i)
        renamed.AddString(names.GetAt(i) == oldName ? newName : names.GetAt(i));
    names = renamed;
}
} // namespace

void InputObject::RenameVariable(const String& oldName, const String& newName)
{
    ReplaceInputName(names, oldName, newName);
    MarkModified();
}

// Must run while the question still bears its old name, because that name is what gets searched
// for in the list.
void InputObject::RenameQuestion(Question& question, const String& newName)
{
    ReplaceInputName(names, question.GetName(), newName);
}

void InputObject::ApplyDefaultStyle()
{
    // The sheet's default object may be this one, which must not copy its style from itself.
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindEntry) : nullptr; standard && standard != this)
        CopyStyle(*standard);
}

// Applies the style stored as XML in the survey: the whole group's if it has one, otherwise the
// first bound question's. With neither, the object keeps its current style.
void InputObject::ApplyQuestionStyle()
{
    String style;
    if (const grouperec* group = GetWholeGroup(); group && HasText(group->Style))
        style = *group->Style;
    else if (const Question* first = FirstQuestion(); first && HasText(first->GetRecord().Style))
        style = *first->GetRecord().Style;
    if (style.IsEmpty())
        return;
    BufferInputStream input(style);
    XMLPropertyReader reader(input);
    (void)reader.ReadDeclaration();
    // The root element decides: anything but a question changes nothing.
    while (reader.ReadNode())
    {
        // Nodes that open no element are passed over until the root element comes.
        if (reader.GetStartName().IsEmpty())
            continue;
        if (reader.GetStartName().Compare("question", false) != 0)
            return;
        // The stored style may carry the id of another object; restoring this one's keeps its
        // identity.
        const String ownId = id;
        ReadQuestionElement(reader);
        id = ownId;
        Invalidate();
        return;
    }
}

String InputObject::GetQuestionCaption() const
{
    if (const grouperec* group = GetWholeGroup())
        return Variant(group->Id).ToString();
    if (const Question* first = FirstQuestion())
        return Variant(first->GetRecord().Id).ToString();
    return String();
}

// Finds the closed question just before this object's single question when it has the
// QuestionOtherPrecise attribute. The question at place 5 looks at place 4; place 0 has no
// predecessor, and a negative place means no position in the survey.
Question* InputObject::GetOtherParent() const
{
    if (questions.size() != 1 || !survey)
        return nullptr;
    const int place = survey->IndexOf(questions.front());
    if (place <= 0)
        return nullptr;
    Question* before = survey->GetQuestion(place - 1);
    if (!before || !before->IsClosed() || (before->GetRecord().Attributs & QuestionOtherPrecise) == 0)
        return nullptr;
    return before;
}

// Tries three sources in order: the last modality of the parent from GetOtherParent, then a filter
// common to all bound questions, then the base object's own condition. For a parent Q1 whose last
// label is Other, the parsed text is Q1, the In keyword and "Other" in quotes.
bool InputObject::GetDisplayConditions(SampleConditions& conditions) const
{
    if (!survey)
        return Object::HasSimpleVisibility(conditions);
    if (Question* parent = GetOtherParent())
    {
        // The keyword tables are filled by the first program; this may come first.
        Basic::InitializeTables();
        const Strings labels = parent->GetModalities();
        const String text = QuoteScriptName(parent->GetName()) + " " + Basic::GetKeywordName(TokenIn) + " \"" +
                            labels.GetAt(labels.GetCount() - 1) + "\"";
        return conditions.Parse(*survey, text);
    }
    String common;
    // Starts false for an object without questions, so an empty list never counts as sharing a
    // filter.
    bool allFiltered = !questions.empty();
    for (const Question* q : questions)
    {
        const auto& filter = q->GetRecord().Restriction;
        if (!filter)
        {
            allFiltered = false;
            break;
        }
        // Filters are compared by their expression text, so two equivalent conditions written
        // differently count as different and fall through to the base.
        const String text = ConditionToExpression(*survey, *filter);
        if (q == questions.front())
            common = text;
        else if (text != common)
        {
            allFiltered = false;
            break;
        }
    }
    if (allFiltered && !common.IsEmpty())
        return conditions.Parse(*survey, common);
    return Object::HasSimpleVisibility(conditions);
}

bool InputObject::UsesQuestion(const Question& question) const
{
    for (const Question* q : questions)
        if (q == &question)
            return true;
    return false;
}

Sheet* InputObject::GetFormSheet() const
{
    // Null when the owning sheet is not a Sheet or is absent, so callers must test the result.
    return dynamic_cast<Sheet*>(sheet);
}

Study* InputObject::GetFormStudy() const
{
    Sheet* form = GetFormSheet();
    return form ? form->GetStudy() : nullptr;
}

const Translation* InputObject::GetTranslation() const
{
    return study ? study->GetTranslation() : nullptr;
}

bool InputObject::ChecksAnswers() const
{
    Sheet* form = GetFormSheet();
    // Outside a form sheet there is no option to read, and checks stay on.
    return form ? form->enableChecks : true;
}

bool InputObject::FollowsSkips() const
{
    Sheet* form = GetFormSheet();
    // A form's own option decides; another kind of sheet answers through FollowsRouting, and an
    // object without a sheet follows none.
    return form ? form->enableRouting : (sheet && sheet->FollowsRouting());
}

namespace
{
std::unique_ptr<Object> MakeQuestionObject(ObjectSheet* sheet)
{
    return std::make_unique<InputObject>(sheet);
}
} // namespace

void RegisterQuestionObjectKinds()
{
    RegisterObjectKind(KindEntry, MakeQuestionObject);
}
