// The import of collected answers: request lines saved by the forms or
// handed out by the study server, and the answers of another survey.
#include "study/Study.h"

#include "core/Service.h"
#include "core/io/InputStream.h"
#include "study/online/PostedQuestions.h"
#include "study/online/StudyOnlineServices.h"
#include "study/online/StudyRequest.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"

#include <string>
#include <string_view>
#include <vector>

namespace
{

int AnswerImportOpenMode() { return Service<StudyShellValues>::Get().GetSurveyOpenMode(); }

bool IsRemoteAnswersSource(const String& source)
{
    const String lower = source.Left(8).ToLowerNoAccents();
    return lower.Left(7) == "http://" || lower == "https://" || lower.Left(6) == "ftp://";
}

// The whole source: a file, or an address read through the URL reader.
bool ReadAnswersSource(const String& source, String& bytes)
{
    if (IsRemoteAnswersSource(source))
    {
        UrlReader* reader = Service<UrlReader>::Find(); // none installed: no address can be read
        return reader && reader->ReadURL(source, bytes);
    }
    return ReadFileBytes(source, bytes);
}

// The lines are views into bytes, which must outlive them unchanged. Empty lines are kept, since
// the import finds the end of a reply header by one: "a\r\n\r\nb" gives "a", "" and "b". A final
// line break adds no line.
std::vector<std::string_view> SplitAnswerLines(const String& bytes)
{
    std::vector<std::string_view> lines;
    const std::string_view all(bytes.GetText(), static_cast<size_t>(bytes.GetLength()));
    size_t start = 0;
    while (start < all.size())
    {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool StartsWith(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

// The places where the structure of the answers differs from the survey's.
String ListStructureDifferences(const std::string& posted, const String& own)
{
    String out;
    const size_t length = std::max(posted.size(), static_cast<size_t>(own.GetLength()));
    for (size_t i = 0; i < length; i++)
    {
        // The shorter text counts as padded with blanks, and places start at 1: "AB" against "ACD"
        // reports place 2 (B / C) and place 3 (a blank / D).
        const char a = i < posted.size() ? posted[i] : ' ';
        const char b = static_cast<int>(i) < own.GetLength() ? own[static_cast<int>(i)] : ' ';
        if (a == b)
            continue;
        out += String(std::to_string(i + 1).c_str()) + ": " + String(std::string(1, a).c_str()) + " / " +
               String(std::string(1, b).c_str()) + "\r\n";
    }
    return out;
}

} // namespace

// The first answer line decides for the whole import: if it is refused, the import ends with 0,
// while later refused lines are only skipped. With replace, the old answers are dropped only after
// that first line was accepted, so a source that does not fit leaves them in place.
int Study::ImportWebAnswers(const String& source, bool replace, String& message, String& detail)
{
    message.Clear();
    detail.Clear();
    Survey* survey = GetSurvey();
    String bytes;
    if (!survey || !ReadAnswersSource(source, bytes))
    {
        message = "URL inexistante";
        return 0;
    }
    const std::vector<std::string_view> lines = SplitAnswerLines(bytes);
    // In mode 2 the answers are written once, by the flush at the end; otherwise each observation
    // is saved as it is stored.
    const bool exclusive = AnswerImportOpenMode() == 2;
    int saved = 0;
    bool first = true;
    // Computed once and lent to each store by pointer, as is the question lookup, so both must
    // live through the loop.
    const String structure = survey->GetRecordFingerprint(false, false);
    PostedQuestions questions(*survey);
    for (size_t i = 0; i < lines.size(); i++)
    {
        if (lines[i].empty())
            continue;
        const StudyRequest request = StudyRequest::FromText(lines[i]);
        AnswerSaveOptions options;
        options.checkId = true;
        options.structureCheck = 1;
        options.merge = replace;
        options.hint = saved;
        options.keepSystemFields = true;
        options.structure = &structure;
        options.questions = &questions;
        String previous;
        String error;
        int o = SaveAnswersRequest(request, options, previous, error);
        if (first)
        {
            // The inner loop stops on the header's last line; the outer one then moves to the
            // empty line, which is skipped above, and first stays true for the answer line that
            // follows.
            if (o < 0 && StartsWith(lines[i], "HTTP/1.0"))
            {
                // A reply header up to its empty line.
                while (i + 1 < lines.size() && !lines[i + 1].empty())
                    i++;
                continue;
            }
            // The result taken here as a structure mismatch. A line that starts with neither "id="
            // nor "OK" becomes the message itself; otherwise the posted "cs" is compared place by
            // place with the survey's fingerprint, a missing one counting as empty.
            if (o == -461)
            {
                if (!StartsWith(lines[i], "id=") && !StartsWith(lines[i], "OK"))
                    message = String(std::string(lines[i]).c_str()).FromUTF8();
                else
                {
                    message = Literal("Enquête incompatible !");
                    const std::string* posted = request.Find("cs");
                    detail = "\r\n" + ListStructureDifferences(posted ? *posted : std::string(),
                                                               survey->GetRecordFingerprint(false, false));
                }
                return 0;
            }
            if (o < 0)
            {
                message = error;
                return 0;
            }
            first = false;
            if (replace)
            {
                survey->SetRecordCount(0);
                // A shared survey's file must not keep the replaced answers.
                if (!exclusive && !database->SaveAnswers(database->GetFile(), UsesXMLFormat()))
                {
                    message = GetSaveErrorText();
                    return 0;
                }
                // The first line was stored among the answers just dropped, so it is stored again
                // in the emptied survey.
                o = SaveAnswersRequest(request, options, previous, error);
                if (o < 0)
                    return 0;
            }
        }
        if (o < 0)
            continue;
        saved++;
        if (!exclusive)
            (void)database->SaveRecord(o, error.IsEmpty(), true, UsesXMLFormat());
    }
    if (exclusive && saved > 0)
        (void)FlushAnswers(true);
    Refresh();
    return saved;
}

// Copies the fetched survey's observations between questions of the same name. Returns their
// count, or -1 when the fetch, the opening or the save of the emptied answers fails.
int Study::ImportSurveyAnswers(const String& address, bool replace)
{
    Survey* survey = GetSurvey();
    NetSurveyImporter* importer = Service<NetSurveyImporter>::Find(); // a program without import fetches nothing
    String questionnaire;
    if (!survey || !importer || !importer->ImportNetSurvey(address, questionnaire))
        return -1;
    const int openMode = AnswerImportOpenMode();
    DBase fetched{File(questionnaire), String()};
    fetched.SetDatabaseFile(File(questionnaire));
    if (!fetched.Open(openMode, false, nullptr))
        return -1;
    // Matched once, before any answer is touched. A question whose name the fetched survey lacks
    // is left out and gets no value from it.
    std::vector<std::pair<Question*, const Question*>> pairs;
    for (Question* q : *survey)
        if (const Question* source = fetched.FindQuestion(q->GetName()))
            pairs.emplace_back(q, source);
    if (replace)
    {
        survey->SetRecordCount(0);
        if (openMode != 2 && !database->SaveAnswers(database->GetFile(), UsesXMLFormat()))
            return -1;
    }
    const int count = fetched.GetRecordCount();
    // Read after the emptying, so that replace starts from the emptied survey. In mode 2 the room
    // is made at once: 100 observations plus 3 fetched give 103, filled at 100, 101 and 102.
    // Otherwise each one is inserted at the end in turn.
    int base = survey->GetRecordCount();
    if (openMode == 2)
        survey->SetRecordCount(base + count);
    for (int r = 0; r < count; r++)
    {
        const int o = openMode == 2 ? base + r : survey->InsertRecord(survey->GetRecordCount());
        // Values pass as text, so the two surveys need not share a record layout.
        for (const auto& [target, source] : pairs)
            target->SetValueText(o, source->GetValueText(r, -1), -1);
        if (openMode != 2)
            (void)database->SaveRecord(o, true, true, UsesXMLFormat());
    }
    if (openMode == 2)
        (void)FlushAnswers(true);
    Refresh();
    return count;
}
