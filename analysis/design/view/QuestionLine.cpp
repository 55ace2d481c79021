/*
 * Turns one question into the pieces a list row needs: a tab-separated line, a padded number with
 * the variable name, and an icon number. The functions that take a question index only read the
 * document and answer an index outside the questions with an empty text or 0.
 */
#include "analysis/design/view/QuestionLine.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"

#include <cstdio>

namespace quorin
{

namespace
{

constexpr char SectionSign = '\xA7'; // '§' in the program's code page

int Digits(int n)
{
    int digits = 1;
    while (n >= 10)
    {
        n /= 10;
        digits++;
    }
    return digits;
}

} // namespace

bool IsClosedType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

std::string FormatQuestionLine(const SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return "";
    const QuestionRecord& r = doc.Question(q);
    std::string line = std::to_string(q + 1) + "\t" + QuestionTypeTag(r.Type) + "\t" + r.Variable.Get() + "\t" +
                       r.Libelle.Get() + "\t";
    // Raw line breaks would split the line, so each CR and each LF becomes one mark; a CR LF pair
    // gives two.
    if (IsClosedType(r.Type))
        for (const char c : std::string(r.Modalites.Get()))
            line += c == '\r' || c == '\n' ? SectionSign : c;
    line += "\t";
    if (r.Type == 2 || r.Type == 3)
        line += std::to_string(r.MaxReponses);
    return line + "\r\n";
}

std::string QuestionNumberText(const SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return "";
    char number[32];
    // With 120 questions the width is 3, so index 6 gives two spaces, then "7. " and the name.
    std::snprintf(number, sizeof number, "%*d. ", Digits(doc.QuestionCount()), q + 1);
    return number + std::string(doc.Question(q).Variable.Get());
}

int QuestionTypeIcon(const SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return 0;
    const QuestionRecord& r = doc.Question(q);
    switch (r.Type)
    {
    case 1: case 2: case 3: case 6: return 10000 + r.Type;
    case 4: return r.TypeNombre == 3 || r.TypeNombre == 4 ? 10013 : 10004;
    case 5: return r.weightsPresent != 0 || HasCategoryWeights(r) ? 10012 : 10005;
    case 7: return r.ImageAssociee != 0 ? 10011 : 10007;
    case 8: return IsTimeQuestion(doc, q) ? 10009 : 10008;
    default: return 0;
    }
}

} // namespace quorin
