#pragma once

#include "objects/Object.h"
#include "ui/draw/Font.h"

#include "core/text/String.h"

struct titrerec;

// One part of the questionnaire shown on a sheet: the part's label and its
// instruction, each in a Label of its own with its own font, alignment and
// colours. The title is bound to its part by the part's identifier, or found
// again by the question where the part starts and its place among the parts
// that start there.
class TitleObject : public Object
{
public:
    TitleObject(ObjectSheet* sheet, int partId, const String& variable, int index);
    ~TitleObject() override;

    void Layout(DC& dc) override;
    void ReloadFromQuestion() override;
    void Recompute() override;
    void ApplyDefaultStyle() override;
    void WriteHTML(HTMLOutputStream& html, DC* dc, const String& baseQuery, int record, int page, bool fillCell,
                   const String& imageBase, int& counter, Strings& files) override;
    void GetQuestionCaption(String& caption) const override;
    void GetPlainText(int record, String& text) const override;
    // The title label's text, else the instruction's.
    String GetHeadingText() const override;
    Variant GetProperty(int number) const override;
    void SetProperty(int number, const Variant& value) override;
    bool HasSimpleVisibility(SampleConditions& conditions) const override;
    bool IsEmpty() const override { return part == nullptr; }
    bool HasRichText() const override;
    bool IsVisibleFor(int record) const override;
    void PaintFor(DC& dc, int record) override;
    void ReadProperties(PropertyInputStream& stream) override;
    Object* ReadXML(XMLPropertyReader& reader, bool probe) override;
    void ChangeTextSize(int step) override;
    void BuildChildren() override;
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection) override;
    void WriteXML(XMLPropertyWriter& writer, bool style, bool selection) override;
    void WriteFormXML(XMLWriter& writer, int record, int page) override;

    virtual std::unique_ptr<Label> MakeInstructionLabel();
    virtual std::unique_ptr<Label> MakeTitleLabel();

    // Whether the automatic layout of a screen form begins a new page before this title.
    bool StartsNewPage() const;
    const titrerec* GetPart() const { return part; }
    Label* GetTitleLabel() const { return titleLabel; }
    Label* GetInstructionLabel() const { return instructionLabel; }

    Font font1;
    int align1 = 0;
    int colour1 = 0;
    int background1 = -1;
    Font font2;
    int align2 = 0;
    int colour2 = 0;
    int background2 = -1;
    int showLabel = 1;
    int showInstruction = 0;
    int partId;
    String variable;
    int index;
    String labelText;
    String instructionText;

private:
    int PartPosition() const;
    bool HasDefaultProperties(int first, int last) const;
    bool ReadTitleProperty(PropertyInputStream& stream, LegacyLink& link);
    bool ReadTitleXML(XMLPropertyReader& reader);
    void PaintLabelCell(DC& dc, Label& label, const String& text, int background, int record);
    void WriteLabelRow(HTMLOutputStream& html, DC* dc, Label& label, const String& text, int background, int record,
                       int page);

    const titrerec* part = nullptr;
    Label* titleLabel = nullptr;
    Label* instructionLabel = nullptr;
};
