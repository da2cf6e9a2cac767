/*
 * Helpers for the window tests. Seed fills the class and department trees and five assets through
 * LedgerFixture. The other helpers drive widgets the way a user does: typing key by key, clicking
 * named buttons, acting on the next modal dialog from a polling timer, and saving pictures on
 * request.
 */
#include "LedgerUi.h"
#include "data/DataSet.h"
#include "data/RecordSet.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace LedgerUi {

void Seed()
{
    using LedgerFixture::Node;
    Node(u"catalog"_s, 1, u"01"_s, u"办公设备"_s);
    Node(u"catalog"_s, 2, u"0100"_s, u"电脑"_s);
    Node(u"catalog"_s, 3, u"0101"_s, u"打印机"_s);
    Node(u"catalog"_s, 4, u"02"_s, u"车辆"_s);
    Node(u"department"_s, 1, u"01"_s, u"财务部"_s);
    Node(u"department"_s, 2, u"0100"_s, u"出纳组"_s);
    Node(u"department"_s, 3, u"02"_s, u"行政部"_s);
    struct Row {
        const char *code;
        int cataId;
        bool disposed;
        const char *useState;
    };
    const Row rows[] = {{"A001", 2, false, "在用"},
                        {"A002", 3, true, "在用"},
                        {"A003", 4, false, "闲置"},
                        {"A004", 4, true, "在用"},
                        {"A005", 1, false, "在用"}};
    int n = 0;
    for (const Row &r : rows) {
        // ++n makes n the 1-based row number, so the origins run from 100 to 500, and n picks the
        // department and model below.
        RAsset a = LedgerFixture::Asset(QString::fromLatin1(r.code), 1, QDate(2020, 1, 1), 5, 100.0 * ++n, 0);
        a.CataId = r.cataId;
        a.UseState = QString::fromUtf8(r.useState);
        // Only A001 goes to department 2 (出纳组); all the others go to department 3 (行政部).
        a.UseDeptId = n == 1 ? 2 : 3;
        if (n == 5)
            a.PartNo = u"HP LaserJet"_s;
        // The Id returned by the save is written back into the record before the record is passed
        // to SaveReduce.
        a.Id = LedgerFixture::Save(a);
        if (r.disposed) {
            a.ReduceDate = QDateTime(QDate(2024, 6, 30), QTime(0, 0));
            TAssetsSet::SaveReduce(std::as_const(a));
        }
    }
}

QStringList Codes(const TDataSet *ds)
{
    QStringList codes;
    const int col = ds->FieldByName(u"Code"_s)->Index();
    for (int r = 0; r < ds->RecordCount(); ++r)
        codes.append(ds->ValueAt(r, col).toString());
    return codes;
}

void TypeText(QWidget *w, const QString &text)
{
    // Each character goes as its own key event with Key_unknown and the character as text, so
    // characters that have no key code still arrive as typed text.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void WhenModal(const char *className, std::function<void(QWidget *)> step)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    // Polls every 20 ms until the active modal widget inherits className. The timer stops and
    // deletes itself before step runs, so step runs only once; until a match appears, polling goes
    // on.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step, className] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->inherits(className)) {
            timer->stop();
            timer->deleteLater();
            step(w);
        }
    });
    timer->start();
}

void Shot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZK_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w->grab().save(QDir(folder).filePath(name + u".png"_s));
}

void PressButton(QWidget *window, const char *name)
{
    auto *b = window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    // A failing QVERIFY2 returns only from this helper, and the calling test carries on past it.
    QVERIFY2(b && b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

void TypeInto(QWidget *window, const char *name, const QString &text)
{
    QWidget *w = window->findChild<QWidget *>(QString::fromLatin1(name));
    QVERIFY2(w, name);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        w = combo->lineEdit();
    w->setFocus();
    // Select all, then delete, so the typed text replaces what the box held.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    TypeText(w, text);
}

} // namespace LedgerUi
