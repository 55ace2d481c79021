#pragma once

// The options dialog of the exchange of answers ("IDD_130_EXPREP"), shared by
// the export and the import, and the separators dialog ("IDD_300_CARSPEC").
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* ExchangeOptionsTemplate = "IDD_130_EXPREP";
inline constexpr const char* SeparatorsTemplate = "IDD_300_CARSPEC";

// Controls of the options dialog.
inline constexpr int ExchangeDecimalGroup = 4;
inline constexpr int ExchangeDecimalComma = 5;
inline constexpr int ExchangeDecimalPoint = 6;
inline constexpr int ExchangeClosedGroup = 7;
inline constexpr int ExchangeQuestionList = 10;
inline constexpr int ExchangeSelectNone = 13;
inline constexpr int ExchangeSelectedCount = 14;
inline constexpr int ExchangeSelectAll = 15;
inline constexpr int ExchangeTolerantBox = 16; // not in the French template
inline constexpr int ExchangeSeparatorsButton = 17;
inline constexpr int ExchangeScaleGroup = 18;
inline constexpr int ExchangeStratumOnly = 21;
inline constexpr int ExchangeCreateChoice = 22;
inline constexpr int ExchangeModifyChoice = 23;
inline constexpr int ExchangeNamesLine = 24;
inline constexpr int ExchangeSeparatorsText = 25;
inline constexpr int ExchangeClosedLabel = 31; // 32 number, 33 value
inline constexpr int ExchangeScaleLabel = 41;  // 42 number, 43 value

// Controls of the separators dialog.
inline constexpr int SeparatorFieldEdit = 5;
inline constexpr int SeparatorRecordEdit = 7;
inline constexpr int SeparatorMissingEdit = 9;

// 1 when confirmed: the exchange settings take the dialog's choices, and the
// questions chosen in its list get the export mark (export) or the transfer
// mark (import), every other question none. Cancel changes nothing.
int RunExchangeOptionsDialog(SurveyDocument& doc, bool import);
// 1 when confirmed: the three separators of the exchange settings.
int RunSeparatorsDialog();

} // namespace quorin
