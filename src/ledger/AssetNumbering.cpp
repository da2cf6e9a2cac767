/*
 * Generates automatic asset codes. RAssetNumbering round-trips through key=value text stored under
 * kAssetNumbering. Stem builds a code's fixed front, and TakeNext appends the next number from
 * that stem's counter in assetcounter, skipping codes already held. AssignMissing fills in only a
 * blank code, and only when numbering is enabled.
 */
#include "ledger/AssetNumbering.h"
#include "app/KeyValue.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "ledger/Asset.h"
#include "ledger/AssetCodes.h"
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

QString RAssetNumbering::Encode() const
{
    // Semicolons are stripped from the prefix because they separate the parts. An equals sign
    // survives, since Decode takes everything after the first one.
    return u"on=%1;prefix=%2;date=%3;width=%4;scope=%5"_s.arg(Enabled ? 1 : 0)
        .arg(QString(Prefix).remove(u';'), DatePart)
        .arg(Width)
        .arg(PerClass ? u"class"_s : u"ledger"_s);
}

RAssetNumbering RAssetNumbering::Decode(const QString &text)
{
    RAssetNumbering p;
    // Unknown keys and other date patterns are ignored, keeping the default; width is clamped to 1
    // through 9.
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0), value = part.section(u'=', 1);
        if (key == u"on"_s)
            p.Enabled = value != u"0"_s;
        else if (key == u"prefix"_s)
            p.Prefix = value;
        else if (key == u"date"_s && (value.isEmpty() || value == u"yyyy"_s || value == u"yyyyMM"_s || value == u"yyyyMMdd"_s))
            p.DatePart = value;
        else if (key == u"width"_s)
            p.Width = std::clamp(value.toInt(), 1, 9);
        else if (key == u"scope"_s)
            p.PerClass = value == u"class"_s;
    }
    return p;
}

namespace AssetNumbering {

RAssetNumbering Read() { return RAssetNumbering::Decode(TKeyValue2::ReadStr(kAssetNumbering, QString())); }

void Write(const RAssetNumbering &pattern) { TKeyValue2::WriteValues(kAssetNumbering, pattern.Encode(), false, 0, 0); }

QString Stem(const RAssetNumbering &pattern, const QString &classCode, const QDate &date)
{
    // Prefix "ZC" per class with class code "0102" and no date gives "ZC0102-"; the prefix alone
    // gives "ZC" with no separator.
    QString stem = pattern.Prefix;
    if (pattern.PerClass)
        stem += classCode;
    if (!pattern.DatePart.isEmpty())
        stem += date.toString(pattern.DatePart);
    // A separator keeps the sequence apart from a class code or date.
    if ((pattern.PerClass && !classCode.isEmpty()) || !pattern.DatePart.isEmpty())
        stem += u'-';
    return stem;
}

static QString codeOf(const RAssetNumbering &pattern, const QString &stem, int number)
{
    // Zero-padded to Width: 7 at width 4 gives "0007".
    return stem + u"%1"_s.arg(number, pattern.Width, 10, QChar(u'0'));
}

// Previews with a sample class code, today's date and number 1.
QString Example(const RAssetNumbering &pattern) { return codeOf(pattern, Stem(pattern, u"0102"_s, QDate::currentDate()), 1); }

static QString classCodeOf(TDatabase &db, int classId)
{
    // No class, or a class Id with no catalog row, adds no class code.
    if (classId <= 0)
        return QString();
    QSqlQuery q = db.Select(u"select Code from catalog where Id=:Id"_s, {DBParam(u"Id"_s, classId)});
    return q.next() ? q.value(0).toString() : QString();
}

QString TakeNext(const RAssetNumbering &pattern, const RAsset &asset)
{
    TDatabase &db = AppDatabase();
    TTransaction work(db); // joins the caller's
    // The account date is used when valid, otherwise the server's current date.
    const QDate date = asset.AccountDate && asset.AccountDate->isValid() ? asset.AccountDate->date() : db.ServerNow().date();
    const QString scope = Stem(pattern, classCodeOf(db, asset.CataId), date);
    if (const QString lock = db.Dialect().KeyLockSql(u"assetcounter"_s); !lock.isEmpty())
        db.Execute(lock);
    // Writing first holds the counter (and on the file back end the write lock) until the end.
    const TDBParameters key = {DBParam(u"Scope"_s, scope)};
    // A stem seen for the first time starts its counter at 1.
    if (db.ExecSQL(u"update assetcounter set LastNo=LastNo+1 where Scope=:Scope"_s, key) == 0)
        db.Execute(u"insert into assetcounter(Scope, LastNo) values (:Scope, 1)"_s, key);
    QSqlQuery q = db.Select(u"select LastNo from assetcounter where Scope=:Scope"_s, key);
    int number = q.next() ? q.value(0).toInt() : 1;
    QString code = codeOf(pattern, scope, number);
    // If counter 7 gives a code that is already taken, 8 is tried next, and so on until a free
    // code is found.
    while (AssetCodes::HolderOf(db, code, 0).Id > 0) // a code typed by hand earlier
        code = codeOf(pattern, scope, ++number);
    if (code.size() > 50)
        throw EZoError(u"自动编号“%1”超过 50 个字符, 请在“选项”中缩短编号规则的前缀."_s.arg(code));
    // The number actually used is stored, so the next call continues after any skipped codes.
    db.Execute(u"update assetcounter set LastNo=:LastNo where Scope=:Scope"_s, {DBParam(u"LastNo"_s, number), DBParam(u"Scope"_s, scope)});
    work.Commit();
    return code;
}

void AssignMissing(const RAssetNumbering &pattern, RAsset &asset)
{
    // A code of only blanks counts as missing.
    if (!pattern.Enabled || !asset.Code.trimmed().isEmpty())
        return;
    asset.Code = TakeNext(pattern, asset);
}

void AssignMissing(RAsset &asset) { AssignMissing(Read(), asset); }

} // namespace AssetNumbering
