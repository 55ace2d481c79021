/*
 * Builds the whole form as one string by walking the rows in order: a part row adds its title and
 * instruction, a question row its number, label, answer zone and instruction. Row indexes are
 * checked against the document before use. Writing first stores the header fields into the
 * document, then builds the text and puts it in the file; printing goes through that same writing
 * step with the path it is handed.
 */
#include "analysis/design/export/QuestionnaireText.h"

#include "analysis/design/model/QuestionRows.h"
#include "analysis/design/view/QuestionnaireView.h"
#include "analysis/design/view/QuestionLine.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/entry/EntryLayout.h"
#include "analysis/document/entry/EntrySlots.h"
#include "analysis/document/listing/TextPrinting.h"
#include "core/io/DurableFile.h"

#include <cstdio>

namespace quorin
{

namespace
{

constexpr const char* LineEnd = "\r\n";
constexpr int SpecialInstructionBit = 0x80;
constexpr int ControlSummaryParts = 14;

std::string NumberedCategory(const QuestionRecord& r, int k)
{
    // From ten categories on, numbers take two places so that the labels line up: " 9. " above
    // "10. ". With nine or fewer no padding is needed.
    char number[16];
    std::snprintf(number, sizeof number, r.NbModalites >= 10 ? "%2d. " : "%d. ", k);
    return number + GetListItemLabel(r.Modalites.Get(), k);
}

void AppendQuestion(std::string& out, const SurveyDocument& doc, int q)
{
    const QuestionRecord& r = doc.Question(q);
    out += std::to_string(q + 1) + "." + r.Libelle.Get() + LineEnd;
    out += FormatAnswerBoxes(doc, q) + LineEnd;
    // With bit 0x80 set in Attributs the question's own Consigne is printed; otherwise
    // BuildQuestionInstructions makes the text.
    out += (r.Attributs & SpecialInstructionBit) != 0 ? std::string(r.Consigne.Get())
                                                     : BuildQuestionInstructions(doc, q, ControlSummaryParts);
    out += LineEnd;
}

void AppendPart(std::string& out, const titrerec& part)
{
    out += std::string(part.Libelle.Get()) + LineEnd + part.Consigne.Get() + LineEnd + LineEnd;
}

} // namespace

int FieldWidthInCharacters(const SurveyDocument& doc, int q)
{
    const int width = GetFieldWidth(doc, q);
    const QuestionRecord& r = doc.Question(q);
    // The form keeps a box for the sign of a bounded integer as well.
    const bool boundedInteger = r.Type == 4 && r.TypeNombre != 3 && r.TypeNombre != 4 && r.MaxNombre != NoNumber;
    return boundedInteger ? width + 1 : width;
}

std::string FormatAnswerBoxes(const SurveyDocument& doc, int q)
{
    const QuestionRecord& r = doc.Question(q);
    std::string out;
    if (IsClosedType(r.Type))
    {
        const char* box = r.NbModalites >= 10 ? "|___|  " : "|__|  ";
        for (int k = 1; k <= r.NbModalites; k++)
            out += box + NumberedCategory(r, k) + LineEnd;
    }
    else if (r.Type == 4 || r.Type == 7)
    {
        // One opening bar, then a cell per character: a width of 3 gives "|__|__|__|". A width of
        // zero leaves the lone bar.
        out += "|";
        for (int i = FieldWidthInCharacters(doc, q); i > 0; i--)
            out += "__|";
        out += LineEnd;
    }
    else if (r.Type == 8)
        out += std::string("|___|___|_____|") + LineEnd;
    else if (r.Type == 6)
        for (int i = 0; i < r.NbLignes; i++)
            out += LineEnd;
    return out;
}

std::vector<QuestionRow> QuestionnaireRowsInOrder(const SurveyDocument& doc)
{
    const std::vector<QuestionRow>& rows = Designer().rows;
    return rows.empty() ? BuildQuestionRows(doc) : rows;
}

std::string BuildQuestionnaireText(const SurveyDocument& doc)
{
    const QuestionnaireDescription& header = doc.questionnaire;
    std::string out;
    for (const char* text : {header.Titre.Get(), header.Commentaire.Get(), header.Organisme.Get(), header.Periode.Get()})
        out += std::string(text) + LineEnd + LineEnd;
    for (const QuestionRow& row : QuestionnaireRowsInOrder(doc))
    {
        // A row whose index is out of range is skipped, because the rows may come from the view
        // and not from the document itself.
        if (row.kind == PartRowKind && row.index >= 0 && row.index < static_cast<int>(header.parts.size()))
            AppendPart(out, header.parts[static_cast<std::size_t>(row.index)]);
        else if (row.kind == QuestionRowKind && row.index >= 0 && row.index < doc.QuestionCount())
            AppendQuestion(out, doc, row.index);
    }
    return out;
}

bool WriteQuestionnaireText(SurveyDocument& doc, const std::string& path)
{
    StoreHeaderFields(doc);
    const std::string text = BuildQuestionnaireText(doc);
    DurableFileWriter file;
    // The && chain stops at the first failure, so Commit is reached only once the file is open and
    // the whole text is written.
    return file.OpenNative(path) && file.Write(text.data(), text.size()) && file.Commit();
}

bool PrintQuestionnaireText(SurveyDocument& doc)
{
    return PrintWrittenText("questionnaire.txt", [&](const std::string& path) { return WriteQuestionnaireText(doc, path); });
}

} // namespace quorin
