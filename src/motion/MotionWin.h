#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"
#include "motion/MotionCompiler.h"
#include "motion/MotionFileList.h"
#include "motion/MotionPlayback.h"
#include "motion/MotionSounds.h"
#include "motion/StepQueue.h"
#include "rm4/editor/AnchoredPlacement.h"

#include <QTextCursor>
#include <QTimer>

#include <array>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The motion editor: a list of motion scripts on the left, the current
// script on the right, buttons that write script lines from the pose editor
// and from a sound, and Execute and Stop to play the script on the robot.
// One at a time, reached through Instance(); it opens and closes together
// with the pose editor.
class MotionWin : public ToolWindow,
                  public SingleInstance<MotionWin>,
                  private MotionPlayback::Host,
                  private MotionFileList::Host
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    MotionWin();
    ~MotionWin() override;

    QPushButton *TorquePB(int index) const { return mTorquePB.at(size_t(index)); }
    QTimer &Timer1() { return mPlayback.Timer1; }
    QTimer &Timer2() { return mPlayback.Timer2; }

    // Script lines.
    void TorquePB_Action(int index);
    void PosePB_Action();
    void SoundPB_Action();
    void PosePB1_Action();
    // Inserts text and a line end at the cursor, replacing the selection.
    void DoReadPose(const QString &text);

    // Compiling and playback.
    bool MakePacketInit();
    void StartPB_Action();
    void StopPB_Action();
    void Timer1_Action() { mPlayback.Timer1_Action(); }
    void Timer2_Action() { mPlayback.Timer2_Action(); }

    // The file list.
    void MakeNewData() { mFileList.MakeNewData(); }
    void OpenData(const QString &path = QString()) { mFileList.OpenData(path); }
    void SaveData() { mFileList.SaveData(); }
    void ChangeData(int row) { mFileList.ChangeData(row); }
    void flb_Change();
    void flb_DropObject(const QStringList &paths);
    void BevelButton1_Action() { MakeNewData(); }
    void BevelButton2_Action() { OpenData(); }
    void SaveBB_Action() { SaveData(); }

    // The test export.
    void MakeTempSdMotion();

    // Menus.
    bool HandleMenuItem(const QString &itemName) override;
    void EnableMenuItems() override;
    bool _FileNew_Action();
    bool _FileOpen_Action();
    bool _FileSave_Action();
    bool _FileExportAsTest_Action();

    const MotionFileList &FileList() const { return mFileList; }

signals:
    // A step of playback or of the export has marked its line (from 1).
    void StepLineShown(int line);

public:

    QPushButton *PosePB = nullptr;
    QPlainTextEdit *mEF = nullptr;
    QPushButton *StartPB = nullptr;
    QPushButton *PosePB1 = nullptr;
    QLabel *TrqLv = nullptr;
    QListWidget *flb = nullptr;
    QLabel *TrqLv1 = nullptr;
    QPushButton *BevelButton2 = nullptr;
    QPushButton *BevelButton1 = nullptr;
    QPushButton *SaveBB = nullptr;
    QLabel *filenamelv = nullptr;
    QPushButton *StopPB = nullptr;
    QPushButton *SoundPB = nullptr;

    // The compiled script, consumed by playback and the export.
    StepQueue mQueue;

protected:
    // The pose and motion editors share one open flag, so they close together.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _CreateControls0();
    void WireControls();
    void ClearStepLine();
    void ClearStepLineUnlessPlaying();
    // The text Pose (Apply) reads: the user's selection, else the step line
    // still marked, else the cursor's line.
    QString PoseApplyText() const;
    void StopWhenTheLinkGoesDown();

    // MotionPlayback::Host
    // Marks the step's line, kept inside the text, drawn like a selection
    // but apart from the user's cursor and selection, and scrolls it to be
    // the fifth line shown. The mark stays after the run as the line Pose
    // (Apply) takes, until the user moves the cursor. The export marks its
    // last line the same way.
    void ShowStep(int line, int length) override;
    void SendPacket(const QByteArray &packet) override;
    void PlayNextSound() override;
    // Tells why a sound of this run was not heard, the first such cause
    // only, and watches the sounds that may yet fail.
    void TellUnheardSound();

    // MotionFileList::Host
    QString EditorText() const override;
    void SetEditorText(const QString &text) override;
    void SetFileNameLabel(const QString &name) override;
    void AppendRow(const QString &name) override;
    void SetRowName(int row, const QString &name) override;
    void SelectRow(int row) override;
    QString AskOpenFile() override;
    QString AskSaveFile(const QString &proposedName) override;
    void ReportNotWritten(const QString &path) override;
    void ReportNotRead(const QString &path) override;
    void ReportNotUtf8(const QString &path) override;

    std::array<QPushButton *, 2> mTorquePB{};
    AnchoredPlacement mPlacement{QSize(750, 420)};
    MotionSounds mSound;
    MotionCompiler mCompiler;
    MotionPlayback mPlayback;
    // The run sends packets, so it needs the link; sounds alone do not.
    bool mPlaybackUsesLink = false;
    // This run has told why one of its sounds was not heard.
    bool mSoundFailureTold = false;
    // Runs while a started sound is still being read or its copy made: such
    // a sound may fail after its step.
    QTimer mSoundWatch;
    // The step line marked; it follows edits of the text around it.
    QTextCursor mStepLine;
    MotionFileList mFileList;
};
