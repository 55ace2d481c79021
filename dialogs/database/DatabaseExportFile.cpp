/*
 * Asks where to save an exported text, has the caller's function produce it and writes the result
 * to the chosen file. The text is made after the choice, so cancelling costs no work. A false from
 * make ends the export silently, while a failed write shows an error.
 */
#include "dialogs/database/DatabaseExportFile.h"

#include "core/Service.h"
#include "core/io/DurableFile.h"
#include "study/Study.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"

void SaveDatabaseExport(const Study& study, const char* filter, const char* extension,
                        const std::function<bool(String&)>& make)
{
    FileChooser* chooser = Service<FileChooser>::Find();
    if (!chooser)
        return;
    FileQuestion question;
    question.save = true;
    question.title = InterfaceText("Exporter");
    question.filter = InterfaceText(filter);
    question.proposedName = File(study.path.GetPathWithoutExtension() + "." + extension);
    question.defaultExtension = extension;
    question.overwritePrompt = true;
    File chosen;
    String text;
    if (!chooser->Choose(question, &chosen) || !make(text))
        return;
    if (!WriteFileDurably(chosen, text.GetText(), static_cast<std::size_t>(text.GetLength())))
        (void)ShowError(InterfaceText("Impossible d'enregistrer le fichier."));
}
