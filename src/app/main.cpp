#include "app/App.h"
#include "common/AppInfo.h"
#include "common/FileTypes.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(AppName());
    QApplication::setApplicationVersion(AppVersion());
    InitFileTypes();

    App &app = App::Current();
    // Files named on the command line are the desktop's open requests here;
    // they open once start-up has filled the shared state.
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        app.RequestOpenDocument(QFileInfo(arguments.at(i)).absoluteFilePath());
    QTimer::singleShot(0, &app, &App::Event_Open);
    return application.exec();
}
