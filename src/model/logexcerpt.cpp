/*
 * Turns a text into one quoted log line, cutting a long one before escaping it, so that the cut
 * cannot fall inside an escape.
 */
#include "logexcerpt.h"

namespace LogExcerpt {

namespace {

// Control characters would let a value start a line of its own in the log.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // A backslash is escaped too, which keeps a real line break (\n) distinct from a typed
    // backslash and n (\\n).
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

QString quoted(const QString &text)
{
    // The limit counts the text before escaping: 80 line breaks pass uncut and take 160
    // characters.
    if (text.size() <= kMaxCharacters)
        return QLatin1Char('"') + escaped(text) + QLatin1Char('"');
    int length = kMaxCharacters;
    // Such a character takes two places; when the 80th holds its first half, 79 are kept.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return QStringLiteral("\"%1…\" (%2 characters)")
        .arg(escaped(text.left(length)))
        .arg(text.size());
}

} // namespace LogExcerpt
