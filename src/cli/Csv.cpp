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
    for (int r = 0; r < ds.RecordCount(); ++r) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const TField *f = fields[i];
            const QVariant v = ds.ValueAt(r, f->Index());
            if (i > 0)
                text += u',';
            const bool money = f->Kind() == TFieldKind::Currency && v.isValid();
            text += ExportWriters::CsvField(money ? Money::FormatPlain(v.toLongLong()) : FormatVariantText(v));
        }
        text += u"\r\n";
    }
    return text;
}

QString FromDataSet(const TDataSet &ds) { return Header(ds) + Rows(ds); }

} // namespace Csv
