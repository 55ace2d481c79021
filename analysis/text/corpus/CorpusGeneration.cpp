/*
 * Turns the chosen text files into a survey: one question per kind of information, one observation
 * per piece of text. AppendCorpusQuestions adds the questions and returns their indexes in a
 * CorpusLayout; WriteCorpusObservations then runs a CorpusFilePass over each file, which appends
 * fixed-size records and '*'-ended open answers to one shared CorpusOutput. The record size and
 * field offsets must be set between these two calls, because the pass writes through them.
 * AssignParts comes last, as it needs the final number of observations.
 */
#include "analysis/text/corpus/CorpusGeneration.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/PassProgress.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/Words.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstring>

namespace quorin
{

namespace
{

constexpr std::size_t BlockSize = 32000;
// Emit turns this byte into '.' in the sentence mode, after the cutting is done, so it does not
// act as a dot while the text is being cut.
constexpr unsigned char InitialDot = 0xB5;
// The number type given to type 4 questions; it has to agree with StoreInt32, which fills their
// fields.
constexpr int FourByteInteger = 2;

// Appends a question and returns its index. The name is cut to 40 characters as the variable and
// to 511 as the label.
int AddCorpusQuestion(SurveyDocument& doc, const std::string& name, int type)
{
    auto q = InitQuestion();
    q->Variable.Set(name.substr(0, 40).c_str());
    q->Libelle.Set(name.substr(0, 511).c_str());
    q->Type = type;
    q->MaxReponses = 1;
    q->NbModalites = 0;
    q->Modalites.Set("");
    if (type == 4)
        q->TypeNombre = FourByteInteger;
    // The pass copies at most 254 bytes into such a field, which leaves the last of the 255 at
    // zero.
    if (type == 7)
        q->NbCarCode = 255;
    q->index = doc.QuestionCount();
    doc.questions.push_back(std::move(q));
    // The runtime entries run parallel to the questions, so both lists must grow together.
    doc.runtime.emplace_back();
    return doc.QuestionCount() - 1;
}

std::string WithoutExtension(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    // "a.b.txt" becomes "a.b"; a name without a dot, or with its only dot in front like ".txt",
    // stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The word classes of the text analysis (as the separators now stand), for
// the word test of an observation.
std::array<unsigned char, 256> WordClassTable()
{
    std::array<unsigned char, 256> table = {};
    for (int c = 0; c < 256; c++)
    {
        const char ch = static_cast<char>(c);
        table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(CharClass(&ch));
    }
    return table;
}

// The settings as the generation applies them: the level-1 set that the cut
// mode implies, and a single level outside the levels mode.
CorpusImportSettings EffectiveSettings(const CorpusImportSettings& settings)
{
    // Works on a copy, so the caller's settings keep what the user entered.
    CorpusImportSettings s = settings;
    s.maxWordsPerChunk = StoredChunkLimit(s.maxWordsPerChunk);
    if (s.cutMode == CutByParagraph)
        s.levelSeparators[0] = "\r\n";
    else if (s.cutMode == CutByAnnotation || (s.cutMode == CutBySentence && s.limitChunkWords))
        s.levelSeparators[0] = "$";
    if (s.cutMode != CutByLevels)
    {
        // Leftover sets from an earlier levels import would otherwise still cut the text and move
        // the level counters.
        s.levelSeparators[1].clear();
        s.levelSeparators[2].clear();
        s.levelCount = 1;
    }
    return s;
}

// One file's pass: its text cut into observations appended to the output.
class CorpusFilePass
{
public:
    // Keeps references to the layout, settings, state and output, which must outlive the pass.
    // State and output are shared by the passes of all files, while the level counters belong to
    // the pass and so restart with each file.
    CorpusFilePass(const SurveyDocument& doc, const CorpusLayout& layout, const CorpusImportSettings& settings,
                   CorpusAnnotationState& state, CorpusOutput& output, int fileNumber, const std::string& document)
        : doc(doc), layout(layout), settings(settings), classes(settings), state(state), output(output),
          fileNumber(fileNumber), document(document)
    {
    }

    // Feeds the text to Block in stretches of at most 32000 bytes, ending a full stretch just
    // after its last separator so that no observation is split. With 50000 bytes and the last
    // separator of the first stretch at index 31499, the stretches are [0, 31500) and [31500,
    // 50000).
    void Run(const std::string& text)
    {
        const std::size_t n = text.size();
        std::size_t at = 0;
        while (at < n)
        {
            std::size_t end = std::min(at + BlockSize, n);
            if (end - at == BlockSize)
            {
                // Walks back to the nearest character of class 2 or more. If there is none, cut
                // arrives at the start, the stretch keeps its full length and the user is told of
                // the added cut.
                std::size_t cut = end;
                while (cut > at && classes.Of(static_cast<unsigned char>(text[cut - 1])) < 2)
                    cut--;
                if (cut > at)
                    end = cut;
                else
                    ShowShellMessage(8811,
                                     "Un fragment d\xE9passe la limite des 32000 caract\xE8res. Un s\xE9parateur a "
                                     "\xE9t\xE9 automatiquement ajout\xE9.",
                                     {}, MessageIcon::Warning);
            }
            // An annotation that straddles the end is read whole, so the next stretch begins after
            // it instead of reading its tail as text.
            at = std::max(end, Block(text, at, end));
        }
    }

private:
    // The observations of text[from, end); the position reached (past end
    // when an annotation ran over it).
    std::size_t Block(const std::string& text, std::size_t i, std::size_t end)
    {
        // Separators and skipped characters in front of the first text would only produce empty
        // observations.
        while (i < end && classes.Of(static_cast<unsigned char>(text[i])) != 1)
            i++;
        observation.clear();
        while (i < end)
        {
            const auto c = static_cast<unsigned char>(text[i]);
            const int cls = classes.Of(c);
            // Class 1 is ordinary text, 0 is dropped, and 2 to 4 are separators of levels 1 to 3.
            // An annotation start is looked for within class 1 only, so a character that is also a
            // separator cuts instead.
            if (cls == 1 && classes.IsActiveStart(c))
            {
                i = Annotation(text, i);
                continue;
            }
            if (cls == 1)
            {
                // The plain run at once; the field marks of the open answers become blanks.
                std::size_t j = i;
                while (j < end && IsPlain(static_cast<unsigned char>(text[j])))
                    j++;
                if (j > i)
                {
                    observation.append(text, i, j - i);
                    i = j;
                    continue;
                }
                // '|' separates the open answers in the output and '*' ends them, so neither may
                // come from the text itself.
                observation += c == '*' || c == '|' || c == '\t' ? ' ' : static_cast<char>(c);
                i++;
                continue;
            }
            if (cls == 0)
            {
                i++;
                continue;
            }
            // Consumes the whole run up to the next text character, and the last separator in it
            // decides the level: classes 3, 0, 2 in a row give 2. The run thus ends one
            // observation, not several.
            int level = cls;
            while (i < end && classes.Of(static_cast<unsigned char>(text[i])) != 1)
            {
                const int k = classes.Of(static_cast<unsigned char>(text[i++]));
                if (k >= 2)
                    level = k;
            }
            Emit(level);
        }
        // After a separator the observation is already empty, and this call then adds no record.
        Emit(2); // the block's end ends its last observation
        return i;
    }

    bool IsPlain(unsigned char c) const
    {
        return classes.Of(c) == 1 && !classes.IsActiveStart(c) && c != '*' && c != '|' && c != '\t';
    }

    // Reads the annotation starting at i, hands it to ApplyAnnotation and returns the position
    // after it. The search is bounded by the text and LongestAnnotation but not by the current
    // stretch, so the result can lie past the stretch's end.
    std::size_t Annotation(const std::string& text, std::size_t i)
    {
        const std::size_t limit = std::min(text.size(), i + LongestAnnotation);
        std::size_t j = i + 1;
        while (j < limit && !classes.IsEnd(static_cast<unsigned char>(text[j])))
            j++;
        std::string annotation;
        // Without an end mark within the limit, reading resumes right after the start mark and
        // what follows is treated as text.
        std::size_t next = i + 1;
        if (j < limit)
        {
            annotation = text.substr(i, j - i + 1);
            next = j + 1;
        }
        else
            annotation = text.substr(i, 1); // too long: its start alone, an empty mark
        (void)ApplyAnnotation(annotation, settings, state);
        if (settings.keepAnnotationsInText)
            for (char c : annotation)
                if (c != '*' && c != '|' && c != '\t')
                    observation += c;
        // Line breaks and blanks behind an annotation are swallowed, so a line break there does
        // not cut, even where it is a separator.
        while (next < text.size() && (text[next] == '\r' || text[next] == '\n' || text[next] == ' '))
            next++;
        return next;
    }

    // In this table 0 is the class of a word character, unlike in the separator classes, where 0
    // means skipped.
    bool HasWord(const std::string& text) const
    {
        return std::any_of(text.begin(), text.end(), [&](char c) { return words[static_cast<unsigned char>(c)] == 0; });
    }

    // Ends the current observation. The level is that of the separator after it, so it moves the
    // counters for the next observation and not for this one.
    void Emit(int level)
    {
        if (settings.cutMode == CutBySentence)
        {
            std::replace(observation.begin(), observation.end(), static_cast<char>(InitialDot), '.');
            if (settings.limitChunkWords)
                observation.erase(std::remove(observation.begin(), observation.end(), '#'), observation.end());
        }
        // A piece without a word gives no record. The counters do not move and the mark, code and
        // texts are kept, so an annotation read before it goes to the next real observation.
        if (!HasWord(observation))
        {
            observation.clear();
            return;
        }
        const std::size_t a = observation.find_first_not_of(" \r\n");
        const std::size_t b = observation.find_last_not_of(" \r\n");
        // Must come before the count is raised and the state is reset, since the record takes its
        // number and codes from them.
        WriteRecord();
        // The open answers are written in the form the program checks them in
        // on opening: no line break or blank beside a '|' or the final '*'.
        output.texts.append(observation, a, b - a + 1);
        // The '|' is written even when the text is empty, so the number of answers stays constant.
        // With both questions present the result reads "text|mark text|jalon text*", in the order
        // in which AppendCorpusQuestions adds them.
        if (layout.markText >= 0)
            output.texts += "|" + state.markText;
        if (layout.jalonText >= 0)
            output.texts += "|" + state.jalonText;
        output.texts += '*';
        output.count++;
        observation.clear();
        // The mark's text serves one observation, whereas the jalon text is not cleared here and
        // goes on to the following ones.
        state.markText.clear();
        if (!settings.reusePreviousMark)
        {
            state.mark = 0;
            state.code.clear();
        }
        // A separator of one level restarts the levels below it. From {0, 1, 2}, class 3 gives {0,
        // 2, 0}, which the next record stores as 1, 3, 1.
        if (level == 2)
            counters = {counters[0] + 1, 0, 0};
        else if (level == 3)
            counters = {counters[0], counters[1] + 1, 0};
        else if (level == 4)
            counters[2]++;
    }

    // Relies on fieldOffset, which AddCorpusQuestion does not set; the record layout has to be
    // computed before the pass runs.
    unsigned char* Field(unsigned char* record, int question) const
    {
        return record + doc.Question(question).fieldOffset;
    }

    void WriteRecord()
    {
        const std::size_t start = output.records.size();
        // The record starts as zeros, so fields not written below stay 0 and short names and codes
        // end in a zero. The pointer taken next is valid until the records grow again.
        output.records.append(static_cast<std::size_t>(doc.recordSize), '\0');
        auto* record = reinterpret_cast<unsigned char*>(output.records.data() + start);
        // Counts even without a counter question; the first observation after a reset to 0 gets 1.
        state.jalonCounter++;
        if (layout.mark >= 0)
            *Field(record, layout.mark) = static_cast<unsigned char>(state.mark);
        if (layout.code >= 0)
            std::memcpy(Field(record, layout.code), state.code.data(), std::min<std::size_t>(state.code.size(), 254));
        if (layout.jalon >= 0)
            *Field(record, layout.jalon) = static_cast<unsigned char>(state.jalon);
        if (layout.counter >= 0)
            answer_layout::StoreInt32(Field(record, layout.counter), state.jalonCounter);
        for (std::size_t k = 0; k < 3; k++)
            if (layout.levels[k] >= 0)
                answer_layout::StoreInt32(Field(record, layout.levels[k]), counters[k] + 1);
        // The output is shared by all files, so the numbering runs on from one file to the next.
        if (layout.number >= 0)
            answer_layout::StoreInt32(Field(record, layout.number), output.count + 1);
        // A provisional value: the final part depends on the total count and is written by
        // AssignParts.
        if (layout.part >= 0)
            *Field(record, layout.part) = 1;
        if (layout.document >= 0)
        {
            // The question's type decides between the file's name and its number from 1; the
            // number has to fit in one byte.
            if (doc.Question(layout.document).Type == 7)
                std::memcpy(Field(record, layout.document), document.data(), std::min<std::size_t>(document.size(), 254));
            else
                *Field(record, layout.document) = static_cast<unsigned char>(fileNumber);
        }
    }

    const SurveyDocument& doc;
    const CorpusLayout& layout;
    const CorpusImportSettings& settings;
    const CorpusClasses classes;
    const std::array<unsigned char, 256> words = WordClassTable();
    CorpusAnnotationState& state;
    CorpusOutput& output;
    const int fileNumber;
    const std::string document;
    std::string observation;
    std::array<int, 3> counters = {0, 0, 0};
};

} // namespace

CorpusLayout AppendCorpusQuestions(SurveyDocument& doc, const CorpusImportSettings& settings,
                                   const std::vector<CorpusFile>& files)
{
    CorpusLayout layout;
    const auto& names = settings.kindNames;
    // A kind needs the annotations switched on and its own tick. With met it must also have been
    // found by the scan; the two text kinds are added on the tick alone.
    auto wanted = [&](int kind, bool met)
    {
        const auto k = static_cast<std::size_t>(KindSlot(kind));
        return settings.annotationsOn && settings.kindTicked[k] && (!met || settings.kindMet[k]);
    };
    layout.text = AddCorpusQuestion(doc, PaperText("TEXTE"), 6);
    if (wanted(MarkKind, true))
        layout.mark = AddCorpusQuestion(doc, names[KindSlot(MarkKind)], 1);
    if (wanted(MarkTextKind, false))
        layout.markText = AddCorpusQuestion(doc, names[KindSlot(MarkTextKind)], 6);
    if (wanted(MarkCodeKind, true))
        layout.code = AddCorpusQuestion(doc, names[KindSlot(MarkCodeKind)], 7);
    if (wanted(JalonKind, true))
    {
        layout.jalon = AddCorpusQuestion(doc, names[KindSlot(JalonKind)], 1);
        // The name is cut to 36 characters so that a four-character suffix still fits in the 40
        // that AddCorpusQuestion keeps for the variable.
        if (settings.jalonCounter)
            layout.counter = AddCorpusQuestion(doc, names[KindSlot(JalonKind)].substr(0, 36) + PaperText("_CPT"), 4);
    }
    if (wanted(JalonTextKind, false))
        layout.jalonText = AddCorpusQuestion(doc, names[KindSlot(JalonTextKind)], 6);
    // With a single level the counters are left out. Otherwise levelCount 2 adds questions for
    // levels 1 and 2.
    if (settings.numberingOn && settings.cutMode == CutByLevels && settings.levelCount > 1)
        for (int k = 0; k < std::min(settings.levelCount, 3); k++)
            layout.levels[static_cast<std::size_t>(k)] = AddCorpusQuestion(doc, FillPlaceholders(PaperText("CPT_NIVEAU#"), {std::to_string(k + 1)}), 4);
    if (settings.numberingOn && settings.numberObservations)
        layout.number = AddCorpusQuestion(doc, PaperText("NUMERO"), 4);
    if (settings.numberingOn && settings.partIndicator)
    {
        layout.part = AddCorpusQuestion(doc, PaperText("PARTIE"), 1);
        const int parts = ClampedPartCount(settings.partCount);
        std::string labels;
        for (int k = 1; k <= parts; k++)
            labels += (k > 1 ? " " : "") + FillPlaceholders(PaperText("Partie n° # ;"), {std::to_string(k)});
        doc.Question(layout.part).Modalites.Set(labels.c_str());
        doc.Question(layout.part).NbModalites = parts;
    }
    if (files.size() > 1)
    {
        // From 255 files on, the question stores the file's name as a code instead of a one-byte
        // category, so category numbers go up to 254.
        const bool coded = files.size() >= 255;
        layout.document = AddCorpusQuestion(doc, PaperText("DOCUMENT"), coded ? 7 : 1);
        if (!coded)
        {
            std::string labels;
            for (const CorpusFile& file : files)
                labels += WithoutExtension(file.displayName) + " ; ";
            int count = 0;
            (void)NormalizeCategoryLabels(labels, &count);
            doc.Question(layout.document).Modalites.Set(labels.c_str());
            doc.Question(layout.document).NbModalites = count;
        }
    }
    return layout;
}

std::string CorpusSurveyTitle(const std::vector<CorpusFile>& files)
{
    std::string title;
    if (files.size() == 1)
        title = FillPlaceholders(PaperText("Textes provenant du fichier ##"), {"", files[0].displayName});
    else
    {
        std::string names;
        // At most seven names are listed: nine files give seven names followed by ", ...".
        for (std::size_t k = 0; k < files.size() && k < 7; k++)
            names += (k > 0 ? ", " : "") + files[k].displayName;
        if (files.size() > 7)
            names += ", ...";
        title = FillPlaceholders(PaperText("Textes provenant des # fichiers #"), {std::to_string(files.size()), names});
    }
    // 252 characters and the three dots keep the title within 255.
    if (title.size() > 252)
        title = title.substr(0, 252) + "...";
    return title;
}

std::vector<int> CorpusPartSizes(int observations, int parts)
{
    parts = ClampedPartCount(parts);
    std::vector<int> sizes(static_cast<std::size_t>(parts), observations / parts);
    // The last part takes the remainder: 10 observations in 3 parts give 3, 3, 4, and 2
    // observations give 0, 0, 2.
    sizes.back() += observations % parts;
    return sizes;
}

void WriteCorpusObservations(const SurveyDocument& doc, const CorpusLayout& layout,
                             const CorpusImportSettings& settings, const std::vector<CorpusFile>& files,
                             CorpusAnnotationState& state, CorpusOutput& output)
{
    // The passes keep a reference to this copy, so it has to live until the last file is done.
    const CorpusImportSettings effective = EffectiveSettings(settings);
    long long total = 0;
    for (const CorpusFile& file : files)
        total += std::max<long long>(0, GetFileLength(file.path));
    // About one record per sentence of 80 bytes, and the texts themselves.
    ReserveLargeText(output.texts,
                     output.texts.size() + static_cast<std::size_t>(total) + static_cast<std::size_t>(total / 64));
    // Only an estimate, to spare repeated growth. For 800000 bytes and records of 100 bytes it
    // reserves 10001 records; shorter sentences just make the buffer grow further.
    ReserveLargeText(output.records, output.records.size() + static_cast<std::size_t>(total / 80 + 1) *
                                                                 static_cast<std::size_t>(doc.recordSize));
    PassProgress* progress = Service<PassProgress>::Find();
    if (progress != nullptr)
        progress->Open("G\xE9n\xE9ration de l'enqu\xEAte...", false);
    for (std::size_t f = 0; f < files.size(); f++)
    {
        std::string text;
        if (!ReadWholeFile(files[f].path, text))
        {
            ShowShellMessage(0, "'#' introuvable", {files[f].path}, MessageIcon::Warning);
            // An unreadable file yields no observations but still uses up its number, so the
            // numbers of the later files keep matching the document question's categories.
            text.clear();
        }
        std::replace(text.begin(), text.end(), '\0', ' ');
        PrepareCorpusText(text, effective);
        // Each file starts its own milestones and counters; the mark and the code carry over.
        state.jalon = 0;
        // The jalon and its texts must not leak into the next file, while state.mark and
        // state.code are left alone on purpose.
        state.jalonCounter = 0;
        state.markText.clear();
        state.jalonText.clear();
        CorpusFilePass pass(doc, layout, effective, state, output, static_cast<int>(f) + 1,
                            WithoutExtension(files[f].displayName));
        pass.Run(text);
        output.bytesRead += static_cast<long long>(text.size());
        if (progress != nullptr)
            (void)progress->Step(static_cast<int>(f) + 1, static_cast<int>(files.size()));
    }
    if (progress != nullptr)
        progress->Close();
}

void AssignParts(const SurveyDocument& doc, const CorpusLayout& layout, int partCount, CorpusOutput& output)
{
    // Nothing to do without a part question, or when it is no longer of type 1, whose field holds
    // the part as a single byte.
    if (layout.part < 0 || doc.Question(layout.part).Type != 1)
        return;
    const std::vector<int> sizes = CorpusPartSizes(output.count, partCount);
    const auto size = static_cast<std::size_t>(doc.recordSize);
    // Runs on across the parts. It starts at the first record, so the output must hold exactly
    // output.count records; with sizes 3, 3, 4, records 0 to 2 get 1, 3 to 5 get 2 and 6 to 9 get
    // 3.
    std::size_t observation = 0;
    for (std::size_t k = 0; k < sizes.size(); k++)
        for (int i = 0; i < sizes[k]; i++, observation++)
            output.records[observation * size + static_cast<std::size_t>(doc.Question(layout.part).fieldOffset)] =
                static_cast<char>(k + 1);
}

} // namespace quorin
