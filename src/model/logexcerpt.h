#pragma once

#include <QString>

// How a log line quotes a value that came from outside (a settings file, a
// document): in quotes, on one line, and no longer than kMaxCharacters, so
// that a value of many megabytes costs the log one short line.
namespace LogExcerpt {

inline constexpr int kMaxCharacters = 80;

// `text` in double quotes, its control characters escaped. A longer text is
// cut to its first kMaxCharacters, never inside a character, and followed by
// its full length: "abc…" (10485760 characters).
QString quoted(const QString &text);

} // namespace LogExcerpt
