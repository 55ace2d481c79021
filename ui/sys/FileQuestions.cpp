/*
 * Builds the open and save questions and passes them to the installed chooser. Each question moves
 * the current folder to its starting place, and a keeper object moves it back on every return.
 * Answers are made absolute before that happens, so they stay valid afterwards.
 */
#include "ui/sys/FileQuestions.h"

#include "ui/texts/StringID.h"

namespace
{

// Puts the current folder back when the question is over, whatever its answer.
class CurrentFolderKeeper
{
public:
    CurrentFolderKeeper() : saved(File::GetCurrentDirectory()) {}
    // An empty saved folder means there is nothing to go back to.
    ~CurrentFolderKeeper()
    {
        if (!saved.IsEmpty())
            (void)saved.SetCurrentDirectory();
    }
    CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
    CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

private:
    File saved;
};

bool Ask(const FileQuestion& question, File* chosen)
{
    FileChooser* chooser = Service<FileChooser>::Find();
    if (!chooser)
        return false;
    File answer;
    // An empty path counts as a cancel, even when the chooser reports success.
    if (!chooser->Choose(question, &answer) || answer.IsEmpty())
        return false;
    *chosen = answer.MakeAbsolute(File::GetCurrentDirectory());
    return true;
}

} // namespace


File AskOpenFileName(int titleId, int filterId, File* startFolder)
{
    // Declared first, so it is destroyed after the other locals, once the answer has been
    // resolved.
    CurrentFolderKeeper keeper;
    FileQuestion question;
    question.title = StringID(titleId);
    question.filter = StringID(filterId);
    question.fileMustExist = true;
    if (startFolder && !startFolder->IsEmpty())
    {
        (void)startFolder->SetCurrentDirectory();
        question.initialFolder = *startFolder;
    }
    File chosen;
    if (!Ask(question, &chosen))
        return File();
    // Updated only on OK; a cancel leaves the caller's folder as it was.
    if (startFolder)
        *startFolder = chosen.GetDirectory();
    return chosen;
}

File AskSaveFileName(int titleId, int filterId, const File& defaultPath, const char* defaultExtension)
{
    CurrentFolderKeeper keeper;
    FileQuestion question;
    question.save = true;
    question.title = StringID(titleId);
    question.filter = StringID(filterId);
    question.defaultExtension = defaultExtension ? defaultExtension : "";
    question.overwritePrompt = true;
    if (!defaultPath.IsEmpty())
    {
        question.proposedName = defaultPath.GetName();
        File folder = defaultPath.GetDirectory();
        if (!folder.IsEmpty())
        {
            (void)folder.SetCurrentDirectory();
            question.initialFolder = folder;
        }
    }
    File chosen;
    if (!Ask(question, &chosen))
        return File();
    // Only the name is tested, so a dot in a folder does not count. With the default "txt",
    // "notes" becomes "notes.txt" and "notes.csv" stays. The default is given without its dot.
    if (!question.defaultExtension.IsEmpty() && chosen.GetName().GetExtension().IsEmpty())
        chosen = File(chosen + "." + question.defaultExtension);
    return chosen;
}
