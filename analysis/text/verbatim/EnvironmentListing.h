#pragma once

#include <string>

// The verbatim of a word's environment: what the concordance's "Transférer"
// lists of the pole, its relative lexicons and its concordance lines, as the
// environment's own selection ("IDD_200_VERBAT2") chose them.
namespace quorin
{

class Concordance;
class RelativeLexicons;
class TextLexicon;
struct SurveyDocument;

struct EnvironmentParts
{
    const Concordance& concordance;
    const RelativeLexicons& relative;
    const TextLexicon& lexicon;
    std::string questionName;
    bool expressionMode = false;
};

// The lists the relative-lexicon view shows, side by side: their headers,
// their footers, then row by row each list's word and values ("-" where a
// list has no such row); ends with "\r\n \r\n".
std::string RelativeLexiconsText(const EnvironmentParts& parts);
// The listing with its title: the relative lexicons (0x1), then the
// concordance lines (0x2) with the observation number (0x4), TABs around
// the pole unless 0x20000, and the marked words upper-cased (0x10).
std::string EnvironmentResultText(const EnvironmentParts& parts, int flags);
// What a transfer takes without asking: the view shown, the relative
// lexicons or the concordance in its own form.
std::string EnvironmentTransferText(const EnvironmentParts& parts, bool relativeShown);

// Whether the workshop's listings come from the word's environment: the
// workshop shows the concordance of a pole.
bool ListingFromWordEnvironment();
// The listing of the workshop's environment in a new result file (choice 0
// with its title, another choice the view shown); its path, empty when
// nothing could be written. listed receives the observations of the pole
// when the concordance is listed.
std::string WriteEnvironmentListing(SurveyDocument& doc, int choice, int* listed);

} // namespace quorin
