#pragma once

#include "app/MenuClient.h"

#include <QByteArray>
#include <QMainWindow>
#include <QString>

// The editor window of one RM4 program. Its title identifies the document:
// the card-relative path of its file, or an untitled name.
class RM4Editor : public QMainWindow, public MenuClient
{
    Q_OBJECT
public:
    explicit RM4Editor(QWidget *parent = nullptr);

    // Takes `text` (Shift-JIS bytes) as the document of the file at `path`
    // (empty: no file), titles the window and shows it in front.
    void ShowData(const QString &path, const QByteArray &text);

    QString FilePath() const { return mFilePath; }
    QByteArray DocumentText() const { return mText; }

    bool HandleMenuItem(const QString &itemName) override;
    void EnableMenuItems() override;
    bool _FileClose_Action();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString mFilePath;
    QByteArray mText;
};
