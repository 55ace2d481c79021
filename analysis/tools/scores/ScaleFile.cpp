/*
 * Keeps the scores of answer categories in ini-style text files and edits them as lists separated
 * by semicolons. SaveScaleFile and LoadScaleFile use one section per closed question and one key
 * per category, and must agree on how a label becomes a key. CandidateScales proposes lists in the
 * format that ApplyScaleText parses, with x for a category without a score. Ponderations is
 * indexed by category number from 1 to 255, and NormaliseScores is called after a question's
 * scores are changed.
 */
#include "analysis/tools/scores/Scores.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace quorin::tools
{

namespace
{

bool IsClosed(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// An equals sign separates key from value in the file, so the label "A=1" is stored under "A:1".
// Writing and reading both go through here; a change on one side alone would lose the stored
// scores.
std::string Key(const SurveyDocument& doc, int q, int c)
{
    std::string label = GetCategoryLabel(doc, q, c);
    std::replace(label.begin(), label.end(), '=', ':');
    return label;
}

// The section names a question's scores may stand under: its name as
// listed now, and the same with or without its number, so that a file saved
// with the numbering on reads with it off and the reverse.
std::vector<std::string> SectionNames(const SurveyDocument& doc, int q)
{
    // The listed name is tried first. For question index 2 with the Variable AGE, the names "AGE"
    // and "3.AGE" follow, less the one that equals the listed name.
    const std::string listed = GetQuestionName(doc, q);
    const std::string plain = doc.Question(q).Variable.Get();
    const std::string numbered = std::to_string(q + 1) + "." + plain;
    std::vector<std::string> names = {listed};
    for (const std::string& other : {plain, numbered})
        if (std::find(names.begin(), names.end(), other) == names.end())
            names.push_back(other);
    return names;
}

// The stored value of a category's key, or none when no section has it.
std::optional<std::string> ReadScore(const SurveyDocument& doc, int q, int c, const std::string& path)
{
    // The key's presence is tested, not its value, so a key saved with an empty value still counts
    // as found. The first section that has the key wins.
    const std::string key = Key(doc, q, c);
    for (const std::string& section : SectionNames(doc, q))
        if (platform::IniFile::HasKey(path, section, key))
            return ReadProfileString(section.c_str(), key.c_str(), "", path);
    return std::nullopt;
}

// Only a dot after the last slash counts: "v1.2/bareme" has no extension and is saved as
// "v1.2/bareme.txt".
bool HasExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

} // namespace

bool SaveScaleFile(SurveyDocument& doc, std::string path)
{
    if (!HasExtension(path))
        path += ".txt";
    // The file is replaced whole before any key is written, so sections from an earlier save under
    // the same name do not linger.
    if (!ReplaceFileDurably(path, FillPlaceholders(FrenchText("Barème pour '#'"), {doc.surveyName}) + "\r\n\r\n"))
        return false;
    // Opened before the writes, whose own results are ignored: its Commit gives the result of the
    // save.
    IniSession session(path);
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord& r = doc.Question(q);
        if (!IsClosed(r.Type))
            continue;
        const std::string section = GetQuestionName(doc, q);
        const bool scored = HasScores(r);
        for (int c = 1; c <= std::min(r.NbModalites, 255); c++)
        {
            // A question without scores still gets its keys, with empty values, so the file names
            // its categories all the same.
            const std::string value = scored ? ScoreText(r.Ponderations[static_cast<std::size_t>(c)]) : std::string();
            (void)WriteProfileString(section.c_str(), Key(doc, q, c).c_str(), value.c_str(), path);
        }
    }
    return session.Commit();
}

// Returns an empty string on success, otherwise the message to show.
std::string LoadScaleFile(SurveyDocument& doc, const std::string& path)
{
    const std::string refused = FrenchText("Ce fichier ne contient pas un barème enregistré.");
    // A first pass looks for one key that matches and stops there. A file that matches nothing is
    // refused before any score has been touched.
    bool known = false;
    for (int q = 0; q < doc.QuestionCount() && !known; q++)
        if (IsClosed(doc.Question(q).Type))
            for (int c = 1; c <= std::min(doc.Question(q).NbModalites, 255) && !known; c++)
                known = ReadScore(doc, q, c, path).has_value();
    if (!known)
        return refused;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        QuestionRecord& r = doc.Question(q);
        if (!IsClosed(r.Type))
            continue;
        // A question the file does not name keeps no scores; within a named
        // one, a category without its key scores 0.
        std::vector<std::optional<std::string>> values;
        bool named = false;
        for (int c = 1; c <= std::min(r.NbModalites, 255); c++)
        {
            // The values are gathered before the scores are filled in, because whether the file
            // names the question is known only after its last category.
            values.push_back(ReadScore(doc, q, c, path));
            named = named || values.back().has_value();
        }
        r.weightsPresent = 0;
        // Clears the entries past the last category as well, and is all that happens to a question
        // the file does not name.
        r.Ponderations.fill(NoScore);
        // values counts from 0 and Ponderations from 1: stored "2", no key, stored "5" become 2, 0
        // and 5 in entries 1 to 3.
        for (std::size_t k = 0; k < values.size() && named; k++)
            r.Ponderations[k + 1] = values[k] ? ParseNumberText(values[k]->c_str()) : 0.0;
        (void)NormaliseScores(r);
    }
    doc.modified = true;
    return {};
}

// A negative q selects the working question held in the document, so the same editing code serves
// it and the survey's own questions.
QuestionRecord& ScaledQuestion(SurveyDocument& doc, int q)
{
    return q < 0 ? doc.questionTemplate : doc.Question(q);
}

const QuestionRecord& ScaledQuestion(const SurveyDocument& doc, int q)
{
    return q < 0 ? doc.questionTemplate : doc.Question(q);
}

// The order matters to whoever shows the list: the current scores come first, then the computed
// scales, then those of other closed questions with as many categories. A scale is listed once, at
// its first place.
std::vector<std::string> CandidateScales(const SurveyDocument& doc, int q)
{
    std::vector<std::string> lists;
    auto add = [&lists](const std::string& text) {
        // Duplicates are found by comparing text, so the helpers below must format equal scales
        // identically. The space flag gives " 1;" from both "% g;" and "% d;", and a current scale
        // of 1 to n is thus not repeated.
        if (std::find(lists.begin(), lists.end(), text) == lists.end())
            lists.push_back(text);
    };
    auto scoresOf = [](const QuestionRecord& r) {
        std::string text;
        for (int c = 1; c <= std::min(r.NbModalites, 255); c++)
        {
            const double score = r.Ponderations[static_cast<std::size_t>(c)];
            char item[64];
            if (score == NoScore)
                std::snprintf(item, sizeof item, " x;");
            else
                std::snprintf(item, sizeof item, "% g;", score);
            text += item;
        }
        return text;
    };
    auto numbers = [](int n, const std::function<int(int)>& value) {
        std::string text;
        for (int k = 1; k <= n; k++)
        {
            char item[32];
            std::snprintf(item, sizeof item, "% d;", value(k));
            text += item;
        }
        return text;
    };
    const QuestionRecord& r = ScaledQuestion(doc, q);
    const int n = std::min(r.NbModalites, 255);
    add(scoresOf(r));
    // With 5 categories the next four lists run 1 to 5, 0 to 4, 5 down to 1 and 4 down to 0.
    add(numbers(n, [](int k) { return k; }));
    add(numbers(n, [](int k) { return k - 1; }));
    add(numbers(n, [n](int k) { return n - k + 1; }));
    add(numbers(n, [n](int k) { return n - k; }));
    // Scales around zero: 5 categories give -2 to 2. The division is whole, so 4 categories give
    // -2, -1, 0, 1, and the reversed list below gives 2, 1, 0, -1.
    add(numbers(n, [n](int k) { return k - n / 2 - 1; }));
    add(numbers(n, [n](int k) { return n / 2 - k + 1; }));
    std::string none;
    for (int k = 0; k < n; k++)
        none += " x;";
    add(none);
    for (int other = 0; other < doc.QuestionCount(); other++)
        if (other != q && IsClosed(doc.Question(other).Type) && doc.Question(other).NbModalites == r.NbModalites)
            add(scoresOf(doc.Question(other)));
    return lists;
}

// Parses the list into question q and, with similar set, gives the same scores to the questions of
// the same type whose category texts match.
void ApplyScaleText(SurveyDocument& doc, int q, const std::string& text, bool similar)
{
    QuestionRecord& r = ScaledQuestion(doc, q);
    // The working question is not the survey's until its dialog is confirmed.
    bool surveyChanged = q >= 0;
    // Categories the text does not reach must end without a score, so the old ones are cleared
    // first.
    for (int k = 1; k < 256; k++)
        r.Ponderations[static_cast<std::size_t>(k)] = NoScore;
    const std::string typed = text.substr(0, 255);
    std::size_t start = 0;
    // "2; x;4" gives category 1 the score 2, leaves category 2 without one and gives category 3
    // the score 4. An empty item between two semicolons also leaves its category without a score,
    // but keeps its place.
    for (int c = 1; c < 256 && start <= typed.size(); c++)
    {
        std::size_t end = typed.find(';', start);
        if (end == std::string::npos)
            end = typed.size();
        std::string item = typed.substr(start, end - start);
        // For an item made only of blanks the search finds nothing and the whole item is erased;
        // the next line then leaves the empty string as it is.
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        // A final semicolon, as in the proposed lists, leaves an empty last item that is not a
        // category.
        if (end == typed.size() && item.empty())
            break;
        if (!item.empty() && item != "x" && item != "X")
            r.Ponderations[static_cast<std::size_t>(c)] = ParseNumberText(item.c_str());
        start = end + 1;
    }
    (void)NormaliseScores(r);
    if (similar)
        for (int other = 0; other < doc.QuestionCount(); other++)
        {
            QuestionRecord& o = doc.Question(other);
            if (other == q || o.Type != r.Type)
                continue;
            // The category texts are compared whole and without regard to case, so the same
            // categories in another order do not match.
            const std::string a = o.Modalites.Get();
            const std::string b = r.Modalites.Get();
            const bool same = a.size() == b.size() &&
                              std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                         std::tolower(static_cast<unsigned char>(y));
                              });
            if (same)
            {
                o.Ponderations = r.Ponderations;
                (void)NormaliseScores(o);
                // Even when the edit was made on the working question, a question of the survey
                // has now changed and the document must be marked modified.
                surveyChanged = true;
            }
        }
    if (surveyChanged)
        doc.modified = true;
    NormaliseAllScores(doc);
}

} // namespace quorin::tools
