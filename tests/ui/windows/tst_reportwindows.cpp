/*
 * Tests the report designer, the print menu, the report manager and the preview against a fresh
 * test ledger, mostly filled with demo assets. A record set is registered under the name d before
 * template 1 is loaded, so the template's [d.…] fields have data. Designer edits go through its
 * undo stack, and saving writes the layout back to the report table, where it is compared with the
 * designer's model. Help requests are caught by replacing the launcher's opener, which is reset at
 * the end.
 */
#include "ZkTest.h"
#include "app/Launcher.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "ledger/DemoLedger.h"
#include "reportengine/ReportXml.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "ui/reportdesigner/ReportCanvas.h"
#include "ui/reportdesigner/ReportDesigner.h"
#include "ui/reportdesigner/ReportPreview.h"
#include "ui/windows/analysis/RepDesigner.h"
#include "ui/windows/analysis/Reporter.h"
#include <QAction>
#include <QCursor>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUndoStack>

class TstReportWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void testDesignerEditsUndoAndSave()
    {
        ZkTest::TLedger ledger;
        // Thirty demo assets give the master-data band rows to show.
        DemoLedger::Fill(30);
        TRecordSet d;
        d.Open(QStringLiteral("select a.*, c.Name as CataName from assets a left join catalog c on c.Id=a.CataId order by a.Code"));
        TProjRep rep;
        rep.AddDataSet(QStringLiteral("d"), d.DataSet());
        rep.Load(1);
        TReportDesigner designer(rep);
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        const QString shots = qEnvironmentVariable("ZK_SHOTS");
        if (!shots.isEmpty())
            designer.grab().save(shots + QStringLiteral("/designer.png"));

        int band = 0;
        // Finds the index of the first master-data band in template 1.
        while (designer.Report().Bands[band].Kind != TRptBandKind::MasterData)
            ++band;
        const int before = int(designer.Report().Bands[band].Items.size());
        // The new text at 10,1 ends up last in the band and is selected, which the key presses
        // below rely on.
        designer.AddFieldText(band, 10, 1, QStringLiteral("[d.Factory]"));
        QCOMPARE(designer.Report().Bands[band].Items.size(), before + 1);
        TReportCanvas *canvas = designer.Canvas();
        canvas->setFocus();
        // Right moves the selection one unit and Shift+Down grows it one, so X goes 10 → 11 and H
        // goes 6 → 7, as checked here and after the undos.
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
        const TRptItem moved = designer.Report().Bands[band].Items.last();
        QCOMPARE(moved.X, 11.0);
        QCOMPARE(moved.H, 7.0);
        QCOMPARE(moved.Text, QStringLiteral("[d.Factory]"));
        // Copy then paste adds a second item, leaving three undoable steps: move, resize and
        // paste.
        designer.CopySelection();
        designer.Paste();
        QCOMPARE(designer.Report().Bands[band].Items.size(), before + 2);
        designer.UndoStack()->undo(); // paste
        designer.UndoStack()->undo(); // resize
        QCOMPARE(designer.Report().Bands[band].Items.last().H, 6.0);
        // Undoing through actUndo checks that the action is wired to the same stack.
        designer.findChild<QAction *>(QStringLiteral("actUndo"))->trigger(); // move
        QCOMPARE(designer.Report().Bands[band].Items.last().X, 10.0);
        // Redo reapplies only the move, so the saved layout has X 11 and H 6.
        designer.UndoStack()->redo();

        designer.findChild<QAction *>(QStringLiteral("actSave"))->trigger();
        QSqlQuery q = AppDatabase().Select(QStringLiteral("select Fr3File from report where Id=1"));
        QVERIFY(q.next());
        // The stored XML, loaded back, must equal the designer's in-memory report.
        QVERIFY(ReportXml::Load(q.value(0).toByteArray()) == designer.Report());
    }

    void testEmptyTemplateOpensAsNewReport()
    {
        ZkTest::TLedger ledger;
        TProjRep rep;
        rep.Load(TRep::AddReport(QStringLiteral("空"), 1));
        TReportDesigner designer(rep);
        // An empty template opens as a new report with bands, so band 2 exists to receive the
        // barcode.
        QVERIFY(!designer.Report().IsEmpty());
        designer.AddItem(TRptItemKind::Barcode);
        QCOMPARE(designer.Report().Bands[2].Items.first().Kind, TRptItemKind::Barcode);
    }

    void testPrintMenuWithoutDesignRight()
    {
        ZkTest::TLedger ledger;
        TProjRep rep;
        TPrintMenu menu;
        menu.SetCanDesign(false);
        menu.SetGroupId(1);
        menu.SetReper(&rep);
        TReporterFrm frm(menu);
        // Without the design right, all four editing actions are disabled.
        for (const char *name : {"btnNew", "btnDelete", "btnRename", "btnDesign"})
            QVERIFY(!frm.findChild<QAction *>(QString::fromLatin1(name))->isEnabled());
        auto *list = frm.findChild<QListWidget *>(QStringLiteral("lstReports"));
        // Group 1 holds two reports, and the first is preselected.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentRow(), 0);
        frm.show();
        QTest::mouseClick(frm.findChild<QPushButton *>(QStringLiteral("btnPreview")), Qt::LeftButton);
        QVERIFY(!frm.isVisible()); // previewed, the menu closed
    }

    void testReportWindowsOnBaseForms()
    {
        ZkTest::TLedger ledger;
        QStringList opened;
        // Records paths instead of opening them, and returning true reports success.
        Launcher::SetOpener([&](const QString &path) {
            opened.append(path);
            return true;
        });
        TRepDesignerFrm manager;
        manager.SetGroupId(1);
        QCOMPARE(manager.findChild<QListWidget *>(QStringLiteral("lstReports"))->count(), 2);
        const QString shots = qEnvironmentVariable("ZK_SHOTS");
        if (!shots.isEmpty())
            manager.grab().save(shots + QStringLiteral("/repdesigner.png"));
        QTest::mouseClick(manager.HelpBtn1, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.last().contains(QStringLiteral("/help/")));

        // The print menu puts itself by the pointer after the base form's placement, and F1 is the base form's help.
        TPrintMenu menu;
        menu.SetGroupId(1);
        menu.SetReper(&manager.Rep());
        TReporterFrm frm(menu);
        // The expected position is recomputed with the same PrintMenuPosition helper from the
        // screen, the frame size and the pointer.
        QCursor::setPos(QPoint(400, 300));
        frm.show();
        frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        const QScreen *screen = QGuiApplication::primaryScreen();
        QCOMPARE(frm.pos(), PrintMenuPosition(screen->geometry(), frm.frameGeometry().size(), QCursor::pos()));
        if (!shots.isEmpty())
            frm.grab().save(shots + QStringLiteral("/reporter.png"));
        // F1 goes through the same opener and adds a second path.
        QTest::keyClick(&frm, Qt::Key_F1);
        QCOMPARE(opened.size(), 2);
        QTest::keyClick(&frm, Qt::Key_Escape);
        QVERIFY(!frm.isVisible());
        // The opener captures opened by reference, so it is cleared before that list goes out of
        // scope.
        Launcher::SetOpener({});
    }

    void testPreviewPagesAndExports()
    {
        ZkTest::TLedger ledger;
        DemoLedger::Fill(40);
        TRecordSet d;
        d.Open(QStringLiteral("select * from assets order by Code"));
        TProjRep rep;
        rep.AddDataSet(QStringLiteral("d"), d.DataSet());
        rep.Load(1);
        TReportPreview preview(rep.Prepare());
        QTest::keyClick(&preview, Qt::Key_Escape);
        preview.findChild<QAction *>(QStringLiteral("actLast"))->trigger();
        // The last page index is PageCount − 1; the report is prepared a second time only to count
        // its pages.
        QCOMPARE(preview.PageIndex(), rep.Prepare().PageCount() - 1);
        QTemporaryDir dir;
        // The scripted name answers the save dialog the PDF action asks for.
        ledger.Prompter().FileNames = {dir.filePath(QStringLiteral("a.pdf"))};
        preview.findChild<QAction *>(QStringLiteral("actPdf"))->trigger();
        // A file of more than 1000 bytes is taken as written pages.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("a.pdf"))).size() > 1000);
        QVERIFY(preview.ExportXlsx(dir.filePath(QStringLiteral("a.xlsx"))));
    }
};

QTEST_MAIN(TstReportWindows)
#include "tst_reportwindows.moc"
