/*
 * Holds the upgrade table's scripts in memory for editing and runs upgrade scripts against the
 * application database. TUpgradeSet keeps its rows with a current index: Reload reads them,
 * FindVersion and Append choose the current row, MarkDeleted flags it, and ApplyChanges writes all
 * edits in one transaction. RunScript takes its first line as an optional old database file to
 * attach, then runs the other lines in one transaction.
 */
#include "maintenance/Upgrade.h"
#include "app/Paths.h"
#include "app/Prompter.h"
#include "data/Database.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

void TUpgradeSet::Reload()
{
    m_rows.clear();
    m_current = -1;
    const QString sql = u"select Id, Version, SqlText from upgrade order by Id"_s;
    QSqlQuery q = AppDatabase().Select(sql);
    while (NextRow(q, sql))
        m_rows.append({q.value(0).toInt(), q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
}

QStringList TUpgradeSet::Versions() const
{
    QStringList names;
    for (const Row &r : m_rows)
        if (r.DeleId > 0)
            names.append(r.Version);
    return names;
}

bool TUpgradeSet::FindVersion(const QString &name)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].DeleId > 0 && m_rows[i].Version == name) {
            m_current = i;
            return true;
        }
    return false;
}

void TUpgradeSet::Append(const QString &version)
{
    m_rows.append({1, 0, version, QString()});
    m_current = m_rows.size() - 1;
}

void TUpgradeSet::MarkDeleted()
{
    if (m_current >= 0)
        m_rows[m_current].DeleId = 0;
    m_current = -1;
}

void TUpgradeSet::ApplyChanges()
{
    TDatabase &db = AppDatabase();
    TTransaction trans(db);
    // Works on a copy so m_rows changes only after Commit: if a statement throws, the set keeps
    // its edits and new rows keep Id 0.
    QList<Row> rows = m_rows;
    for (Row &r : rows) {
        if (r.DeleId == 0) {
            // A deleted row never saved has Id 0 and needs no statement; removeIf below drops it.
            if (r.Id != 0)
                db.Execute(u"delete from upgrade where Id=:Id"_s, {DBParam(u"Id"_s, r.Id)});
        } else if (r.Id != 0) {
            db.Execute(u"update upgrade set Version=:Version, SqlText=:SqlText where Id=:Id"_s,
                       {DBParam(u"Version"_s, r.Version), DBParam(u"SqlText"_s, r.SqlText), DBParam(u"Id"_s, r.Id)});
        } else {
            r.Id = db.InsertWithNewId(u"upgrade"_s, [&](int id) {
                db.Execute(u"insert into upgrade( Id, Version, SqlText )values(:Id,:Version,:SqlText )"_s,
                           {DBParam(u"Id"_s, id), DBParam(u"Version"_s, r.Version), DBParam(u"SqlText"_s, r.SqlText)});
            });
            r.DeleId = r.Id;
        }
    }
    trans.Commit();
    rows.removeIf([](const Row &r) { return r.DeleId == 0; });
    m_rows = rows;
    m_current = -1;
}

namespace Upgrade {

QString ScriptDir() { return QDir::cleanPath(ZoPaths::DataHome()); }

namespace {

// Case-sensitive: "old.mdb" names a file, "old.MDB" does not.
bool namesOldFile(const QString &first)
{
    const QString t = first.trimmed();
    return t.endsWith(u".db"_s) || t.endsWith(u".sqlite"_s) || t.endsWith(u".mdb"_s);
}

QString substitute(QString statement, const QString &dir, const QString &mdb)
{
    // Every occurrence is replaced in any case: "%DIR/x.csv" with dir "/data" becomes
    // "/data/x.csv".
    static const QRegularExpression dirToken(u"%dir"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mdbToken(u"%mdb"_s, QRegularExpression::CaseInsensitiveOption);
    statement.replace(dirToken, dir);
    statement.replace(mdbToken, mdb);
    return statement;
}

// Attaches the old file as "old" for the life of the object (outside the
// transaction: SQLite attaches no database inside one).
class TAttachedOld {
public:
    explicit TAttachedOld(const QString &path)
    {
        TDatabase &db = AppDatabase();
        if (db.IsServerBackEnd())
            throw EZoError(u"旧版数据库文件只能升级到 SQLite 账套中: %1"_s.arg(path));
        db.Execute(u"attach database :Path as old"_s, {DBParam(u"Path"_s, path)});
    }
    ~TAttachedOld()
    {
        try {
            AppDatabase().Execute(u"detach database old"_s);
        } catch (const EZoError &) {
            // the connection is gone; so is the attachment
        }
    }
};

} // namespace

void RunScript(const QString &text, const std::function<void(int, int)> &progress)
{
    if (text.trimmed().isEmpty())
        throw EZoError(u"升级文件为空白"_s);
    const QStringList lines = text.split(QRegularExpression(u"\r\n|\n|\r"_s));
    const QString dir = ScriptDir();
    const QString first = lines.first().trimmed();
    // A relative first line such as "old.db" resolves to "<ScriptDir>/old.db".
    const QString mdb = QDir::isAbsolutePath(first) ? first : dir + u'/' + first;
    // Declared before the transaction, the attachment is destroyed after it, so the detach runs
    // once the transaction has ended.
    std::unique_ptr<TAttachedOld> attached;
    if (namesOldFile(first)) {
        if (!QFileInfo(mdb).isFile())
            throw EZoError(u"旧版数据库文件不存在:"_s + mdb);
        attached = std::make_unique<TAttachedOld>(mdb);
    }
    TDatabase &db = AppDatabase();
    TTransaction trans(db);
    for (int i = 1; i < lines.size(); ++i) {
        if (progress)
            progress(i, int(lines.size()));
        const QString &line = lines[i];
        // Only comments starting in the first column are skipped; an indented "//" line is
        // executed.
        if (line.trimmed().isEmpty() || line.startsWith(u"//"_s))
            continue;
        if (line.startsWith(u"msg:"_s)) {
            Prompter().Message(TPrompter::Icon::Information, u"\r\n"_s + line.mid(4));
            continue;
        }
        if (line.startsWith(u"cnf:"_s)) {
            if (!Prompter().OkCancel(TPrompter::Icon::Question, u"\r\n"_s + line.mid(4)))
                throw EAbort(); // the guard rolls everything back
            continue;
        }
        const QString statement = substitute(line, dir, mdb);
        try {
            db.Execute(statement);
        } catch (const EDatabaseError &e) {
            // The statement shown is the one after substitution, with the real paths in it.
            throw EZoError(u"\r\n对不起! 数据库升级失败.详细如下:\r\n%1\r\n附当时语句是:%2"_s.arg(e.ProviderMessage(), statement));
        }
    }
    if (progress)
        progress(int(lines.size()), int(lines.size()));
    trans.Commit();
}

} // namespace Upgrade
