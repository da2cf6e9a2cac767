#pragma once
#include <QString>

// The files the program ships (schema scripts, default report templates, help pages).
namespace ZoResources {
// $ZOKAMO_RESOURCES, else ../share/zokamo beside the executable, else the source tree's resources/.
QString Dir();
QString File(const QString &relativePath);
} // namespace ZoResources
