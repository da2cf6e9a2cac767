/*
 * Builds the band that dialogs lay out under their body: a sunken line over a row of controls.
 * AddButton and AddNote reach that row as the second item of the band's outer layout, so the line
 * must stay first.
 */
#include "ui/framework/forms/DialogBand.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TDialogBand::TDialogBand(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(48);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("BgBevel1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 9, 10);
    row->setSpacing(5);
    // Buttons are appended after this stretch, so they gather at the right; notes are inserted at
    // index 0, before it, so they sit at the left.
    row->addStretch(1);
    outer->addLayout(row);
}

QPushButton *TDialogBand::AddButton(const QString &objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setFixedSize(75, 25);
    // No default button: Enter moves between fields, Ctrl+Enter confirms.
    b->setAutoDefault(false);
    b->setDefault(false);
    static_cast<QHBoxLayout *>(layout()->itemAt(1)->layout())->addWidget(b);
    return b;
}

void TDialogBand::AddNote(QWidget *note)
{
    note->setParent(this);
    static_cast<QHBoxLayout *>(layout()->itemAt(1)->layout())->insertWidget(0, note);
}

TDialogBand *TDialogBand::Attach(QWidget *form, QWidget *body)
{
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(body, 1);
    auto *band = new TDialogBand(form);
    layout->addWidget(band);
    return band;
}
