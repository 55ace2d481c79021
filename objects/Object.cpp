/*
 * Implements the shared behaviour of objects placed on a sheet, with the small helpers it uses for
 * identifiers, rectangles, names and action codes. Setters change the object's state and go
 * through MarkModified or Invalidate, which request a repaint and flag a layout; Layout later
 * places the children, finds the page and fits the object into it. Painting for a record first
 * asks IsVisibleFor, which weighs the visibility condition and the page number found by Layout.
 * Style copying and comparison work through numbered properties, so a derived kind takes part by
 * overriding GetProperty and SetProperty. Sheet, study and survey are borrowed, and most methods
 * cope with their absence.
 */
#include "objects/Object.h"

#include "objects/ObjectServices.h"
#include "objects/RenderFlags.h"
#include "objects/fields/Expand.h"
#include "objects/labels/Label.h"
#include "objects/labels/LabelMarkup.h"
#include "ui/texts/Translation.h"

#include "core/io/File.h"
#include "core/text/NumberText.h"
#include "survey/Question.h"
#include "platform/sys/SystemInfo.h"
#include "script/samples/SampleConditions.h"
#include "stats/hooks/Sample.h"
#include "survey/Survey.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <random>

namespace
{
const char* const ActionNames[] = {"",       "Terminer", "Annuler", "Imprimer", "Observation",
                                   "PagePréc", "PageSuiv", "PageNo",  "AllerVue", "SetItem",
                                   "PageWeb", "URL",      "Requête", "DLLSaisie"};
constexpr int ActionCount = 14;

// Kinds that copy a range of properties: both objects must meet the mask.
struct StyleRange
{
    unsigned mask;
    int first;
    int last;
};
// Rows add up, and the two objects need not be of the same kind. Two titles (0x4) meet the rows
// 0-2 and 5-18; a title and a text box (0x2) share only 0-2.
constexpr StyleRange StyleRanges[] = {
    {0xFFFFFFFFu, 0, 2}, {0x1, 5, 8},       {0x6FA, 5, 11},   {0x4, 5, 18},    {0x4F8, 14, 17},
    {0xF8, 18, 146},     {0x18, 179, 249},  {0x10, 252, 259}, {0xE8, 147, 178}, {0x20, 179, 225},
    {0x40, 179, 235},    {0x80, 142, 189},  {0x100, 5, 19},   {0x200, 14, 71}, {0x400, 18, 18},
};

String Base36(std::uint64_t value)
{
    String digits;
    // The loop runs at least once, so 0 gives "0". Digits come out least significant first: 71
    // gives 'Z' (35), then '1', hence "Z1".
    do
    {
        const int digit = static_cast<int>(value % 36);
        digits += static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
        value /= 36;
    } while (value != 0);
    return digits;
}

// The identifiers' own generator, apart from the scripts' and the answer references'.
std::uint32_t NextIdNumber()
{
    static std::mutex lock;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard<std::mutex> guard(lock);
    // Keeps 15 bits, 0 to 32767, which is at most three base-36 digits.
    return generator() & 0x7FFF;
}
} // namespace

int GetActionCode(const String& name)
{
    // Starts at 1 because entry 0 is the empty name of "no action"; an empty name therefore ends
    // at 0 as well.
    for (int code = 1; code < ActionCount; ++code)
        if (name.Compare(Literal(ActionNames[code]), false) == 0)
            return code;
    return 0;
}

String GetActionName(int code)
{
    return code >= 1 && code < ActionCount ? Literal(ActionNames[code]) : String();
}

String MakeObjectId()
{
    return Base36(platform::ReadTimeStampCounter()) + Base36(NextIdNumber());
}

bool FitRectInto(const platform::Rect& bounds, const platform::Rect& rect, int& dx, int& dy)
{
    dx = 0;
    dy = 0;
    if (rect.right > bounds.right)
        dx = bounds.right - rect.right;
    if (rect.bottom > bounds.bottom)
        dy = bounds.bottom - rect.bottom;
    // Tested after right and bottom so that these edges win when the rectangle is too large. With
    // bounds 0-100 and a rectangle 20-150, dx is first -50, which would put the left edge at -30,
    // so it becomes -20: the left edge lands on 0 and the right one overhangs at 130.
    if (rect.left + dx < bounds.left)
        dx = bounds.left - rect.left;
    if (rect.top + dy < bounds.top)
        dy = bounds.top - rect.top;
    return dx != 0 || dy != 0;
}

bool ClampPoint(const platform::Rect& bounds, platform::Point& point)
{
    const platform::Point original = point;
    point.x = std::min(std::max(point.x, bounds.left), bounds.right);
    point.y = std::min(std::max(point.y, bounds.top), bounds.bottom);
    return point == original;
}

// An empty path, a path already listed or a missing file changes neither the list nor the total,
// so each listed file is counted once.
void AddFileToList(const String& path, Strings& files, std::int64_t& total)
{
    if (path.IsEmpty() || files.IndexOf(path, true) >= 0)
        return;
    const File file(path);
    if (!file.Exists())
        return;
    files.AddString(path);
    total += file.GetSize();
}

String NextNumberedName(const String& name)
{
    int start = name.GetLength();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    String digits = name.MidToEnd(start);
    int first = 0;
    // Stops before the last digit, so "000" keeps one "0". Leading zeros are dropped, not kept as
    // padding: "n007" gives "n8".
    while (first < digits.GetLength() - 1 && digits[first] == '0')
        ++first;
    digits = digits.MidToEnd(first);
    if (digits.IsEmpty())
        digits = "0";
    // Decimal increment of the digits, however long.
    String increased = digits;
    int i = increased.GetLength() - 1;
    String result;
    int carry = 1;
    // Adds from the last digit with a carry, on text, so no integer type limits the length. For
    // "99" both digits become 0 and the carry left over puts "1" in front: "100".
    for (; i >= 0; --i)
    {
        int d = increased[i] - '0' + carry;
        carry = d / 10;
        result = String(static_cast<char>('0' + d % 10), 1) + result;
    }
    if (carry)
        result = "1" + result;
    return name.Left(start) + result;
}

Object::Object(ObjectSheet* sheet, unsigned kind) : border(0, 0, 1), kind(kind), sheet(sheet)
{
    id = MakeObjectId();
}

Object::~Object() = default;

void Object::Layout(DC& dc)
{
    // The children go first, as the page and the fit below depend on the object's rectangle.
    Container::Layout(dc);
    if (!sheet)
        return;
    const int pageHeight = sheet->GetPageHeight();
    // The top edge alone decides the page: with pages 1000 high, a top of 2300 gives page 2. A
    // negative top counts as page 0, and so does a sheet without page height.
    pageIndex = pageHeight > 0 ? std::max(rect.top, 0) / pageHeight : 0;
    const platform::Rect bounds = mask ? sheet->GetContentRect() : sheet->GetBodyRect(pageIndex);
    int dx = 0;
    int dy = 0;
    if (FitRectInto(bounds, rect, dx, dy))
        Offset(dx, dy);
}

Variant Object::GetProperty(int number) const
{
    switch (number)
    {
    case 0: return Variant(border.style);
    case 1: return Variant(border.width);
    case 2: return Variant(border.color);
    case 3: return Variant(visibility.active);
    case 4: return Variant(visibility.expression);
    // An empty value means "no such property here"; SetProperty ignores it, so CopyStyle can run
    // over whole ranges without resetting anything.
    default: return Variant();
    }
}

void Object::SetProperty(int number, const Variant& value)
{
    if (value.IsEmpty())
        return;
    // The pen is replaced as a whole, in the order colour, style, width; the two parts not
    // addressed are passed back unchanged.
    switch (number)
    {
    case 0: border.Copy({border.color, value.ToInt(), border.width}); break;
    case 1: border.Copy({border.color, border.style, value.ToInt()}); break;
    case 2: border.Copy({value.ToInt(), border.style, border.width}); break;
    case 3: visibility.active = value.ToInt(); break;
    case 4: visibility.expression = value.ToString(); break;
    default: break;
    }
    MarkModified();
}

void Object::CopyStyle(const Object& source)
{
    for (const StyleRange& range : StyleRanges)
        if ((kind & range.mask) && (source.kind & range.mask))
            for (int n = range.first; n <= range.last; ++n)
                SetProperty(n, source.GetProperty(n));
}

bool Object::HasSameProperties(const Object& other, int first, int last) const
{
    for (int n = first; n <= last; ++n)
    {
        const Variant mine = GetProperty(n);
        const Variant theirs = other.GetProperty(n);
        // A number neither object knows counts as equal, so a range may include properties foreign
        // to both.
        if (mine.IsEmpty() && theirs.IsEmpty())
            continue;
        if (!mine.Equals(theirs))
            return false;
    }
    return true;
}

void Object::SetSelected(bool flag)
{
    if ((selected != 0) == flag)
        return;
    // Selection only repaints: it neither marks the object modified nor asks for a new layout.
    selected = flag ? 1 : 0;
    if (sheet)
        sheet->Repaint();
}

Component* Object::AddComponent(std::unique_ptr<Component> child, int row, int column, int rowSpan, int columnSpan)
{
    // Placement is set before Add, because the child's pointer is moved away there; the child must
    // not be null.
    child->row = row;
    child->column = column;
    child->rowSpan = rowSpan;
    child->columnSpan = columnSpan;
    child->margins = {3, 3, 3, 3};
    return Add(std::move(child));
}

void Object::AddActionFile(Strings& files, std::int64_t& total)
{
    if (action != ActionWebPage || param1.IsEmpty() || !study)
        return;
    AddFileToList(study->ResolvePath(param1), files, total);
}

bool Object::IntersectsRect(const platform::Rect& other) const
{
    // Strict comparisons: rectangles that merely touch, one ending at 100 where the other starts,
    // do not intersect.
    return other.left < rect.right && rect.left < other.right && other.top < rect.bottom && rect.top < other.bottom;
}

void Object::MarkModified()
{
    modified = true;
    Invalidate();
}

void Object::Invalidate()
{
    // Only a flag: no layout is done here, so the rectangle and page index may be out of date
    // until Layout runs.
    needsLayout = true;
    if (sheet)
        sheet->Repaint();
}

bool Object::IsVisibleFor(int record) const
{
    // The respondent's own record of a page built beside others lies past
    // the survey's count, and is a record all the same.
    if ((IsOutputRendering() && IsScriptVisibility()) || survey == nullptr || !survey->IsValidRecord(record))
        return true;
    // An active condition decides alone; the page button rules below are then not consulted.
    if (visibility.active && !visibility.expression.IsEmpty())
    {
        Samples samples; // borrowed
        if (sheet)
            sheet->GetProfiles(samples);
        return EvaluateProfileCondition(*survey, study ? study->GetStatistics() : nullptr, &samples, record,
                                        visibility.expression);
    }
    // Page buttons with nowhere to go are hidden: "previous" on the first page, "next" on the
    // last. Both rely on the page index set by Layout.
    if (action == ActionPreviousPage && pageIndex == 0)
        return false;
    if (action == ActionNextPage && sheet && pageIndex == sheet->GetPageCount() - 1)
        return false;
    return true;
}

void Object::MoveTo(int x, int y)
{
    MoveBy(x - rect.left, y - rect.top, true);
}

void Object::MoveBy(int dx, int dy, bool repaint)
{
    // Without repaint nothing is flagged either, so the caller must call Invalidate itself once
    // its moves are done.
    Offset(dx, dy);
    if (repaint)
        Invalidate();
}

void Object::PaintFor(DC& dc, int record)
{
    if (IsVisibleFor(record))
        Paint(dc);
}

void Object::Resize(int width, int height)
{
    if (rect.Width() == width && rect.Height() == height)
        return;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    Invalidate();
}

void Object::ChangeTextSize(int step)
{
    // For smaller text the rectangle is collapsed onto its top left corner, dropping the old
    // extent before the next layout. Invalidate still follows, since Resize does nothing when the
    // size is already 0 by 0.
    if (step < 0)
        Resize(0, 0);
    Invalidate();
}

String Object::GetHeadingText() const
{
    String text;
    GetPlainText(-1, text);
    text.Trim();
    return text;
}

String Object::FormatPercent(double value) const
{
    return study ? study->FormatPercent(value) : String();
}

String Object::FormatValue(double value, const Question* question) const
{
    return study ? study->FormatValue(value, question) : String();
}

String Object::FormatNumber(double value) const
{
    return study ? study->FormatNumber(value) : String();
}

String Object::GetScriptKey() const
{
    if (!sheet || !sheet->IsForm())
        return String();
    if (action != ActionFinish && action != ActionPreviousPage && action != ActionNextPage &&
        action != ActionPageNumber)
        return String();
    // The calculation takes precedence over the script; with both empty the key is empty.
    const String& source = calculate.IsEmpty() ? script : calculate;
    String key;
    for (int i = 0; i < source.GetLength(); ++i)
    {
        // Unsigned, so that every key stays within 0-9, A-Z and a-z.
        const int r = static_cast<unsigned char>(source[i]) % 62;
        // One key character for each source character: 'A' (65) leaves 3 and gives '3', 'a' (97)
        // leaves 35 and gives 'Z'.
        key += static_cast<char>(r < 10 ? '0' + r : r < 36 ? 'A' + r - 10 : 'a' + r - 36);
    }
    return key;
}

bool Object::ExpandText(String& result, const String& text, Label* label, int record, int page, DC* dc)
{
    const Translation* translation = study ? study->GetTranslation() : nullptr;
    String source = text;
    // Translated before the HTML test and the expansion, so both work on the text in the language
    // shown.
    if (translation)
        translation->TranslateInPlace(source);
    // Whether the text is HTML is the author's choice: values put into it are escaped.
    const bool html = label && label->acceptsHtml && IsHtmlText(source);
    const bool replaced = Expand(source).ExpandFields(study, sheet, nullptr, record, page, result, false, html);
    // Without any field the caller still gets the translated text, but the label is left
    // untouched.
    if (!replaced)
        result = source;
    else if (label)
    {
        label->SetExpandedText(result, source, translation);
        if (dc)
            label->Layout(*dc);
    }
    return replaced;
}

bool Object::HasSimpleVisibility(SampleConditions& conditions) const
{
    // The survey is tested before Parse, which needs it; conditions is not touched when an earlier
    // test fails.
    return visibility.active && !visibility.expression.IsEmpty() && survey &&
           conditions.Parse(*survey, visibility.expression);
}

String Object::FormatNumberForSheet(double value) const
{
    if (!study)
        return String();
    // Weighted counts that are not rounded may have fractions, so they take the study's ordinary
    // number format.
    if (sheet && !sheet->GetWeightingName().IsEmpty() && !sheet->IsWeightingRounded())
        return study->FormatNumber(value);
    // Unweighted or rounded, a count is a whole number and shows as one:
    // "6", not "6,00".
    const int decimals = std::isfinite(value) && value == std::floor(value) ? 0 : study->GetDefaultDecimals();
    return ::FormatNumber(value, decimals, true, study->UsesThousandsGrouping());
}

void Object::FormatQuestionCaption(String& caption, int mode, const Question& question) const
{
    const Translation* translation = study ? study->GetTranslation() : nullptr;
    switch (mode)
    {
    case 1: caption = question.GetLabel(translation); break;
    case 2:
        caption = question.GetShortLabel(translation);
        if (caption.IsEmpty())
            caption = question.GetLabel(translation);
        break;
    case 3:
    {
        // Place 0 stands for a question without owner or not found in it, giving "V0"; the
        // question at index 4 gives "V5".
        int place = 0;
        if (const Survey* owner = question.GetOwner())
            for (int i = 0; i < owner->GetQuestionCount(); ++i)
                if (owner->GetQuestion(i) == &question)
                    place = i + 1;
        caption = "V" + Variant(place).ToString();
        break;
    }
    default: caption = question.GetName(); break;
    }
}
