#include "app/Startup.h"
#include "cli/AssetFilter.h"
#include "cli/CliCommand.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "reportengine/ReportPainter.h"
#include "reports/Rep.h"
#include "reports/RepSet.h"
#include <QDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int AssetListGroup = 1;

// The template `id` must be one of the group's, as the group's print menu lists them.
void requireTemplateOfGroup(int groupId, int id)
{
    TRepSet reports;
    reports.OpenGroup(groupId);
    const TDataSet *list = reports.DataSet();
    for (int r = 0; r < list->RecordCount(); ++r)
        if (list->ValueAt(r, reports.IdField->Index()).toInt() == id)
            return;
    throw EZoError(u"第 %1 组没有编号为 %2 的报表模板."_s.arg(groupId).arg(id));
}

void writePictures(const TRptDocument &document, const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw EZoError(u"无法创建文件夹 %1"_s.arg(folder));
    ReportPainter::SaveImages(document, QDir(folder).filePath(u"page.png"_s), 150, true);
}

// Prints a template of the main window's group over the asset list that the
// window shows for the same filters, to a PDF file and/or one picture per page.
int runReport(const TCliArgs &args)
{
    const int groupId = args.Integer(u"--group"_s, 0, 1, 1000000);
    const int id = args.Integer(u"--id"_s, 0, 1, 2147483647);
    if (!args.Has(u"--group"_s) || !args.Has(u"--id"_s))
        throw EUsageError(u"缺少选项 --group 或 --id."_s);
    if (!args.Has(u"--pdf"_s) && !args.Has(u"--png"_s))
        throw EUsageError(u"请用 --pdf FILE 或 --png DIR 指定输出."_s);
    if (groupId != AssetListGroup)
        throw EUsageError(u"命令行只能打印第 %1 组(资产清单)的报表."_s.arg(AssetListGroup));
    RAssetWhere where;
    Cli::ReadAssetFilter(args, where);
    Cli::Connect(args);
    ZoStartup::LoadStartupSettings();
    requireTemplateOfGroup(groupId, id);

    TAssetsSet assets;
    assets.Search(where);
    TProjRep rep;
    rep.AddDataSet(u"d"_s, assets.DataSet());
    rep.Load(id);
    const TRptDocument document = rep.Prepare();
    if (args.Has(u"--pdf"_s))
        ReportPainter::SavePdf(document, args.Value(u"--pdf"_s));
    if (args.Has(u"--png"_s))
        writePictures(document, args.Value(u"--png"_s));
    Cli::Out(u"已打印 %1 页, %2 项资产\n"_s.arg(document.PageCount()).arg(assets.DataSet()->RecordCount()));
    return 0;
}

QList<TCliOption> reportOptions()
{
    QList<TCliOption> options{{u"--group"_s, u"G"_s}, {u"--id"_s, u"N"_s}, {u"--pdf"_s, u"FILE"_s}, {u"--png"_s, u"DIR"_s}};
    return options + Cli::AssetFilterOptions();
}

TCliRegistration report({u"report"_s,
                         u"用报表模板打印资产清单(第 1 组): --pdf 写 PDF 文件, --png 在文件夹中每页写一个 PNG (page_1.png, ...); "
                         "筛选选项与 assets 相同"_s,
                         reportOptions(), runReport, true});

} // namespace
