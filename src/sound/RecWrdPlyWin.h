#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"
#include "sound/PhraseTable.h"

#include <array>
#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;
class Sound;

// The voice player: lists the robot's phrases from the two built-in tables by
// category, plays a phrase's WAV from the card, and copies a PLAY command for
// it. One at a time, reached through Instance().
class RecWrdPlyWin : public ToolWindow, public SingleInstance<RecWrdPlyWin>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    RecWrdPlyWin();
    ~RecWrdPlyWin() override;

    bool HandleMenuItem(const QString &itemName) override;
    void EnableMenuItems() override;

    // Controls, for the tests and the menus.
    QListWidget *wlb() const { return mList; }
    QRadioButton *WrdTypRB(int index) const { return mCategoryButtons[size_t(index)]; }
    QRadioButton *VoiceTypeRB(int index) const { return mTableButtons[size_t(index)]; }
    QPushButton *PlayBB() const { return mPlayButton; }
    QPushButton *FolderBB() const { return mFolderButton; }
    QPushButton *CopyBB() const { return mCopyButton; }
    QSlider *VolSld() const { return mVolumeSlider; }
    QLabel *VolLB() const { return mVolumeLabel; }
    QLineEdit *RecEF() const { return mCardField; }
    QTimer *PlayTimer() const { return mPlayTimer; }

    // State the tests look at.
    QString CardRoot() const { return mHFolder; }
    QString SoundFolder(int tableKind) const { return mNFolder[tableKind == kRecognisedWords ? 0 : 1]; }
    QString SoundFile() const { return mSFile; }
    bool HasSound() const { return bool(mSnd); }
    int Category() const { return mType; }
    int TableKind() const { return mVType; }

    void WrdTypRB_Action(int index);
    void VoiceTypeRB_Action(int index);
    void PlayBB_Action();
    void VolSld_ValueChanged(int value);
    void FolderBB_Action();
    void PlayTimer_Action();
    void CopySound();

private:
    void CreateControls();
    void Event_Open();
    void SelectTypeRB();
    void VoiceKindName();
    void SetSoundFile();
    void SetCopyEnabled(bool enabled);
    // Lets go of the loaded sound; one still playing plays on to its end.
    void DropSound();

    std::unique_ptr<Sound> mSnd;
    // Sounds let go of while playing, kept until they end or the window goes.
    std::vector<std::unique_ptr<Sound>> mFadingSounds;
    QString mHFolder;
    // Sound folder of each table: 0 voice/Ninshiki, 1 voice; empty = none.
    std::array<QString, 2> mNFolder;
    int mType = 0;
    PhraseTable mNData;
    int mVol = 50;
    int mVType = 0;
    PhraseTable mVData;
    QString mSFile;

    QLineEdit *mCardField = nullptr;
    QPushButton *mFolderButton = nullptr;
    QListWidget *mList = nullptr;
    std::array<QRadioButton *, kPhraseCategoryCount> mCategoryButtons{};
    std::array<QRadioButton *, 3> mTableButtons{};
    QButtonGroup *mCategoryGroup = nullptr;
    QButtonGroup *mTableGroup = nullptr;
    QPushButton *mPlayButton = nullptr;
    QLabel *mVolumeLabel = nullptr;
    QSlider *mVolumeSlider = nullptr;
    QPushButton *mCopyButton = nullptr;
    QTimer *mPlayTimer = nullptr;
};
