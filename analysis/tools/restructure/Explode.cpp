/*
 * Turns each observation of the open survey into several units and makes them the observations of
 * a new survey. ExplodeUnits first lists the units, each with its source observation, its rank and
 * what it takes; ExplodeObservations then reads all source records and texts into memory, because
 * saving the copy puts it in the place of the source in the same document. The new records are
 * built while the copy still has all its questions and parts. Only then are the unwanted questions
 * removed and the order variables appended, so that the questionnaire matches the bytes already
 * laid out. The answers are written, the copy is opened again, and in the mode by parts the units
 * without an answer are deleted last.
 */
#include "analysis/tools/restructure/Explode.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tools/menus/ToolPages.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/restructure/NewAnswerSet.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quorin::tools
{

namespace
{

constexpr const char* DefaultSeparatorNotation = "^b . ; , : ";
// Two 4-byte integers, the rank and then the observation number, in the order in which
// AppendIndexVariables creates its variables.
constexpr int OrderFieldsWidth = 8;
// One byte for the part's rank, then a 4-byte observation number, matching the two variables of
// AppendPartOriginVariables.
constexpr int PartOrderFieldsWidth = 5;

std::size_t At(int k) { return static_cast<std::size_t>(k); }

// What the units of an observation take from it, read before the copy is made.
struct SourceObservation
{
    // The whole answer record, recordSize bytes, or all zeros when the observation could not be
    // read.
    std::vector<unsigned char> record;
    std::vector<std::string> texts; // per question, empty for others
};

struct SourceField
{
    // Offsets and widths as they were in the source survey, since the source records are still
    // read by them once the document holds the copy.
    int offset = 0;
    int width = 0;
    int type = 0;
};

// Cuts the text at each character found in separators. A piece without a word character is
// dropped, so "a;;b" cut at ";" gives "a" and "b". Blanks around a piece stay unless the blank is
// itself a separator.
std::vector<std::string> Pieces(const std::string& text, const std::string& separators)
{
    std::vector<std::string> pieces;
    std::string piece;
    // The first separator is added at the end of the text so that the last piece is closed by the
    // same branch as the others.
    for (char c : text + separators.substr(0, 1))
    {
        if (separators.find(c) != std::string::npos)
        {
            if (HasWordChar(piece.c_str()) != 0)
                pieces.push_back(piece);
            piece.clear();
        }
        else
            piece += c;
    }
    return pieces;
}

// The text is read through doc.openAnswers.current, which the document shares between reads, so it
// is returned as a string of its own. A result of 0 or less gives an empty text.
std::string OpenText(SurveyDocument& doc, int q, int i)
{
    return GetOpenAnswerText(doc, q, i) > 0 ? doc.openAnswers.current : std::string();
}

bool ConfirmUnitCount(const SurveyDocument& doc, std::size_t units)
{
    // Up to four units per observation pass without a question: with 100 observations, 400 units
    // go through and 401 ask. A negative count is taken as 0.
    if (units <= At(4 * std::max(0, doc.observationCount)))
        return true;
    const std::string question = FillPlaceholders(
        FrenchText("Vous allez créer # nouvelles unités ! Continuer cependant ?"), {std::to_string(units)});
    return Service<DocumentPrompts>::Get().AskYesNo(0, question.c_str());
}

// The questions the new survey keeps: mode 4 drops the second to the last
// selected one, mode 5 the questions of the second to the last selected
// part (with every question outside the first part when they are not kept).
std::vector<bool> KeptQuestions(const SurveyDocument& doc, const ExplodeSettings& s)
{
    // Everything is kept unless a mode says otherwise, so modes 1 to 3 keep the whole
    // questionnaire.
    std::vector<bool> kept(At(doc.QuestionCount()), true);
    // The loop starts at 1 because the first selected question stays: its place receives the
    // answer of each unit's own question.
    if (s.mode == ExplodeQuestions)
        for (std::size_t k = 1; k < s.questions.size(); k++)
            kept[At(s.questions[k])] = false;
    if (s.mode == ExplodeParts && !s.parts.empty())
    {
        const PartRange first = PartQuestions(doc, s.parts[0]);
        // This assignment rewrites every flag, so it has to come before the loop that drops the
        // other selected parts.
        if (!s.keepOutsideParts)
            for (int q = 0; q < doc.QuestionCount(); q++)
                kept[At(q)] = q >= first.first && q < first.first + first.count;
        for (std::size_t k = 1; k < s.parts.size(); k++)
        {
            const PartRange part = PartQuestions(doc, s.parts[k]);
            for (int q = part.first; q < part.first + part.count; q++)
                kept[At(q)] = false;
        }
    }
    return kept;
}

// The question whose answer fills question q's place in the unit: q itself,
// or in the first selected question (mode 4) or the first part's block
// (mode 5) the unit's own question.
int SourceQuestion(const SurveyDocument& doc, const ExplodeSettings& s, const ExplodeUnit& unit, int q)
{
    if (s.mode == ExplodeQuestions && !s.questions.empty() && q == s.questions[0])
        return unit.source;
    if (s.mode == ExplodeParts && !s.parts.empty())
    {
        const PartRange first = PartQuestions(doc, s.parts[0]);
        // The place within the block is carried over to the unit's part: with a first part
        // starting at question 2 and the unit's part at question 7, question 3 is filled from 7 +
        // 3 - 2 = 8.
        if (q >= first.first && q < first.first + first.count)
            return PartQuestions(doc, unit.source).first + q - first.first;
    }
    return q;
}

// The field of question q of the unit: the source's, or in the places the
// mode fills, another question's field or one answer.
void PutField(std::string& out, const SurveyDocument& doc, const SourceObservation& source,
              const std::vector<SourceField>& fields, int q, const ExplodeSettings& s, const ExplodeUnit& unit)
{
    const SourceField& f = fields[At(q)];
    // The field has the width of the place it fills and starts as zeros, so a narrower source
    // leaves zeros after its bytes and a wider one is cut to fit.
    std::string field(At(f.width), '\0');
    const SourceField& from = fields[At(SourceQuestion(doc, s, unit, q))];
    // In mode 3 the unit keeps one answer: its code goes into the first slot and the zeros after
    // it end the list, as CountMultipleAnswers expects.
    if (s.mode == ExplodeAnswers && q == s.question)
        field[0] = static_cast<char>(unit.source);
    else
        std::memcpy(field.data(), source.record.data() + from.offset, At(std::min(f.width, from.width)));
    out += field;
}

// Builds the unit's entry for the open answers: one text per kept question of type 6, in question
// order, including the empty ones so that the positions hold. Without such a question the entry is
// empty.
std::string UnitTexts(const SurveyDocument& doc, const SourceObservation& source, const std::vector<bool>& kept,
                      const ExplodeSettings& s, const ExplodeUnit& unit)
{
    std::string texts;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (!kept[At(q)] || doc.Question(q).Type != 6)
            continue;
        const std::string& text = s.mode == ExplodeWords && q == s.question
                                      ? unit.piece
                                      : source.texts[At(SourceQuestion(doc, s, unit, q))];
        texts += text + "|";
    }
    // The bar after the last text becomes the end of the entry: the texts "rouge" and "bleu" give
    // "rouge|bleu", a line break, then "*".
    if (!texts.empty())
        texts.replace(texts.size() - 1, 1, "\r\n*");
    return texts;
}

// Makes the definition of a numeric variable for the order fields. It starts from a copy of the
// InitQuestion record, so the fields not set here have their initial values. The name is cut to 40
// characters after PaperText has converted it.
QuestionRecord OrderVariable(const char* name, const char* label)
{
    QuestionRecord record;
    CopyQuestion(*InitQuestion(), record);
    record.Type = 4;
    record.TypeNombre = 2;
    record.Variable.Set(PaperText(name).substr(0, 40).c_str());
    record.Libelle.Set(PaperText(label).c_str());
    return record;
}

bool AppendIndexVariables(SurveyDocument& doc)
{
    // The order of the pairs is part of the record layout: INDICE reads the rank, stored first,
    // and ORIGINE the observation number, stored after it.
    for (const auto& [name, label] : {std::pair{"INDICE", " Numéro d'ordre dans le questionnaire initial"},
                                      std::pair{"ORIGINE", "Numéro de l'observation origine"}})
    {
        CopyQuestion(OrderVariable(name, label), doc.questionTemplate);
        if (AppendQuestion(doc) != 1)
        {
            ShowShellMessage(0, FrenchText("Impossible de créer la variable 'INDICE'").c_str(), {});
            return false;
        }
    }
    RefreshSurveyState(doc);
    return true;
}

// PARTIE_ORIGINE (the part each unit comes from) and ORIGINE.
bool AppendPartOriginVariables(SurveyDocument& doc, const std::string& titles, int count)
{
    CopyQuestion(*InitQuestion(), doc.questionTemplate);
    QuestionRecord& t = doc.questionTemplate;
    // A single-choice question whose answer code is the rank of the part in the selection, 1 for
    // the first one, so the titles must be listed in that same order.
    t.Type = 1;
    t.Variable.Set(PaperText("PARTIE_ORIGINE").substr(0, 40).c_str());
    t.Libelle.Set(PaperText(" Partie dans le questionnaire d'origine").c_str());
    // A list of 10000 characters or more is left out, while the number of answers is still set, so
    // the codes keep their range.
    if (titles.size() < 10000)
        t.Modalites.Set(titles.c_str());
    t.NbModalites = count;
    // The result is kept rather than tested at once; the condition below then skips the second
    // append when the first one failed.
    const bool added = AppendQuestion(doc) == 1;
    CopyQuestion(OrderVariable("ORIGINE", "Numéro de l'observation origine"), doc.questionTemplate);
    if (!added || AppendQuestion(doc) != 1)
    {
        ShowShellMessage(0, FrenchText("Impossible de créer la variable 'INDICE'").c_str(), {});
        return false;
    }
    RefreshSurveyState(doc);
    return true;
}

std::string PartTitles(const SurveyDocument& doc, const std::vector<int>& parts)
{
    std::string titles;
    for (int p : parts)
    {
        std::string title = doc.questionnaire.parts[At(p)].Libelle.Get();
        // The semicolon separates the labels of the list, so one inside a title would make two
        // labels of it; line breaks go as well.
        std::erase_if(title, [](char c) { return c == ';' || c == '\r' || c == '\n'; });
        titles += title + " ; ";
    }
    // The list convention of created variables: the last label followed by " ;".
    if (!titles.empty())
        titles.pop_back();
    // Only the final blank has been removed: the titles "Avant" and "Après" give "Avant ; Après
    // ;".
    return titles;
}

// After the copy is open: the units with no answer in the first part's block go.
bool DropUnansweredUnits(SurveyDocument& doc, int blockStart, int blockCount)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    bool any = false;
    doc.deletedFlags.assign(At(std::max(0, doc.observationCount)), 0);
    for (int i = 0; i < doc.observationCount; i++)
    {
        bool answered = false;
        // One answered question is enough to keep the unit, so the search stops there. The block
        // is counted in the copy's question numbers, not the source's.
        for (int q = blockStart; q < blockStart + blockCount && !answered; q++)
            answered = IsQuestionAnswered(doc, q, i, nullptr) != 0;
        doc.deletedFlags[At(i)] = answered ? 0 : 1;
        any = any || !answered;
    }
    DropAnswerPage(doc);
    // When every unit has an answer, nothing is deleted and that counts as success.
    return !any || ApplyDeletions(doc);
}

} // namespace

// Derives the range from the start of the next part. With 12 questions and parts starting at 0, 5
// and 9, the ranges are {0, 5}, {5, 4} and {9, 3}. An unknown part gives an empty range.
PartRange PartQuestions(const SurveyDocument& doc, int p)
{
    const auto& parts = doc.questionnaire.parts;
    if (p < 0 || At(p) >= parts.size())
        return {};
    const int first = std::clamp(parts[At(p)].Premiere, 0, doc.QuestionCount());
    // The end is held between this part's start and the question count, so the count cannot be
    // negative: a next part that starts earlier makes this one empty.
    const int end = At(p) + 1 < parts.size() ? std::clamp(parts[At(p) + 1].Premiere, first, doc.QuestionCount())
                                             : doc.QuestionCount();
    return {first, end - first};
}

// One set of settings for the whole program: the dialogs start from it and write their choices
// back, so they are found again at the next opening.
ExplodeSettings& Explode()
{
    static ExplodeSettings settings;
    return settings;
}

int CountMultipleAnswers(const SurveyDocument& doc, int q, const unsigned char* record)
{
    const QuestionRecord& question = doc.Question(q);
    int count = 0;
    // The slots are single bytes and 0 ends them: the codes 3, 1, 0, 2 count as two answers. The
    // test on MaxReponses comes first so that a full question is not read past its field.
    while (count < question.MaxReponses && record[question.fieldOffset + count] != 0)
        count++;
    return count;
}

std::string ReadSeparatorEdit(const std::string& notation)
{
    return ParseSeparatorNotation((notation.empty() ? std::string(DefaultSeparatorNotation) : notation).substr(0, 9));
}

// Walks through the text by runs of non-blank characters and closes a piece once it holds count
// words. With a count of 2, "un - deux trois" gives "un - deux" and then "trois", so the last
// piece may be shorter. A count of 0 or less gives no piece.
std::vector<std::string> WordCountPieces(const std::string& text, int count)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (count > 0)
    {
        while (at < text.size() && blank(text[at]))
            at++;
        if (at >= text.size())
            break;
        const std::size_t start = at;
        std::size_t end = at;
        // A run without a word character (a dash, a comma) goes with the words but is not one.
        for (int words = 0; words < count && at < text.size();)
        {
            const std::size_t run = at;
            while (at < text.size() && !blank(text[at]))
                at++;
            if (HasWordChar(text.substr(run, at - run).c_str()) != 0)
                words++;
            // Set before the blanks are skipped, so a piece ends on its last run while at already
            // stands on the next one.
            end = at;
            while (at < text.size() && blank(text[at]))
                at++;
        }
        const std::string piece = text.substr(start, end - start);
        // A text ending in runs such as "- -" leaves a piece with no word in it, which makes no
        // unit.
        if (HasWordChar(piece.c_str()) != 0)
            pieces.push_back(piece);
    }
    return pieces;
}

// Lists the units without changing any answer. Units of one observation follow each other with
// ranks from 1, and observations come in file order. An observation that yields no unit, such as
// an empty text in mode 1, will be absent from the new survey.
std::vector<ExplodeUnit> ExplodeUnits(SurveyDocument& doc, const ExplodeSettings& s)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    std::vector<ExplodeUnit> units;
    const std::string separators = s.separators.empty() ? ReadSeparatorEdit("") : s.separators;
    for (int i = 0; i < doc.observationCount; i++)
    {
        // Asking for question -1 gives the start of the whole record. An observation whose record
        // can't be had makes no unit.
        const unsigned char* record = GetAnswerField(doc, -1, i);
        if (record == nullptr)
            continue;
        switch (s.mode)
        {
        case ExplodeWords:
        {
            int rank = 1;
            const std::string text = OpenText(doc, s.question, i);
            // A word count above 0 takes precedence over the separators.
            for (const std::string& piece : s.wordCount > 0 ? WordCountPieces(text, s.wordCount) : Pieces(text, separators))
                units.push_back({i, rank++, 0, piece});
            break;
        }
        case ExplodeValue:
        {
            const double value = GetAnswerValue(doc, s.question, record);
            // A value of 32767, below 1 or above 1e9 makes no unit, and decimals are cut off: 2.7
            // gives two units.
            const long long count = value == 32767.0 || value < 1 || value > 1e9 ? 0 : static_cast<long long>(value);
            for (int k = 1; k <= count; k++)
                units.push_back({i, k, 0, {}});
            break;
        }
        case ExplodeAnswers:
        {
            const int count = CountMultipleAnswers(doc, s.question, record);
            // The slots are numbered from 0 and the ranks from 1, hence k - 1; the code found
            // there travels in source.
            for (int k = 1; k <= count; k++)
                units.push_back({i, k, GetAnswerCode(doc, s.question, k - 1, record, false), {}});
            break;
        }
        case ExplodeQuestions:
            // Each observation gives one unit per selected question, whether or not that question
            // was answered.
            for (std::size_t k = 0; k < s.questions.size(); k++)
                units.push_back({i, static_cast<int>(k) + 1, s.questions[k], {}});
            break;
        case ExplodeParts:
            // Unanswered parts make units here too; DropUnansweredUnits removes them once the new
            // survey is open.
            for (std::size_t k = 0; k < s.parts.size(); k++)
                units.push_back({i, static_cast<int>(k) + 1, s.parts[k], {}});
            break;
        default: break;
        }
    }
    return units;
}

bool ExplodeObservations(SurveyDocument& doc, const ExplodeSettings& s)
{
    const std::vector<ExplodeUnit> units = ExplodeUnits(doc, s);
    // Asked before anything is saved or replaced, so a refusal leaves the survey untouched.
    if (!ConfirmUnitCount(doc, units.size()))
        return false;
    // Everything the units take is read from the survey before the copy replaces it.
    std::vector<SourceField> fields;
    for (int q = 0; q < doc.QuestionCount(); q++)
        fields.push_back({doc.Question(q).fieldOffset, doc.Question(q).fieldWidth, doc.Question(q).Type});
    // Indexed by observation number, because each unit finds its source through unit.observation.
    // This holds every record and open text in memory until the end.
    std::vector<SourceObservation> sources(At(std::max(0, doc.observationCount)));
    for (int i = 0; i < doc.observationCount; i++)
    {
        const unsigned char* record = GetAnswerField(doc, -1, i);
        SourceObservation& source = sources[At(i)];
        // Zeros stand in for a record that can't be read, so the table keeps one entry per
        // observation.
        source.record.assign(At(doc.recordSize), 0);
        if (record != nullptr)
            std::memcpy(source.record.data(), record, At(doc.recordSize));
        source.texts.resize(At(doc.QuestionCount()));
        for (int q = 0; q < doc.QuestionCount(); q++)
            if (doc.Question(q).Type == 6)
                source.texts[At(q)] = OpenText(doc, q, i);
    }
    const std::vector<bool> kept = KeptQuestions(doc, s);
    // The first part's block as it lies among the kept questions.
    int blockStart = 0;
    int blockCount = 0;
    std::string titles;
    if (s.mode == ExplodeParts && !s.parts.empty())
    {
        const PartRange first = PartQuestions(doc, s.parts[0]);
        // Dropped questions before the block move it back: if the first part starts at question 10
        // and 3 earlier questions go, the block starts at 7 in the new survey.
        blockStart = static_cast<int>(std::count(kept.begin(), kept.begin() + first.first, true));
        blockCount = first.count;
        titles = PartTitles(doc, s.parts);
    }
    // The copy is made from the questionnaire file: the changes in memory go there first.
    if (doc.modified && SaveSurvey(doc) != 1)
        return false;
    // From a successful return on, doc is the copy, so what is still needed from the source must
    // come from sources, fields and kept.
    if (SaveSurveyAs(doc, 5, true, CopyQuestionnaire, false) != 1 || !doc.surveyOpen)
        return false;
    std::string records;
    std::string texts;
    // The wait dialog counts in int, so the number of steps is held to the largest one.
    const int steps = static_cast<int>(std::min<std::size_t>(units.size(), 2147483647));
    OpenWaitDialog(0, steps);
    SetWaitText(FrenchText("Calcul en cours..."));
    int step = 0;
    for (const ExplodeUnit& unit : units)
    {
        (void)StepWaitDialog(++step, steps);
        const SourceObservation& source = sources[At(unit.observation)];
        // A record is a zeroed header, the kept fields in question order, then the order fields.
        // This has to equal the layout the questionnaire has after the removals and additions
        // below.
        records.append(At(answer_layout::RecordHeaderSize), '\0');
        // PutField works out parts from doc by the source's question numbers, which holds only as
        // long as no question or part has been removed from the copy.
        for (int q = 0; q < static_cast<int>(fields.size()); q++)
            if (kept[At(q)])
                PutField(records, doc, source, fields, q, s, unit);
        if (s.addOrderVariables && s.mode == ExplodeParts)
        {
            unsigned char order[PartOrderFieldsWidth];
            // The rank has one byte here, which is why the dialog refuses more than 255 parts.
            order[0] = static_cast<unsigned char>(unit.rank);
            answer_layout::StoreInt32(order + 1, unit.observation + 1);
            records.append(reinterpret_cast<const char*>(order), PartOrderFieldsWidth);
        }
        else if (s.addOrderVariables)
        {
            unsigned char order[OrderFieldsWidth];
            answer_layout::StoreInt32(order, unit.rank);
            // Observations are numbered from 0 in memory and from 1 in the variable: the first one
            // is stored as 1.
            answer_layout::StoreInt32(order + 4, unit.observation + 1);
            records.append(reinterpret_cast<const char*>(order), OrderFieldsWidth);
        }
        texts += UnitTexts(doc, source, kept, s, unit);
    }
    CloseWaitDialog();
    // The copy's units are not the source's observations: its analyses,
    // plans, strata, routings and cross tables would name the wrong things.
    (void)ClearAnalyses(doc, false);
    // Questions are only marked in this loop and removed together afterwards, so the indexes in
    // kept stay right to the end.
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (!kept[At(q)])
            PendingMark(doc, q) |= MarkDeleted;
    const bool dropped = std::find(kept.begin(), kept.end(), false) != kept.end();
    RemoveDeletedVariables(doc);
    // The copy's parts named the questions before some went.
    if (dropped)
        doc.questionnaire.parts.clear();
    RefreshSurveyState(doc);
    // Appended after the removals so that the order variables come last, where their bytes stand
    // in each record.
    if (s.addOrderVariables &&
        !(s.mode == ExplodeParts ? AppendPartOriginVariables(doc, titles, static_cast<int>(s.parts.size()))
                                 : AppendIndexVariables(doc)))
        return false;
    if (!WriteNewAnswerSet(doc, records, static_cast<int>(units.size()), texts) || SaveSurvey(doc) != 1)
        return false;
    // Opened as a survey named by the user: the shell shows it in its saved stage.
    const std::string exploded = doc.surveyFileName;
    (void)OpenSurveyFile(doc, exploded, OpenNamed);
    // Comes after the reopening because it tests the answers of the copy as written. If it fails,
    // the result is false although the new survey exists and is open.
    if (doc.surveyOpen && s.mode == ExplodeParts && !DropUnansweredUnits(doc, blockStart, blockCount))
        return false;
    return doc.surveyOpen;
}

bool SplitTextAnswers(SurveyDocument& doc, int question, const std::string& separators, int wordCount)
{
    if (question < 0 || question >= doc.QuestionCount() || doc.Question(question).Type != 6)
        return false;
    // Starts from fresh settings rather than the shared ones, so the choices remembered by the
    // dialog neither affect this split nor are changed by it.
    ExplodeSettings s;
    s.mode = ExplodeWords;
    s.question = question;
    s.separators = separators;
    s.wordCount = wordCount;
    s.addOrderVariables = true;
    return ExplodeObservations(doc, s);
}

bool ExplodeByValue(SurveyDocument& doc, int q)
{
    // Works on a copy of the shared settings, so the dialog's remembered mode and question survive
    // this call.
    ExplodeSettings s = Explode();
    s.mode = ExplodeValue;
    s.question = q;
    s.addOrderVariables = false;
    return ExplodeObservations(doc, s);
}

} // namespace quorin::tools
