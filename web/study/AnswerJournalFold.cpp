// The answer journals a former run left behind, folded at the server's start:
// every submission it acknowledged reaches the answer files before anyone
// reads them, whether or not the server opens that study again.
#include "web/study/Server.h"

#include "core/Service.h"
#include "study/online/AnswerJournal.h"
#include "web/study/ServedStudy.h"

#include <filesystem>

std::size_t Server::FoldAnswerJournals()
{
    namespace fs = std::filesystem;
    StudyOpener* opener = Service<StudyOpener>::Find();
    if (opener == nullptr || studiesFolder.empty())
        return 0;
    std::error_code error;
    std::vector<fs::path> journals;
    fs::recursive_directory_iterator it(studiesFolder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->path().extension() == ".jnl" && it->is_regular_file(error) && !it->is_symlink(error))
            journals.push_back(it->path());
    std::size_t folded = 0;
    for (const fs::path& journal : journals)
    {
        if (!AnswerJournal::HoldsEntries(journal.string()))
            continue;
        // The study of that questionnaire (its study file when one has its
        // name): opening it replays the journal, the save folds it.
        fs::path questionnaire = journal;
        questionnaire.replace_extension(".que");
        std::unique_ptr<ServedStudy> served = opener->OpenFromFile(questionnaire.string());
        if (served && served->SaveAnswers(true))
            ++folded;
    }
    return folded;
}

int Server::Start()
{
    // Once per run: a start after a pause finds its studies open, their
    // journals in use.
    if (!journalsFolded)
    {
        journalsFolded = true;
        (void)FoldAnswerJournals();
    }
    return HTTPSServer::Start();
}
