#pragma once

#include <string>

// Addresses inside the viewer's pages. The viewer reads local files only:
// everything with a scheme other than file: is remote.

// Whether an address names something outside this machine's files
// (http:, https:, ftp:, mailto:, javascript: ...). "C:" and plain paths are local.
bool IsRemoteHtmlAddress(const std::string& address);
// The local file an address names, relative ones taken from the folder
// (a folder path, with or without its final "/"): file: addresses decoded,
// "." and ".." folded, the query and the fragment left out. Empty for a
// remote or empty address.
std::string ResolveHtmlLocalPath(const std::string& folder, const std::string& address);
// The folder of the file an address names from a folder (with its final "/").
std::string ResolveHtmlFolder(const std::string& folder, const std::string& address);
// The folder of a file path, with its final "/".
std::string HtmlFolderOf(const std::string& path);
