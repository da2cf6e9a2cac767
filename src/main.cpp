#include "app/AppContext.h"
#include "app/Startup.h"
#include "ui/Entry.h"
#include "ui/framework/application/MessageBoxPrompter.h"
#include "ui/framework/application/ZoApplication.h"
#include <QElapsedTimer>

int main(int argc, char *argv[])
{
    TZoApplication app(argc, argv);
    ZoStartup::InitProcess();
    // Made after the application object and so torn down before it: the
    // connection closes while Qt's connection registry is still there.
    TAppContext context;
    context.SetPrompter(std::make_unique<TMessageBoxPrompter>());
    // Long lists keep the windows painted while they load; input waits until the list is there.
    context.LoadTicker = [] {
        static QElapsedTimer sinceLast;
        if (!sinceLast.isValid() || sinceLast.elapsed() > 80) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceLast.restart();
        }
    };
    int rc = 0;
    try {
        rc = ZoEntry::Run();
    } catch (...) {
        TZoApplication::HandleException(std::current_exception());
        rc = 1;
    }
    return rc;
}
