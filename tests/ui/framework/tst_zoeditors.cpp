/*
 * Drives the editor widgets and the dialog base with simulated keys, clicks and direct calls, then
 * compares text, typed values, focus, colours and signals against expected results. Two
 * data-driven slots feed rows of edit type and input into one test body each. The other slots
 * build their own widgets, so no state passes between slots. conversionError turns a thrown
 * EConvertError into its message, so rows that expect an error and rows that expect a value share
 * one check. TNeedsTextDlg stands in for a dialog with an input rule.
 */
#include "ZkTest.h"
#include "app/Launcher.h"
#include "data/Exceptions.h"
#include "data/ValueText.h"
#include "ui/framework/editors/ZoColors.h"
#include "ui/framework/editors/ZoComboBox.h"
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/framework/editors/ZoMemo.h"
#include "ui/framework/forms/ADlgFrm.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using TEditType = TzoEdit::TEditType;

namespace {

// A dialog that refuses OK until its edit holds something.
class TNeedsTextDlg : public TADlgFrm {
public:
    // Parented to Body(), so Qt deletes it together with the dialog.
    TzoEdit *Edit = new TzoEdit(Body());
    // Counts how often CheckInput turned OK down; one click on OK with an empty edit must raise it
    // to exactly one.
    int Refusals = 0;

protected:
    // Returning false keeps the dialog shown, as the click on OK in
    // dialogStaysOpenWhileInputIsWrong confirms.
    bool CheckInput() override
    {
        if (!Edit->text().isEmpty())
            return true;
        ++Refusals;
        return false;
    }
};

// Runs read and returns the message of any EConvertError it throws, or an empty string when it
// returns normally; other exceptions are not caught here.
QString conversionError(const std::function<void()> &read)
{
    try {
        read();
    } catch (const EConvertError &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

class TestZoEditors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedCharacters_data();
    void typedCharacters();
    void conversions_data();
    void conversions();
    void writingZeroLeavesTheEditEmpty();
    void enterMovesFocusButNotInMemo();
    void comboLoadsFallbackAndDeleteClears();
    void comboCompletesNothingAndShowsFocusColour();
    void pickerWithoutTickIsNull();
    void dialogStaysOpenWhileInputIsWrong();
    void f1OpensTheWindowsHelpTopic();
    void placementKeepsMarginsFromScreenEdges();
};

void TestZoEditors::typedCharacters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("number: point after digits") << int(TzoEdit::etNumber) << "12"
                                                << "."
                                                << "12.";
    QTest::newRow("number: second point") << int(TzoEdit::etNumber) << "12."
                                          << "."
                                          << "12.";
    // A point cannot start an empty number edit, so nothing is typed.
    QTest::newRow("number: point in empty edit") << int(TzoEdit::etNumber) << ""
                                                 << "."
                                                 << "";
    // A second leading zero is dropped, but a non-zero digit after one zero is kept as typed: "0"
    // plus "5" gives "05".
    QTest::newRow("number: double leading zero") << int(TzoEdit::etNumber) << "0"
                                                 << "0"
                                                 << "0";
    QTest::newRow("number: digit after zero") << int(TzoEdit::etNumber) << "0"
                                              << "5"
                                              << "05";
    QTest::newRow("number: zero after point") << int(TzoEdit::etNumber) << "0.5"
                                              << "0"
                                              << "0.50";
    // Number edits refuse both minus and letters; the integer row below shows integer edits also
    // refuse the point.
    QTest::newRow("number: minus and letters") << int(TzoEdit::etNumber) << "1"
                                               << "-a"
                                               << "1";
    QTest::newRow("integer: minus, point, letters") << int(TzoEdit::etInteger) << "7"
                                                    << "-.x"
                                                    << "7";
    QTest::newRow("integer: digits") << int(TzoEdit::etInteger) << ""
                                     << "042"
                                     << "042";
    // A free edit accepts every character, including minus, letters and a point.
    QTest::newRow("free: anything") << int(TzoEdit::etFree) << ""
                                    << "-a.0"
                                    << "-a.0";
}

void TestZoEditors::typedCharacters()
{
    QFETCH(int, type);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    TzoEdit edit;
    edit.SetEditType(TEditType(type));
    edit.setText(before);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), after);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // Backspace must remove one character from the expected text, or none when it is empty:
    // qMin(1, 0) chops nothing, while "12." becomes "12".
    QCOMPARE(edit.text(), after.chopped(qMin<int>(1, int(after.size()))));
}

void TestZoEditors::conversions_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("error");
    // Short names for the three edit types stored in the type column.
    const int free = TzoEdit::etFree, num = TzoEdit::etNumber, whole = TzoEdit::etInteger;
    // An empty number edit reads as 0.0 without error, whereas an empty date edit reads as a null
    // QVariant.
    QTest::newRow("double empty") << "AsDouble" << num << "" << QVariant(0.0) << "";
    QTest::newRow("double 12.5") << "AsDouble" << num << "12.5" << QVariant(12.5) << "";
    // AsDouble still parses a free edit holding letters and throws; the message quotes the text.
    QTest::newRow("double abc") << "AsDouble" << free << "abc" << QVariant() << "\"abc\" 不是有效的数字.";
    QTest::newRow("integer 42") << "AsInteger" << whole << "42" << QVariant(42) << "";
    QTest::newRow("integer 4.2") << "AsInteger" << free << "4.2" << QVariant() << "\"4.2\" 不是有效的整数.";
    QTest::newRow("date empty") << "AsDate" << free << "" << QVariant() << "";
    QTest::newRow("date ok") << "AsDate" << free << "2012-03-01" << QVariant(QDate(2012, 3, 1)) << "";
    QTest::newRow("date month 13") << "AsDate" << free << "2012-13-01" << QVariant() << "\"2012-13-01\" 不是有效的日期.";
    QTest::newRow("datetime ok") << "AsDateTime" << free << "2012-03-01 08:09:10" << QVariant(QDateTime(QDate(2012, 3, 1), QTime(8, 9, 10)))
                                 << "";
    QTest::newRow("datetime bad") << "AsDateTime" << free << "x" << QVariant() << "\"x\" 不是有效的日期.";
    QTest::newRow("variant number") << "AsVariant" << num << "2.5" << QVariant(2.5) << "";
    // AsVariant follows the edit type: a number edit gives a double, an integer edit a qint64, a
    // free edit the text itself, and an empty edit a null variant.
    QTest::newRow("variant integer") << "AsVariant" << whole << "17" << QVariant(qint64(17)) << "";
    QTest::newRow("variant free") << "AsVariant" << free << "abc" << QVariant(QStringLiteral("abc")) << "";
    QTest::newRow("variant empty") << "AsVariant" << whole << "" << QVariant() << "";
}

void TestZoEditors::conversions()
{
    QFETCH(QString, property);
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    QFETCH(QString, error);
    TzoEdit edit;
    edit.SetEditType(TEditType(type));
    edit.setText(text);
    QVariant got;
    // All five readers run inside conversionError, so a thrown EConvertError becomes the message
    // compared below and got stays invalid.
    const QString message = conversionError([&] {
        if (property == QStringLiteral("AsDouble"))
            got = edit.AsDouble();
        else if (property == QStringLiteral("AsInteger"))
            got = edit.AsInteger();
        else if (property == QStringLiteral("AsDate"))
            got = edit.AsDate();
        else if (property == QStringLiteral("AsDateTime"))
            got = edit.AsDateTime();
        else
            got = edit.AsVariant();
    });
    QCOMPARE(message, error);
    // The value is compared only when no error is expected, since a throwing reader leaves got
    // unset.
    if (error.isEmpty())
        QCOMPARE(got, value);
    QCOMPARE(edit.text(), text); // nothing in the edit changes

    // The batch update reads a typed value for a field of that kind with the same message.
    const QHash<QString, TFieldKind> kinds{{QStringLiteral("AsDouble"), TFieldKind::Float},
                                           {QStringLiteral("AsInteger"), TFieldKind::Integer},
                                           {QStringLiteral("AsDateTime"), TFieldKind::DateTime}};
    // Only Float, Integer and DateTime kinds are mapped, and empty texts are skipped; for the rest
    // ValueText::ToFieldValue must give the same message the edit gave, word for word.
    if (kinds.contains(property) && !text.isEmpty())
        QCOMPARE(conversionError([&] { ValueText::ToFieldValue(kinds[property], text); }), error);
}

void TestZoEditors::writingZeroLeavesTheEditEmpty()
{
    TzoEdit edit;
    edit.SetEditType(TzoEdit::etNumber);
    // SetAsDouble(0) clears the text, while SetAsVariant(0.0) below writes "0": the double setter
    // treats zero as empty and the variant setter does not.
    edit.SetAsDouble(0);
    QCOMPARE(edit.text(), QString());
    edit.SetAsDouble(1234.5);
    QCOMPARE(edit.text(), QStringLiteral("1234.5"));
    edit.SetAsVariant(0.0);
    QCOMPARE(edit.text(), QStringLiteral("0"));
    // Dates are written in ISO form. A null QVariant clears the edit, and an impossible date
    // string throws the same message a read would.
    edit.SetAsDate(QDate(2020, 2, 29));
    QCOMPARE(edit.text(), QStringLiteral("2020-02-29"));
    edit.SetAsDate(QVariant());
    QCOMPARE(edit.text(), QString());
    QCOMPARE(conversionError([&] { edit.SetAsDate(QStringLiteral("2020-02-30")); }), QStringLiteral("\"2020-02-30\" 不是有效的日期."));
}

void TestZoEditors::enterMovesFocusButNotInMemo()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new TzoEdit(&window);
    auto *combo = new TzoComboBox(&window);
    auto *memo = new TzoMemo(&window);
    layout->addWidget(first);
    layout->addWidget(combo);
    layout->addWidget(memo);
    window.show();
    // The window must be active before focus moves and focusWidget can be relied on.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    first->setFocus();
    // The focused edit paints its background aqua; once Enter moves focus on, it returns to the
    // palette's base colour.
    QCOMPARE(ZoColors::Background(first), ZoColors::Aqua());
    QTest::keyClick(first, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), combo);
    QCOMPARE(ZoColors::Background(first), QApplication::palette().color(QPalette::Base));
    // Shift+Return moves focus backwards, from the combo to the first edit.
    QTest::keyClick(combo, Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Return);
    QTest::keyClick(combo, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), memo);
    // In the memo Return inserts a newline instead of moving focus, so "a", Return, "b" gives two
    // lines and focus stays in the memo.
    QTest::keyClicks(memo, QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("b"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("a\nb"));
    QCOMPARE(QApplication::focusWidget(), memo);
}

void TestZoEditors::comboLoadsFallbackAndDeleteClears()
{
    TzoComboBox combo;
    // With no items, the fallback text is split at the CRLF into two lines shown in the list.
    combo.LoadItems({}, QStringLiteral("请在文件菜单下\r\n选项中设置"));
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(1), QStringLiteral("选项中设置"));
    // The fallback lines are shown, never chosen: not by keys, not by a click in the list.
    QCOMPARE(combo.currentIndex(), -1);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    // Down, End, and later a click on the first popup row must all leave the current index at -1.
    QTest::keyClick(&combo, Qt::Key_Down);
    QTest::keyClick(&combo, Qt::Key_End);
    QCOMPARE(combo.currentIndex(), -1);
    combo.showPopup();
    QAbstractItemView *list = combo.view();
    QTRY_VERIFY(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(combo.model()->index(0, 0)).center());
    combo.hidePopup();
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.SelectedText(), QString());
    combo.LoadItems({QStringLiteral("甲"), QStringLiteral("乙")}, QStringLiteral("x"));
    combo.SelectText(QStringLiteral("乙"));
    QCOMPARE(combo.SelectedText(), QStringLiteral("乙"));
    // Clearing the selection with Delete must emit currentIndexChanged exactly once.
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
    QTest::keyClick(&combo, Qt::Key_Delete);
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.SelectedText(), QString());
    QCOMPARE(changed.count(), 1);
    // Selecting a text that is not among the items leaves the index at -1.
    combo.SelectText(QStringLiteral("丙"));
    QCOMPARE(combo.currentIndex(), -1);
}

void TestZoEditors::comboCompletesNothingAndShowsFocusColour()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new TzoEdit(&window);
    auto *typed = new TzoComboBox(&window);
    auto *list = new TzoComboBox(&window);
    layout->addWidget(first);
    layout->addWidget(typed);
    layout->addWidget(list);
    typed->setEditable(true); // Qt hands every box that becomes editable an inline completer
    for (QComboBox *box : {typed, list})
        box->addItems({QStringLiteral("beijing xi"), QStringLiteral("beijing nan")});
    list->setCurrentIndex(-1);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    typed->setFocus();
    typed->clearEditText();
    // Typing "b" into the editable box must leave just "b", so no completion was inserted from the
    // "beijing" items.
    QTest::keyClicks(typed, QStringLiteral("b"));
    QCOMPARE(typed->currentText(), QStringLiteral("b"));

    // A list-only box paints its face, not a text area: that face turns aqua.
    auto aquaPixels = [&] {
        // Grabs the box as an image and counts pixels with low red and high green and blue.
        const QImage image = list->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.red() < 80 && c.green() > 180 && c.blue() > 180)
                    ++n; // aqua, give or take the style's shading
        return n;
    };
    QCOMPARE(aquaPixels(), 0);
    list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    // When focused, more than an eighth of the box's area must be aqua; for example, a 100×24 box
    // needs over 300 such pixels.
    QVERIFY(aquaPixels() > list->width() * list->height() / 8);
    first->setFocus();
    // QTRY_COMPARE waits for the repaint after focus leaves, until no aqua remains.
    QTRY_COMPARE(aquaPixels(), 0);
}

void TestZoEditors::pickerWithoutTickIsNull()
{
    TzoDateTimePicker picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QVERIFY(picker.AsDate().isValid()); // no check box: always a value
    picker.SetShowCheckbox(true);
    // With the check box shown and unticked, date, time and date-time all read as invalid.
    QVERIFY(!picker.AsDate().isValid());
    QVERIFY(!picker.AsTime().isValid());
    QVERIFY(!picker.AsDateTime().isValid());
    picker.SetAsDate(QDate(2011, 5, 6));
    QVERIFY(picker.Checked()); // a stored date ticks the box: it is read back as it was
    QCOMPARE(picker.AsDate(), QVariant(QDate(2011, 5, 6)));
    // A click unticks the box, and Clear afterwards also leaves the date null.
    QTest::mouseClick(picker.CheckBox(), Qt::LeftButton);
    QVERIFY(!picker.AsDate().isValid()); // untick: no date
    picker.Clear();
    QVERIFY(!picker.AsDate().isValid());
}

void TestZoEditors::dialogStaysOpenWhileInputIsWrong()
{
    TNeedsTextDlg dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // A click on OK with an empty edit is refused once, and the dialog stays visible.
    QTest::mouseClick(dlg.OkBtn1, Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.Refusals, 1);
    dlg.Edit->setFocus();
    QTest::keyClicks(dlg.Edit, QStringLiteral("x"));
    // Once the edit holds text, Ctrl+Return in it accepts the dialog and closes it with Accepted.
    QTest::keyClick(dlg.Edit, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Escape closes the reshown dialog with Rejected.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestZoEditors::f1OpensTheWindowsHelpTopic()
{
    ZkTest::TFreshHome home;
    QStringList opened;
    // The opener only records each path and reports success, so nothing is really opened; it is
    // reset to empty after the two presses.
    Launcher::SetOpener([&](const QString &path) {
        opened.append(path);
        return true;
    });
    TADlgFrm dlg;
    // With the name indexFrm, F1 on OK and a click on Help each open one path; the first ends in
    // /help/index.htm and exists in the fresh home, and an unknown topic falls back to that same
    // page.
    dlg.setObjectName(QStringLiteral("indexFrm"));
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(dlg.OkBtn1, Qt::Key_F1);
    QTest::mouseClick(dlg.HelpBtn1, Qt::LeftButton);
    Launcher::SetOpener({});
    QCOMPARE(opened.size(), 2);
    QVERIFY(opened[0].endsWith(QStringLiteral("/help/index.htm")));
    QVERIFY(QFileInfo::exists(opened[0]));
    QVERIFY(dlg.HelpPage(QStringLiteral("nosuchtopic")).endsWith(QStringLiteral("/help/index.htm")));
}

void TestZoEditors::placementKeepsMarginsFromScreenEdges()
{
    const QRect screen(0, 0, 1024, 768);
    // A 200×100 window is centred on the pointer: 512−100 gives 412 and 384−50 gives 334.
    QCOMPARE(TaFrm::PointerPlacement({512, 384}, {200, 100}, screen), QPoint(412, 334));
    // Near the bottom-right corner it is pulled back to keep 20 pixels on the right and 50 at the
    // bottom: 1024−200−20 gives 804 and 768−100−50 gives 618.
    QCOMPARE(TaFrm::PointerPlacement({1020, 760}, {200, 100}, screen), QPoint(1024 - 200 - 20, 768 - 100 - 50));
    // Near the top-left corner it is pushed out to 20,20.
    QCOMPARE(TaFrm::PointerPlacement({5, 5}, {200, 100}, screen), QPoint(20, 20));
    // BorderlessEdges names the edges a point lies near in a 100×100 window: 2,2 is near top and
    // left, 50,97 only the bottom, and the centre none.
    QCOMPARE(TaFrm::BorderlessEdges(2, 2, 100, 100), Qt::TopEdge | Qt::LeftEdge);
    QCOMPARE(TaFrm::BorderlessEdges(50, 97, 100, 100), Qt::Edges(Qt::BottomEdge));
    QCOMPARE(TaFrm::BorderlessEdges(50, 50, 100, 100), Qt::Edges());
}

// QTEST_MAIN creates a full QApplication, which these widget tests need.
QTEST_MAIN(TestZoEditors)
#include "tst_zoeditors.moc"
