#pragma once

// The separators the text analysis starts with ([LEXICAL] CHAINESEPDEMOT,
// CHAINESEPDEGROUPEDEMOT, CHAINESEPDEPHRASE), also restored by the
// separators dialog.
namespace quorin
{

inline constexpr const char* DefaultWordSeparators = "\\ \" ' - = + & # % ^ \xA7 @ ~  \xBB \xAB \x92 \x96 ` \x85";
inline constexpr const char* DefaultGroupSeparators = " , / ( ) { } [ ] < > ";
inline constexpr const char* DefaultSentenceSeparators = " . ? \xBF ! : ; ";

} // namespace quorin
