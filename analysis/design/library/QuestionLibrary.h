#pragma once

#include "core/que/QuestionnaireRecords.h"

#include <string>
#include <vector>

// The question library: a questionnaire file of ready-made questions filed
// by theme and sub-theme, read and written through the survey document's
// questionnaire codec. Its entries fill the question being defined or are
// inserted as whole questions into the questionnaire.
namespace quorin
{

struct SurveyDocument;

inline constexpr int MaxSurveyQuestions = 5000;

// The filters of the list: each on or off with its value.
struct LibraryFilters
{
    bool byTheme = false;
    std::string theme;
    bool bySubTheme = false;
    std::string subTheme;
    bool byType = false;
    int type = 1;
};

struct QuestionLibrary
{
    QuestionnaireDescription description;
    std::vector<char> inserted; // per entry: inserted while the dialog is open
    LibraryFilters filters;
    int current = -1;

    int EntryCount() const { return static_cast<int>(description.questions.size()); }
    const QuestionRecord& Entry(int i) const { return *description.questions[static_cast<std::size_t>(i)]; }
};

// A theme as the theme lists show it: upper-cased, "INDEFINI" when empty.
std::string ThemeListText(const std::string& theme);
// An empty label, or exactly "x" or "X".
bool IsHiddenLibraryEntry(const QuestionRecord& entry);
// The trailing digits removed from name and their value (0 when none).
int StripTrailingNumber(std::string& name);
// The entry's record without its translations, formula and restrictions,
// and its name without the trailing number (the caller makes it unique).
void LibraryEntryToQuestion(QuestionRecord& destination, const QuestionRecord& entry);
// Whether the entry passes the filters and is not hidden.
bool IsListedEntry(const QuestionRecord& entry, const LibraryFilters& filters);
// The listed entries in library order.
std::vector<int> ListedEntries(const QuestionLibrary& library);
// The distinct themes (sub-themes: of the entries of the theme) of the listed-able entries.
std::vector<std::string> LibraryThemes(const QuestionLibrary& library);
std::vector<std::string> LibrarySubThemes(const QuestionLibrary& library, const std::string& theme);

// Reads the file into the library; the codec's error code (0 read).
[[nodiscard]] int ReadLibraryFile(QuestionLibrary& library, const std::string& path);
// Rewrites the library's file; false when it was not written.
[[nodiscard]] bool WriteLibraryFile(QuestionLibrary& library);

// Inserts the entry into the survey at the view's first selected question
// (the end without one). 0 refused with the message shown (too many
// questions), 1 inserted.
int InsertFromLibrary(SurveyDocument& doc, const QuestionRecord& entry);
// Inserting the current entry as "&Insérer" does: asks again for an entry
// already inserted, refuses with answers recorded; 1 when inserted.
int InsertCurrentEntry(SurveyDocument& doc, QuestionLibrary& library);
// Question q of the survey added to the library under the theme and
// sub-theme (19 characters each) and the library file rewritten.
[[nodiscard]] bool AddQuestionToLibrary(QuestionLibrary& library, const SurveyDocument& doc, int q,
                                        const std::string& theme, const std::string& subTheme);

} // namespace quorin
