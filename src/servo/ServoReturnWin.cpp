#include "servo/ServoReturnWin.h"

#include <QLabel>

ServoReturnWin::ServoReturnWin()
    : ToolWindow(QStringLiteral("Return"), QSize(460, 450), Sizing::Fixed, MenuClose::NotServed),
      mReply(new QLabel(centralWidget())),
      mServoId(new QLabel(QStringLiteral("ID ?"), centralWidget()))
{
    mReply->setGeometry(10, 10, 440, 20);
    mServoId->setGeometry(10, 40, 440, 20);
}

QLabel *ServoReturnWin::ROMLv(int index) const
{
    return index == 2 ? mServoId : nullptr;
}

void ServoReturnWin::DoSetData(int flag, const QByteArray &packet)
{
    mReply->setText(QStringLiteral("%1: %2").arg(flag).arg(QString::fromLatin1(packet.toHex(' '))));
    if (flag == 3 && packet.size() >= 12)
        mServoId->setText(QString::number(quint8(packet.at(11))));
}

QString ServoReturnWin::ReplyText() const
{
    return mReply->text();
}
