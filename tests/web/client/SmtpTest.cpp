/*
 * Runs whole SMTP dialogues between the mail client and a fake server on a thread of its own.
 * Start only begins a dialogue; it moves on while the test turns the reactor, and the static live
 * count tells when it is over. After that the test takes the server's transcript and compares it
 * with the exact bytes expected. The cases are a full delivery, a refused recipient, a wrong
 * greeting, a silent server and mails that cannot start.
 */
#include "web/mail/SMTP.h"

#include "tests/web/client/ClientTestSupport.h"
#include "platform/net/Socket.h"
#include "tests/support/LoadStretch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// A fake SMTP server on 127.0.0.1 for one dialogue: the greeting in one piece,
// then a reply per command (DATA's text up to its final "." line), 550 to the
// RCPT of refusedAddress. It records everything the client sent.
class FakeSmtpServer
{
public:
    FakeSmtpServer(std::string greeting, std::string refusedAddress, bool silent = false)
        : greeting(std::move(greeting)), refused(std::move(refusedAddress)), silent(silent)
    {
        listenFd = ListenLocal(port);
        if (listenFd >= 0)
            thread = std::thread([this] { Run(); });
    }
    ~FakeSmtpServer()
    {
        // Run looks at the flag between its waits of 100 ms once a client is connected. The first
        // wait, for the connection itself, does not look at it.
        stop = true;
        if (thread.joinable())
            thread.join();
        if (listenFd >= 0)
            close(listenFd);
    }
    int GetPort() const { return port; }
    // Waits for the dialogue's end and answers the client's bytes.
    std::string GetTranscript()
    {
        // The transcript has no lock; the join makes the thread's writes visible here. Call this
        // only once the client has finished, or it waits for the dialogue.
        if (thread.joinable())
            thread.join();
        return transcript;
    }
    bool ClientClosed() const { return clientClosed; }

private:
    void Run()
    {
        pollfd p{listenFd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(testsupport::Stretched(std::chrono::seconds(30)).count())) <= 0)
            return;
        int fd = accept(listenFd, nullptr, nullptr);
        if (fd < 0)
            return;
        if (!silent)
            SendAllBytes(fd, greeting);
        bool inData = false;
        std::string pending;
        // Only the silent rounds count: 200 of 100 ms each allow about 20 s of silence in the
        // whole dialogue.
        for (int guard = 0; guard < 200 && !stop;)
        {
            pollfd q{fd, POLLIN, 0};
            int r = poll(&q, 1, 100);
            if (r == 0)
            {
                guard++;
                continue;
            }
            char buffer[4096];
            ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
            {
                // Set only when the client ends the connection first; after a QUIT the loop is
                // left without another read.
                clientClosed = true;
                break;
            }
            transcript.append(buffer, static_cast<size_t>(n));
            pending.append(buffer, static_cast<size_t>(n));
            size_t end;
            bool quit = false;
            // One read may bring half a line or several, so what follows the last CR LF stays in
            // pending for the next round.
            while ((end = pending.find("\r\n")) != std::string::npos)
            {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                // A silent server still reads and records, but never replies.
                if (silent)
                    continue;
                // Lines of the mail text are not commands and get no reply until the single dot. A
                // doubled dot does not match it.
                if (inData)
                {
                    if (line == ".")
                    {
                        inData = false;
                        SendAllBytes(fd, "250 queued\r\n");
                    }
                    continue;
                }
                // Commands without a branch of their own, such as HELO and RSET, get a reply of
                // two lines, and the client must not take "250-" for its end.
                if (line == "DATA")
                {
                    inData = true;
                    SendAllBytes(fd, "354 go ahead\r\n");
                }
                else if (line == "RCPT TO: <" + refused + ">")
                    SendAllBytes(fd, "550 no such user\r\n");
                else if (line == "QUIT")
                {
                    SendAllBytes(fd, "221 bye\r\n");
                    quit = true;
                }
                else
                    SendAllBytes(fd, "250-ok\r\n250 fine\r\n");
            }
            if (quit)
                break;
        }
        close(fd);
    }

    std::string greeting;
    std::string refused;
    bool silent;
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::atomic<bool> clientClosed{false};
    std::string transcript;
    std::thread thread;
};

std::unique_ptr<Mail> MakeMail()
{
    // Covers a sender and a recipient with names, a bare address, a blind copy, and a body with
    // lone LFs and lines that start with a dot.
    auto mail = std::make_unique<Mail>();
    mail->from = "Enquete <me@x.fr>";
    mail->to = "Jean Dupont <jd@x.fr>; bare@y.fr";
    mail->bcc = "hidden@z.fr";
    mail->subject = "Notice";
    mail->body = "line\n.\n.\n.5 litre";
    return mail;
}

// Runs the loop until every dialogue ended; bounded.
void RunLoop(platform::Reactor& reactor)
{
    // At most 100 rounds of up to 50 ms, so about 5 s. A dialogue still alive then shows in the
    // live count that the tests check.
    for (int i = 0; i < 100 && SMTP::GetLiveCount() > 0; i++)
        reactor.Wait(50);
}

std::string Hello()
{
    // Builds the greeting line the client is expected to send: the host name cut to 255
    // characters, or "localhost" if there is none.
    std::string name = platform::HostName();
    return "HELO " + (name.empty() ? std::string("localhost") : name.substr(0, 255)) + "\r\n";
}

TEST(SMTP, WholeDialogueWithAMultiLineGreeting)
{
    ClientSettingsScope scope;
    // "220-a" announces a further line, so the client may speak only after "220 b".
    FakeSmtpServer server("220-a\r\n220 b\r\n", "");
    platform::Reactor reactor;
    ASSERT_TRUE(reactor.IsValid());
    ASSERT_TRUE(SMTP::Start(MakeMail(), "127.0.0.1", server.GetPort(), reactor));
    RunLoop(reactor);
    EXPECT_EQ(SMTP::GetLiveCount(), 0);
    std::string transcript = server.GetTranscript();
    // The blind copy gets its RCPT like the others. The search below starts after this part
    // because the address must not appear again in the mail's text.
    std::string head = Hello() + "MAIL From: <me@x.fr>\r\nRCPT TO: <jd@x.fr>\r\nRCPT TO: <bare@y.fr>\r\n"
                                 "RCPT TO: <hidden@z.fr>\r\nDATA\r\nDate: ";
    EXPECT_EQ(transcript.substr(0, head.size()), head);
    EXPECT_EQ(transcript.find("hidden@z.fr", head.size()), std::string::npos);
    EXPECT_NE(transcript.find("\r\nFrom: Enquete <me@x.fr>\r\nTo: Jean Dupont <jd@x.fr>; bare@y.fr\r\n"
                              "Subject: Notice\r\n"),
              std::string::npos);
    // Shows the end of the text as sent: dots doubled, line ends made CR LF, then the single dot.
    // RSET and QUIT follow once the mail is queued.
    std::string tail = "8bit\r\n\r\nline\r\n..\r\n..\r\n..5 litre\r\n.\r\nRSET\r\nQUIT\r\n";
    ASSERT_GE(transcript.size(), tail.size());
    EXPECT_EQ(transcript.substr(transcript.size() - tail.size()), tail);
}

TEST(SMTP, RefusedRecipientEndsTheDialogueWithoutQuit)
{
    ClientSettingsScope scope;
    FakeSmtpServer server("220 ready\r\n", "bare@y.fr");
    platform::Reactor reactor;
    ASSERT_TRUE(SMTP::Start(MakeMail(), "127.0.0.1", server.GetPort(), reactor));
    RunLoop(reactor);
    EXPECT_EQ(SMTP::GetLiveCount(), 0);
    // One refusal gives up the whole mail: there is no RCPT for the third address, no DATA and no
    // QUIT, so the recipient accepted before gets nothing either.
    EXPECT_EQ(server.GetTranscript(), Hello() + "MAIL From: <me@x.fr>\r\nRCPT TO: <jd@x.fr>\r\nRCPT TO: <bare@y.fr>\r\n");
    EXPECT_TRUE(server.ClientClosed());
}

TEST(SMTP, WrongGreetingEndsAtOnce)
{
    ClientSettingsScope scope;
    FakeSmtpServer server("554 go away\r\n", "");
    platform::Reactor reactor;
    ASSERT_TRUE(SMTP::Start(MakeMail(), "127.0.0.1", server.GetPort(), reactor));
    RunLoop(reactor);
    EXPECT_EQ(SMTP::GetLiveCount(), 0);
    // The code is not 220, so the client sends nothing, not even its HELO.
    EXPECT_EQ(server.GetTranscript(), "");
}

TEST(SMTP, SilentServerIsDroppedAtTheTimeLimit)
{
    ClientSettingsScope scope;
    FakeSmtpServer server("", "", true);
    platform::Reactor reactor;
    ASSERT_TRUE(SMTP::Start(MakeMail(), "127.0.0.1", server.GetPort(), reactor));
    reactor.Wait(50);
    SMTP::CloseExpired(SMTP::SteadyMilliseconds());
    EXPECT_EQ(SMTP::GetLiveCount(), 1); // the limit (5 s in the tests) has not passed
    // The time is an argument, so the test moves 6000 ms ahead without waiting for them.
    SMTP::CloseExpired(SMTP::SteadyMilliseconds() + 6000);
    EXPECT_EQ(SMTP::GetLiveCount(), 0);
    EXPECT_EQ(server.GetTranscript(), "");
}

TEST(SMTP, MailsThatCannotStart)
{
    ClientSettingsScope scope;
    platform::Reactor reactor;
    int port = 0;
    int fd = ListenLocal(port);
    ASSERT_GE(fd, 0);
    // The port is known to be free, so nobody answers on it.
    close(fd);
    auto noSender = MakeMail();
    noSender->from = "a b@c";
    auto noRecipient = MakeMail();
    // The only address left contains a blank and is dropped, which leaves the mail without a
    // recipient.
    noRecipient->to = "";
    noRecipient->bcc = "x y";
    EXPECT_FALSE(SMTP::Start(std::move(noSender), "127.0.0.1", port, reactor));
    EXPECT_FALSE(SMTP::Start(std::move(noRecipient), "127.0.0.1", port, reactor));
    EXPECT_FALSE(SMTP::Start(MakeMail(), "", 25, reactor));
    EXPECT_FALSE(SMTP::Start(nullptr, "127.0.0.1", port, reactor));
    // A refused connection may only show once the loop runs.
    if (SMTP::Start(MakeMail(), "127.0.0.1", port, reactor))
        RunLoop(reactor);
    // Whether Start refused at once or the loop found out later, no dialogue may stay alive.
    EXPECT_EQ(SMTP::GetLiveCount(), 0);
}

} // namespace
