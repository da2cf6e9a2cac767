/*
 * Builds the read-only grid. Each field comes from AddGridField, is locked against typing and
 * focus, and is handed back through Into.
 */
#include "ui/windows/changes/AssetGroup.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/forms/FormFields.h"

using namespace Qt::StringLiterals;

TAssetGroup::TAssetGroup(const QList<RField> &fields, QWidget *parent) : QGroupBox(u"资产"_s, parent)
{
    auto *grid = new QGridLayout(this);
    int row = 0, column = 0;
    for (const RField &f : fields) {
        if (f.Span > 1 && column > 0)
            ++row, column = 0;
        TEdit *e = AddGridField<TEdit>(grid, row, column, f.Name, f.Caption, f.Span);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        *f.Into = e;
        // A field takes its caption column plus Span. Two Span 1 fields fill columns 0 and 2, and
        // the second reaches 4 and wraps. A Span 3 field starts a fresh row and wraps at once.
        column += 1 + f.Span;
        if (column >= 4)
            ++row, column = 0;
    }
}
