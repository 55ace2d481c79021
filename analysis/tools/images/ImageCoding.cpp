/*
 * Holds the coding state shared by the choice dialog and the post-coding window, and moves an
 * observation's answer between the answers file and its category boxes. LoadBoxes decodes the
 * field of the coding variable, ToggleBox edits the copy in memory and StoreBoxes writes it back
 * over the same bytes. A coding field is a row of bytes, one category number in each, with 0 for
 * an unused slot. PrepareCodingVariable must run before AppendCodingVariable, since it fills the
 * question template that the new variable is made from.
 */
#include "analysis/tools/images/ImageCoding.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/entry/viewer/ObservationViewer.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/tools/combine/CreatedLabels.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace quorin::tools
{

namespace
{

bool IsClosed(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

bool ValidCoding(const SurveyDocument& doc)
{
    const int q = ImageCoding().codingVariable;
    return q >= 0 && q < doc.QuestionCount() && IsClosed(doc.Question(q).Type);
}

} // namespace

ImageCodingState& ImageCoding()
{
    static ImageCodingState state;
    return state;
}

std::string CheckImageVariable(const SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return {};
    const QuestionRecord& r = doc.Question(q);
    if (r.Type == 7 && r.ImageAssociee != 0)
        return {};
    return FillPlaceholders(FrenchText("La variable '#' n'est pas associée à des images"), {r.Variable.Get()});
}

void PrepareCodingVariable(SurveyDocument& doc, bool multiple, int typedAnswers)
{
    const std::string image = doc.Question(ImageCoding().imageVariable).Variable.Get();
    QuestionRecord& t = doc.questionTemplate;
    // Cutting to 38 characters leaves room for the two of the suffix within 40: a 40-character
    // name loses its last two to "_C".
    t.Variable.Set((image.substr(0, 38) + PaperText("_C")).substr(0, 40).c_str());
    t.Libelle.Set(FillPlaceholders(PaperText("Post-codage de la question image codée '#'"), {image}).substr(0, 511).c_str());
    if (multiple)
    {
        // A multiple variable starts with as many categories as answers: 3 typed gives 3 and 3,
        // while 0 or 300 gives 255 of each, the highest number one byte of the field can hold.
        t.MaxReponses = typedAnswers >= 1 && typedAnswers <= 254 ? typedAnswers : 255;
        t.Type = 2;
        t.NbModalites = t.MaxReponses;
    }
    else
    {
        t.Type = 1;
        t.NbModalites = 2;
        t.MaxReponses = 1;
    }
    std::vector<std::string> labels;
    for (int k = 1; k <= t.NbModalites; k++)
        labels.push_back(FillPlaceholders(PaperText("Thème n° #"), {std::to_string(k)}));
    t.Modalites.Set(JoinCategoryLabels(labels).c_str());
}

int AppendCodingVariable(SurveyDocument& doc)
{
    Pipeline().combinationKind = ImageCodingKind;
    return tools::AppendNewVariable(doc, ReformatWaitKind);
}

int CategoryBoxes::CheckedCount() const
{
    return static_cast<int>(std::count(checked.begin(), checked.end(), true));
}

CategoryBoxes LoadBoxes(SurveyDocument& doc, int observation)
{
    CategoryBoxes boxes;
    if (!ValidCoding(doc))
        return boxes;
    const QuestionRecord& q = doc.Question(ImageCoding().codingVariable);
    boxes.checked.assign(static_cast<std::size_t>(std::clamp(q.NbModalites, 0, 255)), false);
    boxes.maxAnswers = std::max(1, q.MaxReponses);
    const unsigned char* record = GetAnswerField(doc, -1, observation);
    for (int slot = 0; record != nullptr && slot < q.fieldWidth; slot++)
    {
        // Zero and numbers above the category count check nothing. Bytes 3, 1, 0 with four
        // categories check boxes 1 and 3.
        const int c = record[q.fieldOffset + slot];
        if (c >= 1 && c <= static_cast<int>(boxes.checked.size()))
            boxes.checked[static_cast<std::size_t>(c - 1)] = true;
    }
    return boxes;
}

void ToggleBox(CategoryBoxes& boxes, int c)
{
    if (c < 1 || c > static_cast<int>(boxes.checked.size()))
        return;
    const std::size_t k = static_cast<std::size_t>(c - 1);
    boxes.checked[k] = !boxes.checked[k];
    if (boxes.maxAnswers == 1 && boxes.checked[k])
        for (std::size_t other = 0; other < boxes.checked.size(); other++)
            if (other != k)
                boxes.checked[other] = false;
    boxes.clicked = true;
}

bool StoreBoxes(SurveyDocument& doc, int observation, const CategoryBoxes& boxes)
{
    if (!ValidCoding(doc) || observation < 0 || observation >= doc.observationCount)
        return false;
    const QuestionRecord& q = doc.Question(ImageCoding().codingVariable);
    // Starting from zeros clears slots left over from a longer answer. Boxes 1 and 3 in a field of
    // four give 1, 3, 0, 0; boxes beyond the field width are not written.
    std::vector<unsigned char> field(static_cast<std::size_t>(std::max(0, q.fieldWidth)), 0);
    std::size_t slot = 0;
    for (std::size_t k = 0; k < boxes.checked.size() && slot < field.size(); k++)
        if (boxes.checked[k])
            field[slot++] = static_cast<unsigned char>(k + 1);
    // With a 100-byte header, a field offset of 10 and records of 50 bytes, observation 2 is
    // written at 100 + 10 + 100 = 210.
    const long long at = GetAnswersHeaderSize() + q.fieldOffset + static_cast<long long>(observation) * doc.recordSize;
    const int size = static_cast<int>(field.size());
    if (size > 0 && WriteFileBytesAt(field.data(), size, doc.answersFileName, static_cast<int>(at)) != size)
        return false;
    doc.lastWriteTime = static_cast<double>(std::time(nullptr));
    const bool header = WriteAnswersHeader(doc);
    // The bytes were changed directly in the file, so the loaded answer page and the selection's
    // counts may no longer match it and are given up even when the header write failed.
    DropAnswerPage(doc);
    doc.selection.countsValid = false;
    return header;
}

std::string ImageFileOf(SurveyDocument& doc, int observation)
{
    const int q = ImageCoding().imageVariable;
    if (q < 0 || q >= doc.QuestionCount())
        return {};
    const QuestionRecord& r = doc.Question(q);
    const unsigned char* record = GetAnswerField(doc, -1, observation);
    if (record == nullptr)
        return {};
    const auto* field = reinterpret_cast<const char*>(record + r.fieldOffset);
    const std::size_t width = static_cast<std::size_t>(std::max(0, r.fieldWidth));
    // A name that fills the field has no terminating zero, so the search and the copy are both
    // bounded by the width.
    const void* zero = std::memchr(field, 0, width);
    std::string name(field, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : width);
    name.erase(name.find_last_not_of(' ') + 1);
    name.erase(0, name.find_first_not_of(' '));
    if (name.empty() || name.front() == '/')
        return name;
    return GetImageFolder(doc) + "/" + name;
}

} // namespace quorin::tools
