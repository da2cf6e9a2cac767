/*
 * Holds the company row: Load fills the fields from the first row of the Company table by Id, and
 * Save writes them back as an update when a row with that Id exists, or as an insert otherwise.
 * Load and Exists both reuse the context's shared record set, so each call replaces what that set
 * held. CurrentCompany answers with the company of the innermost living context and raises an
 * error when there is none.
 */
#include "app/Company.h"
#include "app/AppContext.h"
#include "app/Gbk.h"
#include "data/RecordSet.h"

void TCompany::Load()
{
    TRecordSet &rs = SharedRecordSet();
    rs.Open(QStringLiteral("select * from Company order by Id"));
    *this = TCompany();
    TDataSet *ds = rs.DataSet();
    if (ds->IsEmpty())
        return;
    // Only the first row is read; rows with a higher Id are ignored.
    ds->First();
    auto text = [ds](const char *name) { return ds->FieldByName(QString::fromLatin1(name))->AsString(); };
    Id = ds->FieldByName(QStringLiteral("Id"))->AsInteger();
    CompanyName = text("CompanyName");
    Manager = text("Manager");
    Tel = text("Tel");
    Fax = text("Fax");
    Address = text("Address");
    Zip = text("Zip");
    Profile = text("Profile");
    UseCount = ds->FieldByName(QStringLiteral("UseCount"))->AsInteger();
    Updated = ds->FieldByName(QStringLiteral("Updated"))->AsBoolean();
}

// Counted in GBK bytes, where a Chinese character takes two and an ASCII letter one, so four
// Chinese characters or eight letters are enough.
bool TCompany::IsFilled() const { return Gbk::ByteLength(CompanyName) >= 8; }

bool TCompany::Exists() const
{
    TRecordSet &rs = SharedRecordSet();
    // The company exists only when Open reports exactly one row for its Id.
    return rs.Open(QStringLiteral("select 1 from Company where Id=:Id"), {DBParam(QStringLiteral("Id"), Id)}) == 1;
}

void TCompany::Save()
{
    const TDBParameters params = {DBParam(QStringLiteral("CompanyName"), CompanyName),
                                  DBParam(QStringLiteral("Manager"), Manager),
                                  DBParam(QStringLiteral("Tel"), Tel),
                                  DBParam(QStringLiteral("Fax"), Fax),
                                  DBParam(QStringLiteral("Address"), Address),
                                  DBParam(QStringLiteral("Zip"), Zip),
                                  DBParam(QStringLiteral("Profile"), Profile),
                                  DBParam(QStringLiteral("Updated"), Updated),
                                  DBParam(QStringLiteral("Id"), Id)};
    if (Exists())
        AppDatabase().Execute(QStringLiteral("update Company set CompanyName=:CompanyName,Manager=:Manager,Tel=:Tel,Fax=:Fax,"
                                             "Address=:Address,Zip=:Zip,Profile=:Profile,Updated=:Updated where Id=:Id"),
                              params);
    else
        AppDatabase().Execute(QStringLiteral("insert into Company (Id,CompanyName,Manager,Tel,Fax,Address,Zip,Profile,Updated) "
                                             "values (:Id,:CompanyName,:Manager,:Tel,:Fax,:Address,:Zip,:Profile,:Updated)"),
                              params);
}

TCompany &CurrentCompany() { return TAppContext::Require().Company(); }

// Clears the object in memory only; the stored row is not touched.
void ResetCurrentCompany() { CurrentCompany() = TCompany(); }
