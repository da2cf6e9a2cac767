/*
 * Builds the troff manual page from the registered commands. It writes a fixed header, one tagged
 * paragraph per command with a synopsis made from its options, then the connection options and the
 * exit statuses. roff() escapes the text taken from the command table so that troff shows it
 * literally.
 */
#include "cli/CliCommand.h"
#include <QDate>

using namespace Qt::StringLiterals;

namespace {

// Text as troff shows it literally: backslashes doubled, a leading dot or quote escaped.
QString roff(QString text)
{
    // Backslashes are replaced first, so the backslashes added for hyphens on the next line are
    // not escaped again.
    text.replace(u'\\', u"\\e"_s);
    // \- makes a hyphen print as a minus sign, so the options shown can be copied and typed.
    text.replace(u'-', u"\\-"_s);
    // A leading dot or apostrophe would make troff read the line as a request; the zero-width \&
    // in front prevents that.
    if (text.startsWith(u'.') || text.startsWith(u'\''))
        text.prepend(u"\\&"_s);
    return text;
}

QString synopsis(const TCliCommand &command)
{
    QString line = u"\\fBzokamo\\-cli %1\\fR"_s.arg(roff(command.Name));
    // A flag is shown in bold alone; an option with a value is shown as its bold name followed by
    // the value name in italics.
    for (const TCliOption &o : command.Options)
        line += o.ValueName.isEmpty() ? u" [\\fB%1\\fR]"_s.arg(roff(o.Name))
                                      : u" [\\fB%1\\fR \\fI%2\\fR]"_s.arg(roff(o.Name), roff(o.ValueName));
    // Every synopsis ends with the connection options that all commands take.
    return line + u" [\\fB\\-\\-database\\fR \\fIFILE\\fR | \\fB\\-\\-pg\\fR \\fICONNINFO\\fR]"_s;
}

} // namespace

namespace Cli {

QString ManPage()
{
    // The page is stamped with the date it is generated.
    QString page = u".TH ZOKAMO-CLI 1 \"%1\" \"zokamo\" \"User Commands\"\n"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    page += u".SH NAME\nzokamo\\-cli \\- command line of the Zokamo fixed\\-asset ledger (Zo固定资产管理系统)\n"_s;
    page += u".SH SYNOPSIS\n\\fBzokamo\\-cli\\fR \\fICOMMAND\\fR [\\fIOPTIONS\\fR]\n.br\n\\fBzokamo\\-cli \\-\\-help\\fR\n"_s;
    page += u".SH DESCRIPTION\nRuns the month\\-end jobs, counts and maintenance of a ledger without the window: "
            "lists and tables are written to standard output as CSV in UTF\\-8, messages to standard error.\n"_s;
    page += u".SH COMMANDS\n"_s;
    // Commands appear in the order they were appended to CliCommands() by the static
    // registrations.
    for (const TCliCommand &c : CliCommands())
        page += u".TP\n%1\n%2\n"_s.arg(synopsis(c), roff(c.Summary));
    page += u".SH CONNECTION\n.TP\n\\fB\\-\\-database\\fR \\fIFILE\\fR\nan SQLite ledger file.\n"
            ".TP\n\\fB\\-\\-pg\\fR \\fICONNINFO\\fR\na PostgreSQL ledger given as libpq keywords, e.g. "
            "\"host=127.0.0.1 port=5432 dbname=assets user=zokamo\"; the password comes from PGPASSWORD or ~/.pgpass.\n"
            ".PP\nWithout either, the connection of cfg.ini in the data home is used "
            "($ZOKAMO_HOME, else $XDG_DATA_HOME/zokamo, else ~/.local/share/zokamo).\n"_s;
    page += u".SH EXIT STATUS\n0 when the whole job succeeded, 2 when the command line was not understood, "
            "another non\\-zero status when the job failed (a command may name its own, e.g. discrepancies found).\n"_s;
    page += u".SH SEE ALSO\n\\fBzokamo\\fR(1)\n"_s;
    return page;
}

} // namespace Cli
