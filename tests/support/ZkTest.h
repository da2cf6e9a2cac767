#pragma once
#include "app/Prompter.h"
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TAppContext;

// Shared fixtures of the tests.
namespace ZkTest {

// Records every message and answers from a script (true = OK/Yes when the script is empty).
class TScriptedPrompter : public TPrompter {
public:
    struct Shown {
        Icon icon;
        QString text;
        bool destructive = false; // asked with Cancel as the default button
    };
    QList<Shown> Messages;
    QList<bool> Answers;
    QStringList FileNames;
    // Typed texts in the order asked for (none left: cancelled); every question as "title|label|suggested".
    QStringList TypedTexts;
    QStringList TextQuestions;

    void Message(Icon icon, const QString &text) override { Messages.append({icon, text}); }
    bool OkCancel(Icon icon, const QString &text) override { return answer(icon, text); }
    bool OkCancelDestructive(Icon icon, const QString &text) override { return answer(icon, text, true); }
    bool YesNo(Icon icon, const QString &text) override { return answer(icon, text); }
    QString FileName(bool, const QString &, const QString &, const QString &) override
    {
        return FileNames.isEmpty() ? QString() : FileNames.takeFirst();
    }
    std::optional<QString> Text(const QString &title, const QString &label, const QString &suggested) override
    {
        TextQuestions.append(title + u'|' + label + u'|' + suggested);
        return TypedTexts.isEmpty() ? std::nullopt : std::optional<QString>(TypedTexts.takeFirst());
    }
    QString LastText() const { return Messages.isEmpty() ? QString() : Messages.last().text; }
    QStringList Texts() const;

private:
    bool answer(Icon icon, const QString &text, bool destructive = false)
    {
        Messages.append({icon, text, destructive});
        return Answers.isEmpty() ? true : Answers.takeFirst();
    }
};

// A fresh data home (ZOKAMO_HOME) and a fresh application context with the
// scripted prompter and a rights checker that grants everything, for the life
// of the object. Whatever a test installs in the context (a rights checker, an
// opener, a report front end) goes with it, also when a check fails midway.
class TFreshHome {
public:
    TFreshHome();
    ~TFreshHome();
    QString Path() const { return m_dir.path(); }
    TScriptedPrompter &Prompter() { return *m_prompter; }
    TAppContext &Context() { return *m_context; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TAppContext> m_context;
    TScriptedPrompter *m_prompter;
};

// The back ends the tests can reach: "sqlite" always, "postgresql" when the
// test script started a server (ZOKAMO_TEST_PG=host:port:user).
QStringList Backends();
bool HasPostgres();
// Adds the column "backend" and one row per reachable back end to a _data() function.
void AddBackendRows();
// A server connection string for `database` on the test server.
QString PgConnectionString(const QString &database);

// A fresh data home plus a ledger made from the shipped schema and seed on
// the given back end, connected as AppDatabase. The PostgreSQL database is
// dropped again at the end.
class TLedger : public TFreshHome {
public:
    explicit TLedger(const QString &backend = QStringLiteral("sqlite"));
    ~TLedger();
    QString Backend() const { return m_backend; }
    QString ConnectionString() const { return m_connectionString; }
    // The options that point zokamo-cli at this ledger (--database FILE or --pg CONNINFO).
    QStringList CliConnection() const;

private:
    QString m_backend;
    QString m_pgDatabase;
    QString m_connectionString;
};

// Runs a statement on AppDatabase and returns the first value.
QVariant Scalar(const QString &sql);

} // namespace ZkTest
