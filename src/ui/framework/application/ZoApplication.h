#pragma once
#include <QApplication>
#include <exception>
#include <functional>

// The application object and the one boundary of errors. Domain code raises;
// the command or window that started the work runs it under Guard(), and an
// exception that escapes an event handler ends up here too:
//   EAbort (a refused right, a cancelled step): nothing more is shown;
//   EZoError and its kinds (EDatabaseError, EConvertError): the message, through the prompter;
//   anything else is a fault of the program: the error handler (error report).
class TZoApplication : public QApplication {
    Q_OBJECT
public:
    TZoApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Installs the handler in the application context (the error-report window
    // installs its own); empty restores the plain error box.
    static void SetErrorHandler(std::function<void(const QString &message)> handler);
    // Shows an escaped exception through the current handler.
    static void HandleException(std::exception_ptr error);
    // Runs a command of a button or menu; an escaping error goes to the handler. True when it finished.
    static bool Guard(const std::function<void()> &command);
};
