#pragma once

#include <string>
#include <sys/stat.h>

// The names of folders as last read, kept for the case-free look-ups of paths
// that do not exist as written: a server asks for the same absent files of a
// study's folders on every page, and reading the folder each time costs more
// than the page's other file work together.
//
// A listing is used again while its folder has the identity and the change
// times it was read with. It is only kept when it was read well after the
// folder's last change (a tenth of a second): a change within the same tick
// of the file system's clock would leave the times as they were. Any thread
// may ask.

namespace folderlistings
{

// The entry of folder (whose stat the caller has just taken) whose name equals
// name but for case, "" when none does; among several the smallest in byte
// order, so that the choice is stable.
std::string FindIgnoringCase(const std::string& folder, const struct stat& info, const std::string& name);

// Folders read from the disk so far by FindIgnoringCase, kept or not: what a
// look-up served from a kept listing does not add to.
long FoldersRead();

} // namespace folderlistings
