#pragma once

#include "analysis/document/entry/EntrySlots.h"

#include <string>
#include <vector>

// The layout of a page of the data-entry window: the metrics of its fonts,
// the category boxes of a closed question, the fields, the instruction box.
// Text sizes come from a measurer: the window's fonts, or a test's double.
namespace quorin
{

struct SurveyDocument;

enum EntryFont : int
{
    EntryFontEntry = 0,
    EntryFontTitle = 1,
    EntryFontSmall = 2,
    EntryFontSmallBold = 3,
};

class EntryMeasurer
{
public:
    virtual ~EntryMeasurer() = default;
    virtual int TextWidth(const std::string& text, int font) = 0;
    virtual int FontHeight(int font) = 0;
    virtual int AverageCharWidth(int font) = 0;
};

struct EntryMetrics
{
    int fieldHeight = 0;
    int charWidth = 0;
    int smallFieldHeight = 0;
    int lineHeight = 0;
    int smallLineHeight = 0;
    int digitWidth = 0;
};

EntryMetrics MeasureEntryFonts(EntryMeasurer& measure);

// "%d. %s", or "%2d. %s" from 10 categories.
std::string FormatCategoryItem(const SurveyDocument& doc, int q, int k);

struct ClosedLayout
{
    bool drawn = false;
    bool smallFonts = false;
    int rows = 0;
    int columns = 0;
    int columnWidth = 0;
    std::vector<EntryRect> boxes; // category k at boxes[k - 1]
};
ClosedLayout LayoutClosedCategories(const SurveyDocument& doc, int q, const EntryRect& area, EntryMeasurer& measure);

// The edit of a text question.
EntryRect LayoutTextField(const SurveyDocument& doc, int q, const EntryRect& area, const EntryMetrics& metrics);
// The "précisez" field under the last category of a closed question.
EntryRect LayoutSpecifyField(const ClosedLayout& closed, const EntryRect& area, const EntryMetrics& metrics);

// The code aids beside a code question's field: the family combo 50 pixels
// right of the field, the codes list under it, 10 pixels right and 10 down,
// down to the area's bottom.
struct CodeAidsLayout
{
    EntryRect families;
    EntryRect codes;
};
CodeAidsLayout LayoutCodeAids(const EntryRect& field, const EntryRect& area, const EntryMetrics& metrics);

// The instruction of question q: bits 1 part heading, 2 constraints, 4
// routings, 8 restriction (each dropped when its setting is off).
std::string BuildQuestionInstructions(const SurveyDocument& doc, int q, int parts);
// The height of the instruction box: FieldHeight - 4 per line, at most 10 lines.
int InstructionBoxHeight(const std::string& text, const EntryMetrics& metrics);
// The instruction box in its place (the template's box, which keeps its
// bottom): InstructionBoxHeight high and shown, or hidden with no height; the
// answer area ends 5 pixels above it.
struct InstructionBoxLayout
{
    EntryRect box;
    bool shown = false;
    int areaBottom = 0;
};
InstructionBoxLayout LayoutInstructionBox(const std::string& text, const EntryRect& place, const EntryMetrics& metrics);

// How a control of the entry window follows the growth of the client area:
// moved right, moved down, widened, made taller, each by the whole growth.
// Controls that stay where they are have no rule.
struct EntryControlGrowth
{
    bool right = false;
    bool down = false;
    bool wider = false;
    bool taller = false;
};
EntryControlGrowth EntryControlGrowthOf(int id);
EntryRect GrowEntryControl(const EntryRect& r, const EntryControlGrowth& growth, int dx, int dy);

} // namespace quorin
