#pragma once

#include "core/io/File.h"
#include "core/io/FileHandle.h"

class Survey;

// A study file (.hyp, .qvnx) opened with its survey's lock file held from
// the settle of what a killed save left to the read of the file, and for an
// XML form on until its survey counts itself in: no program counts itself in
// or out meanwhile, so nobody's save comes between them. A live program
// counted there, or a lock that cannot be had, leaves the files as they
// stand: a save of its under way is its own to settle, never taken for one
// cut short. A lock file made only for the opening goes with it.
class StudyFileHold
{
public:
    // Settles the study's set when no program is counted in the lock file.
    explicit StudyFileHold(const File& study);
    StudyFileHold(const StudyFileHold&) = delete;
    StudyFileHold& operator=(const StudyFileHold&) = delete;
    ~StudyFileHold();

    // The survey that the form's reading opens counts itself in through
    // this hold; until then, and after, the hold stays this object's.
    void LendTo(Survey& survey);
    // Lets the lock file go (a keyed study's survey is opened anew, with a
    // lock of its own).
    void Release();

private:
    File lockPath;
    bool existed = false;
    FileHandle lock;
    Survey* borrower = nullptr;
};
