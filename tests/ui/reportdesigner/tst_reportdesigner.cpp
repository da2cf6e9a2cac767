/*
 * Drives the report designer through its real widgets, as a user would, and checks the results. A
 * fixture fills a demo ledger, opens the asset rows as data set d, creates and loads a report, and
 * shows a designer over it. Its helpers click, drag, drop fields from the data tree, type into the
 * property table and pick formats. The tests then compare the designer's model, its undo stack,
 * the template stored in the database, and what the report engine renders or prints to PDF. A few
 * tests run band, align and distribute commands with no window. Modal dialogs are answered by a
 * polling timer that must be started before the click that opens them, and file choices and
 * questions come from a scripted prompter.
 */
#include "ZkTest.h"
#include "data/Database.h"
#include "data/Field.h"
#include "data/Money.h"
#include "data/RecordSet.h"
#include "ledger/DemoLedger.h"
#include "reportengine/ReportEngine.h"
#include "reportengine/ReportPainter.h"
#include "reportengine/ReportXml.h"
#include "reports/Rep.h"
#include "ui/framework/forms/AFrm.h"
#include "ui/reportdesigner/ReportCanvas.h"
#include "ui/reportdesigner/ReportDesigner.h"
#include "ui/reportdesigner/ReportPreview.h"
#include "ui/reportdesigner/ReportPropertyTable.h"
#include "ui/reportdesigner/ReportRuler.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <algorithm>
#include <array>

namespace {
// A designer over the assets of a demonstration ledger, shown and ready for the mouse.
struct TDesignerFixture {
    // Declared first, so it is constructed before, and destroyed after, the record set, report and
    // designer declared below it.
    ZkTest::TLedger Ledger;
    // Opened in the constructor over every asset row in the chosen order and registered with the
    // report as data set d, which is why field expressions read [d.Code], [d.Name] and so on.
    TRecordSet Assets;
    TProjRep Rep;
    // Holds the value TRep::AddReport returns; tests use it to reload the stored template and to
    // read the report table's Fr3File column for this report.
    int Id = 0;
    // Held by pointer so tests can close it and show it again. Members are destroyed in reverse
    // order of declaration, so it goes before Rep, the object it was built over.
    std::unique_ptr<TReportDesigner> Designer;
    // Non-owning pointer into the designer's widget tree, taken once after the designer is shown
    // and valid while Designer lives.
    TReportCanvas *Canvas = nullptr;

    // assets is the row count handed to DemoLedger::Fill. order is appended verbatim after "order
    // by", so it may list several columns, as "UseDeptId, Code" does. The data set is registered
    // before Rep.Load and before the designer is built over Rep.
    explicit TDesignerFixture(int assets = 12, const QString &order = QStringLiteral("Code"))
    {
        DemoLedger::Fill(assets);
        Assets.Open(QStringLiteral("select * from assets order by ") + order);
        Rep.AddDataSet(QStringLiteral("d"), Assets.DataSet());
        Id = TRep::AddReport(QStringLiteral("清单"), 1);
        Rep.Load(Id);
        Designer = std::make_unique<TReportDesigner>(Rep);
        // Showing the window here is not enough for input: each test still waits for it to be
        // exposed before it sends mouse events.
        Designer->show();
        Canvas = Designer->Canvas();
    }
    // Read through the designer on each call, so it reflects every edit made so far.
    const TRptReport &Report() const { return Designer->Report(); }
    // Returns the index of the first band of the given kind, or -1 when there is none. Adding or
    // removing bands shifts indexes, so a test looks a band up again after such a step, as the
    // end-to-end test does for master.
    int Band(TRptBandKind kind) const
    {
        for (int b = 0; b < Report().Bands.size(); ++b)
            if (Report().Bands[b].Kind == kind)
                return b;
        return -1;
    }
    // Precondition: the designer owns a QAction with this object name. The action is triggered
    // directly rather than reached through a menu or a shortcut.
    void Trigger(const char *action) const { Designer->findChild<QAction *>(QString::fromLatin1(action))->trigger(); }
    // Converts a point given in millimetres relative to the band's top-left into canvas pixels and
    // rounds it. A small negative y lands on the band's caption, which is what PickBand relies on.
    QPoint At(int band, double x, double y) const { return Canvas->BandPoint(band, x, y).toPoint(); }
    void Click(int band, double x, double y, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::mouseClick(Canvas, Qt::LeftButton, modifiers, At(band, x, y));
    }
    // Passes through the midpoint before the target, so the canvas sees two moves between press
    // and release rather than a jump.
    void Drag(const QPoint &from, const QPoint &to) const
    {
        QTest::mousePress(Canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(Canvas, (from + to) / 2);
        QTest::mouseMove(Canvas, to);
        QTest::mouseRelease(Canvas, Qt::LeftButton, {}, to);
    }
    // Drags a field of the data tree onto the canvas, as the mouse does: the tree's own drag data, dropped on a band.
    void DropField(const QString &field, int band, double x, double y = 0.5) const
    {
        auto *tree = Designer->findChild<QTreeWidget *>(QStringLiteral("tvData"));
        const QString expression = QStringLiteral("[d.%1]").arg(field);
        QTreeWidgetItem *found = nullptr;
        // Keeps the last tree item whose user data equals the expression. For field Code that
        // expression is [d.Code].
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == expression)
                found = *it;
        // In a void helper, QVERIFY2 returns from the helper only, but the failure is still
        // recorded against the running test.
        QVERIFY2(found, qPrintable(expression));
        // The tree model's own mimeData supplies exactly the format a real drag from the tree
        // carries. The unique_ptr owns it because no QDrag takes it over.
        std::unique_ptr<QMimeData> mime(tree->model()->mimeData({tree->indexFromItem(found)}));
        const QPoint at = At(band, x, y);
        // Enter, move and drop go in that order. The move must be accepted, as checked below, for
        // the drop that follows to stand for a real drag.
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(Canvas, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(Canvas, &move);
        QVERIFY(move.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(Canvas, &drop);
    }
    // Types `text` into the property table's row `property` of the selection, as a user edits a cell.
    void TypeProperty(const QString &property, const QString &text) const
    {
        auto *table = Designer->findChild<QTableWidget *>(QStringLiteral("tblProps"));
        int row = 0;
        // Finds the row whose first-column user data holds the property key; the value to edit
        // sits in column 1 of that row.
        while (row < table->rowCount() && table->item(row, 0)->data(Qt::UserRole).toString() != property)
            ++row;
        QVERIFY2(row < table->rowCount(), qPrintable(property));
        // Scrolls first so that visualItemRect gives a rectangle inside the viewport and the
        // clicks land on the cell.
        table->scrollToItem(table->item(row, 1));
        Designer->activateWindow(); // a dialog that closed may have taken the activation with it
        QVERIFY(QTest::qWaitForWindowActive(Designer.get()));
        const QRect cell = table->visualItemRect(table->item(row, 1));
        // The single click makes the cell current and the double click opens its editor. The new
        // editor then holds focus, which is how it is found next.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QWidget *editor = QApplication::focusWidget();
        // A focus widget other than the table proves that an editor actually opened.
        QVERIFY(editor && editor != table);
        // Ctrl+A selects the old value so that the committed text replaces it instead of being
        // inserted into it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        // Chinese arrives from the input method as one committed string.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
        // The stack index is taken before Return, so the wait below sees exactly the one command
        // the edit adds.
        const int edits = Designer->UndoStack()->index();
        QTest::keyClick(editor, Qt::Key_Return);
        // The table commits, then the designer applies the edit as its own undoable command.
        QTRY_COMPARE(Designer->UndoStack()->index(), edits + 1);
    }
    // Returns a reference into the live model. Tests that need an item's old value across an edit
    // copy it first, as the copies named code and moving do.
    const TRptItem &Item(int band, int item) const { return Report().Bands[band].Items[item]; }
    // Picks band `band` by a click on its caption.
    void PickBand(int band) const { Click(band, 150, -2); }
    // A control of the designer; an editor of the property pane is scrolled into view first.
    template <class W>
    W *Child(const char *name) const
    {
        W *w = Designer->findChild<W *>(QString::fromLatin1(name));
        // A missing widget only logs a warning, and null is returned to the caller.
        if (!w)
            qWarning("no %s", name);
        auto *table = Designer->findChild<QTableWidget *>(QStringLiteral("tblProps"));
        // Scrolls to the property-table row whose value cell holds this widget, so a mouse click
        // on it hits something visible. A widget outside the table is returned unchanged.
        for (int row = 0; w && row < table->rowCount(); ++row)
            if (table->cellWidget(row, 1) == w)
                table->scrollToItem(table->item(row, 0));
        return w;
    }
    // Picks a display format from the picker's list with the keyboard.
    void PickFormat(const QString &format) const
    {
        auto *picker = Child<QComboBox>("cmbFormat");
        const int edits = Designer->UndoStack()->index();
        picker->setFocus();
        // Each Down key moves the picker one entry, starting from its current one. The format has
        // to be among the picker's item data for the loop to stop.
        while (picker->itemData(picker->currentIndex()).toString() != format)
            QTest::keyClick(picker, Qt::Key_Down);
        // Waits, with QTRY's timeout, until the stack index is one past where it stood before the
        // keys were pressed.
        QTRY_COMPARE(Designer->UndoStack()->index(), edits + 1);
    }
    // QUndoStack::count includes commands that were undone but not yet discarded, unlike the index
    // that TypeProperty and PickFormat compare.
    int Edits() const { return Designer->UndoStack()->count(); }
};

// Types text as the input method delivers it (Chinese arrives as one committed string).
void commitText(QWidget *w, const QString &text)
{
    // The event carries only a commit string, with no preedit. keyClicks is used for Latin text
    // elsewhere, while Chinese text goes through this event.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
}

// Saves a picture of `w` when ZK_SHOTS names a folder.
void shot(QWidget *w, const QString &name)
{
    // When ZK_SHOTS is unset or empty, nothing is written, so an ordinary test run leaves no files
    // behind.
    const QString folder = qEnvironmentVariable("ZK_SHOTS");
    if (!folder.isEmpty())
        w->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Texts of a rendered document, every page.
QStringList renderedTexts(const TRptDocument &doc)
{
    QStringList texts;
    for (const TRptDocPage &page : doc.Pages)
        for (const TRptShape &s : page.Shapes)
            if (s.ShapeKind == TRptShape::Text)
                texts.append(s.Lines.join(u' '));
    return texts;
}

// Answers Yes/No/Cancel questions from a script and records them.
class TThreeWayPrompter : public ZkTest::TScriptedPrompter {
public:
    // Scripted answers are consumed front first, one per question.
    QList<Answer> ThreeWay;
    Answer YesNoCancel(Icon icon, const QString &text) override
    {
        Messages.append({icon, text});
        // Once the script runs out, every further question gets Cancel, which keeps the designer
        // open.
        return ThreeWay.isEmpty() ? Answer::Cancel : ThreeWay.takeFirst();
    }
};

// Runs `act` on the modal dialog named `name` as soon as it shows (the code that opened it waits in exec()).
void onDialog(const QString &name, std::function<void(QDialog *)> act)
{
    // The timer has no parent; it deletes itself through deleteLater once it has found its dialog.
    // It polls every 10 ms because the code that opens the dialog blocks in exec(), and the dialog
    // exists only after that.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Ticks while no modal widget is up, or while a different one is, do nothing and wait for
        // the next tick.
        if (!dialog || dialog->objectName() != name)
            return;
        // Stopped before act runs, so act runs once even if closing the dialog takes more than one
        // event loop pass.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

// Clicks the dialog's OK button with the mouse.
void clickOk(QDialog *dialog)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("确定") || b->text().remove(u'&') == QStringLiteral("OK")) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    // When no button matches, the dialog is accepted directly, without a mouse click.
    dialog->accept();
}

// Casts the installed global prompter. This stays valid while testClosingWithUnsavedEditsAsks
// swaps in TThreeWayPrompter, since that class derives from TScriptedPrompter.
ZkTest::TScriptedPrompter &scripted() { return static_cast<ZkTest::TScriptedPrompter &>(Prompter()); }

// Dark pixels of a grabbed widget inside `area`.
int darkPixels(const QImage &image, const QRect &area)
{
    // A pixel counts as dark when its grey level is below 100 of 255. QRect::bottom and right are
    // inclusive, so the loops cover exactly the rectangle's pixels.
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

bool storedHasSummary(int id)
{
    // Loads a fresh TProjRep by id, so the answer reflects what is stored rather than the
    // designer's unsaved model.
    TProjRep stored;
    stored.Load(id);
    const auto &bands = stored.Report().Bands;
    return std::any_of(bands.begin(), bands.end(), [](const TRptBand &b) { return b.Kind == TRptBandKind::Summary; });
}
} // namespace

class TstReportDesigner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Builds a list report with designer controls only: field drops, a column title, a formatted
    // sum and a caption. It then saves the report and checks both the stored XML and the rendered
    // texts.
    void testBuildListReportWithDesignerOnly()
    {
        TDesignerFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.Designer.get()));
        // The summary band is added first, so header, master and summary all exist before the
        // index checks.
        f.Trigger("actBandSummary");
        const int header = f.Band(TRptBandKind::DataHeader), master = f.Band(TRptBandKind::MasterData),
                  summary = f.Band(TRptBandKind::Summary);
        QVERIFY(header >= 0 && master >= 0 && summary > master);

        // Drops at 0, 35 and 70 mm along the master band make three columns. The second item keeps
        // the exact x it was dropped at.
        f.DropField(QStringLiteral("Code"), master, 0);
        f.DropField(QStringLiteral("Name"), master, 35);
        f.DropField(QStringLiteral("OriginValue"), master, 70);
        QCOMPARE(f.Report().Bands[master].Items.size(), 3);
        QCOMPARE(f.Item(master, 1).Text, QStringLiteral("[d.Name]"));
        QCOMPARE(f.Item(master, 1).X, 35.0);

        // A column title: pick the header band by its caption, add a text, type its content.
        f.Click(header, 50, -2);
        f.Trigger("actItemText");
        f.TypeProperty(QStringLiteral("Text"), QStringLiteral("资产编码"));
        QCOMPARE(f.Item(header, 0).Text, QStringLiteral("资产编码"));

        // The total: a field dropped on the summary band, turned into its sum and formatted.
        f.DropField(QStringLiteral("OriginValue"), summary, 70);
        // actSum wraps the selected field's expression, turning [d.OriginValue] into
        // [Sum(d.OriginValue)].
        f.Trigger("actSum");
        QCOMPARE(f.Item(summary, 0).Text, QStringLiteral("[Sum(d.OriginValue)]"));
        // The ",0.00" format groups thousands and keeps two decimals; testFormatPickerExamples
        // shows it printing 1234.5 as 1,234.50.
        f.PickFormat(QStringLiteral(",0.00"));
        // A click on the summary caption picks that band, so the caption text is added there and
        // not next to the total.
        f.Click(summary, 5, -2);
        f.Trigger("actItemText");
        f.TypeProperty(QStringLiteral("Text"), QStringLiteral("合计"));
        f.Trigger("actSave");
        shot(f.Designer.get(), QStringLiteral("designer-built"));

        // Reads the raw Fr3File column and parses it with ReportXml, so the check is against what
        // was saved, not the model in memory.
        QSqlQuery q = AppDatabase().Select(QStringLiteral("select Fr3File from report where Id=%1").arg(f.Id));
        QVERIFY(q.next());
        const TRptReport stored = ReportXml::Load(q.value(0).toByteArray());
        QVERIFY(stored == f.Report());
        const QStringList texts = renderedTexts(ReportEngine::Render(stored, f.Rep.Sources()));
        QSqlQuery first = AppDatabase().Select(QStringLiteral("select Code, Name from assets order by Code limit 1"));
        QVERIFY(first.next());
        QVERIFY(texts.contains(first.value(0).toString()));
        QVERIFY(texts.contains(first.value(1).toString()));
        QVERIFY(texts.contains(QStringLiteral("资产编码")));
        QVERIFY(texts.contains(QStringLiteral("合计")));
        QSqlQuery sum = AppDatabase().Select(QStringLiteral("select sum(OriginValue) from assets"));
        QVERIFY(sum.next() && sum.value(0).toDouble() > 0);
        // The expected total, with two decimals and no grouping.
        const QString total = QString::number(sum.value(0).toDouble(), 'f', 2);
        // Each text is taken by value, so remove does not change the list. The text must contain a
        // comma: for a sum of 12345.6 the text 12,345.60 loses its comma and equals 12345.60.
        QVERIFY2(std::any_of(texts.begin(), texts.end(), [&](QString t) { return t.contains(u',') && t.remove(u',') == total; }),
                 qPrintable(total + u' ' + texts.join(u'/')));
    }

    // Each row gives a band kind to add, the band the user works on, and the index the new band
    // must land at in the six-band template described below.
    void testNewBandsGoWhereTheyPrint_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("near"); // the band the user works on, -1 none
        QTest::addColumn<int>("at");
        // The template: 0 title, 1 column titles, 2 master, 3 detail, 4 summary, 5 page footer.
        QTest::newRow("data band before the summary") << "MasterData" << -1 << 4;
        // With the master (index 2) chosen, the new detail goes to 3, and the old detail moves
        // down to 4.
        QTest::newRow("detail right under its master") << "DetailData" << 2 << 3;
        QTest::newRow("column titles above the chosen detail") << "DataHeader" << 3 << 3;
        QTest::newRow("column titles above the first data band") << "DataHeader" << -1 << 2;
        QTest::newRow("group header above its data band") << "GroupHeader" << 2 << 2;
        // The footer goes after the master and its detail band (2 and 3), at index 4, ahead of the
        // summary.
        QTest::newRow("group footer under the data and its detail") << "GroupFooter" << 2 << 4;
        QTest::newRow("summary before the page footer") << "Summary" << -1 << 5;
        QTest::newRow("a second title after the first") << "ReportTitle" << -1 << 1;
        QTest::newRow("page header after the title") << "PageHeader" << -1 << 1;
        // Even with the title chosen, an overlay is appended after all six template bands, at
        // index 6.
        QTest::newRow("overlay last") << "Overlay" << 0 << 6;
    }

    void testNewBandsGoWhereTheyPrint()
    {
        QFETCH(QString, kind);
        QFETCH(int, near);
        QFETCH(int, at);
        TRptReport report;
        for (TRptBandKind k : {TRptBandKind::ReportTitle, TRptBandKind::DataHeader, TRptBandKind::MasterData, TRptBandKind::DetailData,
                               TRptBandKind::Summary, TRptBandKind::PageFooter}) {
            TRptBand b;
            b.Kind = k;
            b.Name = BandKindName(k);
            report.Bands.append(b);
        }
        const TRptReport before = report;
        // The callback writes the command's result back into report, the way the designer would
        // apply it to its model.
        TAddBandCommand command(report, BandKindFromName(kind), near, [&report](const TRptReport &r) { report = r; });
        // redo is called directly, with no undo stack, since only the insertion point is under
        // test.
        command.redo();
        QCOMPARE(command.At(), at);
        QCOMPARE(BandKindName(report.Bands[at].Kind), kind);
        // Removing the new band must give back the template exactly, which proves no other band
        // moved or changed.
        report.Bands.removeAt(at);
        QVERIFY(report == before);
    }

    // Two assets give two master rows. The detail's column titles must print above each row's
    // details, and the master's titles once.
    void testColumnTitlesOfDetailBandHeadItsRows()
    {
        // The two demo rows are what make the expected count of detail titles 2.
        TDesignerFixture f(2);
        QVERIFY(QTest::qWaitForWindowExposed(f.Designer.get()));
        const int master = f.Band(TRptBandKind::MasterData);
        f.PickBand(master);
        f.Trigger("actBandDetailData");
        const int detail = f.Band(TRptBandKind::DetailData);
        QCOMPARE(detail, master + 1);
        // The data header is inserted at the detail's index, so the detail moves down one, as the
        // next two checks confirm.
        f.Trigger("actBandDataHeader"); // the new detail band is the one picked
        QCOMPARE(f.Band(TRptBandKind::DetailData), detail + 1);
        QCOMPARE(f.Report().Bands[detail].Kind, TRptBandKind::DataHeader);
        // The new data header is the picked band, so the text added here becomes the detail's
        // column title.
        f.Trigger("actItemText");
        f.TypeProperty(QStringLiteral("Text"), QStringLiteral("明细标题"));
        // Code is dropped on the detail band, which now sits at detail + 1.
        f.DropField(QStringLiteral("Code"), detail + 1, 0);
        f.PickBand(f.Band(TRptBandKind::DataHeader));
        f.Trigger("actItemText");
        f.TypeProperty(QStringLiteral("Text"), QStringLiteral("主表标题"));
        const QStringList texts = renderedTexts(ReportEngine::Render(f.Report(), f.Rep.Sources()));
        // Above each master row's details, once; the master's own titles once at the top.
        QCOMPARE(texts.count(QStringLiteral("明细标题")), 2);
        QCOMPARE(texts.count(QStringLiteral("主表标题")), 1);
        QVERIFY(texts.indexOf(QStringLiteral("主表标题")) < texts.indexOf(QStringLiteral("明细标题")));
    }

    // Checks that a multi-item drag is clamped to the band's edges while keeping the items'
    // spacing, and that dropping an item on another band moves it there.
    void testDraggedItemsStayInBands()
    {
        TDesignerFixture f(1);
        QVERIFY(QTest::qWaitForWindowExposed(f.Designer.get()));
        f.Trigger("actBandSummary");
        const int title = f.Band(TRptBandKind::ReportTitle), summary = f.Band(TRptBandKind::Summary);
        const double height = f.Report().Bands[title].Height;
        // Two fields are dropped at the band's top, 40 mm apart, at x 20 and 60.
        f.DropField(QStringLiteral("Code"), title, 20, 0);
        f.DropField(QStringLiteral("Name"), title, 60, 0);
        const TRptItem code = f.Item(title, 0);
        // Past the right edge and below every band: both stay in their band, at its edges, still side by side.
        const QPoint below = f.Canvas->BandPoint(int(f.Report().Bands.size()) - 1, 0, f.Report().Bands.last().Height).toPoint();
        // A click on the first item and a Shift-click on the second select both before the drag.
        f.Click(title, 21, 1);
        f.Click(title, 61, 1, Qt::ShiftModifier);
        f.Drag(f.At(title, 21, 1), QPoint(f.Canvas->width() - 2, below.y() + 40));
        QCOMPARE(f.Report().Bands[title].Items.size(), 2);
        // The right-hand item's right edge is clamped to the page's item area width.
        QCOMPARE(f.Item(title, 1).X + f.Item(title, 1).W, ItemAreaWidth(f.Report().Page));
        // The items' 60 − 20 = 40 mm spacing survives the clamping.
        QCOMPARE(f.Item(title, 1).X - f.Item(title, 0).X, 40.0);
        // The first item's bottom is clamped to the band's bottom: its y equals band height minus
        // its own height.
        QCOMPARE(f.Item(title, 0).Y, height - code.H);
        f.PickBand(title);
        // With the band picked, a click 1 mm inside the item selects that item alone.
        f.Click(title, f.Item(title, 0).X + 1, f.Item(title, 0).Y + 1);
        QCOMPARE(f.Canvas->Selection(), (QList<TRptRef>{{title, 0}}));
        // Dropped on another band, the item moves into it under the pointer.
        const TRptItem moving = f.Item(title, 0);
        // The item is grabbed 1 mm inside its corner and released 2 mm into the summary, so its
        // new y is 2 − 1 = 1 mm, and its x is unchanged.
        f.Drag(f.At(title, moving.X + 1, moving.Y + 1), f.At(summary, moving.X + 1, 2));
        QCOMPARE(f.Report().Bands[title].Items.size(), 1);
        QCOMPARE(f.Report().Bands[summary].Items.size(), 1);
        QCOMPARE(f.Item(summary, 0).Text, moving.Text);
        QCOMPARE(f.Item(summary, 0).X, moving.X);
        QCOMPARE(f.Item(summary, 0).Y, 1.0);
        QCOMPARE(f.Canvas->Selection(), (QList<TRptRef>{{summary, 0}}));
        // One undo restores the whole cross-band move, the item's removal from the summary
        // included.
        f.Trigger("actUndo");
        QCOMPARE(f.Report().Bands[title].Items.size(), 2);
        QVERIFY(f.Report().Bands[summary].Items.isEmpty());
    }

    // Covers in-place editing, arrow-key nudges and resizes with their undo grouping, and the
    // canvas context menu.
    void testInPlaceEditNudgesAndContextMenu()
    {
        TDesignerFixture f(1);
        QVERIFY(QTest::qWaitForWindowExposed(f.Designer.get()));
        const int title = f.Band(TRptBandKind::ReportTitle);
        f.PickBand(title);
        f.Trigger("actItemText");
        f.Trigger("actItemText");
        QCOMPARE(f.Report().Bands[title].Items.size(), 2);
        const int edits = f.Edits();
        // A double click opens the editor over the item; typed text replaces it on Enter, Esc drops it.
        QTest::mouseDClick(f.Canvas, Qt::LeftButton, {}, f.At(title, 4, 2));
        auto *editor = f.Canvas->InPlaceEditor();
        QVERIFY(editor && editor->isVisible() && editor->hasFocus());
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("固定资产清单"));
        QApplication::sendEvent(editor, &commit);
        QTest::keyClick(editor, Qt::Key_Return);
        // After Enter, the editor is gone: InPlaceEditor returns null.
        QVERIFY(!f.Canvas->InPlaceEditor());
        QCOMPARE(f.Item(title, 1).Text, QStringLiteral("固定资产清单"));
        QCOMPARE(f.Edits(), edits + 1);
        QTest::mouseDClick(f.Canvas, Qt::LeftButton, {}, f.At(title, 4, 2));
        // Plain Latin text can go through keyClicks; none of it may survive Esc.
        QTest::keyClicks(f.Canvas->InPlaceEditor(), QStringLiteral("xyz"));
        QTest::keyClick(f.Canvas->InPlaceEditor(), Qt::Key_Escape);
        QVERIFY(f.Designer->isVisible()); // Esc ends the edit, not the designer
        QCOMPARE(f.Item(title, 1).Text, QStringLiteral("固定资产清单"));
        // An unchanged edit count shows that cancelling pushes no command.
        QCOMPARE(f.Edits(), edits + 1);

        // Arrow nudges of one selection are one undo step; a change of direction of size starts another.
        const double x = f.Item(title, 1).X;
        for (int k = 0; k < 3; ++k)
            QTest::keyClick(f.Canvas, Qt::Key_Right);
        QTest::keyClick(f.Canvas, Qt::Key_Down);
        // Each arrow moves the item by 1 mm. Three Rights and a Down add only one step, so the
        // count reaches edits + 2, the text edit included.
        QCOMPARE(f.Item(title, 1).X, x + 3);
        QCOMPARE(f.Edits(), edits + 2);
        QTest::keyClick(f.Canvas, Qt::Key_Right, Qt::ShiftModifier);
        // Shift+Right resizes instead of moving, and that starts a new undo step.
        QCOMPARE(f.Edits(), edits + 3);
        f.Trigger("actUndo");
        // Two undos take back the resize, then the merged nudges, which brings x back.
        f.Trigger("actUndo");
        QCOMPARE(f.Item(title, 1).X, x);

        // The context menu acts on what was clicked: the edited text goes to the back, then is cut and pasted.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, f.At(title, 4, 2), f.Canvas->mapToGlobal(f.At(title, 4, 2)));
        QApplication::sendEvent(f.Canvas, &menuEvent);
        auto *menu = f.Child<QMenu>("mnuCanvas");
        QTRY_VERIFY(menu->isVisible());
        QStringList entries;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                entries << a->text();
        // Separators are skipped; the entry texts must appear in exactly this order.
        QCOMPARE(entries, QStringLiteral("剪切 复制 粘贴 删除 置于顶层 置于底层 载入图片... 属性").split(u' '));
        // Send-to-back moves the edited text from index 1 to index 0, and the selection follows
        // it.
        menu->findChild<QAction *>(QStringLiteral("actSendToBack"))->trigger();
        menu->hide();
        QCOMPARE(f.Item(title, 0).Text, QStringLiteral("固定资产清单"));
        QCOMPARE(f.Canvas->Selection(), (QList<TRptRef>{{title, 0}}));
        f.Trigger("actBringToFront");
        QCOMPARE(f.Item(title, 1).Text, QStringLiteral("固定资产清单"));
        // Cut leaves one item in the band; paste puts the text back at index 1.
        f.Trigger("actCut");
        QCOMPARE(f.Report().Bands[title].Items.size(), 1);
        f.Trigger("actPaste");
        QCOMPARE(f.Item(title, 1).Text, QStringLiteral("固定资产清单"));
        // The properties action moves keyboard focus to the property table.
        f.Trigger("actProperties");
        QVERIFY(f.Child<QTableWidget>("tblProps")->hasFocus());
    }

    // Drives the font, colour, alignment, frame, check-box and typed-number editors of the
    // property pane and checks each changes the item.
    void testPropertyEditors()
    {
        TDesignerFixture f(1);
        QVERIFY(QTest::qWaitForWindowExposed(f.Designer.get()));
        const int title = f.Band(TRptBandKind::ReportTitle);
        f.PickBand(title);
        f.Trigger("actItemText");
        // Font: the font dialog sets family, size and styles as one step.
        const int edits = f.Edits();
        // The dialog handler is set up before the click, because the click does not return until
        // the dialog closes.
        onDialog(QStringLiteral("dlgFont"), [](QDialog *d) {
            QFont font(QStringLiteral("DejaVu Serif"));
            font.setPointSize(16);
            font.setBold(true);
            static_cast<QFontDialog *>(d)->setCurrentFont(font);
            clickOk(d);
        });
        QTest::mouseClick(f.Child<QToolButton>("btnFont"), Qt::LeftButton);
        // QTRY waits for the dialog, answered from the timer, and for the one command that carries
        // family, size and bold together.
        QTRY_COMPARE(f.Edits(), edits + 1);
        QCOMPARE(f.Item(title, 0).FontSize, 16.0);
        QCOMPARE(f.Item(title, 0).FontFamily, QStringLiteral("DejaVu Serif"));
        QVERIFY(f.Item(title, 0).Bold);
        // Colour from the colour dialog; the background can be taken away again.
        onDialog(QStringLiteral("dlgColor"), [](QDialog *d) {
            static_cast<QColorDialog *>(d)->setCurrentColor(QColor(0xc0, 0x10, 0x20));
            clickOk(d);
        });
        QTest::mouseClick(f.Child<QToolButton>("btnColor"), Qt::LeftButton);
        QTRY_COMPARE(f.Item(title, 0).Color, QColor(0xc0, 0x10, 0x20));
        // Alignments from lists that read as words.
        auto *valign = f.Child<QComboBox>("cmbVAlign");
        // The alignment list shows words rather than numbers, and entry 1 is the vertical centre.
        QCOMPARE(valign->itemText(1), QStringLiteral("垂直居中"));
        valign->setFocus();
        QTest::keyClick(valign, Qt::Key_Down);
        // One Down from entry 0 sets VAlign to 1, so list positions match the stored values.
        QTRY_COMPARE(f.Item(title, 0).VAlign, 1);
        // The frame: four sides, width and colour in one dialog.
        onDialog(QStringLiteral("dlgFrame"), [](QDialog *d) {
            QTest::mouseClick(d->findChild<QCheckBox *>(QStringLiteral("chkTop")), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QCheckBox *>(QStringLiteral("chkBottom")), Qt::LeftButton);
            d->findChild<QDoubleSpinBox *>(QStringLiteral("spnWidth"))->setValue(0.5);
            clickOk(d);
        });
        QTest::mouseClick(f.Child<QToolButton>("btnFrame"), Qt::LeftButton);
        // The two checked sides combine as flags, and the frame button then shows the sides it
        // draws.
        QTRY_COMPARE(f.Item(title, 0).Borders, SideTop | SideBottom);
        QCOMPARE(f.Item(title, 0).BorderWidth, 0.5);
        QCOMPARE(f.Child<QToolButton>("btnFrame")->text(), QStringLiteral("上下"));
        // A switch is a check box.
        auto *italic = f.Child<QCheckBox>("chkItalic");
        // A click at x 8 px hits the box itself rather than the label.
        QTest::mouseClick(italic, Qt::LeftButton, {}, QPoint(8, italic->height() / 2)); // on the box
        QTRY_VERIFY(f.Item(title, 0).Italic);
        f.TypeProperty(QStringLiteral("X"), QStringLiteral("12"));
        // Typing 12 into the X row sets the item's X to 12.0.
        QCOMPARE(f.Item(title, 0).X, 12.0);
    }

    // Checks the picker's format codes and the sample each one prints, with the no-format entry
    // first.
    void testFormatPickerExamples()
    {
        // Each offered format with what it prints: 1234.5, 0.125 and 5 March 2024.
        const QList<std::pair<QString, QString>> expected{{QString(), QStringLiteral("(不设格式)")},
                                                          {QStringLiteral(",0.00"), QStringLiteral("1,234.50")},
                                                          {QStringLiteral("0"), QStringLiteral("1235")},
                                                          {QStringLiteral("0.00"), QStringLiteral("1234.50")},
                                                          {QStringLiteral("0.00%"), QStringLiteral("12.50%")},
                                                          {QStringLiteral("yyyy-mm-dd"), QStringLiteral("2024-03-05")},
                                                          {QStringLiteral("yyyy年m月d日"), QStringLiteral("2024年3月5日")}};
        // Worked samples: "0" rounds 1234.5 to 1235, and "0.00%" scales 0.125 by 100 to 12.50%.
        QCOMPARE(TReportPropertyTable::FormatExamples(), expected);
    }

    // A picture item fed a PNG, an SVG and a non-image file, then a bar code, all checked by their
    // dark pixels on the grabbed canvas.
    void testPicturesAndBarcodesDrawnAsPrinted()
    {
        TDesignerFixture f(1);
        QVERIFY(QTest::qWaitForWindowExposed(f.Designer.get()));
        const int title = f.Band(TRptBandKind::ReportTitle);
        QTemporaryDir dir;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::black);
        const QString png = dir.filePath(QStringLiteral("logo.png")), svg = dir.filePath(QStringLiteral("logo.svg")),
                      junk = dir.filePath(QStringLiteral("logo.bmp"));
        QVERIFY(logo.save(png));
        QFile svgFile(svg);
        QVERIFY(svgFile.open(QIODevice::WriteOnly));
        svgFile.write("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20' fill='black'/></svg>");
        svgFile.close();
        QFile junkFile(junk);
        // The .bmp file holds plain text, so it has a picture's name but not a picture's content.
        QVERIFY(junkFile.open(QIODevice::WriteOnly) && junkFile.write("not a picture") > 0);
        junkFile.close();

        f.PickBand(title);
        f.Trigger("actItemImage");
        // The 2:1 logo fits the 30 x 6 mm item as 12 x 6 mm in its middle.
        const QPoint middle = f.Canvas->BandPoint(title, 17, 4).toPoint();
        const QRect box(middle - QPoint(10, 5), QSize(20, 10));
        // Before any file is chosen, the empty picture item draws nothing dark in that box.
        QCOMPARE(darkPixels(f.Canvas->grab().toImage(), box), 0);
        // Both PNG and SVG are accepted, and Picture keeps the file's bytes unchanged.
        for (const QString &file : {png, svg}) {
            scripted().FileNames = {file};
            QTest::mouseClick(f.Child<QToolButton>("btnPicture"), Qt::LeftButton);
            QFile read(file);
            QVERIFY(read.open(QIODevice::ReadOnly));
            const QByteArray bytes = read.readAll();
            QTRY_COMPARE(f.Item(title, 0).Picture, bytes);
            // The black logo fills its box on the page being designed.
            QVERIFY2(darkPixels(f.Canvas->grab().toImage(), box) > 150, qPrintable(file));
        }
        const QByteArray kept = f.Item(title, 0).Picture;
        // Loading the junk file must show the error message and keep the previous picture bytes.
        scripted().FileNames = {junk};
        QTest::mouseClick(f.Child<QToolButton>("btnPicture"), Qt::LeftButton);
        QTRY_VERIFY(scripted().LastText().contains(QStringLiteral("不是可以识别的图片")));
        QCOMPARE(f.Item(title, 0).Picture, kept);
        // Stored in the template: saved and read back.
        f.Trigger("actSave");
        // A separate TProjRep loads the stored template, so the check covers the saved picture
        // bytes.
        TProjRep stored;
        stored.Load(f.Id);
        QCOMPARE(stored.Report().Bands[title].Items[0].Picture, kept);

        // A bar code shows its bars in the design view, also while its content is a field.
        const int master = f.Band(TRptBandKind::MasterData);
        f.PickBand(master);
        f.Trigger("actItemBarcode");
        const TRptItem code = f.Item(master, 0);
        const QRect bars =
            QRectF(f.Canvas->BandPoint(master, code.X, code.Y), f.Canvas->BandPoint(master, code.X + code.W, code.Y + code.H))
                .toRect()
                .intersected(f.Canvas->rect());
        QVERIFY(darkPixels(f.Canvas->grab().toImage(), bars) > 50);
    }

    // Moves the column-title band up and down through actions and checks the moves, the band
    // selection, the undo steps and the full undo.
    void testBandsReorder()
    {
        TDesignerFixture f(1);
        QVERIFY(QTest::qWaitForWindowExposed(f.Designer.get()));
        const int header = f.Band(TRptBandKind::DataHeader);
        const TRptReport before = f.Report();
        f.PickBand(header);
        f.Trigger("actBandUp");
        QCOMPARE(f.Report().Bands[header - 1].Kind, TRptBandKind::DataHeader);
        // Item -1 in a reference stands for the band itself, not any of its items.
        QCOMPARE(f.Canvas->Selection(), (QList<TRptRef>{{header - 1, -1}}));
        f.Trigger("actBandUp"); // already first: nothing happens
        f.Trigger("actBandDown");
        f.Trigger("actBandDown");
        QCOMPARE(f.Report().Bands[header + 1].Kind, TRptBandKind::DataHeader);
        // Only three commands: the up at the top pushed nothing. The header goes 1 → 0 → 0 → 1 →
        // 2.
        QCOMPARE(f.Edits(), 3);
        for (int k = 0; k < 3; ++k)
            f.Trigger("actUndo");
        QVERIFY(f.Report() == before);
    }

    // Checks the preview's find, go-to-page, fit modes, printing of a page range and its F1 help
    // on a three-page document with one text each.
    void testPreviewFindPagesFitPrintAndHelp()
    {
        ZkTest::TFreshHome home;
        TRptDocument doc;
        for (const QString &text :
             {QStringLiteral("First page"), QStringLiteral("Second target 第二页"), QStringLiteral("Third target 第三页")}) {
            TRptDocPage page;
            TRptShape s;
            s.Rect = QRectF(20, 20, 120, 8);
            s.FontFamily = QStringLiteral("WenQuanYi Micro Hei");
            s.LineHeight = 6;
            s.Lines = {text};
            page.Shapes.append(s);
            doc.Pages.append(page);
        }
        TReportPreview preview(doc);
        preview.show();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        // Find: typed into the box, Enter goes to each page holding it in turn and round again.
        auto *find = preview.findChild<QLineEdit *>(QStringLiteral("edFind"));
        QTest::keyClicks(find, QStringLiteral("TARGET"));
        QList<int> pages;
        for (int k = 0; k < 3; ++k) {
            QTest::keyClick(find, Qt::Key_Return);
            // The search ignores case: TARGET finds target. It starts on page 0 and visits 1, then
            // 2, then wraps back to 1.
            pages << preview.PageIndex();
        }
        QCOMPARE(pages, (QList<int>{1, 2, 1}));
        find->clear();
        QInputMethodEvent commit; // Chinese arrives from the input method
        commit.setCommitString(QStringLiteral("无此文字"));
        QApplication::sendEvent(find, &commit);
        QTest::keyClick(find, Qt::Key_Return);
        // A search that finds nothing reports it through the prompter instead of moving.
        QVERIFY(scripted().LastText().contains(QStringLiteral("没有找到\"无此文字\"。")));
        // Go to page: the number typed and Enter.
        auto *page = preview.findChild<QSpinBox *>(QStringLiteral("spnPage"));
        page->setFocus();
        page->selectAll();
        // The spin box counts from 1, so typing 3 shows page index 2.
        QTest::keyClicks(page, QStringLiteral("3"));
        QTest::keyClick(page, Qt::Key_Return);
        QCOMPARE(preview.PageIndex(), 2);
        // Fit width and whole page.
        auto *view = preview.findChild<QLabel *>(QStringLiteral("PageView"));
        auto *scroll = preview.findChild<QScrollArea *>();
        preview.findChild<QAction *>(QStringLiteral("actFitWidth"))->trigger();
        // Fit width: the page image's width matches the viewport's to within 2 px.
        QVERIFY(qAbs(view->pixmap().width() - scroll->viewport()->width()) <= 2);
        preview.findChild<QAction *>(QStringLiteral("actFitPage"))->trigger();
        // Fit page: the image is never taller than the viewport, and it fills the height or the
        // width to within 2 px.
        QVERIFY(view->pixmap().height() <= scroll->maximumViewportSize().height());
        QVERIFY(view->pixmap().height() >= scroll->maximumViewportSize().height() - 2 ||
                view->pixmap().width() >= scroll->maximumViewportSize().width() - 2);
        // Printing pages 2 to 3, two copies, to a PDF printer (which makes no copies itself).
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        // From/to counts from 1, so pages 2 and 3 print, twice each, and the first page does not.
        printer.setFromTo(2, 3);
        printer.setCopyCount(2);
        preview.PrintTo(printer);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("out.pdf")), QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QCOMPARE(printed.count(QStringLiteral("Second target 第二页")), 2);
        QCOMPARE(printed.count(QStringLiteral("Third target 第三页")), 2);
        QVERIFY(!printed.contains(QStringLiteral("First page")));
        // pdftotext ends each page with a form feed: two pages times two copies gives 4.
        QCOMPARE(printed.count(u'\f'), 4);
        // F1: the preview's own help page.
        QString shown;
        // Replaces the help viewer with a recorder; the scope guard puts the default back even
        // when a check returns early.
        TaFrm::SetHelpViewer([&shown](const QString &page) { shown = page; });
        const auto restore = qScopeGuard([] { TaFrm::SetHelpViewer({}); });
        QTest::keyClick(&preview, Qt::Key_F1);
        QVERIFY2(shown.endsWith(QStringLiteral("help/ReportPreview.htm")), qPrintable(shown));
        QVERIFY(QFileInfo::exists(shown));
    }

    // End-to-end: nine assets, ordered by department and then code so that each department's rows
    // are contiguous for grouping, built into a report with keyboard and mouse, saved, reopened
    // and printed to PDF.
    void testReportBuiltWithMouseAndKeyboardPrints()
    {
        TDesignerFixture f(9, QStringLiteral("UseDeptId, Code"));
        QVERIFY(QTest::qWaitForWindowExposed(f.Designer.get()));
        const int title = f.Band(TRptBandKind::ReportTitle);
        QTemporaryDir dir;
        QImage logo(60, 30, QImage::Format_RGB32);
        logo.fill(QColor(0x10, 0x40, 0x90));
        QVERIFY(logo.save(dir.filePath(QStringLiteral("logo.png"))));

        // The logo: a picture item, its file chosen from the picture row.
        f.PickBand(title);
        f.Trigger("actItemImage");
        scripted().FileNames = {dir.filePath(QStringLiteral("logo.png"))};
        QTest::mouseClick(f.Child<QToolButton>("btnPicture"), Qt::LeftButton);
        QTRY_VERIFY(!f.Item(title, 0).Picture.isEmpty());
        // The title: a text dragged to its place and typed in place.
        f.PickBand(title);
        f.Trigger("actItemText");
        // The text is dragged 58 mm right and 3 mm down; its X must end on 60.
        f.Drag(f.At(title, 3, 2), f.At(title, 61, 5));
        QCOMPARE(f.Item(title, 1).X, 60.0);
        QTest::mouseDClick(f.Canvas, Qt::LeftButton, {}, f.At(title, 62, 6));
        commitText(f.Canvas->InPlaceEditor(), QStringLiteral("固定资产清单"));
        QTest::keyClick(f.Canvas->InPlaceEditor(), Qt::Key_Return);
        QCOMPARE(f.Item(title, 1).Text, QStringLiteral("固定资产清单"));

        // Rows: code, name and the value with a display format and a colour while it is large.
        int master = f.Band(TRptBandKind::MasterData);
        f.DropField(QStringLiteral("Code"), master, 0);
        f.DropField(QStringLiteral("Name"), master, 35);
        f.DropField(QStringLiteral("OriginValue"), master, 120);
        f.PickFormat(QStringLiteral(",0.00"));
        // With the nine values sorted, offset 4 is the fifth one, the middle value.
        QSqlQuery median = AppDatabase().Select(QStringLiteral("select OriginValue from assets order by OriginValue limit 1 offset 4"));
        QVERIFY(median.next());
        const double limit = median.value(0).toDouble();
        // The highlight condition compares each row's value with that limit written with two
        // decimals.
        f.TypeProperty(QStringLiteral("Highlight"), QStringLiteral("[d.OriginValue >= %1]").arg(limit, 0, 'f', 2));
        onDialog(QStringLiteral("dlgColor"), [](QDialog *d) {
            static_cast<QColorDialog *>(d)->setCurrentColor(QColor(0xd0, 0x00, 0x00));
            clickOk(d);
        });
        QTest::mouseClick(f.Child<QToolButton>("btnHighlightColor"), Qt::LeftButton);
        QTRY_COMPARE(f.Item(master, 2).HighlightColor, QColor(0xd0, 0x00, 0x00));

        // A group per department with its subtotal under a caption.
        f.PickBand(master);
        // A group header inserted at the picked master takes its index, which is why master is
        // looked up again below.
        f.Trigger("actBandGroupHeader");
        const int group = f.Band(TRptBandKind::GroupHeader);
        QCOMPARE(group, master);
        f.TypeProperty(QStringLiteral("Condition"), QStringLiteral("[d.UseDeptId]"));
        f.DropField(QStringLiteral("UseDeptId"), group, 0);
        master = f.Band(TRptBandKind::MasterData);
        f.PickBand(master);
        f.Trigger("actBandGroupFooter");
        const int footer = f.Band(TRptBandKind::GroupFooter);
        // The group footer goes right after the master band.
        QCOMPARE(footer, master + 1);
        f.DropField(QStringLiteral("OriginValue"), footer, 120);
        f.Trigger("actSum");
        // The subtotal gets the same grouped two-decimal format as the rows.
        f.PickFormat(QStringLiteral(",0.00"));
        f.PickBand(footer);
        f.Trigger("actItemText");
        QTest::mouseDClick(f.Canvas, Qt::LeftButton, {}, f.At(footer, 4, 2));
        commitText(f.Canvas->InPlaceEditor(), QStringLiteral("小计"));
        QTest::keyClick(f.Canvas->InPlaceEditor(), Qt::Key_Return);

        // The total in Chinese capitals on the summary band.
        f.PickBand(footer);
        f.Trigger("actBandSummary");
        const int summary = f.Band(TRptBandKind::Summary);
        QVERIFY(summary > footer);
        f.Trigger("actItemText");
        f.Drag(f.At(summary, 3, 2), f.At(summary, 21, 2));
        // Widening the text to 120 mm gives room for the amount in capitals.
        f.TypeProperty(QStringLiteral("W"), QStringLiteral("120"));
        QTest::mouseDClick(f.Canvas, Qt::LeftButton, {}, f.At(summary, 22, 2));
        // The text mixes a literal caption with a bracketed expression that the engine evaluates.
        commitText(f.Canvas->InPlaceEditor(), QStringLiteral("合计金额:[大写金额(Sum(d.OriginValue))]"));
        QTest::keyClick(f.Canvas->InPlaceEditor(), Qt::Key_Return);

        // Saved with the keyboard, then opened again as it was.
        f.Canvas->setFocus();
        // Ctrl+S is sent to the designer window while the canvas has focus; a clean stack
        // afterwards shows the save took place.
        QTest::keyClick(f.Designer.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(f.Designer->UndoStack()->isClean());
        shot(f.Designer.get(), QStringLiteral("designer-end-to-end"));
        TProjRep again;
        again.AddDataSet(QStringLiteral("d"), f.Assets.DataSet());
        again.Load(f.Id);
        // A second designer built over a freshly loaded report must hold the same model as the
        // first.
        TReportDesigner reopened(again);
        QVERIFY(reopened.Report() == f.Report());

        // Printed to PDF: the texts as pdftotext reads them.
        const TRptDocument doc = ReportEngine::Render(reopened.Report(), again.Sources());
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        ReportPainter::SavePdf(doc, pdf);
        QProcess text;
        // -layout keeps each printed line together in pdftotext's output.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("固定资产清单")), qPrintable(printed));
        QSqlQuery rows = AppDatabase().Select(QStringLiteral("select Code, Name, OriginValue from assets"));
        while (rows.next()) {
            QVERIFY(printed.contains(rows.value(0).toString()));
            // Each row's value must print with the same ",0.00" format the designer applied.
            QVERIFY(printed.contains(FormatFloat(QStringLiteral(",0.00"), rows.value(2).toDouble())));
        }
        QSqlQuery groups = AppDatabase().Select(QStringLiteral("select sum(OriginValue) from assets group by UseDeptId"));
        int groupCount = 0;
        while (groups.next()) {
            ++groupCount;
            QVERIFY2(printed.contains(FormatFloat(QStringLiteral(",0.00"), groups.value(0).toDouble())), qPrintable(printed));
        }
        // More than one department has to be present, so that grouping is exercised.
        QVERIFY(groupCount > 1);
        // One subtotal caption is printed per department.
        QCOMPARE(printed.count(QStringLiteral("小计")), groupCount);
        QSqlQuery total = AppDatabase().Select(QStringLiteral("select sum(OriginValue) from assets"));
        QVERIFY(total.next());
        // TMoney's own capitals of the grand total are the text expected after the caption.
        const QString capitals = TMoney::FromDouble(total.value(0).toDouble()).Capitals();
        QVERIFY2(printed.contains(QStringLiteral("合计金额:") + capitals), qPrintable(capitals + u'\n' + printed));
        // What the text cannot show: the logo is drawn and the large values are red.
        int pictures = 0, red = 0;
        for (const TRptDocPage &page : doc.Pages)
            for (const TRptShape &s : page.Shapes) {
                pictures += s.ShapeKind == TRptShape::Picture;
                // Red texts are counted from the rendered shapes, since PDF text carries no
                // colour.
                red += s.ShapeKind == TRptShape::Text && s.Color == QColor(0xd0, 0x00, 0x00);
            }
        QCOMPARE(pictures, 1);
        QSqlQuery large = AppDatabase().Select(QStringLiteral("select count(*) from assets where OriginValue >= %1").arg(limit, 0, 'f', 2));
        QVERIFY(large.next());
        QCOMPARE(red, large.value(0).toInt());
        // At least one value, but not all nine, meets the limit, so the condition is actually
        // being evaluated.
        QVERIFY(red > 0 && red < 9);
    }

    // Closing with unsaved edits asks a three-way question: Cancel keeps the designer open, No
    // closes without saving, Yes saves and closes.
    void testClosingWithUnsavedEditsAsks()
    {
        TDesignerFixture f;
        // SetPrompter hands back the prompter it replaces, and the guard reinstalls that one when
        // the test ends.
        auto own = SetPrompter(std::make_unique<TThreeWayPrompter>());
        const auto restore = qScopeGuard([&] { SetPrompter(std::move(own)); });
        auto &prompter = static_cast<TThreeWayPrompter &>(Prompter());
        const QString question = QStringLiteral("是否保存对报表的修改?");

        // No edit: Esc closes at once.
        QVERIFY(QTest::qWaitForWindowExposed(f.Designer.get()));
        // With no edits, Esc closes at once and asks nothing.
        QTest::keyClick(f.Designer.get(), Qt::Key_Escape);
        QVERIFY(!f.Designer->isVisible());
        QVERIFY(prompter.Messages.isEmpty());

        // 取消 keeps the designer open with its edits, from Esc and from the window's close button.
        f.Designer->show();
        f.Trigger("actBandSummary");
        // Two Cancels, one for the Esc and one for the close call below.
        prompter.ThreeWay = {TPrompter::Answer::Cancel, TPrompter::Answer::Cancel};
        QTest::keyClick(f.Designer.get(), Qt::Key_Escape);
        QVERIFY(f.Designer->isVisible());
        // close returns false when the question is cancelled.
        QVERIFY(!f.Designer->close());
        QVERIFY(f.Designer->isVisible());
        QCOMPARE(prompter.Texts(), QStringList({question, question}));
        QVERIFY(f.Band(TRptBandKind::Summary) >= 0);

        // 否 closes and leaves the stored template as it was.
        prompter.ThreeWay = {TPrompter::Answer::No};
        QVERIFY(f.Designer->close());
        QVERIFY(!storedHasSummary(f.Id));

        // 是 saves, then closes.
        TReportDesigner again(f.Rep);
        again.show();
        again.findChild<QAction *>(QStringLiteral("actBandSummary"))->trigger();
        prompter.ThreeWay = {TPrompter::Answer::Yes};
        QTest::keyClick(&again, Qt::Key_Escape);
        QVERIFY(!again.isVisible());
        // Four questions in all: two Cancels, one No, one Yes.
        QCOMPARE(prompter.Messages.size(), 4);
        QVERIFY(storedHasSummary(f.Id));
    }

    // Selection by marquee, Ctrl-click and Shift-click, then a drag of three items snapped to a 5
    // mm grid.
    void testMouseSelectionAndSnappedDrag()
    {
        TDesignerFixture f(1);
        QVERIFY(QTest::qWaitForWindowExposed(f.Designer.get()));
        const int master = f.Band(TRptBandKind::MasterData);
        for (double x : {10.0, 50.0, 90.0})
            f.DropField(QStringLiteral("Code"), master, x);
        // A marquee over the first two items selects exactly them.
        QTest::mousePress(f.Canvas, Qt::LeftButton, {}, f.At(master, 5, 0.2));
        QTest::mouseMove(f.Canvas, f.At(master, 60, 3));
        shot(f.Designer.get(), QStringLiteral("designer-marquee"));
        QTest::mouseRelease(f.Canvas, Qt::LeftButton, {}, f.At(master, 60, 3));
        QCOMPARE(f.Canvas->Selection(), (QList<TRptRef>{{master, 0}, {master, 1}}));
        // Ctrl-click adds the third, a second Ctrl-click takes it away again, Shift-click adds it.
        f.Click(master, 100, 3, Qt::ControlModifier);
        QCOMPARE(f.Canvas->Selection().size(), 3);
        f.Click(master, 100, 3, Qt::ControlModifier);
        QCOMPARE(f.Canvas->Selection().size(), 2);
        f.Click(master, 100, 3, Qt::ShiftModifier);
        QCOMPARE(f.Canvas->Selection().size(), 3);

        // With a 5 mm grid, a drag of 13.3 mm puts the grabbed item on 25 and the others keep their spacing.
        f.Canvas->SetGrid(5);
        // The grabbed item at 10 moves by 13.3 mm to 23.3, which snaps to 25. All three shift by
        // the same 15 mm, so the item at 50 goes to 65.
        f.Drag(f.At(master, 12, 3), f.At(master, 25.3, 3));
        QCOMPARE(f.Item(master, 0).X, 25.0);
        QCOMPARE(f.Item(master, 1).X, 65.0);
        QCOMPARE(f.Designer->UndoStack()->count(), 4); // three drops and one move
        // A single undo takes back the whole move.
        f.Designer->UndoStack()->undo();
        QCOMPARE(f.Item(master, 0).X, 10.0);
    }

    // Drags a band's lower edge on the 1 mm grid, and deletes a band while one of its items is
    // selected; both steps are undone.
    void testBandEdgeDragAndBandDeletion()
    {
        TDesignerFixture f(1);
        QVERIFY(QTest::qWaitForWindowExposed(f.Designer.get()));
        const int title = f.Band(TRptBandKind::ReportTitle);
        const double height = f.Report().Bands[title].Height;
        const int bands = int(f.Report().Bands.size());
        // The lower edge of the title band, dragged down by 9.6 mm, lands on the 1 mm grid.
        f.Drag(f.At(title, 80, height), f.At(title, 80, height + 9.6));
        QCOMPARE(f.Report().Bands[title].Height, height + 10);
        f.Trigger("actUndo");
        QCOMPARE(f.Report().Bands[title].Height, height);
        // An item selected in a band is enough to delete its band; undo brings band and items back.
        f.DropField(QStringLiteral("Code"), title, 5);
        f.Trigger("actDeleteBand");
        QCOMPARE(f.Report().Bands.size(), bands - 1);
        QVERIFY(f.Band(TRptBandKind::ReportTitle) < 0);
        f.Trigger("actUndo");
        // Undo restores the band at its old index together with the item dropped into it.
        QCOMPARE(f.Report().Bands[title].Items.size(), 1);
    }

    // Checks that Ctrl+wheel and the zoom-out action scale the canvas, and that both rulers put
    // their long ticks at the page's 10 mm marks at the new zoom.
    void testZoomScalesPageAndRulers()
    {
        TDesignerFixture f(1);
        QVERIFY(QTest::qWaitForWindowExposed(f.Designer.get()));
        const int width = f.Canvas->width();
        // One notch (120 units) upward with Ctrl held zooms in one step, from 1 to 1.25.
        QWheelEvent wheel(QPointF(50, 50), f.Canvas->mapToGlobal(QPointF(50, 50)), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.Canvas, &wheel);
        QCOMPARE(f.Canvas->Zoom(), 1.25);
        // 20 px of the width does not scale: a width of 820 becomes 20 + 800 × 1.25 = 1020.
        QVERIFY(qAbs(f.Canvas->width() - 20 - (width - 20) * 1.25) <= 1);
        f.Trigger("actZoomOut");
        f.Trigger("actZoomOut");
        // Two steps out go 1.25 → 1.0 → 0.8.
        QCOMPARE(f.Canvas->Zoom(), 0.8);
        shot(f.Designer.get(), QStringLiteral("designer-zoom80"));
        // The rulers follow the zoom: long ticks right above and beside the 10 mm points of the page, none between.
        for (const char *name : {"rulerTop", "rulerLeft"}) {
            auto *ruler = f.Designer->findChild<TReportRuler *>(QString::fromLatin1(name));
            QVERIFY(ruler);
            const bool top = ruler->objectName() == QStringLiteral("rulerTop");
            const QImage image = ruler->grab().toImage();
            auto dark = [&](double mm) {
                // The page point is mapped from canvas coordinates to global ones and then into
                // the ruler's own coordinates.
                const QPoint p = ruler->mapFromGlobal(f.Canvas->mapToGlobal(top ? f.At(0, mm, 0) : f.At(0, 0, mm)));
                const int along = top ? p.x() : p.y();
                // Samples 2 px from the ruler's inner edge, one pixel either side of the mark, and
                // treats grey below 128 as a tick.
                for (int d = -1; d <= 1; ++d)
                    if (qGray(top ? image.pixel(along + d, TReportRuler::Thickness - 2)
                                  : image.pixel(TReportRuler::Thickness - 2, along + d)) < 128)
                        return true;
                return false;
            };
            QVERIFY2(dark(10) && !dark(12.5), name);
        }
    }

    // Rows give the alignment mode or a distribution direction, with the expected x and y of the
    // three items afterwards.
    void testAlignAndDistribute_data()
    {
        QTest::addColumn<int>("mode"); // TAlignCommand::Mode, or -1/-2 for horizontal/vertical distribution
        QTest::addColumn<QList<double>>("xs");
        QTest::addColumn<QList<double>>("ys");
        // Items: (10,2 20x6), (40,5 10x4), (70,1 30x8); the first selected is the reference.
        QTest::newRow("left") << int(TAlignCommand::Left) << QList<double>{10, 10, 10} << QList<double>{2, 5, 1};
        // The reference right edge is 10 + 20 = 30, so the second item goes to 30 − 10 = 20 and
        // the third to 30 − 30 = 0.
        QTest::newRow("right") << int(TAlignCommand::Right) << QList<double>{10, 20, 0} << QList<double>{2, 5, 1};
        // The reference centre is 20, so widths 10 and 30 put the other items at 15 and 5.
        QTest::newRow("centre") << int(TAlignCommand::HCentre) << QList<double>{10, 15, 5} << QList<double>{2, 5, 1};
        QTest::newRow("top") << int(TAlignCommand::Top) << QList<double>{10, 40, 70} << QList<double>{2, 2, 2};
        // The reference middle is 2 + 3 = 5, so heights 4 and 8 give tops 3 and 1.
        QTest::newRow("middle") << int(TAlignCommand::VCentre) << QList<double>{10, 40, 70} << QList<double>{2, 3, 1};
        // The reference bottom is 8, so heights 4 and 8 give tops 4 and 0.
        QTest::newRow("bottom") << int(TAlignCommand::Bottom) << QList<double>{10, 40, 70} << QList<double>{2, 4, 0};
        // Span 10..100 holds 60 mm of items: two gaps of 15 mm.
        QTest::newRow("distribute across") << -1 << QList<double>{10, 45, 70} << QList<double>{2, 5, 1};
        // Span 1..9 (items sorted by top) holds 18 mm: the overlap is shared, gaps of -5 mm.
        QTest::newRow("distribute down") << -2 << QList<double>{10, 40, 70} << QList<double>{4, 5, 1};
    }

    void testAlignAndDistribute()
    {
        QFETCH(int, mode);
        QFETCH(QList<double>, xs);
        QFETCH(QList<double>, ys);
        TRptReport report;
        TRptBand band;
        band.Height = 20;
        // The same three items for every row, all in one 20 mm band, with the first as the
        // reference.
        for (auto [x, y, w, h] : {std::array{10.0, 2.0, 20.0, 6.0}, {40.0, 5.0, 10.0, 4.0}, {70.0, 1.0, 30.0, 8.0}}) {
            TRptItem i;
            i.X = x, i.Y = y, i.W = w, i.H = h;
            band.Items.append(i);
        }
        report.Bands.append(band);
        const TRptReport before = report;
        auto apply = [&report](const TRptReport &r) { report = r; };
        const QList<TRptRef> refs{{0, 0}, {0, 1}, {0, 2}};
        QUndoStack stack;
        // QUndoStack::push calls redo on the command, so the model holds the result before the
        // checks.
        if (mode >= 0)
            stack.push(new TAlignCommand(report, refs, TAlignCommand::Mode(mode), apply));
        else
            stack.push(new TDistributeCommand(report, refs, mode == -1 ? Qt::Horizontal : Qt::Vertical, apply));
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(report.Bands[0].Items[k].X, xs[k]);
            QCOMPARE(report.Bands[0].Items[k].Y, ys[k]);
        }
        // Undo must give back the report exactly as it was, every item position included.
        stack.undo();
        QVERIFY(report == before);
    }
};

QTEST_MAIN(TstReportDesigner)
#include "tst_reportdesigner.moc"
