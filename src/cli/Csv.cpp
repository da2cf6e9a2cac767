#include "cli/Csv.h"
#include "reports/ExportWriters.h"

namespace Csv {

QString FromDataSet(const TDataSet &ds)
{
    QList<const TField *> fields;
    QStringList header;
    for (const TField *f : ds.Fields())
        if (f->Visible()) {
            fields.append(f);
            header.append(f->DisplayLabel());
        }
    QString text = ExportWriters::CsvLine(header);
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QStringList cells;
        for (const TField *f : std::as_const(fields)) {
            const QVariant v = ds.ValueAt(r, f->Index());
            if (f->Kind() == TFieldKind::Currency && v.isValid())
                cells.append(Money::FormatPlain(v.toLongLong()));
            else
                cells.append(FormatVariantText(v));
        }
        text += ExportWriters::CsvLine(cells);
    }
    return text;
}

} // namespace Csv
