#include "PoseEditorOnBus.h"
#include "SeamDoubles.h"
#include "SimulatedServoBus.h"

#include "common/GlobalState.h"
#include "motion/MotionWin.h"
#include "pose/PoseWin.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/Rm4Documents.h"
#include "servo/ServoReturnWin.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidgetItem>
#include <QtTest>

// The neck turn (ID 14) may only go as far as the neck tilt (ID 15) lets it.
// A pose read from the servos, pasted, applied from a script line or shown
// from a program's POSE block is taken whole: every angle first,
// then the turn is limited by the tilt as it now stands, not by the tilt
// that stood before. So a pair the limit table allows is taken as it is, and
// with Auto on the robot's own neck is not turned by a read.
class TestNeckPair : public QObject, protected PoseEditorOnBusFixture
{
    Q_OBJECT
private slots:
    void cleanup() { FinishOnBus(); }

    void thePairIsLimitedAsItNowStands_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("autoApply");
        QTest::addColumn<int>("tiltBefore");
        QTest::addColumn<int>("turn");
        QTest::addColumn<int>("tilt");
        QTest::addColumn<int>("turnTaken");
        // At a tilt of 80 the turn may go from -350 to 280; at 0, from -270 to 410.
        for (const char *how : {"read", "paste", "script line", "program's POSE block"}) {
            QTest::addRow("%s -300, 80 from a tilt of 0", how) << how << false << 0 << -300 << 80 << -300;
            QTest::addRow("%s -300, 80 with Auto", how) << how << true << 0 << -300 << 80 << -300;
            QTest::addRow("%s 400, 0 from a tilt of 80", how) << how << false << 80 << 400 << 0 << 400;
            QTest::addRow("%s 400, 80: beyond the table", how) << how << false << 0 << 400 << 80 << 280;
            QTest::addRow("%s -300, 0: beyond the table", how) << how << false << 80 << -300 << 0 << -270;
        }
    }
    void thePairIsLimitedAsItNowStands()
    {
        QFETCH(QString, how);
        QFETCH(bool, autoApply);
        QFETCH(int, tiltBefore);
        QFETCH(int, turn);
        QFETCH(int, tilt);
        QFETCH(int, turnTaken);
        StartOnBus({{14, qint16(turn)}, {15, qint16(tilt)}});
        PoseWin *win = ConnectedPoseEditor({14, 15});
        win->SetServoValue(15, tiltBefore);
        if (autoApply) {
            win->AutoApply->click();
            QVERIFY(Arrived(1));
            mBus->clearPackets();
        }

        const int movesBefore = how == QLatin1String("read") ? 2 : 0; // the two requests
        if (how == QLatin1String("read")) {
            win->ReadAnglePB->click();
            QTRY_VERIFY_WITH_TIMEOUT(ServoReturnWin::Instance()->mRequestAngle.isEmpty(), kPatienceMs);
        } else if (how == QLatin1String("paste")) {
            QApplication::clipboard()->setText(PoseText(turn, tilt));
            win->_EditPaste_Action();
        } else if (how == QLatin1String("script line")) {
            MotionWin *motion = MotionWin::Instance();
            motion->mEF->setPlainText(PoseText(turn, tilt));
            motion->PosePB1->click();
        } else {
            // The list row holds servos 1 to 22 as offsets from home.
            QStringList offsets(22, QStringLiteral("0"));
            offsets[13] = QString::number(turn - Globals().HomeData[13]);
            offsets[14] = QString::number(tilt - Globals().HomeData[14]);
            QTreeWidgetItem row;
            row.setText(kColData, offsets.join(u','));
            row.setText(kColSpeed, QStringLiteral("400ms"));
            NewRM4File()->ShowPoseInPoseEditor(row);
        }
        QCOMPARE(win->ServoLV(14)->text(), QString::number(tilt));
        QCOMPARE(win->ServoLV(13)->text(), QString::number(turnTaken));
        QCOMPARE(win->ServoSL(13)->value(), 1500 - turnTaken);

        if (autoApply) {
            // One move, with the pair as it was taken: the neck stays put.
            QVERIFY(Arrived(movesBefore + 1));
            const QByteArray move = mBus->packets().at(movesBefore).bytes;
            const QByteArray records = QByteArray::fromHex("0E") + Le16(turnTaken) + Le16(40)
                                       + QByteArray::fromHex("0F") + Le16(tilt) + Le16(40);
            QCOMPARE(move.mid(7, 10).toHex(' '), records.toHex(' '));
            QTest::qWait(500); // the move's 400 ms
            QCOMPARE(int(mBus->presentPosition(14)), turn);
        }
        if (how == QLatin1String("paste")) {
            win->_EditPaste_Action(); // the same the second time
            QCOMPARE(win->ServoLV(13)->text(), QString::number(turnTaken));
        }
    }

private:
    static QString PoseText(int turn, int tilt)
    {
        QStringList fields(24, QStringLiteral("x"));
        fields[13] = QString::number(turn);
        fields[14] = QString::number(tilt);
        return QStringLiteral("Move(") + fields.join(u',') + QStringLiteral(",400)");
    }

    static QByteArray Le16(int value)
    {
        QByteArray bytes;
        bytes.append(char(value & 0xFF));
        bytes.append(char((value >> 8) & 0xFF));
        return bytes;
    }
};

QTEST_MAIN(TestNeckPair)
#include "tst_neckpair.moc"
