#pragma once

#include <QHash>
#include <QString>

// The user-interface texts that follow the user's language. Each constant has
// an accessor of its own name returning the text for a language (empty: the
// user's current language); English is built in and is what every key falls
// back to when no translation holds it.
namespace Localize {

// Looks up `key` ("Localize.kPortC", "App.kFileQuit") for `language`, empty
// for the user's current language; returns `english` when no installed
// translation has the key.
QString Lookup(const QString &key, const QString &english,
               const QString &language = QString());

// Installs the texts of one language, keyed as Lookup's keys; an empty
// language means the user's current one. An empty table removes the language.
void SetTranslation(const QHash<QString, QString> &texts,
                    const QString &language = QString());

// The language that an empty language argument stands for, as "de_DE".
QString CurrentLanguage();

// X(name, English text) for every constant, in the module's order. The text
// is UTF-8; blanks at the ends of texts are part of them.
#define KESTROVA_LOCALIZED_TEXTS(X) \
    X(kPortC, "Port: ") \
    X(kConnect, "Connect") \
    X(kScan, "Scan") \
    X(kAllServos, "Move all servos") \
    X(kCnctExpl, "[Connection] \nChoose a port and click a connection button. \n\n[Rotation test] \n1.  Choose Servo ID with Up/Down Button. \n(Selection of ID is unnecessary when the half-duplex circuit is being used)   \n2.  If it Clicks TEST/SET Button, it Will Rotate by a unit of 100 Degrees Right and Left. \n\n[ID change] \n1.  Make it Number Changed with Up/Down Button. \n2.  Push TEST/SET Button until LED Blinks. ") \
    X(kIDcanbeknow, "ID can be known when the half-duplex circuit is being used. ") \
    X(kFile, "File") \
    X(kEdit, "Edit") \
    X(kOpenP, "Open …") \
    X(kClose, "Close") \
    X(kSave, "Save…") \
    X(kServoTester, "Servo Tester") \
    X(kQuit, "Quit") \
    X(kPoseAndMotion, "Pose && Motion") \
    X(kUntitled, "Untitled") \
    X(kDisconnect, "Disconnect") \
    X(kRobotNotConnected, "The robot is not connected. Choose its port and press Connect first.") \
    X(kMsgNotUse, "The cause of not using the half-duplex circuit or two or more servos being connected can be considered…") \
    X(kCheckID, "Check ID") \
    X(kUndo, "Undo") \
    X(kCut, "Cut") \
    X(kCopy, "Copy") \
    X(kPaste, "Paste") \
    X(kSelectAll, "Select All") \
    X(kClear, "Clear") \
    X(kAuto, "Auto") \
    X(kApply, "Apply") \
    X(kReadPose, "Read Pose") \
    X(kWritePose, "Write Pose") \
    X(kTorqueCOFF, "Torque: OFF") \
    X(kTorqueCON, "Torque: ON") \
    X(kLongpacketPOSE, "POSE") \
    X(kLongpacketMOTION, "Longpacket MOTION") \
    X(kFileC, "File: ") \
    X(kNew, "New") \
    X(kOpen, "Open") \
    X(kTorqueC, "Torque: ") \
    X(kExecute, "Execute") \
    X(kPoseApply, "Pose (Apply)") \
    X(kPoseRead, "Pose (Read)") \
    X(kReadPoseHelpTag, "Read checked servo values with half-duplex…") \
    X(kWritePoseHelpTag, "Write pose data to motion list…") \
    X(kApplyPoseHelpTag, "Move Robot to the pause changed with the slider…") \
    X(kPoseApplyHelpTag, "Apply the Move data of cursor line to pause…") \
    X(kPoseReadHelpTag, "Read pose data from Longpacket POSE window…") \
    X(kHome, "Home") \
    X(kHomeSaveErrorMessage, "Rewrite Home data, Click together with \"OPT\" or \"Alt\" key…") \
    X(kSitdown, "Sit down") \
    X(kRight, "Right") \
    X(kLeft, "Left") \
    X(kArm, "Arm") \
    X(kLegs, "Legs") \
    X(kStop, "Stop") \
    X(kSound, "Sound") \
    X(kTestSDMotionP, "Export Test SD motion…") \
    X(kSTARTUPEDITOR, "STARTUP EDITOR") \
    X(kDefault, "Default") \
    X(kRoboNameC, "Robot Name:") \
    X(kBasiccontrolcycleC, "Control cycle:") \
    X(kVoiceAttenuatorC, "Voice Attntr:") \
    X(kHead, "Head") \
    X(kWaist, "Waist") \
    X(kArmR, "R-Arm") \
    X(kArmL, "L-Arm") \
    X(kLegL, "L-Leg") \
    X(kLegR, "R-Leg") \
    X(kOffset, "Offset") \
    X(kInitialMotionC, "Initial Motion:") \
    X(kStartUpSetting, "Startup Setting") \
    X(kRefer, "Refer") \
    X(kRobotChar, "Robot Charactor") \
    X(kNotSet, "Not Set") \
    X(kNaughty, "Naughty") \
    X(kNormal, "Normal") \
    X(kOptimistic, "Optimistic") \
    X(kSaveB, "Save") \
    X(kSelectCharactorFile, "Select charactor file…") \
    X(kLoad, "Load") \
    X(kMemoryMap, "Memory Map") \
    X(kRecWrdPlayer, "Recog. Word Player") \
    X(kSelectRobothartfolder, "Select Robot hart folder…") \
    X(kSelectHart, "Select Hart") \
    X(kRevert, "Revert") \
    X(kSaveAsP, "Save As…") \
    X(kWindow, "Window") \
    X(kPose, "Pose") \
    X(kMotion, "Motion") \
    X(kNewRM4File, "New RM4 File") \
    X(kTool, "Tool") \
    X(kOpenRM4File, "Open RM4 File") \
    X(kVoicePlayer, "Voice Player") \
    X(kAboutKestrova, "About Kestrova...") \
    X(kRobot, "Robot")

#define KESTROVA_DECLARE_TEXT(name, english) QString name(const QString &language = QString());
KESTROVA_LOCALIZED_TEXTS(KESTROVA_DECLARE_TEXT)
#undef KESTROVA_DECLARE_TEXT

} // namespace Localize
