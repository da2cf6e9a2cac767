/*
 * Exercises the export wizard against a small in-memory data set. TFixture supplies three
 * user-facing fields (one of them hidden) plus Id and CataId, with two rows of values full of
 * commas, quotes, tabs, markup and line breaks. The tests drive the wizard through its lists,
 * buttons and pages, and check the order of its messages through the scripted prompter of
 * TFreshHome. They also compare the GBK-decoded files written as text, CSV and HTML. The
 * launcher's opener is swapped for a recorder, and one test installs real message boxes and
 * answers them, and a file dialog, from a polling timer.
 */
#include "ZkTest.h"
#include "app/Gbk.h"
#include "app/Launcher.h"
#include "data/DataSet.h"
#include "ui/framework/application/MessageBoxPrompter.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/framework/export/DataExporterFrm.h"
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Code, 名称, a hidden 备忘, and the key columns Id and CataId that users
// never see; the values are awkward on purpose.
struct TFixture {
    TDataSet ds;
    TFixture()
    {
        ds.AddField(TFieldKind::WideString, QStringLiteral("Code"))->SetDisplayLabel(QStringLiteral("编号"));
        ds.AddField(TFieldKind::WideString, QStringLiteral("Name"))->SetDisplayLabel(QStringLiteral("名称"));
        TField *memo = ds.AddField(TFieldKind::WideString, QStringLiteral("Memo"));
        memo->SetDisplayLabel(QStringLiteral("备忘"));
        memo->SetVisible(false);
        ds.AddField(TFieldKind::Integer, QStringLiteral("Id"))->SetDisplayLabel(QStringLiteral("Id"));
        ds.AddField(TFieldKind::Integer, QStringLiteral("CataId"))->SetVisible(false);
        ds.EmptyDataSet();
        // Row 0 holds a comma, quotes and a tab; row 1 holds markup characters, a CRLF inside a
        // value and an empty 备忘.
        ds.AppendRow({QStringLiteral("1,2"), QStringLiteral("say \"hi\""), QStringLiteral("a\tb"), 1, 5});
        ds.AppendRow({QStringLiteral("<b>&"), QStringLiteral("两行\r\n文字"), QString(), 2, 5});
    }
};

// Exported files are GBK, so they are read back through Gbk::Decode; a file that cannot be opened
// gives an empty string.
QString readGbk(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? Gbk::Decode(f.readAll()) : QString();
}

// A radio button takes clicks on its mark and caption only.
void clickRadio(QAbstractButton *radio) { QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2)); }

} // namespace

class TestDataExporter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectedFieldsSkipsRepeatsAndUnknowns();
    void buttonsMoveItemsAndFollowTheSelection();
    void checksComeInOrder();
    void formatChangesTheExtension();
    void writesAwkwardValues_data();
    void writesAwkwardValues();
    void overwriteNeedsYes();
    void allNoneAndSeveralAtOnce();
    void replacingAFileIsAskedOnce();
};

void TestDataExporter::selectedFieldsSkipsRepeatsAndUnknowns()
{
    TFixture f;
    TDataExporterFrm wizard(&f.ds);
    // The three are 编号, 名称 and 备忘; Id is left out even though it has a label.
    QCOMPARE(wizard.lstAvailable->count(), 3); // hidden fields too, but never the keys
    // The repeated 名称, the unknown 价格 and the labels Id and CataId are all dropped, which leaves
    // only 编号 on the available side.
    wizard.SetSelectedFields(QStringLiteral("名称\r\n名称\r\n价格\r\n备忘\r\nId\r\nCataId\r\n"));
    QCOMPARE(wizard.SelectedFields(), QStringLiteral("名称\r\n备忘\r\n"));
    QCOMPARE(wizard.lstAvailable->count(), 1);
}

void TestDataExporter::buttonsMoveItemsAndFollowTheSelection()
{
    TFixture f;
    TDataExporterFrm wizard(&f.ds);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    // btnAdd stays disabled until the available list has a current item.
    QVERIFY(!wizard.btnAdd->isEnabled());
    // Row 2 is 备忘, the last of 编号, 名称, 备忘.
    wizard.lstAvailable->setCurrentRow(2);
    QTest::mouseClick(wizard.btnAdd, Qt::LeftButton);
    QCOMPARE(wizard.lstAvailable->currentRow(), 1); // the last one was moved
    // The second click moves 名称, now current, so the chosen list reads 备忘, 名称; moving row 1 up
    // then gives 名称, 备忘.
    QTest::mouseClick(wizard.btnAdd, Qt::LeftButton);
    wizard.lstChosen->setCurrentRow(1);
    QTest::mouseClick(wizard.btnUp, Qt::LeftButton);
    QCOMPARE(wizard.SelectedFields(), QStringLiteral("名称\r\n备忘\r\n"));
    // Removing sends 名称 back to the available list, where it follows 编号.
    QTest::mouseClick(wizard.btnRemove, Qt::LeftButton);
    QCOMPARE(wizard.SelectedFields(), QStringLiteral("备忘\r\n"));
    QCOMPARE(wizard.lstAvailable->item(1)->text(), QStringLiteral("名称"));

    // Next is allowed without columns; on the last page it finishes.
    QVERIFY(!wizard.btnPrev->isEnabled());
    // Moving to the output page hides the column tab. The Next button reads 确定 there until Prev
    // goes back.
    QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
    QCOMPARE(wizard.PageControl1->currentIndex(), 1);
    QVERIFY(!wizard.PageControl1->isTabVisible(0));
    QCOMPARE(wizard.btnNext->text(), QStringLiteral("确定(&N)"));
    QTest::mouseClick(wizard.btnPrev, Qt::LeftButton);
    QCOMPARE(wizard.btnNext->text(), QStringLiteral("下一步(&N)"));
    QVERIFY(wizard.isVisible());
}

void TestDataExporter::checksComeInOrder()
{
    ZkTest::TFreshHome home;
    TFixture f;
    TDataExporterFrm wizard(&f.ds);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    // Each click from here fails one check in turn (no columns, then no format, then a blank file
    // name), and each leaves the wizard open with one message.
    QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
    QTest::mouseClick(wizard.btnNext, Qt::LeftButton); // 确定 with nothing chosen
    wizard.SetSelectedFields(QStringLiteral("编号"));
    // Columns are chosen now but no format is, which gives the second message.
    QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
    clickRadio(wizard.rgFormat->button(TDataExporterFrm::fmtText));
    // A name of blanks counts as no file name: this gives the third message and moves the focus to
    // the name box.
    wizard.edtFile->setText(QStringLiteral("   "));
    QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
    QVERIFY(wizard.isVisible());
    QCOMPARE(home.Prompter().Texts(),
             (QStringList{QStringLiteral("没有选择任何要导出的列,请返回上一步并选择."), QStringLiteral("\r\n必须指定要导出的格式.\t"),
                          QStringLiteral("\r\n必须指定要导出的文件位置.\t")}));
    QCOMPARE(QApplication::focusWidget(), wizard.edtFile);

    // The user answers no to the offer to open the file; the export still completes and the dialog
    // is accepted.
    home.Prompter().Answers = {false};
    wizard.edtFile->setText(home.Path() + QStringLiteral("/out.txt"));
    QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
    QVERIFY(!wizard.isVisible());
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    // The count is the fixture's two rows.
    QCOMPARE(home.Prompter().LastText(), QStringLiteral("\r\n数据导出成功,共 2条记录,是否现在就打开?    "));
}

void TestDataExporter::formatChangesTheExtension()
{
    TFixture f;
    TDataExporterFrm wizard(&f.ds);
    // -1 while no format button is checked.
    QCOMPARE(wizard.Format(), -1);
    wizard.edtFile->setText(QStringLiteral("/tmp/a.b/report.txt"));
    // Only the extension of the file part changes; the dot in the folder a.b is left alone.
    clickRadio(wizard.rgFormat->button(TDataExporterFrm::fmtCsv));
    QCOMPARE(wizard.FileName(), QStringLiteral("/tmp/a.b/report.csv"));
    wizard.SetFormat(TDataExporterFrm::fmtHtml);
    QCOMPARE(wizard.FileName(), QStringLiteral("/tmp/a.b/report.html"));
    wizard.edtFile->setText(QStringLiteral("/tmp/a.b/report"));
    // A name without an extension gets one added, so report becomes report.xlsx.
    wizard.SetFormat(TDataExporterFrm::fmtExcel);
    QCOMPARE(wizard.FileName(), QStringLiteral("/tmp/a.b/report.xlsx"));
}

void TestDataExporter::writesAwkwardValues_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    // Text output puts a tab after every value, turns the CRLF inside a value into two spaces, and
    // leaves quotes and commas as they are.
    const QString tsv = QStringLiteral("编号\t名称\t\r\n1,2\tsay \"hi\"\t\r\n<b>&\t两行  文字\t\r\n");
    QTest::newRow("text") << int(TDataExporterFrm::fmtText) << tsv;
    // CSV quotes values that hold a comma, quote or line break, and doubles the inner quotes; <b>&
    // goes out bare.
    QTest::newRow("csv") << int(TDataExporterFrm::fmtCsv)
                         << QStringLiteral("编号,名称\r\n\"1,2\",\"say \"\"hi\"\"\"\r\n<b>&,\"两行\r\n文字\"\r\n");
    // HTML turns markup characters and quotes into entities and ends each cell with &nbsp;, while
    // the line break inside a value stays as it is.
    QTest::newRow("html") << int(TDataExporterFrm::fmtHtml)
                          << QStringLiteral(
                                 "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n<table>\r\n"
                                 "<tr>\r\n<td nowrap>编号&nbsp;</td>\r\n<td nowrap>名称&nbsp;</td>\r\n</tr>\r\n"
                                 "<tr>\r\n<td nowrap>1,2&nbsp;</td>\r\n<td nowrap>say &quot;hi&quot;&nbsp;</td>\r\n</tr>\r\n"
                                 "<tr>\r\n<td nowrap>&lt;b&gt;&amp;&nbsp;</td>\r\n<td nowrap>两行\r\n文字&nbsp;</td>\r\n</tr>\r\n"
                                 "</table>\r\n</body>\r\n</html>\r\n");
}

void TestDataExporter::writesAwkwardValues()
{
    QFETCH(int, format);
    QFETCH(QString, expected);
    ZkTest::TFreshHome home;
    TFixture f;
    // A current record is set here so that the last check can see the export leave it in place.
    f.ds.SetRecNo(1);
    TDataExporterFrm wizard(&f.ds);
    wizard.SetSelectedFields(QStringLiteral("编号\r\n名称"));
    wizard.SetFormat(format);
    const QString path = home.Path() + QStringLiteral("/report.out");
    wizard.edtFile->setText(path);
    QStringList opened;
    // Records the path instead of launching it. The empty answer script answers yes to the offer
    // to open, so the opener must be called once, with the written path.
    Launcher::SetOpener([&](const QString &p) {
        opened.append(p);
        return true;
    });
    QVERIFY(wizard.Export());
    Launcher::SetOpener({});
    QCOMPARE(readGbk(path), expected);
    QCOMPARE(opened, QStringList{path});
    QCOMPARE(f.ds.RecNo(), 1);
}

void TestDataExporter::overwriteNeedsYes()
{
    ZkTest::TFreshHome home;
    TFixture f;
    // With no rows, the written file holds only the header line.
    f.ds.EmptyDataSet();
    const QString path = home.Path() + QStringLiteral("/old.csv");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("keep");
    old.close();
    TDataExporterFrm wizard(&f.ds);
    wizard.SetSelectedFields(QStringLiteral("编号"));
    wizard.SetFormat(TDataExporterFrm::fmtCsv);
    wizard.edtFile->setText(path);
    // The user answers no to replacing: Export returns false and the old contents stay.
    home.Prompter().Answers = {false};
    QVERIFY(!wizard.Export());
    QCOMPARE(readGbk(path), QStringLiteral("keep"));
    QCOMPARE(home.Prompter().LastText(), QStringLiteral("\r\n该文件已经存在,是否继续执行并覆盖文件?"));
    // Yes to replacing the file, then no to opening it.
    home.Prompter().Answers = {true, false};
    QVERIFY(wizard.Export());
    QCOMPARE(readGbk(path), QStringLiteral("编号\r\n"));
    QCOMPARE(home.Prompter().LastText(), QStringLiteral("\r\n数据导出成功,共 0条记录,是否现在就打开?    "));

    // Pictures of both wizard pages are saved only when ZK_SHOT_DIR is set.
    const QString shots = qEnvironmentVariable("ZK_SHOT_DIR");
    if (!shots.isEmpty()) {
        TFixture g;
        TDataExporterFrm shown(&g.ds);
        shown.SetSelectedFields(QStringLiteral("名称"));
        shown.lstAvailable->setCurrentRow(0);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        shown.grab().save(shots + QStringLiteral("/exporter-columns.png"));
        QTest::mouseClick(shown.btnNext, Qt::LeftButton);
        shown.SetFormat(TDataExporterFrm::fmtCsv);
        shown.edtFile->setText(QStringLiteral("/home/user/资产清单.csv"));
        shown.grab().save(shots + QStringLiteral("/exporter-output.png"));
    }
}

// 全选 and 全不选 move every column; Ctrl+click picks several, which move
// together and keep their order; a block moves up as one.
void TestDataExporter::allNoneAndSeveralAtOnce()
{
    TFixture f;
    TDataExporterFrm wizard(&f.ds);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    // 全选 moves all three columns, in field order, and then becomes disabled.
    QTest::mouseClick(wizard.btnAddAll, Qt::LeftButton);
    QCOMPARE(wizard.SelectedFields(), QStringLiteral("编号\r\n名称\r\n备忘\r\n"));
    QVERIFY(!wizard.btnAddAll->isEnabled());
    QTest::mouseClick(wizard.btnRemoveAll, Qt::LeftButton);
    QCOMPARE(wizard.SelectedFields(), QString());
    QCOMPARE(wizard.lstAvailable->count(), 3);

    // Clicks the item's centre in the viewport, so that modifiers select items as a real mouse
    // click does.
    auto clickItem = [](QListWidget *list, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
    };
    clickItem(wizard.lstAvailable, 0);
    // Ctrl adds 备忘 to the selection and skips 名称.
    clickItem(wizard.lstAvailable, 2, Qt::ControlModifier);
    QTest::mouseClick(wizard.btnAdd, Qt::LeftButton);
    QCOMPARE(wizard.SelectedFields(), QStringLiteral("编号\r\n备忘\r\n"));
    // 名称, the one left behind, becomes current, so the next click adds it at the end.
    QCOMPARE(wizard.lstAvailable->currentItem()->text(), QStringLiteral("名称"));
    QTest::mouseClick(wizard.btnAdd, Qt::LeftButton);
    QCOMPARE(wizard.SelectedFields(), QStringLiteral("编号\r\n备忘\r\n名称\r\n"));

    clickItem(wizard.lstChosen, 1);
    // Shift selects rows 1 to 2 of 编号, 备忘, 名称, that is 备忘 and 名称, and both move above 编号 together.
    clickItem(wizard.lstChosen, 2, Qt::ShiftModifier);
    QTest::mouseClick(wizard.btnUp, Qt::LeftButton);
    QCOMPARE(wizard.SelectedFields(), QStringLiteral("备忘\r\n名称\r\n编号\r\n"));
    QTest::mouseClick(wizard.btnUp, Qt::LeftButton); // already at the top: nothing moves
    QCOMPARE(wizard.SelectedFields(), QStringLiteral("备忘\r\n名称\r\n编号\r\n"));
    QCOMPARE(wizard.lstChosen->selectedItems().size(), 2);
}

// Browsing to an existing file and closing with OK, with the program's own
// boxes and file dialog: one question about replacing it, then the offer to open.
void TestDataExporter::replacingAFileIsAskedOnce()
{
    ZkTest::TFreshHome home;
    TFixture f;
    const QString path = home.Path() + QStringLiteral("/old.txt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("keep");
    old.close();
    // SetPrompter hands back the scripted prompter; it is put back before the checks below, so a
    // failing check cannot leave real boxes installed.
    auto scripted = SetPrompter(std::make_unique<TMessageBoxPrompter>());
    TDataExporterFrm wizard(&f.ds);
    wizard.SetSelectedFields(QStringLiteral("编号"));
    wizard.SetFormat(TDataExporterFrm::fmtText);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));

    QStringList asked;
    // Plays the user: every 50 ms it looks at the active modal widget and answers it.
    QTimer user;
    user.setInterval(50);
    connect(&user, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // The name is typed into the dialog's name box: selectFile() leaves that box alone
            // while it has the focus (as it has once the dialog is active), and with the box
            // empty the dialog's answer is its folder, which accept() merely opens.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path);
            // As its save button does, from the event loop, so that a question it asks gets answered too.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            asked.append(box->text());
            QAbstractButton *answer = box->escapeButton(); // do not open the file
            // Every box except the offer to open gets its Yes or Accept button.
            if (!box->text().contains(QStringLiteral("打开")))
                for (QAbstractButton *b : box->buttons())
                    if (box->buttonRole(b) == QMessageBox::YesRole || box->buttonRole(b) == QMessageBox::AcceptRole)
                        answer = b;
            answer->click();
        }
    });
    user.start();
    // The click opens the file dialog modally, and the timer fills in the name and accepts it.
    QTest::mouseClick(wizard.btnBrowse, Qt::LeftButton);
    QCOMPARE(wizard.edtFile->text(), path);
    // The export asks its questions as real message boxes, and the timer answers them.
    const bool exported = wizard.Export();
    user.stop();
    SetPrompter(std::move(scripted));
    QVERIFY(exported);
    // Two boxes in all: a single question about replacing the file across browsing and exporting,
    // then the offer to open.
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0], QStringLiteral("该文件已经存在,是否继续执行并覆盖文件?"));
    QVERIFY(asked[1].contains(QStringLiteral("数据导出成功")));
    // In text format the header is 编号 followed by a tab.
    QVERIFY(readGbk(path).startsWith(QStringLiteral("编号\t\r\n")));
}

QTEST_MAIN(TestDataExporter)
#include "tst_dataexporter.moc"
