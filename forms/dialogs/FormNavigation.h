#pragma once

#include "core/text/String.h"

#include <functional>
#include <vector>

// The page sequence of a sheet dialog: the current page and the history of
// pages left with push, most recent last.
class PageHistory
{
public:
    // With clear the history is emptied; else with push, and when the page
    // differs from the current one, the current page is remembered.
    void Show(int page, bool push, bool clear);
    // The last remembered page becomes current; false with an empty history.
    bool Back();
    int GetCurrent() const { return current; }
    bool IsEmpty() const { return history.empty(); }
    const std::vector<int>& GetHistory() const { return history; }

private:
    int current = 0;
    std::vector<int> history;
};

// What the page buttons (6, 7) and the page indicator (8) show.
struct PageControls
{
    bool showPages = false; // 6 and 7
    bool enableBack = false;
    bool enableNext = false;
    bool showIndicator = false;
    String indicator; // "2 / 5"
};

// progress is the sheet's page indicator setting (1 text, 2 bar, other none).
PageControls GetPageControls(const PageHistory& pages, int pageCount, int progress);

// The sheet's search for a selected observation from start by step (+1, -1);
// -1 when none.
using RecordFinder = std::function<int(int start, int step)>;

// The observation a typed number shows: the text read as n, the index
// max(n - 1, 0) at most the last, then the selected one from there forwards,
// else backwards. -1 for an empty text or when none is selected.
int FindTypedRecord(const String& text, int count, const RecordFinder& find);
// After the observation at index was removed: the selected one from the same
// index forwards (the one that followed), else from the index before backwards.
int FindRecordAfterDeletion(int index, const RecordFinder& find);

// The observation buttons of the modification form: 21 first, 22 previous,
// 23 next, 24 last, 25 delete, 17 office copy, and the number in 20.
struct RecordControls
{
    bool first = false;
    bool previous = false;
    bool next = false;
    bool last = false;
    bool remove = false;
    bool office = false;
    String number;
};

// "Observation n°" followed by the 1-based number (alone without observation).
String RecordNumberText(int record);

// lockMode is the survey's (2 exclusive, where deletion is allowed).
RecordControls GetRecordControls(int current, bool entry, int lockMode, const RecordFinder& find);
