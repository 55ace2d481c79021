/*
 * Composes the text of an entry grid from survey answers and writes typed cell values back into
 * the records. The page of shown observations is settled first; a row is then built cell by cell
 * from a copy of its record and padded to the widths that the header and the column lookup also
 * use. A typed value goes the other way: it becomes the bytes of its field, or is refused, and is
 * laid over the freshly read record before that is written. The GridState passed in carries the
 * page, current question, display choice and transfer flag, so the same call gives other text once
 * these change.
 */
#include "analysis/tools/grid/GridModel.h"

#include "analysis/tools/entry/EntryFieldTable.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/entry/EntryState.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/TextEditing.h"
#include "core/io/FileHandle.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quorin::tools
{

// One state for the whole process, built on the first call, so the page, widths and current cell
// outlive any one window.
GridState& TheGrid()
{
    static GridState grid;
    return grid;
}

namespace
{

// A count of zero or less is given one digit and does not reach DigitCount.
int Digits(int n) { return n > 0 ? DigitCount(n) : 1; }

// Right-aligns by adding blanks; text already at the width or longer comes back whole. The size
// test must come first because the subtraction is unsigned and would wrap. Aligned("7", 3) gives
// two blanks and 7.
std::string Aligned(const std::string& text, int width)
{
    return static_cast<int>(text.size()) >= width ? text : std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// Joins the answer slots with semicolons. With 12 categories and number display, slots holding 3
// and 0 give " 3;  ", each slot two characters wide.
std::string ClosedCell(const SurveyDocument& doc, const GridState& grid, int q, const unsigned char* record)
{
    const QuestionRecord& r = doc.Question(q);
    const int digits = Digits(r.NbModalites);
    std::string cell;
    // One slot is read even when MaxReponses is zero.
    for (int k = 0; k < std::max(r.MaxReponses, 1); k++)
    {
        if (k > 0)
            cell += ';';
        const int code = GetAnswerCode(doc, q, k, record, true);
        // A negative code shows as a question mark, while 0 is an empty slot and leaves blanks as
        // wide as a number.
        if (code < 0)
            cell += '?';
        else if (code == 0)
            cell += std::string(static_cast<std::size_t>(digits), ' ');
        else if (grid.closedDisplay == 1)
            cell += GetCategoryLabel(doc, q, code);
        else
        {
            cell += Aligned(std::to_string(code), digits);
            // Display 2 adds the label after the number, as in " 3.Label"; display 0 stops at the
            // number.
            if (grid.closedDisplay == 2)
                cell += "." + GetCategoryLabel(doc, q, code);
        }
    }
    return cell;
}

// Decodes one field by question type. Open text is the exception: it is fetched by question and
// observation into doc.openAnswers.current, so the document cannot be const here.
std::string GridCell(SurveyDocument& doc, const GridState& grid, int q, int observation, const unsigned char* record)
{
    const QuestionRecord& r = doc.Question(q);
    const unsigned char* field = record + r.fieldOffset;
    switch (r.Type)
    {
    case 4: {
        // Number types 3 and 4 keep their decimals and take 12 characters; the others are shown
        // whole in 5.
        const bool real = r.TypeNombre == 3 || r.TypeNombre == 4;
        const int width = real ? 12 : 5;
        const double v = answer_layout::LoadNumericField(field, r.TypeNombre);
        // 32767 stands for no answer and shows as blanks of the full width.
        if (v == 32767.0)
            return std::string(static_cast<std::size_t>(width), ' ');
        return Aligned(FormatDecimalText(false, real ? r.NbDecimales : 0, v), width);
    }
    case 6: {
        const long long length = GetOpenAnswerText(doc, q, observation);
        std::string text = length > 0 ? doc.openAnswers.current.substr(0, static_cast<std::size_t>(length)) : "";
        // Line ends become blanks, one for one, so that the cell stays on one line of the grid and
        // of a transferred file.
        for (char& c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
        return text;
    }
    case 7: {
        std::size_t n = 0;
        // A full field has no closing zero, so the scan also stops at fieldWidth.
        while (n < static_cast<std::size_t>(r.fieldWidth) && field[n] != 0)
            n++;
        return std::string(reinterpret_cast<const char*>(field), n);
    }
    case 8: {
        const double v = answer_layout::LoadDouble(field);
        // Zero means no date, which is also what CellBytes stores for an empty cell.
        return v == 0 ? std::string() : FormatDateValue(v, doc.runtime[static_cast<std::size_t>(q)].dateFormatKind);
    }
    default: return HasCategoryBoxes(r.Type) ? ClosedCell(doc, grid, q, record) : std::string();
    }
}

// Splits at any of the separators and drops empty pieces, so "1;; 3" split on ";, " gives 1 and 3.
std::vector<std::string> Pieces(const std::string& text, const char* separators)
{
    std::vector<std::string> pieces;
    std::string piece;
    // The separator added at the end pushes the last piece through the same branch as the others.
    for (char c : text + separators[0])
    {
        // strchr also finds the string's own terminator, so a zero byte in the text separates too.
        if (std::strchr(separators, c) != nullptr)
        {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        }
        else
            piece += c;
    }
    return pieces;
}

std::string FirstWord(const std::string& text)
{
    const std::vector<std::string> words = Pieces(text, " \t\r\n");
    return words.empty() ? std::string() : words.front();
}

// The field's new bytes from the text; false when refused.
bool CellBytes(const SurveyDocument& doc, int q, const std::string& text, std::vector<unsigned char>& bytes)
{
    const QuestionRecord& r = doc.Question(q);
    // Starting from zeros means that a shorter answer leaves nothing of the old one in the rest of
    // the field.
    std::fill(bytes.begin(), bytes.end(), 0);
    if (HasCategoryBoxes(r.Type))
    {
        const std::vector<std::string> numbers = Pieces(text, ";, ");
        std::vector<int> taken;
        for (const std::string& n : numbers)
        {
            // Codes past the allowed number are dropped without being checked: with two allowed,
            // "1;2;99" stores 1 and 2.
            if (static_cast<int>(taken.size()) >= std::max(r.MaxReponses, 1))
                break;
            const double v = ParseNumberText(n.c_str());
            // One fraction, negative code or code above NbModalites refuses the whole cell; 0
            // passes as an empty slot.
            if (v < 0 || v > r.NbModalites || v != std::floor(v))
                return false;
            const int c = static_cast<int>(v);
            // With several answers allowed, "2;2" and "0;1" are refused, while "1;0" and "0;0"
            // pass: a category may neither repeat nor follow an empty slot.
            if ((c != 0 && std::find(taken.begin(), taken.end(), c) != taken.end()) ||
                (c != 0 && std::find(taken.begin(), taken.end(), 0) != taken.end()))
                return false;
            taken.push_back(c);
        }
        for (std::size_t k = 0; k < taken.size() && k < bytes.size(); k++)
            bytes[k] = static_cast<unsigned char>(taken[k]);
        return true;
    }
    switch (r.Type)
    {
    case 4: {
        // Blanks are removed everywhere, so "1 250" is read as 1250; when nothing is left the cell
        // becomes the missing number.
        std::string digits;
        for (char c : text)
            if (c != ' ')
                digits += c;
        double v = digits.empty() ? 32767.0 : ParseNumberText(digits.c_str());
        if (v != 32767.0)
        {
            // The limits apply to the number as typed, before its fraction is cut: with a maximum
            // of 10, 10.5 is refused rather than stored as 10.
            if ((IsBoundSet(r.MaxNombre) && v > r.MaxNombre) || (IsBoundSet(r.MinNombre) && v < r.MinNombre))
                return false;
            if (r.TypeNombre == 1 || r.TypeNombre == 2)
                v = std::trunc(v);
            // 32767 is the missing number: typed, it would silently become no answer.
            if (r.TypeNombre == 1 && (v >= 32767.0 || v <= -32767.0))
                return false;
            // Keeps the value within 32 signed bits; -2147483648 is refused too, as the range is
            // symmetric.
            if (r.TypeNombre == 2 && (v > 2147483647.0 || v < -2147483647.0))
                return false;
        }
        answer_layout::StoreNumericField(bytes.data(), r.TypeNombre, v);
        return true;
    }
    case 7: {
        const std::string code = FirstWord(text);
        // When a fixed length is set, a code that is not empty must match it exactly: with 5,
        // "ABCD" is refused.
        const int mask = FixedCodeLength(doc, q);
        if (!code.empty() && mask > 0 && static_cast<int>(code.size()) != mask)
            return false;
        // Copies at most the width less one, so a zero from the fill above still closes a long
        // code.
        std::memcpy(bytes.data(), code.data(), std::min(code.size(), bytes.size() > 0 ? bytes.size() - 1 : 0));
        return true;
    }
    case 8: {
        const std::string word = FirstWord(text);
        double value = 0;
        if (!word.empty())
        {
            const int kind = doc.runtime[static_cast<std::size_t>(q)].dateFormatKind;
            // Date kind 0 is parsed as kind 1. Values of zero or less are refused because zero in
            // the field means no date.
            if (ParseDateText(word.c_str(), kind == 0 ? 1 : kind, &value) != 0 || value <= 0)
                return false;
            // Both limits are inclusive.
            if ((IsBoundSet(r.MaxDate, true) && value > r.MaxDate) || (IsBoundSet(r.MinDate, true) && value < r.MinDate))
                return false;
        }
        answer_layout::StoreDouble(bytes.data(), value);
        return true;
    }
    default: return false;
    }
}

} // namespace

// The header, the row padding, the column lookup and the sideways scroll all take their widths
// from these settings; computed apart, captions, cells and clicks would no longer line up.
GridHeaderSettings GridHeaderOf(const GridState& grid)
{
    GridHeaderSettings s;
    s.allQuestions = grid.allVariables;
    s.columnWidth = grid.LiveWidth();
    s.fixedClosedWidth = grid.closedDisplay != 0;
    s.currentQuestion = grid.currentQuestion;
    return s;
}

std::string BuildGridHeader(const SurveyDocument& doc, const GridState& grid)
{
    return BuildGridHeaderLine(doc, GridHeaderOf(grid));
}

// Goes through the observations twice, since the number of pages must be known before the page can
// be clamped. grid.page is corrected in place.
GridPage FillGridPage(SurveyDocument& doc, GridState& grid)
{
    GridPage page;
    int selected = 0;
    for (int i = 0; i < doc.observationCount; i++)
        selected += NavigationShows(doc, i) ? 1 : 0;
    // Rounds up: 5000 shown observations give 9999 / 5000 = 1 page, 5001 give 2.
    page.pageCount = (selected + GridPageSize - 1) / GridPageSize;
    // With nothing shown pageCount is 0, and the inner max keeps the upper bound at 0 instead of
    // -1.
    grid.page = std::clamp(grid.page, 0, std::max(page.pageCount - 1, 0));
    const int from = grid.page * GridPageSize;
    // Counts shown observations only: page 1 starts at rank 5000, whatever that observation's own
    // number.
    int rank = 0;
    for (int i = 0; i < doc.observationCount && rank < from + GridPageSize; i++)
    {
        if (!NavigationShows(doc, i))
            continue;
        if (rank >= from)
            page.observations.push_back(i);
        rank++;
    }
    page.pagesShown = page.pageCount > 1;
    page.previousEnabled = page.pagesShown && grid.page > 0;
    page.nextEnabled = page.pagesShown && grid.page < page.pageCount - 1;
    return page;
}

std::vector<std::string> GridRowLabels(const SurveyDocument& doc, const std::vector<int>& observations)
{
    std::vector<std::string> labels;
    labels.reserve(observations.size() + 1);
    const int digits = Digits(doc.observationCount);
    const std::string prefix = FrenchText("n°");
    for (int i : observations)
        labels.push_back(doc.observationCount < 1000 ? prefix + Aligned(std::to_string(i + 1), digits)
                                                      : std::to_string(i + 1));
    // The labels thus number one more than the observations; they match the grid's rows by index,
    // not by count.
    labels.emplace_back("   ");
    return labels;
}

// Each row built replaces grid.currentCellText, even one built only for drawing. To read the
// current cell, build that observation's row and take the text at once.
std::string BuildGridRow(SurveyDocument& doc, GridState& grid, int observation)
{
    const unsigned char* record = GetAnswerField(doc, -1, observation);
    if (record == nullptr)
        return {};
    // The page of records may move while texts are read: the row works on its own copy.
    const std::vector<unsigned char> own(record, record + doc.recordSize);
    const GridHeaderSettings header = GridHeaderOf(grid);
    std::string row;
    const int first = grid.allVariables ? 0 : grid.currentQuestion;
    const int end = grid.allVariables ? doc.QuestionCount() : std::min(grid.currentQuestion + 1, doc.QuestionCount());
    // The limit is tested before a cell is added, so the last one may carry the row past it; the
    // questions after that are left out.
    for (int q = first; q < end && row.size() <= GridRowLimit; q++)
    {
        std::string cell = GridCell(doc, grid, q, observation, own.data());
        if (q == grid.currentQuestion)
            grid.currentCellText = cell;
        if (!grid.transferring)
            PadWithSpaces(cell, static_cast<std::size_t>(GridColumnWidthOf(doc, q, header)));
        // Tests the question, not an empty row: a first cell can be empty and still needs its TAB.
        if (q > first)
            row += '\t';
        row += cell;
    }
    return row;
}

// Checks and encodes the text first, so a refused value leaves the record unread. Refusals and
// failures sound the alert, except for indexes out of range, which return 0 silently.
int ApplyCellValue(SurveyDocument& doc, GridState& grid, int question, int observation, const std::string& text)
{
    if (question < 0 || question >= doc.QuestionCount() || observation < 0 || observation >= doc.observationCount)
        return 0;
    const QuestionRecord& r = doc.Question(question);
    std::string trimmed = text.substr(0, 255);
    (void)TrimBlanks(trimmed, 3);
    // A lone blank counts as empty, which clears the answer unless the question is mandatory.
    if (trimmed == " ")
        trimmed.clear();
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max(r.fieldWidth, 0)), 0);
    if ((trimmed.empty() && IsQuestionMandatory(doc, question)) || r.Type == 6 || !CellBytes(doc, question, trimmed, bytes))
    {
        PlayAlertSound(1);
        return 0;
    }
    // The record is written back whole, so it is read first: only this field's bytes change in it.
    if (!ReadObservation(doc, observation))
    {
        PlayAlertSound(1);
        return 0;
    }
    std::memcpy(doc.currentRecord.data() + r.fieldOffset, bytes.data(), bytes.size());
    doc.currentTextsChanged = false;
    const bool written = WriteObservation(doc, observation);
    // Dropped even after a failed write, so the next row drawn does not come from the page held
    // before it.
    DropAnswerPage(doc);
    if (!written)
    {
        PlayAlertSound(1);
        return 0;
    }
    // RunSpreadsheetEntry reads this at closing to decide whether computed variables need
    // updating.
    grid.answersWritten = true;
    return 1;
}

// Adds up the columns until the offset falls inside one. With widths 4 and 6 the columns end at 5
// and 12, so offset 4 is in the first and 5 in the second.
int GridColumnAt(const SurveyDocument& doc, const GridState& grid, int character)
{
    if (!grid.allVariables || character < 0)
        return -1;
    const GridHeaderSettings header = GridHeaderOf(grid);
    int at = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        at += GridColumnWidthOf(doc, q, header) + 1;
        if (character < at)
            return q;
    }
    return -1;
}

// Has no visible effect in one-variable mode, where LiveWidth gives 100.
void WidenColumns(GridState& grid, int step) { grid.columnWidth = std::max(2, grid.columnWidth + step); }

// Judges a single character; the finished value is judged by CellBytes when it is stored.
bool IsGridCharAccepted(const SurveyDocument& doc, int question, unsigned char c)
{
    // Backspace arrives as a character and must pass for every type.
    if (c == 0x08)
        return true;
    const QuestionRecord& r = doc.Question(question);
    const bool digit = c >= '0' && c <= '9';
    switch (r.Type)
    {
    case 6: return c != '*' && c != '|' && c != '\t';
    case 7: return c != '*' && c != '?' && c != ' ' && c != '\t';
    case 8: return digit || c == '/' || c == 'm' || c == 'h' || c == ' ' || c == ':';
    case 4: return digit || c == ',' || c == '.' || c == '-';
    case 2:
    case 3: return digit || c == ';' || c == ' ';
    default: return digit;
    }
}

bool WriteGridTransfer(SurveyDocument& doc, GridState& grid, const std::string& path, std::size_t bufferSize)
{
    FileHandle out;
    if (!out.Create(path.c_str()))
        return false;
    std::string buffer;
    bool ok = true;
    // After a failure nothing more is written, but the buffer is still emptied, so it does not
    // grow and the result stays false.
    auto flush = [&] {
        ok = ok && out.WriteAll(buffer.data(), buffer.size());
        buffer.clear();
    };
    auto append = [&](const std::string& line) {
        // Flushing before the append keeps the buffer within bufferSize, unless a single line is
        // longer than that.
        if (buffer.size() + line.size() > bufferSize)
            flush();
        buffer += line;
    };
    if (grid.allVariables)
    {
        std::string header;
        for (int q = 0; q < doc.QuestionCount(); q++)
            header += (q > 0 ? "\t" : "") + std::to_string(q + 1) + "-" + doc.Question(q).Variable.Get();
        append(header + "\r\n");
    }
    // The former value is put back after the rows, so that the window draws padded cells again.
    const bool transferring = grid.transferring;
    grid.transferring = true;
    // Covers all pages, not just the one on display.
    for (int i = 0; i < doc.observationCount; i++)
        if (NavigationShows(doc, i))
            append(BuildGridRow(doc, grid, i) + "\r\n");
    grid.transferring = transferring;
    // Writes the lines still waiting in the buffer.
    flush();
    ok = ok && !out.HasFailed();
    out.Close();
    return ok;
}

} // namespace quorin::tools
