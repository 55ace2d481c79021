/*
 * Checks how a mail turns its fields into what SMTP needs: the recipients, the body text, the
 * header lines and the sender's address. Many cases carry line breaks or stray brackets, since a
 * field must not be able to add a recipient or a header of its own.
 */
#include "html/Mail.h"

#include "tests/web/client/ClientTestSupport.h"

#include <gtest/gtest.h>

namespace
{

TEST(Mail, RecipientsTable)
{
    struct Case
    {
        const char* to;
        const char* bcc;
        const char* addresses; // joined with "|"
        const char* names;
    };
    // Names run parallel to addresses, so an address without a name still adds an empty entry:
    // three addresses give "Jean Dupont||". Empty entries between separators are skipped. An
    // unclosed bracket, a blank inside the address or a second "<" drops the entry, while the
    // others still count.
    const Case cases[] = {
        {"Jean Dupont <jd@x.fr>; bare@y.fr", "hidden@z.fr", "jd@x.fr|bare@y.fr|hidden@z.fr", "Jean Dupont||"},
        {" a@b , ,c@d;", "", "a@b|c@d", "|"},
        {"", "", "", ""},
        {"no close <a@b", "x@y", "x@y", ""},
        {"bad address@b c", "", "", ""},
        {"<a@b>\r\nRCPT TO:<evil@x>", "", "a@b", ""}, // only the first bracketed address counts
        {"Evil <a@b>\r\nBcc: x@y>", "", "a@b", "Evil"},
        {"inner <a<b@c>", "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        Mail mail;
        mail.to = c.to;
        mail.bcc = c.bcc;
        Strings addresses;
        Strings names;
        mail.GetRecipients(addresses, names);
        std::string joined;
        std::string joinedNames;
        for (int i = 0; i < addresses.GetCount(); i++)
        {
            joined += (i ? "|" : "") + Std(addresses.GetAt(i));
            joinedNames += (i ? "|" : "") + Std(names.GetAt(i));
        }
        EXPECT_EQ(joined, c.addresses);
        EXPECT_EQ(joinedNames, c.names);
    }
}

TEST(Mail, BodyTable)
{
    struct Case
    {
        const char* body;
        const char* expected;
    };
    // A dot at the start of a line is doubled because a line with a single dot ends the text in
    // SMTP; the dot in "a.b" stays as it is. A lone LF or CR becomes CR LF.
    const Case cases[] = {
        {"a\r\n.\r\n.\r\nb", "a\r\n..\r\n..\r\nb"},
        {".5 litre\n..x", "..5 litre\r\n...x"},
        {"bare\nlf\rcr", "bare\r\nlf\r\ncr"},
        {"a.b\r\n", "a.b\r\n"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        Mail mail;
        mail.body = c.body;
        EXPECT_EQ(Std(mail.GetBodyText()), c.expected);
    }
}

TEST(Mail, HeaderLinesWithoutBlindCopiesOrInjectedLines)
{
    Mail mail;
    mail.from = "me@x.fr";
    mail.to = "you@y.fr";
    mail.bcc = "hidden@z.fr";
    // The line break is removed, so the rest stays part of the subject as "HiBcc: evil@x" and
    // forms no header.
    mail.subject = "Hi\r\nBcc: evil@x";
    std::string header = Std(mail.GetHeaderText());
    // Read after the header was made, so that the expected text holds the same date.
    std::string date = Std(mail.date);
    EXPECT_FALSE(date.empty());
    EXPECT_EQ(header, "Date: " + date + "\r\nFrom: me@x.fr\r\nTo: you@y.fr\r\nSubject: HiBcc: evil@x\r\n"
                      "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=windows-1252\r\n"
                      "Content-Transfer-Encoding: 8bit\r\n");
    mail.replyTo = "back@x.fr";
    EXPECT_NE(Std(mail.GetHeaderText()).find("\r\nReply-To: back@x.fr\r\nTo: "), std::string::npos);
    // "Tue, 15 Dec 2026 06:00:00 UTC": English names, fixed widths.
    ASSERT_GE(date.size(), 26u);
    EXPECT_EQ(date[3], ',');
    // The text serves as a set of letters: the check refuses characters foreign to the English day
    // names, not wrong combinations of them.
    EXPECT_EQ(date.substr(0, 3).find_first_not_of("MonTueWdhFriSatSun"), std::string::npos);
}

TEST(Mail, SenderAddress)
{
    Mail mail;
    mail.from = "Service <noreply@x.fr>";
    EXPECT_EQ(Std(mail.GetSenderAddress()), "noreply@x.fr");
    // A closing bracket without an opening one gives no address at all.
    mail.from = "a@b>";
    EXPECT_EQ(Std(mail.GetSenderAddress()), "");
}

} // namespace
