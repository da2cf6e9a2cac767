/*
 * Wraps one report template together with the data it prints: text variables and data sets are
 * collected into the engine's sources, a template is read from the `report` table by Id and then
 * rendered or handed to the front end for preview or design. Load sets the tag that DesignerOpen
 * keeps and DesignerSave writes back to, so the designer's commands work on the template last
 * loaded. TProjRep adds the company and operator variables when it is created. TKamoRep checks
 * rights before delegating to the same path.
 */
#include "reports/Rep.h"
#include "app/Company.h"
#include "app/Operator.h"
#include "app/Prompter.h"
#include "app/ReportFrontEnd.h"
#include "app/Rights.h"
#include "data/Database.h"
#include "reportengine/ReportEngine.h"
#include "reportengine/ReportXml.h"
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {
const QString FileSuffix = QStringLiteral("zrt");
}

TRep::TRep() = default;
TRep::~TRep() = default;

void TRep::AddVariable(const QString &name, const QString &value)
{
    if (name.isEmpty())
        return;
    // Names and values are appended together, so both lists stay the same length and in order; a
    // repeated name is appended again rather than replacing the earlier entry.
    const QString stored = value.isEmpty() ? QStringLiteral(" ") : value;
    m_names.append(name);
    m_values.append(stored);
    m_sources.AddVariable(name, stored);
}

void TRep::AddDataSet(const QString &name, TDataSet *dataSet) { m_sources.AddDataSet(name, dataSet); }

void TRep::AddDataSets(const QList<TDataSet *> &dataSets)
{
    for (int k = 0; k < dataSets.size(); ++k)
        AddDataSet(QStringLiteral("d%1").arg(k), dataSets[k]);
}

void TRep::Load(int id)
{
    // The report is cleared before the query, so a previously loaded template does not linger when
    // no row has this Id; only the first matching row is read.
    m_report.Clear();
    m_templateId = id;
    QSqlQuery q = AppDatabase().Select(QStringLiteral("select * from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
    if (q.next())
        m_report = ReportXml::Load(q.value(QStringLiteral("Fr3File")).toByteArray());
}

// The render uses the sources as they are now, so variables and data sets must be added before
// Preview is called.
TRptDocument TRep::Prepare() const { return ReportEngine::Render(m_report, m_sources); }

void TRep::Preview(int id)
{
    // The document is rendered even when no front end is registered; only showing it depends on
    // the front end.
    Load(id);
    const TRptDocument document = Prepare();
    if (TReportFrontEnd *ui = ReportFrontEnd())
        ui->Preview(*this, document);
}

void TRep::Design(int id)
{
    Load(id);
    if (TReportFrontEnd *ui = ReportFrontEnd())
        ui->Design(*this);
}

int TRep::AddReport(const QString &title, int groupId)
{
    // InsertWithNewId hands the new Id to the callback, which writes the row with group and title;
    // its result is returned as the new template's Id.
    return AppDatabase().InsertWithNewId(QStringLiteral("report"), [&](int id) {
        AppDatabase().Execute(
            QStringLiteral("insert into report(Id,GrpId,Title)values(:Id,:GroupId,:Title)"),
            {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("GroupId"), groupId), DBParam(QStringLiteral("Title"), title)});
    });
}

void TRep::RenameReport(int id, const QString &title)
{
    AppDatabase().Execute(QStringLiteral("update report set Title=:Title where Id=:Id"),
                          {DBParam(QStringLiteral("Title"), title), DBParam(QStringLiteral("Id"), id)});
}

void TRep::DeleteReport(int id)
{
    AppDatabase().Execute(QStringLiteral("delete from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
}

QString TRep::FileFilter() { return QStringLiteral("报表模板文件 (*.zrt);;所有文件 (*)"); }

bool TRep::DesignerOpen()
{
    // Passing false asks for a file to open; an empty path means the user cancelled, and the
    // report is left untouched.
    const QString path = Prompter().FileName(false, QStringLiteral("打开"), FileFilter(), QString());
    if (path.isEmpty())
        return false;
    // If the file cannot be opened the report stays cleared and true is still returned.
    const int id = m_templateId;
    m_report.Clear();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        m_report = ReportXml::Load(file.readAll());
    m_templateId = id;
    return true;
}

void TRep::DesignerSave()
{
    TDatabase &db = AppDatabase();
    const TxDBParameters blob{DBBlobParam(QStringLiteral("Fr3File"), ReportXml::Save(m_report))};
    const TDBParameters id{DBParam(QStringLiteral("Id"), m_templateId)};
    // An existing row only has its template content replaced; a missing one is inserted with just
    // the content and the Id, so it has no group or title.
    QSqlQuery exists = db.Select(QStringLiteral("select 1 from report where Id=:Id"), id);
    if (exists.next())
        db.Execute(QStringLiteral("update report set Fr3File=:Fr3File where Id=:Id"), id, blob);
    else
        db.Execute(QStringLiteral("insert into report (Fr3File,Id)values(:Fr3File,:Id)"), id, blob);
}

bool TRep::DesignerSaveAs()
{
    QString path = Prompter().FileName(true, QStringLiteral("另存为"), FileFilter(), QString());
    if (path.isEmpty())
        return false;
    // A name without a suffix gets ".zrt", e.g. "plan" becomes "plan.zrt"; "plan.txt" is kept as
    // it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + FileSuffix;
    QFile file(path);
    // QFile::write returns -1 on failure, so both a failed open and a failed write raise the
    // error.
    if (!file.open(QIODevice::WriteOnly) || file.write(ReportXml::Save(m_report)) < 0)
        throw EZoError(QStringLiteral("无法写入文件 %1").arg(path));
    return true;
}

TProjRep::TProjRep()
{
    // The values are copied at construction; later changes to the company or the login are not
    // seen by this report.
    const TCompany &company = CurrentCompany();
    AddVariable(QStringLiteral("u_Company"), company.CompanyName);
    AddVariable(QStringLiteral("u_Tel"), company.Tel);
    AddVariable(QStringLiteral("u_Fax"), company.Fax);
    AddVariable(QStringLiteral("u_Address"), company.Address);
    AddVariable(QStringLiteral("u_Zip"), company.Zip);
    AddVariable(QStringLiteral("u_Operator"), CurrentOperator().LoginId);
}

void TKamoRep::Preview(int id)
{
    // The right is checked before the template is loaded, so a refusal leaves the report's state
    // unchanged.
    Rights::Require(TRight::Print);
    TProjRep::Preview(id);
}

void TKamoRep::Design(int id)
{
    Rights::Require(TRight::PrintDesign);
    TProjRep::Design(id);
}
