/*
 * Writes the chosen observations of a survey as text, one block each, to a listing file.
 * WriteListing handles one group per call: it marks the observations that pass the group test and
 * have an answer, thins them at random if a limit is set, then formats and appends them through a
 * buffer. ListingState carries the count and ranks from call to call, so the groups of one listing
 * must share it. BuildListingTitle reads that count and therefore belongs after the last group.
 */
#include "analysis/document/listing/ObservationListing.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Random.h"
#include "core/io/FileHandle.h"
#include "core/que/QuestionnaireRecords.h"

#include <ctime>

namespace quorin
{

namespace
{

constexpr int NotListed = 32767;
constexpr char NameMarker = '\xB5';
constexpr char LabelMarker = '\xA4';

// Gives the column width for numbers up to n: 9 gives 1, 10 gives 2, 250 gives 3, and 0 still
// takes 1.
int Digits(long long n)
{
    int d = 1;
    for (; n >= 10; n /= 10)
        d++;
    return d;
}

std::string RightAligned(const std::string& text, int width)
{
    return text.size() < static_cast<std::size_t>(width) ? std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text
                                                         : text;
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

// Each byte of the field holds one category code, 0 meaning an unused slot. In number mode codes
// are padded to the width of the highest one: with 12 categories, code 5 becomes " 5". An empty
// first slot stands for no answer at all and gets the non-response text, while later empty slots
// become blanks.
std::string ClosedAnswer(SurveyDocument& doc, const ListingSettings& settings, int qi, const unsigned char* record)
{
    const QuestionRecord& q = doc.Question(qi);
    int w = Digits(q.NbModalites > 0 ? q.NbModalites : 1);
    std::string out;
    for (int k = 0; k < q.fieldWidth; k++)
    {
        if (k > 0)
            out += ' ';
        int c = record[q.fieldOffset + k];
        if (c == 0)
        {
            if (k == 0)
                out += RightAligned(NonResponseText(), w);
            else
                out.append(static_cast<std::size_t>(w), ' ');
        }
        else if (settings.closedMode == 0)
            out += RightAligned(std::to_string(c), w);
        else
            out += GetCategoryLabel(doc, qi, c);
    }
    return out;
}

// The observations to list in group g, each marked 1.
std::vector<char> MarkObservations(SurveyDocument& doc, const ListingSettings& settings, int g)
{
    std::vector<char> marks(static_cast<std::size_t>(doc.observationCount), 0);
    // The records read below come from the loaded answers, so they are prepared before the first
    // GetAnswerField.
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    for (int i = 0; i < doc.observationCount; i++)
    {
        const unsigned char* record = GetAnswerField(doc, -1, i);
        if (IsObservationInGroup(doc, settings, i, record, g) && HasListedAnswer(doc, settings, i, record))
            marks[static_cast<std::size_t>(i)] = 1;
    }
    return marks;
}

// A random index over every observation, also past the generator's 32,767.
int DrawIndex(int count)
{
    long long r = RandomNumber();
    // Two draws are joined as the high and low parts of one number. Draws of 2 and 5 give 2 *
    // 32768 + 5 = 65541, and the highest result, 1,073,741,823, fits easily in the long long.
    if (count > 32768)
        r = r * 32768 + RandomNumber();
    return static_cast<int>(r % count);
}

// Removes marks instead of picking observations, so those kept stay in survey order. With 500
// marked and a limit of 200, 300 marks are dropped; at or under the limit nothing changes.
void KeepAtRandom(std::vector<char>& marks, int limit)
{
    int marked = 0;
    for (char m : marks)
        marked += m;
    if (marked <= limit)
        return;
    // Seeded once per run: two listings of one run draw different samples.
    static const bool seeded = (SeedRandom(static_cast<unsigned>(std::time(nullptr))), true);
    (void)seeded;
    int count = static_cast<int>(marks.size());
    for (int drop = marked - limit; drop > 0; drop--)
    {
        int i = DrawIndex(count);
        // When few marks are left among many observations, random tries could miss for a long
        // time. After 100 further draws the search walks forward from the last index, wrapping at
        // the end, until it meets a mark.
        for (int tries = 0; tries < 100 && !marks[static_cast<std::size_t>(i)]; tries++)
            i = DrawIndex(count);
        while (!marks[static_cast<std::size_t>(i)])
            i = (i + 1) % count;
        marks[static_cast<std::size_t>(i)] = 0;
    }
}

bool AppendToFile(const std::string& path, const std::string& text)
{
    FileHandle out;
    if (!out.OpenReadWrite(path.c_str()))
        return false;
    // Existing content is kept: each call writes after the current end, so emptying an old listing
    // is left to the caller.
    std::int64_t end = out.GetSize();
    return out.Seek(end) == end && out.WriteAll(text.data(), text.size());
}

} // namespace

std::string DefaultListingTemplate(int questionCount)
{
    std::string text;
    for (int i = 0; i < questionCount; i++)
        text += "# ";
    return text;
}

// k is a position in settings.questions, not a question number; a question number outside the
// survey gives an empty text. Only the right side is trimmed, which drops the blanks of unused
// slots but keeps the padding that aligns numbers.
std::string FormatListingAnswer(SurveyDocument& doc, const ListingSettings& settings, const unsigned char* record,
                                int observation, int k)
{
    int qi = settings.questions[static_cast<std::size_t>(k)];
    if (qi < 0 || qi >= doc.QuestionCount())
        return std::string();
    int type = doc.Question(qi).Type;
    if (type == 1 || type == 2 || type == 3 || type == 5)
        return TrimRight(ClosedAnswer(doc, settings, qi, record));
    return TrimRight(FormatAnswer(doc, qi, observation, record, 32000));
}

void AppendObservationListing(SurveyDocument& doc, const ListingSettings& settings, const unsigned char* record,
                              int observation, std::string& text)
{
    int n = static_cast<int>(settings.questions.size());
    // Position in the template, carried from one question to the next so that each answer takes
    // the following marker.
    std::size_t at = 0;
    const std::string& pattern = settings.templateText;
    for (int k = 0; k < n; k++)
    {
        int qi = settings.questions[static_cast<std::size_t>(k)];
        std::string a = FormatListingAnswer(doc, settings, record, observation, k);
        const QuestionRecord& q = doc.Question(qi);
        bool last = k == n - 1;
        switch (settings.format)
        {
        // A card keeps one line per question, an empty answer's too: the
        // reader tells the answers apart by their place.
        case 0:
        case 1:
        case 2:
        case 3: text += a + (last ? "" : settings.fieldSeparator); break;
        case 4:
            text += std::string(settings.showLabels ? q.Libelle.Get() : q.Variable.Get()) + " : " + a +
                    (last ? "" : settings.fieldSeparator);
            break;
        default:
        {
            // Copies the template up to the next marker, then puts the answer in its place: "A: #
            // / B: #." with answers x and y gives "A: x / B: y.". If markers run out, the rest of
            // the template is copied once and the remaining answers follow with nothing between
            // them.
            std::size_t marker = pattern.find_first_of(std::string("#") + NameMarker + LabelMarker, at);
            text.append(pattern, at, marker == std::string::npos ? std::string::npos : marker - at);
            if (marker != std::string::npos)
            {
                if (pattern[marker] == LabelMarker)
                    text += std::string(q.Libelle.Get()) + " : ";
                else if (pattern[marker] == NameMarker)
                    text += std::string(q.Variable.Get()) + " : ";
                at = marker + 1;
                // A label or name marker stands before the answer's own marker.
                if (pattern[marker] != '#' && at < pattern.size() && pattern[at] == '#')
                    at++;
            }
            else
                at = pattern.size();
            text += a;
            // After the last answer the rest of the template is copied as it stands, including any
            // markers left over.
            if (last && at < pattern.size())
                text.append(pattern, at, std::string::npos);
            break;
        }
        }
    }
}

bool IsObservationInGroup(SurveyDocument& doc, const ListingSettings& settings, int observation,
                          const unsigned char* record, int g)
{
    if (settings.onlyFiltered && !IsObservationInFilter(doc, observation))
        return false;
    if (!IsObservationSelected(doc, observation))
        return false;
    // Without grouping g is not looked at, so a call for a second group would list the same
    // observations again.
    return !settings.grouped || settings.groupQuestion < 0 ||
           GetAnswerCode(doc, settings.groupQuestion, 0, record, false) == g;
}

// Stops at the first listed question with a real answer; an observation without one is left out of
// the listing. Question numbers outside the survey are skipped.
int HasListedAnswer(SurveyDocument& doc, const ListingSettings& settings, int observation, const unsigned char* record)
{
    for (int qi : settings.questions)
    {
        if (qi < 0 || qi >= doc.QuestionCount())
            continue;
        const QuestionRecord& q = doc.Question(qi);
        if (q.Type == 1 || q.Type == 2 || q.Type == 3 || q.Type == 5)
        {
            // The first slot is enough, since ClosedAnswer also treats an empty first slot as a
            // non-response.
            if (q.fieldWidth > 0 && record[q.fieldOffset] != 0)
                return 1;
        }
        else if (q.Type == 6)
        {
            // The text is delivered in doc.openAnswers.current, which this call overwrites.
            GetOpenAnswerText(doc, qi, observation);
            if (IsGivenTextAnswer(doc.openAnswers.current))
                return 1;
        }
        else if (IsQuestionAnswered(doc, qi, observation, record) &&
                 IsGivenTextAnswer(FormatAnswer(doc, qi, observation, record, 32000)))
            return 1;
    }
    return 0;
}

bool WriteListing(SurveyDocument& doc, const ListingSettings& settings, ListingState& state, int g)
{
    // Ranks are reset only when their size does not fit the survey, so those of groups already
    // written remain.
    if (state.ranks.size() != static_cast<std::size_t>(doc.observationCount))
        state.ranks.assign(static_cast<std::size_t>(doc.observationCount), NotListed);
    std::vector<char> marks = MarkObservations(doc, settings, g);
    // The limit holds for each group separately, as only this group's marks are thinned.
    if (settings.randomLimit)
        KeepAtRandom(marks, settings.limitCount);
    std::string buffer;
    const std::size_t limit = SurveyDocument::AnswerBufferBytes - 2;
    int width = Digits(doc.observationCount);
    bool written = true;
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (!marks[static_cast<std::size_t>(i)])
            continue;
        // The rank is taken before the count goes up, so the first listed observation has rank 0
        // and a later group continues the numbering.
        state.ranks[static_cast<std::size_t>(i)] = state.listedCount;
        // Works on a copy of the whole record, so the formatting calls below read the same bytes
        // even if they touch the loaded answers.
        std::vector<unsigned char> record(GetAnswerField(doc, -1, i),
                                          GetAnswerField(doc, -1, i) + doc.recordSize);
        std::string text;
        // The number shown is the observation's place in the survey, not its rank. Among 250
        // observations the seventh is padded to three characters, which keeps the answers aligned.
        if (settings.format == 2)
            text = "n\xB0" + RightAligned(std::to_string(i + 1), width) + " : ";
        else if (settings.format == 4)
            // The listing is printed matter: its own words follow the paper language.
            text = PaperText("Observation n°") + " : " + std::to_string(i + 1) + "\r\n\r\n";
        AppendObservationListing(doc, settings, record.data(), i, text);
        text += settings.observationSeparator;
        // The buffer is written out before it would pass the limit. A single text longer than the
        // limit is still added whole.
        if (buffer.size() + text.size() > limit)
        {
            // The append stands before the && so that it is tried even after an earlier failure,
            // while written stays false once any append has failed. The final append below follows
            // the same order.
            written = AppendToFile(settings.file, buffer) && written;
            buffer.clear();
        }
        buffer += text;
        state.listedCount++;
    }
    return AppendToFile(settings.file, buffer) && written;
}

std::string BuildListingTitle(SurveyDocument& doc, const ListingSettings& settings, const ListingState& state)
{
    std::string title;
    if (doc.selection.currentStratum != 0)
        title += StratumName(doc, doc.selection.currentStratum) + ", ";
    // The count is left out when nothing was listed, which is also the case before WriteListing
    // has run.
    if (state.listedCount != 0)
        title += FillPlaceholders(PaperText("Liste structurée%0D# réponses à :"), {std::to_string(state.listedCount)});
    title += ' ';
    for (std::size_t k = 0; k < settings.questions.size(); k++)
        title += (k ? ", " : "") + GetQuestionName(doc, settings.questions[k]);
    if (settings.grouped && settings.groupQuestion >= 0)
        title += ' ' + FillPlaceholders(PaperText("triées par rapport à #"),
                                        {GetQuestionName(doc, settings.groupQuestion)});
    if (settings.onlyFiltered && doc.selection.activeFilter)
        title += "\r\n" + PaperText("Seules sont listées les observations telles que :") + ' ' +
                 DescribeFilter(doc, *doc.selection.activeFilter);
    return title;
}

} // namespace quorin
