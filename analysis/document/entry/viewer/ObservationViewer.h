#pragma once

#include "analysis/document/entry/EntrySlots.h"

#include <string>
#include <vector>

// The observation viewer ("Détail d'une observation"): one observation's
// answers, picture or open text, stepping through a set of observations,
// and the rule that finds an observation's picture file.
namespace quorin
{

struct SurveyDocument;

enum ImageStatus : int
{
    ImageFound = 0,
    ImageUnreadable = 1,
    ImageNoQuestion = 2,
    ImageNoAnswer = 3,
    ImageMissing = 4,
};

inline constexpr int ZoomNatural = 20;
inline constexpr int ZoomFit = 21;

struct ViewerState
{
    int shown = 0;
    int first = 0;
    int last = 0;
    int count = 0;
    int browseMode = 0; // 0 one observation, 1 what navigation shows, 2 the marked ones
    int displayMode = 0; // 0 answers, 1 picture, 2 text
    int pictureQuestion = -1;
    int pictureQuestions = 0;
    int textQuestion = -1;
    int textQuestions = 0;
    std::string picturePath;
    int status = ImageNoQuestion;
    int zoom = ZoomFit;
};

struct ViewerControls
{
    bool previousEnabled = false; // "&<<"
    bool nextEnabled = false;     // "&>>"
    bool transferEnabled = false;
    bool imagesEnabled = false;
    bool textsEnabled = false;
    bool arrowsShown = false; // "<-" and "->"
    bool listShown = false;
    bool pictureShown = false;
    bool textShown = false;
    std::string title;
    std::string countText; // control 14
};

// Opens the viewer's state on an observation (false: nothing selected).
bool OpenObservationViewer(SurveyDocument& doc, ViewerState& state, int observation, int browseMode,
                           int lastDisplayMode);
ViewerControls UpdateViewerControls(SurveyDocument& doc, ViewerState& state);
// "&<<" / "&>>" (with Shift: the first / last), "<-" / "->".
void ViewerStep(SurveyDocument& doc, ViewerState& state, bool forward, bool shift);
void ViewerStepQuestion(SurveyDocument& doc, ViewerState& state, bool forward);

// The survey's "images" folder (any case) when it exists, else its folder.
std::string GetImageFolder(const SurveyDocument& doc);
// The names of the BMP files of the picture folder (extension in any case),
// sorted without regard to case.
std::vector<std::string> ListImageFiles(const SurveyDocument& doc);
// The picture of a name (or, empty, of the shown observation's answer): its
// base name with ".BMP", looked up without regard to case.
bool BuildImagePath(SurveyDocument& doc, ViewerState& state, const std::string& name);
std::string GetImageStatusText(const ViewerState& state);

// Where a picture is drawn in a client area; framed when at natural size inside it.
struct ImagePlacement
{
    EntryRect rect;
    bool framed = false;
};
ImagePlacement PlaceImage(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight, int zoom,
                          int scrollX = 0, int scrollY = 0);
// Pixels a scroll unit moves the picture at its natural size.
inline constexpr int ImageScrollStep = 20;
// The top of an axis's scroll range (from 0): only at natural size and for a
// picture larger than the client area, else 0.
int ImageScrollRange(int pictureSize, int clientSize, int zoom);

// The current observation of the program's browsers (entry window, viewer).
int& CurrentObservationIndex();
// Fills the shell's observation-viewer hook (Shift+F3 in the dialogs).
void InstallObservationViewer();

} // namespace quorin
