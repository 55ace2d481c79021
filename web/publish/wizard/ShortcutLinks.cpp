/*
 * Turns a study link into the fields a shortcut page can edit, and builds a link from those
 * fields. Reading splits the query text into decoded pairs, then lets the "query" value decide
 * which other parameters count. Writing passes the fields to the link builder of the chosen
 * action. A link with an unknown "query" reads as Other and is written back unchanged.
 */
#include "web/publish/wizard/ShortcutLinks.h"

#include "core/text/StdString.h"
#include "html/UrlCoding.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryContext.h"
#include "web/study/QueryLinks.h"

#include <cstdlib>
#include <map>
#include <string>

namespace
{

// The text is cut at & and = before decoding, so an encoded separator inside a value stays part of
// it. For "?query=table&table=2" the map holds query = table and table = 2. A repeated name keeps
// its last value, and a name without = gets an empty one.
std::map<std::string, std::string> ShortcutLinkParameters(const String& link)
{
    std::map<std::string, std::string> parameters;
    std::string text = ToStdString(link);
    if (!text.empty() && text[0] == '?')
        text.erase(0, 1);
    std::size_t start = 0;
    // After the last piece end is the text's size, so start becomes size + 1 and the loop ends. An
    // empty piece, as in "a=1&&b=2", is skipped.
    while (start <= text.size())
    {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (!pair.empty())
            parameters[UrlDecode(pair.substr(0, equals))] =
                equals == std::string::npos ? std::string() : UrlDecode(pair.substr(equals + 1));
        start = end + 1;
    }
    return parameters;
}

} // namespace

ShortcutChoice ReadShortcutLink(const String& link)
{
    auto parameters = ShortcutLinkParameters(link);
    ShortcutChoice choice;
    static const std::map<std::string, int> actions = {{"input", ShortcutChoice::Input},
                                                       {"consult", ShortcutChoice::Consult},
                                                       {"modify", ShortcutChoice::Modify},
                                                       {"results", ShortcutChoice::Results},
                                                       {"table", ShortcutChoice::Table}};
    // Indexing the map adds an empty value for a missing name, so absent parameters read as empty
    // text here and below. A link without "query" thus matches no action.
    const auto action = actions.find(parameters["query"]);
    if (action == actions.end())
        return choice;
    choice.action = action->second;
    choice.format = parameters["format"] == "java" ? 1 : 0;
    switch (choice.action)
    {
    case ShortcutChoice::Results: choice.element = FromStdString(parameters["view"]); break;
    case ShortcutChoice::Table:
        choice.element = FromStdString(parameters["table"].empty() ? std::string("0") : parameters["table"]);
        // The spaces around both texts make this a whole-word search: "modify" matches, "nomodify"
        // does not.
        choice.modify = (" " + parameters["options"] + " ").find(" modify ") != std::string::npos;
        break;
    default:
        choice.element = FromStdString(parameters["form"]);
        // Input and Modify also take their form name here, but their modify flag stays false.
        choice.modify = choice.action == ShortcutChoice::Consult && parameters["modify"] == "1";
        break;
    }
    return choice;
}

String MakeShortcutLink(const ShortcutChoice& choice, const String& link)
{
    QueryContext context;
    LinkSettings settings;
    settings.context = &context;
    const int answerForm = choice.format == 1 ? AnswerJava : AnswerHtml;
    const std::string element = ToStdString(choice.element);
    switch (choice.action)
    {
    case ShortcutChoice::Input: return FromStdString(InputLink(settings, answerForm, element, true, std::string()));
    case ShortcutChoice::Consult:
    {
        ConsultLinkFields fields;
        fields.form = element;
        fields.modify = choice.modify;
        return FromStdString(ConsultLink(settings, answerForm, fields));
    }
    case ShortcutChoice::Modify:
        return FromStdString(ModifyLink(settings, answerForm, element, true, std::string(), std::string()));
    case ShortcutChoice::Results:
    {
        ResultsLinkFields fields;
        fields.view = element;
        return FromStdString(ResultsLink(settings, answerForm, 0, false, fields));
    }
    case ShortcutChoice::Table:
    {
        TableLinkFields fields;
        // Empty or non-numeric text gives 0, the same kind ReadShortcutLink assumes when the link
        // names no table.
        fields.table = static_cast<int>(std::strtol(element.c_str(), nullptr, 10));
        const std::string table = TableLink(settings, answerForm, 0, false, fields);
        return FromStdString(choice.modify ? table + "&options=modify" : table);
    }
    default: return link;
    }
}
