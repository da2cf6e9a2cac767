#include "ui/framework/application/ZoApplication.h"
#include "app/AppContext.h"
#include "app/Prompter.h"
#include "data/DatabaseErrors.h"
#include "data/Exceptions.h"
#include "reports/ExportFolder.h"
#include "ui/framework/application/WindowMemory.h"
#include <QFont>
#include <QFontDatabase>

namespace {
// The context's error reporter; a plain error box when none is installed.
void reportError(const QString &message)
{
    const TAppContext *context = TAppContext::Current();
    if (context && context->ErrorReporter)
        context->ErrorReporter(message);
    else
        Prompter().Message(TPrompter::Icon::Error, message);
}
} // namespace

TZoApplication::TZoApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // No display name is set: the platform would append it to every caption.
    setApplicationName(QStringLiteral("zokamo"));
    ExportFolder::ClearStale();
    WindowMemory::Watch();
    // A CJK-capable face for every window, whatever the desktop's default is.
    const QStringList families = QFontDatabase::families();
    for (const QString &face : {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")}) {
        if (families.contains(face)) {
            QFont f(face);
            f.setPointSize(10);
            setFont(f);
            break;
        }
    }
}

bool TZoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
    }
    return false;
}

void TZoApplication::SetErrorHandler(std::function<void(const QString &)> handler)
{
    TAppContext::Require().ErrorReporter = std::move(handler);
}

void TZoApplication::HandleException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        // already shown, or nothing to show
    } catch (const EZoError &e) {
        // Raised on purpose with a message written for the user: shown as the
        // information box that every window uses; a database's failure in a
        // sentence of its own, the driver's text behind it.
        ShowInfo(DatabaseErrors::UserMessage(e));
    } catch (const std::exception &e) {
        reportError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportError(QStringLiteral("未知错误"));
    }
}

bool TZoApplication::Guard(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (...) {
        HandleException(std::current_exception());
    }
    return false;
}
