/*
 * Starts a desktop text editor or calculator. The first candidate found on PATH is launched. When
 * none is found, or the one found fails to start, an EZoError names the first candidate as the one
 * to install.
 */
#include "app/Project.h"
#include "app/Launcher.h"
#include "data/Exceptions.h"
#include <QStandardPaths>

QString TProject::FindProgram(const QStringList &candidates)
{
    // The list order is the preference: with both gedit and kate installed, gedit is returned.
    for (const QString &name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QStringList TProject::EditorCandidates()
{
    return {QStringLiteral("gnome-text-editor"),
            QStringLiteral("gedit"),
            QStringLiteral("mousepad"),
            QStringLiteral("pluma"),
            QStringLiteral("xed"),
            QStringLiteral("kate"),
            QStringLiteral("kwrite"),
            QStringLiteral("featherpad")};
}

QStringList TProject::CalculatorCandidates()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),         QStringLiteral("galculator"),
            QStringLiteral("mate-calc"),        QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

static void startFirst(const QStringList &candidates, const QString &what)
{
    const QString program = TProject::FindProgram(candidates);
    // A program that is found but fails to start gives the same message as one that is missing.
    if (program.isEmpty() || !Launcher::StartProgram(program))
        throw EZoError(QStringLiteral("没有找到%1程序,请先安装(例如 %2).").arg(what, candidates.first()));
}

void TProject::Notepad() { startFirst(EditorCandidates(), QStringLiteral("文本编辑")); }
void TProject::Calculator() { startFirst(CalculatorCandidates(), QStringLiteral("计算器")); }
