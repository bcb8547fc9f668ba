#pragma once

#include "app/MenuClient.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>

// The application object: runs start-up once the event loop is up, keeps the
// Window menu's fixed entries in step with the open windows, serves those
// entries, About and Quit, opens RM4 files handed to the program, and relays
// servo replies to the read-back window.
class App final : public QObject, public MenuClient
{
    Q_OBJECT
public:
    // The one application object, made on first use.
    static App &Current();

    // Fills the shared state, shows the tool palette, then opens the
    // documents that were requested while starting.
    void Event_Open();
    void Event_EnableMenuItems();
    // Opens an RM4 file; folders and other files are ignored.
    void Event_OpenDocument(const QString &path);
    // A document the system asks to open (command line, file-open event):
    // held until Event_Open has run.
    void RequestOpenDocument(const QString &path);
    // The files named on the command line, after the program's own name,
    // requested as above; a relative name is taken from the working folder.
    void RequestCommandLineDocuments(const QStringList &arguments);
    // The absolute paths of the files named on the command line.
    static QStringList CommandLineDocuments(const QStringList &arguments);

    bool _WinToolItem_Action();
    bool _WinServoItem_Action();
    bool _WinPoseItem_Action();
    bool _WinMotionItem_Action();
    bool _WinRobotCharItem_Action();
    bool _WinStartUpItem_Action();
    bool _WinRecWrdItem_Action();
    bool _WinMemMapItem_Action();
    bool _EditAbout_Action();
    bool _FileQuit_Action();

    // Hands one verified servo reply to the read-back window, without showing it.
    void GetReturn(int flag, const QByteArray &packet);

    // Closes every window without a question and ends the event loop, once.
    void Quit();

    bool HandleMenuItem(const QString &itemName) override;
    void EnableMenuItems() override { Event_EnableMenuItems(); }

    // What ends the event loop; tests count the calls instead.
    std::function<void()> mExitEventLoop;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    App();

    bool mOpened = false;
    bool mQuitting = false;
    QStringList mPendingDocuments;
};
