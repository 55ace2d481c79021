#pragma once

class Profile;
class Question;
class Survey;

// The question of a profile that is a single condition: codes of a closed
// question or one range of a numeric one; null otherwise. Tree nodes and the
// decomposition dialogs read a branch's question through it.
Question* NodeConditionQuestion(const Profile& profile, const Survey& survey);
