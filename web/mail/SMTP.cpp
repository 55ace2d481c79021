/*
 * Sends one mail over a non-blocking socket as a chain of steps driven by reactor notifications.
 * Start connects and registers the object; from then on ReceiveInput gathers a reply, compares its
 * code with the one Expect stored and lets RunStep queue the next command, which OnWritable sends.
 * Ending has two stages: Destroy closes the socket and marks the object closed, and the
 * notification deletes it as its last act, so code further up the call chain can still read its
 * members.
 */
#include "web/mail/SMTP.h"

#include "platform/net/Socket.h"
#include "web/client/ClientSettings.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <netdb.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int MaxReplyBytes = 65536;

enum Step : int
{
    StepHelo = 1,
    StepMail = 2,
    StepData = 3,
    StepReset = 4,
    StepQuit = 5,
    StepClose = 6,
    // Must stay the highest value: recipient k has step 10 + k, so the numbers above are
    // open-ended.
    StepRecipients = 10,
};

// The dialogues in flight; used by the loop thread only.
std::set<SMTP*>& LiveDialogues()
{
    static std::set<SMTP*> live;
    return live;
}

// A non-blocking connection under way (or made) to host:port; -1 on failure.
int StartConnection(const String& host, int port)
{
    if (host.IsEmpty() || port <= 0 || port > 65535)
        return -1;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(host.GetText(), service.c_str(), &hints, &list) != 0 || !list)
        return -1;
    int fd = -1;
    for (const addrinfo* a = list; a && fd < 0; a = a->ai_next)
    {
        fd = socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // EINPROGRESS counts as started. The next address is tried only when this one fails at
        // once; a failure that shows later reaches OnWritable and ends the dialogue.
        if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS)
        {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(list);
    return fd;
}

constexpr unsigned AllInterests = platform::InterestRead | platform::InterestWrite | platform::InterestHangUp;
constexpr unsigned ReadInterests = platform::InterestRead | platform::InterestHangUp;

} // namespace

std::int64_t SMTP::SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool SMTP::Start(std::unique_ptr<Mail> mail, const String& host, int port, platform::Reactor& reactor)
{
    if (!mail || mail->GetSenderAddress().IsEmpty())
        return false;
    Strings addresses;
    Strings names;
    mail->GetRecipients(addresses, names);
    if (addresses.IsEmpty())
        return false;
    int fd = StartConnection(host, port);
    if (fd < 0)
        return false;
    // The setting is in seconds: 30 gives a deadline 30000 ms from now, for the whole dialogue and
    // not for each step.
    std::int64_t limit = static_cast<std::int64_t>(GetClientSettings().timeOutSMTP) * 1000;
    SMTP* smtp = new SMTP(std::move(mail), reactor, fd, SteadyMilliseconds() + limit);
    if (!reactor.Add(fd, smtp, AllInterests))
    {
        platform::CloseSocket(fd);
        smtp->fd = -1; // never added: nothing to remove from the reactor
        delete smtp;
        return false;
    }
    // The server speaks first, so nothing is queued until its 220 greeting has arrived.
    smtp->Expect(220, StepHelo);
    return true;
}

SMTP::SMTP(std::unique_ptr<Mail> mail, platform::Reactor& reactor, int fd, std::int64_t deadline)
    : mail(std::move(mail)), reactor(reactor), fd(fd), deadline(deadline)
{
    LiveDialogues().insert(this);
}

SMTP::~SMTP()
{
    Destroy();
}

void SMTP::CloseExpired(std::int64_t nowMs)
{
    // Collected first, because each delete erases its object from the live set and would
    // invalidate the iterator of a loop over it.
    std::vector<SMTP*> expired;
    for (SMTP* smtp : LiveDialogues())
        if (nowMs >= smtp->deadline)
            expired.push_back(smtp);
    for (SMTP* smtp : expired)
        delete smtp; // never called from inside a notification of the reactor
}

void SMTP::CloseAll()
{
    std::vector<SMTP*> all(LiveDialogues().begin(), LiveDialogues().end());
    for (SMTP* smtp : all)
        delete smtp;
}

int SMTP::GetLiveCount()
{
    return static_cast<int>(LiveDialogues().size());
}

void SMTP::Destroy()
{
    // Lets Destroy run more than once, as when the destructor follows a dialogue that has already
    // ended.
    if (closed)
        return;
    closed = true;
    LiveDialogues().erase(this);
    if (fd >= 0)
    {
        // Removed before the close: once closed, the descriptor number can be given to a new
        // socket.
        reactor.Remove(fd);
        platform::CloseSocket(fd);
        fd = -1;
    }
}

void SMTP::DeleteIfClosed()
{
    // Callers must not touch a member after this call, since the object may be gone.
    if (closed)
        delete this;
}

void SMTP::Expect(int code, int step)
{
    expectedCode = code;
    nextStep = step;
}

void SMTP::SendLine(const String& text)
{
    output += text;
    output.AppendText("\r\n");
    if (!closed && !reactor.SetInterest(fd, AllInterests))
        Destroy();
}

void SMTP::RunStep(int step)
{
    if (step == StepHelo)
    {
        std::string name = platform::HostName();
        if (name.empty())
            name = "localhost";
        if (name.size() > 255)
            name.resize(255);
        Expect(250, StepMail);
        SendLine(("HELO " + name).c_str());
    }
    else if (step == StepMail)
    {
        Expect(250, StepRecipients);
        SendLine("MAIL From: <" + mail->GetSenderAddress() + ">");
    }
    else if (step >= StepRecipients)
    {
        Strings addresses;
        Strings names;
        mail->GetRecipients(addresses, names);
        // With two recipients, step 10 sends the first and step 11 the second; at step 12, k
        // equals the count and DATA follows. The list is read from the mail again at each step, so
        // its order has to stay the same during the dialogue.
        int k = step - StepRecipients;
        if (k < addresses.GetCount())
        {
            Expect(250, step + 1);
            SendLine("RCPT TO: <" + addresses.GetAt(k) + ">");
        }
        else
        {
            Expect(354, StepData);
            SendLine("DATA");
        }
    }
    else if (step == StepData)
    {
        Expect(250, StepReset);
        // The empty line separates header from body, and the line holding only "." tells the
        // server that the message is complete. All of it is queued here, and SendLine then asks
        // for the write notifications.
        output += mail->GetHeaderText() + "\r\n" + mail->GetBodyText() + "\r\n";
        SendLine(".");
    }
    else if (step == StepReset)
    {
        Expect(250, StepQuit);
        SendLine("RSET");
    }
    else if (step == StepQuit)
    {
        Expect(221, StepClose);
        SendLine("QUIT");
    }
    else
        Destroy();
}

bool SMTP::ReceiveInput()
{
    long waiting = platform::BytesWaiting(fd);
    // A readable socket with no bytes waiting means that the server closed or the connection
    // failed.
    if (waiting <= 0)
    {
        Destroy();
        return false;
    }
    std::string buffer(static_cast<size_t>(waiting < MaxReplyBytes ? waiting : MaxReplyBytes), '\0');
    platform::IoResult result = platform::ReceiveBytes(fd, buffer.data(), buffer.size());
    if (result.status == platform::IoStatus::WouldBlock)
        return true;
    if (result.status != platform::IoStatus::Done || result.count == 0 ||
        input.GetLength() + static_cast<long long>(result.count) > MaxReplyBytes)
    {
        Destroy();
        return false;
    }
    input.AppendBytes(buffer.data(), static_cast<int>(result.count));
    // The reply is complete at its first line whose fourth character is not "-".
    int start = 0;
    // Stays -1 until a final line is found; the input is then kept and scanned again from its
    // start when more arrives. For "250-a" followed by "250 b", the first line is skipped and the
    // second gives 250.
    int code = -1;
    for (int end; (end = input.FindChar('\n', start)) >= 0; start = end + 1)
    {
        String line = input.Mid(start, end - start);
        if (line.GetLength() >= 4 && line[3] == '-')
            continue;
        // A line too short for a code gives 0, which no step expects, so the dialogue ends.
        code = line.GetLength() >= 3 ? std::atoi(line.Left(3).GetText()) : 0;
        break;
    }
    if (code < 0)
        return true;
    input.Clear();
    if (code != expectedCode)
    {
        Destroy();
        return false;
    }
    RunStep(nextStep);
    return !closed;
}

void SMTP::OnReadable()
{
    (void)ReceiveInput();
    DeleteIfClosed();
}

void SMTP::OnWritable()
{
    if (connecting)
    {
        // The first write notification only tells that the connection attempt is over; SO_ERROR
        // tells whether it succeeded.
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        {
            Destroy();
            DeleteIfClosed();
            return;
        }
        connecting = false;
    }
    while (!output.IsEmpty())
    {
        platform::IoResult result = platform::SendBytes(fd, output.GetText(), static_cast<size_t>(output.GetLength()));
        if (result.status == platform::IoStatus::WouldBlock)
            return; // the write interest stays: the next notification sends the rest
        if (result.status != platform::IoStatus::Done)
        {
            Destroy();
            DeleteIfClosed();
            return;
        }
        // A send may take part of the text: if 10 of 25 bytes went, the remaining 15 are tried in
        // the next round.
        output = output.MidToEnd(static_cast<int>(result.count));
    }
    // With nothing left to send, write notifications are given up until SendLine asks for them
    // again.
    if (!reactor.SetInterest(fd, ReadInterests))
        Destroy();
    DeleteIfClosed();
}

void SMTP::OnHangUp()
{
    // A last reply may still be waiting (the "221" before the server's close).
    if (platform::BytesWaiting(fd) > 0)
        (void)ReceiveInput();
    // Does nothing if ReceiveInput has already ended the dialogue.
    Destroy();
    DeleteIfClosed();
}
