/*
 * Turns a text whose values are introduced by tags into a survey with one question column per tag.
 * The tag names are first found and counted by the start and end marks, then given options that
 * say which are real tags and how they delimit records. With the options settled, the marks of the
 * real tags are rewritten as '<' and '>', the text is split into records, and these go through a
 * temporary tab-separated file to the tabulated import. A tag's position in the list matters
 * throughout: it is its column, its rank for the tag order, and what "following" means for a
 * reset. The marks persist in the ini file, the last option set only in memory.
 */
#include "analysis/text/corpus/TaggedImport.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/exchange/TabulatedFile.h"
#include "analysis/document/exchange/tabulated/TabulatedDialogs.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/corpus/CorpusImport.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <filesystem>

namespace quorin
{

namespace
{

// Counted before trimming, blanks included: a 52nd character ends the collection, and nothing is a
// tag again until the next start mark.
constexpr std::size_t LongestTagName = 51;
constexpr std::size_t LongestValue = 32000;

// The blank only separates marks in a set such as "^p <" and is never a mark itself.
bool InMarks(const std::string& set, char c) { return c != ' ' && set.find(c) != std::string::npos; }

std::string TrimmedName(const std::string& name)
{
    const std::size_t a = name.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    return name.substr(a, name.find_last_not_of(" \t\r\n") - a + 1);
}

// Compares the folding weights, so characters the table treats as equal match; the lengths in
// bytes must be the same.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    const FoldTable& fold = FullFoldTable();
    for (std::size_t i = 0; i < a.size(); i++)
        if (fold.weights[static_cast<unsigned char>(a[i])] != fold.weights[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

// The walk of the tag marks shared by the passes: on every tag whose name
// ends at an end mark, found(name, start of the name's start mark or npos at
// the file's start, position of the end mark).
template <typename Found>
void WalkTags(const std::string& text, const TagMarks& marks, Found found)
{
    bool collecting = true; // the file's start counts as following a start mark
    std::size_t start = std::string::npos;
    std::string name;
    for (std::size_t i = 0; i < text.size(); i++)
    {
        const char c = text[i];
        // Tested before the end marks, so a character in both sets acts as a start. A start mark
        // also drops a name under way: with '<' and '>' as marks, "<a<b>" gives only "b".
        if (InMarks(marks.starts, c))
        {
            collecting = true;
            start = i;
            name.clear();
        }
        else if (collecting && InMarks(marks.ends, c))
        {
            const std::string trimmed = TrimmedName(name);
            // A blank name does not stop the collection.
            if (HasWordChar(trimmed.c_str()))
            {
                found(trimmed, start, i);
                collecting = false;
            }
        }
        else if (collecting)
        {
            if (name.size() >= LongestTagName)
                collecting = false;
            else
                name += c;
        }
    }
}

// Tabs and line breaks inside a value would be read as field and record separators by the
// tabulated import, so they become blanks.
std::string CleanedValue(std::string value)
{
    for (char& c : value)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    CollapseWhitespace(value, true);
    return value;
}

// The records as a tabulated file: the tag names, then one line a record.
std::string TabulatedRecords(const std::vector<TaggedTag>& tags, const std::vector<std::vector<std::string>>& records)
{
    std::string out;
    for (std::size_t k = 0; k < tags.size(); k++)
        out += (k > 0 ? "\t" : "") + CleanedValue(tags[k].name);
    out += "\r\n";
    for (const auto& record : records)
    {
        for (std::size_t k = 0; k < record.size(); k++)
            out += (k > 0 ? "\t" : "") + CleanedValue(record[k]);
        out += "\r\n";
    }
    return out;
}

// A temporary file of the run's private folder, removed however the import ends.
struct TemporaryCopy
{
    std::string path;
    ~TemporaryCopy()
    {
        if (!path.empty())
            (void)DeleteNamedFile(path);
    }
};

} // namespace

void LoadTagMarks(TagMarks& marks)
{
    // Cut to 9 after parsing, so the limit counts marks, not the characters of their notation.
    marks.starts = ParseSeparatorNotation(ReadIniString("EXPORTIMPORT", "DEBUT DE BALISE", "^p <", QuorinIni())).substr(0, 9);
    marks.ends = ParseSeparatorNotation(ReadIniString("EXPORTIMPORT", "FIN DE BALISE", ": >", QuorinIni())).substr(0, 9);
}

void SaveTagMarks(const TagMarks& marks)
{
    (void)WriteIniString("EXPORTIMPORT", "DEBUT DE BALISE", FormatSeparatorNotation(marks.starts).c_str(), QuorinIni());
    (void)WriteIniString("EXPORTIMPORT", "FIN DE BALISE", FormatSeparatorNotation(marks.ends).c_str(), QuorinIni());
}

// The option set last accepted, kept while the program runs; ImportTaggedData reads and writes it
// through the reference.
int& TagOptionSet()
{
    static int set = 0;
    return set;
}

// Slot for the dialog that numbers the parts. It is empty until someone fills it, so it must be
// tested before a call.
std::function<int(SurveyDocument&)>& TaggedPartsDialog()
{
    static std::function<int(SurveyDocument&)> dialog;
    return dialog;
}

int FindTag(const std::vector<TaggedTag>& tags, const std::string& name)
{
    for (std::size_t k = 0; k < tags.size(); k++)
        if (SameName(tags[k].name, name))
            return static_cast<int>(k);
    return -1;
}

// Lists the tags in order of first appearance, with the spelling met first; later spellings that
// SameName accepts add to the same count.
std::vector<TaggedTag> DetectTags(const std::string& text, const TagMarks& marks)
{
    std::vector<TaggedTag> tags;
    WalkTags(text, marks,
             [&](const std::string& name, std::size_t, std::size_t)
             {
                 int k = FindTag(tags, name);
                 if (k < 0)
                 {
                     tags.push_back({name, 0, 0});
                     k = static_cast<int>(tags.size()) - 1;
                 }
                 tags[static_cast<std::size_t>(k)].count++;
             });
    return tags;
}

// Proposes options from the counts. All options are cleared first, and when every count is equal
// they stay cleared and useTagOrder is untouched.
void ApplyTagOptionSet(std::vector<TaggedTag>& tags, int set, bool& useTagOrder)
{
    int largest = 0;
    for (TaggedTag& tag : tags)
    {
        tag.options = 0;
        largest = std::max(largest, tag.count);
    }
    const bool allSame =
        std::all_of(tags.begin(), tags.end(), [&](const TaggedTag& tag) { return tag.count == largest; });
    if (allSame)
        return;
    for (std::size_t k = 0; k < tags.size(); k++)
    {
        TaggedTag& tag = tags[k];
        if (SameName(tag.name, "http"))
            tag.options = TagIsNoTag; // a web address is no tag
        // Set 0 takes rarer tags as headings whose value holds for several records. With counts 3,
        // 40 and 12, the first tag keeps its value, resets the others and starts a record, the
        // second gets no option, and the third keeps its value.
        if (set == 0 && tag.count < largest)
            tag.options = k == 0 ? TagKeepsValue | TagResetsFollowing | TagStartsRecord : TagKeepsValue;
        else if (set == 1)
        {
            // The half is an integer division: with a largest count of 12, a tag met 5 times is
            // dropped and one met 6 times stays.
            if (tag.count < largest / 2 && tag.count < 10)
                tag.options = TagIsNoTag;
            // Comes after the rarity test so that this tag stays however rare it is; it then marks
            // the record starts in place of the tag order.
            if (SameName(tag.name, "Reference Type"))
            {
                tag.options = TagResetsFollowing | TagStartsRecord;
                useTagOrder = false;
            }
        }
    }
}

// Rewrites marks one character for another, so the positions WalkTags finds in the original text
// hold in the copy.
std::string NormalizeTagMarks(const std::string& text, const TagMarks& marks, const std::vector<TaggedTag>& tags)
{
    std::string out = text;
    WalkTags(text, marks,
             [&](const std::string& name, std::size_t start, std::size_t end)
             {
                 const int k = FindTag(tags, name);
                 if (k < 0 || (tags[static_cast<std::size_t>(k)].options & TagIsNoTag))
                     return;
                 // A name at the very start of the file has no start mark to rewrite;
                 // GenerateTaggedRecords begins in the collecting state to accept it.
                 if (start != std::string::npos && start > 0)
                     out[start] = '<';
                 out[end] = '>';
             });
    return out;
}

// Reads the text once and fills one value per tag, closing a record when a tag shows that the next
// one begins. For tags A and B without tag order, "<A>1<B>2<A>3" gives the records (1, 2) and (3,
// empty). The tags given must be the kept ones, since their indexes become the columns.
std::vector<std::vector<std::string>> GenerateTaggedRecords(const std::string& normalized,
                                                            const std::vector<TaggedTag>& tags, bool useTagOrder)
{
    const std::size_t count = tags.size();
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> values(count);
    // Whether the value has received text in this record. Until then values[k] may still hold what
    // was kept from the previous one.
    std::vector<bool> started(count, false);
    std::vector<bool> met(count, false);
    bool collecting = true;
    bool valueRead = false;
    int current = -1;
    int previous = -1;
    std::string name;
    // Stores the values, then clears all but the kept ones. Clearing started makes new text
    // replace a kept value rather than extend it.
    auto newRecord = [&]
    {
        records.push_back(values);
        for (std::size_t k = 0; k < count; k++)
        {
            if (!(tags[k].options & TagKeepsValue))
                values[k].clear();
            started[k] = false;
            met[k] = false;
        }
        valueRead = false;
    };
    for (char c : normalized)
    {
        if (c == '<')
        {
            collecting = true;
            name.clear();
            continue;
        }
        if (c == '>')
        {
            if (!collecting)
                continue;
            collecting = false;
            const int q = FindTag(tags, TrimmedName(name));
            current = q;
            if (q < 0)
                continue; // no tag: the text up to the next tag is dropped
            const auto u = static_cast<std::size_t>(q);
            // A record begins at a tag with the start option, once a value has been read so that
            // no empty record is made; without tag order, at a tag already met in this record;
            // with it, at a tag ranked before the previous one. In the order A, B, C, a B after C
            // begins a record, but a B after B does not and its text is appended.
            const bool begins = (valueRead && (tags[u].options & TagStartsRecord)) || (!useTagOrder && met[u]) ||
                                (useTagOrder && previous >= 0 && q < previous);
            if (begins)
                newRecord();
            // Must follow newRecord, which clears met: the tag belongs to the record it has just
            // opened.
            met[u] = true;
            previous = q;
            continue;
        }
        if (collecting)
        {
            name += c;
            continue;
        }
        if (current < 0)
            continue;
        const auto u = static_cast<std::size_t>(current);
        // Text beyond the 32,000 characters of a value is dropped, not carried into another.
        if (values[u].size() >= LongestValue)
            continue;
        // The first character after the tag, even a blank, replaces a kept value.
        if (!started[u])
        {
            values[u].clear();
            started[u] = true;
            // A new heading makes the lower ones outdated: when A resets, the values kept for B
            // and C are emptied until their own tags give new text.
            if (tags[u].options & TagResetsFollowing)
                for (std::size_t k = u + 1; k < count; k++)
                {
                    values[k].clear();
                    started[k] = false;
                }
        }
        values[u] += c;
        valueRead = true;
    }
    // No later tag closes the last record, so the end of the text does.
    if (valueRead && current >= 0)
        records.push_back(values);
    for (auto& record : records)
        for (std::string& value : record)
            value = TrimmedName(value);
    return records;
}

// Builds the survey and gives 1, or 0 on failure. A review function, when given, sees the detected
// questions and must return 1 to go on. From the first ResetImportedSurvey on, the document's
// former content is gone, and a failure leaves it reset.
int CreateTaggedSurvey(SurveyDocument& doc, const std::string& path, const std::string& target, const TagMarks& marks,
                       const TagChoice& choice, const std::function<int(SurveyDocument&)>& review)
{
    std::string text;
    if (!ReadWholeFile(path, text))
    {
        ShowShellMessage(0, "'#' introuvable", {path}, MessageIcon::Warning);
        return 0;
    }
    std::vector<TaggedTag> kept;
    int largest = 0;
    for (const TaggedTag& tag : choice.tags)
    {
        largest = std::max(largest, tag.count);
        if (!(tag.options & TagIsNoTag))
            kept.push_back(tag);
    }
    if (kept.empty())
        return 0;
    // Marks are normalized with the full list, which knows the tags to ignore, while records are
    // built with the kept list, which gives the columns. TabulatedRecords must get that same kept
    // list for its header.
    const auto records = GenerateTaggedRecords(NormalizeTagMarks(text, marks, choice.tags), kept, choice.useTagOrder);
    TemporaryCopy copy;
    if (MakeTempFileName(&copy.path) == 0 || !ReplaceFileDurably(copy.path, TabulatedRecords(kept, records)))
        return 0;
    // A copy, so the separators set for this import do not alter the user's exchange settings.
    ExchangeSettings settings = TheExchangeSettings();
    settings.fieldSeparator = '\t';
    settings.recordSeparator = '\r';
    settings.missingChar = '\x01'; // no value of a text stands for a missing one
    TabulatedOptions options;
    ResetImportedSurvey(doc);
    // The review runs only after a successful analysis, as it works on the questions that analysis
    // put in the document.
    if (!AnalyseTabulatedFile(doc, copy.path, settings, options) || (review && review(doc) != 1))
    {
        ResetImportedSurvey(doc);
        return 0;
    }
    // Rough estimate in bytes: for a largest count of 100, 10 questions and a text of 50,000
    // characters, 2,600 + 12,000 + 50,000 + 200,000 = 264,600.
    const long long needed = static_cast<long long>(largest) * 26 + doc.QuestionCount() * 1200LL +
                             static_cast<long long>(text.size()) + 200000;
    const long long free = GetFreeDiskSpace(FolderOf(target).empty() ? std::string(".") : FolderOf(target));
    if (free < needed)
    {
        // The shortage is shown in Ko and never as 0: 5,000 missing bytes give 4 + 1 = 5.
        ShowShellMessage(12060, "Il manque # Ko sur le disque", {std::to_string((needed - free) / 1024 + 1)},
                         MessageIcon::Warning);
        ResetImportedSurvey(doc);
        return 0;
    }
    if (!CreateSurveyFromTabulatedFile(doc, copy.path, target, settings, options))
    {
        ResetImportedSurvey(doc);
        return 0;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    doc.questionnaire.Titre.Set(FillPlaceholders(PaperText("Données provenant du fichier '#'"), {name}).c_str());
    doc.questionnaire.TypeEnquete = 1;
    (void)WriteNewSurveyQuestionnaire(doc);
    // The survey already exists at this point, so the result of the parts dialog does not change
    // the outcome.
    if (choice.numberParts && TaggedPartsDialog())
        (void)TaggedPartsDialog()(doc);
    return 1;
}

// Runs the whole import: marks, detection, choice of tags, then creation with the detection dialog
// as review. Gives 0 when either dialog is cancelled or no tag is found, before the document is
// touched.
int ImportTaggedData(SurveyDocument& doc, const std::string& path, const std::string& target)
{
    TagMarks marks;
    LoadTagMarks(marks);
    if (RunTagMarksDialog(path, marks) != 1)
        return 0;
    std::string text;
    (void)ReadWholeFile(path, text);
    TagChoice choice;
    choice.tags = DetectTags(text, marks);
    if (choice.tags.empty())
    {
        ShowShellMessage(12057, "Il n'y a aucune balise du type indiqu\xE9" ".", {}, MessageIcon::Warning);
        return 0;
    }
    choice.set = TagOptionSet();
    if (RunTagChoiceDialog(choice) != 1)
        return 0;
    // Remembered only after OK, so a cancelled choice does not change the next proposal.
    TagOptionSet() = choice.set;
    return CreateTaggedSurvey(doc, path, target, marks, choice,
                              [](SurveyDocument& reviewed) { return RunConfirmDetectionDialog(reviewed); });
}

} // namespace quorin
