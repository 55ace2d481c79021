/*
 * Turns a delimited text file into the survey's binary answers and open texts, either appended
 * after the existing observations or laid over them in update mode. The text file is read twice:
 * once to count its lines and check their fields, then again to build one fixed-size record and
 * one string of texts per line. An ImportPass carries the cached labels and the user's choice to
 * silence warnings or cancel through both readings. Block writers fill replacement files, and a
 * fingerprint gathers every text byte on the way. The new files are placed together only after the
 * last block is flushed, then the document's caches are dropped and its state rebuilt.
 */
#include "analysis/document/exchange/DelimitedImport.h"
#include "analysis/document/exchange/AnswerRewrite.h"
#include "analysis/document/exchange/delimited/DelimitedRecords.h"
#include "analysis/document/exchange/ImportReport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/PassWait.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Words.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswersFingerprint.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <unordered_map>

namespace quorin
{

namespace
{

constexpr int ImportWaitText = 791; // "Importation en cours..."

// Despite its name, this is the size at which ImportBlockWriter flushes its block to the file.
constexpr std::size_t ImportReadBytes = 640000;
const char ImportWarningHead[] = "Incident d\xE9tect\xE9 au cours de l'importation :";
const char ImportWarningTail[] =
    "Pour continuer l'importation en v\xE9rifiant pas \xE0 pas, cliquer sur 'Oui',\r\nPour continuer sans "
    "v\xE9rifier, cliquer sur 'Non',\r\nPour abandonner l'importation, cliquer sur 'Annuler'.";

// Number of columns a line must supply. It has to agree with what Build consumes: types 2 and 3
// take one column per possible answer, at least one, and other types take one. A marked type 1
// question and a marked type 2 question with MaxReponses 3 give 1 + 3 = 4.
int ImportFieldCount(const SurveyDocument& doc)
{
    int count = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsTransferMarked(doc, q))
        {
            const QuestionRecord& r = doc.Question(q);
            count += r.Type == 2 || r.Type == 3 ? std::max(1, r.MaxReponses) : 1;
        }
    return count;
}

std::string ImportWarning(const std::string& middle)
{
    return std::string(ImportWarningHead) + "\r\n" + middle + "\r\n\r\n" + ImportWarningTail;
}

// Both searches use the same character set, so once a last kept character is found, a first one
// exists too. Quotes and spaces inside the text stay.
std::string ImportStripQuotes(const std::string& text)
{
    std::size_t end = text.find_last_not_of(" \"");
    if (end == std::string::npos)
        return std::string();
    std::size_t start = text.find_first_not_of(" \"");
    return text.substr(start, end - start + 1);
}

std::string ImportWithoutSpaces(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// 32767.0 stands for "no value given", so one other number is enough for ClosedCode to read
// numeric fields as category values instead of category ranks.
bool ImportHasCategoryValues(const QuestionRecord& q)
{
    for (int k = 1; k <= q.NbModalites && k < ModalityArraySize; k++)
        if (q.Ponderations[static_cast<std::size_t>(k)] != 32767.0)
            return true;
    return false;
}

// State shared by the counting pass and the building pass. It is created with brace initialisation
// from doc, settings and run, so these three must stay first and in this order.
struct ImportPass
{
    SurveyDocument& doc;
    const ExchangeSettings& settings;
    const DelimitedImportRun& run;
    // Once cleared it stays cleared for the rest of the import, so a "Non" given while lines are
    // counted also silences the messages of the building pass, including the offer to add a
    // category.
    bool warnings = true;
    // Set by the warnings and tested by the loops. The code that sets it still returns normally,
    // so callers must check it before using the result.
    bool cancelled = false;
    int observation = 0; // 1-based rank in the import
    // Each closed question's labels (0 the non-response), as compared.
    std::vector<std::vector<std::string>> labels = {};
    // Per question: each label's first place, when no two labels compare
    // equal (then an exact hit is the one match the comparison would find).
    std::vector<std::unordered_map<std::string, int>> exact = {};
    // Per question: real values the stored form reads as no answer.
    std::map<int, int> markers = {};

    // Builds a question's labels on first use. An empty list means "not built yet", which is how
    // TryAddCategory forces a rebuild. A built list has at least the non-response label at place
    // 0, so place k is also the category code.
    const std::vector<std::string>& LabelsOf(int qi)
    {
        if (labels.size() < static_cast<std::size_t>(doc.QuestionCount()))
            labels.resize(static_cast<std::size_t>(doc.QuestionCount()));
        if (exact.size() < labels.size())
            exact.resize(labels.size());
        auto& list = labels[static_cast<std::size_t>(qi)];
        if (list.empty())
        {
            for (int k = 0; k <= doc.Question(qi).NbModalites; k++)
            {
                std::string label = k == 0 ? NonResponseText() : GetCategoryLabel(doc, qi, k);
                list.push_back(run.tolerantLabels ? ImportWithoutSpaces(label) : label);
            }
            auto& index = exact[static_cast<std::size_t>(qi)];
            index.clear();
            bool distinct = true;
            // Every pair is compared with the test FindLabel uses. A single equal pair leaves the
            // index empty, and FindLabel then scans the list and returns the first match.
            for (std::size_t a = 0; distinct && a < list.size(); a++)
                for (std::size_t b = a + 1; distinct && b < list.size(); b++)
                    distinct = run.tolerantLabels ? CompareWords(list[a].c_str(), list[b].c_str()) != 0
                                                  : list[a] != list[b];
            for (std::size_t k = 0; distinct && k < list.size(); k++)
                index.emplace(list[k], static_cast<int>(k));
        }
        return list;
    }
    // Returns the category code, 0 for non-response (also for text made only of spaces and quotes,
    // or of 512 characters or more), or -1 when no label matches. The text is tried with its outer
    // quotes and spaces stripped, and also as it came, so a label that itself carries quotes can
    // still match.
    int FindLabel(int qi, const std::string& text)
    {
        if (text.empty() || text.size() >= 512 || text.find_first_not_of(" \"'") == std::string::npos)
            return 0;
        if (doc.Question(qi).NbModalites < 0)
            return -1;
        const std::string trimmed = ImportStripQuotes(text);
        const std::string copy = run.tolerantLabels ? ImportWithoutSpaces(text) : text;
        const auto& list = LabelsOf(qi);
        const auto& index = exact[static_cast<std::size_t>(qi)];
        for (const std::string* key : {&trimmed, &copy})
        {
            auto hit = index.find(*key);
            if (hit != index.end())
                return hit->second;
        }
        // Reached when the index has no entry for either form. In tolerant mode CompareWords may
        // still accept a label that is not identical byte for byte.
        for (std::size_t k = 0; k < list.size(); k++)
        {
            const std::string& label = list[k];
            bool same = run.tolerantLabels ? CompareWords(label.c_str(), trimmed.c_str()) == 0 ||
                                                 CompareWords(label.c_str(), copy.c_str()) == 0
                                           : label == trimmed || label == copy;
            if (same)
                return static_cast<int>(k);
        }
        return -1;
    }

    // Returns 1 for yes, 2 for no and 3 for cancel, which are the values the callers test; a
    // replacement run.ask must follow the same codes. Without one, the text goes through the
    // shared MessageBuffer.
    int Ask(const std::string& text, bool withCancel)
    {
        if (run.ask)
            return run.ask(text, withCancel);
        MessageBuffer() = text;
        return withCancel ? AskYesNoCancel(0) : AskYesNo(0);
    }
    // "Non" silences the warnings, "Annuler" ends the import.
    void Warn(const std::string& middle)
    {
        if (!warnings)
            return;
        int answer = Ask(ImportWarning(middle), true);
        if (answer == 2)
            warnings = false;
        else if (answer == 3)
            cancelled = true;
    }

    // Appends the label to the question's list in the open document, at once and not at the end of
    // the import. On refusal nothing in the question has changed, because the work is done on a
    // copy until all checks pass.
    bool TryAddCategory(int qi, const std::string& text)
    {
        QuestionRecord& q = doc.Question(qi);
        std::string list = q.Modalites.Get();
        // Normalised as the designer keeps them, so that a list written with
        // a closing separator still ends with the label added.
        std::string added = list + ";" + text;
        int count = 0;
        const bool shortened = NormalizeCategoryLabels(added, &count) != 0;
        // The limit of 255 comes from Closed, which stores a code in one byte. A count that did
        // not grow means normalising left no new category to point to.
        if (shortened || added.size() > 10000 || count > 255 || count <= q.NbModalites)
        {
            ShowShellMessage(0, "Impossible d'ajouter une modalit\xE9.", {});
            return false;
        }
        q.Modalites.Set(added.c_str());
        q.NbModalites = count;
        // The emptied list makes the next LabelsOf call rebuild both the labels and their index
        // with the added category.
        labels[static_cast<std::size_t>(qi)].clear();
        q.Ponderations[static_cast<std::size_t>(q.NbModalites)] = 32767.0;
        doc.modified = true;
        return true;
    }

    // Tries the field as a label first, then as a number, so a category labelled "3" wins over the
    // third category. Without category values, "3" among five categories gives code 3. With values
    // 10, 20 and 30, the field "20" gives code 2. A whole number that fits neither way becomes 0
    // with no message.
    int ClosedCode(int qi, const std::string& field)
    {
        const QuestionRecord& q = doc.Question(qi);
        if (field.empty() || field.size() >= 512 || IsBlankField(field, settings.missingChar) ||
            field.find_first_not_of(' ') == std::string::npos)
            return 0;
        int found = FindLabel(qi, field);
        if (found >= 0)
            return found;
        char* end = nullptr;
        long number = std::strtol(field.c_str(), &end, 10);
        // The number must print back exactly as the field. "03", "3.5" and "+3" fail, as does a
        // number too large for long, since strtol clamps it; they are handled as unrecognised
        // answers.
        if (std::to_string(number) != field)
            return Unrecognised(qi, field);
        if (!ImportHasCategoryValues(q))
            return number >= 0 && number <= q.NbModalites ? static_cast<int>(number) : 0;
        for (int k = 1; k <= q.NbModalites && k < ModalityArraySize; k++)
            if (q.Ponderations[static_cast<std::size_t>(k)] == static_cast<double>(number))
                return k;
        return 0;
    }

    // A value is stored even outside the question's bounds; the user is told.
    static bool OutOfBounds(const QuestionRecord& q, double value)
    {
        // 32767.0 has two roles here: as the value it is a missing answer, which has no bounds to
        // break, and as MinNombre or MaxNombre it means that side has no limit.
        if (value == 32767.0)
            return false;
        return (q.MinNombre != 32767.0 && value < q.MinNombre) || (q.MaxNombre != 32767.0 && value > q.MaxNombre);
    }
    // "Non" silences the warnings, "Annuler" ends the import.
    void WarnOutOfBounds(int qi, double value)
    {
        if (!warnings)
            return;
        char number[64];
        // "%g" keeps six significant digits, so the message may show a rounded number: 1234567
        // appears as 1.23457e+06. The stored value is not affected.
        std::snprintf(number, sizeof number, "%g", value);
        const std::string name = std::to_string(qi + 1) + "." + doc.Question(qi).Variable.Get();
        const int answer =
            Ask(FillPlaceholders("La valeur '#' pour la variable '#' est en dehors des bornes.", {number, name}), true);
        if (answer == 2)
            warnings = false;
        else if (answer == 3)
            cancelled = true;
    }

    // Offers to add the label and, on yes, returns the new last code. If the user declines or the
    // addition fails, Warn follows, which is where the import can be silenced or cancelled, and
    // the answer becomes a non-response.
    int Unrecognised(int qi, const std::string& field)
    {
        std::string name = std::to_string(qi + 1) + "." + doc.Question(qi).Variable.Get();
        if (warnings &&
            Ask(FillPlaceholders("'#' n'est pas une modalit\xE9 de la question '#'. Voulez-vous l'ajouter ?",
                                 {field, name}),
                false) == 1 &&
            TryAddCategory(qi, field))
            return doc.Question(qi).NbModalites;
        Warn(FillPlaceholders("R\xE9ponse '#' de l'observation # non reconnue pour la question #.",
                              {field, std::to_string(observation), std::to_string(qi + 1)}));
        return 0;
    }

    // Takes exactly one column per slot, whatever the columns hold, so that next stays aligned for
    // the following question. A code already present is dropped, and 0 counts as a code too. With
    // four slots and codes 2, 0, 2, 5, the slots first hold 2, 0, 5, 0; type 3 keeps that order,
    // while type 2 is sorted to 5, 2, 0, 0.
    void Closed(int qi, const std::vector<std::string>& fields, std::size_t& next, unsigned char* field)
    {
        const QuestionRecord& q = doc.Question(qi);
        int slots = q.Type == 2 || q.Type == 3 ? std::max(1, q.MaxReponses) : 1;
        std::fill(field, field + slots, 0);
        int written = 0;
        for (int s = 0; s < slots && !cancelled; s++)
        {
            // A line that is too short reads as empty fields, hence non-responses, and not as an
            // error.
            std::string text = next < fields.size() ? fields[next] : std::string();
            next++;
            int code = ClosedCode(qi, text);
            if (std::find(field, field + written, static_cast<unsigned char>(code)) == field + written)
                field[written++] = static_cast<unsigned char>(code);
        }
        next += 0;
        // Descending order moves the zeros behind the real codes. Type 3 is left out because the
        // order of its answers is kept.
        if (slots > 1 && q.Type != 3)
            std::sort(field, field + slots, [](unsigned char a, unsigned char b) { return a > b; });
    }

    // One line into its record; the record holds the observation's old
    // answers in update mode and zeros in append mode.
    void Build(const std::vector<std::string>& fields, unsigned char* record, int number, std::string& texts,
               const std::string* oldTexts)
    {
        // These leading fields are written in both modes, so in update mode they replace what the
        // old record held there.
        answer_layout::StoreUInt16(record, static_cast<std::uint16_t>(number));
        answer_layout::StoreUInt16(record + 2, 0);
        answer_layout::StoreUInt16(record + 4, 0xFFFF);
        answer_layout::StoreInt32(record + 6, 0);
        answer_layout::StoreInt32(record + 10, 0);
        answer_layout::StoreUInt16(record + 14, 0);
        // next moves only for marked questions, since the file has no column for the others.
        // textIndex moves for every type 6 question, marked or not, because the old texts hold a
        // part for each.
        std::size_t next = 0;
        int textIndex = 0;
        for (int qi = 0; qi < doc.QuestionCount() && !cancelled; qi++)
        {
            const QuestionRecord& q = doc.Question(qi);
            unsigned char* field = record + q.fieldOffset;
            bool marked = IsTransferMarked(doc, qi);
            // Texts do not go into the record. Each type 6 question adds one part, even an empty
            // one, since a text is later found only by its position among the separators.
            if (q.Type == 6)
            {
                std::string text;
                if (marked)
                    text = next < fields.size() ? fields[next++] : std::string();
                else if (oldTexts)
                    text = ImportOldText(*oldTexts, textIndex);
                // '|' and '*' delimit the stored texts, so they are replaced inside an answer:
                // "a|b" becomes "a/b". Left in, they would shift or cut the texts after them.
                for (char& c : text)
                    c = c == '*' ? '\x9D' : c == '|' ? '/' : c;
                texts += text;
                texts += '|';
                textIndex++;
                continue;
            }
            // In update mode the record already holds the old answer, so it is left alone. In
            // append mode it holds zeros, which would stand in a numeric field in place of the
            // missing value, hence the explicit 32767.0.
            if (!marked)
            {
                if (!run.update && q.Type == 4)
                    answer_layout::StoreNumericField(field, q.TypeNombre, 32767.0);
                continue;
            }
            if (q.Type == 1 || q.Type == 2 || q.Type == 3 || q.Type == 5)
            {
                Closed(qi, fields, next, field);
                continue;
            }
            std::string text = next < fields.size() ? fields[next++] : std::string();
            bool blank = IsBlankField(text, settings.missingChar);
            switch (q.Type)
            {
            case 4:
            {
                // A field with no digit at all is stored as missing. A real number whose stored
                // form reads as missing is still written, but counted in markers so that the user
                // is told after the import.
                bool digit = text.find_first_of("0123456789") != std::string::npos;
                double value = blank || !digit ? 32767.0 : ParseNumberText(text.c_str());
                if (!blank && digit && answer_layout::StoresAsMissing(q.TypeNombre, value))
                    markers[qi]++;
                if (OutOfBounds(q, value))
                    WarnOutOfBounds(qi, value);
                answer_layout::StoreNumericField(field, q.TypeNombre, value);
                break;
            }
            // The code loses its outer spaces, is cut to the room available and padded with zero
            // bytes. With room for 5, "  AB12 " is stored as "AB12" and one zero, and "ABCDEFG" as
            // "ABCDE". Clearing the field first also removes the tail of a longer old code in
            // update mode.
            case 7:
            {
                std::string code = blank ? std::string() : text;
                std::size_t start = code.find_first_not_of(' ');
                code = start == std::string::npos ? std::string() : code.substr(start, code.find_last_not_of(' ') - start + 1);
                std::size_t room = static_cast<std::size_t>(std::max(0, std::min(q.NbCarCode, q.fieldWidth)));
                std::memset(field, 0, room);
                std::memcpy(field, code.data(), std::min(room, code.size()));
                break;
            }
            // A blank, unreadable or negative date is stored as 0. A format kind outside 0 to 5 is
            // read as kind 1.
            case 8:
            {
                double value = 0;
                int kind = doc.Runtime(qi).dateFormatKind;
                if (blank || ParseDateText(text.c_str(), kind >= 0 && kind <= 5 ? kind : 1, &value) != 0 || value < 0)
                    value = 0;
                answer_layout::StoreDouble(field, value);
                break;
            }
            default: break;
            }
        }
        // The separator after the last text becomes the end mark: "a|b|" turns into "a|b*".
        if (doc.textQuestionCount > 0 && !texts.empty() && texts.back() == '|')
            texts.back() = '*';
    }

    // The k-th text of an observation's '|'-separated, '*'-ended texts.
    static std::string ImportOldText(const std::string& texts, int k)
    {
        // Skips k separators, then cuts at the next separator or end mark. With "a|b|c" and k = 1,
        // start is 2 and end is 3, giving "b". Too few parts give an empty text.
        std::size_t start = 0;
        for (int i = 0; i < k; i++)
        {
            start = texts.find('|', start);
            if (start == std::string::npos)
                return std::string();
            start++;
        }
        std::size_t end = texts.find_first_of("|*", start);
        return texts.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
};

// The observation's whole texts as stored, without its closing '*'.
std::string ImportStoredTexts(SurveyDocument& doc, int observation)
{
    // Callers cannot tell an unavailable cache or a rank past the end from an observation with no
    // text: all give an empty string.
    if (!EnsureOpenAnswersCache(doc) || observation >= static_cast<int>(doc.openAnswers.starts.size()))
        return std::string();
    std::int64_t start = doc.openAnswers.starts[static_cast<std::size_t>(observation)];
    std::int64_t length = doc.textLengths[static_cast<std::size_t>(observation)];
    std::string texts = doc.openAnswers.text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    // The stored length counts the closing '*'.
    if (!texts.empty() && texts.back() == '*')
        texts.pop_back();
    return texts;
}

// A replacement file written a block at a time; the fingerprint, when given,
// takes every byte written.
class ImportBlockWriter
{
public:
    // Keeps a reference to the file and a pointer to the fingerprint, so both must outlive the
    // writer. The caller has to call Flush at the end, as the last partial block is not written
    // otherwise.
    explicit ImportBlockWriter(FileReplacement& file, AnswersFingerprint* fingerprint = nullptr)
        : file(file), fingerprint(fingerprint)
    {
    }
    bool Write(const void* bytes, std::size_t size)
    {
        // A write is never split, so a block can exceed the threshold by part of its last piece.
        // The fingerprint takes bytes as they are added, before they reach the disk, so its result
        // depends on the order of the writes.
        block.append(static_cast<const char*>(bytes), size);
        if (fingerprint)
            fingerprint->Add(bytes, size);
        return block.size() < ImportReadBytes || Flush();
    }
    bool Flush()
    {
        bool ok = file.Write(block.data(), block.size());
        block.clear();
        return ok;
    }

private:
    FileReplacement& file;
    AnswersFingerprint* fingerprint;
    std::string block;
};

// The imported records and texts placed with the questionnaire (its added
// categories, its count) as one set, signed so that an opening after a kill
// tells the new texts from the old; the document's count is the new one only
// once the set is in place. A survey not saved yet has its answer files
// placed alone and keeps what was added until it is saved.
bool PlaceImportedSet(SurveyDocument& doc, FileReplacement& answers, FileReplacement* texts,
                      const AnswersFingerprint& fingerprint, int total)
{
    // The signature can only go in now, once every text byte has been counted, and it must be in
    // the answers file before the set is placed. Without text questions there is nothing to match,
    // so it is not written.
    const std::uint64_t signature = fingerprint.Get();
    if (texts && !answers.WriteAt(AnswersFingerprintOffset, &signature, sizeof signature))
        return false;
    const int before = doc.observationCount;
    const bool withQuestionnaire = !doc.surveyFileName.empty() && PathExists(doc.surveyFileName);
    // The count is changed before placing because the questionnaire saved with the set carries it;
    // a failed placement puts the old one back.
    doc.observationCount = total;
    if (!PlaceRewrittenSet(doc, texts, answers))
    {
        doc.observationCount = before;
        return false;
    }
    // Saved with the set: what the import added (categories) is on the disk.
    if (withQuestionnaire)
        doc.modified = false;
    return true;
}

bool ImportReadRecord(const SurveyDocument& doc, std::ifstream& in, int observation, unsigned char* record)
{
    // The records are read in order: a seek only when the place differs.
    const std::streamoff offset = answer_layout::HeaderSize + static_cast<std::int64_t>(observation) * doc.recordSize;
    // A stream left at end of file or in error would make tellg return -1 and the seek fail, so
    // the state is cleared first. A record read short counts as a failure.
    in.clear();
    if (in.tellg() != offset)
        in.seekg(offset);
    in.read(reinterpret_cast<char*>(record), doc.recordSize);
    return in.gcount() == doc.recordSize;
}

} // namespace

bool IsBlankField(const std::string& text, char missingChar)
{
    return text.empty() || text.find_first_not_of(missingChar) == std::string::npos;
}

// Follows the same matching rules as ImportPass::FindLabel, but without a cache: it fetches the
// labels on each call. Returns 0 for the non-response, -1 for no match. A change to the rules of
// one belongs in the other too.
int FindCategoryByLabel(const SurveyDocument& doc, int question, const std::string& text, bool tolerant)
{
    if (text.empty() || text.size() >= 512 || text.find_first_not_of(" \"'") == std::string::npos)
        return 0;
    const QuestionRecord& q = doc.Question(question);
    if (q.NbModalites < 0)
        return -1;
    const std::string trimmed = ImportStripQuotes(text);
    const std::string copy = tolerant ? ImportWithoutSpaces(text) : text;
    for (int k = 0; k <= q.NbModalites; k++)
    {
        std::string label = k == 0 ? NonResponseText() : GetCategoryLabel(doc, question, k);
        if (tolerant)
        {
            label = ImportWithoutSpaces(label);
            if (CompareWords(label.c_str(), trimmed.c_str()) == 0 || CompareWords(label.c_str(), copy.c_str()) == 0)
                return k;
        }
        else if (label == trimmed || label == copy)
            return k;
    }
    return -1;
}

// Checks the file, the counts and the disk space before opening any output, then builds everything
// in replacement files. Nothing takes the place of the survey's files before PlaceImportedSet, so
// a cancel or a write error up to there abandons only the new files.
ImportOutcome ImportAnswersFromText(SurveyDocument& doc, const std::string& path, const ExchangeSettings& settings,
                                    const DelimitedImportRun& run)
{
    // Build writes each answer at the question's fieldOffset, so the offsets must be set before
    // any record is made.
    AssignRecordOffsets(doc);
    const int expected = ImportFieldCount(doc);
    ImportPass pass{doc, settings, run};
    // First pass: the lines and their field counts.
    DelimitedRecordReader counter(path, settings.fieldSeparator, settings.recordSeparator);
    if (!counter.IsOpen())
        return ImportOutcome::Unreadable;
    // Both readings must skip the same lines, or the count taken here would not fit the lines read
    // later.
    counter.SkipLines(run.skipLines);
    std::vector<std::string> line;
    int lines = 0;
    int previous = -1;
    while (counter.Next(line) && !pass.cancelled)
    {
        lines++;
        int fields = static_cast<int>(line.size());
        // Extra columns are accepted as long as their number is steady. With 4 expected, lines of
        // 6, 6 and 5 fields warn only on the third.
        if (pass.warnings && (fields < expected || (previous >= 0 && fields != previous)))
            pass.Warn(FillPlaceholders("La r\xE9ponse n\xB0 # comporte # variable/colonne(s) au lieu des # \xE0 importer.",
                                       {std::to_string(lines), std::to_string(fields), std::to_string(expected)}));
        previous = fields;
    }
    if (pass.cancelled)
        return ImportOutcome::Cancelled;
    // The names line was counted with the others: 101 lines with names give 100 observations.
    int count = lines - (settings.namesLine ? 1 : 0);
    if (count < 1)
    {
        ShowShellMessage(0,
                         "L'importation a \xE9" "chou\xE9" ". Le fichier '#' n'est pas conforme \xE0 l'enqu\xEAte en "
                         "cours et ne peut \xEAtre import\xE9.",
                         {path});
        return ImportOutcome::NotConform;
    }
    // Lines are matched to observations by position alone. With 120 observations, a file of 100
    // lines changes the first 100, and one of 150 lines has its last 50 ignored.
    if (run.update)
    {
        if (count != doc.observationCount &&
            pass.Ask(FillPlaceholders("L'enqu\xEAte a # r\xE9ponses, le fichier de modifications \xE0 importer en "
                                      "contient # r\xE9ponses.\r\nContinuer cependant ?",
                                      {std::to_string(doc.observationCount), std::to_string(count)}),
                     false) != 1)
            return ImportOutcome::Cancelled;
        count = std::min(count, doc.observationCount);
    }
    const int oldCount = doc.observationCount;
    const int total = run.update ? oldCount : oldCount + count;
    // Room for both new files before anything is written.
    long long oldTexts = SizeOfFile(doc.openAnswersFileName);
    long long needed = answer_layout::HeaderSize + static_cast<long long>(total) * doc.recordSize +
                       (oldTexts > 0 ? oldTexts : 0) + SizeOfFile(path) + 10000;
    // With no freeSpace function set, free is 0 and the import ends with NoRoom.
    long long free = doc.freeSpace ? doc.freeSpace(doc.surveyFileName) : 0;
    if (free < needed)
    {
        ShowShellMessage(0, "Il n'y a pas assez de place sur le disque pour importer les r\xE9ponses.", {});
        return ImportOutcome::NoRoom;
    }
    FileReplacement answers;
    FileReplacement texts;
    const bool withTexts = doc.textQuestionCount > 0;
    std::array<unsigned char, answer_layout::HeaderSize> header = {};
    // From here on ok carries the first failure: later steps are skipped and a single message is
    // shown at the end.
    answer_layout::FillAnswersHeader(header.data(), doc.signature, total, doc.version);
    bool ok = answers.Open(doc.answersFileName) && answers.Write(header.data(), header.size());
    ok = ok && (!withTexts || texts.Open(doc.openAnswersFileName));
    // Only the text writer feeds the fingerprint, which therefore covers the texts and the total
    // passed here, not the records.
    AnswersFingerprint fingerprint(total);
    ImportBlockWriter answerBlocks(answers);
    ImportBlockWriter textBlocks(texts, &fingerprint);
    std::ifstream old(doc.answersFileName, std::ios::binary);
    std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize));
    // The observations kept ahead of the new ones (append mode).
    for (int i = 0; ok && !run.update && i < oldCount; i++)
    {
        // The old observations go first so that their ranks do not change. Their '*' is added back
        // because ImportStoredTexts removes it.
        ok = ImportReadRecord(doc, old, i, record.data()) && answerBlocks.Write(record.data(), record.size());
        if (ok && withTexts)
        {
            std::string stored = ImportStoredTexts(doc, i) + "*";
            ok = textBlocks.Write(stored.data(), stored.size());
        }
    }
    DelimitedRecordReader reader(path, settings.fieldSeparator, settings.recordSeparator);
    reader.SkipLines(run.skipLines);
    if (settings.namesLine)
        (void)reader.Next(line);
    std::string block;
    PassWait wait(LoadScreenString(ImportWaitText));
    for (int i = 0; ok && i < count && !pass.cancelled && reader.Next(line); i++)
    {
        wait.Step(i, count);
        pass.observation = i + 1;
        // The buffer is reused for each line, so it must be cleared or an appended record would
        // inherit answers from the one before.
        std::fill(record.begin(), record.end(), 0);
        std::string oldTextsOf;
        if (run.update)
        {
            ok = ImportReadRecord(doc, old, i, record.data());
            if (withTexts)
                oldTextsOf = ImportStoredTexts(doc, i);
        }
        std::string observationTexts;
        // The rank stored is zero-based and continues after the old observations, while
        // pass.observation counts lines from 1 for the messages. With 50 old observations, the
        // first line gets rank 50 and is called observation 1.
        pass.Build(line, record.data(), run.update ? i : oldCount + i, observationTexts,
                   run.update ? &oldTextsOf : nullptr);
        ok = ok && answerBlocks.Write(record.data(), record.size());
        if (ok && withTexts)
            ok = textBlocks.Write(observationTexts.data(), observationTexts.size());
    }
    // Update mode: the observations past the file's keep their answers.
    for (int i = count; ok && run.update && i < oldCount; i++)
    {
        ok = ImportReadRecord(doc, old, i, record.data()) && answerBlocks.Write(record.data(), record.size());
        if (ok && withTexts)
        {
            std::string stored = ImportStoredTexts(doc, i) + "*";
            ok = textBlocks.Write(stored.data(), stored.size());
        }
    }
    // The old file must be closed before the new one takes its name, as an open handle can block
    // the replacement on Windows.
    old.close();
    ok = ok && answerBlocks.Flush() && (!withTexts || textBlocks.Flush());
    // Tested before ok, so a cancel shows no disk error, and before placing, so a record left half
    // built by the cancel is never used.
    if (pass.cancelled)
        return ImportOutcome::Cancelled;
    ok = ok && PlaceImportedSet(doc, answers, withTexts ? &texts : nullptr, fingerprint, total);
    if (!ok)
    {
        ShowShellMessage(866, "Impossible d'\xE9" "crire sur le disque.", {}, MessageIcon::Warning);
        return ImportOutcome::WriteFailed;
    }
    // The survey's state is rebuilt from its files, as on reopening.
    DropAnswerPage(doc);
    // Both caches still describe the old files, so they are dropped before the new ones are
    // checked and the observations prepared.
    DropOpenAnswersCache(doc);
    doc.observationCount = total;
    (void)CheckAnswersFile(doc, 0);
    PrepareObservations(doc);
    ShowValuesReadAsMissing(doc, pass.markers);
    ShowCharactersNotHeld(reader.Unheld());
    return ImportOutcome::Imported;
}

} // namespace quorin
