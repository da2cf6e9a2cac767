#pragma once
#include "data/Exceptions.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// An option of a command: "--name VALUE" when ValueName is set, else a flag.
struct TCliOption {
    QString Name;
    QString ValueName;
};

// The options given on one command line, checked against what the command accepts.
class TCliArgs {
public:
    bool Has(const QString &option) const { return m_given.contains(option); }
    // The value of an option, or `def` when it was not given.
    QString Value(const QString &option, const QString &def = QString()) const { return m_given.value(option, def); }
    // An integer option; absent gives `def`, anything but a number from `min` to `max` is a usage error.
    int Integer(const QString &option, int def, int min, int max) const;
    // A date option written yyyy-mm-dd; absent gives an invalid date, anything else is a usage error.
    QDate Date(const QString &option) const;
    void Set(const QString &option, const QString &value) { m_given.insert(option, value); }

private:
    QHash<QString, QString> m_given;
};

// One sub-command of zokamo-cli. Each command file registers itself with a
// static TCliRegistration, so adding a command needs no edit elsewhere. Every
// command also takes the connection options --database and --pg.
struct TCliCommand {
    QString Name;
    QString Summary;
    QList<TCliOption> Options;
    std::function<int(const TCliArgs &args)> Run;
    bool MeasuresText = false; // lays out text (reports): needs the fonts of a GUI application, without a screen
};

QList<TCliCommand> &CliCommands();

struct TCliRegistration {
    explicit TCliRegistration(TCliCommand command) { CliCommands().append(std::move(command)); }
};

// The command line was not understood: exit status 2 with the message.
class EUsageError : public EZoError {
public:
    using EZoError::EZoError;
};

namespace Cli {
// The program's arguments as text; an argument that is no valid text of the
// system's encoding (a file name in another encoding) is a usage error, since
// a replaced character would name another file.
QStringList DecodeArguments(int argc, char **argv);
// Checks `words` against the options of `command`; throws EUsageError naming
// an unknown option, an option without its value, a repeated option or an extra word.
TCliArgs Parse(const TCliCommand &command, const QStringList &words);
// The usage text of every command, or of one.
QString Usage();
QString Usage(const TCliCommand &command);
// The manual page (troff) built from the command table.
QString ManPage();
// The connection string of --database FILE or --pg CONNINFO; empty when neither was given.
QString ConnectionString(const TCliArgs &args);
// Connects AppDatabase as ConnectionString(args) says, else as the program does
// with cfg.ini (creating the default database when it is missing). Throws EZoError when it fails.
void Connect(const TCliArgs &args);
// Writes UTF-8 text to standard output / error.
void Out(const QString &text);
void Err(const QString &text);
} // namespace Cli
