#pragma once

#include <memory>
#include <string>
#include <vector>

// Spell checking of the questionnaire's texts or of chosen open answers: the
// texts travel through an input file of '¤'-ended pieces, are checked word by
// word against the installed dictionary (the user deciding in a dialog), and
// come back in the same order from the output file.
namespace quorin
{

struct SurveyDocument;

inline constexpr char SpellSeparator = '\xA4';

struct SpellCheckOptions
{
    // 1 ignore words with a leading capital, 2 all in capitals, 4 with
    // digits, 8 with one of the characters, 16 the personal dictionary.
    int bits = 0;
    std::string characters = "\\ / _ -";
    std::string dictionary;
    std::string language;
    int mode = 0; // 0 the questionnaire, 1 the answers
};
SpellCheckOptions& TheSpellCheckOptions();

// "IgnorerPremierMajuscule=...&langue=XX".
std::string BuildSpellCheckParameters(const SpellCheckOptions& options, const std::string& languageCode);

// The pieces of the questionnaire: each question's label and, for a closed
// question, its categories.
std::string BuildQuestionnaireSpellInput(SurveyDocument& doc);
void ApplyQuestionnaireSpellOutput(SurveyDocument& doc, const std::string& output);
// The open answers of the selected questions, observation after
// observation, "-" for an empty one.
std::string BuildAnswersSpellInput(SurveyDocument& doc);
// False when the answer files could not be rewritten.
bool ApplyAnswersSpellOutput(SurveyDocument& doc, const std::string& output);

// What the user decides for an unknown word.
struct SpellDecision
{
    enum Kind
    {
        Ignore,
        Replace,
        ReplaceAll,
        AddToDictionary,
        Stop,
    } kind = Ignore;
    std::string replacement;
};

// The dialog that shows an unknown word with its suggestions; the program
// installs it.
class SpellCheckDialog
{
public:
    virtual ~SpellCheckDialog() = default;
    virtual SpellDecision Decide(const std::string& word, const std::vector<std::string>& suggestions,
                                 const std::string& text) = 0;
};

// Unknown words of Windows-1252 texts against an installed dictionary.
class SpellChecker
{
public:
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // False when no dictionary of that language is installed. The personal
    // dictionary (one word a line) is read when present.
    [[nodiscard]] bool Open(const std::string& languageCode, const std::string& personalDictionary);
    bool IsKnown(const std::string& word);
    std::vector<std::string> Suggest(const std::string& word);
    // Known from now on, and kept in the personal dictionary.
    void Add(const std::string& word);
    // The words of a text that are not known, with the ignore options.
    std::vector<std::string> UnknownWords(const std::string& text, const SpellCheckOptions& options);

private:
    struct State;
    std::unique_ptr<State> state;
};

// The checking of an input file into an output file: 0 when the corrected
// texts are ready, 1 when the user stopped, -1 when the files could not be
// read or written, -3 when no dictionary of the language is installed.
int CheckSpellingFile(const std::string& input, const std::string& output, const SpellCheckOptions& options,
                      const std::string& languageCode, SpellCheckDialog& dialog);

// The whole command over the open survey (mode of the options): 1 when texts
// were replaced.
int SpellCheckQuestionnaire(SurveyDocument& doc, const std::string& languageCode);
int SpellCheckAnswers(SurveyDocument& doc, const std::string& languageCode);

} // namespace quorin
