#pragma once

// Helpers of the window tests: the single-instance windows by a short name,
// the RM4 editors listed in the Window menu, and writing small files.

#include "app/ToolWin.h"
#include "app/WindowMenu.h"
#include "motion/MotionWin.h"
#include "pose/PoseWin.h"
#include "rm4/editor/DebugFindWin.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoWin.h"
#include "sound/MemMapWin.h"
#include "sound/RecWrdPlyWin.h"
#include "startup/RobotCharWin.h"
#include "startup/StartupEditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtTest>

// The open window of the named class, or null.
inline QWidget *OpenToolWindow(const QString &name)
{
    if (name == QLatin1String("Tool")) return ToolWin::OpenInstance();
    if (name == QLatin1String("Servo")) return ServoWin::OpenInstance();
    if (name == QLatin1String("Return")) return ServoReturnWin::OpenInstance();
    if (name == QLatin1String("Pose")) return PoseWin::OpenInstance();
    if (name == QLatin1String("Motion")) return MotionWin::OpenInstance();
    if (name == QLatin1String("Startup")) return StartupEditor::OpenInstance();
    if (name == QLatin1String("RobotChar")) return RobotCharWin::OpenInstance();
    if (name == QLatin1String("RecWrd")) return RecWrdPlyWin::OpenInstance();
    if (name == QLatin1String("MemMap")) return MemMapWin::OpenInstance();
    if (name == QLatin1String("Find")) return DebugFindWin::OpenInstance();
    return nullptr;
}

// The Window menu's RM4 entries: their texts, and their windows' current titles.
inline QStringList EntryTexts()
{
    QStringList texts;
    for (WindowMenuItem *entry : WindowMenuEntries())
        texts << entry->text();
    return texts;
}

inline QStringList EditorTitles()
{
    QStringList titles;
    for (WindowMenuItem *entry : WindowMenuEntries())
        titles << entry->Window()->windowTitle();
    return titles;
}

// Closes every tool window but the palette, and every listed editor, and lets
// the deletes run.
inline void CloseToolWindowsAndEditors()
{
    for (const char *name : {"Servo", "Return", "Pose", "Motion", "Startup", "RobotChar",
                             "RecWrd", "MemMap", "Find"})
        if (QWidget *window = OpenToolWindow(QLatin1String(name)))
            window->close();
    for (WindowMenuItem *entry : WindowMenuEntries())
        entry->Window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Writes a file, making its folders.
inline void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
