/*
 * Paints one row of the questionnaire list onto a device context and builds the text of its third
 * column. DrawQuestionRow looks the row up in the shared designer state, lays down background,
 * grid and drop line, then hands over to the part or the question drawing. A question goes from
 * left to right: icon, number, label, then categories and controls as consecutive text runs, and
 * lastly the margin marks. Brackets that span several questions are drawn in pieces, each row
 * painting its own piece so that they join at the row edges.
 */
#include "analysis/design/view/ViewDrawing.h"

#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/rules/SkipRules.h"
#include "analysis/design/view/QuestionLine.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntryLayout.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/ResourcePictures.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

constexpr int SpecialInstructionBit = 128;
constexpr int IconLeft = 28;
constexpr unsigned TextFormat = platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX;

// Swaps characters one for one, so the length stays the same and a CR LF pair gives two
// replacements: "A\r\nB" with a space becomes "A", two spaces, "B".
std::string Replaced(const std::string& text, char with)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = with;
    return out;
}

// Flattens the text to one line. A CR LF pair becomes " / ", while a lone CR or LF becomes a
// space.
std::string ControlsSummary(const SurveyDocument& doc, int q)
{
    // The special instruction, or else the summary of the question's controls.
    const QuestionRecord& r = doc.Question(q);
    std::string text = (r.Attributs & SpecialInstructionBit) != 0 ? std::string(r.Consigne.Get())
                                                                  : BuildQuestionInstructions(doc, q, 14);
    std::string out;
    for (std::size_t i = 0; i < text.size(); i++)
    {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        {
            out += " / ";
            i++;
        }
        else
            out += text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
    }
    // A final line break would leave a dangling separator: "A\r\nB\r\n" has become "A / B / " and
    // is cut back to "A / B". Spaces and slashes that end the text itself go too.
    while (!out.empty() && (out.back() == ' ' || out.back() == '/'))
        out.pop_back();
    return out.substr(0, 10000);
}

// The former pen is selected back at the end, so later drawing on the same context does not
// inherit this colour and width.
void Line(platform::DeviceContext& dc, platform::ColorRef colour, int width, int x1, int y1, int x2, int y2)
{
    auto pen = platform::CreatePen(platform::PS_SOLID, width, colour);
    auto old = dc.SelectPen(pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    (void)dc.SelectPen(old);
}

// Draws one run and moves x past it, so that the next run, perhaps in another font, follows on
// directly. The font must be selected before the call, since both the drawing and the measuring
// depend on it.
void DrawTextRun(platform::DeviceContext& dc, const std::string& text, int& x, int right, const platform::Rect& row)
{
    if (text.empty() || x >= right)
        return;
    platform::Rect r{x, row.top, right, row.bottom};
    (void)dc.DrawText(text, r, TextFormat);
    // The full width is added even when the text was cut at the right edge. x then reaches or
    // passes that edge and the following run returns at once.
    x += dc.GetTextExtent(text).cx;
}

// Each complete rule leaving or reaching the question gives a small hook whose vertical arm points
// towards the rule's other end. For a rule from question 4 to question 9, row 4 gets an arm going
// down and row 9 an arm going up.
void DrawSkipMarks(const SurveyDocument& doc, platform::DeviceContext& dc, int q, const platform::Rect& row, int x1)
{
    if (doc.questionnaire.RenvoisActifs == 0)
        return;
    const int middle = (row.top + row.bottom) / 2;
    for (int k = 0; k < static_cast<int>(doc.questionnaire.jumps.size()); k++)
    {
        if (!IsSkipRuleComplete(doc, k))
            continue;
        const JumpRecord& r = doc.questionnaire.jumps[static_cast<std::size_t>(k)];
        // A rule without a target has no usable Arrivee, so it is excluded from both comparisons
        // below. Its departure hook points down.
        const bool ends = (r.Type & JumpWithoutTarget) != 0;
        if (r.Depart == q)
        {
            Line(dc, GetPaletteColor(-2), 2, x1 - 6, middle, x1 - 10, middle);
            const bool up = !ends && r.Arrivee < q;
            Line(dc, GetPaletteColor(-2), 2, x1 - 10, middle, x1 - 10, up ? row.top + 3 : row.bottom - 4);
        }
        if (!ends && r.Arrivee == q)
        {
            Line(dc, GetPaletteColor(-5), 2, x1 - 6, middle, x1 - 10, middle);
            Line(dc, GetPaletteColor(-5), 2, x1 - 10, middle, x1 - 10, r.Depart < q ? row.top + 3 : row.bottom - 4);
        }
    }
}

// Stacks one coloured square for each property that holds. A property that does not hold leaves no
// gap, so the colour tells which one is meant, not the position.
void DrawSquares(const SurveyDocument& doc, platform::DeviceContext& dc, int q, const platform::Rect& row)
{
    const QuestionRecord& r = doc.Question(q);
    int y = row.top + 1;
    // Draws at the current y and then moves it down: the first square starts at row.top + 1, the
    // second at row.top + 11. The order of the tests below is therefore the order from top to
    // bottom.
    auto square = [&](int colour) {
        dc.FillRect(platform::Rect{LeftInset + 4, y, LeftInset + 9, y + 5}, GetPaletteColor(colour));
        y += 10;
    };
    // A shown-only-if question is marked only while its restriction is applied in entry.
    if (TheEntrySettings().restrictionsOn && (r.Attributs & 64) != 0)
        square(-13);
    if (r.weightsPresent != 0)
        square(-12);
    if (doc.questionnaire.ControlesActifs != 0 && (r.Attributs & 1) != 0)
        square(-6);
    if ((r.Attributs & 0x100) != 0)
        square(-7);
    if (HasText(r.Basic))
        square(-9);
}

// The bracket that joins a closed question to its "Autre, précisez..." text question.
void DrawOtherSpecifyBracket(const SurveyDocument& doc, platform::DeviceContext& dc, int q, const platform::Rect& row,
                             int x1)
{
    if (doc.questionnaire.ControlesActifs == 0)
        return;
    const int middle = (row.top + row.bottom) / 2;
    const platform::ColorRef colour = GetPaletteColor(-3);
    // True when the question at this index and the next one form such a pair, both in the same
    // part. The bounds are tested first because the later terms index the questions and the
    // runtime records; for q = 0 the call with q - 1 passes -1 and stops there.
    auto joined = [&doc](int closed) {
        return closed >= 0 && closed + 1 < doc.QuestionCount() && IsClosedType(doc.Question(closed).Type) &&
               doc.Question(closed + 1).Type == 6 && (doc.Question(closed).Attributs & OtherSpecifyBit) != 0 &&
               doc.runtime[static_cast<std::size_t>(closed)].partIndex ==
                   doc.runtime[static_cast<std::size_t>(closed + 1)].partIndex;
    };
    // Upper half: from the middle of the closed question's row down to its bottom edge.
    if (joined(q))
    {
        Line(dc, colour, 1, x1 - 4, middle, x1 - 8, middle);
        Line(dc, colour, 1, x1 - 8, middle, x1 - 8, row.bottom);
    }
    // Lower half, on the text question's row, starting at the top edge at the same x so that it
    // continues the line of the row above.
    if (joined(q - 1))
    {
        Line(dc, colour, 1, x1 - 8, row.top, x1 - 8, middle);
        Line(dc, colour, 1, x1 - 8, middle, x1 - 4, middle);
    }
}

void DrawGroupBracket(const SurveyDocument& doc, platform::DeviceContext& dc, int q, const platform::Rect& row, int x1)
{
    if (doc.questionnaire.GroupesActifs == 0)
        return;
    // 0 opens the bracket, 1 carries it through the full height of the row and 2 closes it; with
    // another value nothing is drawn.
    const int position = GetGroupPosition(doc, q);
    const int middle = (row.top + row.bottom) / 2;
    const platform::ColorRef colour = GetPaletteColor(-1);
    switch (position)
    {
    case 0:
        Line(dc, colour, 2, x1 - 2, middle, x1 - 6, middle);
        Line(dc, colour, 2, x1 - 6, middle, x1 - 6, row.bottom);
        break;
    case 1: Line(dc, colour, 2, x1 - 6, row.top, x1 - 6, row.bottom); break;
    case 2:
        Line(dc, colour, 2, x1 - 6, row.top, x1 - 6, middle);
        Line(dc, colour, 2, x1 - 6, middle, x1 - 2, middle);
        break;
    default: break;
    }
}

// The title runs across the first two columns and the instruction takes the third. With the
// default widths the title stops at 200 + 350 = 550 and the instruction starts at 555.
void DrawPartRow(const SurveyDocument& doc, platform::DeviceContext& dc, const QuestionRow& row,
                 const platform::Rect& rect, bool selected, const ViewLook& look)
{
    if (row.index < 0 || row.index >= static_cast<int>(doc.questionnaire.parts.size()))
        return;
    const titrerec& part = doc.questionnaire.parts[static_cast<std::size_t>(row.index)];
    (void)dc.SetTextColor(selected ? platform::GetSysColor(platform::COLOR_HIGHLIGHTTEXT) : GetPaletteColor(-1));
    const int column2 = look.columns[0] + look.columns[1];
    // Line breaks are shown as the Windows-1252 pilcrow sign, so a multi-line instruction stays on
    // one line with its breaks visible.
    platform::Rect instruction{column2 + TextMargin, rect.top, rect.right - TextMargin, rect.bottom};
    (void)dc.SelectFont(look.italic);
    (void)dc.DrawText(Replaced(part.Consigne.Get(), '\xB6'), instruction, TextFormat);
    platform::Rect title{13, rect.top, column2, rect.bottom};
    (void)dc.SelectFont(look.bold);
    (void)dc.DrawText(part.Libelle.Get(), title, TextFormat);
}

void DrawQuestion(const SurveyDocument& doc, platform::DeviceContext& dc, int q, const platform::Rect& rect,
                  bool selected, const ViewLook& look)
{
    const QuestionRecord& r = doc.Question(q);
    // On a selected row the notes take the same highlight text colour as the rest, as their own
    // colour is meant for the white background.
    const platform::ColorRef normal = selected ? platform::GetSysColor(platform::COLOR_HIGHLIGHTTEXT) : 0;
    const platform::ColorRef note = selected ? normal : GetPaletteColor(-5);
    const int c0 = look.columns[0];
    const int c1 = c0 + look.columns[1];
    (void)dc.SetTextColor(normal);
    const int middle = (rect.top + rect.bottom) / 2;
    // An icon number of 0 means that the question has no picture, and its place stays empty.
    if (const int icon = QuestionTypeIcon(doc, q); icon != 0)
        (void)DrawResourceBitmap(dc, static_cast<unsigned>(icon),
                                 platform::Rect{IconLeft, middle - IconSize / 2, IconLeft + IconSize, middle + IconSize / 2},
                                 0);
    (void)dc.SelectFont(look.bold);
    platform::Rect name{49, rect.top, c0 - TextMargin, rect.bottom};
    (void)dc.DrawText(QuestionNumberText(doc, q), name, TextFormat);
    (void)dc.SelectFont(look.normal);
    platform::Rect label{c0 + TextMargin, rect.top, c1 - TextMargin, rect.bottom};
    (void)dc.DrawText(Replaced(r.Libelle.Get(), ' '), label, TextFormat);
    // x is shared by the two runs below: the categories in the normal font, then the controls in
    // italics right behind them.
    int x = c1 + TextMargin;
    if (IsClosedType(r.Type))
        DrawTextRun(dc, r.Modalites.Get(), x, rect.right, rect);
    (void)dc.SelectFont(look.italic);
    (void)dc.SetTextColor(note);
    // ControlsColumnText begins with the same categories that were just drawn, so that many
    // characters are cut off: with "Oui" and "Non" on two CR LF lines, the first 8. The two
    // functions must keep the same prefix, or the cut falls in the wrong place.
    DrawTextRun(dc, ControlsColumnText(doc, q).substr(IsClosedType(r.Type) ? std::string(r.Modalites.Get()).size() : 0),
                x, rect.right, rect);
    // The right edge of the margin, 8 + 20 = 28, from which the marks measure leftwards. Group
    // brackets stand at 22, "Autre" brackets at 20 and skip hooks at 18, which keeps their
    // vertical lines apart.
    const int x1 = LeftInset + MarginWidth;
    DrawSkipMarks(doc, dc, q, rect, x1);
    DrawSquares(doc, dc, q, rect);
    DrawOtherSpecifyBracket(doc, dc, q, rect, x1);
    DrawGroupBracket(doc, dc, q, rect, x1);
}

} // namespace

// The integer division rounds down: a font height of 16 gives 17 x 7 / 4 = 29.
int RowHeight(int fontHeight) { return (fontHeight + 1) * 7 / 4; }

// Returns an empty text for an index outside the questionnaire. The categories must come first,
// because DrawQuestion removes them by their length.
std::string ControlsColumnText(const SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return "";
    const QuestionRecord& r = doc.Question(q);
    std::string text;
    if (IsClosedType(r.Type))
        text += r.Modalites.Get();
    // Ordered by dateFormatKind, which counts from 1: kind 3 gives "hh:mm".
    static const char* const Masks[] = {"jj/mm/aaaa", "mm/aaaa", "hh:mm", "hh:mm:ss", "jj/mm/aaaa hh:mm:ss"};
    // The runtime records may be fewer than the questions; a question without one counts as kind 0
    // and shows no mask.
    const int kind = doc.runtime.size() > static_cast<std::size_t>(q) ? doc.runtime[static_cast<std::size_t>(q)].dateFormatKind : 0;
    if (r.Type == 8 && kind >= 1 && kind <= 5)
        text += std::string(Masks[kind - 1]) + " ";
    return text + ControlsSummary(doc, q);
}

// The order of painting matters: the fill covers whatever was there, so the grid, the drop line
// and the texts have to come after it. A row number outside the list draws nothing.
void DrawQuestionRow(const SurveyDocument& doc, platform::DeviceContext& dc, int row, const platform::Rect& rect,
                     bool selected, const ViewLook& look)
{
    const DesignerState& d = Designer();
    if (row < 0 || row >= static_cast<int>(d.rows.size()))
        return;
    const QuestionRow& r = d.rows[static_cast<std::size_t>(row)];
    const platform::ColorRef fill = selected ? platform::GetSysColor(platform::COLOR_HIGHLIGHT)
                                    : r.kind == PartRowKind ? look.partColour
                                                            : 0xFFFFFF;
    dc.FillRect(rect, fill);
    (void)dc.SetBkMode(platform::TRANSPARENT);
    const platform::ColorRef grid = GetPaletteColor(-12);
    // The bottom of a rectangle lies just outside it, so the last pixel line of the row is bottom
    // - 1.
    Line(dc, grid, 1, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
    Line(dc, grid, 1, rect.left + LeftInset, rect.top, rect.left + LeftInset, rect.bottom);
    // Part rows get no column lines, because their title runs over the first boundary.
    if (r.kind == QuestionRowKind)
    {
        Line(dc, grid, 1, look.columns[0], rect.top, look.columns[0], rect.bottom);
        Line(dc, grid, 1, look.columns[0] + look.columns[1], rect.top, look.columns[0] + look.columns[1], rect.bottom);
    }
    if (look.dropRow == row && look.dropIndicator == -2)
        dc.FillRect(platform::Rect{rect.left, rect.top, rect.right, rect.top + 2}, GetPaletteColor(-5));
    else if (look.dropRow == row && look.dropIndicator == -1)
        dc.FillRect(platform::Rect{rect.left, rect.bottom - 2, rect.right, rect.bottom}, GetPaletteColor(-5));
    // The list row holds only an index into the parts or the questions. It is checked against the
    // document before use, so a row whose entry is gone keeps just its background and lines.
    if (r.kind == PartRowKind)
        DrawPartRow(doc, dc, r, rect, selected, look);
    else if (r.index >= 0 && r.index < doc.QuestionCount())
        DrawQuestion(doc, dc, r.index, rect, selected, look);
}

} // namespace quorin
