/*
 * Turns font sizes and question data into the positions and instruction text of an entry page.
 * MeasureEntryFonts gives the metrics that most of the layout functions take.
 * BuildQuestionInstructions writes the text, InstructionBoxHeight derives a height from its line
 * ends, and LayoutInstructionBox sets the box and the lower limit of the answer area. The closed
 * categories, text field, extra field and code aids are placed inside an area given by the caller.
 * The last two functions move and stretch the window's controls when it grows. Nothing here draws,
 * and the functions keep no state between calls.
 */
#include "analysis/document/entry/EntryLayout.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/EntryState.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace quorin
{

EntryMetrics MeasureEntryFonts(EntryMeasurer& measure)
{
    EntryMetrics m;
    m.fieldHeight = measure.FontHeight(EntryFontTitle) + 7;
    // At least 11 pixels per character, however narrow the font, since field widths are multiples
    // of it.
    m.charWidth = std::max(measure.AverageCharWidth(EntryFontTitle) + 2, 11);
    m.smallFieldHeight = measure.FontHeight(EntryFontSmall) + 4;
    m.lineHeight = measure.FontHeight(EntryFontEntry) + 3;
    m.smallLineHeight = measure.FontHeight(EntryFontSmallBold) + 7;
    m.digitWidth = measure.TextWidth("8", EntryFontSmallBold);
    return m;
}

std::string FormatCategoryItem(const SurveyDocument& doc, int q, int k)
{
    char number[16];
    // From 10 categories on, the numbers are padded to two places, so " 3. " lines up with "12. ".
    // The 16 bytes hold any int with its dot and space.
    std::snprintf(number, sizeof number, doc.Question(q).NbModalites >= 10 ? "%2d. " : "%d. ", k);
    return number + GetCategoryLabel(doc, q, k);
}

ClosedLayout LayoutClosedCategories(const SurveyDocument& doc, int q, const EntryRect& area, EntryMeasurer& measure)
{
    ClosedLayout layout;
    int n = doc.Question(q).NbModalites;
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    // Tries the normal fonts, then the small ones if a column is too narrow for the widest item.
    // The second result stands even if it is still too narrow.
    for (bool small : {false, true})
    {
        int boxFont = small ? EntryFontSmallBold : EntryFontTitle;
        int textFont = small ? EntryFontSmall : EntryFontEntry;
        int b = measure.FontHeight(boxFont);
        int h = b + 8;
        // Starts each pass afresh, or the boxes of the first pass would stay in front of the
        // second's.
        layout = ClosedLayout();
        layout.smallFonts = small;
        layout.rows = h > 0 ? height / h : 0;
        // Without a row or a category the layout goes back with drawn false and no boxes. It also
        // keeps the divisions below from a zero row count.
        if (layout.rows < 1 || n < 1)
            return layout;
        int needed = 0;
        for (int k = 1; k <= n; k++)
            needed = std::max(needed, measure.TextWidth(FormatCategoryItem(doc, q, k), textFont) + 1 + h * 3 / 2);
        // Rounds up: with a font height of 16 a row takes 24, so a height of 100 holds 4 rows, and
        // 10 categories need 13 / 4 = 3 columns.
        layout.columns = (n + layout.rows - 1) / layout.rows;
        layout.columnWidth = width / layout.columns;
        layout.drawn = true;
        for (int k = 1; k <= n; k++)
        {
            EntryRect r;
            // Categories fill a column from top to bottom before the next one. With 4 rows,
            // category 6 has index 5, so column 1, row 1.
            r.left = area.left + (k - 1) / layout.rows * layout.columnWidth;
            r.top = area.top + (k - 1) % layout.rows * h;
            r.bottom = r.top + b;
            int trimmed = r.left + measure.TextWidth(FormatCategoryItem(doc, q, k), textFont) + h + 5;
            // The box ends just after its text, but never runs into the next column.
            r.right = std::min(r.left + layout.columnWidth, trimmed);
            layout.boxes.push_back(r);
        }
        if (layout.columnWidth >= needed)
            break;
    }
    return layout;
}

EntryRect LayoutTextField(const SurveyDocument& doc, int q, const EntryRect& area, const EntryMetrics& m)
{
    const QuestionRecord& r = doc.Question(q);
    EntryRect field{area.left + 10, area.top + 10, area.right - 10, 0};
    // One field height more than the lines asked for, cut off 20 pixels above the bottom of the
    // area.
    field.bottom = std::min(field.top + (r.NbLignes + 1) * m.fieldHeight, area.bottom - 20);
    if (r.NbLignes <= 1)
    {
        // A single line takes only the middle half: a field from 10 to 410 has quarters of 100 and
        // becomes 110 to 310.
        int quarter = (field.right - field.left) / 4;
        field.left += quarter;
        field.right -= quarter;
    }
    return field;
}

EntryRect LayoutSpecifyField(const ClosedLayout& closed, const EntryRect& area, const EntryMetrics& m)
{
    EntryRect field;
    // Must come first, since back() on an empty vector is undefined.
    if (closed.boxes.empty())
        return field;
    const EntryRect& last = closed.boxes.back();
    int width = (area.right - area.left) / 3;
    // Starts under the last category, but moves left where a third of the area's width would cross
    // the right edge.
    field.left = std::min(last.left, area.right - width);
    field.top = last.bottom + 10;
    field.right = field.left + width;
    field.bottom = field.top + 2 * m.fieldHeight;
    return field;
}

CodeAidsLayout LayoutCodeAids(const EntryRect& field, const EntryRect& area, const EntryMetrics& m)
{
    CodeAidsLayout aids;
    const int left = field.right + 50;
    // At least 10 characters wide, even if that goes past the right edge of the area.
    const int right = std::max(left + 10 * m.charWidth, area.right - 10);
    aids.families = {left, field.top, right, field.top + m.fieldHeight};
    // The lower limit keeps the list from getting a negative height when the field lies near the
    // bottom of the area.
    aids.codes = {left + 10, aids.families.bottom + 10, right, std::max(aids.families.bottom + 10, area.bottom)};
    return aids;
}

namespace
{

std::string LayoutBoundText(int id, double low, double high)
{
    std::string text = EntryPaperText(id);
    char a[64];
    char b[64];
    std::snprintf(a, sizeof a, "%g", low);
    std::snprintf(b, sizeof b, "%g", high);
    std::size_t at = text.find('#');
    // The first mark takes the upper bound for text 775 and the lower bound otherwise. Once it is
    // replaced, the second search finds the next mark, which takes the upper bound.
    if (at != std::string::npos)
        text.replace(at, 1, id == 776 ? a : id == 775 ? b : a);
    at = text.find('#');
    if (at != std::string::npos)
        text.replace(at, 1, b);
    return text;
}

std::string LayoutConstraints(const SurveyDocument& doc, int q)
{
    const QuestionRecord& r = doc.Question(q);
    std::string text;
    if (r.Type == 2)
    {
        text = EntryPaperText(r.MaxReponses != r.NbModalites ? 772 : 773);
        std::size_t at = text.find('#');
        if (at != std::string::npos)
            text.replace(at, 1, std::to_string(r.MaxReponses));
    }
    else if (r.Type == 3)
    {
        text = EntryPaperText(771);
        std::size_t at = text.find('#');
        if (at != std::string::npos)
            text.replace(at, 1, std::to_string(r.MaxReponses));
    }
    else if (r.Type == 4)
    {
        // A bound of 32767 counts as not set. With neither bound set, the text stays empty and no
        // blank line is added.
        bool low = r.MinNombre != 32767.0;
        bool high = r.MaxNombre != 32767.0;
        if (low && high)
            text = LayoutBoundText(774, r.MinNombre, r.MaxNombre);
        else if (high)
            text = LayoutBoundText(775, r.MaxNombre, r.MaxNombre);
        else if (low)
            text = LayoutBoundText(776, r.MinNombre, r.MinNombre);
    }
    if (!text.empty())
        text += "\r\n";
    if (r.Attributs & 1)
        text += EntryPaperText(777) + "\r\n";
    return text;
}

} // namespace

namespace
{

// "title - instruction" of the part q belongs to, or nothing outside parts.
std::string LayoutPartHeading(const SurveyDocument& doc, int q)
{
    const int p = QuestionPart(doc, q);
    if (p < 0)
        return {};
    const titrerec& part = doc.questionnaire.parts[static_cast<std::size_t>(p)];
    std::string heading = part.Libelle.Get();
    if (!std::string(part.Consigne.Get()).empty())
        heading += std::string(" - ") + part.Consigne.Get();
    return heading + "\r\n";
}

} // namespace

std::string BuildQuestionInstructions(const SurveyDocument& doc, int q, int parts)
{
    if (q < 0 || q >= doc.QuestionCount())
        return {};
    // Parts whose setting is off are removed from the mask first, so the code below tests only the
    // bits.
    if (!EntryControlsOn(doc))
        parts &= ~2;
    if (!TheEntrySettings().restrictionsOn)
        parts &= ~8;
    if (!RoutingsOn(doc))
        parts &= ~4;
    std::string text;
    if (parts & 1)
        text += LayoutPartHeading(doc, q);
    if (parts & 2)
        text += LayoutConstraints(doc, q);
    if (parts & 4)
        for (const JumpRecord& jump : doc.questionnaire.jumps)
            if (jump.Depart == q)
            {
                // The readable routing of the questionnaire designer.
                std::string line = FrenchText("Aller à la question #");
                // A jump without a target, or with a negative one, leads to the end. Otherwise the
                // index is shown from 1, so 11 reads "12".
                std::string target = (jump.Type & JumpWithoutTarget) || jump.Arrivee < 0
                                         ? FrenchText("fin du questionnaire")
                                         : std::to_string(jump.Arrivee + 1);
                std::size_t at = line.find('#');
                if (at != std::string::npos)
                    line.replace(at, 1, target);
                text += line + "\r\n";
            }
    const QuestionRecord& r = doc.Question(q);
    if ((parts & 8) && r.Restriction && !r.Restriction->conditions.empty())
    {
        FilterRecord restriction = *r.Restriction;
        text += EntryPaperText(778) + " " + DescribeFilter(doc, restriction);
    }
    // The cut comes before the trimming, which then also removes a line end that the cut left at
    // the end.
    if (text.size() > 10000)
        text.resize(10000);
    // A line end left here would count as one more line in InstructionBoxHeight.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

int InstructionBoxHeight(const std::string& text, const EntryMetrics& m)
{
    std::size_t start = text.find_first_not_of(" \r\n");
    if (start == std::string::npos)
        return 0;
    // Counts carriage returns, so "a\r\nb" is two lines, while a long line that wraps counts as
    // one. With a field height of 23, three lines need 57 pixels, and twelve are held to ten, 190.
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\r'));
    return (m.fieldHeight - 4) * std::min(lines, 10);
}

InstructionBoxLayout LayoutInstructionBox(const std::string& text, const EntryRect& place, const EntryMetrics& m)
{
    InstructionBoxLayout layout;
    const int height = InstructionBoxHeight(text, m);
    layout.shown = height > 0;
    // The bottom stays and the top moves: with a bottom of 500 and a height of 57, the box starts
    // at 443 and the answer area ends at 438. Hidden, the box has no height and the area ends at
    // 495.
    layout.box = {place.left, place.bottom - height, place.right, place.bottom};
    layout.areaBottom = layout.box.top - 5;
    return layout;
}

EntryControlGrowth EntryControlGrowthOf(int id)
{
    auto among = [id](std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // The flags stand in the order right, down, wider, taller. An id in none of the lists gets all
    // four false and keeps its place and size.
    if (among({3, 4, 6, 7, 10, 18, 21, 26, 111}))
        return {true, true, false, false};
    if (among({5, 40, 50}))
        return {false, false, true, true};
    if (among({8, 51}))
        return {false, true, true, false};
    if (among({9, 13, 14, 15, 16, 17, 20}))
        return {false, true, false, false};
    return {};
}

EntryRect GrowEntryControl(const EntryRect& r, const EntryControlGrowth& g, int dx, int dy)
{
    const int x = g.right ? dx : 0;
    const int y = g.down ? dy : 0;
    // A move shifts both edges, while stretching shifts only the right or bottom one. With dx 20,
    // dy 5 and the flags down and wider, 10, 10, 50, 30 becomes 10, 15, 70, 35. The growth must be
    // counted from the size at which r was taken, or it would be added twice.
    return {r.left + x, r.top + y, r.right + x + (g.wider ? dx : 0), r.bottom + y + (g.taller ? dy : 0)};
}

} // namespace quorin
