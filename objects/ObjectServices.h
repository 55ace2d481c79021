#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"

#include <vector>

class Medias;
class Object;
class Question;
class Samples;
class Statistics;
class Survey;
class Translation;

// What page objects use of the sheet that holds them. The sheets layer
// implements it for its Sheet; tests use doubles. Kinds: 0 page, 1 tables,
// 2 graph, 3 tree, 4 printed form, 5 screen form.
class ObjectSheet
{
public:
    virtual ~ObjectSheet() = default;

    virtual int GetKind() const = 0;
    bool IsForm() const { return GetKind() == 4 || GetKind() == 5; }
    // The name in the interface language.
    virtual String GetName() const = 0;
    virtual int GetPageCount() const = 0;
    // The page rectangle of a page, and the content rectangle (page less margins).
    virtual platform::Rect GetBodyRect(int page) const = 0;
    virtual platform::Rect GetContentRect() const = 0;
    // The height of the page rectangle.
    virtual int GetPageHeight() const = 0;
    // The sheet's own colour when its background mode is 1, else white.
    virtual int GetBackgroundColour() const = 0;
    // Whether the background is the sheet's own colour (mode 1); objects on
    // any other background are erased to the system's window colour.
    virtual bool HasColourBackground() const = 0;
    virtual bool UsesAntiAliasing() const = 0;
    // The picture format of its pages (WebPictureFormat) and the JPEG quality of the settings.
    virtual int GetImageFormat() const = 0;
    virtual int GetImageQuality() const = 0;
    // The default object of a kind, whose style new objects copy; null when none.
    virtual Object* GetDefaultObject(unsigned kind) const = 0;
    // Objects whose kind meets the mask, header, footer and selection not considered.
    virtual int CountObjects(unsigned kindMask) const = 0;
    // The objects of the kinds on that page (header and footer excluded), in reading order.
    virtual void CollectPageObjects(unsigned kindMask, int page, std::vector<Object*>& objects) const = 0;
    // Appends the samples of the study's active profiles and of the sheet's own profile.
    virtual void GetProfiles(Samples& samples) const = 0;
    // The description of the sheet's own profile; empty when it has none.
    virtual String GetPopulationText(bool labels) const = 0;
    virtual String GetThresholdsText() const = 0;
    // The weighting question's name; empty when the sheet is not weighted.
    virtual String GetWeightingName() const = 0;
    virtual bool IsWeightingRounded() const = 0;
    // Asks the sheet's view, when there is one, to repaint.
    virtual void Repaint() = 0;
    // Set by the page writers while they write a login page.
    virtual bool IsLoginPage() const = 0;
    // The position of a sheet named so among the study's sheets of kinds 0
    // to 3; -1 when no sheet has that name.
    virtual int FindViewPosition(const String& name) const = 0;

    // For the drawn kinds (text boxes, titles, relations).
    // The names of the login page's entry fields; empty when not set.
    virtual String GetLoginFieldName() const { return String(); }
    virtual String GetPasswordFieldName() const { return String(); }
    // Called by a text box written editable: the page needs the editing script.
    virtual void SetNeedsEditScript() {}
    // The sheet's number among the study's sheets (the "view" of its queries); -1 unknown.
    virtual int GetSheetNumber() const { return -1; }
    // The routing option: forms of the sheet follow the questionnaire's filters.
    virtual bool FollowsRouting() const { return false; }
    // The fifth and sixth values of the sheet's automatic format: the colouring
    // mode of relations, and whether their lines get the width of their significance.
    virtual int GetRelationColouring() const { return 0; }
    virtual bool UsesWidthBySignificance() const { return false; }
    // The ends of relations after loading: the object at a position among the
    // sheet's saved objects, and the object with an identifier; null when none.
    virtual Object* GetSavedObject(int) const { return nullptr; }
    virtual Object* FindObject(const String&) const { return nullptr; }
    // The position of an object among those being written (only the selection
    // counted when only it is written); -1 when it is not written.
    virtual int GetWrittenPosition(const Object*, bool) const { return -1; }

    // For the result cards.
    // How variable-card titles are coloured (colourVariablesBy): 0 not, 1 by
    // question type, 2 by non-responses, 3 by questionnaire part.
    virtual int GetVariableColouring() const { return 0; }
    // Whether titles of cards show the number of relations attached to them
    // (showRelationCounts), and that number (GetRelationsOf).
    virtual bool ShowsRelationCounts() const { return false; }
    virtual int CountRelationsOf(const Object*) const { return 0; }
    // Called by a card whose chart embeds itself (no picture file): the page
    // must include its active-content script.
    virtual void SetNeedsActiveContentScript() {}

    // For the input objects of web forms.
    // Called by a date input: the page needs the calendar pop-up.
    virtual void SetNeedsCalendar() {}

    // For the segmentation tree nodes: the third and fourth values of the
    // sheet's automatic format, how nodes are coloured (colourTreesBy: 0 not,
    // 1 by share of all observations, 2 by share of the parent's, 3 by the
    // question of the node's condition) and whether junctions are marked.
    virtual int GetNodeColouring() const { return 0; }
    virtual bool ShowsJunctionMarkers() const { return false; }
};

// What page objects use of their study. The study model implements it.
class ObjectStudy
{
public:
    virtual ~ObjectStudy() = default;

    virtual Survey* GetSurvey() const = 0;
    // The study's translation table; null when it has none.
    virtual const Translation* GetTranslation() const = 0;
    // The study file's name without folder and extension.
    virtual String GetName() const = 0;
    virtual String GetTitle() const = 0;
    // The database file for display: its name and its folder cut to 60 characters.
    virtual String GetDatabaseDisplayName() const = 0;
    // The records that every sample of the list accepts (all for an empty list).
    virtual int CountRecords(const Samples* samples) const = 0;
    // The settings' thousands grouping and default count of decimals, which
    // automatic fields and the numbers formatted for a sheet follow.
    virtual bool UsesThousandsGrouping() const = 0;
    virtual int GetDefaultDecimals() const = 0;
    // The study's own number display, which a new study takes from the
    // settings and which objects whose own setting is -1 follow: its thousands
    // grouping and its counts of decimals of numbers and of percentages.
    virtual bool UsesStudyGrouping() const = 0;
    virtual int GetStudyDecimals() const = 0;
    virtual int GetStudyPercentDecimals() const = 0;
    virtual String FormatNumber(double value) const = 0;
    virtual String FormatPercent(double value) const = 0;
    virtual String FormatValue(double value, const Question* question) const = 0;
    // A stored path found from the study's folders; empty when it does not exist.
    virtual String ResolvePath(const String& storedPath) const = 0;
    // The description of the current sample (labels: questions by their labels).
    virtual String DescribeSample(bool labels) const = 0;
    virtual bool HasCurrentProfile() const = 0;
    // Appends the study's active samples (the list does not own them).
    virtual void GetActiveSamples(Samples& samples) const = 0;
    // The statistics cache of the study's scripts; null for none.
    virtual Statistics* GetStatistics() const = 0;
    // The four values of each test (chi-square, analysis of variance, correlations).
    virtual void GetThresholds(double chiSquare[4], double anova[4], double correlation[4]) const = 0;

    // Media objects: the study's list of loaded media; null loads each media on its own.
    virtual Medias* GetMedias() const { return nullptr; }
};

// The state of the study server that pages of objects depend on. The web
// server installs it as Service<PageServer> while it serves: without one
// installed, pages are written off line.
class PageServer
{
public:
    virtual ~PageServer() = default;
    // Links of generated pages open in the parent frame.
    virtual bool UsesParentTarget() const = 0;
    // The query completed with the connection parameters (login, language);
    // viewForm: the form a view address takes.
    virtual String AddConnectionParameters(const String& query, bool viewForm) const = 0;
    // The address of the view at that position among the study's sheets of kinds 0 to 3.
    virtual String ViewAddress(int position) const = 0;
    // The study file's name followed by "?".
    virtual String StudyQueryAddress(const ObjectStudy& study) const = 0;
};
