/*
 * Checks the spelling of a survey's questionnaire texts, or of its selected open answers, against
 * a Hunspell dictionary and puts the corrections back. The texts are joined into one string with
 * SpellSeparator after each, passed through a temporary file, corrected piece by piece by asking a
 * dialog about unknown words, and read back from a second file once the user agrees. A piece
 * carries no mark of its origin: position alone ties it to its field, so building and applying
 * must walk the document in the same order. Texts stay in a single-byte encoding and become UTF-8
 * at the Hunspell calls.
 */
#include "analysis/document/exchange/spelling/SpellCheck.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswersMatrix.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/PassWait.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/String.h"
#include "platform/sys/KnownFolders.h"

#include <hunspell/hunspell.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

namespace quorin
{

namespace
{

constexpr int SpellPreparationText = 16011;

// The separator ends a piece rather than standing between two, so empty pieces are kept and text
// after the last separator is dropped: "ab", separator, "cd" without a closing separator gives
// just "ab".
std::vector<std::string> SpellPieces(const std::string& output)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < output.size(); i++)
        if (output[i] == SpellSeparator)
        {
            pieces.push_back(output.substr(start, i - start));
            start = i + 1;
        }
    return pieces;
}

bool IsClosedSpellType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// Works on bytes of a single-byte Western code page: 0x8C and 0x9C, for example, are the two cases
// of the oe ligature. Apostrophe and hyphen count as letters, so "aujourd'hui" and "peut-être"
// stay whole words.
bool IsSpellLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0xC0 || c == 0x8A ||
           c == 0x8C || c == 0x9A || c == 0x9C || c == 0x9F || c == '\'' || c == '-';
}

// The word must not be empty, since its first byte is read; UnknownWords tests that beforehand.
bool SpellIgnored(const std::string& word, const SpellCheckOptions& options)
{
    unsigned char first = static_cast<unsigned char>(word[0]);
    // A digit has no separate lower case, so "3D" does not count as starting with a capital.
    bool upperFirst = UpperChar(first) == first && LowerChar(first) != first;
    bool allUpper = true;
    bool digit = false;
    for (unsigned char c : word)
    {
        // A lower-case letter is what clears the flag; digits and hyphens leave it set, so "A4"
        // and even "2024" pass as all capitals.
        allUpper = allUpper && !(LowerChar(c) == c && UpperChar(c) != c);
        digit = digit || (c >= '0' && c <= '9');
    }
    if ((options.bits & 1) && upperFirst)
        return true;
    if ((options.bits & 2) && allUpper)
        return true;
    if ((options.bits & 4) && digit)
        return true;
    // Blanks in the character list are skipped, so they can separate the entries.
    if (options.bits & 8)
        for (char c : options.characters)
            if (c != ' ' && word.find(c) != std::string::npos)
                return true;
    return false;
}

std::string SpellDictionaryFolder()
{
    for (const char* folder : {"/usr/share/hunspell", "/usr/share/myspell"})
        if (std::filesystem::exists(folder))
            return folder;
    // With neither folder present the path still comes back; Open then finds no dictionary files
    // there and returns false.
    return "/usr/share/hunspell";
}

// The process id keeps two running programs from sharing a file, and the tag keeps input and
// output apart.
std::string SpellTemporaryPath(const char* tag)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path();
    return (folder / ("quorin-ortho-" + std::to_string(getpid()) + "-" + tag + ".txt")).string();
}

// Replaces the first (or every) occurrence of a whole word.
std::string SpellReplaceWord(const std::string& text, const std::string& word, const std::string& by, bool all)
{
    // For "le les le" with "le" replaced by "la" everywhere, the match inside "les" is passed over
    // because a letter follows it, giving "la les la"; without all, the result is "la les le". The
    // word must not be empty, or the search would stop advancing.
    std::string out;
    std::size_t at = 0;
    bool done = false;
    while (at <= text.size())
    {
        std::size_t found = done ? std::string::npos : text.find(word, at);
        while (found != std::string::npos &&
               ((found > 0 && IsSpellLetter(static_cast<unsigned char>(text[found - 1]))) ||
                (found + word.size() < text.size() &&
                 IsSpellLetter(static_cast<unsigned char>(text[found + word.size()])))))
            found = text.find(word, found + 1);
        if (found == std::string::npos)
        {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, found - at) + by;
        // The search resumes after the replaced word in the source text, so the replacement itself
        // is not searched again, even when it contains the word.
        at = found + word.size();
        done = !all;
    }
    return out;
}

} // namespace

SpellCheckOptions& TheSpellCheckOptions()
{
    static SpellCheckOptions options;
    return options;
}

std::string BuildSpellCheckParameters(const SpellCheckOptions& options, const std::string& languageCode)
{
    // Gives one option bit as "0" or "1": with bits equal to 5, bits 0 and 2 give "1", bits 1 and
    // 3 give "0".
    auto bit = [&](int b) { return std::to_string((options.bits >> b) & 1); };
    return FillPlaceholders("IgnorerPremierMajuscule=#&IgnorerToutMajuscules=#&IgnorerAvecNombre=#&IgnorerCaract\xE8"
                            "res=#&ChaineIgnorerCaract\xE8res=#&Dictionnaire=#&langue=#",
                            {bit(0), bit(1), bit(2), bit(3), options.characters,
                             (options.bits & 16) ? options.dictionary : std::string(), languageCode});
}

namespace
{

// The questionnaire's texts in the order they are checked: at each question,
// the title and second title of a part starting there, the title of a group
// starting there, then the question's label and, for a closed question, its
// categories. The visit gets each text's field, so that reading back puts
// each corrected text where it came from.
template <typename Visit> void VisitQuestionnaireSpellTexts(SurveyDocument& doc, Visit visit)
{
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (const int p = FindPartStartingAt(doc, q); p >= 0)
        {
            titrerec& part = doc.questionnaire.parts[static_cast<std::size_t>(p)];
            // This title is visited even when empty, while the second title is skipped when empty.
            // Both walks must therefore see the same questionnaire, or the later pieces would
            // shift to other fields.
            visit(part.Libelle);
            if (part.LibelleCourt.Get()[0] != '\0')
                visit(part.LibelleCourt);
        }
        if (const int g = FindGroupStartingAt(doc, q); g >= 0)
            visit(doc.questionnaire.groups[static_cast<std::size_t>(g)].Libelle);
        QuestionRecord& r = doc.Question(q);
        visit(r.Libelle);
        if (IsClosedSpellType(r.Type))
            visit(r.Modalites);
    }
}

} // namespace

std::string BuildQuestionnaireSpellInput(SurveyDocument& doc)
{
    std::string input;
    VisitQuestionnaireSpellTexts(doc, [&input](auto& field) {
        input += field.Get();
        input += SpellSeparator;
    });
    return input;
}

void ApplyQuestionnaireSpellOutput(SurveyDocument& doc, const std::string& output)
{
    const std::vector<std::string> pieces = SpellPieces(output);
    // Fields left over when the pieces run out keep their text.
    std::size_t next = 0;
    VisitQuestionnaireSpellTexts(doc, [&](auto& field) {
        if (next < pieces.size())
            field.Set(pieces[next++].c_str());
    });
    doc.modified = true;
}

std::string BuildAnswersSpellInput(SurveyDocument& doc)
{
    std::string input;
    PassWait wait(LoadScreenString(SpellPreparationText));
    for (int i = 0; i < doc.observationCount; i++, wait.Step(i, doc.observationCount))
        for (int q = 0; q < doc.QuestionCount(); q++)
        {
            if (!doc.Runtime(q).selected || doc.Question(q).Type != 6)
                continue;
            // The answer's text is picked up from doc.openAnswers.current right after this call,
            // before the next answer is fetched.
            GetOpenAnswerText(doc, q, i);
            // An empty answer travels as "-", which the check trims to nothing and so never asks
            // about.
            input += doc.openAnswers.current.empty() ? std::string("-") : doc.openAnswers.current;
            input += SpellSeparator;
        }
    return input;
}

// The selection must still be the one used to build the input, because it decides which answer
// takes the next piece. Answers without a piece keep the value loaded into the matrix.
bool ApplyAnswersSpellOutput(SurveyDocument& doc, const std::string& output)
{
    std::vector<std::string> pieces = SpellPieces(output);
    AnswersMatrix& matrix = TheAnswersMatrix();
    AllocAnswersMatrix(doc, matrix);
    LoadAnswersMatrix(doc, matrix, true);
    std::size_t next = 0;
    for (int i = 0; i < doc.observationCount; i++)
        for (int q = 0; q < doc.QuestionCount() && next < pieces.size(); q++)
        {
            if (!doc.Runtime(q).selected || doc.Question(q).Type != 6)
                continue;
            const std::string& piece = pieces[next++];
            // Turns the "-" placeholder back into an empty answer, also when a line end follows
            // it.
            matrix.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(q)].text =
                piece == "-" || piece == "-\r\n" ? std::string() : piece;
        }
    bool ok = SaveAnswersMatrix(doc, matrix, true);
    FreeAnswersMatrix(doc, matrix);
    // The selection is cleared after the walk that depends on it, and whether or not the save
    // succeeded.
    for (auto& runtime : doc.runtime)
        runtime.selected = 0;
    PrepareObservations(doc);
    return ok;
}

// Owns the Hunspell handle, which the destructor releases. The handle stays null until Open finds
// a dictionary, and the other methods test it before calling Hunspell.
struct SpellChecker::State
{
    Hunhandle* handle = nullptr;
    std::string personal;
    std::set<std::string> ignored;
};

SpellChecker::SpellChecker() : state(std::make_unique<State>()) {}

SpellChecker::~SpellChecker()
{
    if (state->handle)
        Hunspell_destroy(state->handle);
}

// The code is lowered and used as a file name, so "FR" looks for fr.aff and fr.dic in the
// dictionary folder. An empty code, one with a slash, or a missing file of the pair gives false.
bool SpellChecker::Open(const std::string& languageCode, const std::string& personalDictionary)
{
    std::string code;
    for (char c : languageCode)
        code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::string base = SpellDictionaryFolder() + "/" + code;
    if (code.empty() || code.find('/') != std::string::npos || !std::filesystem::exists(base + ".aff") ||
        !std::filesystem::exists(base + ".dic"))
        return false;
    state->handle = Hunspell_create((base + ".aff").c_str(), (base + ".dic").c_str());
    if (!state->handle)
        return false;
    state->personal = personalDictionary;
    // The personal list holds one word per line. If it does not exist yet, the loop simply adds
    // nothing.
    std::ifstream in(personalDictionary);
    std::string word;
    while (std::getline(in, word))
        if (!word.empty())
            Hunspell_add(state->handle, String(word.c_str()).ToUTF8().GetText());
    return true;
}

bool SpellChecker::IsKnown(const std::string& word)
{
    return state->handle && Hunspell_spell(state->handle, String(word.c_str()).ToUTF8().GetText()) != 0;
}

std::vector<std::string> SpellChecker::Suggest(const std::string& word)
{
    std::vector<std::string> out;
    if (!state->handle)
        return out;
    char** list = nullptr;
    int n = Hunspell_suggest(state->handle, &list, String(word.c_str()).ToUTF8().GetText());
    // The suggestions are copied and converted back to the texts' own encoding before Hunspell's
    // list is freed.
    for (int i = 0; i < n; i++)
        out.push_back(String(list[i]).FromUTF8().GetText());
    if (list)
        Hunspell_free_list(state->handle, &list, n);
    return out;
}

void SpellChecker::Add(const std::string& word)
{
    if (!state->handle)
        return;
    // Hunspell keeps this addition for the life of the handle; the line appended to the personal
    // file is what lets a later Open know the word.
    Hunspell_add(state->handle, String(word.c_str()).ToUTF8().GetText());
    if (state->personal.empty())
        return;
    std::filesystem::create_directories(std::filesystem::path(state->personal).parent_path());
    // The list is read as the system names it: the addition goes to that file.
    const std::string line = word + '\n';
    (void)AppendNativeFileDurably(state->personal, line.data(), line.size());
}

// Returns the words in text order, a repeated word once per occurrence.
std::vector<std::string> SpellChecker::UnknownWords(const std::string& text, const SpellCheckOptions& options)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && !IsSpellLetter(static_cast<unsigned char>(text[i])))
            i++;
        std::size_t start = i;
        while (i < text.size() && IsSpellLetter(static_cast<unsigned char>(text[i])))
            i++;
        std::string word = text.substr(start, i - start);
        // Trailing apostrophes and hyphens are cut, so "mot-" is looked up as "mot" and a lone "-"
        // disappears.
        while (!word.empty() && (word.back() == '\'' || word.back() == '-'))
            word.pop_back();
        // The empty test has to come first, because SpellIgnored reads the first character.
        if (word.empty() || SpellIgnored(word, options) || state->ignored.count(word) || IsKnown(word))
            continue;
        words.push_back(word);
    }
    return words;
}

// Returns 0 when the output was written, 1 when the user stopped, -1 when a file could not be read
// or written, and -3 when no dictionary opened for the language.
int CheckSpellingFile(const std::string& input, const std::string& output, const SpellCheckOptions& options,
                      const std::string& languageCode, SpellCheckDialog& dialog)
{
    std::string text;
    if (!ReadWholeFile(input, text))
        return -1;
    SpellChecker checker;
    std::string personal = (options.bits & 16) && !options.dictionary.empty()
                               ? options.dictionary
                               : platform::GetSettingsFolder() + "/ortho-perso.dic";
    if (!checker.Open(languageCode, personal))
        return -3;
    std::vector<std::string> pieces = SpellPieces(text);
    // Holds the "replace all" decisions, which are applied to each following piece before its
    // words are looked up.
    std::map<std::string, std::string> always;
    std::string corrected;
    for (std::string piece : pieces)
    {
        for (const auto& [word, by] : always)
            piece = SpellReplaceWord(piece, word, by, true);
        // The list is computed once from the piece as it stood here, so replacements made in the
        // loop are not themselves checked.
        for (const std::string& word : checker.UnknownWords(piece, options))
        {
            // Skips further occurrences of a word that an earlier turn of this loop already
            // replaced throughout the piece.
            if (always.count(word))
                continue;
            SpellDecision decision = dialog.Decide(word, checker.Suggest(word), piece);
            switch (decision.kind)
            {
            // Leaves before the output is written, so corrections made so far are dropped.
            case SpellDecision::Stop: return 1;
            case SpellDecision::Replace: piece = SpellReplaceWord(piece, word, decision.replacement, false); break;
            case SpellDecision::ReplaceAll:
                always[word] = decision.replacement;
                piece = SpellReplaceWord(piece, word, decision.replacement, true);
                break;
            case SpellDecision::AddToDictionary: checker.Add(word); break;
            case SpellDecision::Ignore: break;
            }
        }
        corrected += piece;
        // Restores the separator so that the output has as many pieces as the input.
        corrected += SpellSeparator;
    }
    return ReplaceFileDurably(output, corrected) ? 0 : -1;
}

namespace
{

// Runs the check over an input text; true with the corrected output once
// the user confirmed the replacement.
bool RunSpellCheckOn(const std::string& inputText, const std::string& languageCode, std::string& output)
{
    std::string input = SpellTemporaryPath("in");
    std::string result = SpellTemporaryPath("out");
    bool ready = false;
    SpellCheckDialog& dialog = Service<SpellCheckDialog>::Get();
    if (ReplaceFileDurably(input, inputText))
    {
        int status = CheckSpellingFile(input, result, TheSpellCheckOptions(), languageCode, dialog);
        if (status == -3)
            ShowShellMessage(0, "Aucun dictionnaire n'est install\xE9 pour la langue '#'.", {languageCode});
        // The order matters: the user is asked to confirm after the check has succeeded and its
        // result has been read.
        ready = status == 0 && ReadWholeFile(result, output) &&
                Service<DocumentPrompts>::Get().AskYesNo(
                    15072, "Cette op\xE9ration de remplacement de valeurs est irr\xE9versible. Continuer ?");
    }
    // With an error code, remove does not throw; the output file may not exist if the check ended
    // early.
    std::error_code ignored;
    std::filesystem::remove(input, ignored);
    std::filesystem::remove(result, ignored);
    return ready;
}

} // namespace

// Returns 1 once the corrected texts are in the document, which is marked modified but not saved
// here, and 0 when it was left alone.
int SpellCheckQuestionnaire(SurveyDocument& doc, const std::string& languageCode)
{
    std::string output;
    if (!RunSpellCheckOn(BuildQuestionnaireSpellInput(doc), languageCode, output))
        return 0;
    ApplyQuestionnaireSpellOutput(doc, output);
    return 1;
}

// Unlike the questionnaire, corrected answers are saved at once, so 0 can also mean that this save
// failed.
int SpellCheckAnswers(SurveyDocument& doc, const std::string& languageCode)
{
    std::string output;
    if (!RunSpellCheckOn(BuildAnswersSpellInput(doc), languageCode, output))
        return 0;
    return ApplyAnswersSpellOutput(doc, output) ? 1 : 0;
}

} // namespace quorin
