#include "app/App.h"
#include "app/RunningCopy.h"
#include "common/AppInfo.h"
#include "common/FileTypes.h"
#include "common/WavCopyFolder.h"
#include "common/ui/UiFonts.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(AppName());
    QApplication::setApplicationVersion(AppVersion());
    UseDefaultTextSize();

    const QStringList paths = App::CommandLineDocuments(QApplication::arguments());
    if (!paths.isEmpty() && RunningCopy::HandOver(paths))
        return 0;

    InitFileTypes();
    // Sound copies a crashed run left behind.
    WavCopyFolder::RemoveLeftovers();
    App &app = App::Current();
    // Files named on the command line are the desktop's open requests here;
    // they open once start-up has filled the shared state.
    app.RequestCommandLineDocuments(QApplication::arguments());
    RunningCopy runningCopy([&app](const QString &path) { app.RequestOpenDocument(path); });
    runningCopy.Listen();
    QTimer::singleShot(0, &app, &App::Event_Open);
    return application.exec();
}
