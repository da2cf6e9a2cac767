#pragma once
#include <QGridLayout>
#include <QLabel>

// A labelled control in a grid of caption/control pairs: the caption in
// column `column`, the control (named for tests to find) in the next one,
// spanning `span` columns.
template <class T>
T *AddGridField(QGridLayout *grid, int row, int column, const char *objectName, const QString &caption, int span = 1)
{
    auto *control = new T(grid->parentWidget());
    control->setObjectName(QString::fromLatin1(objectName));
    auto *label = new QLabel(caption, grid->parentWidget());
    label->setBuddy(control);
    grid->addWidget(label, row, column);
    grid->addWidget(control, row, column + 1, 1, span);
    return control;
}
