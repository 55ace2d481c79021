#pragma once

#include "objects/Object.h"
#include "study/LanguageTexts.h"
#include "ui/draw/Font.h"

#include "core/text/String.h"
#include "core/text/Strings.h"

class InPlaceEditor;

// The text box of sheets: one multilingual text laid out and drawn by one
// Label, framed, and acting as a button or a link when it carries an action.
// It is also the base of every kind that shows a text (result cards, external
// and media objects, entry objects): they override the four operations it
// adds to give their own text and label.
class LegendObject : public Object
{
public:
    LegendObject(ObjectSheet* sheet, unsigned kind);
    ~LegendObject() override;
    void GatherTexts(std::vector<Strings>& lists) const override;
    bool ApplyTexts(const std::vector<Strings>& lists) override;

    void Layout(DC& dc) override;
    void ApplyDefaultStyle() override;
    bool EditsTextOnDoubleClick(int part) override { return part == 0; }
    int HitPart(int x, int y) override;
    bool HitAction(int x, int y, int record, int page) override;
    void WriteHTML(HTMLOutputStream& html, DC* dc, const String& baseQuery, int record, int page, bool fillCell,
                   const String& imageBase, int& counter, Strings& files) override;
    bool IsButton() const override;
    void GetPlainText(int record, String& text) const override;
    Variant GetProperty(int number) const override;
    bool HasRichText() const override;
    void PaintFor(DC& dc, int record) override;
    void DrawShadow(DC& dc) override;
    void ReadProperties(PropertyInputStream& stream) override;
    Object* ReadXML(XMLPropertyReader& reader, bool probe) override;
    void ChangeTextSize(int step) override;
    void SetProperty(int number, const Variant& value) override;
    void BuildChildren() override;
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection) override;
    void WriteXML(XMLPropertyWriter& writer, bool style, bool selection) override;
    void WriteFormXML(XMLWriter& writer, int record, int page) override;
    String GetOwnLinkText() const override;

    // Gives the text typed in the editor back to the box and closes the editor.
    virtual void EndEdit(InPlaceEditor& editor);
    virtual void GetAutomaticText(String& text) const { text.Clear(); }
    virtual void GetDefaultText(String& text) const;
    virtual std::unique_ptr<Label> MakeLabel();

    // The text in the current language, with its fallbacks.
    String GetText() const;
    // An empty text empties every language.
    void SetText(const String& text);
    // Opens the platform's editor over the label; false when there is no label or no editor.
    bool BeginEdit(InPlaceEditor& editor);
    // Carries out what the box does itself and gives the action its caller carries out.
    int DoClickAction();
    void ToggleItem(int record);
    // Runs the formula, or the external script on the study server; true when one ran.
    bool RunCalculation(int record, String& result);
    // The full paths of a ';'-separated list; a single numbered name stands for its series.
    void GetMediaFiles(const String& list, Strings& files) const;
    void DrawButtonFace(DC& dc, const platform::Rect& area);
    Label* GetLabel() const { return label; }

    Font font;
    int alignment = 0;
    int colour = 0;
    int background = -1;
    int linkStyle = 1;
    mutable LanguageTexts texts;
    int editable = 0;
    String sourceText;

protected:
    // The keyed and XML children that a text box and its subclasses share.
    bool ReadLegendProperty(PropertyInputStream& stream, LegacyLink& link);
    // After the block: files older than 5.0.0.80 show web actions as links.
    void FinishLegendReading(bool before80);
    bool ReadLegendXML(XMLPropertyReader& reader);
    void WriteFontProperty(PropertyOutputStream& stream, bool style) const;
    void WriteFontXML(XMLPropertyWriter& writer, bool style) const;
    bool HasDefaultProperties(int first, int last) const;
    // The record that visibility is tested for while painting.
    int VisibilityRecord(int record) const;

    Label* label = nullptr;

private:
    void WriteLinkHTML(HTMLOutputStream& html, const String& link);
    void WriteScriptHTML(HTMLOutputStream& html, const String& script);
    void WriteSubmitHTML(HTMLOutputStream& html, const String& script);
    void WriteEditableHTML(HTMLOutputStream& html);
    void WriteContentHTML(HTMLOutputStream& html);
    void WriteLabelSpan(HTMLOutputStream& html);
};
