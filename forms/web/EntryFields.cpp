// The entry fields of a question object for the offline entry program's
// parameter file and for the collection applet, and the pages that its
// routings jump to.
#include "forms/question/InputObject.h"

#include "core/draw/ScreenUnits.h"

#include "forms/controls/InputCheck.h"
#include "forms/controls/InputChecks.h"
#include "forms/controls/InputCombo.h"
#include "forms/controls/InputCombos.h"
#include "forms/controls/InputSlider.h"
#include "sheets/Sheet.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/xml/QuestionXML.h"
#include "html/HTMLOutputStream.h"

#include "core/text/NumberText.h"
#include "core/text/Variant.h"

#include <algorithm>
#include <cmath>

namespace
{

// A numeric bound with this value is not set. GetEntryFields writes the same number as a
// placeholder for missing bounds.
constexpr double EntryUnsetBound = 32767.0;

String EntryHex(const char* format, int value)
{
    String text;
    // A failed conversion gives an empty text, and GetEntryFields leaves an empty colour out of
    // the values.
    if (!FormatNumericConversion(format, value, 0, text))
        text.Clear();
    return text;
}

String EntryReal(double value)
{
    return Variant(value).ToString();
}

// Fields joined by ";".
class EntryValue
{
public:
    EntryValue& Add(const String& field)
    {
        // The separator depends on the flag and not on the text being empty, so an empty first
        // field keeps its place: "" followed by 5 gives ";5".
        if (!first)
            text += ";";
        text += field;
        first = false;
        return *this;
    }
    EntryValue& Add(int field) { return Add(IntegerText(field)); }
    EntryValue& Rect(const platform::Rect& r, int left, int top)
    {
        // Written as position relative to the page, then width and height: a rectangle 30, 50,
        // 130, 70 on a page at 10, 20 gives "20;30;100;20".
        return Add(r.left - left).Add(r.top - top).Add(r.right - r.left).Add(r.bottom - r.top);
    }
    const String& Text() const { return text; }

private:
    String text;
    bool first = true;
};

// The single condition of a routing on its own question; null for another.
const FilterCondition* EntryOwnCondition(const JumpRecord& jump)
{
    // The callers pass over a routing with several conditions, or with one on another question.
    // The pointer returned leads into the jump record and lasts no longer than that.
    if (jump.condition.conditions.size() != 1 || jump.condition.conditions[0].Variable != jump.Depart)
        return nullptr;
    return &jump.condition.conditions[0];
}

bool EntryNegated(const FilterCondition& condition)
{
    return condition.Compris == 2;
}

bool EntryCategoryFlag(const FilterCondition& condition, std::size_t index)
{
    // An index past the end counts as not set, so a short list of flags is harmless.
    return index < condition.Modalites.size() && condition.Modalites[index] != 0;
}

} // namespace

namespace
{

// The page from 1 that a routing leads to; 0 when it is passed over.
int EntryTargetPage(const InputObject& object, const JumpRecord& jump)
{
    const Sheet* form = object.GetFormSheet();
    const Survey* survey = object.survey;
    // A routing without a target leads to the page after the last one: 4 on a form of 3 pages, 2
    // when there is no form.
    if ((jump.Type & JumpWithoutTarget) != 0)
        return (form ? form->GetPageCount() : 1) + 1;
    if (!survey || !form || jump.Arrivee < 0 || jump.Arrivee >= survey->GetQuestionCount())
        return 0;
    const Question* target = survey->GetQuestion(jump.Arrivee);
    // The first input object bound to the target question decides. If it is locked, hidden or
    // empty the routing is passed over, and no later object is tried.
    for (const auto& placed : form->GetObjects())
    {
        const auto* input = dynamic_cast<const InputObject*>(placed.get());
        if (!input)
            continue;
        const auto& bound = input->GetQuestions();
        if (std::find(bound.begin(), bound.end(), target) == bound.end())
            continue;
        if (input->locked || !input->showInput || input->IsEmpty())
            return 0;
        return input->GetPageIndex() + 1;
    }
    return 0;
}

std::vector<const JumpRecord*> EntryJumps(const Question& question)
{
    std::vector<const JumpRecord*> jumps;
    // A question without a survey has no routings, and the list stays empty.
    if (const Survey* survey = question.GetOwner())
        survey->GetJumpsFrom(&question, jumps);
    return jumps;
}

} // namespace

// Returns the page of the first routing that applies to the question as a whole, or 0. The sign
// carries the kind of routing: -3 is an unconditional jump to page 3, and 3 is one that depends on
// the answer.
int InputObject::GetQuestionJumpPage(const Question& question) const
{
    for (const JumpRecord* jump : EntryJumps(question))
    {
        int page = 0;
        if ((jump->Type & JumpWithoutCondition) != 0)
            page = -EntryTargetPage(*this, *jump);
        else if (const FilterCondition* c = EntryOwnCondition(*jump))
        {
            // Flag 0 of the condition belongs to no category and is the one tested here; the
            // categories start at flag 1 and are left to GetCategoryJumpPage. A negated condition
            // applies when the flag is not set.
            if (question.IsClosed() && question.GetType() != TypeOrdered &&
                EntryCategoryFlag(*c, 0) != EntryNegated(*c))
                page = EntryTargetPage(*this, *jump);
            else if (question.GetType() == TypeNumeric && c->Numerique == 2)
                page = EntryTargetPage(*this, *jump);
        }
        // A routing whose target gives 0 does not end the search, so a later one can still apply.
        if (page != 0)
            return page;
    }
    return 0;
}

int InputObject::GetCategoryJumpPage(const Question& question, int category) const
{
    if (!question.IsClosed())
        return 0;
    for (const JumpRecord* jump : EntryJumps(question))
    {
        // Unconditional routings are already reported by GetQuestionJumpPage.
        if ((jump->Type & JumpWithoutCondition) != 0)
            continue;
        const FilterCondition* c = EntryOwnCondition(*jump);
        // Categories count from 0 and their flags from 1, so category 1 reads flag 2. The routing
        // applies when the flag is set and the condition is plain, or when it is not set and the
        // condition is negated; equal values mean that it does not apply.
        if (!c || EntryCategoryFlag(*c, static_cast<std::size_t>(category) + 1) == EntryNegated(*c))
            continue;
        if (const int page = EntryTargetPage(*this, *jump); page != 0)
            return page;
    }
    return 0;
}

// Returns the page of the first routing that depends on a range of values. The bounds are written
// only when a page is returned; with 0 the caller's variables keep their values.
int InputObject::GetRangeJumpPage(const Question& question, double& minimum, double& maximum) const
{
    if (question.GetType() != TypeNumeric)
        return 0;
    for (const JumpRecord* jump : EntryJumps(question))
    {
        if ((jump->Type & JumpWithoutCondition) != 0)
            continue;
        const FilterCondition* c = EntryOwnCondition(*jump);
        if (!c || c->Numerique != 0)
            continue;
        if (const int page = EntryTargetPage(*this, *jump); page != 0)
        {
            minimum = c->BorneInf;
            maximum = c->BorneSup;
            return page;
        }
    }
    return 0;
}

// Appends name and value pairs for each question shown: a "q" entry describing the question, then
// one or more "r" entries for its input fields. Names and values stay parallel, which both callers
// rely on when they write them out. The values are positional, so the order of the Add calls is
// part of the format.
void InputObject::GetEntryFields(int& questionCounter, int page, bool jumpsOn, int pageLeft, int pageTop,
                                 const String& colourText, const String& fontText, Strings& names,
                                 Strings& values) const
{
    const bool checksOn = ChecksAnswers();
    // Question and control are matched by index, so the shorter list sets the limit.
    const std::size_t count = std::min(shownQuestions.size(), controls.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const Question& q = *shownQuestions[i];
        InputItem& control = *controls[i];
        // The caller's counter runs on from object to object, which keeps the names unique: after
        // 4 questions the next one is "q5" with its "r5" fields.
        const String c = IntegerText(questionCounter + 1);
        const QuestionRecord& r = q.GetRecord();
        EntryValue head;
        head.Add((survey ? survey->IndexOf(&q) : r.index) + 1).Add(page + 1).Rect(rect, pageLeft, pageTop);
        if (!colourText.IsEmpty())
            head.Add(colourText);
        head.Add(checksOn && (r.Attributs & QuestionMandatory) != 0 ? 1 : 0).Add(q.GetPositions());
        // The jump comes last because it is written only when there is one, so its absence does
        // not shift the other fields.
        if (jumpsOn)
            if (const int jump = GetQuestionJumpPage(q); jump != 0)
                head.Add(jump);
        names.AddString("q" + c);
        values.AddString(head.Text());
        const bool ordered = q.GetType() == TypeOrdered;
        auto* checks = dynamic_cast<InputChecks*>(&control);
        if (IsChecks() && checks)
        {
            // Bounded by both the boxes and the categories, since k is used as an index for both.
            for (int k = 0; k < checks->GetCheckCount() && k < q.GetModalityCount(); ++k)
            {
                const InputCheck& check = checks->GetCheck(k);
                EntryValue field;
                field.Add(ordered ? "3" : check.GetPicture() ? "2" : "1");
                field.Rect(check.rect, pageLeft, pageTop).Rect(check.GetBoxRect(check.cell), pageLeft, pageTop);
                const int jump = jumpsOn ? GetCategoryJumpPage(q, k) : 0;
                // For an ordered question a "0" holds the place of a missing jump, because the
                // font may follow it. For the other types the jump is the last field and is simply
                // left out.
                if (jump != 0)
                    field.Add(jump);
                else if (ordered)
                    field.Add("0");
                if (ordered && !fontText.IsEmpty())
                    field.Add(fontText);
                names.AddString("r" + c + "." + IntegerText(k + 1));
                values.AddString(field.Text());
            }
        }
        else if (IsScale() && !IsCombo() && !IsCombos() && !IsList())
        {
            EntryValue field;
            const auto* slider = dynamic_cast<InputSlider*>(&control);
            // A slider gives the rectangle of its track, any other control its own.
            field.Add("6").Rect(slider ? slider->GetTrack() : control.rect, pageLeft, pageTop).Add(q.GetModalityCount());
            names.AddString("r" + c);
            values.AddString(field.Text());
        }
        else if (!IsCombo() && !IsCombos() && !IsList())
        {
            const unsigned type = q.GetType();
            EntryValue field;
            field.Add(type == TypeNumeric ? "7" : type == TypeText ? "8" : type == TypeCode ? "9" : type == TypeDate ? "10" : "11");
            field.Rect(control.rect, pageLeft, pageTop);
            if (!fontText.IsEmpty())
                field.Add(fontText);
            if (type == TypeNumeric)
            {
                field.Add(r.TypeNombre >= 3 ? "1" : "0");
                double low = 0, high = 0;
                const int range = jumpsOn ? GetRangeJumpPage(q, low, high) : 0;
                // The bounds of the range routing come after those of the question. When the
                // question's bounds are not written, two placeholders keep the order: a jump to
                // page 4 for 10 to 20 ends in "32767;32767;4;10;20".
                if (checksOn && (r.MinNombre != EntryUnsetBound || r.MaxNombre != EntryUnsetBound))
                    field.Add(EntryReal(r.MinNombre)).Add(EntryReal(r.MaxNombre));
                else if (range != 0)
                    field.Add("32767").Add("32767");
                if (range != 0)
                    field.Add(range).Add(EntryReal(low)).Add(EntryReal(high));
            }
            else if (type == TypeText && GetTextLines(q) >= 2)
                field.Add(GetTextLines(q));
            else if (type == TypeCode && checksOn)
                field.Add(q.GetEntryWidth(false));
            else if (type == TypeDate && checksOn && (r.MinDate != 0 || r.MaxDate != 0))
                field.Add(EntryReal(r.MinDate)).Add(EntryReal(r.MaxDate));
            names.AddString("r" + c);
            values.AddString(field.Text());
        }
        else
        {
            auto* combos = dynamic_cast<InputCombos*>(&control);
            // A group of combos gets one entry for each position of the question, while a single
            // combo or a list gets one in all.
            const int fields = IsCombos() && combos ? q.GetPositions() : 1;
            bool jumps = false;
            // One category with a jump is enough to write a page after every caption, with 0 for
            // the categories that have none. The flag put before the captions tells which of the
            // two layouts follows.
            if (jumpsOn)
                for (int k = 0; k < q.GetModalityCount() && !jumps; ++k)
                    jumps = GetCategoryJumpPage(q, k) != 0;
            // A temporary item, used only to obtain the captions with this object's translation
            // and numbering settings.
            InputItem captions(const_cast<Question*>(&q), GetTranslation(), numberItems != 0, dynamicItems != 0);
            for (int s = 0; s < fields; ++s)
            {
                EntryValue field;
                field.Add(IsList() ? "5" : "4");
                // When there are more positions than slots, the remaining entries take the
                // rectangle of the whole control.
                const Component* box = combos && s < combos->GetSlotCount() ? combos->GetSlot(s) : &control;
                field.Rect(box->rect, pageLeft, pageTop);
                if (!fontText.IsEmpty())
                    field.Add(fontText);
                if (!IsList())
                    field.Add(s + 1);
                field.Add(jumps ? "1" : "0");
                for (int k = 0; k < q.GetModalityCount(); ++k)
                {
                    field.Add(captions.GetCaption(k));
                    if (jumps)
                        field.Add(GetCategoryJumpPage(q, k));
                }
                // A single entry is named "r5", several are named "r5.1", "r5.2" and so on.
                names.AddString(fields < 2 ? "r" + c : "r" + c + "." + IntegerText(s + 1));
                values.AddString(field.Text());
            }
        }
        // Advanced once for each question, however many "r" entries it has.
        ++questionCounter;
    }
}

// Gives the object's entries as "name=value" lines. An object that is locked, hidden or empty
// gives an empty text and leaves the counter alone, so the numbering has no gaps.
String InputObject::GetEntryParams(int& questionCounter, bool jumpsOn, int page, int pageLeft, int pageTop) const
{
    if (locked || !showInput || IsEmpty())
        return String();
    const String font = answerFont.face + ";" + IntegerText(answerFont.size) + ";" + IntegerText(answerFont.style);
    Strings names, values;
    GetEntryFields(questionCounter, page, jumpsOn, pageLeft, pageTop, EntryHex("%06X", answerColor), font, names,
                   values);
    String text;
    for (int i = 0; i < names.GetCount(); ++i)
        text += names.GetAt(i) + "=" + values.GetAt(i) + "\r\n";
    return text;
}

// Writes the same entries as GetEntryParams, but as applet parameters with another colour and font
// notation, and only when the object is visible for the record. An object passed over does not
// advance the counter.
void InputObject::WriteAppletParams(HTMLOutputStream& output, int& questionCounter, int record, int page,
                                    bool jumpsOn, int pageLeft, int pageTop) const
{
    if (locked || !showInput || IsEmpty() || !IsVisibleFor(record))
        return;
    // The bytes are written lowest first, the reverse of GetEntryParams: a colour value of
    // 0x0000FF gives "FF0000" here and "0000FF" there.
    const String colour = EntryHex("%02X", answerColor & 0xFF) + EntryHex("%02X", (answerColor >> 8) & 0xFF) +
                          EntryHex("%02X", (answerColor >> 16) & 0xFF);
    // Converts the size at 72 points to the inch: 12 points on a screen of 96 pixels per inch give
    // 16.
    const int pixels = static_cast<int>(std::lround(answerFont.size * GetScreenPixelsPerInchY() / 72.0));
    // There is no font face here, and only the two lowest bits of the style are kept.
    const String font = IntegerText(pixels) + ";" + IntegerText(answerFont.style & 3);
    Strings names, values;
    GetEntryFields(questionCounter, page, jumpsOn, pageLeft, pageTop, colour, font, names, values);
    for (int i = 0; i < names.GetCount(); ++i)
        output.WriteParam(names.GetAt(i), values.GetAt(i));
}
