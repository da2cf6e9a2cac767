#include "app/AppContext.h"
#include "app/Prompter.h"
#include "app/Startup.h"
#include "cli/CliCommand.h"
#include "data/DatabaseErrors.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <exception>
#include <memory>
#include <new>

using namespace Qt::StringLiterals;

namespace {

const TCliCommand *findCommand(const QString &name)
{
    for (const TCliCommand &c : CliCommands())
        if (c.Name == name)
            return &c;
    return nullptr;
}

// Runs the command line; the exit status: 0 done, 1 failed, 2 not understood.
int run(int argc, char *argv[])
{
    QStringList words;
    const TCliCommand *command = nullptr;
    try {
        words = Cli::DecodeArguments(argc, argv);
        if (words.isEmpty())
            throw EUsageError(u"缺少命令."_s);
        const QString name = words.takeFirst();
        if (name == u"--help"_s || name == u"help"_s) {
            if (name == u"help"_s && words == QStringList{u"--man"_s}) {
                Cli::Out(Cli::ManPage());
                return 0;
            }
            if (!words.isEmpty()) // "help --man --x" is not understood either
                throw EUsageError(u"help 不认识“%1”."_s.arg(words.join(u' ')));
            Cli::Out(Cli::Usage());
            return 0;
        }
        command = findCommand(name);
        if (!command)
            throw EUsageError(u"未知的命令“%1”."_s.arg(name));
        if (words.contains(u"--help"_s)) {
            QStringList rest = words;
            rest.removeAll(u"--help"_s);
            Cli::Parse(*command, rest); // an unknown option beside --help is still one
            Cli::Out(Cli::Usage(*command));
            return 0;
        }
        return command->Run(Cli::Parse(*command, words));
    } catch (const EUsageError &e) {
        Cli::Err(e.Message() + u'\n' + (command ? Cli::Usage(*command) : Cli::Usage()));
        return 2;
    } catch (const EAbort &) {
        return 1; // the reason went to standard error through the prompter
    } catch (const EZoError &e) {
        Cli::Err(PlainMessageText(DatabaseErrors::UserMessage(e)) + u'\n');
        return 1;
    } catch (const std::bad_alloc &) {
        Cli::Err(u"内存不足, 命令没有完成.\n"_s);
        return 1;
    } catch (const std::exception &e) {
        // A fault of the program: said and ended with a failure, never an abort.
        Cli::Err(u"程序内部错误, 命令没有完成: %1\n"_s.arg(QString::fromLocal8Bit(e.what())));
        return 1;
    } catch (...) {
        Cli::Err(u"程序内部错误, 命令没有完成.\n"_s);
        return 1;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // A command that lays out reports measures text with the system's fonts;
    // it runs as a GUI application on the screenless platform.
    const TCliCommand *command = argc > 1 ? findCommand(QString::fromLocal8Bit(argv[1])) : nullptr;
    if (command && command->MeasuresText)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        command && command->MeasuresText ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    ZoStartup::InitProcess();
    // Made after the application object and so torn down before it; its
    // prompter writes every message to standard error.
    TAppContext context;
    return run(argc, argv);
}
