#include "app/Operator.h"
#include "app/AppContext.h"
#include "app/PasswordHash.h"
#include "app/Prompter.h"
#include "app/Rights.h"

namespace OperatorRights {

// Each item pairs a right with its label, in the order listed.
QList<TRightItem> AssetRights()
{
    return {{TRight::AssetAdd, QStringLiteral("资产增加权限")},
            {TRight::AssetEdit, QStringLiteral("资产修改权限")},
            {TRight::AssetDelete, QStringLiteral("资产删除权限")},
            {TRight::CatalogEdit, QStringLiteral("资产分类编制")},
            {TRight::DepartmentEdit, QStringLiteral("使用部门编制")},
            {TRight::AccessoryView, QStringLiteral("资产附件查看权限")},
            {TRight::AccessoryAdd, QStringLiteral("资产附件添加权限")},
            {TRight::AccessoryEdit, QStringLiteral("资产附件修改权限")},
            {TRight::AccessoryDelete, QStringLiteral("资产附件删除权限")},
            {TRight::PhotoAdd, QStringLiteral("资产图片添加权限")},
            {TRight::PhotoEdit, QStringLiteral("资产图片修改权限")},
            {TRight::PhotoDelete, QStringLiteral("资产图片删除权限")},
            {TRight::ChangeManage, QStringLiteral("资产变更管理权限")},
            {TRight::ChangeReport, QStringLiteral("资产变更报表查阅权限")},
            {TRight::RepairManage, QStringLiteral("资产维修管理权限")},
            {TRight::RepairReport, QStringLiteral("资产维修报表查阅权限")},
            {TRight::AssetReduce, QStringLiteral("资产减少权限")},
            {TRight::Depreciation, QStringLiteral("固定资产折旧表")},
            {TRight::MonthClose, QStringLiteral("结账")},
            {TRight::MonthReopen, QStringLiteral("反结账")},
            {TRight::Composition, QStringLiteral("固定资产构成分析")},
            {TRight::Options, QStringLiteral("选项设定权限")}};
}

QList<TRightItem> GeneralRights()
{
    return {{TRight::Company, QStringLiteral("公司信息设置")},
            {TRight::Operators, QStringLiteral("操作员及权限管理")},
            {TRight::Print, QStringLiteral("打印")},
            {TRight::PrintDesign, QStringLiteral("打印设计")},
            {TRight::Export, QStringLiteral("数据导出")},
            {TRight::PickColumns, QStringLiteral("列选择")},
            {TRight::SaveColumnStyle, QStringLiteral("列样式保存")},
            {TRight::BackupSettings, QStringLiteral("备份设置")},
            {TRight::ToolsSettings, QStringLiteral("工具菜单设置")}};
}

// {3, 12} gives ",3,,12,"; the commas on both sides let Contains match whole codes only.
QString Format(const QList<int> &codes)
{
    QString text;
    for (int code : codes)
        text += QStringLiteral(",%1,").arg(code);
    return text;
}

// Searching for 1 looks for ",1,", which ",12," does not contain.
bool Contains(const QString &rights, int code) { return rights.contains(QStringLiteral(",%1,").arg(code)); }

} // namespace OperatorRights

// Uses the shared record set and closes it afterwards; the fields are read by position in the
// select list.
void TOperator::Load(const QString &loginId)
{
    TRecordSet &rs = SharedRecordSet();
    rs.Open(QStringLiteral("select LoginId,Password,Name,Contact,Note,Rights from operator where LoginId=:LoginId"),
            {DBParam(QStringLiteral("LoginId"), loginId)});
    TDataSet *ds = rs.DataSet();
    // Zero rows or several rows both reset the operator to empty.
    if (ds->RecordCount() == 1) {
        LoginId = ds->Field(0)->AsString();
        Password = ds->Field(1)->AsString();
        Name = ds->Field(2)->AsString();
        Contact = ds->Field(3)->AsString();
        Note = ds->Field(4)->AsString();
        Rights = ds->Field(5)->AsString();
    } else {
        // A name that does not exist must never leave an earlier operator behind.
        *this = TOperator();
    }
    rs.Close();
}

// An empty LoginId, as left by a failed Load, refuses every password.
bool TOperator::CheckPassword(const QString &password) const { return !LoginId.isEmpty() && PasswordHash::Matches(Password, password); }

// IsSa bypasses the rights string entirely.
bool TOperator::HasRight(TRight right) const { return IsSa() || OperatorRights::Contains(Rights, RightCode(right)); }

void TOperator::RequireSa() const
{
    if (!IsSa())
        throw ERightRefused(QStringLiteral("只有系统用户(sa)才能执行此操作."));
}

void TOperator::SavePassword(const QString &newPassword)
{
    const QString hash = PasswordHash::Hash(newPassword);
    AppDatabase().Execute(QStringLiteral("update operator set Password=:Password where LoginId=:LoginId"),
                          {DBParam(QStringLiteral("Password"), hash), DBParam(QStringLiteral("LoginId"), LoginId)});
    // The cached value is updated only after the database update has run.
    Password = hash;
}

bool TOperator::LogIn(const QString &loginId, const QString &password)
{
    Load(loginId);
    if (!CheckPassword(password))
        return false;
    // A stored value that is not a hash but still matched is rewritten as a hash, so older plain
    // passwords are upgraded at their first login.
    if (!PasswordHash::IsHash(Password))
        SavePassword(password);
    return true;
}

// The sa row is excluded from the query, so the list can neither show nor edit it.
TOperatorSet::TOperatorSet()
{
    UserIdField = AddField(TFieldKind::WideString, QStringLiteral("LoginId"), -1, true, QStringLiteral("登陆名"));
    PasswdField = AddField(TFieldKind::WideString, QStringLiteral("Password"), -1, true, QStringLiteral("密码"));
    NameField = AddField(TFieldKind::WideString, QStringLiteral("Name"), -1, true, QStringLiteral("姓名"));
    ContactField = AddField(TFieldKind::WideString, QStringLiteral("Contact"), -1, true, QStringLiteral("联系方式"));
    NoteField = AddField(TFieldKind::WideString, QStringLiteral("Note"), -1, true, QStringLiteral("备注"));
    RightsField = AddField(TFieldKind::Memo, QStringLiteral("Rights"), -1, true, QStringLiteral("权限"));
    Open(QStringLiteral("select * from operator where LoginId<>'sa'"));
}

// Writes into the current record and posts it, so callers must position the record first with
// Append or Locate; LoginId is not set here.
static void setRow(TOperatorSet &set, const QString &password, const QString &rights, const QString &note, const QString &contact,
                   const QString &name)
{
    set.PasswdField->SetValue(password);
    set.NameField->SetValue(name);
    set.ContactField->SetValue(contact);
    set.NoteField->SetValue(note);
    set.RightsField->SetValue(rights);
    set.DataSet()->Post();
}

void TOperatorSet::AddOperator(const QString &loginId, const QString &password, const QString &rights, const QString &note,
                               const QString &contact, const QString &name)
{
    // The database row and the cached row receive the same hash, so the cache never holds the
    // plain password.
    const QString hash = PasswordHash::Hash(password);
    AppDatabase().Execute(QStringLiteral("insert into operator(LoginId,Password,Name,Contact,Note,Rights)"
                                         "values(:LoginId,:Password,:Name,:Contact,:Note,:Rights)"),
                          {DBParam(QStringLiteral("LoginId"), loginId), DBParam(QStringLiteral("Password"), hash),
                           DBParam(QStringLiteral("Name"), name), DBParam(QStringLiteral("Contact"), contact),
                           DBParam(QStringLiteral("Note"), note), DBParam(QStringLiteral("Rights"), rights)});
    DataSet()->Append();
    UserIdField->SetValue(loginId);
    setRow(*this, hash, rights, note, contact, name);
}

void TOperatorSet::UpdateOperator(const QString &loginId, const QString &password, const QString &rights, const QString &note,
                                  const QString &contact, const QString &name)
{
    TDBParameters params = {DBParam(QStringLiteral("Name"), name), DBParam(QStringLiteral("Contact"), contact),
                            DBParam(QStringLiteral("Note"), note), DBParam(QStringLiteral("Rights"), rights),
                            DBParam(QStringLiteral("LoginId"), loginId)};
    QString sql = QStringLiteral("update operator set Name=:Name,Contact=:Contact,Note=:Note,Rights=:Rights");
    QString hash;
    // An empty password leaves the Password column out of the update, and the cached row keeps its
    // current value.
    if (!password.isEmpty()) {
        hash = PasswordHash::Hash(password);
        sql += QStringLiteral(",Password=:Password");
        params.append(DBParam(QStringLiteral("Password"), hash));
    }
    AppDatabase().Execute(sql + QStringLiteral(" where LoginId=:LoginId"), params);
    // A login id missing from the cache, such as sa, is updated only in the database.
    if (DataSet()->Locate(QStringLiteral("LoginId"), loginId))
        setRow(*this, hash.isEmpty() ? PasswdField->AsString() : hash, rights, note, contact, name);
}

void TOperatorSet::DeleteOperator(const QString &loginId)
{
    // The database row is deleted even when the cache does not hold it.
    AppDatabase().Execute(QStringLiteral("delete from operator where LoginId=:LoginId"), {DBParam(QStringLiteral("LoginId"), loginId)});
    if (DataSet()->Locate(QStringLiteral("LoginId"), loginId))
        DataSet()->Delete();
}

QStringList TOperatorSet::LoginIds() const
{
    QStringList ids;
    // Reads the login id column of each cached row by its field index; sa is never among them.
    for (int r = 0; r < DataSet()->RecordCount(); ++r)
        ids.append(DataSet()->ValueAt(r, UserIdField->Index()).toString());
    return ids;
}

TOperator &CurrentOperator() { return TAppContext::Require().Operator(); }

// The reset operator has an empty LoginId, so CheckPassword fails for it.
void ResetCurrentOperator() { CurrentOperator() = TOperator(); }

void InstallOperatorRights()
{
    // The lambda calls CurrentOperator at each check, so it follows whoever is logged in later,
    // not the operator current at install time.
    Rights::SetChecker([](TRight right) { return CurrentOperator().HasRight(right); });
}
