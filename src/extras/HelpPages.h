#pragma once
#include <QList>
#include <QString>

// The help pages shipped in the resources (help/*.htm): their titles for the
// contents list and a plain-text search over them.
namespace HelpPages {
struct RPage {
    QString Path;
    QString Title; // the page's <title>, else its file name
};
// Every page of `folder`, the contents page ("index") first, the rest by title.
QList<RPage> List(const QString &folder);
// The pages whose text (markup removed) holds every blank-separated word of
// `query`, case ignored, in the order of List().
QList<RPage> Search(const QString &folder, const QString &query);
// The help folder of the resources.
QString Folder();
} // namespace HelpPages
