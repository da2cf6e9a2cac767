// A Qt input plugin that drives a program under test from outside, through
// the program's own event loop: loaded with
//   QT_PLUGIN_PATH=<folder holding generic/> QT_QPA_GENERIC_PLUGINS=zkkeys:STEPS
// it performs STEPS, separated by ';', one every 300 ms:
//   a key sequence ("Escape", "Return", "Ctrl+Q") is typed into the open dialog
//   (and waits until a dialog is open);
//   "Close" closes the main window as its close box does (and waits until no
//   dialog is open);
//   "Action:NAME" triggers the main window's menu item of that object name, as
//   a click on it does (and waits until no dialog is open).
// The program itself needs no test hook for this.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class TKeyScript : public QObject {
public:
    explicit TKeyScript(const QString &steps) : m_steps(steps.split(u';', Qt::SkipEmptyParts))
    {
        connect(&m_timer, &QTimer::timeout, this, &TKeyScript::next);
        m_timer.start(300);
    }

private:
    void next()
    {
        if (m_steps.isEmpty()) {
            m_timer.stop();
            return;
        }
        QWindow *dialog = QGuiApplication::modalWindow();
        const QString step = m_steps.first();
        if (step.startsWith(QStringLiteral("Action:"))) {
            QAction *action = dialog ? nullptr : mainAction(step.mid(7));
            if (!action)
                return;
            m_steps.removeFirst();
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
            return;
        }
        if (step == QStringLiteral("Close")) {
            QWindow *window = dialog ? nullptr : mainWindow();
            if (!window)
                return;
            m_steps.removeFirst();
            QCoreApplication::postEvent(window, new QCloseEvent);
            return;
        }
        if (!dialog || !dialog->isExposed())
            return;
        m_steps.removeFirst();
        const QKeyCombination key = QKeySequence(step)[0];
        const QString text = key.key() == Qt::Key_Return   ? QStringLiteral("\r")
                             : key.key() == Qt::Key_Escape ? QString(QChar(0x1b))
                                                           : QString();
        QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text));
        QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text));
    }

    // The window with the focus, else the shown top-level window (a virtual
    // screen may leave no window active once a dialog has closed).
    static QWindow *mainWindow()
    {
        if (QWindow *focus = QGuiApplication::focusWindow())
            return focus;
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow *w : windows)
            if (w->isVisible() && w->type() == Qt::Window)
                return w;
        return nullptr;
    }

    // A menu item of the shown main window by its object name.
    static QAction *mainAction(const QString &name)
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w->objectName() == QStringLiteral("mainFrm") && w->isVisible())
                if (auto *action = w->findChild<QAction *>(name); action && action->isEnabled())
                    return action;
        return nullptr;
    }

    QStringList m_steps;
    QTimer m_timer;
};

} // namespace

class TKeyScriptPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "KeyScript.json")
public:
    QObject *create(const QString &name, const QString &spec) override
    {
        return name == QStringLiteral("zkkeys") ? new TKeyScript(spec) : nullptr;
    }
};

#include "KeyScriptPlugin.moc"
