#include "servo/ServoReturnWin.h"

#include <QLabel>

ServoReturnWin::ServoReturnWin()
    : ToolWindow(QStringLiteral("Return"), QSize(460, 450), Sizing::Fixed, MenuClose::NotServed),
      mReply(new QLabel(centralWidget()))
{
    mReply->setGeometry(10, 10, 440, 20);
}

void ServoReturnWin::DoSetData(int flag, const QByteArray &packet)
{
    mReply->setText(QStringLiteral("%1: %2").arg(flag).arg(QString::fromLatin1(packet.toHex(' '))));
}

QString ServoReturnWin::ReplyText() const
{
    return mReply->text();
}
