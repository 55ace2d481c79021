#pragma once

#include "analysis/design/export/PrintSettings.h"

#include <string>

// The formatted questionnaire sent as a stream of layout macros: nine
// styles, the page header, title and comment, the column count, then each
// part title, question or question group in the view's row order.
namespace quorin
{

struct SurveyDocument;
class QuestionnaireLayoutTarget;

// The pieces of text the stream is made of, under the settings in force.
class QuestionnaireLayout
{
public:
    QuestionnaireLayout(const SurveyDocument& doc, const PrintSettings& settings, double fontRatio,
                        QuestionnaireLayoutTarget& target)
        : doc(doc), settings(settings), fontRatio(fontRatio), target(target)
    {
    }

    std::string QuestionLabelText(int q) const;
    std::string GroupTitleText(int q) const;
    std::string CategoryText(int q, int k) const;
    std::string GroupCategoryHeader(int q, int k) const;
    std::string BoxMarker(int q) const;
    int CategoryColumns(int longest) const;

    void SendStyles();
    void ExportPartTitle(int part);
    void ExportQuestion(int q);
    void ExportQuestionGroup(int q);
    // "QuestionnaireQuorin.<call>" framed and sent.
    void Macro(const std::string& call);
    void Clip(const std::string& text) const;

private:
    int Scaled(int size) const { return static_cast<int>(size * fontRatio); }
    void SendCategories(int q);
    void SendNumericGroup(int q, int last);
    void SendClosedGroup(int q, int last);

    const SurveyDocument& doc;
    const PrintSettings& settings;
    double fontRatio;
    QuestionnaireLayoutTarget& target;
};

// [TRAITEMENTDETEXTES] RATIOPOLICEWORD of the program's settings (1 by default).
double WordFontRatio();
// The whole export: settings read, the stream sent, the output ended;
// the target's End result, or 0 when it could not begin.
int WriteQuestionnaireToWordProcessor(SurveyDocument& doc, QuestionnaireLayoutTarget& target);

} // namespace quorin
