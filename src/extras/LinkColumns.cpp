#include "extras/LinkColumns.h"
#include "data/Database.h"
#include "data/Resources.h"
#include "data/Schema.h"
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace LinkColumns {

void Widen(TDatabase &db)
{
    // The back end's column script goes by the name of its schema script.
    QString script = db.Dialect().SchemaScript();
    script.replace(u"schema-"_s, u"columns-"_s);
    if (db.ReadOnly() || !QFileInfo::exists(ZoResources::File(u"sql/"_s + script)))
        return;
    TTransaction work(db);
    if (const QString lock = db.Dialect().KeyLockSql(u"link"_s); !lock.isEmpty())
        db.Execute(lock);
    for (const QString &sql : ZoSchema::SplitScript(ZoSchema::ReadScript(script)))
        db.Execute(sql);
    work.Commit();
}

} // namespace LinkColumns
