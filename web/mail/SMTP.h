#pragma once

#include "platform/net/Reactor.h"
#include "html/Mail.h"

#include <cstdint>
#include <memory>

// Delivers one Mail to an SMTP server, driven by the readiness notifications
// of the server loop's reactor: HELO, MAIL, one RCPT per recipient, DATA, the
// message, RSET and QUIT, each step waiting for its reply code. Any other
// code, a socket failure, the server's close or the time limit ends the
// dialogue at once (without QUIT) and the message is dropped. The object owns
// its mail and deletes itself at the end; all of it runs on the loop thread.
class SMTP : public platform::ReactorHandler
{
public:
    // Starts the dialogue; false (and the mail dropped) when the connection
    // cannot be started or the mail has no valid sender or recipient. The time
    // limit of the dialogue is the setting timeOutSMTP (ClientSettings.h).
    static bool Start(std::unique_ptr<Mail> mail, const String& host, int port, platform::Reactor& reactor);

    // Ends the dialogues whose time limit has passed (nowMs on the steady
    // clock, as SteadyMilliseconds gives); the housekeeping pass calls it.
    static void CloseExpired(std::int64_t nowMs);
    // Ends every dialogue, for the shutdown of the loop.
    static void CloseAll();
    // Dialogues in flight.
    static int GetLiveCount();
    static std::int64_t SteadyMilliseconds();

    void OnReadable() override;
    void OnWritable() override;
    void OnHangUp() override;

    // Queues the text and CR LF and asks for write notifications too. Both are
    // called from the notifications, which delete the object when it ended.
    void SendLine(const String& text);
    // Sends what the step sends and sets the next expectation.
    void RunStep(int step);

private:
    SMTP(std::unique_ptr<Mail> mail, platform::Reactor& reactor, int fd, std::int64_t deadline);
    ~SMTP() override;

    // Ends the dialogue: the socket is closed and the object leaves the live
    // list; the notification that called it then deletes it (DeleteIfClosed).
    void Destroy();
    void DeleteIfClosed();
    // Reads what is waiting and runs the step of a complete reply; false when
    // the object was destroyed.
    bool ReceiveInput();
    void Expect(int code, int step);

    std::unique_ptr<Mail> mail;
    std::int32_t expectedCode = 0;
    std::int32_t nextStep = 0;
    String output;
    String input;
    platform::Reactor& reactor;
    int fd;
    bool connecting = true;
    bool closed = false;
    std::int64_t deadline;
};
