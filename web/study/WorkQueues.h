#pragma once

#include "html/Mail.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

// A session to hand to the accounts library.
struct Aspx
{
    std::string account;     // the folder two levels above the study file
    std::string studyFolder; // the study file's own folder
    std::string session;     // the request's aspxid
    bool complete = false;
};

// The three queues of outside work that page builders fill and the
// housekeeping pass drains one item at a time: URLs first, then mails, then
// sessions. Producers may run on any worker.
class WorkQueues
{
public:
    using Item = std::variant<std::monostate, std::string, std::unique_ptr<Mail>, Aspx>;

    void QueueURL(std::string url);
    void QueueMail(std::unique_ptr<Mail> mail);
    void QueueAspx(Aspx session);
    // The oldest URL, else the oldest mail, else the oldest session; empty
    // (monostate) when all three are empty.
    Item TakeOne();
    std::size_t Count();

private:
    // Guards the three queues and nothing else; never held while calling out.
    std::mutex queueLock;
    std::deque<std::string> urlCalls;
    std::deque<std::unique_ptr<Mail>> mails;
    std::deque<Aspx> aspxSessions;
};

// The outside-call thread: runs calls one after the other on a thread of
// its own, so that a slow host (or a study a query holds) never holds the
// server loop. Calls still waiting at the end are dropped.
class OutsideCallThread
{
public:
    using Call = std::function<void(const std::string& url)>;

    explicit OutsideCallThread(Call call);
    ~OutsideCallThread();
    OutsideCallThread(const OutsideCallThread&) = delete;
    OutsideCallThread& operator=(const OutsideCallThread&) = delete;

    void Post(std::string url);

private:
    void Run();

    Call call;
    // Guards waiting and stopping.
    std::mutex mutex;
    std::condition_variable condition;
    std::deque<std::string> waiting;
    bool stopping = false;
    std::thread thread;
};
