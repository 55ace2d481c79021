#pragma once

#include "objects/drawn/Polyline.h"
#include "objects/drawn/RelationServices.h"
#include "ui/draw/Font.h"

#include <optional>

// A connector drawn between two result cards: it shows the strength of the
// relation between their questions by the colour and style of its line and
// by a label with the statistic's figures at the middle of the line.
class RelationObject : public PolylineObject
{
public:
    RelationObject(ObjectSheet* sheet, Object* end1, Object* end2);

    void Layout(DC& dc) override;
    void Recompute() override;
    void ApplyDefaultStyle() override;
    int HitHandle(int x, int y) override;
    int HitPart(int x, int y) override;
    void GetPlainText(int record, String& text) const override;
    Variant GetProperty(int number) const override;
    void SetProperty(int number, const Variant& value) override;
    bool IsVisibleFor(int) const override { return true; }
    void PaintFor(DC& dc, int record) override;
    void ReadProperties(PropertyInputStream& stream) override;
    Object* ReadXML(XMLPropertyReader& reader, bool probe) override;
    void ChangeTextSize(int step) override;
    void Resize(int, int) override {}
    void BuildChildren() override;
    void RestoreLinks() override;
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection) override;
    void WriteXML(XMLPropertyWriter& writer, bool style, bool selection) override;
    void FitEnds(Array<platform::Point>& list, bool useTracking) override;

    // False when an end is missing or both would be the same object.
    bool ReplaceEnd(Object* oldEnd, Object* newEnd);
    int GetEndNumber(const Object* object) const;
    // The first or second variable card; null unless both ends are variable cards.
    Object* GetVariableEnd(int n) const;
    void FollowEnds();
    void PaintLabel(DC& dc, bool selectionOnly);
    // The pen of the line, from the line pen, the significance and the sheet's colouring.
    void ComputeEffectivePen(bool withStatistic);
    String BuildLabelText() const;
    Label* GetLabel() const { return label; }

    String endId1;
    String endId2;
    int endIndex1 = -1;
    int endIndex2 = -1;
    Object* end1;
    Object* end2;
    Pen linePen;
    Font font;
    int textAlign = 1;
    int textColour = 0;
    int labelBackground = 0xFFFFFF;
    int values[5] = {0, 0, 0, 3, 0};
    // What Recompute found; none without a statistic.
    std::optional<RelationFigures> figures;
    Pen effectivePen;
    int significance = 0;

private:
    bool HiddenInOutput() const;
    // The recoding rules of the variable cards at the ends (properties 20-56).
    Variant GetRuleProperty(int number) const;
    void SetRuleProperty(int number, const Variant& value);
    bool HasDefaultProperties(int first, int last) const;
    void AppendDetails(String& text) const;
    void AppendTest(String& text) const;

    Label* label = nullptr;
};

// The colour of a relation's line in colouring modes 2 to 4 (without a
// statistic, kind 0); -1 for the other modes.
int RelationColour(int mode, const RelationFigures* figures);
