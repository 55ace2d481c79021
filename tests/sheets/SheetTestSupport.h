/*
 * Gives sheet tests a real Sheet surrounded by doubles for its settings, its object roles and its
 * input objects. SheetTest installs the doubles as services and attaches PageObjects, whose size,
 * text and properties the test sets directly. The sheet then asks FakeRoles how an object takes
 * part in relations, trees, ordering or entry, and the answers come from maps keyed by the
 * object's address. Calls for layout, painting and renaming are recorded in the objects, so a test
 * acts on the sheet first and reads the records afterwards.
 */
#pragma once

#include "sheets/Sheet.h"
#include "sheets/SheetServices.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "objects/RenderFlags.h"
#include "study/StudySettings.h"
#include "tests/support/PlainStudySettings.h"
#include "ui/draw/PlatformObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sheettest
{

inline std::string Text(const String& text)
{
    // Copies by length, so a zero character inside the text doesn't cut it short.
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

class FakeSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return smoothing; }
    int GetLastFormNumber() const override { return lastFormNumber; }
    void SetLastFormNumber(int number) override { lastFormNumber = number; }
    int GetJpegQuality() const override { return 80; }

    // Plain public fields: a test sets them before a call, or reads lastFormNumber afterwards to
    // see what the sheet stored.
    bool smoothing = false;
    int lastFormNumber = 128;
};

// The plain settings, saving in XML.
class FakeStudySettings : public PlainStudySettings
{
public:
    FakeStudySettings() : PlainStudySettings(true) {}
};

// A page object of any kind: its size, text and emptiness as a test sets
// them, its numbered properties from 5 up kept in a table, and what its
// layout does (by default it keeps its size).
class PageObject : public Object
{
public:
    PageObject(ObjectSheet* sheet, unsigned kind) : Object(sheet, kind) {}

    Variant GetProperty(int number) const override
    {
        if (number < 5)
            return Object::GetProperty(number);
        // A number that was never set gives an empty Variant, and the lookup adds nothing to the
        // table.
        auto found = values.find(number);
        return found == values.end() ? Variant() : found->second;
    }
    void SetProperty(int number, const Variant& value) override
    {
        // An empty value doesn't clear an entry: the earlier one stays in the table. The base
        // class is told of the change either way, whatever the number.
        if (number >= 5 && !value.IsEmpty())
            values[number] = value;
        Object::SetProperty(number, value);
    }
    void Layout(DC& dc) override
    {
        ++layouts;
        // Runs before the size is measured, so the callback can change rect or minWidth and see it
        // take effect in this same layout.
        if (onLayout)
            onLayout();
        // Its content is as large as it is (or as minWidth).
        const int width = std::max(rect.Width(), minWidth);
        const int height = rect.Height();
        Object::Layout(dc);
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
        if (sheet)
        {
            // Objects of the mask are kept within the content area, the others within the body of
            // their own page; one that sticks out is moved, not shrunk.
            const platform::Rect bounds = mask ? sheet->GetContentRect() : sheet->GetBodyRect(pageIndex);
            int dx = 0;
            int dy = 0;
            if (FitRectInto(bounds, rect, dx, dy))
                Offset(dx, dy);
        }
    }
    void Recompute() override { ++recomputes; }
    bool IsEmpty() const override { return empty; }
    void GetPlainText(int, String& out) const override { out = text; }
    bool UsesQuestion(const Question& question) const override { return used.count(&question) != 0; }
    void PaintFor(DC& dc, int record) override
    {
        // Recorded before the base class paints, so the entries show the state the sheet prepared
        // for this call. The four lists grow together, and the same index in each belongs to the
        // same painting.
        paintedAt.push_back(rect);
        paintedPages.push_back(pageIndex);
        paintedForOutput.push_back(IsOutputRendering());
        paintedForApplet.push_back(IsAppletDrawing());
        Object::PaintFor(dc, record);
    }
    void Paint(DC& dc) override;
    void RenameQuestion(Question&, const String& name) override { renames.push_back("condition " + Text(name)); }
    void RenameReference(const String& from, const String& to) override
    {
        renames.push_back("reference " + Text(from) + " " + Text(to));
    }
    void UpdateCategoryLabels(Question&, const Strings& labels) override { relabelled = labels.GetCount(); }

    // Both kinds of renaming go into one list, each with its own prefix, so a test can check their
    // order as well.
    std::vector<std::string> renames;
    // Holds the label count of the last update; -1 means that none came, which sets it apart from
    // an update with no labels.
    int relabelled = -1;

    std::map<int, Variant> values;
    std::function<void()> onLayout;
    int minWidth = 0; // what its content needs
    // Counts grow over the object's whole life; a test interested in one call compares before and
    // after or sets them to zero.
    int layouts = 0;
    int recomputes = 0;
    bool empty = false;
    String text;
    std::set<const Question*> used;
    std::vector<platform::Rect> paintedAt;
    std::vector<int> paintedPages;
    std::vector<bool> paintedForOutput;
    std::vector<bool> paintedForApplet;
    int fill = 0x000000; // painted as a filled rectangle of this colour; -1 paints nothing
};

class FakeInput : public SheetInput
{
public:
    const std::vector<Question*>& GetShownQuestions() const override { return shown; }
    // An empty visible list falls back to the shown questions, so this fake can't express that
    // none of them is visible.
    std::vector<Question*> GetVisibleQuestions(int) const override { return visibleQuestions.empty() ? shown : visibleQuestions; }
    Visibility GetVisibility(int) const override { return visibility; }
    bool IsLocked() const override { return locked; }
    bool HasEntryControl() const override { return true; }
    RoutingTarget GetRoutingTarget(int) const override { return routing; }
    void AddScannerItems(ScannerItems& items, int x, int y) const override
    {
        for (const platform::Rect& box : boxes)
        {
            auto item = std::make_unique<ScannerItem>();
            item->rect = box;
            // The offset passed in is added to a copy, so the boxes themselves stay in sheet
            // coordinates and can be collected again.
            item->rect.Offset(x, y);
            items.Add(std::move(item));
        }
    }

    std::vector<Question*> shown;
    std::vector<Question*> visibleQuestions; // empty: every shown one
    Visibility visibility = Visibility::Accepted;
    bool locked = false;
    RoutingTarget routing;
    std::vector<platform::Rect> boxes;
};

// The roles of the test objects, set by the test.
class FakeRoles : public SheetObjectRoles
{
public:
    // Ends are numbered 1 and 2. Another number, or a relation the test didn't register, gives
    // null.
    Object* GetRelationEnd(const Object& relation, int end) const override
    {
        auto found = ends.find(&relation);
        if (found == ends.end())
            return nullptr;
        return end == 1 ? found->second.first : end == 2 ? found->second.second : nullptr;
    }
    bool RelationLabelIntersects(const Object&, const platform::Rect&) const override { return false; }
    void PaintRelationLabel(Object&, DC&) const override {}
    std::vector<Object*> GetChildNodes(const Object& node) const override
    {
        auto found = children.find(&node);
        return found == children.end() ? std::vector<Object*>() : found->second;
    }
    platform::Rect GetNodeExtent(const Object& node) const override { return node.rect; }
    // The method is const in the interface, which is why the list it records into is mutable.
    void PaintNodeLinks(Object& node, DC&) const override { linksPainted.push_back(&node); }
    const Question* GetOrderQuestion(const Object& object, int& titleIndex) const override
    {
        auto found = order.find(&object);
        // A title gets its registered index, or 0 without one; an object of another kind gets -1.
        // The index is set even when no question is found and null is returned.
        titleIndex = object.GetKind() == KindTitle ? titleIndexes.count(&object) ? titleIndexes.at(&object) : 0 : -1;
        return found == order.end() ? nullptr : found->second;
    }
    bool StartsNewPage(const Object& title) const override { return newPageTitles.count(&title) != 0; }
    SheetInput* AsInput(Object& object) const override
    {
        auto found = inputs.find(&object);
        // Null tells the sheet that the object is not an input, so an object becomes one only
        // through MakeInput.
        return found == inputs.end() ? nullptr : found->second.get();
    }

    // Addresses serve as keys and nothing here owns the objects. An entry stays after its object
    // is deleted, and a new object at the same address would inherit it.
    std::map<const Object*, std::pair<Object*, Object*>> ends;
    std::map<const Object*, std::vector<Object*>> children;
    std::map<const Object*, const Question*> order;
    std::map<const Object*, int> titleIndexes;
    std::set<const Object*> newPageTitles;
    std::map<const Object*, std::unique_ptr<FakeInput>> inputs;
    mutable std::vector<Object*> linksPainted;
};

// A sheet without study, the settings and roles doubles installed, the
// drawing objects started at the reference 96 dpi.
class SheetTest : public ::testing::Test
{
protected:
    // The reference resolution makes sizes in tests come out as fixed pixel counts, such as a page
    // height of 1123.
    void SetUp() override { StartDrawingObjects(96); }
    void TearDown() override { StopDrawingObjects(); }

    // An object of the kind attached to the sheet at that rectangle.
    PageObject* Add(unsigned kind, platform::Rect rect, bool mask = false)
    {
        auto object = std::make_unique<PageObject>(target, kind);
        // Taken before the move, which leaves the unique pointer empty. The sheet owns the object
        // from then on.
        PageObject* added = object.get();
        object->mask = mask ? 1 : 0;
        target->AttachObject(std::move(object));
        // Set after attaching, so the object ends up with exactly the rectangle asked for.
        added->rect = rect;
        // The page follows from the top edge: 1223 / 1123 gives page 1. A negative top counts as
        // page 0, as does a sheet without a page height, which also avoids dividing by zero.
        added->pageIndex = target->GetPageHeight() > 0 ? std::max(rect.top, 0) / target->GetPageHeight() : 0;
        return added;
    }
    PageObject* Relate(Object* a, Object* b)
    {
        // The rectangle is a placeholder; what makes this a relation between a and b is the entry
        // in roles.
        PageObject* relation = Add(KindRelation, {0, 0, 1, 1});
        roles.ends[relation] = {a, b};
        return relation;
    }
    FakeInput& MakeInput(Object* object)
    {
        auto& slot = roles.inputs[object];
        // A second call for the same object replaces its input, and the reference returned earlier
        // is then no longer valid.
        slot = std::make_unique<FakeInput>();
        return *slot;
    }
    // Each object in turn, by position in the sheet's list.
    int IndexOf(const Object* object) const
    {
        const auto& objects = target->GetObjects();
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i].get() == object)
                return static_cast<int>(i);
        return -1;
    }

    // Order matters here. Members are destroyed from last to first, so the sheet goes while the
    // services are still installed, and the services go before the doubles they point to.
    FakeStudySettings studySettings;
    FakeSheetSettings settings;
    FakeRoles roles;
    ScopedService<StudySettings> studySettingsService{&studySettings};
    ScopedService<SheetSettings> settingsService{&settings};
    ScopedService<SheetObjectRoles> rolesService{&roles};
    Sheet sheet{nullptr};
    // A test may point this at another sheet; the doubles are shared, so its objects are
    // registered in the same roles.
    Sheet* target = &sheet; // the sheet Add and IndexOf work on
};

} // namespace sheettest
