/*
 * Sends messages and questions to the current application context's prompter, or to a
 * standard-error prompter when there is none. It also strips the padding the texts carry for their
 * boxes before plain output.
 */
#include "app/Prompter.h"
#include "app/AppContext.h"
#include <cstdio>

std::unique_ptr<TPrompter> SetPrompter(std::unique_ptr<TPrompter> prompter)
{
    return TAppContext::Require().SetPrompter(std::move(prompter));
}

TPrompter &Prompter()
{
    // Before the context exists and after it has gone, messages still reach standard error.
    static TStderrPrompter outside;
    TAppContext *context = TAppContext::Current();
    return context ? context->Prompter() : outside;
}

void ShowInfo(const QString &text) { Prompter().Message(TPrompter::Icon::Information, QStringLiteral("\r\n") + text + u'\t'); }

bool ConfirmDelete(const QString &what)
{
    const QString subject = what.isEmpty() ? QStringLiteral("当前记录") : what;
    return Prompter().OkCancelDestructive(TPrompter::Icon::Warning, QStringLiteral("\r您确定要删除 %1 吗?\t\t").arg(subject));
}

bool Confirm(const QString &action)
{
    return Prompter().OkCancel(TPrompter::Icon::Question, QStringLiteral("\r您确定要 %1 吗?\t\t").arg(action));
}

// A zero or negative count gives an empty string.
QString RepeatChar(QChar c, int count) { return count > 0 ? QString(count, c) : QString(); }

QString PlainMessageText(const QString &text)
{
    QString t = text;
    // "\r\n" is replaced first, so it becomes one newline rather than two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n'); // a bare CR breaks the line too, as the tool editor's checks use it
    t.replace(u'\t', QStringLiteral("    "));
    // Trimming drops the leading break and the trailing tab turned into spaces: "\r\n保存完毕\t"
    // becomes "保存完毕".
    return t.trimmed();
}

void TStderrPrompter::Message(Icon, const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(PlainMessageText(text))); }

bool TStderrPrompter::OkCancel(Icon icon, const QString &text)
{
    Message(icon, text);
    // With nobody to answer, every question is answered Cancel, or No in YesNo, so nothing
    // destructive goes ahead.
    return false;
}

bool TStderrPrompter::YesNo(Icon icon, const QString &text)
{
    Message(icon, text);
    return false;
}
