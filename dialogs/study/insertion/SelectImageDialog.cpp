/*
 * Lets the user pick a picture from the catalogue's media folders or through the file chooser.
 * OnInitDialog fills the category list and calls OnCategory, which lists one folder's files and
 * hands them to the thumbnails; a change of category takes the same path. WindowProc passes the
 * list's drawing and timer messages on to the thumbnails. A choice is made in two ways: OnOK takes
 * the selected thumbnail and OnOther the file from the chooser, and both leave it in chosen for
 * the caller.
 */
#include "dialogs/study/insertion/SelectImageDialog.h"

#include "core/Service.h"
#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "platform/controls/ControlSupport.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/WinConstants.h"
#include "shell/settings/Setup.h"
#include "ui/sys/FileQuestions.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <filesystem>

namespace {

enum SelectImageControl
{
    SelectImageCategoryLabel = 3,
    SelectImageCategory = 4,
    SelectImageList = 5,
    SelectImageOther = 6,
};

constexpr const char* SelectImageFilter =
    "Illustration (*.bmp;*.gif;*.jpg;*.png;*.tif;*.wmf;*.emf)|*.bmp;*.gif;*.jpg;*.png;*.tif;*.wmf;*.emf|"
    "Bitmap (*.bmp)|*.bmp|Image GIF (*.gif)|*.gif|Image JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Image PNG (*.png)|*.png|"
    "Image TIFF (*.tif)|*.tif|Métafichier (*.wmf;*.emf)|*.wmf;*.emf|Tous fichiers (*.*)|*.*||";

// Compares the extension in lower case, so "Photo.JPG" passes as .jpg. The lambda takes an
// unsigned char because tolower is undefined for the negative values that a plain char may hold
// for accented letters.
bool IsSelectablePicture(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* known : {".bmp", ".gif", ".jpg", ".jpeg", ".png", ".jpe", ".tif", ".tiff", ".wmf", ".emf"})
        if (extension == known)
            return true;
    return false;
}

// A catalogue folder is relative to the program folder.
std::string SelectImageFolderPath(const String& folder)
{
    const std::filesystem::path path(ToNativePath(folder));
    return path.is_absolute() ? path.string() : (std::filesystem::path(platform::GetProgramFolder()) / path).string();
}

} // namespace

SelectImageDialog::SelectImageDialog(Setup& setup, const String& caption)
    : Dialog("IDD_STUDY_SELECTIMAGE"), setup(setup), caption(caption)
{
    MapControl(SelectImageCategory, platform::CBN_SELCHANGE, [this] { OnCategory(); });
    MapControl(SelectImageList, platform::LBN_DBLCLK, [this] { OnOK(); });
    MapCommand(SelectImageOther, [this] { OnOther(); });
}

int& SelectImageDialog::RememberedCategory()
{
    static int category = 0;
    return category;
}

std::vector<String> SelectImageDialog::ListPictures(const String& folder)
{
    std::vector<std::string> found;
    std::error_code failed;
    // A folder that cannot be opened sets failed instead of throwing and yields no entry, so the
    // list comes back empty.
    for (const auto& entry : std::filesystem::directory_iterator(SelectImageFolderPath(folder), failed))
        if (entry.is_regular_file(failed) && IsSelectablePicture(entry.path()))
            found.push_back(entry.path().string());
    // Plain comparison of the full paths: B.png comes before a.png, and 10.png before 2.png.
    std::sort(found.begin(), found.end());
    std::vector<String> pictures;
    for (const std::string& path : found)
        pictures.push_back(FromNativePath(path.c_str()));
    return pictures;
}

bool SelectImageDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetText(caption);
    Strings categories;
    for (const MediaPath& path : setup.catalogue.mediaPaths)
        categories.Add(path.title.GetText());
    thumbnails.Attach(GetItem(SelectImageList).GetHandle(), Window::GetHandle());
    FillComboBox(GetItem(SelectImageCategory).GetHandle(), categories);
    const int count = categories.GetCount();
    // The remembered index may not fit the present catalogue: 5 with three categories becomes 2,
    // and with none it becomes 0 while the combo box gets -1.
    RememberedCategory() = std::min(RememberedCategory(), std::max(count - 1, 0));
    SetComboSelection(SelectImageCategory, count > 0 ? RememberedCategory() : -1);
    ShowItem(SelectImageCategoryLabel, count > 1);
    ShowItem(SelectImageCategory, count > 1);
    // Called by hand so that the first folder is listed without waiting for a CBN_SELCHANGE.
    OnCategory();
    return true;
}

void SelectImageDialog::OnCategory()
{
    const int index = GetComboSelection(SelectImageCategory);
    const auto& paths = setup.catalogue.mediaPaths;
    std::vector<String> pictures;
    // The combo box index is used directly in mediaPaths, so the categories must stay in catalogue
    // order. No selection gives -1 and hands the thumbnails an empty list.
    if (index >= 0 && index < static_cast<int>(paths.size()))
    {
        RememberedCategory() = index;
        pictures = ListPictures(paths[static_cast<std::size_t>(index)].folder);
    }
    thumbnails.SetPictures(pictures);
}

platform::LRESULT SelectImageDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        const auto& drawn = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        // Drawing for another control falls through to Dialog; returning 1 reports the item as
        // drawn.
        if (static_cast<int>(drawn.CtlID) == SelectImageList && drawn.hDC != nullptr)
        {
            thumbnails.DrawItem(*drawn.hDC, drawn.rcItem, static_cast<int>(drawn.itemID),
                                (drawn.itemState & platform::ODS_SELECTED) != 0);
            return 1;
        }
    }
    if (message == platform::WM_TIMER && wParam == ImagesList::TimerId)
    {
        thumbnails.OnTimer();
        return 0;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

void SelectImageDialog::OnOther()
{
    FileChooser* files = Service<FileChooser>::Find();
    if (files == nullptr)
        return;
    FileQuestion question;
    question.title = Literal("Ouvrir une illustration");
    TranslateText(question.title);
    question.filter = Literal(SelectImageFilter);
    question.fileMustExist = true;
    File file;
    if (!files->Choose(question, &file))
        return;
    chosen = String(file);
    // The base OnOK, because this class's own would replace the file just chosen with the selected
    // thumbnail.
    Dialog::OnOK();
}

void SelectImageDialog::OnOK()
{
    chosen = thumbnails.GetSelectedFile();
    Dialog::OnOK();
}
