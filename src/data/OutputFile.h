#pragma once
#include <QString>

// Files the program writes for the user (reports as PDF, images, workbooks, CSV and
// text exports) can hold the whole register, so they are as private as the ledger.
namespace OutputFile {
// Creates `path` readable and writable by its owner only (less when the umask says
// so) before a writer opens it; a file that exists already keeps its mode and its
// content for the writer to replace. Raises EZoError when the file cannot be made.
void Prepare(const QString &path);
} // namespace OutputFile
