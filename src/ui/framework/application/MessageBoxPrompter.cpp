/*
 * Implements the prompter with modal QMessageBox, QFileDialog and QInputDialog calls parented to
 * the active window. Every button question goes through ask, and the public methods compare the
 * index it returns. A file-scope flag, set and restored by TCallerAsksBeforeReplacing, turns off
 * the save dialog's own overwrite question.
 */
#include "ui/framework/application/MessageBoxPrompter.h"
#include "app/Identity.h"
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// True while at least one TCallerAsksBeforeReplacing is alive; only FileName reads it.
bool callerAsksBeforeReplacing = false;

QMessageBox::Icon toIcon(TPrompter::Icon icon)
{
    switch (icon) {
    case TPrompter::Icon::Warning:
        return QMessageBox::Warning;
    case TPrompter::Icon::Question:
        return QMessageBox::Question;
    case TPrompter::Icon::Error:
        return QMessageBox::Critical;
    default:
        return QMessageBox::Information;
    }
}

// Returns the index of the pressed button among `captions`, or -1 for Esc.
// Enter presses the button at `defaultIndex`.
int ask(TPrompter::Icon icon, const QString &text, const QStringList &captions, int escapeIndex, int defaultIndex = 0)
{
    QMessageBox box(toIcon(icon), ZoIdentity::AppTitle(), PlainMessageText(text), QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPushButton *> buttons;
    // The first caption takes AcceptRole and every other caption RejectRole. Each caller puts the
    // positive answer first and treats index 0 as that answer.
    for (int i = 0; i < captions.size(); ++i)
        buttons.append(box.addButton(captions[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    box.setDefaultButton(buttons[defaultIndex]);
    box.setEscapeButton(buttons[escapeIndex]);
    box.exec();
    // indexOf yields -1 when the clicked button is not one of the buttons added here.
    return int(buttons.indexOf(static_cast<QPushButton *>(box.clickedButton())));
}

} // namespace

void TMessageBoxPrompter::Message(Icon icon, const QString &text) { ask(icon, text, {QStringLiteral("确定")}, 0); }

bool TMessageBoxPrompter::OkCancel(Icon icon, const QString &text)
{
    return ask(icon, text, {QStringLiteral("确定"), QStringLiteral("取消")}, 1) == 0;
}

bool TMessageBoxPrompter::OkCancelDestructive(Icon icon, const QString &text)
{
    // A default index of 1 makes Enter press Cancel, so a destructive step needs a deliberate
    // click on OK.
    return ask(icon, text, {QStringLiteral("确定"), QStringLiteral("取消")}, 1, 1) == 0;
}

bool TMessageBoxPrompter::YesNo(Icon icon, const QString &text)
{
    return ask(icon, text, {QStringLiteral("是"), QStringLiteral("否")}, 1) == 0;
}

TPrompter::Answer TMessageBoxPrompter::YesNoCancel(Icon icon, const QString &text)
{
    static const Answer answers[] = {Answer::Yes, Answer::No, Answer::Cancel};
    const int pressed = ask(icon, text, {QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")}, 2);
    // Any index outside 0..2 counts as Cancel.
    return pressed >= 0 && pressed < 3 ? answers[pressed] : Answer::Cancel;
}

QString TMessageBoxPrompter::FileName(bool forSaving, const QString &title, const QString &filter, const QString &suggested)
{
    QWidget *parent = QApplication::activeWindow();
    // The option only affects the save dialog; the open dialog is called without it.
    const QFileDialog::Options options = callerAsksBeforeReplacing ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options();
    return forSaving ? QFileDialog::getSaveFileName(parent, title, suggested, filter, nullptr, options)
                     : QFileDialog::getOpenFileName(parent, title, suggested, filter);
}

std::optional<QString> TMessageBoxPrompter::Text(const QString &title, const QString &label, const QString &suggested)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, label, QLineEdit::Normal, suggested, &ok);
    // A cancelled dialog gives nullopt, so an accepted empty text is still a value.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

// The previous value is kept so that nested guards unwind correctly: when an inner one ends, the
// flag goes back to true, not false.
TMessageBoxPrompter::TCallerAsksBeforeReplacing::TCallerAsksBeforeReplacing() : m_before(callerAsksBeforeReplacing)
{
    callerAsksBeforeReplacing = true;
}

TMessageBoxPrompter::TCallerAsksBeforeReplacing::~TCallerAsksBeforeReplacing() { callerAsksBeforeReplacing = m_before; }
