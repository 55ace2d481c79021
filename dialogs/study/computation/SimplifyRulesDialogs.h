#pragma once

#include "core/text/String.h"
#include "core/text/Variant.h"
#include "platform/win/WinTypes.h"
#include "ui/window/DialogBases.h"

#include <optional>

class Question;
struct StatisticRules;
class Window;

// The simplification values of the objects edited together: a value is
// absent where they disagree. The flags stand for the simplification bits
// 1 (grouping), 2, 4 and 8.
struct SimplifyValues
{
    std::optional<int> grouping;
    std::optional<int> byCount;
    std::optional<int> byPercentage;
    std::optional<int> rowLimit;
    std::optional<int> minCount;
    std::optional<int> maxCount;
    std::optional<double> minPercentage;
    std::optional<double> maxPercentage;
    std::optional<int> maxRows;
    // The label the values set aside are grouped under; the empty text deletes them.
    std::optional<String> otherLabel;
    // The grouping rules, parts separated by ";".
    std::optional<String> items;

    // Every value of one record.
    static SimplifyValues FromRules(const StatisticRules& rules);
    // Writes the values present into the record.
    void StoreInto(StatisticRules& rules) const;
};

// An absent value as the empty Variant, and back (an empty Variant gives an absent value).
Variant SimplifyValueVariant(const std::optional<int>& value);
Variant SimplifyValueVariant(const std::optional<double>& value);
Variant SimplifyValueVariant(const std::optional<String>& value);
std::optional<int> SimplifyIntValue(const Variant& value);
std::optional<double> SimplifyRealValue(const Variant& value);
std::optional<String> SimplifyTextValue(const Variant& value);

// "Règles de simplification": the thresholds, the row limit and the fate of
// the values set aside. It also holds these values for a rules block for
// the life of the block's owner, which loads it, lets the user open it any
// number of times and reads it back.
class SimplifyRulesDialog : public Dialog
{
public:
    // Every value absent.
    SimplifyRulesDialog();
    // Edits one record: its values are loaded and OK writes them back.
    explicit SimplifyRulesDialog(StatisticRules& rules);

    SimplifyValues values;

    // The block's grouping box from the grouping flag, and its simplify box
    // checked when any of the three simplifications is on (indeterminate
    // where a value is absent).
    void SetSimplifyChecks(const Window& parent, int groupingBox, int simplifyBox) const;
    // The grouping box as 0 or 1; empty when indeterminate.
    static Variant GetGroupingCheck(const Window& parent, int groupingBox);
    // The held flag while the simplify box is checked or indeterminate, else 0.
    Variant GetSimplifyByCount(const Window& parent, int simplifyBox) const;
    Variant GetSimplifyByPercentage(const Window& parent, int simplifyBox) const;
    Variant GetSimplifyRowLimit(const Window& parent, int simplifyBox) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void UpdateEnabling() const;
    Variant HeldWhenSimplifying(const Window& parent, int simplifyBox, const std::optional<int>& flag) const;

    StatisticRules* record = nullptr;
};

// "Simplification personnalisée": the grouping rules, one part per line; an
// absent value shows "###", and "###" left on OK keeps it absent.
class SelectItemsDialog : public Dialog
{
public:
    explicit SelectItemsDialog(std::optional<String>& rules);
    // Rules that are always known.
    explicit SelectItemsDialog(String& rules);

    // The rules text cut at every ";", each part on its own line.
    static String RulesToLines(const String& rules);
    // The lines trimmed, empty ones dropped, joined by ";".
    static String LinesToRules(const String& lines);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::optional<String> own;
    std::optional<String>& rules;
    String* known = nullptr;
};

// The grouping rules of a question's categories: for a closed question the
// sheet "Regrouper / ordonner les modalités" with its grouping and ordering
// pages, else (or without a question) the rules as text.
int EditCategoryGrouping(const Question* question, std::optional<String>& rules, platform::HWND parent);
