/*
 * Detects cell text that a spreadsheet would run as a formula, by its first character, and
 * prefixes such text with an apostrophe; empty text passes unchanged.
 */
#include "data/SpreadsheetText.h"

namespace SpreadsheetText {

bool LooksLikeFormula(QStringView text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r';
}

QString Defused(const QString &text) { return LooksLikeFormula(text) ? u'\'' + text : text; }

} // namespace SpreadsheetText
