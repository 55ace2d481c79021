#pragma once

#include <string>
#include <vector>

// Changing the stored open answers of a text question from the text
// workshop: a text replaced by another (in the current answer or in all),
// the current answer rewritten by hand, or every answer recoded through a
// dictionary. Each rewrites the open answers file whole through a
// temporary file and a rename, asking EditedAnswerText for each new text.
namespace quorin
{

struct SurveyDocument;

inline constexpr int NoObservationBound = 32767;

enum TextEditModes
{
    NoTextEdit = 0,
    ReplaceTextEdit = 1,
    ModifyTextEdit = 2,
    DictionaryTextEdit = 3,
};

struct TextEditState
{
    std::string searchText;      // "*" alone: the whole answer; "^p" a line break
    std::string replacementText; // "^p" a line break
    bool wholeWordReplace = false;
    bool matchCase = false;
    bool rebuildAfterEdit = true;
    bool replaceAll = true;
    int editedObservation = 0; // from 0
    std::string editedAnswer;  // at most 32,000 characters
    int replacementCount = 0;
    int textEditMode = NoTextEdit;
    int firstObservation = NoObservationBound; // from 1; 32767 no bound
    int lastObservation = NoObservationBound;
    std::string groupNameBuffer;
};
TextEditState& TextEditing();

// The open answers file's separators ('|', '*', TAB) turned into blanks.
std::string StorableAnswer(std::string text);
// The search and replacement of the state applied to one answer; the
// number of replacements.
int ReplaceInAnswerText(std::string& answer);
// The new text of question q for observation i by TextEditMode, appended to
// the emptied buffer; the stored text unchanged for any other mode.
void EditedAnswerText(SurveyDocument& doc, int question, int observation, std::string& buffer);
// Rewrites the open answers file with the new texts of the questions (the
// others as stored), then reads the observations again. False, the file as
// it was, when it could not be written.
[[nodiscard]] bool RewriteEditedAnswers(SurveyDocument& doc, const std::vector<int>& questions);

// The replacement over the question (-1: every text question), all the
// selected observations or only EditedObservation; the message shown, also
// given back.
std::string ReplaceInAnswers(SurveyDocument& doc, bool all, int question);
// The current answer replaced by the state's EditedAnswer.
[[nodiscard]] bool ModifyAnswer(SurveyDocument& doc, int question, int observation, const std::string& text);
// Every selected answer of the text question recoded, whole words only, by
// the dictionary's variants, after "Les réponses enregistrées vont être
// modifiées. Continuer ?". False when the question is not a text question,
// the dictionary cannot be found or the user declined.
bool RecodeAnswersByDictionary(SurveyDocument& doc, const std::string& dictionary, int question);

} // namespace quorin
