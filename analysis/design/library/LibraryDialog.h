#pragma once

#include <string>

// "Utiliser la bibliothèque" (IDD_128_BIBLIO) and "Enrichir la
// bibliothèque" (IDD_128_EDITBIB) over the library in use.
namespace quorin
{

struct QuestionLibrary;
struct SurveyDocument;

inline constexpr int LibraryFillMode = 0;   // fills the question dialog's working question
inline constexpr int LibraryInsertMode = 1; // inserts whole questions into the questionnaire
inline constexpr int LibraryFileKind = 15;

// 1 when the library in use is read (asked for when missing); the library's
// file path becomes the setting's.
int OpenLibraryFile(QuestionLibrary& library);
// 1 opened, 0 cancelled (the former path kept), -1 unreadable.
int ChooseAnotherLibrary(QuestionLibrary& library);
// The text the dialog shows for an entry.
std::string DescribeLibraryQuestion(const QuestionLibrary& library, int entry);
// 1 when the dialog ended with "&Remplir" (the working question filled).
int OpenQuestionLibrary(int mode);
// The enrich dialog; 1 when a question was added to the library.
int OpenEnrichLibraryDialog(QuestionLibrary& library, SurveyDocument& doc);

} // namespace quorin
