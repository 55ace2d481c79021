#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

#include <vector>

class Profile;
class Profiles;
class Question;
class Survey;

// The branches of the manual decomposition of a tree node: how the existing
// children were made, the branch numbers of a closed variable's categories
// (index 0 the non-response, then categories 1 to n; 0 no branch) with the
// branch names, and the profiles a split makes.
struct DecomposeBranches
{
    // Null when the children were not made from one variable.
    Question* question = nullptr;
    // 7 one branch per category, 8 the distribution of the categories.
    int kind = 7;
    std::vector<int> branches;
    // The name of branch b at b - 1.
    Strings names;
    // A numeric variable's interval limits, low of the first branch first.
    std::vector<double> limits;
};

// The survey's questions whose type bit is in the mask, in survey order: the
// items of the dialogs' question combos.
std::vector<Question*> DecomposeQuestions(const Survey& survey, unsigned typeMask);
// Their names ("n. name" when numbered).
Strings DecomposeQuestionNames(const std::vector<Question*>& questions, bool numbered);
// The question at a combo index; null outside the list.
Question* DecomposeQuestionAt(const std::vector<Question*>& questions, int index);
// The index of the question; -1 when it is not listed.
int DecomposeQuestionIndex(const std::vector<Question*>& questions, const Question* question);

// Recognises a split by one closed question (no category in two children)
// or by chained intervals of one numeric question; false otherwise.
bool RecogniseBranches(const Survey& survey, const std::vector<const Profile*>& children, DecomposeBranches& out);

// The branch numbers made contiguous: at the first branch number i in use
// by no category, every higher branch becomes i and the names of i and
// above are dropped; a name exists for every branch in use. Answers the
// highest branch in use.
int RefreshBranches(std::vector<int>& branches, Strings& names);

// Kind 7: every category in order gets the next branch from 1, starting at
// category 1 when the non-response is ignored (it keeps its branch).
void NumberEveryCategory(std::vector<int>& branches, bool ignoreMissing);

// One profile per branch 1, 2, ... while some category has it; named with
// the branch's name when asked.
void MakeCategoryProfiles(const Question& question, const std::vector<int>& branches, const Strings* names,
                          Profiles& out);

// One profile per pair of neighbouring limits of the text (separated by
// ";"), the last interval closed at its top; false, and no profile, with
// fewer than two limits or a limit that is not a number.
bool MakeIntervalProfiles(const Question& question, const String& limits, Profiles& out);
