#pragma once

#include "objects/layout/Container.h"
#include "study/profiles/Profile.h"
#include "ui/draw/Pen.h"

#include "core/text/String.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"

#include <cstdint>
#include <vector>

class HTMLOutputStream;
class Label;
class ObjectSheet;
class ObjectStudy;
class PropertyInputStream;
class PropertyOutputStream;
class Question;
class Questions;
class SampleConditions;
class Survey;
struct StatisticRules;
class XMLPropertyReader;
class XMLPropertyWriter;
class XMLWriter;

// One bit per kind of page object.
enum ObjectKind : unsigned
{
    KindShape = 0x1,
    KindTextBox = 0x2,
    KindTitle = 0x4,
    KindVariableCard = 0x8,
    KindTreeNode = 0x10,
    KindGroupCard = 0x20,
    KindCompoundTable = 0x40,
    KindCharacteristics = 0x80,
    KindRelation = 0x100,
    KindEntry = 0x200,
    KindExternal = 0x400,
    KindMedia = 0x800,
    KindOLE = 0x1000,
};

// Click actions of objects, as files name them (GetActionName).
enum ObjectAction : int
{
    ActionNone = 0,
    ActionFinish = 1,       // "Terminer"
    ActionCancel = 2,       // "Annuler"
    ActionPrint = 3,        // "Imprimer"
    ActionRecord = 4,       // "Observation": param1 0 first, 1 previous, 2 next, 3 last
    ActionPreviousPage = 5, // "PagePréc"
    ActionNextPage = 6,     // "PageSuiv"
    ActionPageNumber = 7,   // "PageNo"
    ActionGoToView = 8,     // "AllerVue"
    ActionSetItem = 9,      // "SetItem": category param2 of question param1
    ActionWebPage = 10,     // "PageWeb"
    ActionAddress = 11,     // "URL"; param2 "blank" opens a new window
    ActionQuery = 12,       // "Requête"
    ActionEntryLibrary = 13 // "DLLSaisie"
};

// Frame styles of the boxed kinds (the border pen's style).
enum FrameStyle : int
{
    FrameNone = 0,
    FramePlain = 1,
    FrameDotted = 2,
    FrameShadowLine = 3,
    FrameRounded = 4,
    FrameRoundedShadow = 5,
    FrameHidden = 6,
};

// The program's move cursor; handles 1 to 8 use the system's resize cursors.
inline constexpr int MoveCursorId = 32775;

// The base of everything placed on a sheet. It lays out, paints and hit-tests
// its children like any container and adds what every kind shares: kind and
// identifier, border, visibility per record, click action, scripts, page,
// selection, handles and interactive tracking, numbered properties, and
// number formatting through the study. Kinds override the virtual operations
// in their own files.
class Object : public Container
{
public:
    // The sheet is not owned; it outlives its objects.
    Object(ObjectSheet* sheet, unsigned kind);
    ~Object() override;

    // Slot 1: the children, then the page of the top edge, then fitted into that page.
    void Layout(DC& dc) override;

    virtual void ReloadFromQuestion() {}
    virtual void BeginTracking(int x, int y, bool move);
    virtual void RenameReference(const String&, const String&) {}
    virtual void RenameQuestion(Question&, const String&) {}
    virtual void UpdateCategoryLabels(Question&, const Strings&) {}
    virtual void Recompute() {}
    virtual void ApplyDefaultStyle() {}
    virtual bool EditsTextOnDoubleClick(int) { return false; }
    // Applies the tracked rectangle; false when there is no valid drop.
    virtual bool EndTracking(bool apply);
    // 8..1 for a handle square holding the point, 0 for the body, -1 outside.
    virtual int HitHandle(int x, int y);
    virtual int HitPart(int, int) { return -1; }
    virtual bool HitAction(int x, int y, int record, int page);
    virtual bool UsesQuestion(const Question&) const { return false; }
    // A cursor resource id (MoveCursorId or a system IDC_ value).
    virtual int GetCursor(int handle) const;
    virtual void AddUsedFiles(Strings&, std::int64_t&) {}
    virtual platform::Rect GetHandleRect(int handle) const;
    // Writes the object into a page; counter numbers the pictures, whose files join the list.
    virtual void WriteHTML(HTMLOutputStream& html, DC* dc, const String& baseQuery, int record, int page,
                           bool fillCell, const String& imageBase, int& counter, Strings& files);
    virtual bool IsButton() const { return false; }
    virtual void AddActionFile(Strings& files, std::int64_t& total);
    virtual void GetQuestionCaption(String& caption) const { caption.Clear(); }
    virtual void GetPlainText(int, String& text) const { text.Clear(); }
    // The text a table of contents names the object's page by: its plain
    // text, trimmed, unless its kind names one label.
    virtual String GetHeadingText() const;
    virtual Variant GetProperty(int number) const;
    // Slot 31: an active visibility whose expression reads as simple conditions, into the list.
    virtual bool HasSimpleVisibility(SampleConditions& conditions) const;
    virtual bool IntersectsRect(const platform::Rect& other) const;
    virtual void MarkModified();
    virtual void Invalidate();
    virtual bool IsEmpty() const { return false; }
    virtual bool HasRichText() const { return false; }
    virtual bool UsesPoints() const { return false; }
    virtual bool IsVisibleFor(int record) const;
    // The object's translatable texts: added to the per-language lists, and
    // replaced from them (true when one was replaced: the object then needs
    // a new layout).
    virtual void GatherTexts(std::vector<Strings>&) const {}
    virtual bool ApplyTexts(const std::vector<Strings>&) { return false; }
    virtual void MoveTo(int x, int y);
    virtual void MoveBy(int dx, int dy, bool repaint);
    virtual void PaintFor(DC& dc, int record);
    virtual void DrawHandles(DC& dc);
    virtual void DrawShadow(DC& dc);
    virtual void DrawTrackingGhost(DC& dc);
    // Slot 16: the text translated and its fields expanded into result; when
    // anything was replaced the label takes it (laid out again with a context).
    virtual bool ExpandText(String& result, const String& text, Label* label, int record, int page, DC* dc);
    virtual String FormatPercent(double value) const;
    virtual void ReadProperties(PropertyInputStream&) {}
    // Probe: a new object of this kind for an object element, null otherwise.
    virtual Object* ReadXML(XMLPropertyReader&, bool) { return nullptr; }
    virtual void Resize(int width, int height);
    virtual void ChangeTextSize(int step);
    virtual void SetTitle(const String&) {}
    // An empty value or an unknown number changes nothing.
    virtual void SetProperty(int number, const Variant& value);
    // The rules a result card counts its question with; null for other objects.
    virtual StatisticRules* GetStatisticRules() { return nullptr; }
    const StatisticRules* GetStatisticRules() const { return const_cast<Object*>(this)->GetStatisticRules(); }
    virtual void Track(const platform::Rect& bounds, int x, int y, int handle, const Object* reference);
    virtual void BuildChildren() {}
    virtual void RestoreLinks() {}
    virtual String FormatValue(double value, const Question* question) const;
    virtual String FormatNumber(double value) const;
    virtual void WriteProperties(PropertyOutputStream&, const String&, bool, bool) {}
    virtual void WriteXML(XMLPropertyWriter&, bool, bool) {}
    virtual void WriteFormXML(XMLWriter&, int, int) {}
    // Input objects of web forms: adds the questions and control names the
    // page's visibility scripts read, before the page is written.
    virtual void CollectWebFormQuestions(int, Questions&, Strings&) {}
    // Writes the entry controls of a web form (in a positioned or a flowing
    // layout), appends their checks to the validation script and the
    // questions shown to the list; kinds without controls write their HTML.
    virtual void WriteWebForm(HTMLOutputStream& html, DC* dc, int record, int page, bool positioned, Questions& shown,
                              String& validation, const String& identifier, const String& imageBase, int& counter,
                              Strings& files);

    // Style copying and comparison through the numbered properties.
    void CopyStyle(const Object& source);
    bool HasSameProperties(const Object& other, int first, int last) const;
    void SetSelected(bool flag);
    // Sets the placement and margins of 3 pixels, then adds the child.
    Component* AddComponent(std::unique_ptr<Component> child, int row, int column, int rowSpan, int columnSpan);
    int GetPageIndex() const { return pageIndex; }
    // The frame style, values above 6 stored back as 6.
    int GetFrameStyle();
    void DrawBorder(DC& dc, const platform::Rect& area);
    void DrawFrame(DC& dc, const platform::Rect& objectRect, const platform::Rect& cellRect, int fillColour,
                   bool lines, int secondColour);
    void EraseBackground(DC& dc);
    // The key naming the object's script in the submit call of form pages.
    String GetScriptKey() const;
    String FormatNumberForSheet(double value) const;
    // The caption of a question in results: mode 1 its label, 2 its short
    // label (or its label), 3 "V" and its place from 1, any other its name.
    void FormatQuestionCaption(String& caption, int mode, const Question& question) const;

    // HTML shared by the kinds: the table that holds the object, its frame
    // class and border style, and the behaviour of its action.
    String GetHTMLTableAttributes(bool fillCell) const;
    String GetFrameClass();
    String GetBorderCSS();
    String GetClickScript() const;
    String GetNextPageScript() const;
    // Writes the hidden input of a category-selecting picture and gives its attributes.
    String GetSetItemAttributes(HTMLOutputStream& html, int record) const;
    // Draws the object into a picture file; gives the file's full name.
    String RenderToImage(const String& fileBase, int record, int background);
    void WriteAsImage(HTMLOutputStream& html, int record, bool fillCell, const String& fileBase, int& counter,
                      Strings& files);
    // The picture of the object with the link or script of its action (the
    // picture is already saved under source).
    void WritePictureWithAction(HTMLOutputStream& html, const String& source, const String& alternative,
                                const String& baseQuery, int record);
    String GetActionURL(const String& baseQuery, int record) const;
    void GetLinkParameters(int& counter, const String& baseQuery, int record, int page, int originX, int originY,
                           Strings& names, Strings& values) const;
    String GetLinkParametersText(int& counter, int page, int originX, int originY) const;
    void WriteLinkParameters(HTMLOutputStream& html, int& counter, const String& baseQuery, int record, int page,
                             int originX, int originY) const;
    // What action 11 links to when it names no address (text boxes: their text).
    virtual String GetOwnLinkText() const { return String(); }

    // Persistence shared by the kinds, which write these in their own order
    // (ObjectPersistence.cpp). Values equal to the sheet's default object of
    // the kind are left out of object blocks.
    void WriteIdentityProperties(PropertyOutputStream& stream, bool style) const;
    void WriteVisibilityProperties(PropertyOutputStream& stream) const;
    void WriteActionProperties(PropertyOutputStream& stream) const;
    void WriteScriptProperties(PropertyOutputStream& stream) const;
    void WriteSelectionProperty(PropertyOutputStream& stream) const;
    void WriteBorderProperty(PropertyOutputStream& stream, bool style) const;
    void WriteRectangleProperty(PropertyOutputStream& stream) const;
    // Takes the current line when it is a shared key or section; true when taken.
    bool ReadCommonProperty(PropertyInputStream& stream, struct LegacyLink& link);
    // After the block: the action links of older files in today's form.
    void FinishReading(const int version[4], const LegacyLink& link);

    // The start of an XML block: the attribute "style", or "id", then the element.
    void BeginXMLBlock(XMLPropertyWriter& writer, const String& element, bool style) const;
    void WriteMaskXML(XMLPropertyWriter& writer) const;
    void WriteVisibilityXML(XMLPropertyWriter& writer) const;
    void WriteActionXML(XMLPropertyWriter& writer) const;
    void WriteScriptXML(XMLPropertyWriter& writer) const;
    void WriteSelectionXML(XMLPropertyWriter& writer) const;
    void WriteBorderXML(XMLPropertyWriter& writer, bool style) const;
    void WriteRectangleXML(XMLPropertyWriter& writer) const;
    // Takes the current child element when it is a shared one; true when taken.
    bool ReadCommonXML(XMLPropertyReader& reader);
    // Whether the border equals that of the sheet's default object of the kind.
    bool HasDefaultBorder() const;

    unsigned GetKind() const { return kind; }
    ObjectSheet* GetSheet() const { return sheet; }

    // Set by the sheet when the object joins it.
    ObjectStudy* study = nullptr;
    Survey* survey = nullptr;

    String id;
    int mask = 0;
    int selected = 0;
    int pageIndex = 0;
    Pen border;
    // The visibility condition: its active flag and expression are used.
    Profile visibility;
    int action = ActionNone;
    String param1;
    String param2;
    String calculate;
    String script;
    platform::Rect trackRect;
    platform::Point anchor;
    bool modified = false;
    bool needsLayout = false;
    // Laid out on its sheet before: a later change of its size can meet its
    // neighbours (its sheet clears it when it takes the object in).
    bool laidOut = false;

protected:
    const unsigned kind;
    ObjectSheet* sheet;
};

// What the keyed reader keeps of an older file's "Lien" key until the block ends.
struct LegacyLink
{
    bool read = false;
    int number = 0;
    bool newWindow = false;
};

// The action code of a name (case and accents ignored), 0 when none matches.
int GetActionCode(const String& name);
// "" for codes outside 1-13.
String GetActionName(int code);

// A new identifier: base-36 digits (0-9, A-Z) of the time-stamp counter, then
// of a number of the identifiers' own generator, least significant first.
String MakeObjectId();

// The offset that moves the rectangle inside the bounds (left and top edges
// win); false when it is zero.
bool FitRectInto(const platform::Rect& bounds, const platform::Rect& rect, int& dx, int& dy);
// Clamps the point into the bounds; false when it was outside.
bool ClampPoint(const platform::Rect& bounds, platform::Point& point);
// Appends an existing file not listed yet and adds its size.
void AddFileToList(const String& path, Strings& files, std::int64_t& total);
// The trailing number increased by one ("n09" gives "n10"); without one, "1" appended.
String NextNumberedName(const String& name);
void DrawBottomRightShadow(DC& dc, const platform::Rect& rect, int colour);
