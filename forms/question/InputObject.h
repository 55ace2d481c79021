#pragma once

#include "objects/drawn/TextBox.h"
#include "platform/win/WinTypes.h"
#include "sheets/SheetServices.h"
#include "ui/draw/Font.h"

#include "core/text/String.h"
#include "core/text/Strings.h"

#include <memory>
#include <vector>

class Component;
class DC;
class FixedLabel;
class HTMLOutputStream;
class FixedMedia;
class InputItem;
class Media;
class Sheet;
class Study;
struct grouperec;

// Presentations of closed questions.
enum QuestionPresentation : int
{
    PresentChecks = 0,
    PresentFramed = 1,
    PresentPictograms = 2,
    PresentDropDown = 3,
    PresentList = 4,
    PresentScale = 5,
    PresentSlider = 6,
};

// Where a routing of the object's questions leads.
struct QuestionRouting
{
    bool found = false;
    bool toEnd = false;            // the end of the questionnaire
    Question* question = nullptr;  // else the target question
};

// The question object of a form sheet: one question, or several questions
// shown together (a group as a table, a table of numeric questions), with a
// caption, an instruction text (the text box's text), a picture and one
// answer control per shown question, laid out on the cells of its grid.
// The sheet owns it; it owns its children and its background picture.
class InputObject : public LegendObject, public SheetInput
{
public:
    explicit InputObject(ObjectSheet* sheet);
    ~InputObject() override;

    // Binding (InputObject.cpp).
    void AddName(const String& name);
    Question* GetNamedQuestion(int i) const;
    void BindQuestions(int observation);
    const grouperec* GetWholeGroup() const;
    bool IsEmpty() const override { return questions.empty(); }
    void RenameVariable(const String& oldName, const String& newName);
    void ApplyQuestionStyle();
    String GetQuestionCaption() const;
    Question* GetOtherParent() const;
    bool GetDisplayConditions(SampleConditions& conditions) const;
    bool UsesQuestion(const Question& question) const override;

    // Object operations mapped on the ones above and below.
    void Recompute() override { BindQuestions(-1); }
    void ApplyDefaultStyle() override;
    void ReloadFromQuestion() override { ApplyQuestionStyle(); }
    void RenameReference(const String& oldName, const String& newName) override { RenameVariable(oldName, newName); }
    void RenameQuestion(Question& question, const String& newName) override;
    void GetQuestionCaption(String& caption) const override { caption = GetQuestionCaption(); }
    bool HasSimpleVisibility(SampleConditions& conditions) const override { return GetDisplayConditions(conditions); }

    // Numbered properties 14 to 82 (InputObjectProperties.cpp).
    Variant GetProperty(int number) const override;
    void SetProperty(int number, const Variant& value) override;

    // Both file syntaxes (InputObjectPersistence.cpp).
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection) override;
    void WriteXML(XMLPropertyWriter& writer, bool style, bool selection) override;
    void ReadProperties(PropertyInputStream& stream) override;
    // Creating: a new object for a "question" element without "style", the
    // element read into this default-style object otherwise, null and
    // nothing read for another element. Reading: the element read, null.
    Object* ReadXML(XMLPropertyReader& reader, bool creating) override;
    // The element read into this object when it is a "question" element.
    void ReadQuestionElement(XMLPropertyReader& reader);

    // Presentation tests and layout (InputObjectLayout.cpp).
    bool IsCombo() const;
    bool IsCombos() const;
    bool IsList() const;
    bool IsScale() const;
    bool IsOpenField() const;
    bool IsChecks() const;
    bool IsVerticalTable() const;
    void RebuildChildren();
    void BuildChildren() override { RebuildChildren(); }
    int GetTextLines(const Question& question) const;
    void StepTextSize(int step);
    void ChangeTextSize(int step) override { StepTextSize(step); }
    void Layout(DC& dc) override;
    void EndEdit(InPlaceEditor& editor) override;
    void GetAutomaticText(String& text) const override;
    void GetDefaultText(String& text) const override;
    std::unique_ptr<Label> MakeLabel() override;

    // Pictograms and check boxes (InputObjectPictograms.cpp).
    String MakePictogramList(const String& setName, const Question* question) const;
    void GetPictogramFiles(Strings& files);
    // dc measures the pictogram width when boxSize is set (a screen context when null).
    std::unique_ptr<FixedMedia> BuildPictogram(const Strings& files, int i, DC* dc) const;
    bool ArrangeChecks(int observation, int columnCount, bool force);
    void FitCheckColumns(DC& dc, int observation);
    void ListUsedFiles(Strings& files, std::int64_t& total);
    void AddUsedFiles(Strings& files, std::int64_t& total) override { ListUsedFiles(files, total); }

    // Visibility, random order, painting (InputObjectVisibility.cpp).
    bool IsVisible(int observation);
    // The visibility test updates the shown questions and the children, which
    // the base's const signature hides; the object stays logically the same.
    bool IsVisibleFor(int record) const override;
    std::vector<Question*> ShuffleQuestions(const std::vector<Question*>& list, int observation) const;
    void PaintFor(DC& dc, int record) override;
    void DrawFocusFrame(DC& dc);
    bool HasVisibleBorder() const;
    bool HasItemBackground() const;
    // The answer text shown for a question in painting.
    String GetShownAnswer(const Question& question, int observation) const;

    // Data entry (InputObjectEntry.cpp).
    void BeginEntry(int observation, platform::HWND view, int originX, int originY, bool button, bool below);
    bool EndEntry(int observation, String& message);
    bool CheckAnswers(int observation, String& message, bool clearInvalidClosed);
    bool MoveFocus(int step);
    bool TypeKey(int observation, char c, platform::HWND window);
    // The message of a choice its controls refused since the last call, cleared; empty for none.
    String TakeRefusal();
    // The arrows: the category cursor of the control being typed into; true when it moved.
    bool MoveCursor(int step, platform::HWND window);
    bool ClickAt(int observation, platform::Point point, platform::HWND window);
    bool HitButtonAt(platform::Point point) const;
    int PartAt(int x, int y) const;
    int HitPart(int x, int y) override { return PartAt(x, y); }
    bool ReactsToClick(int x, int y, int observation, int page);
    bool HitAction(int x, int y, int record, int page) override { return ReactsToClick(x, y, record, page); }
    QuestionRouting FindRoutingTarget(int observation) const;
    bool IsUnanswered(int observation);
    void MarkShownQuestions(int observation, std::vector<int>& marks);
    void AddScannerZones(ScannerItems& items, int originX, int originY) const;
    void HighlightQuestions(const std::vector<const Question*>& list, int colour);

    // SheetInput.
    const std::vector<Question*>& GetShownQuestions() const override { return shownQuestions; }
    bool CheckEntryAnswers(int observation, String& message) override
    {
        return CheckAnswers(observation, message, false);
    }
    String GetRandomQuestionList() const override { return randomDraw; }
    std::vector<Question*> GetVisibleQuestions(int observation) const override;
    Visibility GetVisibility(int observation) const override;
    bool IsLocked() const override { return locked != 0; }
    bool HasEntryControl() const override { return showInput != 0; }
    RoutingTarget GetRoutingTarget(int observation) const override;
    void AddScannerItems(ScannerItems& items, int x, int y) const override { AddScannerZones(items, x, y); }
    void WriteAppletParameters(HTMLOutputStream& html, int& counter, int record, int page, bool routing, int left,
                               int top) const override
    {
        WriteAppletParams(html, counter, record, page, routing, left, top);
    }
    String GetCollectionParameters(int& counter, bool routing, int page, int left, int top) const override
    {
        return GetEntryParams(counter, routing, page, left, top);
    }
    void AddQuestionName(const String& name) override { AddName(name); }

    // The sheet, study and options this object reads; null or defaults when absent.
    Sheet* GetFormSheet() const;
    Study* GetFormStudy() const;
    const Translation* GetTranslation() const;
    bool ChecksAnswers() const;
    bool FollowsSkips() const;

    // Web forms (forms/web/). The writers run under the page writers' lock.
    // One question's controls; its check lines are appended to pageScript.
    void WriteWebQuestion(HTMLOutputStream& output, int record, bool positioned, Question& question,
                          InputItem& control, bool inTable, int onlyElement, const String& objectId,
                          String& pageScript, const String& imageBase, int& imageCounter, Strings& usedFiles);
    // The object for a form page: nothing, its one-question block or its table of questions.
    void WriteWebObject(HTMLOutputStream& output, DC* dc, int record, bool positioned,
                        std::vector<const Question*>& writtenQuestions, const String& objectId, String& pageScript,
                        const String& imageBase, int& imageCounter, Strings& usedFiles);
    void WriteWebBlock(HTMLOutputStream& output, DC* dc, int record, bool positioned,
                       std::vector<const Question*>& writtenQuestions, const String& objectId, String& pageScript,
                       const String& imageBase, int& imageCounter, Strings& usedFiles);
    void WriteWebTable(HTMLOutputStream& output, DC* dc, int record, bool positioned,
                       std::vector<const Question*>& writtenQuestions, const String& objectId, String& pageScript,
                       const String& imageBase, int& imageCounter, Strings& usedFiles);
    // Empty, or " style=\"...\"": the base and, for a cell-grid border, the
    // border with the sides not drawn set to 0 px.
    String GetCellBorderStyle(const String& base, bool left, bool top, bool right, bool bottom) const;
    // Appends the questions not yet listed and their control kind words.
    void ListWebControlKinds(int record, std::vector<const Question*>& list, Strings& kinds) const;
    // The object on the sheet's web form page (WebFormPage.cpp).
    void WriteWebForm(HTMLOutputStream& html, DC* dc, int record, int page, bool positioned, Questions& shown,
                      String& validation, const String& identifier, const String& imageBase, int& counter,
                      Strings& files) override;
    void CollectWebFormQuestions(int record, Questions& list, Strings& kinds) override;
    // The object in the study server's XML form page (WriteFormXML.cpp).
    void WriteFormXML(XMLWriter& writer, int record, int page) override;
    // The entry fields of offline entry and of the collection applet
    // (EntryFields.cpp): a "q" entry per shown question, then its "r" entries.
    void GetEntryFields(int& questionCounter, int page, bool jumpsOn, int pageLeft, int pageTop,
                        const String& colourText, const String& fontText, Strings& names, Strings& values) const;
    // "name=value" lines of the parameter file; empty for an object without entry.
    String GetEntryParams(int& questionCounter, bool jumpsOn, int page, int pageLeft, int pageTop) const;
    void WriteAppletParams(HTMLOutputStream& output, int& questionCounter, int record, int page, bool jumpsOn,
                           int pageLeft, int pageTop) const;
    // Pages from 1 that the question's routings jump to: 0 for none; the
    // question's own jump is negated when unconditional.
    int GetQuestionJumpPage(const Question& question) const;
    int GetCategoryJumpPage(const Question& question, int category) const;
    int GetRangeJumpPage(const Question& question, double& minimum, double& maximum) const;
    // Outside a form page: the object's web form, its checks thrown away.
    void WriteHTML(HTMLOutputStream& html, DC* dc, const String& baseQuery, int record, int page, bool fillCell,
                   const String& imageBase, int& counter, Strings& files) override;

    // Read-only views on the children of the last rebuild.
    FixedLabel* GetCaptionLabel() const { return captionLabel; }
    FixedMedia* GetPicture() const { return picture; }
    FixedMedia* GetBackgroundPicture() const { return backgroundPicture.get(); }
    const std::vector<Component*>& GetHeaders() const { return headers; }
    Component* GetHeaderFiller() const { return headerFiller; }
    const std::vector<FixedLabel*>& GetRowLabels() const { return rowLabels; }
    const std::vector<InputItem*>& GetControls() const { return controls; }
    Label* GetTextLabel() const { return label; }
    const String& GetCaptionText() const { return captionText; }
    const Strings& GetRowTexts() const { return rowTexts; }
    const std::vector<Question*>& GetQuestions() const { return questions; }
    int GetBlockSize() const { return blockSize; }
    int GetTypingIndex() const { return typingIndex; }
    int GetRebuildCount() const { return rebuildCount; }

    Font titleFont;
    int titleAlign = 0;
    int titleColor = 0;
    int titleBackground = 0xFFFFFF;
    Font itemFont;
    int itemAlign = 0;
    int itemColor = 0;
    int rowBackground = 0xFFFFFF;
    int rowBackground2 = 0xC0C0C0;
    Font answerFont;
    int answerAlign = 0;
    int answerColor = 0xFF0000;
    int showTitle = 1;
    int labelMode = 1;
    int showVariable = 0;
    int showNumber = 0;
    int showInput = 1;
    int showText = 0;
    int showMedia = 0;
    int inputBelow = 0;
    int fixedLabelWidth = 0;
    int labelWidth = 500;
    int fixedMediaWidth = 0;
    int mediaWidth = 500;
    int mediaPosition = 0;
    int backgroundMode = 0;
    int opacity = 100;
    String pictogramSet;
    String pictograms;
    int presentation = 0;
    int numberItems = 0;
    int columns = 1;
    int arrangement = 0;
    int boxShape = 1;
    int textPosition = 2;
    int boxSize = 0;
    int lineColor = 0;
    int boxBackground = 0xFFFFFF;
    int verticalItems = 0;
    int dynamicItems = 1;
    int textPresentation = 2;
    int ocrMode = 2;
    int useCodeList = 0;
    int textLines = 0;
    int useCalendar = 1;
    int sliderVertical = 0;
    int sliderTicks = 1;
    int sliderNames = 0;
    int fixedSliderLength = 0;
    int sliderLength = 500;
    int headerMode = 0;
    int shadow = 0;
    int randomOrder = 0;
    Strings names;
    String randomDraw;
    int locked = 0;
    String mediaFile;
    String ocrFormat;
    // Kept by the web writers, emptied at every rebuild.
    String pictureCache;
    Strings headerPictureCache;
    Strings itemPictureCache;

private:
    const Question* FirstQuestion() const { return questions.empty() ? nullptr : questions.front(); }
    bool FirstIsClosed() const;
    void ApplyToQuestions(unsigned typeMask, void (*apply)(Question&, const Variant&, int), const Variant& value);
    // Layout pieces (InputObjectLayout.cpp).
    std::unique_ptr<FixedLabel> BuildCaption();
    std::vector<std::unique_ptr<Component>> BuildHeaders();
    std::vector<std::unique_ptr<FixedLabel>> BuildRowLabels();
    std::vector<std::unique_ptr<InputItem>> BuildControls();
    std::unique_ptr<FixedMedia> BuildPicture();
    std::unique_ptr<InputItem> BuildControl(Question& question, bool hasHeaders);
    std::unique_ptr<InputItem> BuildChecks(Question& question, bool hasHeaders);
    std::unique_ptr<InputItem> BuildCombos(Question& question, int headerCount);
    std::unique_ptr<InputItem> BuildScale(Question& question);
    std::unique_ptr<InputItem> BuildOpenField(Question& question);
    String RowText(const Question& question, int place) const;
    bool BuildOnce();
    void PlaceChildren(std::unique_ptr<FixedLabel> caption, std::vector<std::unique_ptr<Component>> builtHeaders,
                       std::vector<std::unique_ptr<FixedLabel>> builtRows,
                       std::vector<std::unique_ptr<InputItem>> builtControls, std::unique_ptr<Label> text,
                       std::unique_ptr<FixedMedia> builtPicture);
    void ClearChildViews();
    // Persistence pieces (InputObjectPersistence.cpp).
    void WriteGroups(PropertyOutputStream& stream, bool style) const;
    void WriteGroupsXML(XMLPropertyWriter& writer, bool style) const;
    bool ReadKey(PropertyInputStream& stream, LegacyLink& link, int& group);
    void ReadNestedEntry(PropertyInputStream& stream);
    bool ReadElement(XMLPropertyReader& reader, int& group);
    void ExpandGroupNames(int group);
    // Painting pieces (InputObjectVisibility.cpp).
    void SetControlAnswers(int observation);
    void PaintBackgrounds(DC& dc, int observation);
    void PaintBackgroundPicture(DC& dc);
    void PaintCellGrid(DC& dc);
    void PaintDesignMarks(DC& dc, int observation);
    bool ValidateText(const Question& question, int observation, const String& text, String& message);
    // Whether the check boxes of one observation may be placed otherwise than another's.
    bool ArrangementFollowsObservation() const;
    // The control that keys go to: the one with the focus, else the next one to type into.
    std::size_t TypingTarget() const;

    std::vector<Question*> questions;
    std::vector<Question*> shownQuestions;
    String captionText;
    FixedLabel* captionLabel = nullptr;
    FixedMedia* picture = nullptr;
    std::unique_ptr<FixedMedia> backgroundPicture;
    std::vector<Component*> headers;
    Component* headerFiller = nullptr;
    Strings rowTexts;
    std::vector<FixedLabel*> rowLabels;
    std::vector<InputItem*> controls;
    int blockSize = 1;
    int typingIndex = 0;
    // Set while the object rebuilds for one observation: no fallback caption then.
    bool singleObservationRebuild = false;
    int rebuildCount = 0;
    // The observation the check boxes were last arranged for by the visibility test.
    static constexpr int NotArranged = -2;
    int arrangedFor = NotArranged;
};

// The question objects of forms: kind 512 in the sheets' factory table.
void RegisterQuestionObjectKinds();
