/*
 * Works out what the navigation controls of a sheet dialog show and where a move lands.
 * PageHistory tracks the current page and the way back, from which GetPageControls sets the page
 * buttons. The record functions leave the question of which observations are selected to the
 * caller's find function.
 */
#include "forms/dialogs/FormNavigation.h"

#include "ui/texts/Translation.h"

#include <algorithm>
#include <cstdlib>
#include <string>

void PageHistory::Show(int page, bool push, bool clear)
{
    // Clear takes precedence over push. Showing the current page again adds no step back.
    if (clear)
        history.clear();
    else if (push && page != current)
        history.push_back(current);
    current = page;
}

bool PageHistory::Back()
{
    if (history.empty())
        return false;
    current = history.back();
    history.pop_back();
    return true;
}

PageControls GetPageControls(const PageHistory& pages, int pageCount, int progress)
{
    PageControls controls;
    if (pageCount <= 1)
        return controls;
    controls.showPages = true;
    controls.enableBack = !pages.IsEmpty();
    // Pages count from 0: with 5 pages, page 4 is the last and disables next.
    controls.enableNext = pages.GetCurrent() < pageCount - 1;
    controls.showIndicator = progress == 1;
    if (controls.showIndicator)
        controls.indicator =
            String((std::to_string(pages.GetCurrent() + 1) + " / " + std::to_string(pageCount)).c_str());
    return controls;
}

int FindTypedRecord(const String& text, int count, const RecordFinder& find)
{
    if (text.IsEmpty() || count <= 0)
        return -1;
    const long n = std::strtol(text.GetText(), nullptr, 10);
    // With 10 observations, 25 gives index 9; text without a leading number reads as 0 and gives
    // index 0.
    const int start = static_cast<int>(std::clamp<long>(n - 1, 0, count - 1));
    const int after = find(start, 1);
    return after >= 0 ? after : find(start, -1);
}

int FindRecordAfterDeletion(int index, const RecordFinder& find)
{
    // Removal shifts the followers down: after index 4 goes, the former 5 is at 4.
    const int after = find(index, 1);
    return after >= 0 ? after : find(index - 1, -1);
}

RecordControls GetRecordControls(int current, bool entry, int lockMode, const RecordFinder& find)
{
    RecordControls controls;
    if (current < 0)
        return controls;
    controls.first = controls.previous = find(current - 1, -1) >= 0;
    controls.next = controls.last = find(current + 1, 1) >= 0;
    controls.remove = entry && lockMode == 2;
    controls.office = true;
    controls.number = String(std::to_string(current + 1).c_str());
    return controls;
}

String RecordNumberText(int record)
{
    String text = Literal("Observation n°");
    (void)TranslateText(text);
    if (record >= 0)
        text += String(std::to_string(record + 1).c_str());
    return text;
}
