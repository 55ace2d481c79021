#include "web/study/Server.h"

#include "web/client/URL.h"
#include "web/http/ServerClock.h"
#include "web/mail/SMTP.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"

#include <filesystem>

void Server::Housekeeping()
{
    HandleQueueItem();
    CloseIdleStudies(false);
    SaveIdleAnswers();
    HTTPSServer::Housekeeping();
}

void Server::HandleQueueItem()
{
    WorkQueues::Item item = queues.TakeOne();
    if (auto* url = std::get_if<std::string>(&item))
    {
        if (urlCaller)
            urlCaller(*url);
        else
        {
            // A slow host must never stall the sockets: the call has a thread of its own.
            if (!outsideCalls)
                outsideCalls = std::make_unique<OutsideCallThread>(
                    [](const std::string& address) { (void)ReadURL(URL(FromStdString(address))); });
            outsideCalls->Post(*url);
        }
    }
    else if (auto* mail = std::get_if<std::unique_ptr<Mail>>(&item))
    {
        if (mailSender)
            mailSender(std::move(*mail));
        else
            (void)SMTP::Start(std::move(*mail), FromStdString(smtpHost), 25, GetReactor());
    }
    else if (auto* session = std::get_if<Aspx>(&item))
        accounts.CallbackAspx(session->account, session->studyFolder, session->session, session->complete);
}

void Server::CloseIdleStudies(bool all)
{
    studies.CloseIdle(Clock().Milliseconds(), static_cast<std::int64_t>(idleMinutes) * 60000, all,
                      [this](ServedStudy& closing) { CloseStudy(closing); });
}

void Server::CloseStudy(ServedStudy& closing)
{
    const std::string folder = ::StudyPagesFolder(closing.GetFile(), studiesFolder, pagesFolder);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        // The server's working files: "_" and a name with an extension.
        if (name.size() > 1 && name[0] == '_' && name.find('.') != std::string::npos && it->is_regular_file(error))
        {
            std::error_code removeError;
            std::filesystem::remove(it->path(), removeError);
        }
    }
    (void)closing.SaveAnswers(false);
}

void Server::SaveIdleAnswers()
{
    const std::int64_t saveMs = static_cast<std::int64_t>(saveMinutes) * 60000;
    for (const std::string& file : studies.SaveIdle(Clock().Milliseconds(), saveMs))
    {
        if (!studySaves)
            studySaves =
                std::make_unique<OutsideCallThread>([this](const std::string& busy) { studies.SaveWhenFree(busy); });
        studySaves->Post(file);
    }
}

void Server::Stop()
{
    HTTPSServer::Stop();
    // The queries are over: a save that waits for its study gets it now, and
    // the studies it had still to take are saved as the stop closes them.
    studySaves.reset();
}
