#pragma once

#include <string>
#include <vector>

// The translation editor's rows: every translatable text of the questionnaire
// (texts equal without regard to case share a row), the checks of a
// translation by kind, storing, and the exchange files with translators
// (reference, tab, translation; line breaks written "^p").
namespace quorin
{

struct SurveyDocument;

enum TranslationKind : int
{
    PartLabelText = 0,
    PartInstructionText = 1,
    GroupLabelText = 2,
    QuestionLabelText = 3,
    CategoriesText = 4,
    HeaderText = 5,
    // A text of the main program's study, received from the companion library.
    ExtraTextKind = 6,
};

// A text of the main program's study to translate: its reference text and
// one translation per translation entry of the survey.
struct ExtraText
{
    std::string reference;
    std::vector<std::string> translations;
};
inline constexpr int MaximumExtraTexts = 50;

struct TranslationItem
{
    int kind = 0;
    int index = 0; // part, group or question; for headers 0 Titre .. 3 Période; the extra text's
    int link = -1; // the first item with the same reference text, or -1
    int row = -1;
};

struct TranslationRow
{
    int item = 0;                   // the item that owns the row
    std::string reference;          // a final ';' made a blank, trimmed
    std::vector<std::string> cells; // one per translation entry
};

struct TranslationTable
{
    std::vector<TranslationItem> items;
    std::vector<TranslationRow> rows;
    // The extra texts the rows of kind 6 show; never part of the questionnaire.
    std::vector<ExtraText> extras;
};

// The questionnaire's items, then one item and row per extra text (never
// shared with another row).
TranslationTable BuildTranslationRows(const SurveyDocument& doc, std::vector<ExtraText> extras = {});
// "" when the text fits the item's kind, else the check's message.
std::string ValidateTranslation(const SurveyDocument& doc, const TranslationItem& item, const std::string& text);
// Stores the text in entry k for the item and every item linked to it, when it
// differs from the stored one other than in letter case; true when stored.
bool StoreTranslation(SurveyDocument& doc, const TranslationTable& table, int item, int entry, const std::string& text);
// Validates then stores every row of entry k; "" or the first failure's message.
// Extra texts take their rows' cells; they never enter the questionnaire.
std::string CommitAllTranslations(SurveyDocument& doc, TranslationTable& table, int* failingRow);

// The exchange file of entry k: "<questionnaire without extension>_<ref>_<code>.txt".
std::string TranslationFileName(const SurveyDocument& doc, int entry);
// Writes the file of entry k; untranslatedOnly keeps the rows whose cell is
// empty, equals the reference other than in case, or still holds "mod-".
bool ExportTranslations(const SurveyDocument& doc, const TranslationTable& table, int entry, bool untranslatedOnly,
                        std::string* written);
// Reads an exchange file into entry k's cells, line by line: a line with an
// empty translation changes nothing. -1 when the file names other languages
// (nothing changed), else the number of rows that took a translation.
int ImportTranslations(const SurveyDocument& doc, TranslationTable& table, int entry, const std::string& bytes);
// The message of an incompatible import file (its bytes) for entry k: the
// expected codes, left empty when the file holds fewer than two tabs.
std::string IncompatibleImportText(const SurveyDocument& doc, int entry, const std::string& bytes);

} // namespace quorin
