#pragma once
#include <QString>
#include <functional>

// Files the program writes for the user (reports as PDF, images, workbooks, CSV and
// text exports) can hold the whole register, so they are as private as the ledger,
// and a file the user already has is never left half written.
namespace OutputFile {
// Creates the empty file a writer fills in place of `path`: beside it, with the
// mode of the file at `path` when there is one, else readable and writable by
// its owner only (less when the umask says so). Raises EZoError when it cannot.
QString Partial(const QString &path);
// Flushes the finished `partial` to disk and gives it the name `path` in one
// step, replacing what had it. Raises EZoError, with `partial` removed, when it cannot.
void Commit(const QString &partial, const QString &path);
// Partial(), `write` into it, Commit(): whatever was at `path` stays as it was
// until the new file is complete, and a writer that fails (throws) leaves no
// partial file behind.
void Place(const QString &path, const std::function<void(const QString &partial)> &write);
// Place() of a file that holds `bytes`.
void Write(const QString &path, const QByteArray &bytes);
} // namespace OutputFile
