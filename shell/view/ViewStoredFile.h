#pragma once

#include "core/io/File.h"

class Study;

// What a media object keeps of a file it is given (chosen, pasted): its short
// form when the file lies in the study's folders (or the media folders), so
// that the study can be moved with its pictures; else the full path, which a
// move leaves valid (a "../" form would point elsewhere once the study moves).
File StudyStoredFile(const Study* study, const String& path);
