/*
 * Turns a study server request into the state of a set of controls, and back. Fill comes first: it
 * stores the host window and id offset through which the other methods reach the controls. Read
 * splits the text into parameters, takes out those it knows, sets and shows the controls to match,
 * and in the extended form puts the rest in a free text field. Build goes the other way, from the
 * selections to a link, and OnCommand runs it after a change by the user. The reading flag keeps
 * Read's own updates from counting as such changes.
 */
#include "dialogs/study/requests/RequestEditor.h"

#include "core/text/StdString.h"
#include "html/UrlCoding.h"
#include "platform/win/Messages.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "study/StudyServices.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "core/io/FileSystem.h"
#include "ui/sys/SettingsFiles.h"
#include "ui/window/ControlFunctions.h"
#include "web/ServerSettings.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryContext.h"
#include "web/study/QueryLinks.h"
#include "web/study/QueryTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct RequestAction
{
    const char* label;
    int query;
};

// The study server's commands the editor offers, in list order.
constexpr RequestAction Actions[] = {
    {"Saisir", QueryInput},           {"Consulter / Modifier", QueryConsult},   {"Modifier", QueryModify},
    {"Voir les résultats", QueryResults}, {"Voir les tables", QueryTableQuery}, {"Panneau personnalisé", QueryPanel},
};

// Positions in the combo lists as Fill writes them: the first three belong to the results format
// list, the next two to the table list, the last two to the other format list. Reordering the
// labels in Fill means changing these too.
constexpr int ImagesFormat = 1;
constexpr int SimpleHtmlFormat = 2;
constexpr int InteractiveFormat = 3;
constexpr int StructuredListTable = 4;
constexpr int ObservationsTable = 1;
constexpr int OtherJava = 0;
constexpr int OtherXml = 2;

// Gives -1 for a query the editor does not offer; Read then keeps the format and target controls
// hidden.
int ActionIndexOf(int query)
{
    for (std::size_t i = 0; i < std::size(Actions); ++i)
        if (Actions[i].query == query)
            return static_cast<int>(i);
    return -1;
}

// The target item of a command: forms, views or tables.
int TargetList(int query)
{
    if (query == QueryResults)
        return RequestEditor::ViewList;
    if (query == QueryTableQuery)
        return RequestEditor::TableList;
    return RequestEditor::FormList;
}

// Has to branch like TargetList, so that the number Read takes from this parameter is selected in
// the list it belongs to.
const char* TargetName(int query)
{
    if (query == QueryResults)
        return "view";
    if (query == QueryTableQuery)
        return "table";
    return "form";
}

Strings Labels(std::initializer_list<const char*> labels)
{
    Strings texts;
    for (const char* label : labels)
        texts.AddString(Literal(label));
    return texts;
}

std::string Decimal(int value) { return std::to_string(value); }

// One parameter of a request: its decoded name and value, and its text as it
// came (kept for the parameters the editor does not know).
struct RequestPart
{
    std::string name;
    std::string value;
    std::string raw;
};

// Splits the text at each '&' after an optional leading '?'. Empty pieces are dropped and a piece
// without '=' gets an empty value: "?a=1&&b" gives a with "1" and b with nothing.
std::vector<RequestPart> ParseRequest(const std::string& text)
{
    std::vector<RequestPart> parts;
    std::size_t start = !text.empty() && text[0] == '?' ? 1 : 0;
    while (start < text.size())
    {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string raw = text.substr(start, end - start);
        if (!raw.empty())
        {
            const std::size_t equals = raw.find('=');
            parts.push_back({UrlDecode(raw.substr(0, equals)),
                             equals == std::string::npos ? std::string() : UrlDecode(raw.substr(equals + 1)), raw});
        }
        start = end + 1;
    }
    // The packed parameters are read like the plain ones.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == "cc")
        {
            // The decoded value is itself a request, so the same function parses it. Its
            // parameters go to the end, after the plain ones, so Take returns the plain value when
            // a name occurs in both. The loop stops here because the vector it walks has just
            // changed; a second "cc" stays as an ordinary parameter.
            std::vector<RequestPart> packed = ParseRequest(DecodeEncodedPart(parts[i].value));
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
            parts.insert(parts.end(), packed.begin(), packed.end());
            break;
        }
    return parts;
}

// Takes the parameter out of the request: its value, empty when absent.
std::string Take(std::vector<RequestPart>& parts, const char* name, bool* found = nullptr)
{
    // Every occurrence is removed but the first value is returned, so a repeated parameter does
    // not end up among the further ones. The found flag tells an absent parameter from one that is
    // present but empty.
    std::string value;
    bool any = false;
    for (auto part = parts.begin(); part != parts.end();)
        if (part->name == name)
        {
            if (!any)
                value = part->value;
            any = true;
            part = parts.erase(part);
        }
        else
            ++part;
    if (found)
        *found = any;
    return value;
}

// Text that is empty or does not start with a number gives 0, so an absent parameter counts as 0.
int Number(const std::string& text) { return std::atoi(text.c_str()); }

// A sign or a space makes this false, so Read treats a sample of "-1" as profile text and not as a
// list position. The unsigned char matters because isdigit is undefined for negative values.
bool IsWholeNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// What a request's format and layout parameters ask for.
struct RequestFormat
{
    int answer = AnswerHtml;
    int layout = LayoutImages;
};

RequestFormat ReadFormat(std::vector<RequestPart>& parts)
{
    RequestFormat read;
    const std::string format = Lower(Take(parts, "format"));
    // Taken even when the format decides, so that it does not show up among the further
    // parameters. It counts only without a format: "java=1" alone asks for Java, but
    // "format=xml&java=1" asks for XML.
    const std::string java = Take(parts, "java");
    // A format may be a word or a number, and of a number only the first digit is compared. A
    // format that matches no branch leaves the answer at HTML.
    if (format == "java" || (!format.empty() && format[0] == '1') || (format.empty() && Number(java) != 0))
        read.answer = AnswerJava;
    else if (format == "xml" || (!format.empty() && format[0] == '2'))
        read.answer = AnswerXml;
    else if (format == "csv" || format == "text" || format == "txt" || format == "emf" || format == "png" ||
             format == "xls")
        read.answer = AnswerCsv;
    bool hasLayout = false;
    const std::string layout = Lower(Take(parts, "layout", &hasLayout));
    // A layout that is present but neither "no" nor "yes" means images, the same as an absent one.
    if (hasLayout)
        read.layout = layout == "no" ? LayoutNone : (layout == "yes" ? LayoutFull : LayoutImages);
    return read;
}

// The settings' interface language for the basic form.
std::string BasicLanguage()
{
    const String current = GetStudySettings().GetCurrentLanguageCode();
    if (!current.IsEmpty())
        return ToStdString(current);
    const String first = GetStudySettings().GetLanguageCode(0);
    return first.IsEmpty() ? std::string("FR") : ToStdString(first);
}

// The parameters the server wants in the encoded part of its links, from
// the program's own settings file, as the server reads them.
std::vector<std::string> ReadHiddenParameters()
{
    const File file = GetMainSettingsFile();
    if (file.IsEmpty())
        return {};
    IniSettingsStore store(ToNativePath(file));
    return LoadHiddenParameters(store);
}

} // namespace

String RequestEditor::DefaultLanguage() { return FromStdString(BasicLanguage()); }

// The hidden parameters are read once, here, so a later change in the settings file does not reach
// an existing editor.
RequestEditor::RequestEditor(Study* study) : study(study), hiddenParameters(ReadHiddenParameters()) {}

int RequestEditor::Count(int item) const
{
    return static_cast<int>(platform::SendMessage(host.GetItem(Id(item)).GetHandle(), platform::CB_GETCOUNT, 0, 0));
}

void RequestEditor::FillList(int item, const Strings& texts) const
{
    FillComboBox(host.GetItem(Id(item)).GetHandle(), texts);
    host.SetComboSelection(Id(item), 0);
}

void RequestEditor::Fill(const Window& hostWindow, int idOffset, bool extendedMode)
{
    // Stored before the first list is filled, since FillList finds its control through the host
    // and the offset.
    host = hostWindow;
    offset = idOffset;
    extended = extendedMode;
    Strings actions;
    for (const RequestAction& action : Actions)
        actions.AddString(Literal(action.label));
    FillList(ActionList, actions);
    FillList(ResultsFormatList, Labels({"Applet JAVA", "Images", "HTML simplifié", "HTML interactif"}));
    FillList(OtherFormatList, Labels({"Applet JAVA", "HTML", "XML"}));
    FillList(TableList, Labels({"Variables", "Observations", "Fiches", "Résumé", "Liste structurée"}));
    Strings forms;
    Strings views;
    // A sheet's position within its own list is the number the request carries, counted from 0, so
    // the third view of the study is sent as view=2. The lists must therefore keep the study's
    // order. Sheets of kinds other than 0 to 3 and 5 appear in neither.
    if (study != nullptr && study->sheets)
        for (int i = 0; i < study->sheets->GetCount(); ++i)
            if (const Sheet* sheet = study->sheets->GetAt(i))
            {
                if (sheet->GetKind() == 5)
                    forms.AddString(sheet->GetNameText());
                else if (sheet->GetKind() >= 0 && sheet->GetKind() <= 3)
                    views.AddString(sheet->GetNameText());
            }
    FillList(FormList, forms);
    FillList(ViewList, views);
    if (!extended)
        return;
    Survey* survey = study != nullptr ? study->GetSurvey() : nullptr;
    // The first entry stands for no sample parameter and the last for a profile typed by hand. The
    // study's profiles lie between them, so their positions start at 1 and the first profile is
    // sent as sample=1.
    Strings samples = Labels({"Tout l'échantillon"});
    if (study != nullptr)
        for (int i = 0; i < study->profiles.GetCount(); ++i)
            samples.AddString(study->profiles[i]->GetDisplayName(survey, study->translation));
    samples.AddString(Literal("Autre profil"));
    FillList(SampleList, samples);
    // Two fixed entries come before the questions, so the first question is at position 2 but is
    // sent as variable=1. Build and Read convert between the two.
    Strings variables = Labels({"Toutes les variables", "Sélection de variables"});
    if (survey != nullptr)
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
            variables.AddString(survey->GetQuestion(i)->GetName());
    FillList(VariableList, variables);
    FillList(PagesList, Labels({"1 page", "N pages"}));
    FillList(ListList, study != nullptr ? study->structuredLists : Strings());
    host.CheckItem(Id(NavigationCheck), true);
    Strings languages = Labels({"Demander", "Langue courante"});
    // The codes are added in step with the visible names, because Build uses the selected position
    // as an index into them. "*" and "#" are what the first two entries send.
    languageCodes.RemoveAll();
    languageCodes.Add("*");
    languageCodes.Add("#");
    const StudySettings& settings = GetStudySettings();
    for (int i = 0; i < settings.GetLanguageCount(); ++i)
    {
        const String code = settings.GetLanguageCode(i);
        const String name = settings.GetLanguageName(code);
        // A language lacking a code or a name is left out of both lists, which keeps them
        // parallel.
        if (code.IsEmpty() || name.IsEmpty())
            continue;
        languages.AddString(name);
        languageCodes.AddString(code);
    }
    // Makes sure that "FR" has an entry, since Read falls back on it for a language it does not
    // find.
    if (languageCodes.IndexOf(String("FR"), false) < 0)
    {
        languages.AddString(Literal("Français"));
        languageCodes.Add("FR");
    }
    FillList(LanguageList, languages);
}

String RequestEditor::Build(bool reread)
{
    const int action = Selection(ActionList);
    if (action < 0 || action >= static_cast<int>(std::size(Actions)))
    {
        // Without an action only the further parameters are kept.
        const String extra = extended ? host.GetItemText(Id(ExtraEdit)) : String();
        return extra.IsEmpty() ? String() : String("&") + extra;
    }
    const int query = Actions[action].query;
    const int target = Selection(TargetList(query));
    // The format and layout of the answer.
    int answer = AnswerHtml;
    // Holds for the images format of the results and for HTML or XML answers of the other
    // commands, except the panel's HTML, which takes the full layout like a request with no format
    // selected.
    int layout = LayoutDefault;
    bool imageTables = false;
    if (query == QueryResults)
    {
        const int format = Selection(ResultsFormatList);
        if (format == 0)
            answer = AnswerJava;
        else if (format == SimpleHtmlFormat)
            layout = LayoutNone;
        else if (format == InteractiveFormat)
        {
            layout = LayoutFull;
            imageTables = true;
        }
    }
    else
    {
        const int format = Selection(OtherFormatList);
        if (format == OtherJava)
            answer = AnswerJava;
        else if (format == OtherXml)
            answer = AnswerXml;
        else if (format < 0 || query == QueryPanel)
            layout = LayoutFull;
    }
    // These values stand in the basic form, where the extended controls are not consulted: whole
    // sample, no variables, navigation on and the interface's language.
    std::string sample, variables, keyid, extra, language = BasicLanguage();
    int variable = 0, listIndex = -1;
    bool pages = false, navigation = true;
    if (extended)
    {
        const int samples = Count(SampleList);
        const int chosen = Selection(SampleList);
        // The last entry sends the typed profile text, the others their position. The test for a
        // positive position matters for an empty list, where the selection -1 would equal the
        // count minus 1.
        if (chosen == samples - 1 && chosen > 0)
            sample = ToStdString(host.GetItemText(Id(ProfileEdit)));
        else if (chosen > 0)
            sample = Decimal(chosen);
        const int variableChoice = Selection(VariableList);
        variable = variableChoice >= 2 ? variableChoice - 1 : 0;
        if (variableChoice == 1)
            variables = ToStdString(host.GetItemText(Id(VariablesEdit)));
        pages = Selection(PagesList) == 1;
        listIndex = Selection(ListList);
        navigation = host.IsItemChecked(Id(NavigationCheck));
        keyid = ToStdString(host.GetItemText(Id(KeyEdit)));
        extra = ToStdString(host.GetItemText(Id(ExtraEdit)));
        const int chosenLanguage = Selection(LanguageList);
        language = chosenLanguage >= 0 ? ToStdString(languageCodes.GetAt(chosenLanguage)) : std::string("FR");
    }
    // The link settings hold a pointer to this context, so it has to live until the link is
    // finished.
    QueryContext context;
    context.lang = language;
    LinkSettings settings;
    settings.context = &context;
    settings.cryptList = hiddenParameters;
    QueryLink link;
    // Only result and table requests can go without navigation; for the other commands the check
    // box has no effect.
    const bool framed = navigation || (query != QueryResults && query != QueryTableQuery);
    StartQueryLink(settings, query, answer, layout, framed, link);
    // An empty value leaves the parameter out, which is how the cases below drop whatever was not
    // chosen.
    const auto add = [&](const char* name, const std::string& value) {
        if (!value.empty())
            AddLinkParameter(settings, name, value, link);
    };
    // The first entry is still sent, as 0; only a list without a selection gives an empty value.
    const std::string targetValue = target >= 0 ? Decimal(target) : std::string();
    switch (query)
    {
    case QueryInput:
        add("form", targetValue);
        add("keyid", keyid);
        break;
    case QueryConsult:
        add("form", targetValue);
        add("sample", sample);
        add("modify", host.IsItemChecked(Id(ModifyCheck)) ? "1" : "");
        break;
    case QueryResults:
        // Follows from the interactive format alone, so Read discards the parameter and it is
        // written afresh here.
        add("imgtables", imageTables ? "1" : "");
        add("view", targetValue);
        add("page", pages ? "1" : "");
        add("sample", sample);
        break;
    case QueryTableQuery:
        // The first table is left out of the request, and Read selects the first entry when the
        // parameter is missing.
        add("table", target > 0 ? targetValue : std::string());
        add("sample", sample);
        add("variable", variable != 0 ? Decimal(variable) : std::string());
        add("variables", variables);
        break;
    default: add("form", targetValue); break;
    }
    std::string text = link.Finish();
    // The request counts structured lists from 1 and the combo from 0: the first list is sent as
    // text=1, and Read subtracts 1 again. It is appended to the finished link, so it stays in
    // plain form.
    if (query == QueryTableQuery && target == StructuredListTable && listIndex >= 0)
        text += "&text=" + Decimal(listIndex + 1);
    // Appended as typed, without encoding, so the field must already hold valid request text such
    // as "a=1&b=2".
    if (!extra.empty())
        text += "&" + extra;
    const String built = FromStdString(text);
    if (reread)
        Read(built);
    return built;
}

void RequestEditor::Read(const String& text)
{
    // Setting an edit field's text can send a change notification, which would make OnCommand
    // rebuild the request from controls that are only half set. Every way out of this method has
    // to clear the flag, or the user's later changes would be ignored.
    reading = true;
    std::vector<RequestPart> parts = ParseRequest(ToStdString(text));
    const int query = FindQueryName(Take(parts, "query"));
    const RequestFormat format = ReadFormat(parts);
    bool hasImages = false;
    const std::string images = Take(parts, "images", &hasImages);
    int layout = format.layout;
    if (layout == LayoutImages && !hasImages)
        layout = LayoutImages;
    const bool modify = Number(Take(parts, "modify")) != 0;
    (void)Take(parts, "imgtables");
    // Only the target that belongs to the command is taken: in an input request a view parameter
    // stays among the further ones.
    const std::string targetText = query >= 0 ? Take(parts, TargetName(query)) : std::string();
    // The head the editor writes itself is never kept as a further parameter.
    for (const char* head : {"login", "utf8", "style", "css", "signature", "model", "noref"})
        (void)Take(parts, head);
    const int action = ActionIndexOf(query);
    host.SetComboSelection(Id(ActionList), action);
    Show(FormatLabel, action >= 0 && query != QueryPanel);
    Show(ResultsFormatList, query == QueryResults);
    Show(OtherFormatList, action >= 0 && query != QueryResults);
    // Reverses the choice made in Build. Java is tested first because it holds whatever the
    // layout; then no layout means simplified HTML, a full one interactive HTML, and the rest
    // images.
    if (query == QueryResults)
        host.SetComboSelection(Id(ResultsFormatList),
                               format.answer == AnswerJava      ? 0
                               : layout == LayoutNone            ? SimpleHtmlFormat
                               : layout == LayoutFull            ? InteractiveFormat
                                                                 : ImagesFormat);
    else
        host.SetComboSelection(Id(OtherFormatList), format.answer == AnswerJava  ? OtherJava
                                                    : format.answer == AnswerXml ? OtherXml
                                                                                 : 1);
    Show(ModifyCheck, query == QueryConsult);
    // Cleared for the other commands, so an earlier tick does not come back when the user returns
    // to consulting.
    host.CheckItem(Id(ModifyCheck), query == QueryConsult && modify);
    // Relies on the order of the Item values: the whole range is hidden here, then the controls
    // that apply are shown one by one. A new item placed inside the range is hidden too unless it
    // is shown again below.
    for (int item = FormLabel; item <= TableList; ++item)
        Show(item, false);
    if (extended)
        for (int item = SampleLabel; item <= LanguageList; ++item)
            Show(item, false);
    if (action >= 0)
    {
        const int list = TargetList(query);
        // The label is found as the item just before its list, so each target list must directly
        // follow its label in the enum.
        Show(list - 1, true);
        Show(list, true);
        host.SetComboSelection(Id(list), targetText.empty() ? 0 : Number(targetText));
    }
    // The basic form has no control for the parameters not taken so far, so the next Build leaves
    // them out.
    if (!extended)
    {
        reading = false;
        return;
    }
    const std::string sample = Take(parts, "sample");
    const int variable = Number(Take(parts, "variable"));
    const std::string variables = Take(parts, "variables");
    const int page = Number(Take(parts, "page"));
    const int listText = Number(Take(parts, "text"));
    bool hasFrames = false;
    const std::string frames = Take(parts, "frames", &hasFrames);
    const std::string keyid = Take(parts, "keyid");
    std::string language = Take(parts, "lang");
    (void)images;
    // For commands other than tables this is -1, which matches no table and keeps the controls
    // that depend on one hidden.
    const int table = query == QueryTableQuery ? Number(targetText) : -1;
    const bool sampled = query == QueryConsult || query == QueryResults || query == QueryTableQuery;
    Show(SampleLabel, sampled);
    Show(SampleList, sampled);
    const int samples = Count(SampleList);
    // A number selects a profile only if it lies before the last entry. With two profiles the list
    // has four entries: sample=2 selects the second profile, while sample=3 is put in the profile
    // field as text.
    if (sample.empty())
        host.SetComboSelection(Id(SampleList), 0);
    else if (IsWholeNumber(sample) && Number(sample) < samples - 1)
        host.SetComboSelection(Id(SampleList), Number(sample));
    else
    {
        host.SetComboSelection(Id(SampleList), samples - 1);
        host.SetItemText(Id(ProfileEdit), FromStdString(sample));
        Show(ProfileLabel, sampled);
        Show(ProfileEdit, sampled);
    }
    const bool variableShown = query == QueryTableQuery && table == ObservationsTable;
    Show(VariableLabel, variableShown);
    Show(VariableList, variableShown);
    // A list of variables wins over a single one. Without a list, variable=3 selects position 4,
    // the third question, and an absent variable selects nothing.
    if (!variables.empty())
    {
        host.SetComboSelection(Id(VariableList), 1);
        host.SetItemText(Id(VariablesEdit), FromStdString(variables));
        Show(VariablesLabel, variableShown);
        Show(VariablesEdit, variableShown);
    }
    else
        host.SetComboSelection(Id(VariableList), variable > 0 ? variable + 1 : -1);
    Show(PagesList, query == QueryResults && format.answer == AnswerHtml && layout == LayoutFull);
    host.SetComboSelection(Id(PagesList), page != 0 ? 1 : 0);
    Show(ListLabel, table == StructuredListTable);
    Show(ListList, table == StructuredListTable);
    // Without a text parameter this is -1, no selection, and Build then writes no list number.
    host.SetComboSelection(Id(ListList), listText - 1);
    Show(NavigationCheck, sampled);
    // Navigation counts as on when the request does not mention frames.
    host.CheckItem(Id(NavigationCheck), !hasFrames || Number(frames) != 0);
    Show(KeyLabel, query == QueryInput && !keyid.empty());
    Show(KeyEdit, query == QueryInput && !keyid.empty());
    host.SetItemText(Id(KeyEdit), FromStdString(keyid));
    // What no Take has removed is joined again from its original text, so its encoding is
    // unchanged. A parameter that gets its own control must be taken before this point, or Build
    // would write it twice.
    std::string rest;
    for (const RequestPart& part : parts)
        rest += (rest.empty() ? "" : "&") + part.raw;
    host.SetItemText(Id(ExtraEdit), FromStdString(rest));
    int languageIndex = languageCodes.IndexOf(FromStdString(language), false);
    if (languageIndex < 0)
        languageIndex = languageCodes.IndexOf(String("FR"), false);
    host.SetComboSelection(Id(LanguageList), languageIndex);
    for (int item : {ExtraLabel, ExtraEdit, LanguageLabel, LanguageList})
        Show(item, true);
    reading = false;
}

// Runs before Build when the user picks an entry that needs typed text. With the field empty the
// parameter would be dropped, and reading the request back would undo the choice. A starting text
// prevents this and lets Read show the field; for a survey of 12 questions the variables start as
// "1-12".
void RequestEditor::PrepareChoice(int item)
{
    if (item == SampleList)
    {
        const int samples = Count(SampleList);
        if (Selection(SampleList) == samples - 1 && host.GetItemText(Id(ProfileEdit)).IsEmpty())
            host.SetItemText(Id(ProfileEdit), String("..."));
    }
    if (item == VariableList && Selection(VariableList) == 1 && host.GetItemText(Id(VariablesEdit)).IsEmpty())
    {
        const Survey* survey = study != nullptr ? study->GetSurvey() : nullptr;
        const int count = survey != nullptr ? survey->GetQuestionCount() : 0;
        host.SetItemText(Id(VariablesEdit), FromStdString("1-" + Decimal(count)));
    }
}

bool RequestEditor::OnCommand(platform::UINT id, platform::UINT code, const Changed& changed)
{
    // Turns the control id back into an Item number. Ids outside the editor's range, which ends at
    // the table list in the basic form, are left to the host.
    const int item = static_cast<int>(id) - offset;
    const int last = extended ? LanguageList : TableList;
    if (item < ActionLabel || item > last || host.GetHandle() == nullptr)
        return false;
    // Notifications caused by Read are reported as handled but change nothing.
    if (reading)
        return true;
    const bool isText = item == ProfileEdit || item == VariablesEdit || item == KeyEdit || item == ExtraEdit;
    if (isText && code == platform::EN_CHANGE)
    {
        // The request is not read back here, since setting the text of the field being typed in
        // would move the caret.
        changed(Build(false));
        return true;
    }
    const bool isCheck = item == ModifyCheck || item == NavigationCheck;
    if ((isCheck && code == platform::BN_CLICKED) || (!isText && !isCheck && code == platform::CBN_SELCHANGE))
    {
        // The starting text has to be in place before Build collects the fields. Build then reads
        // the request back, because the choice decides which controls are visible.
        PrepareChoice(item);
        changed(Build(true));
        return true;
    }
    return false;
}
