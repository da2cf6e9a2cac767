#include "app/Startup.h"
#include "app/Company.h"
#include "app/Configer.h"
#include "app/CustomLabels.h"
#include "app/Paths.h"
#include "data/LedgerFile.h"
#include "data/Schema.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace ZoStartup {

void LoadQtTranslations()
{
    // Qt's own texts (file dialogs, standard buttons, driver messages) in
    // Chinese, from the translations Qt was installed with.
    auto *app = QCoreApplication::instance();
    if (!app)
        return;
    auto *qt = new QTranslator(app);
    if (qt->load(QLocale(QLocale::Chinese, QLocale::China), u"qt"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

void InitProcess()
{
    // Numbers and dates are shown the same way whatever the desktop's locale is.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    LoadQtTranslations();
    // Without TZ the C library re-reads /etc/localtime on every local-time
    // conversion; naming the same file once makes date columns cheap to load.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

void EnsureDefaultDatabase(const TConfiger &configer)
{
    if (!configer.UsesDefaultDatabase())
        return;
    const QString path = ZoPaths::DefaultDatabase();
    // A missing ledger with copies of an interrupted restore beside it is not
    // made anew: opening it then says where the ledger went.
    if (!QFileInfo::exists(path) && LedgerFile::RestoreLeftovers(path).isEmpty())
        ZoSchema::CreateDatabaseFile(path);
}

void LoadStartupSettings()
{
    CustomLabels::Load();
    CurrentCompany().Load();
}

} // namespace ZoStartup
