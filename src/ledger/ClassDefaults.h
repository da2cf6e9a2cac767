#pragma once
#include <QStringList>

struct RCatalog;

// The defaults a class gives its new assets (折旧年限, 净残值率, 折旧方法,
// 计量单位 and the tax category) as the texts the class window edits.
namespace ClassDefaults {
// Captions of the texts, in their order.
QStringList Captions();
// The texts of a class: years, rate, method name, unit, tax category.
QStringList Texts(const RCatalog &cls);
// Reads the texts into the class; raises EZoError (naming the item) for a
// number that is not a whole number in range or a method that does not exist.
void Read(const QStringList &texts, RCatalog &cls);
} // namespace ClassDefaults
