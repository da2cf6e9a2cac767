/*
 * Loads, stores and runs the entries of the user's Tools menu, kept in the link table. TLink maps
 * one row through named parameters built by values(). Run chooses between the browser, a program
 * and the default application by looking at lpFile. TLinkSet opens every row in Id order, with
 * captions for the setup window.
 */
#include "extras/Link.h"
#include "app/Launcher.h"
#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

bool TLink::Load(int id)
{
    QSqlQuery q =
        AppDatabase().Select(u"select Id,GroupId,Title,lpFile,lpParameters,Note from link where Id=:Id"_s, {DBParam(u"Id"_s, id)});
    // An Id with no row gives false before anything is copied.
    if (!q.next())
        return false;
    TLink loaded;
    loaded.Id = q.value(0).toInt();
    loaded.GroupId = q.value(1).toInt();
    loaded.Title = q.value(2).toString();
    loaded.lpFile = q.value(3).toString();
    loaded.lpParameters = q.value(4).toString();
    loaded.Note = q.value(5).toString();
    // A second row for the same Id also gives false. The fields were filled into a copy, so this
    // object stays as it was.
    if (q.next())
        return false;
    *this = loaded;
    return true;
}

TDBParameters TLink::values() const
{
    // Id is left out, so Insert lets the database assign it; Update appends it for its where
    // clause.
    return {DBParam(u"GroupId"_s, GroupId), DBParam(u"Title"_s, Title), DBParam(u"lpFile"_s, lpFile),
            DBParam(u"lpParameters"_s, lpParameters), DBParam(u"Note"_s, Note)};
}

bool TLink::Insert()
{
    return AppDatabase().ExecSQL(u"insert into link(GroupId,Title,lpFile,lpParameters,Note)"
                                 u"values(:GroupId,:Title,:lpFile,:lpParameters,:Note)"_s,
                                 values()) == 1;
}

bool TLink::Update()
{
    return AppDatabase().ExecSQL(u"update link set GroupId=:GroupId,Title=:Title,lpFile=:lpFile,"
                                 u"lpParameters=:lpParameters,Note=:Note where Id=:Id"_s,
                                 values() << DBParam(u"Id"_s, Id)) == 1;
}

bool TLink::Delete() { return AppDatabase().ExecSQL(u"delete from link where Id=:Id"_s, {DBParam(u"Id"_s, Id)}) == 1; }

QStringList TLink::Arguments() const
{
    if (lpParameters.trimmed() == u"http://"_s)
        return {};
    return QProcess::splitCommand(lpParameters);
}

void TLink::Run() const
{
    if (IsWebLink()) {
        Launcher::OpenAddress(lpParameters);
        return;
    }
    const QFileInfo target(lpFile);
    // Only an existing executable file is started directly, with the split arguments. A folder, a
    // document or a path that does not exist goes to the default application.
    if (target.isFile() && target.isExecutable())
        Launcher::StartProgram(target.absoluteFilePath(), Arguments());
    else
        Launcher::OpenFile(lpFile);
}

TLinkSet::TLinkSet()
{
    // Pointers are kept for the fields used by name; the GroupId field is added without one.
    IdFld = AddField(TFieldKind::Integer, u"Id"_s, -1, true, u"Id"_s);
    AddField(TFieldKind::Integer, u"GroupId"_s, -1, false, u"GroupId"_s);
    TitleFld = AddField(TFieldKind::WideString, u"Title"_s, -1, true, u"标题"_s);
    lpFileFld = AddField(TFieldKind::WideString, u"lpFile"_s, -1, true, u"文件"_s);
    lpParametersFld = AddField(TFieldKind::WideString, u"lpParameters"_s, -1, true, u"参数"_s);
    NoteFld = AddField(TFieldKind::WideString, u"Note"_s, -1, true, u"说明"_s);
    Open(u"select Id,GroupId,Title,lpFile,lpParameters,Note from link order by Id"_s);
}
