#pragma once

#include <string>

// Section 0 of the expertise: the questionnaire judged alone (its size, its
// labels, its categories, its mix of types, its skip rules), the design
// remarks and the estimated filling time. Each call appends its lines to the
// section's text.
namespace quorin
{

struct SurveyDocument;
struct ExpertiseCriterion;
struct Judgement;

// A template from the options file holding one numeric conversion (%d, %i,
// %f or %.Nf): the first one takes the value, every other '%' is written as
// it stands. Nothing of the text is ever handed to a format function.
std::string FormatValueTemplate(const std::string& format, double value);
// The judged line: name, value, range and verdict separated by tabs, CR LF.
std::string JudgedLine(const ExpertiseCriterion& criterion, const std::string& valueText, const Judgement& judgement);

void EvaluateQuestionnaireCounts(const SurveyDocument& doc, std::string& text);

// Verbs, conjunctions and negations of the labels, counted once per run.
struct WordingCounts
{
    bool computed = false;
    int verbs = 0;
    int conjunctions = 0;
    int negations = 0;
};
WordingCounts& ExpertiseWording();
// Counts the lemmatiser's result text: "_V" in the part before
// "GroupesQuorin", the conjunction tags and " ne_G" in the whole.
WordingCounts CountWordingTags(const std::string& result);
// The lemmatiser's input: the group-leading labels, "GroupesQuorin", the others.
std::string WordingInputText(const SurveyDocument& doc);
void EvaluateLabelWording(const SurveyDocument& doc, std::string& text);

int IsYesNoQuestion(const SurveyDocument& doc, int q);
// No question plays a role (postcode, telephone, name ...) in this system.
template <typename... Arguments>
int IsQuestionOfRole(const Arguments&...)
{
    return 0;
}
void ReviewQuestionnaireDesign(const SurveyDocument& doc, std::string& text);

double FillingTimeSum(const SurveyDocument& doc, const ExpertiseCriterion& criterion);
// "25", "40", "40 - 50": one number when the sum is at most 30 or its whole
// part a multiple of 10, else the ten-minute band.
std::string FillingTimeText(double sum);
void EstimateFillingTime(const SurveyDocument& doc, std::string& text);

} // namespace quorin
