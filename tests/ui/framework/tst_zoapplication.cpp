#include "app/Paths.h"
#include "reports/ExportFolder.h"
#include "ui/framework/application/ZoApplication.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs inside the program's own application object, made after a data home
// that holds a day-old and a fresh export.
class TestZoApplication : public QObject {
    Q_OBJECT
public:
    TestZoApplication(QString stale, QString fresh) : m_stale(std::move(stale)), m_fresh(std::move(fresh)) {}

private Q_SLOTS:
    void captionsAreNotSuffixed();
    void staleExportsAreClearedAtStart();

private:
    QString m_stale, m_fresh;
};

// Platforms append the display name to every window caption ("登陆 — ...");
// without one the captions stay as the windows set them.
void TestZoApplication::captionsAreNotSuffixed()
{
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

void TestZoApplication::staleExportsAreClearedAtStart()
{
    QVERIFY(!QFile::exists(m_stale));
    QVERIFY(QFile::exists(m_fresh));
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("ZOKAMO_HOME", home.path().toUtf8());
    const QString stale = ExportFolder::NewFile(QStringLiteral("xlsx"));
    const QString fresh = ExportFolder::NewFile(QStringLiteral("xlsx"));
    for (const QString &path : {stale, fresh}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
    }
    QFile old(stale);
    if (!old.open(QIODevice::ReadWrite) || !old.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime))
        return 1;
    old.close();
    TZoApplication app(argc, argv);
    TestZoApplication test(stale, fresh);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zoapplication.moc"
