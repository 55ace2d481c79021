// The study server's information document: the server's state and load,
// then what the study offers.
#include "study/Study.h"

#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/time/DateTime.h"
#include "study/online/StudyOnlineServices.h"
#include "survey/files/DBase.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace
{

// Window lengths in seconds. The index links each length to its entry in the windows array and to
// its place in the joined lists.
constexpr std::int64_t serverInfoWindows[4] = {300, 600, 1800, 3600};

// Totals of the exchanges that fall in one window: received and sent in units of 1024 bytes,
// duration in milliseconds, slow as a count of exchanges.
struct ServerInfoWindow
{
    std::int64_t requests = 0;
    double received = 0;
    double sent = 0;
    std::int64_t duration = 0;
    std::int64_t slow = 0;
};

// The format must consume exactly one double, which is why callers cast their integers or pass
// them through this parameter. A result longer than 63 characters is cut by snprintf.
String ServerInfoNumber(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return String(buffer);
}

String ServerInfoDate(std::int64_t seconds) { return DateTime(static_cast<std::int32_t>(seconds)).Format("jj/mm/aaaa hh:mm"); }

// Four values joined as "a, b, c, d", each with its suffix.
template <class Value>
String JoinWindows(const ServerInfoWindow (&windows)[4], Value value, const char* suffix)
{
    // The callback runs once per window, in index order 0 to 3. The "charge" callback depends on
    // this, because it advances its own counter at each call.
    String out;
    for (int i = 0; i < 4; i++)
    {
        if (i > 0)
            out += ", ";
        out += value(windows[i]);
        out += suffix;
    }
    return out;
}

// Names of the sheets whose kind lies between firstKind and lastKind, both included, joined with
// semicolons. Null sheets give an empty text.
String JoinSheetNames(const StudySheets* sheets, int firstKind, int lastKind)
{
    String out;
    for (int i = 0; sheets && i < sheets->GetCount(); i++)
    {
        const int kind = sheets->GetKind(sheets->GetAt(i));
        if (kind < firstKind || kind > lastKind)
            continue;
        // The test is on the text and not on the index, since skipped sheets would otherwise leave
        // a leading semicolon.
        if (!out.IsEmpty())
            out += ";";
        out += sheets->GetName(sheets->GetAt(i));
    }
    return out;
}

// The separator depends on the index, so an empty name keeps its place: "a", "" and "b" give
// "a;;b".
String JoinNames(const Strings& names)
{
    String out;
    for (int i = 0; i < names.GetCount(); i++)
    {
        if (i > 0)
            out += ";";
        out += *names[i];
    }
    return out;
}

// Writes the element about the server itself, inside the element the caller has opened. It covers
// all open studies, not just the one that answers the request.
void WriteServerPart(XMLPropertyWriter& writer, const ServerInfoSource& server)
{
    writer.BeginElement("talvek");
    writer.WriteElement("version", server.GetProgramVersion());
    writer.WriteElement("host", server.GetHost());
    writer.WriteElement("urlplateform", server.GetAccountsUrl());
    struct stat status = {};
    const String program = server.GetProgramFile();
    // The date is the program file's last modification. The element is left out when no program
    // file is known or stat fails.
    if (!program.IsEmpty() && ::stat(program.ToUTF8().GetText(), &status) == 0)
        writer.WriteElement("date", ServerInfoDate(status.st_mtime));
    writer.WriteElement("start", ServerInfoDate(server.GetStartTime()));
    Studies& studies = GetStudies();
    writer.WriteElement("nsurveys", ServerInfoNumber("%.0f", studies.GetCount()));
    for (const Study* study : studies)
    {
        const Survey* survey = study->GetSurvey();
        // The attributes are set before the element they belong to: WriteEmptyElement comes last
        // and closes the entry of this study.
        writer.SetAttributeString("name", study->GetName());
        writer.SetAttributeString("version", study->version);
        writer.SetAttributeInt("nquestions", survey ? survey->GetQuestionCount() : 0);
        writer.SetAttributeInt("nrecords", survey ? survey->GetRecordCount() : 0);
        writer.WriteEmptyElement("survey");
    }
    const std::int64_t now = server.GetNow();
    ServerInfoWindow windows[4];
    // The windows overlap, so an exchange counts in each one that reaches back to it: one that is
    // 400 seconds old enters the 600, 1800 and 3600 second windows but not the 300 second one. One
    // exactly 300 seconds old is already outside the first.
    for (const ServerExchange& exchange : server.GetExchanges())
        for (int w = 0; w < 4; w++)
            if (exchange.time > now - serverInfoWindows[w])
            {
                ServerInfoWindow& window = windows[w];
                window.requests++;
                window.received += static_cast<double>(exchange.received) / 1024.0;
                window.sent += static_cast<double>(exchange.sent) / 1024.0;
                window.duration += exchange.duration;
                // Slow means strictly longer than 10000 ms, ten seconds.
                window.slow += exchange.duration > 10000 ? 1 : 0;
            }
    // The first second of the server divides by 1, not by 0.
    const std::int64_t uptime = std::max<std::int64_t>(1, now - server.GetStartTime());
    // Follows the window that JoinWindows is passing, since the callback receives the totals
    // without their index.
    int w = 0;
    writer.WriteElement("charge", JoinWindows(windows, [&w, uptime](const ServerInfoWindow& window) {
        // Milliseconds of work over seconds of window, as a percentage: ms / (1000 * s) * 100 is
        // ms / (10 * s). 45000 ms in the 300 second window give 45000 / 3000 = 15. A server up for
        // 120 seconds divides by 1200 instead and gives 37, as the integer division drops the
        // fraction. Exchanges that overlap in time can bring the figure above 100.
        const std::int64_t divisor = 10 * std::max<std::int64_t>(1, std::min(serverInfoWindows[w++], uptime));
        return ServerInfoNumber("%.0f", static_cast<double>(window.duration / divisor));
    }, "%"));
    writer.WriteElement("ko_in", JoinWindows(windows, [](const ServerInfoWindow& x) { return ServerInfoNumber("%.0lf", x.received); }, ""));
    writer.WriteElement("ko_out", JoinWindows(windows, [](const ServerInfoWindow& x) { return ServerInfoNumber("%.0lf", x.sent); }, ""));
    writer.WriteElement("nrequests", JoinWindows(windows, [](const ServerInfoWindow& x) { return ServerInfoNumber("%.0f", static_cast<double>(x.requests)); }, ""));
    writer.WriteElement("nrequests10", JoinWindows(windows, [](const ServerInfoWindow& x) { return ServerInfoNumber("%.0f", static_cast<double>(x.slow)); }, ""));
    writer.EndElement();
}

} // namespace

String Study::WriteServerInfo(String& out, const String& serverUrl, const ServerInfoSource& server) const
{
    out.Clear();
    BufferOutputStream buffer(out);
    {
        // The inner block ends the writer's life before out is copied into the result, while the
        // buffer it writes to still exists.
        XMLPropertyWriter writer(buffer, false);
        writer.BeginElement("infos");
        WriteServerPart(writer, server);
        writer.BeginElement("study");
        writer.WriteElement("version", version);
        writer.WriteElement("lang", server.GetLanguageCode());
        writer.WriteElement("urlserver", serverUrl);
        // The element number is the position in this array plus one, not the kind: styles1 lists
        // kind 5, styles2 kind 0 and styles5 kind 3. Reordering the array changes what clients
        // read under each name.
        const int styleKinds[5] = {5, 0, 1, 2, 3};
        for (int i = 0; i < 5; i++)
            writer.WriteElement(String("styles") + ServerInfoNumber("%.0f", i + 1),
                                JoinNames(server.GetStyleSheetNames(styleKinds[i])));
        // Kind 5 makes the forms and kinds 0 to 3 the views; a sheet of kind 4 appears in neither
        // list.
        writer.WriteElement("forms", JoinSheetNames(sheets.get(), 5, 5));
        writer.WriteElement("views", JoinSheetNames(sheets.get(), 0, 3));
        Strings names;
        for (const Report* report : reports)
            names.AddString(report->name);
        writer.WriteElement("reports", JoinNames(names));
        names.RemoveAll();
        for (const Profile* profile : profiles)
            names.AddString(DescribeSample(profile, false));
        writer.WriteElement("samples", JoinNames(names));
        // Expressions are numbered from 1 in the order of the profiles, the same order as the
        // names in "samples", so expression2 belongs to the second sample.
        for (int i = 0; i < profiles.GetCount(); i++)
            writer.WriteElement(String("expression") + ServerInfoNumber("%.0f", i + 1), profiles[i]->expression);
        names.RemoveAll();
        // Without a survey the list stays empty and the "variables" element is still written.
        if (const Survey* survey = GetSurvey())
            for (const Question* q : *survey)
                names.AddString(q->GetName());
        writer.WriteElement("variables", JoinNames(names));
        // Zero stands for no limit in both values. The element appears as soon as one is set, and
        // a missing expiry is then written as an empty attribute.
        if (maxReplies != 0 || expiry != 0)
        {
            writer.SetAttributeInt("maxrep", maxReplies);
            writer.SetAttributeString("expire", expiry != 0 ? DateTime(expiry).Format("jj/mm/aaaa") : String());
            writer.WriteEmptyElement("values");
        }
        if (signatures.GetCount() > 0)
        {
            writer.BeginElement("signature");
            // The first two characters of each signature are the element's name and the remainder
            // its content: "FRMerci" becomes an element FR holding "Merci".
            for (const String* text : signatures)
                writer.WriteCDataElement(text->Left(2), text->MidToEnd(2));
            writer.EndElement();
        }
        writer.EndElement();
        writer.EndElement();
    }
    return out;
}
