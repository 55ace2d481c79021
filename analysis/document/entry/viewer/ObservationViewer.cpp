/*
 * Holds the observation viewer's model apart from its dialog. Opening fixes the ends and size of
 * the walk and finds the first picture and text questions; the stepping functions then move inside
 * those bounds and work out the picture path again. UpdateViewerControls turns the resulting state
 * into titles and enabled controls, so it must follow any change of state. Stepping goes through
 * the navigation settings shared by the browsers, borrowed for a search and put back afterwards.
 */
#include "analysis/document/entry/viewer/ObservationViewer.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/entry/viewer/ViewerWindow.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace quorin
{

namespace
{

// The count and the arrow steps both use this test, so a question that is counted can also be
// reached by stepping.
bool IsPictureQuestion(const SurveyDocument& doc, int q)
{
    return doc.Question(q).Type == 7 && doc.Question(q).ImageAssociee != 0;
}

std::string ViewerLower(std::string text)
{
    // The cast matters: tolower is undefined for the negative values a plain char can take.
    // Folding goes byte by byte, not letter by letter.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The entry of the folder whose name matches without regard to case.
std::string ViewerFindEntry(const std::string& folder, const std::string& name, bool wantFolder)
{
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (ViewerLower(entry.path().filename().string()) != ViewerLower(name))
            continue;
        // An entry of the right name but the wrong kind does not end the search. Among names that
        // differ only in case, the first in directory order wins.
        bool isFolder = entry.is_directory(error);
        if (isFolder == wantFolder)
            return entry.path().string();
    }
    return {};
}

std::string ViewerFilled(std::string text, const std::vector<std::string>& values)
{
    // The arguments are shared by all messages, so those of an earlier one must go before these
    // are set.
    ClearMessageArguments();
    for (std::size_t i = 0; i < values.size(); i++)
        MessageArguments()[i] = values[i];
    FillPlaceholders(text);
    return text;
}

void ViewerCountQuestions(const SurveyDocument& doc, ViewerState& s)
{
    s.pictureQuestion = s.textQuestion = -1;
    s.pictureQuestions = s.textQuestions = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        // The post-increment counts matches only, and is 0 just for the first, which becomes the
        // current question. With types 6, 7 with a picture, 6, this gives text question 0 of 2 and
        // picture question 1 of 1.
        if (IsPictureQuestion(doc, q) && s.pictureQuestions++ == 0)
            s.pictureQuestion = q;
        if (doc.Question(q).Type == 6 && s.textQuestions++ == 0)
            s.textQuestion = q;
    }
}

} // namespace

bool OpenObservationViewer(SurveyDocument& doc, ViewerState& s, int observation, int browseMode, int lastDisplayMode)
{
    // A current stratum that selects nothing is refused just like a survey without observations.
    if (doc.observationCount == 0 || (doc.selection.currentStratum != 0 && doc.selection.selectedCount == 0))
        return false;
    s.browseMode = browseMode;
    if (browseMode == 0)
    {
        s.shown = s.first = s.last = observation;
        s.count = 1;
    }
    else
    {
        // The counting walk ends on a search that finds nothing further, which raises the
        // information alert; sounds are off while it runs.
        bool sounds = Messages().soundsEnabled;
        Messages().soundsEnabled = false;
        bool marks = TheNavigation().restrictToMarks;
        TheNavigation().restrictToMarks = browseMode == 2;
        s.first = FindNextObservation(doc, -1, 0, NavigateForward);
        s.last = s.first;
        s.count = s.first >= 0 ? 1 : 0;
        // A search that finds nothing returns its starting point, and that ends the walk. If 0, 2
        // and 5 can be shown, last goes 0, 2, 5 and count reaches 3; the search from 5 then gives
        // 5 again.
        for (int next = FindNextObservation(doc, s.last, 0, NavigateForward); next != s.last;
             next = FindNextObservation(doc, s.last, 0, NavigateForward))
        {
            s.last = next;
            s.count++;
        }
        TheNavigation().restrictToMarks = marks;
        Messages().soundsEnabled = sounds;
        // Mode 1 opens on the observation asked for, mode 2 on the first marked one.
        s.shown = browseMode == 1 ? observation : s.first;
    }
    ViewerCountQuestions(doc, s);
    s.displayMode = lastDisplayMode;
    // The last run may have been on a survey that had pictures or texts; without such a question
    // here the answers are shown.
    if ((s.displayMode == 1 && s.pictureQuestion < 0) || (s.displayMode == 2 && s.textQuestion < 0))
        s.displayMode = 0;
    // A missing picture does not stop the viewer from opening: the reason stays in the status.
    BuildImagePath(doc, s, "");
    return true;
}

ViewerControls UpdateViewerControls(SurveyDocument& doc, ViewerState& s)
{
    ViewerControls c;
    c.previousEnabled = s.shown != s.first;
    c.nextEnabled = s.shown != s.last;
    c.transferEnabled = s.displayMode != 1;
    c.imagesEnabled = s.pictureQuestion >= 0;
    c.textsEnabled = s.textQuestion >= 0;
    std::string number = std::to_string(s.shown + 1);
    if (s.displayMode == 0)
    {
        c.listShown = true;
        c.title = ViewerFilled(EntryPaperText(46), {number});
    }
    else if (s.displayMode == 1)
    {
        c.pictureShown = true;
        // The path is also filled for a picture that was not found, so only the status tells
        // whether the title may name the file.
        std::string file = s.status == ImageFound ? std::filesystem::path(s.picturePath).filename().string() : "";
        c.title = ViewerFilled(EntryPaperText(47), {number, file});
        c.arrowsShown = s.pictureQuestions >= 2;
    }
    else
    {
        c.textShown = true;
        c.title = ViewerFilled(EntryPaperText(48), {number, GetQuestionName(doc, s.textQuestion)});
        c.arrowsShown = s.textQuestions >= 2;
    }
    c.countText = ViewerFilled(EntryScreenText(s.count == 1 ? 10905 : 10906), {std::to_string(s.count)});
    return c;
}

void ViewerStep(SurveyDocument& doc, ViewerState& s, bool forward, bool shift)
{
    if (s.browseMode == 0)
        return;
    bool marks = TheNavigation().restrictToMarks;
    TheNavigation().restrictToMarks = s.browseMode == 2;
    // Shift jumps to the ends found on opening. A plain step at an end stays there, since the
    // search then returns its starting point.
    if (shift)
        s.shown = forward ? s.last : s.first;
    else
        s.shown = FindNextObservation(doc, s.shown, 0, forward ? NavigateForward : NavigateBackward);
    TheNavigation().restrictToMarks = marks;
    BuildImagePath(doc, s, "");
}

void ViewerStepQuestion(SurveyDocument& doc, ViewerState& s, bool forward)
{
    // Assigning through the reference moves the question of the current display and leaves the
    // other one alone.
    int& current = s.displayMode == 1 ? s.pictureQuestion : s.textQuestion;
    if (s.displayMode == 0 || current < 0)
        return;
    // No wrapping: with picture questions 2 and 7, forward from 2 gives 7, and forward again stays
    // on 7.
    for (int q = current + (forward ? 1 : -1); q >= 0 && q < doc.QuestionCount(); q += forward ? 1 : -1)
        if (s.displayMode == 1 ? IsPictureQuestion(doc, q) : doc.Question(q).Type == 6)
        {
            current = q;
            break;
        }
    BuildImagePath(doc, s, "");
}

std::string GetImageFolder(const SurveyDocument& doc)
{
    std::string folder = doc.surveyFolder;
    if (folder.empty())
        folder = std::filesystem::path(doc.surveyFileName).parent_path().string();
    // A survey file name without a folder has an empty parent path, so the working folder is used.
    if (folder.empty())
        folder = ".";
    std::string images = ViewerFindEntry(folder, "images", true);
    return images.empty() ? folder : images;
}

std::vector<std::string> ListImageFiles(const SurveyDocument& doc)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(GetImageFolder(doc), error))
    {
        const std::filesystem::path& path = entry.path();
        if (entry.is_regular_file(error) && ViewerLower(path.extension().string()) == ".bmp")
            names.push_back(path.filename().string());
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ViewerLower(a) < ViewerLower(b); });
    return names;
}

bool BuildImagePath(SurveyDocument& doc, ViewerState& s, const std::string& given)
{
    // Found is assumed first; each failure below replaces it before returning.
    s.status = ImageFound;
    s.picturePath.clear();
    std::string name = given;
    if (name.empty())
    {
        if (s.pictureQuestion < 0)
        {
            s.status = ImageNoQuestion;
            return false;
        }
        const unsigned char* field = GetAnswerField(doc, s.pictureQuestion, s.shown);
        const QuestionRecord& r = doc.Question(s.pictureQuestion);
        // A value that fills its field has no closing zero, so the width bounds the loop as well.
        // A null field leaves the name empty and counts as no answer.
        if (field)
            for (int k = 0; k < r.fieldWidth && field[k]; k++)
                name += static_cast<char>(field[k]);
        if (name.find_first_not_of(' ') == std::string::npos)
        {
            s.status = ImageNoAnswer;
            return false;
        }
    }
    // Only the base name of the answer: an answer never reaches another folder.
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    // Any extension gives way to the BMP one: "pics/face.jpg" becomes "face", then "face.BMP".
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name = name.substr(0, dot);
    // The cut at the dot can leave nothing, as with ".bmp", or turn ".." into ".".
    if (name.empty() || name == "." || name == "..")
    {
        s.status = ImageNoAnswer;
        return false;
    }
    name += ".BMP";
    std::string folder = GetImageFolder(doc);
    std::string found = ViewerFindEntry(folder, name, false);
    // The path is set even when no file matches, so that the status text can name what was looked
    // for.
    s.picturePath = found.empty() ? folder + "/" + name : found;
    if (found.empty())
    {
        s.status = ImageMissing;
        return false;
    }
    return true;
}

std::string GetImageStatusText(const ViewerState& s)
{
    if (s.status == ImageFound)
        return {};
    // Status 2 gives text 10908 and status 4 gives 10910.
    return ViewerFilled(EntryScreenText(10900 + s.status + 6), {s.picturePath});
}

ImagePlacement PlaceImage(int w, int h, int cw, int ch, int zoom, int scrollX, int scrollY)
{
    ImagePlacement p;
    if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0)
        return p;
    // The larger ratio is that of the tighter side; above 1 the picture overflows in at least one
    // direction. At 800 x 600 in 400 x 400 it is 2, so fitting gives 400 x 300 with its top at 50.
    // Smaller pictures are never enlarged.
    double ratio = std::max(static_cast<double>(w) / cw, static_cast<double>(h) / ch);
    int dw = w;
    int dh = h;
    if (zoom == ZoomFit && ratio >= 1)
    {
        dw = static_cast<int>(w / ratio);
        dh = static_cast<int>(h / ratio);
    }
    else if (zoom == ZoomNatural && ratio > 1)
    {
        p.rect = {-scrollX * ImageScrollStep, -scrollY * ImageScrollStep, -scrollX * ImageScrollStep + w,
                  -scrollY * ImageScrollStep + h};
        return p;
    }
    else
        p.framed = true;
    p.rect.left = (cw - dw) / 2;
    p.rect.top = (ch - dh) / 2;
    p.rect.right = p.rect.left + dw;
    p.rect.bottom = p.rect.top + dh;
    return p;
}

int ImageScrollRange(int pictureSize, int clientSize, int zoom)
{
    if (zoom != ZoomNatural || clientSize <= 0 || pictureSize <= clientSize)
        return 0;
    // The extra unit covers the remainder of the division: 410 pixels in 400 leave 10, less than
    // one step of 20, yet need a range of 1.
    return (pictureSize - clientSize) / ImageScrollStep + 1;
}

int& CurrentObservationIndex()
{
    static int index = 0;
    return index;
}

void InstallObservationViewer()
{
    ObservationViewerHooks& hooks = ObservationViewer();
    // The explicit int& return type is required: without it the lambda would return a copy, and
    // the hook's users could not move the current observation.
    hooks.currentObservation = []() -> int& { return CurrentObservationIndex(); };
    hooks.observationCount = [] { return TheSurvey().observationCount; };
    hooks.showViewer = [](int observation) { (void)ShowObservationViewer(TheSurvey(), observation, 1); };
}

} // namespace quorin
