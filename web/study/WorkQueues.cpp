/*
 * Holds outside work in two ways that share no state. WorkQueues keeps items under one mutex until
 * a caller takes them; OutsideCallThread keeps its own URLs and calls them in order of posting on
 * its own thread.
 */
#include "web/study/WorkQueues.h"

void WorkQueues::QueueURL(std::string url)
{
    std::lock_guard<std::mutex> guard(queueLock);
    urlCalls.push_back(std::move(url));
}

void WorkQueues::QueueMail(std::unique_ptr<Mail> mail)
{
    std::lock_guard<std::mutex> guard(queueLock);
    mails.push_back(std::move(mail));
}

void WorkQueues::QueueAspx(Aspx session)
{
    std::lock_guard<std::mutex> guard(queueLock);
    aspxSessions.push_back(std::move(session));
}

WorkQueues::Item WorkQueues::TakeOne()
{
    std::lock_guard<std::mutex> guard(queueLock);
    Item item;
    if (!urlCalls.empty())
    {
        item = std::move(urlCalls.front());
        urlCalls.pop_front();
    }
    else if (!mails.empty())
    {
        item = std::move(mails.front());
        mails.pop_front();
    }
    else if (!aspxSessions.empty())
    {
        item = std::move(aspxSessions.front());
        aspxSessions.pop_front();
    }
    return item;
}

std::size_t WorkQueues::Count()
{
    std::lock_guard<std::mutex> guard(queueLock);
    return urlCalls.size() + mails.size() + aspxSessions.size();
}

// thread is the last member declared, so the mutex, condition and queue exist before Run uses
// them.
OutsideCallThread::OutsideCallThread(Call call) : call(std::move(call)), thread(&OutsideCallThread::Run, this) {}

OutsideCallThread::~OutsideCallThread()
{
    {
        std::lock_guard<std::mutex> guard(mutex);
        stopping = true;
        waiting.clear();
    }
    condition.notify_one();
    // Waits for a call already running: stopping is read only between calls.
    thread.join();
}

void OutsideCallThread::Post(std::string url)
{
    {
        std::lock_guard<std::mutex> guard(mutex);
        waiting.push_back(std::move(url));
    }
    condition.notify_one();
}

void OutsideCallThread::Run()
{
    for (;;)
    {
        std::string url;
        {
            std::unique_lock<std::mutex> guard(mutex);
            // The condition is tested before sleeping too, so a URL posted before the thread gets
            // here is not missed.
            condition.wait(guard, [this] { return stopping || !waiting.empty(); });
            if (stopping)
                return;
            url = std::move(waiting.front());
            waiting.pop_front();
        }
        // Called with the lock released, so that Post does not wait for a slow call.
        call(url);
    }
}
