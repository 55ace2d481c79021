#pragma once

#include "core/text/Strings.h"

// One message for the SMTP client. "to" and "bcc" hold addresses separated by
// "," or ";", each bare or as a display name followed by the address between
// "<" and ">". The texts often come from answers typed by respondents, so the
// header lines and the addresses are made safe here: CR, LF and NUL are
// removed, and an address holding "<", ">" or a blank is refused.
class Mail
{
public:
    virtual ~Mail() = default;

    // The body for the DATA phase: every line end is CR LF and every line
    // that begins with "." gets one more dot.
    virtual String GetBodyText();
    // Date, From, Reply-To (when given), To and Subject lines, then the MIME
    // lines of plain text in the current code page; the blind copies appear in
    // no line. Sets date to the current local date and time.
    virtual String GetHeaderText();

    // The entries of to, then of bcc, trimmed; empty and refused entries are skipped.
    void GetRecipients(Strings& addresses, Strings& names) const;
    // The sender's address (the part between "<" and ">" when from has one);
    // empty when it is refused.
    String GetSenderAddress() const;

    String from;
    String replyTo;
    String to;
    String bcc;
    String subject;
    String date;
    String body;
};

// The text without CR, LF and NUL.
String RemoveLineBreaks(const String& text);
// The address of one entry ("Name <a@b>" or "a@b"), or empty when refused;
// name receives the display name.
String ParseMailAddress(const String& entry, String* name);
// "%a, %d %b %Y %H:%M:%S %Z" in English for the current local time.
String FormatMailDate();
