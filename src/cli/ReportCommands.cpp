/*
 * Implements the report command, which prints one template of a report group over the data that
 * group's window would print, to a PDF and/or PNG pages. A static table of TGroup entries ties
 * each group id to the period options it needs and to a Fill function. checkedGroup checks the
 * options against that entry before connecting, and requireTemplateOfGroup confirms the template
 * belongs to the group. Fill then loads data sets and variables into the TProjRep, Load reads the
 * template and Prepare lays it out. TGroupData keeps the built objects alive until the layout is
 * done and carries the row count and the completeness flag that decides exit status 3.
 */
#include "app/Startup.h"
#include "cli/AssetFilter.h"
#include "cli/CliCommand.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/DepreciationSummary.h"
#include "ledger/DepreciationTable.h"
#include "ledger/Tree.h"
#include "reportengine/ReportPainter.h"
#include "reports/Rep.h"
#include "reports/RepSet.h"
#include "reports/VoucherSet.h"
#include <QDir>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// What a group's window hands its templates, filled as that window fills it.
// The data sets stay alive in `Keep` while the report is laid out.
struct TGroupData {
    // shared_ptr<void> holds an object of any type and still deletes it with its own destructor.
    // The report is given only data sets owned by these objects.
    std::vector<std::shared_ptr<void>> Keep;
    int Rows = 0;
    bool Complete = true; // false: some rows could not be computed (said on standard error)
};

// Which of --year and --month a group takes.
enum class TPeriod { None, Year, YearMonth };

struct TGroup {
    int Id;
    QString Caption;
    TPeriod Period;
    bool AssetFilters; // the filters of `assets`; otherwise --class and --dept only
    std::function<void(const TCliArgs &, TRep &, TGroupData &)> Fill;
};

// The class as the depreciation window shows it in its variable m_AssetKind: its full name.
QString catalogPath(const QString &code)
{
    // No --class gives an empty variable without loading the tree.
    if (code.isEmpty())
        return {};
    TCatalogSet catalogs;
    catalogs.LoadTree();
    const TDataSet *tree = catalogs.DataSet();
    // Searches the tree row by row for the code; an unknown code is shown as the code itself.
    for (int r = 0; r < tree->RecordCount(); ++r)
        if (tree->ValueAt(r, catalogs.CodeFld->Index()).toString() == code)
            return tree->ValueAt(r, catalogs.PathFld->Index()).toString();
    return code;
}

// The depreciation window's variables; the month only for the monthly tables.
void addPeriodVariables(const TCliArgs &args, TRep &rep, bool withMonth)
{
    // The variables take the option text as given; an absent option gives an empty string.
    rep.AddVariable(u"m_Year"_s, args.Value(u"--year"_s));
    if (withMonth)
        rep.AddVariable(u"m_Month"_s, args.Value(u"--month"_s));
    rep.AddVariable(u"m_AssetKind"_s, catalogPath(args.Value(u"--class"_s)));
}

// Stores the object in data.Keep and returns a reference that stays valid as long as data does.
template <class T>
T &keep(TGroupData &data, std::shared_ptr<T> object)
{
    data.Keep.push_back(object);
    return *object;
}

void fillAssetList(const TCliArgs &args, TRep &rep, TGroupData &data)
{
    RAssetWhere where;
    Cli::ReadAssetFilter(args, where);
    TAssetsSet &assets = keep(data, std::make_shared<TAssetsSet>());
    assets.Search(where);
    rep.AddDataSet(u"d"_s, assets.DataSet());
    data.Rows = assets.DataSet()->RecordCount();
}

TDepreciation &buildMonthly(const TCliArgs &args, TGroupData &data)
{
    TDepreciation &monthly = keep(data, std::make_shared<TDepreciation>());
    monthly.BuildTable(args.Integer(u"--year"_s, 0, 1900, 9999), args.Integer(u"--month"_s, 0, 1, 12), args.Value(u"--class"_s),
                       args.Value(u"--dept"_s));
    // The table is marked incomplete when any asset's depreciation failed.
    data.Complete = monthly.Failures().isEmpty();
    return monthly;
}

void fillMonthly(const TCliArgs &args, TRep &rep, TGroupData &data)
{
    const TDepreciation &monthly = buildMonthly(args, data);
    rep.AddDataSet(u"d"_s, monthly.DataSet());
    addPeriodVariables(args, rep, true);
    data.Rows = monthly.DataSet()->RecordCount();
}

void fillYearly(const TCliArgs &args, TRep &rep, TGroupData &data)
{
    TDepreciationByYear &yearly = keep(data, std::make_shared<TDepreciationByYear>());
    yearly.BuildTable(args.Integer(u"--year"_s, 0, 1900, 9999), args.Value(u"--class"_s), args.Value(u"--dept"_s));
    data.Complete = yearly.Failures().isEmpty();
    rep.AddDataSet(u"d"_s, yearly.DataSet());
    addPeriodVariables(args, rep, false);
    data.Rows = yearly.DataSet()->RecordCount();
}

void fillSummary(const TCliArgs &args, TRep &rep, TGroupData &data)
{
    // monthly is read while Summarize runs and is not needed afterwards, so only the summary goes
    // into Keep; its failures are read once Summarize is done.
    TDepreciation monthly; // summed as it is read, not kept
    TDepreciationSummary &summary = keep(data, std::make_shared<TDepreciationSummary>());
    summary.Summarize(monthly, args.Integer(u"--year"_s, 0, 1900, 9999), args.Integer(u"--month"_s, 0, 1, 12), args.Value(u"--class"_s),
                      args.Value(u"--dept"_s));
    data.Complete = monthly.Failures().isEmpty();
    rep.AddDataSet(u"d"_s, summary.DataSet());
    addPeriodVariables(args, rep, true);
    data.Rows = summary.DataSet()->RecordCount();
}

// The voucher window's data: the month's four vouchers (an open month is refused).
void fillVouchers(const TCliArgs &args, TRep &rep, TGroupData &data)
{
    const RPeriod month{args.Integer(u"--year"_s, 0, 1900, 9999), args.Integer(u"--month"_s, 0, 1, 12)};
    TVoucherSet &vouchers = keep(data, std::make_shared<TVoucherSet>());
    vouchers.Build(month, Voucher::Kinds());
    rep.AddDataSet(u"d"_s, vouchers.DataSet());
    rep.AddVariable(u"m_Period"_s, month.Text());
    data.Rows = vouchers.DataSet()->RecordCount();
}

const QList<TGroup> &groups()
{
    // The order only affects how groupList names the groups.
    static const QList<TGroup> list{
        {1, u"资产清单"_s, TPeriod::None, true, fillAssetList},
        {2, u"月折旧表"_s, TPeriod::YearMonth, false, fillMonthly},
        {10, u"年折旧表"_s, TPeriod::Year, false, fillYearly},
        {11, u"月折旧汇总"_s, TPeriod::YearMonth, false, fillSummary},
        {Voucher::ReportGroup, u"记账凭证"_s, TPeriod::YearMonth, false, fillVouchers},
    };
    return list;
}

QString groupList()
{
    QStringList names;
    for (const TGroup &g : groups())
        names.append(u"%1 %2"_s.arg(g.Id).arg(g.Caption));
    return names.join(u", "_s);
}

// The options the group does not take, and those it needs, are usage errors.
const TGroup &checkedGroup(const TCliArgs &args)
{
    if (!args.Has(u"--group"_s) || !args.Has(u"--id"_s))
        throw EUsageError(u"缺少选项 --group 或 --id."_s);
    if (!args.Has(u"--pdf"_s) && !args.Has(u"--png"_s))
        throw EUsageError(u"请用 --pdf FILE 或 --png DIR 指定输出."_s);
    // Both numbers are checked here so that a bad value is a usage error before connecting; the
    // value of --id is taken again in runReport.
    const int id = args.Integer(u"--group"_s, 0, 0, 2147483647);
    args.Integer(u"--id"_s, 0, 1, 2147483647);
    const TGroup *group = nullptr;
    for (const TGroup &g : groups())
        if (g.Id == id)
            group = &g;
    // An unknown group gives a usage error that lists the groups this command can print.
    if (!group)
        throw EUsageError(u"命令行可打印的报表组: %1."_s.arg(groupList()));
    QStringList refused;
    // Options a group does not use are refused rather than ignored. Example: --month with group 10
    // is an error.
    if (!group->AssetFilters)
        refused << u"--keyword"_s << u"--held"_s << u"--disposed"_s;
    if (group->Period != TPeriod::YearMonth)
        refused << u"--month"_s;
    if (group->Period == TPeriod::None)
        refused << u"--year"_s;
    for (const QString &option : std::as_const(refused))
        if (args.Has(option))
            throw EUsageError(u"第 %1 组(%2)不用选项 %3."_s.arg(group->Id).arg(group->Caption, option));
    // A group that has a period needs --year, and a monthly group also needs --month.
    if (group->Period != TPeriod::None && !args.Has(u"--year"_s))
        throw EUsageError(u"第 %1 组(%2)需要 --year."_s.arg(group->Id).arg(group->Caption));
    if (group->Period == TPeriod::YearMonth && !args.Has(u"--month"_s))
        throw EUsageError(u"第 %1 组(%2)需要 --month."_s.arg(group->Id).arg(group->Caption));
    // Range checks only, since an absent option simply returns 0. Example: --year 1850 with group
    // 10 fails here, before connecting.
    args.Integer(u"--year"_s, 0, 1900, 9999);
    args.Integer(u"--month"_s, 0, 1, 12);
    return *group;
}

// The template must be one of the group's, as the group's print menu lists them.
void requireTemplateOfGroup(int groupId, int id)
{
    TRepSet reports;
    // Reads the group's templates from the database, so this runs only after Cli::Connect.
    reports.OpenGroup(groupId);
    const TDataSet *list = reports.DataSet();
    for (int r = 0; r < list->RecordCount(); ++r)
        if (list->ValueAt(r, reports.IdField->Index()).toInt() == id)
            return;
    // This is not a usage error, since the answer depends on what the database holds.
    throw EZoError(u"第 %1 组没有编号为 %2 的报表模板."_s.arg(groupId).arg(id));
}

void writePictures(const TRptDocument &document, const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw EZoError(u"无法创建文件夹 %1"_s.arg(folder));
    ReportPainter::SaveImages(document, QDir(folder).filePath(u"page.png"_s), 150, true);
}

// Prints a template of a group over the data that group's window prints, to a
// PDF file and/or one picture per page.
int runReport(const TCliArgs &args)
{
    const TGroup &group = checkedGroup(args);
    const int id = args.Integer(u"--id"_s, 0, 1, 2147483647);
    Cli::Connect(args);
    // Startup settings are loaded after connecting and before the template is checked and printed.
    ZoStartup::LoadStartupSettings();
    requireTemplateOfGroup(group.Id, id);
    TProjRep rep;
    TGroupData data;
    // The group's data sets and variables are given to the report before its template is loaded
    // and laid out.
    group.Fill(args, rep, data);
    rep.Load(id);
    const TRptDocument document = rep.Prepare();
    // Both outputs may be written; checkedGroup has ensured at least one is asked for.
    if (args.Has(u"--pdf"_s))
        ReportPainter::SavePdf(document, args.Value(u"--pdf"_s));
    if (args.Has(u"--png"_s))
        writePictures(document, args.Value(u"--png"_s));
    Cli::Out(u"已打印 %1 页, %2 行\n"_s.arg(document.PageCount()).arg(data.Rows));
    // Pages are written even when some rows failed; the exit status 3 then reports it.
    return data.Complete ? 0 : 3;
}

QList<TCliOption> reportOptions()
{
    // The options of every group together with the asset filter options; checkedGroup refuses
    // those a given group does not use.
    return QList<TCliOption>{{u"--group"_s, u"G"_s}, {u"--id"_s, u"N"_s},   {u"--pdf"_s, u"FILE"_s},
                             {u"--png"_s, u"DIR"_s}, {u"--year"_s, u"Y"_s}, {u"--month"_s, u"M"_s}} +
           Cli::AssetFilterOptions();
}

// The final true sets MeasuresText, since laying out a report measures text.
TCliRegistration report({u"report"_s,
                         u"用报表模板打印窗口所打印的数据: --pdf 写 PDF 文件, --png 在文件夹中每页写一个 PNG (page_1.png, ...). "
                         "第 1 组资产清单 (筛选选项与 assets 相同), 第 2 组月折旧表和第 11 组月折旧汇总 (--year --month), "
                         "第 10 组年折旧表 (--year); 折旧表可用 --class 和 --dept. 有资产的折旧算不出时仍打印, 退出码为 3"_s,
                         reportOptions(), runReport, true});

} // namespace
