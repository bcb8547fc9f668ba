#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"
#include "startup/StartupXml.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDownArrows;

// The STARTUP.XML settings editor: the robot name, control cycle, voice
// attenuator, initial motion and twenty servo offsets of the card's settings
// file, written back into the file's own text. One at a time, reached
// through Instance().
class StartupEditor : public ToolWindow, public SingleInstance<StartupEditor>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    StartupEditor();

    // The controls; arrays by index, element 0 standing for no servo.
    QPushButton *OpenPB() const { return mOpenPB; }
    QPushButton *SavePB() const { return mSavePB; }
    QPushButton *DefaultPB() const { return mDefaultPB; }
    QLabel *RbNameLv1() const { return mRbNameLv1; }
    QLabel *RbNameLv() const { return mRbNameLv; }
    QLabel *FqLv() const { return mFqLv; }
    QLabel *VolLv() const { return mVolLv; }
    QLabel *FqLv1() const { return mFqLv1; }
    QLabel *VolLv1() const { return mVolLv1; }
    QLineEdit *RbNameEf() const { return mRbNameEf; }
    QLineEdit *FqEf() const { return mFqEf; }
    QComboBox *VolPm() const { return mVolPm; }
    QLineEdit *InitFileEf() const { return mInitFileEf; }
    QPushButton *InitFilePB() const { return mInitFilePB; }
    QLabel *AreaLv(int index) const { return mAreaLv.at(index); }
    QLabel *SvLv(int index) const { return mSvLv.at(index); }
    QLineEdit *SvEf(int index) const { return mSvEf.at(index); }
    UpDownArrows *SvUd(int index) const { return mSvUd.at(index); }
    QPushButton *SvPb(int index) const { return index == 0 ? mSvPb : nullptr; }

    void OpenPB_Action();
    void SavePB_Action();
    void DefaultPB_Action();
    void SvEf_TextChange(int index);
    void SvUd_Down(int index);
    void SvUd_Up(int index);
    void InitFilePB_Action();
    void SetStartupData(const QString &text);

    // The settings file last loaded (a native path; empty until then) and
    // its whole text as last read or saved.
    QString mStartUpFile;
    QString mStartUpData;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void CreateServoRows();
    void SetTabOrder();
    StartupValues FormValues() const;
    // The form as the file now holds it: what later edits are told from.
    void TakeFormAsShown();
    bool RefuseUnwritable(const QString &text, const QString &what);
    // Beeps and tells the user; message holds "%1" for the file's path.
    void ReportFileProblem(const QString &file, const QString &message);

    QPushButton *mOpenPB = nullptr;
    QPushButton *mSavePB = nullptr;
    QPushButton *mDefaultPB = nullptr;
    QLabel *mRbNameLv1 = nullptr;
    QLabel *mRbNameLv = nullptr;
    QLabel *mFqLv = nullptr;
    QLabel *mVolLv = nullptr;
    QLabel *mFqLv1 = nullptr;
    QLabel *mVolLv1 = nullptr;
    QLineEdit *mRbNameEf = nullptr;
    QLineEdit *mFqEf = nullptr;
    QComboBox *mVolPm = nullptr;
    QLineEdit *mInitFileEf = nullptr;
    QPushButton *mInitFilePB = nullptr;
    std::array<QLabel *, 6> mAreaLv{};
    std::array<QLabel *, kOffsetRowCount + 1> mSvLv{};
    std::array<QLineEdit *, kOffsetRowCount + 1> mSvEf{};
    std::array<UpDownArrows *, kOffsetRowCount + 1> mSvUd{};
    QPushButton *mSvPb = nullptr;

    // The values as shown once the file was read (or saved): Save checks and
    // writes only what differs from them, so a value nobody touched keeps its
    // bytes.
    StartupValues mShownValues;
    // Values Save writes even where their text looks as it was read, since
    // an action set them: the attenuator once the user picks an item, and
    // every value Default fills (a file's -1 shows as item 0 too, but the
    // default is 0x0000).
    StartupChanges mSetByAction;
};
