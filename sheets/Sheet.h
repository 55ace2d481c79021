#pragma once

#include "objects/ObjectServices.h"
#include "platform/win/WinTypes.h"
#include "sheets/SheetServices.h"

#include "core/io/File.h"
#include "core/text/Strings.h"
#include "core/text/String.h"
#include "core/text/Variant.h"
#include "study/LanguageTexts.h"
#include "study/profiles/Profile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class DC;
class HTMLOutputStream;
class Object;
class PropertyInputStream;
class PropertyOutputStream;
class XMLPropertyReader;
class XMLPropertyWriter;
class Question;
class Statistics;
class Study;
class StatisticRules;
class StudyObjectServices;
class StudySheets;
class Survey;
struct FormSkinTexts;
struct grouperec;
struct titrerec;
struct AppletFormRequest;
struct WebFormRequest;
struct WebFormScripts;

using ObjectList = std::vector<Object*>;

// Masks of object kinds with a fixed meaning for the sheet.
inline constexpr unsigned ContentKinds = 7918;      // what automatic placement moves
inline constexpr int AllButRelations = -257;        // every kind but relations
inline constexpr unsigned CardKinds = 40;           // what relation graphs connect
inline constexpr unsigned ActionKinds = 3075;       // shapes, text boxes, external objects, media
inline constexpr unsigned ResultCardKinds = 232;    // variable, group and compound cards, characteristics

// Receives the name/value pairs of the clickable objects (applet parameters
// and the collection file's lines share one pass).
class ParameterSink
{
public:
    virtual ~ParameterSink() = default;
    virtual void Add(const String& name, const String& value) = 0;
};

// One page set of a study: the page objects in drawing order (the first is
// drawn first, the last is topmost), the sheet's kind, page geometry and
// options, and one default-style object per object kind. Pages are stacked
// vertically: page n starts at n times the page height. Lengths of the page
// geometry are tenths of a millimetre; rectangles are pixels of the
// reference device.
class Sheet : public ObjectSheet
{
public:
    explicit Sheet(Study* study);
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    ~Sheet() override;

    void Reset();
    // Takes the study's survey again (after the study replaced it).
    void Rebind();
    bool UsesAntiAliasing() const override;
    String GetNameText() const;
    // The entry of the interface language only.
    String GetNameInCurrentLanguage() const;
    // Empty when the sheet's profile is inactive.
    String GetProfileDescription(bool labels) const;
    // The study's observation search with the samples of GetProfiles; -1 without study.
    int FindObservation(int start, int step) const;
    void AddActionFiles(Strings& files, std::int64_t& total);
    int GetElapsedSeconds(double start) const;
    // Adds the existing files the sheet uses (background picture, objects' files) not listed yet.
    void ListUsedFiles(Strings& files, std::int64_t& total) const;

    // Objects (the filter: kind mask, 0 all; selected only; mask objects included).
    void AttachObject(std::unique_ptr<Object> object);
    void RemoveObject(Object* object);
    void RemoveEmptyObjects();
    Object* FindObjectByName(const String& identifier) const;
    Object* FindFirstObject(unsigned kindMask, bool selectedOnly, bool includeMask) const;
    Object* FindObject(unsigned kindMask, bool selectedOnly, bool includeMask) const;
    void CollectObjects(unsigned kindMask, bool selectedOnly, bool includeMask, ObjectList& list) const;
    void CollectObjectsInOrder(unsigned kindMask, bool selectedOnly, bool includeMask, ObjectList& list) const;
    Object* FindObjects(unsigned kindMask, bool selectedOnly, bool includeMask, ObjectList& list) const;
    int CountObjects(unsigned kindMask, bool selectedOnly, bool includeMask) const;
    platform::Rect GetObjectsRect(unsigned kindMask, bool selectedOnly, bool includeMask) const;
    bool HasSelectedObjects(unsigned kindMask, bool includeMask) const;
    bool HasSelection() const;
    bool OnlyMaskObjectsSelected() const;
    void SelectObjects(unsigned kindMask, bool includeMask, bool selected);
    void DeselectAll();
    void GetRelationsOf(const Object* object, ObjectList& list) const;
    void GetLinkedObjects(const Object* object, ObjectList& list, unsigned kindMask, bool selectedOnly) const;
    bool CollectObjectsUsingQuestion(const Question& question, ObjectList& list) const;
    Object* FindSelectedInput() const;
    void ResolveLinks();
    void RenameQuestion(Question& question, const String& newName);
    void QuestionNameChanged(Question& question, const String& oldName);
    void CodeLabelsChanged(Question& question, const Strings& labels);
    void MarkObjectsModified();
    // The per-language texts of the names, objects, profile and constraints
    // added to the lists, and taken back from them in the same order.
    void GatherTranslatableTexts(std::vector<Strings>& lists) const;
    void ApplyTranslatedTexts(const std::vector<Strings>& lists);
    // Every top element of an XML text (or every child of one sheet element)
    // read as a setting or an object (with settingsOnly, as a setting or a
    // default style only); kind and identifier stay. False when the text is no XML.
    bool ReadElementsXML(const String& xml, bool settingsOnly);
    void ClearHiddenQuestions(int observation);
    void MarkRelationsOfModified();
    void MarkRelationsForLayout();
    void MarkObjectsForLayout();
    Variant GetObjectsProperty(unsigned kind, int number, bool fromStyle, bool selectedOnly, bool includeMask) const;
    void SetObjectsProperty(unsigned kind, int number, const Variant& value, bool toStyle, bool selectedOnly,
                            bool includeMask);
    void ResizeObjects(unsigned kindMask, bool selectedOnly, bool includeMask, int size);
    void ResizeObjectsToLargest(unsigned kindMask, bool selectedOnly, bool includeMask);
    bool FindCycles(Object* start, ObjectList& result, ObjectList& path, bool selectedOnly) const;
    bool FindPendants(Object* object, ObjectList& result, bool pairOnly, bool selectedOnly) const;
    const std::vector<std::unique_ptr<Object>>& GetObjects() const { return objects; }

    // Geometry (SheetGeometry.cpp).
    void GetPaperSize(int& width, int& height) const;
    platform::Rect GetPageRect() const;
    platform::Rect GetFullPageRect(int page) const;
    platform::Rect GetPageAreaRect(int page) const;
    platform::Rect GetContentRect(int page) const;
    platform::Rect GetHeaderRect(int page) const;
    platform::Rect GetTrailerRect(int page) const;
    platform::Rect GetBodyRect(int page) const override;
    int PageOfY(int y) const;
    platform::Rect GetPagesRect() const;
    platform::Rect GetVisibleRect() const;
    void GetSpacing(int h, int v, int& sx, int& sy) const;
    platform::Rect GetNextPageBody(int page, const platform::Rect& rect) const;

    // Recalculation and placement (SheetRecalculate.cpp, SheetPlacement.cpp).
    bool Recalculate(bool notify);
    platform::Rect GetPlacementArea(int mode, int defaultMode, int y, bool includeMask, bool fullHeight) const;
    void PlaceObjects(int mode, int y, bool selectedOnly);
    void PlaceBestFit(int mode, int y, bool selectedOnly);
    void PlaceOneBestFit(int mode, int y, Object* object, const ObjectList* pending);
    void PlaceOnePerPage(int mode, int y, bool selectedOnly);
    void PlaceInColumnsOrRows(int mode, int y, bool selectedOnly);
    void FlowColumns(ObjectList& list, const platform::Rect& area, int width, platform::Point& cursor);
    void FlowRows(ObjectList& list, const platform::Rect& area, int width, platform::Point& cursor);
    void PlaceInCircle(int mode, int y, bool selectedOnly);
    void SortForPlacement(ObjectList& list) const;
    void ShiftObjectsBelow(int dy, int y, bool select, bool graph);
    void InsertPageBreak(int y, bool select, bool graph);
    void RemoveEmptyPages();
    void RemovePage(int y);
    void MoveObjects(int dx, int dy, bool selectedOnly);

    // Page queries (SheetPageQueries.cpp).
    void CollectPageObjects(unsigned kindMask, bool selectedOnly, int page, ObjectList& list) const;
    static void ReverseList(ObjectList& list);
    static void SortByPage(ObjectList& list);
    void CollectFormFields(ObjectList& list) const;
    String GetPageText(int flags, int page, bool selectedOnly) const;
    // Null for no skip; routedToEnd true for the end of the questionnaire.
    Object* GetRoutingTarget(int observation, Object& input, bool& routedToEnd) const;
    Object* FindNextEntryPage(int observation, int& page, bool& routedToEnd) const;
    // The first page after page that holds no input or one visible for the
    // observation; page + 1 when every later page hides its inputs.
    int FindNextShownPage(int observation, int page) const;

    // Printed-form marks and small drawing operations (SheetScannerMarks.cpp).
    platform::Rect GetCodeRect(int code, int page) const;
    static void DrawCode(DC& dc, const platform::Rect& rect, int value);
    int GetObservationCode(int observation) const;
    String GetObservationCaption(int observation) const;
    int GetScannerFormNumber() const;
    void CollectScannerItems(ScannerItems& items, int observation, int page) const;
    int GetBackgroundColour() const override;
    bool HasOwnBackground() const override { return backgroundMode == 1; }
    static void FillWindowColour(DC& dc, const platform::Rect& rect);
    void DrawEntryProgress(DC& dc, const platform::Rect& rect, int page) const;

    // Painting (SheetPaint.cpp).
    void PaintReadingFrame(DC& dc, int observation, int page);
    void PaintBackground(DC& dc, int page);
    void PaintMaskObjects(DC& dc, int observation, int page, bool veil);
    void PaintObjects(DC& dc, const platform::Rect& clip, int observation, int pageFilter, bool selectedOnly);
    // The view's painting order for the pages the area meets: each page's
    // reading frame, background and mask objects (veiled after the first
    // page when asked), then the objects of every page.
    void PaintPages(DC& dc, const platform::Rect& area, int observation, bool veil);
    bool UpdateReadingFrameId(bool checkOnly, int observation);
    // Every media object (no mask objects) on the page (-1: any) starts its
    // media in the window at the scroll position, unless it waits to be
    // started by hand (SheetMedia.cpp); a null window stops them.
    void StartPageMedia(int pageFilter, platform::HWND window, int scrollX, int scrollY);
    void WriteObjectParameters(ParameterSink& output, int& counter, int observation, int pageFilter);

    // ObjectSheet.
    int GetKind() const override { return kind; }
    String GetName() const override { return GetNameText(); }
    int GetPageCount() const override { return pageCount; }
    platform::Rect GetContentRect() const override { return GetContentRect(0); }
    int GetPageHeight() const override;
    int GetImageFormat() const override { return imageFormat; }
    int GetImageQuality() const override;
    Object* GetDefaultObject(unsigned kind) const override;
    int CountObjects(unsigned kindMask) const override { return CountObjects(kindMask, false, false); }
    void CollectPageObjects(unsigned kindMask, int page, std::vector<Object*>& list) const override;
    void GetProfiles(Samples& samples) const override;
    String GetPopulationText(bool labels) const override { return GetProfileDescription(labels); }
    String GetThresholdsText() const override { return thresholds; }
    String GetWeightingName() const override { return weightingVariable; }
    bool IsWeightingRounded() const override { return weightingRounded; }
    void Repaint() override;
    bool IsLoginPage() const override { return writingLoginPage; }
    int FindViewPosition(const String& name) const override;
    int GetNodeColouring() const override { return colourTreesBy; }
    bool ShowsJunctionMarkers() const override { return showDecomposition; }
    int GetSheetNumber() const override;
    bool FollowsRouting() const override { return enableRouting; }
    int GetRelationColouring() const override { return colourRelationsBy; }
    bool UsesWidthBySignificance() const override { return relationWidthBySignificance; }
    int GetVariableColouring() const override { return colourVariablesBy; }
    bool ShowsRelationCounts() const override { return showRelationCounts; }
    int CountRelationsOf(const Object* object) const override;

    // Persistence in both syntaxes and the copies made through it
    // (SheetXML.cpp, SheetKeyed.cpp, SheetCopies.cpp). As a style only the
    // mask objects and the default styles are written; selected-only writes
    // the selection (and the relations whose two ends are selected).
    void WriteXML(XMLPropertyWriter& writer, bool asStyle, bool selectedOnly, bool select);
    // False, nothing read, when the current element is no sheet.
    bool ReadXML(XMLPropertyReader& reader, unsigned char* select);
    void ReadObjectXML(XMLPropertyReader& reader);
    void WriteProperties(PropertyOutputStream& stream, bool asStyle, bool selectedOnly);
    // False when the current section is no sheet.
    bool ReadProperties(PropertyInputStream& stream);
    void WriteToString(String& out, bool asStyle, bool selectedOnly);
    // Reset, then the string's first element when it is XML; false when it is not a sheet.
    bool ReadFromString(const String& text);
    // False when the file cannot be written or read.
    [[nodiscard]] bool WriteToFile(const String& path, bool selectedOnly);
    [[nodiscard]] bool ReadFromFile(const String& path);
    // Appends the objects of a sheet text with new identifiers.
    void PasteObjects(const String& xml, bool select);
    // The setting groups whose flag is set, from the source (Part of style sheets).
    void CopyStyle(Sheet& source, unsigned kinds, bool copyStyleName, bool defaultsOnly, bool page,
                   bool background, bool placement, bool organise, bool autoformat, bool form, bool mask);
    // Format application (SheetFormats.cpp): the kind's style properties,
    // from the source's objects or default-style object to this sheet's;
    // values that differ among the source objects change nothing.
    void CopyKindProperties(const Sheet& source, unsigned objectKind, bool fromDefault, bool toDefault,
                            bool selectedOnly, bool includeMask);
    // Every kind bit of kinds (0: all) in turn.
    void CopyObjectStyles(const Sheet& source, unsigned kinds, bool fromDefault, bool toDefault, bool selectedOnly,
                          bool includeMask);
    // One text attribute on the selection, mask objects included (empty: nothing).
    void SetFontName(const Variant& value) { SetTextAttribute(0, value); }
    void SetFontSize(const Variant& value) { SetTextAttribute(1, value); }
    void SetFontStyle(const Variant& value) { SetTextAttribute(2, value); }
    void SetTextColour(const Variant& value) { SetTextAttribute(3, value); }
    // Also switches off the sheet's colouring of the selected cards, nodes and relations.
    void SetBackgroundColour(int colour);
    // Accumulates the kind's common value; false once it is mixed.
    bool GetCommonProperty(unsigned objectKind, int number, bool selectedOnly, Variant& value) const;
    // The selection's common values; empty when mixed or when nothing has them.
    Variant GetSelectionFontName() const { return GetSelectionTextAttribute(0); }
    Variant GetSelectionFontSize() const { return GetSelectionTextAttribute(1); }
    Variant GetSelectionFontStyle() const { return GetSelectionTextAttribute(2); }
    Variant GetSelectionTextColour() const { return GetSelectionTextAttribute(3); }
    Variant GetSelectionBackgroundColour() const;
    Variant GetSelectionSortOrder() const;
    // The view's format commands: "Copier le format" into the program's
    // format sheet, "Choisir comme format" into this sheet's default styles,
    // and "Coller le format" on the selection (query: whether it would act).
    void CopyFormat();
    void ChooseAsFormat();
    bool PasteFormat(bool query);
    // Sets the kind and takes every setting group, the style name and the
    // object styles from the program's style sheet of the kind that bears
    // the style name (else the first), with a unique default name.
    void SetKind(int newKind, const String& style);
    // A copy of the source with a new identifier and the name made unique in the study.
    void Duplicate(Sheet& source, const String& name);

    // Joins the variable and group cards (selected only when asked) two by
    // two, or the card given to every other one with the arrow towards the
    // other; with checkOnly nothing changes. True when something changes.
    bool LinkCards(Object* card, bool selectedOnly, bool checkOnly);
    Object* FindRelationBetween(const Object* first, const Object* second) const;

    // ObjectSheet: the ends of relations while reading and writing.
    Object* GetSavedObject(int position) const override;
    Object* FindObject(const String& identifier) const override { return FindObjectByName(identifier); }
    int GetWrittenPosition(const Object* object, bool selectedOnly) const override;

    Study* GetStudy() const { return study; }
    Survey* GetSurvey() const { return survey; }

    // Fields, in the order of the sheet's description.
    int kind = 0;
    String identifier;
    bool fromOnlineForms = false;
    LanguageTexts names;
    String folder;
    String commentary;
    String styleName;
    int paper = 9;
    int width = 2100;
    int height = 2970;
    int orientation = 1;
    bool antiAliasing = false;
    platform::Rect margins;
    int headerHeight = 0;
    int trailerHeight = 0;
    int zoom[2] = {-1, 50};
    int backgroundMode = 1;
    int backgroundColour = 0xFFFFFF;
    File backgroundImage;
    unsigned char backgroundImageFlag = 0;
    int toolbar = 0;
    int progress = 1;
    int placementMethod = 0;
    int placementColumns = 3;
    int placementSpacing[2] = {50, 50};
    int placementSize = 0;
    bool placementQuestionnaireOrder = true;
    bool placementRestartAtPart = true;
    int organiseMode = 0;
    int organiseStructuring = 3;
    int organiseSpacing[2] = {50, 50};
    int treeDirection = 0;
    int colourVariablesBy = 0;
    bool showRelationCounts = false;
    int colourTreesBy = 0;
    bool showDecomposition = false;
    int colourRelationsBy = 0;
    bool relationWidthBySignificance = false;
    int autoformat7 = 1;
    int autoformat8 = 1;
    int tickMode = 2;
    int browseFirst = 0;
    bool twoCharacterCodes = false;
    bool noReturnInTexts = false;
    bool enableRouting = true;
    bool enableChecks = true;
    int afterSaving = 0;
    bool noGoingBack = false;
    bool confirmChanges = true;
    bool askAccessKey = false;
    bool singlePage = false;
    int imageFormat = 0;
    bool exactLayout = true;
    bool centreInBrowser = false;
    String skinName;
    bool showElapsedTime = false;
    int autoCancelSeconds = 0;
    String inputLibrary;
    String inputLibraryOptions;
    int linkAction = -1;
    int linkParam1 = -1;
    String linkParam2;
    String linkEditText;
    LanguageTexts linkEditTexts;
    String linkURL;
    bool linkShowKey = false;
    bool scanner = false;
    platform::Rect scannerMargins;
    bool scannerCodes = true;
    String scannerVariable;
    int scannerId = 0;
    platform::Rect scannerFrame;
    platform::Rect scannerCode1;
    platform::Rect scannerCode2;
    platform::Rect scannerCode3;
    ScannerItems scannerItems;
    platform::Rect viewRect{-1, -1, -1, -1};
    Profile profile;
    String weightingVariable;
    Question* weightingQuestion = nullptr;
    bool weightingRounded = true;
    Profiles constraints;
    String thresholds;
    SheetView* view = nullptr; // not owned; set while a view shows the sheet
    int pageCount = 0;
    bool modified = false;
    bool writingLoginPage = false; // set by the page writers while they write a login page
    // Held by a writing pass (sheets/writers/PageWritingPass.h): one pass at a
    // time changes the sheet's pass state and moves its masks.
    std::recursive_mutex writingLock;

private:
    // Applies act to each relation one of whose ends endMatches.
    void ForRelationsWithEnd(bool (*endMatches)(const Object&), void (*act)(Object&));
    bool Matches(const Object& object, unsigned kindMask, bool selectedOnly, bool includeMask) const;
    void RemoveRelationsAndChildren(Object* object);
    void CollectContentObjects(bool selectedOnly, ObjectList& list) const;
    void SortQuestionnaireOrder(ObjectList& list, bool pageFirst) const;
    bool RelationJoins(const Object& relation, const Object& object) const;
    bool OnPathEdge(const ObjectList& path, const Object* a, const Object* b) const;
    void ClearWithMarks(int observation, std::vector<int>& marks) const;
    void PaintCodeBand(DC& dc, int observation, int page);
    void SetTextAttribute(int attribute, const Variant& value);
    // A relation between the two, attached, its arrow at neither end.
    Object* AddRelation(Object* first, Object* second);
    Variant GetSelectionTextAttribute(int attribute) const;
    // Persistence helpers.
    bool IsWritten(const Object& object, bool asStyle, bool selectedOnly) const;
    void WriteFormXML(XMLPropertyWriter& writer, bool asStyle) const;
    void WriteScannerXML(XMLPropertyWriter& writer, bool asStyle) const;
    void WriteAnalysisXML(XMLPropertyWriter& writer) const;
    bool ReadFieldXML(XMLPropertyReader& reader);
    bool ReadFormXML(XMLPropertyReader& reader);
    void ReadScannerXML(XMLPropertyReader& reader);
    void WriteFormProperties(PropertyOutputStream& stream, bool asStyle) const;
    void WriteScannerProperties(PropertyOutputStream& stream, bool asStyle) const;
    bool ReadValueProperty(PropertyInputStream& stream);
    bool ReadSectionProperty(PropertyInputStream& stream);
    void ReadLinkProperties(PropertyInputStream& stream);
    void ReadScannerProperties(PropertyInputStream& stream);
    void ReadObjectProperties(PropertyInputStream& stream, unsigned kind, bool header);
    void MoveToPageLayout(Object& object) const;
    void FinishKeyedReading(const PropertyInputStream& stream);
    // The objects from first on: links restored, the empty ones removed.
    void FinishReadObjects(std::size_t first);
    void ReadPastedXML(XMLPropertyReader& reader, Sheet& styles);
    // Attaches an object that has read itself already (its values stay).
    void AttachReadObject(std::unique_ptr<Object> object);
    // PlaceObjects after its guard against placing again.
    void PlaceSizedObjects(int mode, int y, bool selectedOnly);

    std::vector<std::unique_ptr<Object>> objects;
    // One per kind bit, in the construction order; empty where no maker is registered.
    std::array<std::unique_ptr<Object>, 13> defaults;
    Study* study = nullptr;
    Survey* survey = nullptr;
    Statistics* statistics = nullptr;
    std::unique_ptr<StudyObjectServices> studyServices;
    bool recalculating = false;
    // While the objects are placed again: a recalculation then places nothing.
    bool replacing = false;
    // While writing: whether as a style (relation ends count the written objects).
    bool writingAsStyle = false;
    // While reading: where the read objects start, and the sheet whose default
    // styles they take over (a paste).
    std::size_t savedBase = 0;
    const Sheet* pasteStyles = nullptr;

public:
    // Editing, hit-testing and tracking
    // (sheets/tracking, sheets/editing, sheets/relations, sheets/groups).
    // Hit-testing and mouse tracking: relations are tested after every other kind.
    Object* ObjectAt(int x, int y, unsigned kindMask) const;
    Object* HandleAt(int x, int y, int& handle) const;
    // 0 none, 1 the header line, 2 the trailer line (grabbed near their ends only).
    int BandLineAt(int x, int y) const;
    void StartTracking(int x, int y);
    void TrackSelection(const platform::Rect& limits, int x, int y, int handle, const Object* dragged);
    void PaintTrackingGhosts(DC& dc);
    // True when some object had a tracking rectangle (applied when asked).
    bool CommitTracking(bool apply);
    // With an end point only the band's corner follows it.
    void SelectInRectangle(platform::Rect& rect, const platform::Point* end, bool selectOnly);
    // While dragging (a point) the line follows it within its band's range;
    // released (none) the band takes the line's height.
    void TrackBandLine(platform::Rect& line, int band, const platform::Point* point);
    platform::Rect GetTrackingLimits() const;

    // Editing operations; "query" only answers whether the operation would act.
    void SelectAllObjects();
    void SelectNextObject(int step);
    void AlignObjects(int horizontal, int vertical, bool selectedOnly, bool includeMask);
    void DistributeObjects(int direction, int areaMode, bool selectedOnly);
    void FitToColumnWidth(bool selectedOnly);
    void FitToPageWidth(bool selectedOnly, bool includeMask);
    void GrowObjects(bool selectedOnly, bool includeMask);
    void ShrinkObjects(bool selectedOnly, bool includeMask);
    void ScalePositions(double factor, bool selectedOnly, bool includeMask);
    bool SendToBack(bool query);
    bool SendBackward(bool query);
    bool BringToFront(bool query);
    bool BringForward(bool query);
    void DeleteSelection();
    void SetMaskMembership(bool selectedOnly, bool putIn);
    void StepTextSize(int step, bool selectedOnly, bool includeMask);
    void AdjustPictures(int dColour, int dBrightness, int dContrast, int dRotation, bool selectedOnly,
                        bool includeMask);
    void ResetPictures(bool selectedOnly, bool includeMask);
    void StepProfiles(int step, bool selectedOnly);
    // Whether StepProfiles would move a profile.
    bool CanStepProfiles(bool selectedOnly) const;
    bool SelectionIsOfKind(unsigned kindMask) const;
    // Keeps every object in its place relative to its page's content area.
    void ChangePaper(int code, int paperWidth, int paperHeight, int paperOrientation,
                     const platform::Rect& paperMargins);
    int GetSaveIndex(const Object* object, bool selectedOnly) const;
    void GetLargestSize(unsigned kindMask, bool selectedOnly, bool includeMask, int& largestWidth,
                        int& largestHeight) const;

    // Display switches of result cards (modes: 0 toggle, 1 show, 2 hide).
    // True when nothing was done, so that the view opens the card's map instead.
    bool ShowFactorialMap(bool selectedOnly, int mode);
    void ShowCharts(bool selectedOnly, int mode);
    void ShowTables(bool selectedOnly, int mode);
    void ToggleLabels(bool selectedOnly);
    void ToggleValues(bool selectedOnly);
    Variant GetGroupHighlighting(bool fromDefault, bool selectedOnly) const;
    void SetGroupHighlighting(bool toDefault, bool selectedOnly, const Variant& value);
    // The view's "Tests" on the selected group cards.
    void ShowGroupTests();

    // Organisation of relation graphs (modes of organiseMode).
    void OrganiseObjects(int y, Object* pivot, bool selectedOnly);
    void OrganiseRelationTree(int y, Object* pivot, int direction);
    void OrganiseStar(int y, Object* pivot);
    void OrganiseIsolate(int y, int count, bool selectedOnly);
    // 1, or the significance class of the two variable cards' statistic.
    int GetLinkWeight(const Object& first, const Object& second) const;

    // Relation tests (kinds 512, 1024, 2048). A confirmation state: 0 not
    // asked, 1 agreed, -1 refused; none deletes without asking.
    struct RelationSummary
    {
        double mean = 0;
        int significant = 0;
        int tested = 0;
    };
    // False when the wait dialog was cancelled.
    bool ComputeRelationTests(Object* object, bool selectedOnly);
    void TestRelations(int testKind, double threshold, Object* object, bool selectedOnly, bool create, bool remove,
                       bool showSignificance, int tested, bool select, int* state);
    void KeepStrongestRelations(int testKind, int count, Object* object, bool selectedOnly, bool showSignificance);
    RelationSummary SummariseTests(int testKind, double threshold, Object* object, bool selectedOnly) const;
    void StepThresholds(int step, bool selectedOnly, bool showSignificance, bool thresholdsOnly);
    void TestSelectedVariables(bool selectedOnly);
    void UpdateThresholdsText(bool chiSquare, bool anova, bool correlation);
    bool SetRelationOrientation(int orientation, bool query);
    void ToggleRelationElements(bool selectedOnly);
    void ToggleRelationSignificance(bool selectedOnly);
    bool DeleteRelations(Object* object, bool selectedEndsOnly, bool query);
    bool IsDuplicateRelation(const Object& relation) const;
    bool SelectNeighbourRelations(Object* object, bool query);
    bool SelectUnrelatedVariables(bool query);
    bool SelectRelations(bool betweenSelectedOnly, bool query);
    bool SelectRelationsOf(Object* object, bool query);
    void SelectCloseVariables(Object* object);

    // Groups, trees and inserted cards.
    void MoveIntoGroup(Object& group, Object& card, bool rebuild);
    bool GroupSelected(bool query);
    bool DropOnGroup(int x, int y, Object* dragged, bool query);
    bool AnalyseRelation(bool query);
    // Mode 0 every card, otherwise the selected ones (mode 1 also links pairs).
    void GroupCloseVariables(Object* pivot, int mode);
    Object* InsertGroup(const Strings& questions, const String& title, const StatisticRules& rules, int flag,
                        bool place);
    Object* AddIndependentVariablesGroup(const Strings& questions);
    Object* AddTextBox(const String& text, bool inMask);
    Object* AddRootNode();
    void OrganiseTree(Object& node, int direction);
    bool MergeNodes(Object& node, bool query);
    bool CutTree(Object& node, bool query);
    void SelectTree(Object& node);
    void FitInsertedObject(Object& object, int percent);
    void EnsureLoginObjects();
    // Variable cards for the group's questions that the survey knows, added
    // selected, tested, recalculated and organised; the group card stays.
    void UngroupCard(const Object& group);
    void UngroupQuestions(const Strings& names);
    // The group given, or every selected group card: its cards gathered around it.
    void Ungroup(Object* group);
    // The group given, or the front-most selected one, ungrouped on the
    // study's page "Détail du groupe", which is then shown.
    void StudyGroup(Object* group);
    Object* InsertCharacteristics(const String& title, int pivot, const Strings& names, const StatisticRules& rules,
                                  int mode, bool place);
    // The statistic rules of the default-style variable card (properties 182
    // to 201 and 206 to 212), and the same written to it and to the cards in scope.
    void GetVariableRules(StatisticRules& rules) const;
    void SetVariableRules(const StatisticRules& rules, bool selectedOnly);
    // Every selected variable card but keep without a relation leaves the
    // sheet; its question goes to the list.
    void RemoveUnrelatedVariables(const Object* keep, std::vector<Question*>& questions);

private:
    // Moves the object to a new place in the list, asking it to repaint.
    void MoveInStack(Object* object, std::size_t position);
    std::size_t StackIndexOf(const Object* object) const;
    // Attaches a new object, selected or not, and gives it back.
    Object* AttachNew(std::unique_ptr<Object> object, bool select);
    // The test pairs of the variable cards in scope (with one object: that one with each other).
    std::vector<std::pair<Object*, Object*>> CollectTestPairs(Object* object, bool selectedOnly) const;
    Object* MakeTestedRelation(Object* first, Object* second, Object* object);
    int GetDefaultSignificanceMode() const;

public:
    // Page writers and form checks (sheets/writers/, SheetFormChecks.cpp).
    // The layout is positioned when positioned is set, or when flow is clear
    // and the sheet asks for its exact layout; otherwise the objects flow.
    bool UsesPositionedLayout(bool flow, bool positioned) const { return positioned || (!flow && exactLayout); }
    // The objects of one page (page from 0) or of all pages (-1); bottom
    // receives the lowest edge written, files the pictures written.
    String WritePageBody(const String& prefix, int observation, int page, bool flow, bool positioned, bool images,
                         const String& query, int offset, int& bottom, Strings& files);
    // The body in its container with the consultation page's navigation bar.
    String WritePageHTML(const String& prefix, int observation, int page, bool flow, bool positioned, bool images,
                         const String& query, bool noNavigation, String& headText, Strings& files);
    // The body of an identification form the caller opened; ends by closing it.
    String WriteLoginPage(const String& prefix, const String& loginName, const String& passwordName, Strings& files);
    void WriteProgressBar(HTMLOutputStream& html, int page);
    // The whole web form; headScripts receives the page's head scripts.
    String WriteWebForm(const WebFormRequest& request, String& headScripts, Strings& files);
    String WriteWebFormBody(const WebFormRequest& request, int offset, WebFormScripts& scripts, Strings& files,
                            int& bottom);
    String WritePageScripts(const String& change, const String& validation, bool activeContent, bool calendar);
    void WriteTimer(HTMLOutputStream& html, int elapsed, int limit);
    // The texts of the sheet's skin, else of the study's; false when neither is found.
    bool GetFormSkin(FormSkinTexts& skin) const;

    // ObjectSheet: what the object writers report and read during a pass.
    String GetLoginFieldName() const override { return loginFieldName; }
    String GetPasswordFieldName() const override { return passwordFieldName; }
    void SetNeedsEditScript() override { needsInputPopup = true; }
    void SetNeedsActiveContentScript() override { needsActiveContent = true; }
    void SetNeedsCalendar() override { needsCalendar = true; }

    // Data entry: the input object that enters a question for an observation
    // (front-most first); the checks of the constraints and of one page, each
    // with a message (empty: nothing broken) and the input object to focus.
    Object* FindInputFor(const Question& question, int observation) const;
    bool CheckConstraints(int observation, Object** focus, String& message);
    bool CheckPage(int observation, int page, Object*& focus, String& message);
    // The question a random-rotation input object shows for the observation; null for none.
    Question* DrawRandomQuestion(const Object& target, int observation) const;
    // The button named by an action key (keys are case-sensitive).
    Object* FindButtonByKey(const String& key) const;
    Object* FindObjectUsingQuestion(unsigned kindMask, const Question& question) const;
    // Appends the profiles the objects use, at most 50 in the list.
    void GetUsedProfiles(std::vector<const Profile*>& list) const;

    // The script that inserts the applet markup through the page's function
    // WriteAppletTag, each line a string literal that cannot end itself or the script.
    static String WriteAppletScript(const String& markup);

    // Exports page by page (SheetExports.cpp): for every page (or the one
    // given, page -1 for all) the target's path without extension, the name
    // prefix, the page number from 1 and the extension; a file and its
    // caption are listed only when the file was written. False when a page
    // could not be written.
    bool ExportPagesAsPng(const String& target, const String& prefix, const String& captionPrefix, int observation,
                          int page, Strings& files, Strings& captions);
    bool ExportPagesAsText(const String& target, const String& prefix, const String& captionPrefix, int observation,
                           int page, Strings& files, Strings& captions);
    // The content rectangle of the page drawn into a PNG file; false when it could not be written.
    bool DrawPageToPng(const String& path, int observation, int page);
    // The page's first title, else text box, else variable card text; else "Page" and its number.
    String GetPageTitle(int page) const;

    // Raised by the objects during a writing pass; cleared when a body starts.
    bool needsActiveContent = false;
    bool needsInputPopup = false;
    bool needsCalendar = false;
    // The login page's entry names, set while it is written.
    String loginFieldName;
    String passwordFieldName;

public:
    // Page writers, part two (sheets/writers/, sheets/SheetPageImage.cpp,
    // sheets/SheetEntryQueries.cpp).
    // The XML form description of one page (from 0) or of all pages (-1).
    String WriteFormDescription(int observation, int page, const String& pages, const String& error,
                                const String& action, const String& sendText);

    // Applet pages: the applet element with its fixed parameters, the page
    // frame around it, the page pictures as parameters, and the three pages.
    void WriteAppletTag(HTMLOutputStream& html, const String& target, bool loadingMessage, bool printButton);
    String BeginAppletPage(bool printScript) const;
    void EndApplet(HTMLOutputStream& html) const;
    static String EndAppletPage();
    void WritePagePictureParameters(HTMLOutputStream& html, const String& prefix, int observation, int page,
                                    Strings& files);
    String WriteAppletView(const String& prefix, int observation, Strings& files);
    String WriteAppletForm(const AppletFormRequest& request, Strings& files);
    // The collection program's parameter file, pictures included (binary-safe).
    String WriteCollectionParameters(const String& identifier, const String& mailAddress, const String& mailServer);

    // Page picture sets and page files. The picture writers lower
    // blank-controls before they return.
    String WritePicturePages(const String& target, const String& prefix, int observation, int page, bool anchors,
                             bool conditions, Strings& pageTexts, Strings& files);
    String WritePictureFiles(const String& target, const String& prefix, int observation, Strings& pageTexts,
                             Strings& pageFiles, Strings& files);
    // Every page asked for as a complete HTML file; false when a page could not be written.
    bool ExportPagesAsHTML(const String& target, const String& prefix, const String& captionPrefix, int observation,
                           int page, bool flow, bool positioned, bool images, Strings& files, Strings& captions);

    // Pictures of pages: the page in the sheet's picture format (path
    // without extension; the result has it, empty when nothing was written),
    // and the page as an enhanced metafile at its sheet coordinates.
    String DrawPageImage(const String& path, int observation, int page);
    bool DrawPageToEmf(const String& path, int observation, int page);
    bool ExportPagesAsEmf(const String& target, const String& prefix, const String& captionPrefix, int observation,
                          int page, Strings& files, Strings& captions);

    // Data-entry queries: the reading items of the input objects marked with
    // the value for the listed questions (-1 for the others); the object
    // whose click action answers at a point of a page; the variable cards in
    // a combo box (front-most first).
    void MarkInputItems(const std::vector<const Question*>& questions, int value);
    Object* FindActionObjectAt(int x, int y, unsigned kindMask, int extra, int page);
    void FillVariableCardCombo(platform::HWND combo) const;
    void SelectVariableCardInCombo(platform::HWND combo, const Object* card) const;
    Object* GetVariableCardFromCombo(platform::HWND combo) const;

public:
    // Adding survey content (SheetInsertions.cpp). On forms a question
    // becomes an input object, elsewhere a variable card, or a group card for
    // several questions shown together. Every operation leaves exactly the
    // added objects selected, so that the caller can place them.
    // Attaches the object with an empty title; with place, recalculates, puts
    // it in the visible area and brings it into the view's sight.
    Object* AddObject(std::unique_ptr<Object> object, bool select, bool place);
    // Null when the sheet cannot show the question (a form without input objects).
    Object* AddQuestionObject(const Question& question);
    // One object per question (hidden ones skipped when asked); the recalculation's result.
    bool AddObjects(const std::vector<Question*>& questions, bool skipHidden);
    // Gathers the questions of one question group into one object, and
    // elsewhere than on forms, in a survey without groups, runs of
    // questions with the same categories; with addTitles the part titles
    // come before the questions where their parts start.
    void AddQuestions(const std::vector<Question*>& questions, bool gather, bool addTitles, bool skipHidden);
    // The titles of the parts that start at the question (after the last one
    // when null) not yet in added; pages leave out parts without printed title.
    void AddPartTitles(const Question* question, std::vector<const titrerec*>& added);
    Object* AddQuestionGroup(const grouperec& group);
    // The questions as one object, added selected: an input object on forms,
    // a variable card for one question, else a group card.
    void AddQuestionsAsOneObject(const std::vector<Question*>& questions);
    // The parts as titles (withContent: with the questions where they
    // start), then the groups and questions not placed yet.
    void InsertSurveyItems(const std::vector<const titrerec*>& parts, const std::vector<const grouperec*>& groups,
                           const std::vector<Question*>& questions, bool withContent);
    // False when nothing was added.
    bool InsertPartTitles(const std::vector<const titrerec*>& parts, bool withQuestions, bool gather);
    // One child node per profile, made or reused in order; the children beyond are removed with their subtrees.
    void SetNodeChildren(Object& node, const std::vector<const Profile*>& profiles);
    // Every top element of an XML text (or the objects of a sheet element) added selected, with new identifiers.
    void AddObjectsXML(const String& xml);
};

// The window size in pixels of a screen paper code (69 to 73); false for another code.
bool GetScreenPaperPixels(int code, int& widthPixels, int& heightPixels);

// The names of page actions (linkAction) in files and web forms: "confirm",
// "message", "file", "url", "form", "script", "scriptpost"; empty for
// another index. An unknown name gives 1 ("message").
String PageActionName(int index);
int PageActionIndex(const String& name);

// The exports of a list of sheets: sheet k (from 0) exports every page with
// the name prefix, k + 1 and "_". False when a page could not be written.
bool ExportSheetsPagesAsPng(const std::vector<Sheet*>& sheets, const String& target, const String& prefix,
                            const String& captionPrefix, Strings& files, Strings& captions);
bool ExportSheetsPagesAsText(const std::vector<Sheet*>& sheets, const String& target, const String& prefix,
                             const String& captionPrefix, Strings& files, Strings& captions);

// The views that numbered view links, the views panel and the results query
// count, in the study's order: pages, tables, graphs and trees (kinds 0 to 3),
// not the forms.
bool IsNumberedView(const Sheet& sheet);
// The sheet at that position (from 0) among the study's numbered views; null
// when none.
Sheet* FindNumberedView(const StudySheets& sheets, int position);

// Every object marked for a new computation; with resultsOnly only the
// objects that depend on samples (result cards, relations, external objects).
void MarkObjectsModified(Sheet& sheet, bool resultsOnly);

// The placement orders shared by placement, page queries and the page writers.
void SortReadingOrder(ObjectList& list);
void SortColumnOrder(ObjectList& list);
