/*
 * Asks the user for a media file and turns the answer into the form the study stores. The choosers
 * yield a full path or an empty File, and StoreChosenMediaFile takes either: an empty one passes
 * through, a file in the study's folders gets its short form, and one outside may be copied beside
 * the study. The helpers above it decide what counts as outside and under which name a copy is
 * made.
 */
#include "dialogs/study/insertion/MediaFileChoice.h"

#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "dialogs/study/insertion/SelectImageDialog.h"
#include "html/UrlText.h"
#include "platform/win/WinConstants.h"
#include "study/Study.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

struct MediaChooser
{
    const char* title;
    const char* filter;
};

// The kind's value is the row index, so the rows must stay in the order of MediaFileKind: Sound is
// 3 and gets "Ouvrir un son". A new kind needs its row at the same position. Each filter is a run
// of label and pattern pairs split by "|" and closed by "||". The table is static, so the returned
// reference stays valid.
const MediaChooser& ChooserOf(MediaFileKind kind)
{
    static const MediaChooser choosers[] = {
        {"Ouvrir un composant multimédia",
         "Illustration (*.bmp;*.gif;*.jpg;*.png;*.tif;*.wmf;*.emf)|*.bmp;*.gif;*.jpg;*.png;*.tif;*.wmf;*.emf|"
         "Vidéo, Son, Animation (*.avi;*.mpg;*.mov;*.qt;*.mp3;*.wav;*.mid;*.swf;*.flv)|*.avi;*.mpg;*.mov;*.qt;*.mp3;*.wav;*.mid;*.swf;*.flv|"
         "Bitmap (*.bmp)|*.bmp|Image GIF (*.gif)|*.gif|Image JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Image PNG (*.png)|*.png|"
         "Image TIFF (*.tif)|*.tif|Métafichier (*.wmf;*.emf)|*.wmf;*.emf|Vidéo AVI (*.avi)|*.avi|Vidéo MPEG (*.mpg)|*.mpg|"
         "Vidéo MOV (*.mov)|*.mov|Vidéo QuickTime (*.qt)|*.qt|Son MP3 (*.mp3)|*.mp3|Son Wave (*.wav)|*.wav|"
         "Séquence MIDI (*.mid)|*.mid|Animation Flash (*.swf;*.flv)|*.swf;*.flv|Tous fichiers (*.*)|*.*||"},
        {"Ouvrir une animation",
         "Animation (*.swf;*.flv)|*.swf;*.flv|Animation Flash (*.swf;*.flv)|*.swf;*.flv|Tous fichiers (*.*)|*.*||"},
        {"Ouvrir une vidéo, un son, une animation",
         "Vidéo, Son, Animation (*.avi;*.mpg;*.mov;*.qt;*.mp3;*.wav;*.mid;*.swf;*.flv)|*.avi;*.mpg;*.mov;*.qt;*.mp3;*.wav;*.mid;*.swf;*.flv|"
         "Vidéo AVI (*.avi)|*.avi|Vidéo MPEG (*.mpg)|*.mpg|Vidéo MOV (*.mov)|*.mov|Vidéo QuickTime (*.qt)|*.qt|"
         "Son MP3 (*.mp3)|*.mp3|Son Wave (*.wav)|*.wav|Séquence MIDI (*.mid)|*.mid|"
         "Animation Flash (*.swf;*.flv)|*.swf;*.flv|Tous fichiers (*.*)|*.*||"},
        {"Ouvrir un son",
         "Son (*.mp3;*.wav;*.mid)|*.mp3;*.wav;*.mid|Son MP3 (*.mp3)|*.mp3|Son Wave (*.wav)|*.wav|"
         "Séquence MIDI (*.mid)|*.mid|Tous fichiers (*.*)|*.*||"},
        {"Ouvrir une vidéo",
         "Vidéo (*.avi;*.mpg;*.mov;*.qt)|*.avi;*.mpg;*.mov;*.qt|Vidéo AVI (*.avi)|*.avi|Vidéo MPEG (*.mpg)|*.mpg|"
         "Vidéo MOV (*.mov)|*.mov|Vidéo QuickTime (*.qt)|*.qt|Tous fichiers (*.*)|*.*||"},
        {"Ouvrir une illustration",
         "Illustration (*.bmp;*.gif;*.jpg;*.png;*.tif;*.wmf;*.emf)|*.bmp;*.gif;*.jpg;*.png;*.tif;*.wmf;*.emf|"
         "Bitmap (*.bmp)|*.bmp|Image GIF (*.gif)|*.gif|Image JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Image PNG (*.png)|*.png|"
         "Image TIFF (*.tif)|*.tif|Métafichier (*.wmf;*.emf)|*.wmf;*.emf|Tous fichiers (*.*)|*.*||"},
    };
    return choosers[static_cast<int>(kind)];
}

// A stored form outside the study's folders: rooted, or going up out of them.
bool IsOutside(const File& stored)
{
    String root;
    stored.SplitPath(&root, nullptr, nullptr);
    // Tests the start of the text only: "../photos/a.png" is outside, "multimedia/a.png" is not.
    return !root.IsEmpty() || std::string(stored.GetText()).rfind("..", 0) == 0;
}

std::string Contents(const File& file)
{
    // Binary mode keeps line-end translation out of the comparison. The whole file is read into
    // memory.
    std::ifstream in(ToNativePath(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The copy's name below the study's folder: the file's name made safe for
// addresses, numbered when a different file holds it already.
File ProposedCopy(const File& stored, const File& source, const File& base)
{
    String name = MakeUrlName(stored.GetName());
    // A name with nothing before its dot gets a stem: ".png" becomes "media.png", and an empty
    // name becomes "media".
    if (name.IsEmpty() || name.GetText()[0] == '.')
        name = String("media") + name;
    File proposed(String("multimedia/") + name, '/');
    File target = proposed.MakeAbsolute(base);
    // A free name is taken as it is, and so is one whose file has the same bytes, so choosing the
    // same picture twice does not pile up numbered copies. The name test comes first and spares
    // reading both files when the target is absent.
    if (!target.Exists() || Contents(target) == Contents(source))
        return proposed;
    const File unique = target.MakeUnique();
    // Only the name of the unique path is used again, which keeps the result relative to the
    // study's folder like the other return.
    return File(String("multimedia/") + unique.GetName(), '/');
}

} // namespace

File StoreChosenMediaFile(const Study& study, const File& chosen)
{
    if (chosen.IsEmpty())
        return File();
    const File stored(study.MakeRelativePath(chosen, false));
    // A file already within reach of the study is stored without a question or a copy.
    if (!IsOutside(stored))
        return stored;
    const File base = study.GetFilePath().GetDirectory();
    const File proposed = ProposedCopy(stored, chosen, base);
    String question = Literal("Recopier l'image à côté de l'enquête sous \"%s\" ?");
    question.Replace("%s", proposed.GetText(), true);
    if (AskYesNo(question) != platform::IDYES)
        return stored;
    // The absolute path serves the copy on disk, while the relative one is what gets returned and
    // stored. The folder is created first, since "multimedia" may not exist yet; if that fails,
    // the copy is not tried.
    const File target = proposed.MakeAbsolute(base);
    if (!target.GetDirectory().CreateDirectories() || !chosen.CopyTo(target))
    {
        (void)ShowError(Literal("Impossible de recopier le fichier."));
        return stored;
    }
    return proposed;
}

File AskMediaFile(MediaFileKind kind)
{
    FileChooser* chooser = Service<FileChooser>::Find();
    // Without a registered chooser the result is empty, the same as when the user cancels, so
    // callers have one case to handle.
    if (chooser == nullptr)
        return File();
    const MediaChooser& asked = ChooserOf(kind);
    FileQuestion question;
    question.title = Literal(asked.title);
    question.filter = Literal(asked.filter);
    question.fileMustExist = true;
    File chosen;
    if (!chooser->Choose(question, &chosen))
        return File();
    return chosen;
}

// A cancelled choice arrives as an empty File and comes back empty, without any question about
// copying.
File ChooseMediaFile(const Study& study, MediaFileKind kind) { return StoreChosenMediaFile(study, AskMediaFile(kind)); }

File ChooseShapePicture(Setup& setup, const Study& study)
{
    SelectImageDialog dialog(setup, Literal("Sélectionner une forme graphique"));
    if (dialog.DoModal(nullptr) != platform::IDOK)
        return File();
    // The picture goes through the same storing step as other media, so one outside the study's
    // folders also brings up the offer to copy it.
    return StoreChosenMediaFile(study, File(dialog.GetChosenFile()));
}
