/*
 * Keeps one multilingual text, shows it through a single Label, and handles painting, hit testing,
 * in-place editing and clicks for it. MakeLabel resolves the stored texts into sourceText and
 * fills a Label; BuildChildren gives that Label to the component tree and keeps a raw pointer to
 * it. Painting and plain-text output expand sourceText again for the requested record into the
 * same Label, so its content is that of the last record expanded. Setting a text or font changes
 * the stored values alone: the Label follows when the children are built again.
 */
#include "objects/drawn/TextBox.h"

#include "objects/ObjectServices.h"
#include "objects/RenderFlags.h"
#include "objects/drawn/DrawnTexts.h"
#include "objects/drawn/ExternalScripts.h"
#include "objects/drawn/InPlaceEditor.h"
#include "objects/labels/Label.h"
#include "ui/draw/DC.h"
#include "ui/sys/ShellServices.h"

#include "core/Service.h"
#include "core/ServerMode.h"
#include "core/io/File.h"
#include "script/runtime/Basic.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "stats/hooks/Sample.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int ButtonGrey = 0xC0C0C0;
// Exclusive bound for the numbers tried by GetMediaFiles, so a series ends at 99999 at the latest.
constexpr int MaximumSeries = 100000;

// Adds zeros on the left up to the given width and never shortens: 7 on three digits gives 007,
// while 12 on one digit stays 12.
String Padded(int number, int digits)
{
    String text = Variant(number).ToString();
    while (text.GetLength() < digits)
        text = "0" + text;
    return text;
}
} // namespace

LegendObject::LegendObject(ObjectSheet* sheet, unsigned kind) : Object(sheet, kind), font("Arial", 8, 0)
{
    FitLanguageTexts(texts);
}

LegendObject::~LegendObject() = default;

void LegendObject::GatherTexts(LanguageTextLists& lists) const { AddLanguageTextToLists(texts, lists); }

bool LegendObject::ApplyTexts(const LanguageTextLists& lists) { return MatchLanguageTextInLists(texts, lists); }

String LegendObject::GetText() const
{
    return GetLanguageText(texts, survey);
}

void LegendObject::SetText(const String& text)
{
    SetLanguageText(texts, text);
}

void LegendObject::GetDefaultText(String& text) const
{
    text = DrawnText(34637, "<taper ici la description>");
}

// Tries three sources in turn: the stored text, the automatic text, then the default prompt.
// Subclasses change the result by overriding the last two, or replace the whole label by
// overriding this method.
std::unique_ptr<Label> LegendObject::MakeLabel()
{
    auto made = std::make_unique<Label>(alignment, true, true);
    sourceText = GetText();
    if (sourceText.IsEmpty())
        GetAutomaticText(sourceText);
    if (sourceText.IsEmpty())
        GetDefaultText(sourceText);
    // Done on sourceText itself, so later expansions for painting and export start from the same
    // tab-free text.
    sourceText.ReplaceChar('\t', ' ');
    made->SetText(sourceText, study ? study->GetTranslation() : nullptr);
    // Record -1 and page -1 mean that no particular record is shown yet. The returned string is
    // dropped because the call is made for its effect on the label.
    String expanded;
    (void)ExpandText(expanded, sourceText, made.get(), -1, -1, nullptr);
    made->font.Copy(font);
    made->colour = colour;
    return made;
}

void LegendObject::BuildChildren()
{
    RemoveAll();
    // Cleared at once, since the early return below would otherwise leave a pointer to a component
    // that has been removed.
    label = nullptr;
    std::unique_ptr<Label> made = MakeLabel();
    if (!made)
        return;  // a results card without a description text has no label
    // The raw pointer must be taken before the move, which leaves the unique_ptr empty. The
    // component tree owns the label from then on.
    label = made.get();
    AddComponent(std::move(made), 0, 0, 1, 1);
    label->align = AlignTop;
    if (sourceText.IsEmpty())
    {
        // An empty box still needs a size to be found and grabbed.
        String dots('.', 80);
        // The three line breaks and the final space make a text box four lines high instead of
        // one.
        if (kind == KindTextBox)
            dots += "\r\n\r\n\r\n ";
        // The dots go to the label alone; sourceText stays empty, so they are not taken for the
        // user's text.
        label->SetText(dots, nullptr);
    }
}

void LegendObject::Layout(DC& dc)
{
    // A box without a width yet does not wrap, so its text can set the width.
    if (label)
        label->wrap = rect.left < rect.right;
    const int before = rect.bottom;
    Object::Layout(dc);
    // An HTML text cannot be measured: such a box keeps the height it was given.
    if (HasRichText() && rect.bottom < before && label)
    {
        // With a bottom of 200 before the layout and 120 after it, grow is 80: the box returns to
        // 200, and the label's rectangle and cell are both lengthened by 80 to stay in step with
        // it.
        const int grow = before - rect.bottom;
        rect.bottom = before;
        label->rect.bottom += grow;
        label->cell.bottom += grow;
    }
}

void LegendObject::ApplyDefaultStyle()
{
    // The model is the sheet's default text box, whatever kind this object is. The last test keeps
    // that default object from copying itself.
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindTextBox) : nullptr; standard && standard != this)
        CopyStyle(*standard);
}

// Returns -1 outside the label, 0 inside it and 1 on a band 4 units wide along its edge. For a
// cell from 10 to 110 the inner part runs from 14 to 106. Part 0 is the one where a double click
// edits the text.
int LegendObject::HitPart(int x, int y)
{
    if (!label || FindChildAt(x, y) != label)
        return -1;
    platform::Rect inner = label->cell;
    inner.left += 4;
    inner.top += 4;
    inner.right -= 4;
    inner.bottom -= 4;
    return inner.Contains({x, y}) ? 0 : 1;
}

bool LegendObject::HitAction(int x, int y, int record, int page)
{
    if (Object::HitAction(x, y, record, page))
        return true;
    // Page -1 matches whatever page the box is on. A formula, a script or the editable flag makes
    // the whole rectangle react, even without an action.
    return (page == -1 || page == pageIndex) && IsVisibleFor(record) && rect.Contains({x, y}) &&
           (!calculate.IsEmpty() || !script.IsEmpty() || editable != 0);
}

// An action alone is not enough: a link style other than 0 shows it as a link, and 1 is the
// initial value.
bool LegendObject::IsButton() const
{
    return action != ActionNone && linkStyle == 0;
}

// The text comes back empty when there is no label; otherwise it ends with a line break, even if
// the expansion gave nothing.
void LegendObject::GetPlainText(int record, String& text) const
{
    text.Clear();
    if (!label)
        return;
    // Expanding refreshes the label, a cache of the text: no state a caller sees changes.
    auto* self = const_cast<LegendObject*>(this);
    (void)self->ExpandText(text, sourceText, label, record, pageIndex, nullptr);
    text += "\r\n";
}

// The numbers must match those of SetProperty. Saving also depends on them: 5 to 10 are compared
// as one range for the font entry, and 11 separately for the link style.
Variant LegendObject::GetProperty(int number) const
{
    switch (number)
    {
    case 5: return Variant(font.face);
    case 6: return Variant(font.size);
    case 7: return Variant(font.style);
    case 8: return Variant(alignment);
    case 9: return Variant(colour);
    case 10: return Variant(background);
    case 11: return Variant(linkStyle);
    case 12: return Variant(GetText());
    case 13: return Variant(editable);
    default: return Object::GetProperty(number);
    }
}

void LegendObject::SetProperty(int number, const Variant& value)
{
    if (value.IsEmpty())
        return;
    switch (number)
    {
    // Each font case repeats the two other current values, so that changing one leaves them as
    // they were.
    case 5: font.Copy({value.ToString(), font.size, font.style}); break;
    case 6: font.Copy({font.face, value.ToInt(), font.style}); break;
    case 7: font.Copy({font.face, font.size, value.ToInt()}); break;
    case 8: alignment = value.ToInt(); break;
    case 9: colour = value.ToInt(); break;
    case 10: background = value.ToInt(); break;
    case 11: linkStyle = value.ToInt(); break;
    case 12: SetText(value.ToString()); break;
    case 13: editable = value.ToInt(); break;
    default: break;
    }
    // Reached for the numbers handled above too, so the base class sees every non-empty value.
    Object::SetProperty(number, value);
}

bool LegendObject::HasRichText() const
{
    return label && label->isHtml;
}

// Outside forms, output rendering replaces a record out of range by record 0. With 50 records, -1
// and 50 become 0 while 12 is kept; without a survey the count is 0, so any record becomes 0.
int LegendObject::VisibilityRecord(int record) const
{
    const int records = survey ? survey->GetRecordCount() : 0;
    if (IsOutputRendering() && sheet && !sheet->IsForm() && (record < 0 || record >= records))
        return 0;
    return record;
}

void LegendObject::PaintFor(DC& dc, int record)
{
    if (!IsVisibleFor(VisibilityRecord(record)))
        return;
    if (label)
    {
        // Must come before the drawing below, which uses the label's cell and content for this
        // record.
        String expanded;
        (void)ExpandText(expanded, sourceText, label, record, pageIndex, &dc);
        if (IsButton())
            DrawButtonFace(dc, rect);
        else
            DrawFrame(dc, rect, label->cell, background, true, -1);
    }
    Paint(dc);
    if (!IsButton())
        DrawBorder(dc, rect);
    DrawHandles(dc);
    const int records = survey ? survey->GetRecordCount() : 0;
    // On screen VisibilityRecord leaves an out-of-range record unchanged, so the first record's
    // visibility is tested here, after the box has been drawn.
    if (!IsOutputRendering() && !(sheet && sheet->IsForm()) && (record < 0 || record >= records) &&
        !IsVisibleFor(0))
        EraseBackground(dc);
}

void LegendObject::DrawShadow(DC& dc)
{
    if (!IsButton())
        Object::DrawShadow(dc);
}

void LegendObject::DrawButtonFace(DC& dc, const platform::Rect& area)
{
    // The grey fill stays one unit inside the area and leaves the edge to the 3D frame.
    const platform::Rect inner{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    dc.FillRectangle(inner, ButtonGrey);
    dc.DrawFrame3D(area, false);
}

void LegendObject::ChangeTextSize(int step)
{
    // The size stops at 3: from 8, a step of -10 gives 3 and not -2. The base class still receives
    // the full step.
    font.Copy({font.face, std::max(3, font.size + step), font.style});
    Object::ChangeTextSize(step);
}

String LegendObject::GetOwnLinkText() const
{
    return label ? label->GetText() : GetText();
}

// Edits the stored text, not the expanded one shown by the label. An empty box starts with its
// automatic text, but the default prompt is not offered for editing.
bool LegendObject::BeginEdit(InPlaceEditor& editor)
{
    if (!label)
        return false;
    const int side = (font.style & 1) ? 6 : 5;
    const platform::Rect area{label->cell.left - side, label->cell.top - 1, label->cell.right + side,
                              label->cell.bottom + 1};
    String text = GetText();
    if (text.IsEmpty())
        GetAutomaticText(text);
    // The caret goes before a final line break: for a text of five characters and a break, the
    // length is 7 and the caret 5.
    int caret = text.GetLength();
    if (text.Right(2) == "\r\n")
        caret -= 2;
    return editor.Open(area, font, alignment == 1 || alignment == 2 ? alignment : 0, text, caret);
}

// The text has to be read before the editor is closed.
void LegendObject::EndEdit(InPlaceEditor& editor)
{
    SetText(editor.GetText());
    Invalidate();
    editor.Close();
}

// A result of 0 leaves the caller nothing to do; another value is the action it has to carry out.
int LegendObject::DoClickAction()
{
    switch (action)
    {
    case ActionWebPage:
    case ActionAddress:
    {
        String address = param1;
        // A text box without an explicit address uses its visible text as the address; other kinds
        // do not.
        if (address.IsEmpty() && kind == KindTextBox && label)
            address = label->GetText();
        // The opener takes it as one argument and refuses programs and unknown schemes.
        (void)ShellOpen(address);
        return 0;
    }
    case ActionQuery: return 0;
    // The range test depends on the order in which the action constants are declared.
    default: return action >= ActionFinish && action <= ActionEntryLibrary ? action : 0;
    }
}

// Adds or removes the category param2 in the answer to question param1, where code 0 marks a free
// position. From 4, 7, 0, toggling 7 gives 4, 0, 0 and toggling 9 gives 4, 7, 9. When 4, 7, 2 is
// full, 9 replaces the last code and gives 4, 7, 9.
void LegendObject::ToggleItem(int record)
{
    Question* question = survey ? survey->FindQuestion(param1) : nullptr;
    if (!question || !survey->IsValidRecord(record))
        return;
    const int category = Variant(param2).ToInt();
    // At least one slot, so that the last element used below exists.
    const int slots = std::max(1, question->GetPositions());
    std::vector<int> codes(static_cast<std::size_t>(slots));
    for (int p = 0; p < slots; ++p)
        codes[static_cast<std::size_t>(p)] = question->GetClosedAnswer(record, p);
    const auto found = std::find(codes.begin(), codes.end(), category);
    if (found != codes.end())
    {
        codes.erase(found);
        codes.push_back(0);
    }
    else
    {
        const auto empty = std::find(codes.begin(), codes.end(), 0);
        *(empty != codes.end() ? empty : codes.end() - 1) = category;
    }
    // All positions are written, because a removal shifts the codes that follow it.
    for (int p = 0; p < slots; ++p)
        question->SetClosedAnswer(record, codes[static_cast<std::size_t>(p)], p);
}

// A formula takes precedence over a script, and without a survey the method returns false before
// looking at the script. The formula leaves result untouched; the script fills it.
bool LegendObject::RunCalculation(int record, String& result)
{
    if (!calculate.IsEmpty())
    {
        if (!survey)
            return false;
        QuorinBasic program;
        Basic::LoadFormula(program, calculate);
        Samples samples; // borrowed
        if (sheet)
            sheet->GetProfiles(samples);
        QuorinBasicVariables variables(survey, study ? study->GetStatistics() : nullptr, &samples, 0, false);
        variables.Reset(nullptr, record);
        // A click's formula may assign any question of the record.
        variables.anyQuestionWritable = true;
        // Assigned answers are written back only when execution returns 0.
        if (Basic::Execute(program, variables, -1) == 0)
            (void)variables.WriteBack(true);
        return true;
    }
    if (!script.IsEmpty() && IsServerMode())
    {
        // Only the study server runs external scripts: its slot is installed while it serves.
        if (const ExternalScripts* runner = Service<ExternalScripts>::Find())
            result = runner->Run(*this, record);
        return true;
    }
    return false;
}

void LegendObject::GetMediaFiles(const String& list, Strings& files) const
{
    const StringTokens parts(list.GetText(), ';');
    for (int i = 0; i < parts.GetCount(); ++i)
    {
        const String part = parts.GetAt(i);
        if (part.IsEmpty())
            continue;
        // A part that cannot be resolved is kept as it was written.
        const String resolved = study ? study->ResolvePath(part) : String();
        files.AddString(resolved.IsEmpty() ? part : resolved);
    }
    // Two or more names are taken literally; the search for a series concerns a single one.
    if (files.GetCount() != 1)
        return;
    const File single(files.GetAt(0));
    const String name = single.GetNameWithoutExtension();
    // Counts the digits at the end of the name. For img003 there are 3, the stem is img, and the
    // names tried are img001, img002 and so on until one does not exist.
    int digits = 0;
    while (digits < name.GetLength() && name[name.GetLength() - 1 - digits] >= '0' &&
           name[name.GetLength() - 1 - digits] <= '9')
        ++digits;
    const String stem = name.Left(name.GetLength() - digits);
    File folder = single.GetDirectory();
    const String extension = single.GetExtension();
    for (int j = 1; j < MaximumSeries; ++j)
    {
        File candidate = folder;
        candidate.Append(stem + Padded(j, digits) + (extension.IsEmpty() ? String() : "." + extension),
                         single.GetSeparator());
        if (!candidate.Exists())
            break;
        // The given name is dropped once number 1 is found, as the loop adds the series itself. If
        // number 1 is missing, the given name stays alone in the list.
        if (j == 1)
            files.RemoveAll();
        files.AddString(candidate);
    }
}
