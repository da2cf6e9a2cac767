/*
 * Registers import, backup and restore. import reads one sheet of a workbook and maps its columns
 * by their headers with AutoMap. It then prepares the rows, reports names it could not match on
 * standard error, and either prints the prepared rows as CSV (--dry-run) or saves them. backup
 * writes a dated file into a directory and prunes the older automatic backups to the configured
 * count. restore replaces the connected ledger from a file. Each command checks its required
 * options before connecting.
 */
#include "app/CustomLabels.h"
#include "cli/CliCommand.h"
#include "data/Field.h"
#include "data/Money.h"
#include "maintenance/AssetImporter.h"
#include "maintenance/Backup.h"
#include "maintenance/RepairImporter.h"
#include "reports/ExportWriters.h"
#include <QDate>
#include <QDir>

using namespace Qt::StringLiterals;

// Commands for scheduled jobs: import of an asset workbook, backup, restore.
namespace {

// The prepared rows as CSV: the sheet's row number, then every mapped field.
QString preparedRows(const TImporter &importer, const QStringList &mapping)
{
    // mapping runs parallel to fields, and an empty entry means the field has no column. Such
    // fields are left out of both header and rows so the columns stay aligned; mapping needs at
    // least as many entries as fields.
    const QList<TImportField> fields = importer.ListFields();
    QStringList header{u"行号"_s};
    for (qsizetype f = 0; f < fields.size(); ++f)
        if (!mapping[f].isEmpty())
            header.append(fields[f].Label);
    QString text = ExportWriters::CsvLine(header);
    for (int r = 0; r < importer.Count(); ++r) {
        QStringList cells{QString::number(importer.SheetRow(r))};
        for (qsizetype f = 0; f < fields.size(); ++f) {
            if (mapping[f].isEmpty())
                continue;
            const QVariant v = importer.Value(r, fields[f].Name);
            // The three amount fields are written as plain money text; any other field, or an
            // invalid amount, goes through FormatVariantText.
            const bool amount = fields[f].Name == u"OriginValue"_s || fields[f].Name == u"EndValue"_s || fields[f].Name == u"Fund"_s;
            cells.append(amount && v.isValid() ? TMoney::FromValue(v).FormatPlain() : FormatVariantText(v));
        }
        text += ExportWriters::CsvLine(cells);
    }
    return text;
}

// Assets whose class, department or method matches nothing are imported without
// it and listed. Bad values, empty required cells and repairs of no asset are
// listed by row and column, and then nothing is imported (exit status 1).
int runImport(const TCliArgs &args)
{
    const bool repairs = args.Has(u"--repairs"_s);
    // Exactly one of the two is required: giving both or neither is a usage error.
    if (repairs == args.Has(u"--assets"_s))
        throw EUsageError(u"需要选项 --assets 或 --repairs 中的一个."_s);
    const QString file = args.Value(repairs ? u"--repairs"_s : u"--assets"_s);
    Cli::Connect(args);
    CustomLabels::Load();
    auto book = TWorkbook::Open(file);
    const QString sheetName = args.Value(u"--sheet"_s);
    // Without --sheet the first sheet is used; an unknown name gives -1 from indexOf and so the
    // usage error below.
    const int index = sheetName.isEmpty() ? 0 : int(book->SheetNames().indexOf(sheetName));
    if (index < 0)
        throw EUsageError(u"工作簿中没有工作表“%1”."_s.arg(sheetName));
    const TSheetTable sheet = book->ReadSheet(index);
    std::unique_ptr<TImporter> importer;
    if (repairs)
        importer = std::make_unique<TRepairImporter>();
    else
        importer = std::make_unique<TAssetImporter>();
    const QString what = repairs ? u"条维修记录"_s : u"项资产"_s;
    const QStringList mapping = importer->AutoMap(sheet.Columns);
    importer->Prepare(sheet, mapping);
    const QStringList noted = importer->NotedRows();
    // Rows with unmatched names are still imported, so this is only a notice on standard error.
    if (!noted.isEmpty())
        Cli::Err(u"以下行中的名称没有找到, 这些行将不带该项导入:\n"_s + noted.join(u'\n') + u'\n');
    // In a dry run the CSV goes to standard output and the summary to standard error, so standard
    // output holds only CSV. Nothing is saved.
    if (args.Has(u"--dry-run"_s)) {
        Cli::Out(preparedRows(*importer, mapping));
        Cli::Err(u"试运行: 工作表“%1”中的 %2 %3没有导入.\n"_s.arg(sheet.Name).arg(importer->Count()).arg(what));
        return 0;
    }
    // Prints the count SaveAll returns.
    const int saved = importer->SaveAll(false);
    Cli::Out(u"已从工作表“%1”导入 %2 %3\n"_s.arg(sheet.Name).arg(saved).arg(what));
    return 0;
}

int runBackup(const TCliArgs &args)
{
    if (!args.Has(u"--to"_s))
        throw EUsageError(u"缺少选项 --to."_s);
    const QString dir = args.Value(u"--to"_s);
    Cli::Connect(args);
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(dir))
        throw EZoError(u"无法创建备份目录%1."_s.arg(dir));
    // The file name is derived from the directory and today's date.
    const QString file = Backup::AutoFileName(dir, QDate::currentDate());
    Backup::BackupTo(file);
    const int keep = Backup::ReadSettings().Keep;
    // Pruning runs only after the new backup has been written.
    const QStringList removed = Backup::Prune(dir, keep);
    Cli::Out(u"已备份到 %1\n"_s.arg(file));
    Cli::Out(Backup::KeepText(keep) + u'\n');
    for (const QString &old : removed)
        Cli::Out(u"已删除较早的备份 %1\n"_s.arg(old));
    return 0;
}

int runRestore(const TCliArgs &args)
{
    if (!args.Has(u"--from"_s))
        throw EUsageError(u"缺少选项 --from."_s);
    Cli::Connect(args);
    const QString replaced = Backup::RestoreFrom(args.Value(u"--from"_s));
    Cli::Out(u"已从 %1 恢复账套\n"_s.arg(args.Value(u"--from"_s)));
    // RestoreFrom returns where the replaced ledger was kept; an empty result prints no line.
    if (!replaced.isEmpty())
        Cli::Out(u"原来的账套保存为 %1\n"_s.arg(replaced));
    return 0;
}

TCliRegistration import({u"import"_s,
                         u"从 Excel 工作簿(.xlsx/.xls)或 CSV 文件导入资产或维修记录; 按列标题自动对应; --dry-run 只列出将导入的行"_s,
                         {{u"--assets"_s, u"FILE"_s}, {u"--repairs"_s, u"FILE"_s}, {u"--sheet"_s, u"NAME"_s}, {u"--dry-run"_s, {}}},
                         runImport});
TCliRegistration backup(
    {u"backup"_s,
     u"把账套备份到目录中的 bakYYYYMMDD.bak (副本检查无误后才替换同名文件), 只保留最新的若干份自动备份 (份数在“备份设置与恢复”中设置, 默认 10)"_s,
     {{u"--to"_s, u"DIR"_s}},
     runBackup});
TCliRegistration
    restore({u"restore"_s,
             u"从备份文件恢复账套: 先检查文件是完好的、只含本系统对象的账套; 被替换的账套保存在它旁边的 .before-restore 文件中"_s,
             {{u"--from"_s, u"FILE"_s}},
             runRestore});

} // namespace
