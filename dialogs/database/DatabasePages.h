#pragma once

#include "dialogs/database/DatabaseListControls.h"
#include "dialogs/database/DatabaseSheet.h"

#include <memory>

// "Variables" (33083): one row per question (place, name, type, label,
// categories); a closed question's categories are listed beside the grid.
class DBaseVariablesPage : public DBasePage
{
public:
    explicit DBaseVariablesPage(Study& study);
    SampleControls GetSampleControls() const override { return SampleControls::Hide; }
    void ShowCategoriesOfRow(int row);

protected:
    bool OnInitDialog() override;
    void ApplyOffset() override;
};

// "Fiches" (33079): one observation at a time, one row per question; an
// editable page stores the typed values.
class DBaseRecordPage : public DBasePage
{
public:
    static constexpr int First = 4;
    static constexpr int Previous = 5;
    static constexpr int Next = 6;
    static constexpr int Last = 7;
    static constexpr int Number = 9;
    static constexpr int Categories = 10;
    static constexpr platform::UINT_PTR NumberTimer = 2;

    DBaseRecordPage(Study& study, bool editable);

    void Refresh() override;
    void ShowObservation(int observation);
    int GetObservation() const { return observation; }
    // The typed number (box 9) taken: the first accepted observation from
    // there forward, else backward.
    void GoToTypedNumber();
    bool StoreValue(int row, const String& typed);

protected:
    bool OnInitDialog() override;
    void ApplyOffset() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    int Find(int start, int step) const;
    void Move(int command);

    bool editable;
    int observation = -1;
    bool showing = false;
};

// "Liste de valeurs" (33078): the structured list of the observations that
// the sheet's samples select.
class DBaseListPage : public DBasePage
{
public:
    explicit DBaseListPage(Study& study, const String& definition = String());

    bool HasGrid() const override { return false; }
    void CopyText() override { controls->CopyPage(); }
    void SaveText() override { controls->SavePage(); }
    void PrintText() override { controls->PrintPage(); }
    bool GetText(String& html) override { return controls->BuildPage(html); }
    void Refresh() override { controls->Rebuild(); }
    DBaseListControls& GetControls() { return *controls; }

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    std::unique_ptr<DBaseListControls> controls;
};
