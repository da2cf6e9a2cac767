/*
 * Drives the asset card window through its real widgets, the way a user would, and checks what
 * reaches the ledger database. Each test builds a fresh TLedger, usually seeds it, opens the main
 * window and gets the card from it by a toolbar click, an action or a double click. The test then
 * types, picks, clicks and presses keys through the helpers in the anonymous namespace. Results
 * are read back through record sets, raw SQL scalars and the scripted prompter, which records
 * every question and supplies canned answers, file names and typed texts. Modal dialogs are
 * handled by WhenModal callbacks, which must be registered before the click that opens the dialog.
 */
#include "LedgerUi.h"
#include "ZkTest.h"
#include "app/CustomLabels.h"
#include "app/Operator.h"
#include "app/Rights.h"
#include "data/RecordSet.h"
#include "ledger/Accessories.h"
#include "ledger/AssetHistory.h"
#include "ledger/AssetImages.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include "ui/framework/photos/ImageBox.h"
#include "ui/framework/photos/ImageDlg.h"
#include "ui/framework/photos/ZoPhoto.h"
#include "ui/windows/card/AccessoryEditor.h"
#include "ui/windows/card/AssetAccessoriesPanel.h"
#include "ui/windows/card/AssetEditPanel.h"
#include "ui/windows/card/AssetEditor.h"
#include "ui/windows/card/AssetHistoryPanel.h"
#include "ui/windows/main/MainFrm.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>

using namespace ZkTest;
using namespace LedgerUi;
using namespace Qt::StringLiterals;

namespace {

// Saves a picture of the widget only when the ZK_SHOTS environment variable names a folder, so
// ordinary runs write nothing. The folder is created if needed, and the file is the given name
// plus ".png".
void shot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZK_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w->grab().save(QDir(folder).filePath(name + u".png"_s));
}

// Presses a tool button found by object name. The test fails when the button is missing or
// disabled, because a disabled button would swallow the click silently.
void clickTool(QWidget *window, const char *name)
{
    auto *b = window->findChild<QToolButton *>(QString::fromLatin1(name));
    QVERIFY2(b && b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Unlike clickTool, any button kind is accepted and its enabled state is not checked.
void clickButton(QWidget *window, const char *name)
{
    auto *b = window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Replaces the text of an edit, or of an editable choice box, by typing.
void typeInto(QWidget *window, const char *name, const QString &text)
{
    // Home, then Shift+End, then Delete empties the box before the new text is typed. An empty
    // text therefore clears the field. Only editable choice boxes have a line edit; list-only
    // boxes go through pickWithKeys.
    QWidget *w = window->findChild<QWidget *>(QString::fromLatin1(name));
    QVERIFY2(w, name);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        w = combo->lineEdit();
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Home);
    QTest::keyClick(w, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    TypeText(w, text);
}

// Moves a list-only choice box with the arrow keys until `matches` holds.
void pickWithKeys(QWidget *window, const char *name, const std::function<bool(TComboBox *)> &matches)
{
    auto *box = window->findChild<TComboBox *>(QString::fromLatin1(name));
    QVERIFY2(box, name);
    box->setFocus();
    // The loop presses Down at most count()+1 times, so it ends even when no item matches; the
    // check after it then fails with the box's name. The search starts from the box's current
    // item.
    for (int i = 0; i <= box->count() && !matches(box); ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QVERIFY2(matches(box), name);
}

// Ticks a date picker's box and types the date.
void setDate(QWidget *window, const char *name, const QDate &date)
{
    auto *p = window->findChild<TzoDateTimePicker *>(QString::fromLatin1(name));
    QVERIFY2(p, name);
    // The click lands 4 px from the left edge, at half the check box's height, so it hits the tick
    // mark rather than the label. An already ticked picker is left as it is, since a click would
    // untick it.
    if (!p->Checked())
        QTest::mouseClick(p->CheckBox(), Qt::LeftButton, {}, QPoint(4, p->CheckBox()->height() / 2));
    QDateTimeEdit *e = p->Editor();
    e->setFocus();
    // Each section is selected and then filled with zero-padded digits. For example, 2021-03-15
    // types "2021", "03" and "15", so every section gets its full width whatever it held before.
    const QPair<QDateTimeEdit::Section, QString> parts[] = {
        {QDateTimeEdit::YearSection, u"yyyy"_s}, {QDateTimeEdit::MonthSection, u"MM"_s}, {QDateTimeEdit::DaySection, u"dd"_s}};
    for (const auto &[section, format] : parts) {
        e->setSelectedSection(section);
        QTest::keyClicks(e, date.toString(format));
    }
    QCOMPARE(p->AsDate().toDate(), date);
}

// Reads the displayed text of a line edit by object name. The edit must exist; a missing name
// dereferences null.
QString shown(QWidget *card, const char *name) { return card->findChild<QLineEdit *>(QString::fromLatin1(name))->text(); }

// Returns the first visible card among the window's children, after activating it and waiting for
// activation. A card that never becomes active only produces a warning and is still returned. The
// result is nullptr when no card is visible.
TAssetEditorFrm *currentCard(TmainFrm &frm)
{
    const auto cards = frm.findChildren<TAssetEditorFrm *>();
    for (TAssetEditorFrm *c : cards)
        if (c->isVisible()) {
            c->activateWindow();
            if (!QTest::qWaitForWindowActive(c))
                qWarning("card not active");
            return c;
        }
    return nullptr;
}

// Builds a solid-colour picture of the given size, 64 x 48 by default, and encodes it through
// Picture::Encode with the ".jpg" extension.
QByteArray jpegOf(const QColor &color, int w = 64, int h = 48)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return Picture::Encode(image, u".jpg"_s);
}

// Lists the kind of every history entry of the asset, in the record set's order. The tests expect
// the newest entry first, for example Edited before Added.
QList<int> historyKinds(int assetId)
{
    TAssetHistorySet h;
    h.OpenFor(assetId);
    QList<int> kinds;
    for (h.DataSet()->First(); !h.DataSet()->Eof(); h.DataSet()->Next())
        kinds.append(h.KindFld->AsInteger());
    return kinds;
}

int count(const QString &sql) { return Scalar(sql).toInt(); }

// Puts the list's cursor on `code`.
void selectCode(TmainFrm &frm, const QString &code) { QVERIFY(frm.Assets().DataSet()->Locate(u"Code"_s, code)); }

// Finds a popup menu action by object name, or nullptr if none has it. Callers trigger the result
// directly, so the name must exist.
QAction *menuItem(QMenu *menu, const QString &name)
{
    const auto actions = menu->actions();
    for (QAction *a : actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QString listCode(TmainFrm &frm) { return frm.Assets().CodeFld->AsString(); }

// Answers Yes/No/Cancel questions with `Answer`, recording them.
class TThreeWayPrompter : public TScriptedPrompter {
public:
    Answer Next = Answer::Cancel;
    Answer YesNoCancel(Icon icon, const QString &text) override
    {
        Messages.append({icon, text});
        return Next;
    }
};

// Loads the stored asset with the given code. If FetchAsset fails, the returned Id is 0 so callers
// can tell.
RAsset storedAsset(const QString &code)
{
    RAsset a;
    a.Id = QueryValue(u"select Id from assets where Code=:c"_s, {DBParam(u"c"_s, code)}).toInt();
    if (!TAssetsSet::FetchAsset(a, 1))
        a.Id = 0;
    return a;
}

} // namespace

// The slots ending in _data feed rows to the slot of the same stem. AddBackendRows makes those
// tests run once per database backend, with the backend name fetched as the "backend" column.
class TestAssetCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addAssetWithEveryField_data() { AddBackendRows(); }
    void addAssetWithEveryField();
    void checksAndSuggestions();
    void copyAsNewOfDisposedAsset();
    void stepsMoveTheList();
    void anotherOperatorsSaveIsNotOverwritten_data();
    void anotherOperatorsSaveIsNotOverwritten();
    void escClosesTheDropDownFirst();
    void unnamedCustomFieldsAreHidden();
    void pickListsOfANewLedger();
    void deleteFirstThenOnly();
    void accessoriesRoundTrip_data() { AddBackendRows(); }
    void accessoriesRoundTrip();
    void photosRoundTrip_data() { AddBackendRows(); }
    void photosRoundTrip();
    void undecodablePictureIsPlaceholder();
    void photoFitting_data();
    void photoFitting();
    void facesAndTabsScreenshots();
};

void TestAssetCard::addAssetWithEveryField()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Seed();
    // The operator's login is what the history entries must later name as their author.
    CurrentOperator().LoginId = u"clerk"_s;
    // The custom fields are named, so the card offers them.
    for (int i = 0; i < CustomLabels::Count; ++i)
        CustomLabels::SetLabel(i, u"项目%1"_s.arg(i + 1));
    // Restores the default labels when the test leaves, even on an early return from a failed
    // check, so later tests see unnamed custom fields.
    const auto defaultLabels = qScopeGuard([] { CustomLabels::Reset(); });
    TmainFrm frm;
    frm.show();
    clickTool(&frm, "btnAdd1");
    // Held in a QPointer so later checks see null rather than a dangling pointer if the card
    // deletes itself.
    QPointer<TAssetEditorFrm> card = currentCard(frm);
    QVERIFY(card && card->Editing());
    QCOMPARE(card->findChild<QLabel *>(u"LblTitle1"_s)->text(), u"添加新的固定资产记录"_s);

    typeInto(card, "edtCode1", u"B100"_s);
    typeInto(card, "edtBarCode1", u"690100"_s);
    typeInto(card, "cmbName1", u"服务器"_s);
    pickWithKeys(card, "edtClass1", [](TComboBox *b) {
        RCatalog c;
        b->GetCatalog(c);
        return c.Name == u"电脑"_s;
    });
    typeInto(card, "edtPartNo1", u"R740"_s);
    typeInto(card, "edtGBCode1", u"GB-1"_s);
    typeInto(card, "edtConfig1", u"2×CPU"_s);
    typeInto(card, "edtFactory1", u"戴尔"_s);
    typeInto(card, "edtBuildDate1", u"2020年"_s);
    typeInto(card, "edtQty1", u"2"_s);
    typeInto(card, "edtPrice1", u"1500.5"_s);
    typeInto(card, "cmbUnit1", u"台"_s);
    typeInto(card, "cmbAddKind1", u"购入"_s);
    pickWithKeys(card, "cmbUseDept1", [](TComboBox *b) {
        RDepartment d;
        b->GetDepartment(d);
        return d.Name == u"出纳组"_s;
    });
    typeInto(card, "cmbUseState1", u"在用"_s);
    typeInto(card, "cmbLayPlace1", u"机房"_s);
    typeInto(card, "cmbDepositary1", u"王芳"_s);
    setDate(card, "edtAccountDate1", QDate(2021, 3, 15));
    // A double click on the cost multiplies quantity and price.
    QTest::mouseDClick(card->findChild<QWidget *>(u"edtOriginValue1"_s), Qt::LeftButton);
    QCOMPARE(shown(card, "edtOriginValue1"), u"3001"_s);
    typeInto(card, "edtEndValue1", u"150"_s);
    typeInto(card, "edtEndValueRate1", u"5"_s);
    typeInto(card, "edtUseYears1", u"6"_s);
    pickWithKeys(card, "cmbMethodName1", [](TComboBox *b) {
        RMethod m;
        b->GetMethod(m);
        return m.Name == u"直线法"_s;
    });
    typeInto(card, "edtAssetNote1", u"主机房"_s);
    // The custom fields are addressed by numbered object names: six text fields, three number
    // fields and three date fields. The three dates are 2022-01-11, 2022-02-12 and 2022-03-13.
    for (int i = 1; i <= 6; ++i)
        typeInto(card, qPrintable(u"edtStr%1"_s.arg(i)), u"s%1"_s.arg(i));
    for (int i = 1; i <= 3; ++i)
        typeInto(card, qPrintable(u"edtFloat%1"_s.arg(i)), u"%1.5"_s.arg(i));
    for (int i = 1; i <= 3; ++i)
        setDate(card, qPrintable(u"edtDate%1"_s.arg(i)), QDate(2022, i, 10 + i));
    clickButton(card, "OkBtn1");

    // No message box was raised, so every required field passed the card's checks.
    QVERIFY(ledger.Prompter().Messages.isEmpty());
    QVERIFY(!card->Editing());
    RAsset stored;
    QVERIFY(TAssetsSet::FetchAsset(stored, 3));
    QCOMPARE(card->Asset().Id, stored.Id);
    QCOMPARE(stored.Code, u"B100"_s);
    QCOMPARE(stored.BarCode, u"690100"_s);
    QCOMPARE(stored.Name, u"服务器"_s);
    QCOMPARE(stored.CataName, u"电脑"_s);
    QCOMPARE(stored.UseDeptName, u"出纳组"_s);
    QCOMPARE(stored.MethodName, u"直线法"_s);
    QCOMPARE(QStringList({stored.PartNo, stored.GBCode, stored.Config, stored.Factory, stored.BuildDate, stored.Unit, stored.AddKind,
                          stored.UseState, stored.LayPlace, stored.Depositary, stored.AssetNote}),
             QStringList({u"R740"_s, u"GB-1"_s, u"2×CPU"_s, u"戴尔"_s, u"2020年"_s, u"台"_s, u"购入"_s, u"在用"_s, u"机房"_s, u"王芳"_s,
                          u"主机房"_s}));
    QCOMPARE(stored.Qty, 2);
    QCOMPARE(stored.Price, LedgerFixture::Yuan(1500.5));
    QCOMPARE(stored.OriginValue, TMoney::FromDouble(3001));
    QCOMPARE(stored.EndValue, TMoney::FromDouble(150.05)); // the residual follows the rate typed last: 3001 × 5 %
    QCOMPARE(stored.EndValueRate, 5);
    QCOMPARE(stored.UseYears, 6);
    QCOMPARE(stored.AccountDate->date(), QDate(2021, 3, 15));
    QCOMPARE(QStringList({stored.Str1, stored.Str6}), QStringList({u"s1"_s, u"s6"_s}));
    QCOMPARE(stored.Float3, 3.5);
    QCOMPARE(stored.Date2->date(), QDate(2022, 2, 12));
    // The new asset has no disposal date, so it counts as held.
    QVERIFY(!stored.ReduceDate);
    // The view shows it, the list holds it as its current row, the history says who.
    QCOMPARE(shown(card, "Edit1"), u"B100"_s);
    // The view face shows money with thousands grouping and two decimals, while the edit face
    // showed the plain "3001".
    QCOMPARE(shown(card, "Edit15"), u"3,001.00"_s);
    QCOMPARE(listCode(frm), u"B100"_s);
    TAssetHistorySet h;
    h.OpenFor(stored.Id);
    QCOMPARE(h.DataSet()->RecordCount(), 1);
    QCOMPARE(h.KindFld->AsInteger(), int(THistoryKind::Added));
    QCOMPARE(h.OperatorFld->AsString(), u"clerk"_s);

    // Edited through the card: one entry naming the field with its old and new value.
    clickTool(card, "EditAction1");
    QCOMPARE(card->findChild<QLabel *>(u"LblTitle1"_s)->text(), u"修改固定资产信息"_s);
    typeInto(card, "cmbLayPlace1", u"二楼"_s);
    clickButton(card, "OkBtn1");
    QCOMPARE(historyKinds(stored.Id), (QList<int>{int(THistoryKind::Edited), int(THistoryKind::Added)}));
    // Only the changed field is listed, with its old and new value joined by an arrow.
    QCOMPARE(Scalar(u"select Details from assethistory where Kind=2"_s).toString(), u"存放地点: 机房 → 二楼"_s);
    // Switching to the history tab makes the panel load its entries; it must then hold both the
    // Added and the Edited entry.
    card->Tabs()->setCurrentIndex(TAssetEditorFrm::tabHistory);
    QCOMPARE(card->HistoryPanel()->History().DataSet()->RecordCount(), 2);
    card->close();
}

void TestAssetCard::checksAndSuggestions()
{
    TLedger ledger;
    Seed();
    TmainFrm frm;
    frm.show();
    clickTool(&frm, "btnAdd1");
    TAssetEditorFrm *card = currentCard(frm);
    QVERIFY(card);
    // Saving an empty new card is refused on the name first. That is the only message, and no row
    // is written.
    clickButton(card, "OkBtn1");
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n资产名称必须填写.\t"_s);

    typeInto(card, "cmbName1", u"叉车"_s);
    // Choosing any method with a positive Id turns on the depreciation checks. Cost 0, with no
    // years and no start date, then yields the combined message listing each missing term.
    pickWithKeys(card, "cmbMethodName1", [](TComboBox *b) {
        RMethod m;
        b->GetMethod(m);
        return m.Id > 0;
    });
    typeInto(card, "edtOriginValue1", u"0"_s);
    clickButton(card, "OkBtn1");
    // An empty residual value is 0, which is allowed; only a negative one is refused.
    QCOMPARE(ledger.Prompter().LastText(),
             u"\r\n计提折旧必须填写以下信息:\t\t\r\n\r\n原值必须大于零\r\n折旧年限必须大于零\r\n启用日期必需填写\r\n\r\n请补充完整.\t"_s);
    QVERIFY(card->Editing());
    // The seeded ledger holds 5 assets, so the refused save added none.
    QCOMPARE(count(u"select count(*) from assets"_s), 5);

    // Residual value from cost and rate; rate from residual and cost.
    typeInto(card, "edtOriginValue1", u"10000"_s);
    typeInto(card, "edtEndValueRate1", u"5"_s);
    // Return moves the focus on. The residual is then read after its own box takes the focus:
    // 10000 × 5 % = 500.
    QTest::keyClick(card->findChild<QWidget *>(u"edtEndValueRate1"_s), Qt::Key_Return); // on to the next box
    card->findChild<QWidget *>(u"edtEndValue1"_s)->setFocus();
    QCOMPARE(shown(card, "edtEndValue1"), u"500"_s);
    typeInto(card, "edtOriginValue1", u"10000.5"_s);
    QCOMPARE(shown(card, "edtEndValue1"), u"500.03"_s); // 500.025 to the cent, half away from zero
    typeInto(card, "edtEndValue1", u"500"_s);
    card->findChild<QWidget *>(u"edtEndValueRate1"_s)->setFocus();
    QCOMPARE(shown(card, "edtEndValueRate1"), u"4"_s); // 4.9997 %, cut to a whole percent
    // The three money boxes are emptied so that the save below runs with no cost, residual or
    // rate.
    typeInto(card, "edtOriginValue1", u""_s);
    typeInto(card, "edtEndValue1", u""_s);
    typeInto(card, "edtEndValueRate1", u""_s);

    // No method: stored with MethodId -1 and no terms checked.
    auto *method = card->findChild<TComboBox *>(u"cmbMethodName1"_s);
    method->setFocus();
    // Delete on the list-only method box clears the choice, which is stored as MethodId -1 and
    // skips the depreciation checks.
    QTest::keyClick(method, Qt::Key_Delete);
    clickButton(card, "OkBtn1");
    QVERIFY(!card->Editing());
    QCOMPARE(Scalar(u"select MethodId from assets where Name='叉车'"_s).toInt(), -1);
    card->close();
}

void TestAssetCard::copyAsNewOfDisposedAsset()
{
    TLedger ledger;
    Seed();
    // A005 gets a residual value, a bar code, a custom text and a disposal date. The copy must
    // keep the first and third, and drop the bar code and the date.
    AppDatabase().Execute(u"update assets set EndValue=10, BarCode='B5', Str2='x2' where Code='A005'"_s);
    AppDatabase().Execute(u"update assets set ReduceDate=:d where Code='A005'"_s, {DBParam(u"d"_s, QDateTime(QDate(2024, 1, 1), QTime()))});
    TmainFrm frm;
    frm.show();
    frm.findChild<TComboBox *>(u"cmbState1"_s)->setCurrentIndex(0); // every asset
    frm.ShowAll();
    selectCode(frm, u"A005"_s);
    // A copy of the source row is taken before the copy action, so the comparison below uses the
    // values as they were read.
    const RAsset source = frm.Assets().AsData();
    frm.Action(u"N_CopyAddAsset"_s)->trigger();
    TAssetEditorFrm *card = currentCard(frm);
    QVERIFY(card && card->Editing());
    QCOMPARE(shown(card, "edtCode1"), QString());
    QCOMPARE(shown(card, "edtBarCode1"), QString());
    typeInto(card, "edtCode1", u"A006"_s);
    clickButton(card, "OkBtn1");
    // The prompter's last text is flattened to one line, so a refused save prints its reason in
    // the failure message.
    QVERIFY2(!card->Editing(), qPrintable(ledger.Prompter().LastText().replace(u'\r', u' ').replace(u'\n', u' ')));
    RAsset copy;
    QVERIFY(TAssetsSet::FetchAsset(copy, 3));
    QCOMPARE(copy.Code, u"A006"_s);
    QVERIFY(copy.BarCode.isEmpty());
    QVERIFY(!copy.ReduceDate); // a copy is held
    // The expected record is the source with only the fields a copy is allowed to change replaced.
    // Every other field, custom ones included, must come over unchanged.
    RAsset expected = source;
    expected.Id = copy.Id;
    expected.Code = copy.Code;
    expected.BarCode.clear();
    expected.ReduceDate.reset();
    expected.Stamp = copy.Stamp; // read from another row
    QCOMPARE(copy, expected);
    QCOMPARE(listCode(frm), u"A006"_s);
    card->close();
}

void TestAssetCard::anotherOperatorsSaveIsNotOverwritten_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<int>("answer");
    // Each backend gets three rows, one per answer to the conflict question. The answer is carried
    // as an int and cast back in the test.
    const QList<QPair<const char *, TPrompter::Answer>> answers = {
        {"reload", TPrompter::Answer::Yes}, {"save over", TPrompter::Answer::No}, {"keep editing", TPrompter::Answer::Cancel}};
    for (const QString &backend : Backends())
        for (const auto &[name, answer] : answers)
            QTest::newRow(qPrintable(backend + u'/' + QString::fromLatin1(name))) << backend << int(answer);
}

// Two operators have the same card open on one ledger; the second to save is
// asked what to do and nothing is overwritten before the answer.
void TestAssetCard::anotherOperatorsSaveIsNotOverwritten()
{
    QFETCH(QString, backend);
    QFETCH(int, answer);
    TLedger ledger(backend);
    Seed();
    // The shared prompter is swapped for the three-way one, and the previous owner is kept so it
    // can be restored at the end.
    auto own = SetPrompter(std::make_unique<TThreeWayPrompter>());
    auto &prompter = static_cast<TThreeWayPrompter &>(Prompter());
    prompter.Next = TPrompter::Answer(answer);
    const RAsset read = storedAsset(u"A001"_s);
    TAssetEditorFrm card;
    // OnDone writes the edited asset through SaveAsset. The card is used here without a main
    // window.
    card.OnDone = [](RAsset &a) { return TAssetsSet::SaveAsset(a); };
    card.ViewAsset(read);
    card.show();
    clickTool(&card, "EditAction1");
    typeInto(&card, "edtAssetNote1", u"我的备注"_s);
    {
        // A second connection stands for the other operator. It writes note and place after our
        // card read the row, and it closes at the end of the block, before our save.
        TDatabase other; // the other operator's program
        other.Connect(ledger.ConnectionString());
        QCOMPARE(other.ExecSQL(u"update assets set AssetNote='对方的备注', LayPlace='仓库' where Id=:Id"_s, {DBParam(u"Id"_s, read.Id)}),
                 1);
    }
    clickButton(card.EditPanel(), "OkBtn1");
    // The save met the other write and asked exactly one question before storing anything.
    QCOMPARE(prompter.Messages.size(), 1);
    QVERIFY(prompter.LastText().contains(u"该资产已被其他操作员修改"_s));
    const RAsset now = storedAsset(u"A001"_s);
    switch (TPrompter::Answer(answer)) {
    // After reloading, the card shows the other operator's place. The next save starts from the
    // reloaded row, so it raises no question and keeps their place under our note.
    case TPrompter::Answer::Yes: // the other's values are shown, and saved from there without a question
        QVERIFY(!card.Editing());
        QCOMPARE(shown(&card, "Edit9"), u"仓库"_s);
        QCOMPARE(now.AssetNote, u"对方的备注"_s);
        clickTool(&card, "EditAction1");
        typeInto(&card, "edtAssetNote1", u"我的备注"_s);
        clickButton(card.EditPanel(), "OkBtn1");
        QVERIFY(!card.Editing());
        QCOMPARE(prompter.Messages.size(), 1);
        QCOMPARE(storedAsset(u"A001"_s).AssetNote, u"我的备注"_s);
        QCOMPARE(storedAsset(u"A001"_s).LayPlace, u"仓库"_s);
        break;
    case TPrompter::Answer::No: // saved over it, as the user chose
        QVERIFY(!card.Editing());
        QCOMPARE(now.AssetNote, u"我的备注"_s);
        // Saving over writes the whole card, so the other operator's place is replaced by the
        // value our card read. Exactly one Edited entry records it.
        QCOMPARE(now.LayPlace, read.LayPlace);
        QCOMPARE(historyKinds(read.Id).count(int(THistoryKind::Edited)), 1);
        break;
    case TPrompter::Answer::Cancel: // still editing, nothing stored; the next save asks again
        QVERIFY(card.Editing());
        QCOMPARE(card.EditPanel()->edtAssetNote1->text(), u"我的备注"_s);
        QCOMPARE(now.AssetNote, u"对方的备注"_s);
        // Cancel leaves the conflict unresolved, so the second save asks again. With Cancel
        // answered again, the other operator's note stays stored.
        clickButton(card.EditPanel(), "OkBtn1");
        QCOMPARE(prompter.Messages.size(), 2);
        QCOMPARE(storedAsset(u"A001"_s).AssetNote, u"对方的备注"_s);
        break;
    }
    SetPrompter(std::move(own));
}

void TestAssetCard::stepsMoveTheList()
{
    TLedger ledger;
    Seed();
    TmainFrm frm;
    frm.show();
    // A double click on the list's second row opens the card on it.
    const QPoint cell = frm.Grid()->visualRect(frm.Grid()->model()->index(1, 1)).center();
    QTest::mouseClick(frm.Grid()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(frm.Grid()->viewport(), Qt::LeftButton, {}, cell);
    TAssetEditorFrm *card = currentCard(frm);
    QVERIFY(card && !card->Editing());
    // The default filter lists A001, A003 and A005, so the second row is A003.
    QCOMPARE(shown(card, "Edit1"), u"A003"_s);
    clickTool(card, "PrevAction1");
    QCOMPARE(shown(card, "Edit1"), u"A001"_s);
    QCOMPARE(listCode(frm), u"A001"_s);
    clickTool(card, "PrevAction1"); // the first stays
    QCOMPARE(shown(card, "Edit1"), u"A001"_s);
    clickTool(card, "NextAction1");
    clickTool(card, "NextAction1");
    QCOMPARE(shown(card, "Edit1"), u"A005"_s);
    QCOMPARE(listCode(frm), u"A005"_s);
    // After the card's steps, the grid's current row still maps to the record the data set's
    // cursor is on.
    QCOMPARE(frm.Grid()->RecordOfRow(frm.Grid()->currentIndex().row()), frm.Assets().DataSet()->RecNo());
    // A write elsewhere is seen after 刷新.
    AppDatabase().Execute(u"update assets set Name='新名' where Code='A005'"_s);
    clickTool(card, "RefreshAction1");
    QCOMPARE(shown(card, "Edit2"), u"新名"_s);
    QCOMPARE(frm.Assets().NameFld->AsString(), u"新名"_s);
    card->close();
}

// Esc in an open drop-down closes only the list; the next Esc asks before
// the typed asset is thrown away. Keys go where a user's keys go: to the
// open list while there is one.
void TestAssetCard::escClosesTheDropDownFirst()
{
    TLedger ledger;
    Seed();
    TmainFrm frm;
    frm.show();
    clickTool(&frm, "btnAdd1");
    QPointer<TAssetEditorFrm> card = currentCard(frm);
    QVERIFY(card && card->Editing());
    typeInto(card, "edtCode1", u"B200"_s);
    auto *addKind = card->findChild<QComboBox *>(u"cmbAddKind1"_s);
    addKind->setFocus();
    // Alt+Down opens the drop-down's popup list, as a user's key would.
    QTest::keyClick(addKind, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(addKind->view()->isVisible());
    shot(card, u"card-dropdown-open"_s);
    // With no widget given, QTest sends the key to the active popup's focus widget when a popup is
    // open. The Esc therefore reaches the list, not the card.
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Escape);
    QTRY_VERIFY(!addKind->view()->isVisible());
    QVERIFY(card && card->isVisible() && card->Editing());
    QCOMPARE(card->findChild<QLineEdit *>(u"edtCode1"_s)->text(), u"B200"_s);
    QVERIFY(ledger.Prompter().Texts().isEmpty());
    shot(card, u"card-after-esc"_s);

    // The next Esc, in the box that still has the focus, is the card's.
    ledger.Prompter().Answers = {false};
    QTest::keyClick(addKind, Qt::Key_Escape);
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n输入的内容尚未保存, 确定要放弃吗?\t"_s);
    QVERIFY(card && card->Editing());
    QCOMPARE(card->findChild<QLineEdit *>(u"edtCode1"_s)->text(), u"B200"_s);
    // 取消 asks the same question; kept, the card goes on editing.
    ledger.Prompter().Answers = {false};
    clickButton(card, "CancelBtn1");
    // The Cancel button raised the same question a second time, and it was declined again.
    QCOMPARE(ledger.Prompter().Texts().size(), 2);
    QVERIFY(card && card->Editing());
    ledger.Prompter().Answers = {true};
    QTest::keyClick(addKind, Qt::Key_Escape);
    // Once the discard is accepted, the card may be deleted, which nulls the QPointer, or only
    // hidden; either counts as closed.
    QTRY_VERIFY(!card || !card->isVisible());
    QCOMPARE(Scalar(u"select count(*) from assets where Code='B200'"_s).toInt(), 0);
}

// A custom field still called 字符型2 ... is not in use: neither face of the
// card shows it, as the list does not; a named one shows under its name.
void TestAssetCard::unnamedCustomFieldsAreHidden()
{
    TLedger ledger;
    Seed();
    // Only the first custom text field gets a name; all other custom fields keep their default
    // labels.
    CustomLabels::SetLabel(0, u"资金来源"_s);
    const auto defaultLabels = qScopeGuard([] { CustomLabels::Reset(); });
    TmainFrm frm;
    frm.show();
    frm.ShowAll();
    frm.Action(u"N_OpenAsset"_s)->trigger();
    QPointer<TAssetEditorFrm> card = currentCard(frm);
    QVERIFY(card && !card->Editing());
    // Collects the texts of the labels visible on the card's current face and tab.
    auto shownLabels = [&card] {
        QStringList texts;
        for (const QLabel *l : card->findChildren<QLabel *>())
            if (l->isVisible())
                texts.append(l->text());
        return texts;
    };
    auto *tabs = card->findChild<QTabBar *>();
    // Every tab of the view face is shown in turn, because hidden labels on other tabs would not
    // count as visible.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QVERIFY(!shownLabels().contains(u"字符型2"_s) && !shownLabels().contains(u"日期型3"_s));
    }
    clickTool(card, "EditAction1");
    QVERIFY(card->Editing());
    QVERIFY(shownLabels().contains(u"资金来源"_s));
    QVERIFY(card->findChild<QWidget *>(u"edtStr1"_s)->isVisible());
    // The unnamed fields' edits are hidden on the edit face too, not only their labels.
    for (const char *name : {"edtStr2", "edtFloat1", "edtDate3"})
        QVERIFY2(!card->findChild<QWidget *>(QLatin1StringView(name))->isVisible(), name);
    QVERIFY(!shownLabels().contains(u"字符型2"_s));
    card->close();
}

// A new ledger offers the usual 增加方式 and 使用情况 in the card's drop-downs.
void TestAssetCard::pickListsOfANewLedger()
{
    TLedger ledger;
    Seed();
    TmainFrm frm;
    frm.show();
    clickTool(&frm, "btnAdd1");
    QPointer<TAssetEditorFrm> card = currentCard(frm);
    QVERIFY(card && card->Editing());
    auto *addKind = card->findChild<QComboBox *>(u"cmbAddKind1"_s);
    // A new card starts with no way of adding selected.
    QCOMPARE(addKind->currentText(), QString());
    addKind->setFocus();
    QTest::keyClick(addKind, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(addKind->view()->isVisible());
    // Down then Return inside the open list picks an entry and closes the popup; the result must
    // be the expected seeded entry.
    QTest::keyClick(addKind->view(), Qt::Key_Down);
    QTest::keyClick(addKind->view(), Qt::Key_Return);
    QTRY_VERIFY(!addKind->view()->isVisible());
    QCOMPARE(addKind->currentText(), u"自建"_s);
    auto *useState = card->findChild<QComboBox *>(u"cmbUseState1"_s);
    QCOMPARE(useState->itemText(0), u"在用"_s);
    QVERIFY(useState->findText(u"报废待处理"_s) >= 0);
    card->close();
}

void TestAssetCard::deleteFirstThenOnly()
{
    {
        TLedger ledger;
        Seed();
        TmainFrm frm;
        frm.show();
        selectCode(frm, u"A001"_s);
        frm.Action(u"N_OpenAsset"_s)->trigger();
        TAssetEditorFrm *card = currentCard(frm);
        ledger.Prompter().Answers = {false};
        clickTool(card, "DeleteAction1"); // cancelled
        QCOMPARE(ledger.Prompter().LastText(), u"\r\n确定要删除固定资产 A001 吗\t\t"_s);
        // The declined question left all 5 assets in place.
        QCOMPARE(count(u"select count(*) from assets"_s), 5);
        clickTool(card, "DeleteAction1");
        // After the delete, the card moves on to the next row of the list instead of closing.
        QCOMPARE(shown(card, "Edit1"), u"A003"_s); // the next one
        QCOMPARE(Codes(frm.Assets().DataSet()), (QStringList{u"A003"_s, u"A005"_s}));
        // The delete is recorded in asset 1's history as the newest entry, above its Added entry.
        QCOMPARE(historyKinds(1), (QList<int>{int(THistoryKind::Deleted), int(THistoryKind::Added)}));
        card->close();
    }
    TLedger ledger;
    // The one saved asset makes the ledger hold a single row for the card to open.
    RAsset only = LedgerFixture::Asset(u"S1"_s, 0, QDate(2020, 1, 1), 0, 10, 0);
    LedgerFixture::Save(only);
    TmainFrm frm;
    frm.show();
    frm.Action(u"N_OpenAsset"_s)->trigger();
    QPointer<TAssetEditorFrm> card = currentCard(frm);
    QVERIFY(card);
    clickTool(card, "DeleteAction1");
    // Deleting the only asset leaves nothing to show, so the card closes and is deleted, which
    // nulls the QPointer.
    QTRY_VERIFY(!card); // closed and gone
    QVERIFY(frm.Assets().DataSet()->IsEmpty());
}

void TestAssetCard::accessoriesRoundTrip()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Seed();
    CurrentOperator().LoginId = u"kim"_s;
    TmainFrm frm;
    frm.show();
    frm.Action(u"N_OpenAsset"_s)->trigger();
    TAssetEditorFrm *card = currentCard(frm);
    // The tab is chosen by a real click at the centre of the accessories tab, as a user would
    // choose it.
    QTest::mouseClick(card->Tabs(), Qt::LeftButton, {}, card->Tabs()->tabRect(TAssetEditorFrm::tabAccessories).center());
    TAssetAccessoriesPanel *panel = card->AccessoriesPanel();
    QVERIFY(panel && panel->isVisible());
    // The handler is registered before the click because the accessory dialog runs modally and
    // blocks until it closes.
    WhenModal("TAccessoryEditorFrm", [](QWidget *dlg) {
        typeInto(dlg, "edtName1", u"显示器"_s);
        typeInto(dlg, "edtPartNo1", u"U2720"_s);
        typeInto(dlg, "edtQty1", u"2"_s);
        typeInto(dlg, "edtFund1", u"1999.9"_s);
        clickButton(dlg, "OkBtn1");
    });
    clickButton(panel, "AccessoryAddAction1");
    QCOMPARE(panel->Accessories().DataSet()->RecordCount(), 1);
    QCOMPARE(Scalar(u"select Fund from accessories where AssetId=1"_s).toDouble(), 1999.9);
    // A unit that was never typed is stored as an empty string.
    QVERIFY(Scalar(u"select Unit from accessories"_s).toString().isEmpty());

    // 修改 from the grid's menu, then 删除 after the question.
    WhenModal("TAccessoryEditorFrm", [](QWidget *dlg) {
        QCOMPARE(dlg->findChild<QLineEdit *>(u"edtName1"_s)->text(), u"显示器"_s);
        typeInto(dlg, "edtQty1", u"3"_s);
        clickButton(dlg, "OkBtn1");
    });
    // The grid's popup menu action is triggered directly, without opening the menu on screen.
    menuItem(panel->Grid()->PopupMenuZo(), u"AccessoryEdit1"_s)->trigger();
    QCOMPARE(Scalar(u"select Qty from accessories"_s).toInt(), 3);
    QCOMPARE(panel->Accessories().QtyFld->AsInteger(), 3);
    // Back on the same asset the list is not read again.
    card->Tabs()->setCurrentIndex(TAssetEditorFrm::tabOther);
    card->Tabs()->setCurrentIndex(TAssetEditorFrm::tabAccessories);
    // Switching away and back keeps the panel's loaded list, so the load counter stays at 1.
    QCOMPARE(panel->LoadCount(), 1);
    menuItem(panel->Grid()->PopupMenuZo(), u"AccessoryDelete1"_s)->trigger();
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n您确定要删除附件 显示器 吗?\t"_s);
    QCOMPARE(count(u"select count(*) from accessories"_s), 0);
    QVERIFY(panel->Accessories().DataSet()->IsEmpty());
    // The two newest history entries are the removal above the addition.
    QCOMPARE(historyKinds(1).mid(0, 2), (QList<int>{int(THistoryKind::AccessoryRemoved), int(THistoryKind::AccessoryAdded)}));
    QCOMPARE(Scalar(u"select Operator from assethistory where Kind=12"_s).toString(), u"kim"_s);
    card->close();
}

void TestAssetCard::photosRoundTrip()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Seed();
    // The file gets an upper-case extension to check that the stored extension is made lower case.
    const QString file = QDir(ledger.Path()).filePath(u"Front.JPG"_s);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray jpeg = jpegOf(Qt::red, 300, 100);
    f.write(jpeg);
    f.close();

    TmainFrm frm;
    frm.show();
    frm.Action(u"N_OpenAsset"_s)->trigger();
    TAssetEditorFrm *card = currentCard(frm);
    card->Tabs()->setCurrentIndex(TAssetEditorFrm::tabImages);
    TImageBox *box = card->ImageBox();
    QVERIFY(box);
    // Adding needs right 23.
    Rights::SetChecker([](TRight r) { return r != TRight::PhotoAdd; });
    clickButton(card, "ImageAddAction1");
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(23).\t"_s);
    Rights::SetChecker([](TRight) { return true; });
    // The prompter supplies the file name for the open dialog and the caption for the name
    // question, in the order the add action asks for them.
    ledger.Prompter().FileNames = {file};
    ledger.Prompter().TypedTexts = {u"正面"_s};
    clickButton(card, "ImageAddAction1");
    QCOMPARE(int(box->Photos().size()), 1);
    TzoPhoto *photo = box->Photos()[0].get();
    QCOMPARE(photo->Caption(), u"正面"_s);
    QCOMPARE(photo->Ext(), u".jpg"_s); // lower case, whatever the file says
    QCOMPARE(photo->Picture().size(), QSize(300, 100));
    QCOMPARE(Scalar(u"select Ext from assetimages"_s).toString(), u".jpg"_s);
    // The stored bytes equal the file's bytes, so the picture is kept as read and not encoded
    // again.
    QCOMPARE(Scalar(u"select Photo from assetimages"_s).toByteArray(), jpeg);

    // The picker offers every kind of picture first, so a PNG is not hidden behind a JPEG filter.
    QVERIFY(TImageDlgFrm::PictureFilter().startsWith(u"所有图片 (*.jpg *.jpeg *.png *.bmp *.ico);;"_s));

    // Open by double click: the dialog shows the picture; loading another and OK writes it.
    const QString second = QDir(ledger.Path()).filePath(u"back.png"_s);
    QImage(20, 10, QImage::Format_RGB32).save(second, "PNG");
    ledger.Prompter().FileNames = {second};
    WhenModal("TImageDlgFrm", [](QWidget *w) {
        auto *dlg = static_cast<TImageDlgFrm *>(w);
        QCOMPARE(dlg->Image1->pixmap().size(), QSize(300, 100));
        dlg->LoadClick();
        QCOMPARE(dlg->Image1->pixmap().size(), QSize(20, 10));
        clickButton(dlg, "OkBtn1");
    });
    // The double click on the picture opens the dialog, and the handler registered above drives
    // it.
    QTest::mouseDClick(photo->PictureControl(), Qt::LeftButton);
    QCOMPARE(Scalar(u"select Ext from assetimages"_s).toString(), u".png"_s);
    QCOMPARE(photo->Picture().size(), QSize(20, 10));

    // Rename through the menu; delete needs right 25, then the question.
    QTest::mouseClick(photo->PictureControl(), Qt::LeftButton);
    QVERIFY(photo->Selected());
    ledger.Prompter().TypedTexts = {u"背面"_s};
    menuItem(box->PhotoMenu(), u"PhotoRename1"_s)->trigger();
    // The question is recorded as title, prompt and default text joined by bars.
    QCOMPARE(ledger.Prompter().TextQuestions.last(), u"提示|请输入图片名称|正面"_s); // the name to change, filled in
    QCOMPARE(Scalar(u"select Subject from assetimages"_s).toString(), u"背面"_s);
    Rights::SetChecker([](TRight r) { return r != TRight::PhotoDelete; });
    // With the delete right withheld, the delete action stores no change; the photo count stays 1.
    menuItem(box->PhotoMenu(), u"PhotoDelete1"_s)->trigger();
    Rights::SetChecker([](TRight) { return true; });
    QCOMPARE(count(u"select count(*) from assetimages"_s), 1);
    menuItem(box->PhotoMenu(), u"PhotoDelete1"_s)->trigger();
    QCOMPARE(ledger.Prompter().LastText(), u"\r您确定要删除 该图片 吗?\t\t"_s);
    QCOMPARE(count(u"select count(*) from assetimages"_s), 0);
    QVERIFY(box->Photos().empty());
    QCOMPARE(historyKinds(1).mid(0, 2), (QList<int>{int(THistoryKind::PhotoRemoved), int(THistoryKind::PhotoAdded)}));
    card->close();
}

void TestAssetCard::undecodablePictureIsPlaceholder()
{
    TLedger ledger;
    Seed();
    TAssetImageSet set;
    set.LoadForAsset(1);
    // The bytes of the first photo do not form a picture the card can show, so it must appear as a
    // placeholder with its caption.
    set.AddPhoto(1, u".emf"_s, QByteArray("\x01\x00\x00\x00 metafile", 14), u"图纸"_s);
    set.AddPhoto(1, u".jpg"_s, jpegOf(Qt::blue), u"照片"_s);
    TmainFrm frm;
    frm.show();
    frm.Action(u"N_OpenAsset"_s)->trigger();
    TAssetEditorFrm *card = currentCard(frm);
    card->Tabs()->setCurrentIndex(TAssetEditorFrm::tabImages);
    TImageBox *box = card->ImageBox();
    // The photos appear in the order they were added.
    QCOMPARE(int(box->Photos().size()), 2);
    TzoPhoto *drawing = box->Photos()[0].get();
    QVERIFY(drawing->IsPlaceholder());
    QCOMPARE(drawing->Caption(), u"图纸"_s);
    QCOMPARE(drawing->PlaceholderText(), u"无法显示这张EMF格式的图片."_s);
    QVERIFY(!box->Photos()[1]->IsPlaceholder());
    shot(card, u"card-photo-placeholder"_s);
    // Opening it says why and offers the dialog; the stored photo stays as it was.
    WhenModal("TImageDlgFrm", [](QWidget *dlg) { clickButton(dlg, "CancelBtn1"); });
    QTest::mouseDClick(drawing->PictureControl(), Qt::LeftButton);
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n无法显示这张EMF格式的图片.\t"_s);
    QCOMPARE(count(u"select count(*) from assetimages"_s), 2);
    card->close();
}

void TestAssetCard::photoFitting_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("placed");
    // Frame 120 x 100 at (10, 10): pictures fit into 104 x 84, centred, ties to even.
    QTest::newRow("small wide is scaled up to the width") << QSize(20, 10) << QRect(18, 34, 104, 52);
    QTest::newRow("small tall is scaled up to the height") << QSize(10, 20) << QRect(49, 18, 42, 84);
    QTest::newRow("wide fills the width") << QSize(800, 200) << QRect(18, 47, 104, 26);
    QTest::newRow("tall fills the height") << QSize(100, 400) << QRect(60, 18, 21, 84);
}

void TestAssetCard::photoFitting()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, placed);
    QCOMPARE(TzoPhoto::FitPicture(picture, QRect(10, 10, 120, 100)), placed);
}

void TestAssetCard::facesAndTabsScreenshots()
{
    TLedger ledger;
    Seed();
    // Asset 1 gets a bar code, a custom text and money values, so the other tab has something to
    // show.
    AppDatabase().Execute(u"update assets set BarCode='6901', Str1='甲', Qty=1, Price=100, EndValue=5 where Id=1"_s);
    RAccessory a;
    a.AssetId = 1;
    a.ProductName = u"键盘"_s;
    a.Qty = 1;
    // One accessory and one photo fill their tabs for the screenshots.
    TAccessoriesSet::SaveAccessory(a);
    TAssetImageSet set;
    set.LoadForAsset(1);
    set.AddPhoto(1, u".jpg"_s, jpegOf(QColor(40, 120, 200), 160, 120), u"正面"_s);
    TmainFrm frm;
    frm.show();
    frm.Action(u"N_OpenAsset"_s)->trigger();
    TAssetEditorFrm *card = currentCard(frm);
    // The view face shows the class and department names resolved from their ids.
    QCOMPARE(shown(card, "Edit16"), u"电脑"_s);
    QCOMPARE(shown(card, "Edit12"), u"出纳组"_s);
    // The names array needs one entry for each tab, in tab order, because the loop indexes it by
    // tab number.
    const char *names[] = {"other", "accessories", "photos", "changes", "repairs", "disposal", "history"};
    for (int tab = 0; tab < card->Tabs()->count(); ++tab) {
        QTest::mouseClick(card->Tabs(), Qt::LeftButton, {}, card->Tabs()->tabRect(tab).center());
        // Each tab click must bring its own page into view.
        QVERIFY(card->TabPage(TAssetEditorFrm::TTab(tab))->isVisible());
        shot(card, u"card-view-%1"_s.arg(QString::fromLatin1(names[tab])));
    }
    card->Tabs()->setCurrentIndex(TAssetEditorFrm::tabOther);
    QCOMPARE(shown(card, "Edit42"), u"6901"_s);
    QCOMPARE(shown(card, "Edit24"), u"甲"_s);
    clickTool(card, "EditAction1");
    QVERIFY(card->Editing());
    shot(card, u"card-edit"_s);
    // Cancel without any change returns to the view face and leaves the card open.
    clickButton(card, "CancelBtn1"); // back to the view of a stored asset
    QVERIFY(!card->Editing() && card->isVisible());
    card->close();
}

QTEST_MAIN(TestAssetCard)
#include "tst_assetcard.moc"
