#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

#include <QByteArray>

class QLabel;

// The servo memory read-back window: shows the values of the servo replies
// that the servo tester passes on through App::GetReturn.
class ServoReturnWin : public ToolWindow, public SingleInstance<ServoReturnWin>
{
    Q_OBJECT
public:
    ServoReturnWin();

    // One verified reply, from its header on, for the tester's request `flag`.
    void DoSetData(int flag, const QByteArray &packet);

    QString ReplyText() const;

    // Value label of ROM row 2, the servo ID ("ID ?" until a ROM reply sets
    // it); null for other rows.
    QLabel *ROMLv(int index) const;

private:
    QLabel *mReply;
    QLabel *mServoId;
};
