#pragma once
#include <QString>

class TField;
enum class TFieldKind;

// How the columns of every list look: the number format a field starts
// with, and which fields are the program's own bookkeeping that users never see.
namespace FieldFormats {
// ",0.00" for money (currency fields, and the float columns that hold
// amounts), a percent sign for rates, no decimals for quantities that are
// whole; empty for everything else.
QString DefaultFormat(TFieldKind kind, const QString &name);
// True when the format shows amounts (so the column needs room for them).
bool ShowsAmounts(const TField &field);
// Key columns (Id, CataId, UseDeptId ...) and hidden helper columns that
// carry only their internal name: never a grid column, never offered in the
// sort dialog, the column chooser or the export wizard.
bool IsInternal(const TField &field);
} // namespace FieldFormats
