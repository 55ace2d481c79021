#pragma once

#include <string>
#include <vector>

// A page of two columns: the panels stacked on the left, the main frame on
// the right. The frameset attributes come as the caller writes them (the
// results page quotes its values, the table page does not).
std::string WriteFramesetHtml(const std::string& title, const std::string& outer, const std::string& inner,
                              const std::vector<std::string>& panels, const std::string& main);
