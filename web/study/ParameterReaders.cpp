/*
 * Turns the text parameters of a request into the flags, numbers and enum values that page code
 * works with. The readers report no errors: a missing or unknown text falls back to a default, and
 * what absence means differs from one reader to the next. They keep no state, so they can be
 * called in any order.
 */
#include "web/study/ParameterReaders.h"

#include "core/text/StdString.h"
#include "survey/Survey.h"
#include "web/http/HTTPRequest.h"
#include "web/http/requests/RequestParser.h"
#include "web/study/QueryTable.h"

#include <climits>

namespace
{

bool Is(const std::string& value, std::string_view text) { return EqualFolded(value, text); }

int ToInt(std::string_view text)
{
    // The 64-bit result is clamped rather than cut, so 3000000000 becomes INT_MAX instead of
    // wrapping to a negative number.
    const std::int64_t value = ParseDecimal(text);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

} // namespace

int ParameterInteger(const HTTPRequest& request, std::string_view name)
{
    return ToInt(request.GetParameterText(name));
}

int ReadAnswerFormat(const HTTPRequest& request)
{
    const std::string format = request.GetParameterText("format");
    // Without a format, a nonzero java parameter still selects the Java answer; java=0 gives HTML.
    if (format.empty())
        return !request.GetParameterText("java").empty() && ParameterInteger(request, "java") != 0 ? AnswerJava
                                                                                                  : AnswerHtml;
    // The numbers accepted here are not the enum's values: format=2 gives AnswerXml, which is 3.
    // Other numbers give HTML.
    if (format[0] >= '0' && format[0] <= '9')
    {
        const int number = ToInt(format);
        return number == 1 ? AnswerJava : number == 2 ? AnswerXml : AnswerHtml;
    }
    struct Name
    {
        std::string_view name;
        int form;
    };
    static constexpr Name names[] = {{"html", AnswerHtml}, {"htm", AnswerHtml}, {"java", AnswerJava},
                                     {"xml", AnswerXml},   {"csv", AnswerCsv},  {"text", AnswerText},
                                     {"txt", AnswerText},  {"emf", AnswerEmf},  {"png", AnswerPng},
                                     {"xls", AnswerXls}};
    for (const Name& entry : names)
        if (Is(format, entry.name))
            return entry.form;
    return AnswerHtml;
}

int ReadLayout(const HTTPRequest& request)
{
    const std::string layout = request.GetParameterText("layout");
    // A missing layout can yield LayoutDefault, but an unknown one such as layout=abc ends at
    // LayoutImages.
    if (layout.empty())
        return !request.GetParameterText("images").empty() && ParameterInteger(request, "images") != 0
                   ? LayoutImages
                   : LayoutDefault;
    if (Is(layout, "no"))
        return LayoutNone;
    if (Is(layout, "yes"))
        return LayoutFull;
    // "images" and every other value.
    return LayoutImages;
}

bool ReadImageTables(const HTTPRequest& request) { return ParameterInteger(request, "imgtables") != 0; }

bool ReadFrames(const HTTPRequest& request)
{
    // Missing means on. A text that is not a number reads as 0, so frames=no turns frames off just
    // as frames=0 does.
    return request.GetParameterText("frames").empty() || ParameterInteger(request, "frames") != 0;
}

bool ReadPlace(const HTTPRequest& request)
{
    return request.GetParameterText("place").empty() || ParameterInteger(request, "place") != 0;
}

bool ReadAnchor(const HTTPRequest& request) { return ParameterInteger(request, "anchor") != 0; }

int ReadAuto(const HTTPRequest& request)
{
    // A number passes through unchanged, so auto=3 returns 3, while auto=no reads as 0.
    return Is(request.GetParameterText("auto"), "yes") ? 1 : ParameterInteger(request, "auto");
}

bool ReadConditions(const HTTPRequest& request) { return !Is(request.GetParameterText("conditions"), "no"); }

int ReadItemMode(const HTTPRequest& request)
{
    const std::string item = request.GetParameterText("item");
    return Is(item, "number") ? 1 : Is(item, "value") ? 2 : 0;
}

bool ReadTransactions(const HTTPRequest& request, bool defaultValue)
{
    const std::string value = request.GetParameterText("transactions");
    // The default serves only a missing or empty value; transactions=0 counts as true because it
    // is not "no".
    return value.empty() ? defaultValue : !Is(value, "no");
}

int ReadQuestionIndex(const HTTPRequest& request, std::string_view name, const Survey& survey)
{
    const std::string value = request.GetParameterText(name);
    // Nine digits at most keep std::stoi within int: 999999999 fits, while a longer text could
    // make it throw.
    const bool digits = !value.empty() && value.size() <= 9
                        && value.find_first_not_of("0123456789") == std::string::npos;
    if (digits)
    {
        const int place = std::stoi(value);
        // A number outside the range is not rejected here; it goes on to the lookup by name.
        if (place >= 1 && place <= survey.GetQuestionCount())
            return place;
    }
    if (value.empty())
        return 0;
    const Question* question = survey.FindQuestion(FromStdString(value));
    // IndexOf counts from 0, and the added one leaves 0 free to mean no question.
    return question ? survey.IndexOf(question) + 1 : 0;
}

std::string GetSheetParameter(const HTTPRequest& request, int query)
{
    const std::string_view name = GetSheetKindParameter(query);
    return name.empty() ? std::string() : request.GetParameterText(name);
}

std::string GetQueryLanguage(const std::string& contextLanguage, const std::string& loadedLanguage)
{
    // A "*" is not empty, so it is returned as it stands.
    if (!contextLanguage.empty())
        return contextLanguage;
    return loadedLanguage.empty() ? std::string("FR") : loadedLanguage;
}

std::string TextOrBlank(const std::string& text) { return text.empty() ? std::string(" ") : text; }

// Empty text gives false; TextOrBlank turns it into the single space accepted here.
bool IsBlankOrBang(std::string_view text) { return text == " " || text == "!"; }
