#include "cli/Csv.h"
#include "reports/ExportWriters.h"

namespace Csv {

namespace {
QList<const TField *> visibleFields(const TDataSet &ds)
{
    QList<const TField *> fields;
    for (const TField *f : ds.Fields())
        if (f->Visible())
            fields.append(f);
    return fields;
}
} // namespace

QString Header(const TDataSet &ds)
{
    QStringList header;
    for (const TField *f : visibleFields(ds))
        header.append(f->DisplayLabel());
    return ExportWriters::CsvLine(header);
}

QString Rows(const TDataSet &ds)
{
    const QList<const TField *> fields = visibleFields(ds);
    QString text;
    QStringList cells;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        cells.clear();
        for (const TField *f : fields) {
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

QString FromDataSet(const TDataSet &ds) { return Header(ds) + Rows(ds); }

} // namespace Csv
