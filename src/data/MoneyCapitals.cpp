#include "data/Money.h"

namespace {
const char16_t Digits[] = u"零壹贰叁肆伍陆柒捌玖";
const char16_t Places[] = u"\0拾佰仟";

// Whole yuan in capitals with 万 and 亿; a run of zeros is written as one 零 before the next digit.
QString yuanText(quint64 yuan)
{
    const QString digits = QString::number(yuan);
    QString out;
    bool zeroPending = false;
    bool groupHasDigit[4] = {false, false, false, false};
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int position = int(digits.size() - 1 - i); // 0 = 元 digit
        const int group = position / 4;                  // 0 个, 1 万, 2 亿, 3 万亿
        const int digit = digits[i].digitValue();
        if (digit != 0) {
            if (zeroPending)
                out += QChar(Digits[0]);
            zeroPending = false;
            out += QChar(Digits[digit]);
            if (position % 4)
                out += QChar(Places[position % 4]);
            groupHasDigit[group] = true;
        } else if (!out.isEmpty()) {
            zeroPending = true;
        }
        if (position % 4 != 0)
            continue;
        // The end of a group of four digits: its unit, when anything was written in it.
        if ((group == 1 || group == 3) && groupHasDigit[group])
            out += u'万';
        else if (group == 2 && (groupHasDigit[2] || groupHasDigit[3]))
            out += u'亿';
    }
    return out;
}
} // namespace

QString TMoney::Capitals() const
{
    const TMoney rounded = Rounded(TRounding::CentsHalfAway);
    const bool negative = rounded.Units() < 0;
    const quint64 fenTotal = (negative ? 0 - quint64(rounded.Units()) : quint64(rounded.Units())) / quint64(Scale / 100);
    const quint64 yuan = fenTotal / 100;
    const int jiao = int(fenTotal / 10 % 10), fen = int(fenTotal % 10);
    if (fenTotal == 0)
        return QStringLiteral("零元整");
    QString out = negative ? QStringLiteral("负") : QString();
    if (yuan > 0)
        out += yuanText(yuan) + u'元';
    if (jiao != 0)
        out += QChar(Digits[jiao]) + QStringLiteral("角");
    if (fen == 0)
        return out + u'整';
    // A zero jiao between yuan and fen is a gap: 壹仟零肆元零伍分.
    if (jiao == 0 && yuan > 0)
        out += QChar(Digits[0]);
    return out + QChar(Digits[fen]) + u'分';
}
