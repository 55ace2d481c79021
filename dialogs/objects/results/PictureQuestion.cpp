/*
 * Fills a FileQuestion with a picture filter and hands it to the chooser service; the chosen path
 * is returned only when Choose reports success, otherwise the result is empty.
 */
#include "dialogs/objects/results/PictureQuestion.h"

#include "core/Service.h"
#include "ui/sys/FileQuestions.h"

String AskPictureFile()
{
    FileChooser* chooser = Service<FileChooser>::Find();
    if (chooser == nullptr)
        return String();
    FileQuestion question;
    question.title = Literal("Ouvrir une image");
    question.filter = Literal("Images (*.png;*.jpg;*.jpeg;*.gif;*.bmp)|*.png;*.jpg;*.jpeg;*.gif;*.bmp|"
                              "Tous fichiers (*.*)|*.*||");
    question.fileMustExist = true;
    File chosen;
    return chooser->Choose(question, &chosen) ? String(chosen) : String();
}
