/*
 * Runs the login dialog. The constructor offers the known login ids and the last one used, and
 * Enter in the password box presses OK. CheckInput checks the name and password and, only when
 * they are accepted, makes the operator current and remembers the login id.
 */
#include "ui/windows/settings/Login.h"
#include "app/Configer.h"
#include "app/Identity.h"
#include "app/Operator.h"
#include "app/Prompter.h"
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLoginFrm::TLoginFrm(QWidget *parent) : TADlgFrm(parent)
{
    setObjectName(QStringLiteral("LoginFrm"));
    setWindowTitle(QStringLiteral("登陆"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    SetPlacement(TPlacement::CentreOnMain);
    auto *layout = new QVBoxLayout(Body());
    auto *Label3 = new QLabel(ZoIdentity::AppTitle(), Body());
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont f = Label3->font();
    f.setBold(true);
    f.setPixelSize(16);
    Label3->setFont(f);
    layout->addWidget(Label3);
    layout->addWidget(new QLabel(QStringLiteral("请输入您的用户名和密码:"), Body()));
    auto *form = new QFormLayout;
    edtLoginId1 = new QComboBox(Body());
    edtLoginId1->setObjectName(QStringLiteral("edtLoginId1"));
    edtLoginId1->setEditable(true);
    edtPassword1 = new QLineEdit(Body());
    edtPassword1->setObjectName(QStringLiteral("edtPassword1"));
    edtPassword1->setEchoMode(QLineEdit::Password);
    auto *userLabel = new QLabel(QStringLiteral("用户名(&U)"), Body());
    userLabel->setBuddy(edtLoginId1);
    auto *passLabel = new QLabel(QStringLiteral("密码(&P)"), Body());
    passLabel->setBuddy(edtPassword1);
    form->addRow(userLabel, edtLoginId1);
    form->addRow(passLabel, edtPassword1);
    layout->addLayout(form);
    layout->addStretch();

    TOperatorSet operators;
    edtLoginId1->addItems(operators.LoginIds());
    const QString last = TConfiger::ReadLastLoginId();
    // Falls back to sa when no earlier login has been recorded.
    edtLoginId1->setEditText(last.isEmpty() ? QStringLiteral("sa") : last);
    edtPassword1->installEventFilter(this);
    resize(360, 230);
    // Focus starts on the password because the name box has already been filled above.
    edtPassword1->setFocus();
}

bool TLoginFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtPassword1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is treated as a click on OK and consumed, so it does not also reach the
            // default key handling.
            OkBtn1->click();
            return true;
        }
    }
    return TADlgFrm::eventFilter(watched, event);
}

bool TLoginFrm::CheckInput()
{
    const QString loginId = edtLoginId1->currentText();
    // A name with leading or trailing spaces is refused rather than trimmed, so " sa" is rejected
    // and the name that is checked and remembered is exactly what was typed.
    if (loginId != loginId.trimmed()) {
        ShowInfo(QStringLiteral("登陆名的前后不能有空格, 请去掉空格后重新输入."));
        edtLoginId1->setFocus();
        return false;
    }
    // Logging in on a separate object leaves the current operator untouched when the password is
    // wrong.
    TOperator candidate;
    if (!candidate.LogIn(loginId, edtPassword1->text())) {
        edtPassword1->setFocus();
        // Selecting the password lets the operator type a new one straight over it.
        edtPassword1->selectAll();
        return false;
    }
    CurrentOperator() = candidate;
    TConfiger::WriteLastLoginId(loginId);
    return true;
}
