#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

#include <QByteArray>
#include <QLabel>
#include <QList>

#include <array>

// A value label of one of the window's three label arrays; it knows its place
// in the array.
class IndexedLabel : public QLabel
{
    Q_OBJECT
public:
    IndexedLabel(const QString &arrayName, int index, QWidget *parent);
    int Index() const { return mIndex; }

private:
    int mIndex;
};

// The servo memory read-back window: one servo's ROM and RAM registers as the
// last replies left them. Replies reach it through App::GetReturn whether it
// is shown or hidden; the servo tester's ID check reads the servo ID back from
// ROMLv(2), and the pose editor's angle read keeps its queue here.
class ServoReturnWin : public ToolWindow, public SingleInstance<ServoReturnWin>
{
    Q_OBJECT
public:
    ServoReturnWin();

    // One verified reply, from its header on, for the tester's request `flag`.
    // Writes the labels the flag covers; for a present-position reply of a
    // pending angle read, hands the answer to the pose editor and brings that
    // to the front. A reply shorter than its flag's complete reply is ignored.
    void DoSetData(int flag, const QByteArray &packet);

    // The value labels; null outside each array's range.
    QLabel *ROMLv(int index) const;
    QLabel *RAM30Lv(int index) const;
    QLabel *RAM42Lv(int index) const;

    // Servo IDs of the pose editor's angle read still waiting for an answer;
    // the head is the one asked for.
    QList<int> mRequestAngle;

private:
    void CreateControls();
    QLabel *AddLabel(QLabel *label, const QString &text, QRect rect, Qt::Alignment alignment);
    void AddCaption(const QString &name, const QString &text, QRect rect);
    void AddValue(std::size_t arrayNumber, int index, const QString &text, QRect rect);
    void AddHeading(const QString &name, const QString &text, QRect rect);

    std::array<QList<IndexedLabel *>, 3> mValueLabels;
};
