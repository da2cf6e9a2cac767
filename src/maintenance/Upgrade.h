#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The upgrade scripts of the upgrade table, one per older version, edited in
// memory and written back by ApplyChanges.
class TUpgradeSet {
public:
    struct Row {
        int DeleId = 1; // 1 added in memory, the Id for a stored row, 0 deleted in memory
        int Id = 0;
        QString Version;
        QString SqlText;
    };

    // Reads the table (in its order) and forgets every change made in memory.
    void Reload();
    // The versions of the rows not deleted, in order.
    QStringList Versions() const;
    // Makes the first row of that version current; false when there is none.
    bool FindVersion(const QString &name);
    // The current row (valid after FindVersion or Append).
    Row &Current() { return m_rows[m_current]; }
    void Append(const QString &version);
    void MarkDeleted();
    // Deletes, rewrites and inserts in one transaction: nothing is written when a statement fails.
    void ApplyChanges();

private:
    QList<Row> m_rows;
    qsizetype m_current = -1;
};

// Runs an upgrade script on AppDatabase in one transaction. Line 1 names the
// old data: an SQLite file (a name ending in .db, .sqlite or .mdb, relative to
// the data home unless absolute) is attached as schema "old" while the script
// runs; anything else is only the value of "%mdb". Further lines: blank,
// "//" comments, "msg:" messages, "cnf:" questions (Cancel raises EAbort with
// everything rolled back), or one statement each with "%dir" and "%mdb"
// replaced. A failing statement raises EZoError naming it, with everything
// rolled back. `progress` gets the index of each line and the line count.
namespace Upgrade {
void RunScript(const QString &text, const std::function<void(int line, int count)> &progress = {});
// The directory "%dir" stands for.
QString ScriptDir();
} // namespace Upgrade
