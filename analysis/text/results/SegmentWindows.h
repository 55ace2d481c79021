#pragma once

#include <functional>
#include <string>

// The repeated segments run from the lexical results: the full search
// options, the search, and the result window with its order, its transfer,
// its copy into the list of expressions and the lexical log.
namespace quorin
{

struct SurveyDocument;
class TextLexicon;
struct SegmentSettings;
struct SegmentSearchResult;
struct SegmentSource;

inline constexpr const char* SegmentOptionsTemplate = "IDD_200_SEGREP";
inline constexpr const char* SegmentResultsTemplate = "IDD_200_VISUSEGREP";
inline constexpr const char* SegmentOrderTemplate = "IDD_200_CLASEG";
inline constexpr int SegmentCloseButton = 1;
inline constexpr int SegmentTransferButton = 5;
inline constexpr int SegmentListButton = 8;
inline constexpr int SegmentOtherButton = 9;
inline constexpr int SegmentRecodeButton = 10;
inline constexpr int SegmentSortButton = 20;
// Bytes the result edit shows before it turns read-only.
inline constexpr long long SegmentEditLimit = 30000;

// The list of expressions "--> Liste" fills; the dictionaries hold it.
class ExpressionList
{
public:
    virtual ~ExpressionList() = default;
    virtual int Count() const = 0;
    virtual void Clear() = 0;
    virtual void Add(const std::string& expression) = 0;
};

// The warning of quasi-segments (empty when the segments are exact).
std::string QuasiSegmentWarning(const TextLexicon& lexicon);
// The options dialog; false when cancelled. The tool-word switch changes the
// lexicon's option at once.
bool AskSegmentSearchOptions(TextLexicon& lexicon, SegmentSettings& settings);
// The result window over the search's result file; the button that ended it.
int ShowSegmentResults(const TextLexicon& lexicon, const SegmentSource& source, SegmentSearchResult& result);
// Copies the result file's lines into the list of expressions after the
// questions of the Part; false when the user declined or no list is there.
bool CopySegmentsToExpressions(const TextLexicon& lexicon, const std::string& resultFile, bool quasi);
// Options, search and result window on the studied text question, again
// while the window ends with "Autre..."; each window not ended by
// "--> Liste" is appended to the survey's lexical log; "Recoder (relier)"
// makes the reduced text with the segments linked and opens the text
// workshop on it. 0 when nothing was shown.
int RunRepeatedSegments(SurveyDocument& doc, int question);
// The same over a lexicon of the caller's (the workshop's), which rebuild
// makes again when the tool-word switch changed; false from it ends.
int RunRepeatedSegments(SurveyDocument& doc, int question, TextLexicon& lexicon, const std::function<bool()>& rebuild);

} // namespace quorin
