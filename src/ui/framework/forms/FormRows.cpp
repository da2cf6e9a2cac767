/*
 * Creates a line edit in the form's widget, names it, masks it as a password when asked, and
 * appends it as a row under the caption.
 */
#include "ui/framework/forms/FormRows.h"
#include <QFormLayout>
#include <QLineEdit>

QLineEdit *AddFormEdit(QFormLayout *form, const char *objectName, const QString &caption, bool masked)
{
    auto *edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(QString::fromLatin1(objectName));
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    form->addRow(caption, edit);
    return edit;
}
