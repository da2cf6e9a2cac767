#include "ui/framework/forms/ADlgFrm.h"
#include "ui/framework/editors/ZoKeys.h"
#include "ui/framework/forms/DialogBand.h"
#include "ui/framework/forms/PeriodState.h"
#include "ui/framework/forms/TypedInput.h"
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TADlgFrm::TADlgFrm(QWidget *parent) : TaFrm(parent), m_body(new QWidget(this))
{
    resize(469, 270);
    SetPlacement(TPlacement::CentreOnOwner);
    TDialogBand *band = m_band = TDialogBand::Attach(this, m_body);
    OkBtn1 = band->AddButton(QStringLiteral("OkBtn1"), QStringLiteral("确定(&O)"));
    CancelBtn1 = band->AddButton(QStringLiteral("CancelBtn1"), QStringLiteral("取消"));
    HelpBtn1 = band->AddButton(QStringLiteral("HelpBtn1"), QStringLiteral("帮助"));
    connect(OkBtn1, &QPushButton::clicked, this, [this] { OkBtn1Click(); });
    // 取消 and Esc discard what was typed only after a question.
    auto *guard = new TEscapeGuard(this, this);
    connect(CancelBtn1, &QPushButton::clicked, this, [this, guard] {
        if (guard->MayDiscard())
            done(Rejected);
    });
    connect(HelpBtn1, &QPushButton::clicked, this, [this] { ShowHelp(); });
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, OkBtn1, &QPushButton::click);
    // Esc closes an open drop-down first, then does what 取消 does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (!TypedInput::ClosePopup())
            CancelBtn1->click();
    });
}

void TADlgFrm::ShowPeriodState() { m_band->AddNote(new TPeriodState(m_band)); }

void TADlgFrm::done(int result)
{
    if (result == Accepted && !CheckInput())
        return;
    TaFrm::done(result);
}

void TADlgFrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!TypedInput::ClosePopup())
            CancelBtn1->click();
        return;
    }
    // Enter that a plain entry field passed on moves to the next field, as
    // the typed editors do; nothing else gives it a meaning in a dialog.
    QWidget *focus = focusWidget();
    const bool entryField = qobject_cast<QLineEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus) || qobject_cast<QComboBox *>(focus);
    if (entryField && ZoKeys::IsEnter(event)) {
        ZoKeys::MoveFocus(focus, event->modifiers() & Qt::ShiftModifier);
        return;
    }
    TaFrm::keyPressEvent(event);
}
