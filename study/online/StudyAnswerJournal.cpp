// The server's journal of a study's stored observations: replayed at the open,
// fed by each deferred store, folded by the answers' save (Study::FlushAnswers).
#include "study/Study.h"

#include "core/io/DebugLog.h"
#include "core/io/FileSystem.h"
#include "core/text/Variant.h"
#include "core/time/Clock.h"
#include "study/online/AnswerJournal.h"
#include "survey/files/DBase.h"

#include <cstdio>

namespace
{

// Another layout's entries are not ours to apply, nor to lose.
void SetJournalAside(const std::string& path)
{
    const std::string aside = path + ".refused";
    (void)std::rename(path.c_str(), aside.c_str());
    WriteDebugLog(Variant(String("Answer journal set aside: ") + FromNativePath(aside.c_str())));
}

} // namespace

int Study::OpenAnswerJournal()
{
    if (!database)
        return 0;
    const std::string path = AnswerJournal::PathFor(ToNativePath(String(database->GetFile())));
    const int replayed = AnswerJournal::Replay(path, *database);
    if (replayed < 0)
        SetJournalAside(path);
    auto journal = std::make_shared<AnswerJournal>(path);
    if (!journal->Open(*database))
        WriteDebugLog(Variant(String("Answer journal not opened: ") + FromNativePath(path.c_str())));
    std::lock_guard<std::mutex> lock(answersLock);
    answerJournal = std::move(journal);
    journalTicketPending = false;
    // The replayed observations reach the answer files at the next save.
    if (replayed > 0 && answersModifiedTick == 0)
        answersModifiedTick = GetTickMilliseconds() == 0 ? 1 : GetTickMilliseconds();
    return replayed;
}

int Study::FoldLeftAnswerJournal()
{
    if (!database || answerJournal)
        return 0;
    const std::string path = AnswerJournal::PathFor(ToNativePath(String(database->GetFile())));
    if (!AnswerJournal::HoldsEntries(path) || AnswerJournal::IsHeld(path))
        return 0;
    const int replayed = AnswerJournal::Replay(path, *database);
    if (replayed < 0)
    {
        SetJournalAside(path);
        return -1;
    }
    // The journal goes only once the answer files hold its entries: a kill
    // in between replays the same entries onto the same places again.
    if (replayed > 0 && !FlushAnswers(true))
    {
        WriteDebugLog(Variant(String("Answer journal not folded: ") + FromNativePath(path.c_str())));
        return -1;
    }
    if (!AnswerJournal::Remove(path))
        return -1;
    if (replayed > 0)
        Refresh();
    return replayed;
}

bool Study::TakeJournalTicket(std::uint64_t& ticket)
{
    std::lock_guard<std::mutex> lock(answersLock);
    if (!journalTicketPending)
        return false;
    journalTicketPending = false;
    ticket = journalTicket;
    return true;
}
