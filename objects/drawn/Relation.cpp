/*
 * Joins two objects with a line and a label that reports the statistics between them. Recompute
 * fills figures when both ends are variable cards; BuildChildren then derives the significance,
 * the effective pen and the label; Layout puts the line's ends on the objects' borders and the
 * label on the middle segment; PaintFor and PaintLabel draw. The order matters, since later steps
 * read what earlier ones leave. Properties 20 to 56 are not stored here but read from and written
 * to the variable cards at the ends.
 */
#include "objects/drawn/Relation.h"

#include "objects/ObjectServices.h"
#include "objects/RenderFlags.h"
#include "objects/drawn/DrawnTexts.h"
#include "objects/labels/EscapementLabel.h"
#include "stats/StatisticRules.h"
#include "ui/draw/DC.h"

#include "core/Service.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr int LabelPart = 0x7FFF;
// Kinds are single bits, so one mask tests for several of them.
constexpr unsigned CaptionKinds = KindVariableCard | KindGroupCard | KindCompoundTable;

platform::Point Centre(const platform::Rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Walks from the start toward the target along the integer line and stops on
// the first point whose inside-ness of the rectangle differs from the start's.
platform::Point WalkToBorder(platform::Point start, platform::Point target, const platform::Rect& area)
{
    // Starting inside, the result is the first point outside. From (5, 5) toward (20, 5) in the
    // rectangle 0, 0, 10, 10 the walk stops at (10, 5). If the border is never crossed, the target
    // itself comes back.
    const bool inside = area.Contains(start);
    const int dx = std::abs(target.x - start.x);
    const int dy = std::abs(target.y - start.y);
    const int sx = target.x > start.x ? 1 : -1;
    const int sy = target.y > start.y ? 1 : -1;
    platform::Point p = start;
    // The running error decides whether the next step goes along x, y or both, so the walk needs
    // integers only.
    int error = dx - dy;
    while (p != target)
    {
        const int twice = 2 * error;
        if (twice > -dy)
        {
            error -= dy;
            p.x += sx;
        }
        if (twice < dx)
        {
            error += dx;
            p.y += sy;
        }
        if (area.Contains(p) != inside)
            break;
    }
    return p;
}

String Bold(const String& text)
{
    return "<B>" + text + "</B>";
}

String Signed(double value)
{
    return value < 0 ? String("- ") : String("+ ");
}

// The card property that a relation's rule property 20-56 mirrors; 0 for the
// rule values that cards give no number (the intervals, "OC", "DicCode",
// "Dates" and "Modalités" values, FindUnnumberedRule).
int CardRuleProperty(int number)
{
    // The offsets close the gaps left by the unnumbered rules: 30 gives 192 and 32 gives 193,
    // because 31 has no card number.
    if (number >= 20 && number <= 30)
        return number + 162;
    if (number >= 32 && number <= 37)
        return number + 161;
    if (number == 42 || number == 43)
        return number + 157;
    if (number >= 45 && number <= 54)
        return number + 157;
    return number == 56 ? 212 : 0;
}

// The rule values without a card property number, read from and written to
// the cards' rules themselves: a text or a whole number each.
struct UnnumberedRule
{
    // Exactly one of the two member pointers is set in each row; the readers and writers test text
    // first and otherwise use whole.
    int number;
    String StatisticRules::* text;
    int StatisticRules::* whole;
};

const UnnumberedRule* FindUnnumberedRule(int number)
{
    using SR = StatisticRules;
    static const UnnumberedRule rules[] = {
        {31, &SR::classLimits, nullptr},         {38, nullptr, &SR::codeCharacters},
        {39, nullptr, &SR::useCodeDictionary},   {40, &SR::codeDictionary, nullptr},
        {41, nullptr, &SR::codeDictionaryColumn}, {44, &SR::dateLimits, nullptr},
        {55, &SR::items, nullptr},
    };
    for (const UnnumberedRule& rule : rules)
        if (rule.number == number)
            return &rule;
    return nullptr;
}

// Gives an empty Variant for an unknown number or an end without rules.
Variant ReadRuleOf(const Object& end, int number)
{
    // The cards scale their class width themselves: the value goes as typed.
    if (const int card = CardRuleProperty(number); card != 0)
        return end.GetProperty(card);
    const UnnumberedRule* rule = FindUnnumberedRule(number);
    const StatisticRules* rules = end.GetStatisticRules();
    if (rule == nullptr || rules == nullptr)
        return Variant();
    return rule->text ? Variant(rules->*(rule->text)) : Variant(rules->*(rule->whole));
}

// The mirror of ReadRuleOf, with the same split between card properties and direct rule members;
// an end without rules is left alone.
void WriteRuleOf(Object& end, int number, const Variant& value)
{
    if (const int card = CardRuleProperty(number); card != 0)
    {
        end.SetProperty(card, value);
        return;
    }
    const UnnumberedRule* rule = FindUnnumberedRule(number);
    StatisticRules* rules = end.GetStatisticRules();
    if (rule == nullptr || rules == nullptr)
        return;
    if (rule->text)
        rules->*(rule->text) = value.ToString();
    else
        rules->*(rule->whole) = value.ToInt();
}

int Channel(int colour, int shift)
{
    return (colour >> shift) & 0xFF;
}
} // namespace

// Handles colouring modes 2 to 4: by kind of relation, by level and by the sign of the slope. Grey
// stands for a relation without usable figures, and -1 for a mode not handled here.
int RelationColour(int mode, const RelationFigures* figures)
{
    switch (mode)
    {
    case 2:
        if (!figures)
            return 0xC0C0C0;
        return figures->kind == RelationClosedClosed    ? 0xFF0000
               : figures->kind == RelationClosedNumeric ? 0x000800
                                                        : 0x0000FF;
    case 3:
    {
        if (!figures)
            return 0xC0C0C0;
        const int level = std::clamp(figures->level, 0, 4);
        const int base = level <= 1 ? 0x000080 : level == 2 ? 0x800080 : 0x000800;
        int colour = 0;
        for (int shift : {0, 8, 16})
        {
            const int c = Channel(base, shift);
            // Lightens each channel toward white by a fifth of the remaining distance for each
            // level below 4. At level 2 a channel of 128 becomes 128 + 50 = 178 and one of 0
            // becomes 102, so 0x800080 turns into 0xB266B2; level 4 keeps the base colour.
            colour |= (c + static_cast<int>((255 - c) * (4 - level) * 0.25 * 0.8)) << shift;
        }
        return colour;
    }
    case 4:
        if (figures && figures->kind == RelationNumericNumeric)
            return figures->slope >= 0 ? 0x000800 : 0x000080;
        return 0xC0C0C0;
    default: return -1;
    }
}

RelationObject::RelationObject(ObjectSheet* sheet, Object* end1, Object* end2)
    : PolylineObject(sheet, 0, KindRelation), end1(end1), end2(end2), linePen(0, 0, 0), font("Arial", 8, 0),
      effectivePen(0, 0, 0)
{
    // The line has its own pens, linePen and effectivePen; border carries the line's pen only
    // while PaintFor draws.
    border.Copy({0, FrameRounded, 0});
}

// Works on copies of the ends and stores them only after the check, so a refused change leaves
// both as they were. Joining an object to itself is refused too.
bool RelationObject::ReplaceEnd(Object* oldEnd, Object* newEnd)
{
    Object* first = end1;
    Object* second = end2;
    if (oldEnd == end1)
        first = newEnd;
    else if (oldEnd == end2)
        second = newEnd;
    // A relation joins two objects: a change that would leave one end is refused whole.
    if (!first || !second || first == second)
        return false;
    end1 = first;
    end2 = second;
    MarkModified();
    return true;
}

int RelationObject::GetEndNumber(const Object* object) const
{
    // The null test keeps a null object from matching a missing end.
    if (object && object == end1)
        return 1;
    if (object && object == end2)
        return 2;
    return 0;
}

Object* RelationObject::GetVariableEnd(int n) const
{
    if (!end1 || !end2 || end1->GetKind() != KindVariableCard || end2->GetKind() != KindVariableCard)
        return nullptr;
    // A head at the start points to end1, so the relation reads from end2 to end1 and the
    // variables change places. This also holds with heads at both ends.
    const bool swapped = (arrow & ArrowAtStart) != 0;
    Object* first = swapped ? end2 : end1;
    Object* second = swapped ? end1 : end2;
    return n == 1 ? first : n == 2 ? second : nullptr;
}

void RelationObject::FitEnds(Array<platform::Point>& list, bool useTracking)
{
    if (!end1 || !end2 || list.GetCount() < 2)
        return;
    // While the joined objects are dragged, their tracking rectangles count; an end that is not
    // being dragged has an empty one and uses its normal place.
    const auto areaOf = [useTracking](const Object* end) {
        return useTracking && !end->trackRect.IsEmpty() ? end->trackRect : end->rect;
    };
    const platform::Rect first = areaOf(end1);
    const platform::Rect second = areaOf(end2);
    const int last = list.GetCount() - 1;
    // Both ends go to the centres first, so that a line of two points aims from centre to centre.
    list[0] = Centre(first);
    list[last] = Centre(second);
    // The aims are saved before either walk: with two points, the second walk would otherwise aim
    // at the border point the first one had just stored.
    const platform::Point towardFirst = list[1];
    const platform::Point towardLast = list[last - 1];
    list[0] = WalkToBorder(list[0], towardFirst, first);
    list[last] = WalkToBorder(list[last], towardLast, second);
}

// Refits a copy only, so points keep the line's place until the drag is applied.
void RelationObject::FollowEnds()
{
    trackPoints.Assign(points);
    FitEnds(trackPoints, true);
}

void RelationObject::Layout(DC& dc)
{
    // The ends must be fitted first, because the base layout clamps the points and computes rect
    // from them. It can also drop repeated points, hence the count test after it.
    FitEnds(points, false);
    PolylineObject::Layout(dc);
    if (!label || points.GetCount() < 2)
        return;
    label->rect = {};
    const int count = points.GetCount();
    // Picks the middle segment: the only one for 2 points, the one from the second to the third
    // for 4 or 5.
    const platform::Point p = points[count / 2 - 1];
    const platform::Point q = points[count / 2];
    platform::Point middle{(p.x + q.x) / 2, (p.y + q.y) / 2};
    if (values[0] != 0)
    {
        // The angle grows counter-clockwise while y grows downward, hence the minus signs; a
        // vertical segment is handled apart because its slope would divide by zero.
        const double d = p.x == q.x ? (p.y < q.y ? -std::numbers::pi / 2 : std::numbers::pi / 2)
                                    : -std::atan(static_cast<double>(q.y - p.y) / (q.x - p.x));
        // The cast relies on BuildChildren having made the label under the same values[0], so a
        // change of that value needs a rebuild before the next Layout.
        auto* turned = static_cast<EscapementLabel*>(label);
        // Escapement is in tenths of a degree: a segment going down to the right at 45 degrees
        // gives -450.
        turned->angle = Variant(d * 1800 / std::numbers::pi).ToInt();
        label->rect = {0, 0, label->GetMinimumWidth(dc), 0};
        label->Layout(dc);
        // With an odd number of text lines the middle one would lie on the line, so the label
        // moves half a text height perpendicular to it. With an even number the line runs between
        // two text lines.
        if (label->GetLineCount() % 2 == 1)
        {
            const int half = dc.GetTextMetrics(label->font).height / 2;
            middle.x -= static_cast<int>(std::sin(d) * half);
            middle.y -= static_cast<int>(std::cos(d) * half);
        }
        const platform::Point centre = Centre(label->rect);
        label->Offset(middle.x - centre.x, middle.y - centre.y);
    }
    else
    {
        label->rect = {0, 0, label->GetMinimumWidth(dc), 0};
        label->Layout(dc);
        // Leaves a margin of 3 around the text, which PaintLabel takes off again while it paints
        // the text.
        label->rect.Inflate(3, 3);
        const platform::Point centre = Centre(label->rect);
        label->Offset(middle.x - centre.x, middle.y - centre.y);
        platform::Rect content = sheet ? sheet->GetContentRect() : label->rect;
        content.bottom = 0x7FFFFFF;
        int dx = 0;
        int dy = 0;
        if (sheet && FitRectInto(content, label->rect, dx, dy))
            label->Offset(dx, dy);
    }
    // With a label, rect is the label's box and no longer the box around the points.
    rect = label->rect;
}

// Clears figures first, so that a relation whose ends are no longer both variable cards keeps no
// old result. BuildChildren has to follow for the pen and the label to show the new figures.
void RelationObject::Recompute()
{
    figures.reset();
    Object* first = GetVariableEnd(1);
    Object* second = GetVariableEnd(2);
    if (first && second)
        figures = Service<RelationEnds>::Get().ComputeFigures(*first, *second);
}

void RelationObject::ApplyDefaultStyle()
{
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindRelation) : nullptr;
        standard && standard != this)
        CopyStyle(*standard);
}

// Starts from linePen each time and leaves it unchanged, so the chosen style survives any
// colouring. Without figures, width by significance gives 0.
void RelationObject::ComputeEffectivePen(bool withStatistic)
{
    PenDescription pen = linePen;
    const RelationFigures* used = withStatistic && figures ? &*figures : nullptr;
    if (significance == -1)
    {
        pen.style = 2;
        pen.width = 0;
    }
    else if (sheet && sheet->UsesWidthBySignificance())
        pen.width = used ? used->level : 0;
    const int mode = sheet ? sheet->GetRelationColouring() : 0;
    if (mode == 1)
    {
        const unsigned cards = KindVariableCard | KindGroupCard;
        if (end1 && end2 && (end1->GetKind() & cards) && (end2->GetKind() & cards))
        {
            // Mode 1 follows the selection of the joined cards: one colour for both selected,
            // another for one, grey for none.
            const int count = (end1->selected ? 1 : 0) + (end2->selected ? 1 : 0);
            pen.color = count == 2 ? 0xFF0000 : count == 1 ? 0xFF00FF : 0xC0C0C0;
        }
        else
            pen.color = 0xC0C0C0;
    }
    else if (mode >= 2 && mode <= 4)
        pen.color = RelationColour(mode, used);
    else
        pen.color = significance != 0 ? 0x0000FF : linePen.color;
    effectivePen.Copy(pen);
}

// Dereferences figures, so they must be present; BuildLabelText checks this for both Append
// methods.
void RelationObject::AppendDetails(String& text) const
{
    const RelationFigures& f = *figures;
    if (f.kind == RelationClosedClosed)
        for (const RelationFigures::Cell& cell : f.cells)
            text += cell.row + " / " + cell.column + " (" + Bold(FormatNumber(cell.value)) + ")\r\n";
    else if (f.kind == RelationClosedNumeric)
        for (const RelationFigures::Category& category : f.categories)
            text += category.label + " (" + Bold(FormatNumberForSheet(category.weight)) + " ; m = " +
                    Bold(FormatNumber(category.mean)) + ")\r\n";
    else
        text += "y = " + Bold(FormatNumber(f.slope)) + " x " + Signed(f.intercept) +
                Bold(FormatNumber(std::fabs(f.intercept))) + "\r\n";
}

void RelationObject::AppendTest(String& text) const
{
    const RelationFigures& f = *figures;
    // 1 writes the test's figures with their names, 2 the main figure alone, 3 the relation's own
    // text with the verdict, 4 the own text alone; other values add nothing.
    const int display = values[3];
    if (display == 3)
    {
        String sentence;
        if (!f.ownText.IsEmpty() && (f.kind != RelationClosedClosed || Service<RelationSettings>::Get().ShowsClosedSign()))
            sentence = f.ownText + " ";
        text += Bold(sentence + f.verdict) + "\r\n";
        return;
    }
    if (display == 4)
    {
        if (!f.ownText.IsEmpty())
            text += Bold(f.ownText) + "\r\n";
        return;
    }
    if (display != 1 && display != 2)
        return;
    const bool names = display == 1;
    if (f.kind == RelationClosedClosed)
    {
        if (names)
            text += DrawnText(33465, "p") + " = ";
        text += Bold(FormatPercent(f.probability));
        if (names)
            text += " ; " + DrawnText(33367, "chi2") + " = " + Bold(FormatNumber(f.chiSquare)) + " ; " +
                    DrawnText(33374, "ddl") + " = " + Bold(Variant(f.degreesOfFreedom).ToString());
    }
    else if (f.kind == RelationClosedNumeric)
    {
        if (names)
            text += "p = ";
        text += Bold(FormatPercent(f.probability));
        if (names)
            text += " ; F = " + Bold(FormatNumber(f.f));
    }
    else
    {
        if (names)
            text += "r = ";
        text += Signed(f.correlation) + Bold(FormatNumber(std::fabs(f.correlation)));
    }
    // Reached only for displays 1 and 2, since the text forms return earlier.
    if (f.level == 0)
        text += " ???";
    text += "\r\n";
}

// Each part ends its own lines, so parts can be left out freely. An empty result makes
// BuildChildren create no label.
String RelationObject::BuildLabelText() const
{
    String text;
    if (!figures)
        return text;
    if (values[1] != 0 && figures->missingPairs != 0)
        text += Bold(FormatNumberForSheet(figures->missingPairs)) + " " + DrawnText(33371, "couples manquants") + "\r\n";
    if (values[2] != 0)
        AppendDetails(text);
    AppendTest(text);
    return text;
}

void RelationObject::BuildChildren()
{
    RemoveAll();
    // label only borrows a component that RemoveAll has just dropped, so it must not keep pointing
    // there.
    label = nullptr;
    // FitEnds ignores lists of fewer than two points, so a new relation gets two that the next
    // Layout can place.
    while (points.GetCount() < 2)
        points.Add({0, 0});
    // 0 means no test is asked for. Otherwise level 3 or more gives 1, while level 2 or less, or
    // no figures, gives -1. ComputeEffectivePen reads this, so it has to be set first.
    significance = values[4] == 0 ? 0 : figures && figures->level > 2 ? 1 : -1;
    ComputeEffectivePen(true);
    const String text = BuildLabelText();
    if (text.IsEmpty())
        return;
    std::unique_ptr<Label> made;
    if (values[0] != 0)
        made = std::make_unique<EscapementLabel>(0, textAlign);
    else
        made = std::make_unique<Label>(textAlign, false, false);
    made->SetText(text, study ? study->GetTranslation() : nullptr);
    made->font.Copy(font);
    made->colour = textColour;
    // AddComponent takes ownership; the raw pointer stays valid until the next RemoveAll.
    label = static_cast<Label*>(AddComponent(std::move(made), 0, 0, 1, 1));
}

int RelationObject::HitPart(int x, int y)
{
    // A turned label is not hit, and only the framed upright one answers.
    return label && values[0] == 0 && label->rect.Contains({x, y}) ? LabelPart : -1;
}

int RelationObject::HitHandle(int x, int y)
{
    const int hit = PolylineObject::HitHandle(x, y);
    if (hit != -1)
        return hit;
    // The label counts as handle 0, so dragging it moves the whole relation; the line's own
    // vertices take precedence.
    return HitPart(x, y) == LabelPart ? 0 : -1;
}

void RelationObject::GetPlainText(int, String& text) const
{
    // Cleared before the checks, so that an unsuitable pair of ends yields an empty text and not
    // the caller's old one.
    text.Clear();
    if (!end1 || !end2 || !(end1->GetKind() & CaptionKinds) || !(end2->GetKind() & CaptionKinds))
        return;
    const RelationEnds& ends = Service<RelationEnds>::Get();
    text = ends.GetCaption(*end1) + " <-> " + ends.GetCaption(*end2) + "\r\n";
    if (label)
        text += label->GetText() + "\r\n";
    text += "\r\n";
}

bool RelationObject::HiddenInOutput() const
{
    // Applies to output only: on screen a relation with significance -1 still shows, with the
    // altered pen.
    return IsOutputRendering() && significance == -1 && !Service<RelationSettings>::Get().PrintsUntestedRelations();
}

void RelationObject::PaintFor(DC& dc, int)
{
    if (HiddenInOutput())
        return;
    // Selecting a card does not rebuild the relation, so the colours that depend on the selection
    // are worked out at each paint.
    if (sheet && sheet->GetRelationColouring() == 1)
        ComputeEffectivePen(false);
    const Pen saved = border;
    // PaintPolyline draws with border, so the effective pen is lent to it and the saved value put
    // back. That also discards the black that PaintPolyline stores when the pen has no colour.
    border.Copy(effectivePen);
    PaintPolyline(dc, saved.color);
    border.Copy(saved);
    DrawHandles(dc);
}

void RelationObject::PaintLabel(DC& dc, bool selectionOnly)
{
    if (!label || HiddenInOutput())
        return;
    // In this pass a label shows only when both of its ends are selected.
    if (selectionOnly && !(end1 && end2 && end1->selected && end2->selected))
        return;
    if (values[0] != 0)
    {
        label->Paint(dc);
        return;
    }
    const platform::Rect box = label->rect;
    DrawFrame(dc, box, box, labelBackground, false, -1);
    // The text is painted in the box without its margin; the full box is then restored for the
    // border and for later hit tests.
    label->rect.Inflate(-3, -3);
    label->Paint(dc);
    label->rect = box;
    DrawBorder(dc, box);
}

Variant RelationObject::GetProperty(int number) const
{
    switch (number)
    {
    case 5: return Variant(linePen.style);
    case 6: return Variant(linePen.width);
    case 7: return Variant(linePen.color);
    case 8: return Variant(arrow);
    case 9: return Variant(font.face);
    case 10: return Variant(font.size);
    case 11: return Variant(font.style);
    case 12: return Variant(textAlign);
    case 13: return Variant(textColour);
    case 14: return Variant(labelBackground);
    default:
        // Numbers 15 to 19 map to values[0] to values[4]; 18, for example, is the display form
        // that AppendTest reads.
        if (number >= 15 && number <= 19)
            return Variant(values[number - 15]);
        if (number >= 20 && number <= 56)
            return GetRuleProperty(number);
        return Object::GetProperty(number);
    }
}

Variant RelationObject::GetRuleProperty(int number) const
{
    if (CardRuleProperty(number) == 0 && FindUnnumberedRule(number) == nullptr)
        return Variant();
    const bool first = end1 && end1->GetKind() == KindVariableCard;
    const bool second = end2 && end2->GetKind() == KindVariableCard;
    // The ends answer together: a value where they agree, nothing where they differ.
    if (!first)
        return Variant();
    const Variant value = ReadRuleOf(*end1, number);
    // The second end is compared only when it is a variable card too.
    if (second && !ReadRuleOf(*end2, number).Equals(value))
        return Variant();
    return value;
}

void RelationObject::SetRuleProperty(int number, const Variant& value)
{
    if (CardRuleProperty(number) == 0 && FindUnnumberedRule(number) == nullptr)
        return;
    // Writes to each end that is a variable card and marks that card modified, since the rule
    // belongs to it.
    for (Object* end : {end1, end2})
        if (end && end->GetKind() == KindVariableCard)
        {
            WriteRuleOf(*end, number, value);
            end->MarkModified();
        }
}

void RelationObject::SetProperty(int number, const Variant& value)
{
    // GetRuleProperty answers with an empty value where the ends differ, so writing back what was
    // read leaves those differences in place.
    if (value.IsEmpty())
        return;
    const int n = value.ToInt();
    switch (number)
    {
    // Each case replaces one part of linePen and keeps the other two; the drawn pen follows at the
    // next ComputeEffectivePen.
    case 5: linePen.Copy({linePen.color, n, linePen.width}); break;
    case 6: linePen.Copy({linePen.color, linePen.style, n}); break;
    case 7: linePen.Copy({n, linePen.style, linePen.width}); break;
    case 8: arrow = n; break;
    case 9: font.Copy({value.ToString(), font.size, font.style}); break;
    case 10: font.Copy({font.face, n, font.style}); break;
    case 11: font.Copy({font.face, font.size, n}); break;
    case 12: textAlign = n; break;
    case 13: textColour = n; break;
    case 14: labelBackground = n; break;
    default:
        if (number >= 15 && number <= 19)
            values[number - 15] = n;
        else if (number >= 20 && number <= 56)
            SetRuleProperty(number, value);
        break;
    }
    Object::SetProperty(number, value);
}

void RelationObject::ChangeTextSize(int step)
{
    // The size never goes below 3, however often the text is made smaller.
    font.Copy({font.face, std::max(3, font.size + step), font.style});
    Object::ChangeTextSize(step);
}

// Needs the sheet's objects to be in place already, since it looks the ends up there.
void RelationObject::RestoreLinks()
{
    if (!sheet)
        return;
    const auto restore = [this](Object*& end, int position, const String& identifier) {
        // An end that is already set stays. A saved position of 0 or more takes precedence, and
        // the identifier is used only when the position is negative.
        if (end)
            return;
        if (position >= 0)
            end = sheet->GetSavedObject(position);
        else if (!identifier.IsEmpty())
            end = sheet->FindObject(identifier);
    };
    restore(end1, endIndex1, endId1);
    restore(end2, endIndex2, endId2);
}
