#pragma once

// Typing a category number: a blank clears, a first digit may wait for a
// second one, the number n chooses the n-th category.
class CategoryTyping
{
public:
    enum class Result
    {
        Ignored, // not a digit nor a blank: the pending digit stays
        Cleared, // a blank
        Pending, // a first digit that waits for the second
        Beeped,  // a number outside the categories (the beep has sounded)
        Chosen,  // choice holds the 0-based category
    };

    // count: the categories the number chooses among; twoDigits: the form
    // option that makes every number two digits long.
    Result Type(char c, bool twoDigits, int count, int& choice);
    void Reset() { pending = -1; }
    int GetPending() const { return pending; }

private:
    int pending = -1;
};
