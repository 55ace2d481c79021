#pragma once

#include "core/que/QuestionnaireRecords.h"
#include "core/text/String.h"

#include <vector>

class XMLPropertyReader;
class XMLPropertyWriter;

// Texts in several languages: one child named by the questionnaire's own
// language code with the default text, then one per translation entry of
// another language, named by that entry's code. Since codes become element
// names, only codes of letters, digits, '-' and '_' (1 to 40 characters) are
// used; any other could change the document's structure.

inline constexpr int MaxLanguageCodeLength = 40;

bool IsValidLanguageCode(const String& code);

// The questionnaire's language codes: its own ("FR" when none is set) and one
// per translation entry of the description, in order.
struct QuestionnaireLanguages
{
    String current;
    std::vector<String> codes;
};
QuestionnaireLanguages GetQuestionnaireLanguages(const QuestionnaireDescription& description);

// Nothing when the default text and every translation of another language are
// empty. False when a code was refused: the element is then written without
// the children of the refused codes (or not at all for a refused own code).
[[nodiscard]] bool WriteTranslatedTexts(XMLPropertyWriter& writer, const String& name,
                                        const QuestionnaireLanguages& languages, const String& defaultText,
                                        const std::vector<String>& texts);
// Reads the children of the element the reader stands on: the own language's
// into defaultText, each entry's into texts (resized to the entry count);
// other children are skipped.
void ReadTranslatedTexts(XMLPropertyReader& reader, const QuestionnaireLanguages& languages, String& defaultText,
                         std::vector<String>& texts);

// The text of one slot of each entry; an absent text gives an empty one.
std::vector<String> GetSlotTexts(const std::vector<LanguageEntry>& entries, int slot);
// Copies each text into the slot of its entry (an empty text gives an empty owned text).
void SetSlotTexts(std::vector<LanguageEntry>& entries, int slot, const std::vector<String>& texts);
