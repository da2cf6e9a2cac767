#pragma once
#include <QString>

// The class lists a new ledger may start from, shipped in the resources: the
// national standard classification of fixed assets (GB/T 14885-2010) and a
// list for a company's own assets whose classes carry the defaults of a new
// card (折旧年限 by the minimum tax lives, 净残值率, 折旧方法, 计量单位, tax category).
namespace StandardClasses {
enum class TList { National, Enterprise };
// The resource file: one class a line, "code<TAB>level<TAB>name", for the
// national list followed by "<TAB>tax category" (empty: the parent's), for the
// enterprise list followed by "<TAB>years<TAB>rate<TAB>method<TAB>unit<TAB>tax
// category" (empty cells: the parent's); lines starting with # are comments.
QString FilePath(TList list = TList::National);
// Adds the list as the class tree, in one transaction; returns the number of
// classes. The national list puts the standard's code in each class's description.
// Raises EZoError on a ledger that has classes already and when the file
// cannot be read or is malformed, with nothing written.
int Load(TList list = TList::National);
} // namespace StandardClasses
