#pragma once

#include <optional>
#include <string>

// Tab-separated result text as an HTML fragment, so that a word processor
// pastes a result as a real table: runs of lines holding a tab become
// tables (one row a line, one cell a field), other runs paragraphs.
namespace quorin
{

// None when the text holds no tab.
std::optional<std::string> TextToHtml(const std::string& text);
// Bytes 128 to 255 and & < > " as three-digit decimal references ("&#233;").
void EscapeHtmlText(std::string& text);
void AppendHtmlTable(const std::string& block, std::string& html);
void AppendHtmlParagraph(const std::string& block, std::string& html);

} // namespace quorin
