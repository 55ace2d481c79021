/*
 * Turns a mail's fields into the header and body texts of an SMTP transfer and into lists of
 * recipients. Recipient and sender entries go through ParseMailAddress, which refuses an address
 * by returning an empty text; header values instead lose their CR, LF and NUL and are otherwise
 * written as typed. The texts are built afresh from the fields at each call, and building the
 * header also stores the date.
 */
#include "html/Mail.h"

#include "core/text/CodePages.h"

#include <cstdio>
#include <ctime>

namespace
{

bool IsSafeAddress(const String& address)
{
    if (address.IsEmpty())
        return false;
    for (int i = 0; i < address.GetLength(); i++)
    {
        char c = address[i];
        if (c == '<' || c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0)
            return false;
    }
    return true;
}

// Appends to both lists in step, so that addresses[i] belongs to names[i]; a bare address adds an
// empty name to keep the indexes equal.
void AddEntries(const String& list, Strings& addresses, Strings& names)
{
    Strings entries;
    entries.SplitAny(list.GetText(), ",;");
    for (int i = 0; i < entries.GetCount(); i++)
    {
        String name;
        String address = ParseMailAddress(entries.GetAt(i), &name);
        if (address.IsEmpty())
            continue;
        addresses.AddString(address);
        names.AddString(name);
    }
}

} // namespace

String RemoveLineBreaks(const String& text)
{
    String out;
    for (int i = 0; i < text.GetLength(); i++)
    {
        char c = text[i];
        if (c != '\r' && c != '\n' && c != 0)
            out.AppendChar(c);
    }
    return out;
}

String ParseMailAddress(const String& entry, String* name)
{
    String text = entry;
    text.Trim();
    // Cleared before any return, so a bare or refused entry leaves name empty.
    if (name)
        name->Clear();
    if (text.IsEmpty())
        return String();
    int open = text.FindChar('<');
    if (open < 0)
        return IsSafeAddress(text) ? text : String();
    // The ">" is searched from the "<" on. In "Ann <a@b>" open is 4 and close 8, so Mid(5, 3)
    // gives "a@b" and Left(4) the name; text after the ">" is ignored.
    int close = text.FindChar('>', open);
    if (close < 0)
        return String();
    String address = text.Mid(open + 1, close - open - 1);
    address.Trim();
    if (!IsSafeAddress(address))
        return String();
    if (name)
    {
        *name = RemoveLineBreaks(text.Left(open));
        name->Trim();
    }
    return address;
}

String FormatMailDate()
{
    // Fixed English names, as strftime would follow the locale.
    static const char* const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[96];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %s", Days[local.tm_wday % 7], local.tm_mday,
                  Months[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_zone ? local.tm_zone : "");
    return String(text);
}

String Mail::GetBodyText()
{
    String out;
    bool lineStart = true;
    int n = body.GetLength();
    for (int i = 0; i < n; i++)
    {
        char c = body[i];
        if (c == '\r' || c == '\n')
        {
            // CR LF, a bare LF and a bare CR all end a line.
            if (c == '\r' && i + 1 < n && body[i + 1] == '\n')
                i++;
            out.AppendText("\r\n");
            lineStart = true;
            continue;
        }
        // ".a" LF ".b" becomes "..a" CR LF "..b": SMTP ends a message at a line holding a single
        // dot, and the receiver takes the added one off.
        if (lineStart && c == '.')
            out.AppendChar('.');
        out.AppendChar(c);
        lineStart = false;
    }
    return out;
}

String Mail::GetHeaderText()
{
    date = FormatMailDate();
    String out = "Date: " + date + "\r\n";
    // A CR LF left in a value would begin a header line of its own.
    out += "From: " + RemoveLineBreaks(from) + "\r\n";
    if (!replyTo.IsEmpty())
        out += "Reply-To: " + RemoveLineBreaks(replyTo) + "\r\n";
    out += "To: " + RemoveLineBreaks(to) + "\r\n";
    out += "Subject: " + RemoveLineBreaks(subject) + "\r\n";
    // The texts are 8-bit code-page bytes: say so, or accents arrive garbled.
    out += "MIME-Version: 1.0\r\n";
    out += String("Content-Type: text/plain; charset=") + GetCodePageName() + "\r\n";
    out += "Content-Transfer-Encoding: 8bit\r\n";
    // The blank line that separates header and body is not part of the result.
    return out;
}

void Mail::GetRecipients(Strings& addresses, Strings& names) const
{
    addresses.RemoveAll();
    names.RemoveAll();
    AddEntries(to, addresses, names);
    AddEntries(bcc, addresses, names);
}

String Mail::GetSenderAddress() const
{
    return ParseMailAddress(from, nullptr);
}
