/*
 * Tests the dialog that adds a block to the program open in an editor. NewBB_Action and
 * MyShowModal return only once the dialog has closed, so each test first hands its answers to
 * AnswerNewBlockDialog as a lambda and then opens the dialog. What the lambda sees goes into local
 * variables, which are compared afterwards together with the editor's list, document and recorded
 * messages. Every test starts from the same template with three rows, so four rows mean that a
 * block was added.
 */
#include "NewBlockDialogScript.h"
#include "../file/Rm4TestFiles.h"
#include "SeamDoubles.h"
#include "common/GlobalState.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/model/MEditClass.h"

#include <QtTest>

// The "Add New Block" dialog, opened from an editor's New button and
// answered from inside its modal loop.
class TestNewBlockWin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensInTheDesignState();
    void eachTypeAddsWithItsDefaultName_data();
    void eachTypeAddsWithItsDefaultName();
    void typedNameIsKeptAsTyped_data();
    void typedNameIsKeptAsTyped();
    void nameTheFileCannotHoldAddsNothing_data();
    void nameTheFileCannotHoldAddsNothing();
    void cancelAddsNothingAndTheNextOpeningStartsAfresh();
    void escapeCancelsAndReturnWithStartDoesNothing();

private:
    RM4Editor *mEditor = nullptr;
    std::unique_ptr<RecordingUserMessages> mMessages;
};

void TestNewBlockWin::init()
{
    ResetGlobals();
    // Made before the editor and dropped after it, so that it is in place for the editor's whole
    // life.
    mMessages = std::make_unique<RecordingUserMessages>();
    mEditor = new RM4Editor;
    mEditor->ShowData(QString(), Fixture(QStringLiteral("template.RM4")));
}

void TestNewBlockWin::cleanup()
{
    delete mEditor;
    mEditor = nullptr;
    mMessages.reset();
    // Deletions asked for with deleteLater wait for an event loop, and none runs between tests.
    // Sending them here keeps a closed dialog from reaching into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestNewBlockWin::opensInTheDesignState()
{
    // A QCOMPARE that fails in the lambda leaves only the lambda. As checked is set in its last
    // step, it proves both that the dialog opened and that every check was reached.
    bool checked = false;
    AnswerNewBlockDialog([&checked](NewBlockWin *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add New Block"));
        QCOMPARE(dialog->size(), QSize(316, 145));
        QVERIFY(dialog->isModal());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        // The index in BlockPM is the type number: item 1 ends in (1) and item 10 in (10). The
        // other tests therefore pass a type straight to setCurrentIndex.
        QCOMPARE(dialog->BlockPM->count(), 11);
        QCOMPARE(dialog->BlockPM->currentIndex(), 0);
        QCOMPARE(dialog->BlockPM->itemText(1), QStringLiteral("Conditional branch Block (1)"));
        QCOMPARE(dialog->BlockPM->itemText(10), QStringLiteral("Wait Block (10)"));
        QCOMPARE(dialog->NameEF->text(), QStringLiteral("POSE XXX"));
        QVERIFY(dialog->AddPB->isEnabled());
        QVERIFY(dialog->AddPB->isDefault());
        const QList<QWidget *> controls{dialog->BlockPM, dialog->CancelPB, dialog->AddPB, dialog->NameEF};
        QList<QWidget *> order{dialog->BlockPM};
        // The focus chain is a ring that also passes through widgets other than these four, such
        // as the dialog itself. The walk ends when it is back at BlockPM and keeps only the
        // controls whose order matters.
        for (QWidget *w = dialog->BlockPM->nextInFocusChain(); w != dialog->BlockPM; w = w->nextInFocusChain())
            if (controls.contains(w))
                order << w;
        QCOMPARE(order, controls);
        dialog->AddPB->click();
        checked = true;
    });
    mEditor->NewBB_Action();
    QVERIFY(checked);
    QCOMPARE(mEditor->lb->RowCount(), 4);
    QCOMPARE(mEditor->mTarget->mType, int(kBlockPose));
    QCOMPARE(mEditor->mTarget->mNameUTF, QStringLiteral("POSE XXX"));
}

void TestNewBlockWin::eachTypeAddsWithItsDefaultName_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("POSE") << 0 << "POSE XXX";
    QTest::newRow("Comp") << 1 << "$$ Compare  $$";
    QTest::newRow("Calc") << 2 << "%  Calc  %";
    QTest::newRow("START is refused, the typed name stays") << 3 << "typed";
    QTest::newRow("END") << 4 << "   END   ";
    QTest::newRow("Call") << 5 << "&& Call && ";
    QTest::newRow("Play") << 6 << " <<  SOUND  >> ";
    QTest::newRow("Read") << 7 << " [[  Read data  ]]";
    QTest::newRow("Write") << 8 << " [[  Write data  ]]";
    QTest::newRow("REM") << 9 << "//COMMENT//";
    QTest::newRow("WAIT") << 10 << "(( Wait ))";
}

void TestNewBlockWin::eachTypeAddsWithItsDefaultName()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QString shown;
    bool addEnabled = false;
    AnswerNewBlockDialog([&](NewBlockWin *dialog) {
        // POSE is chosen already: only a change of choice puts a name in.
        if (type == kBlockPose)
            dialog->BlockPM->setCurrentIndex(kBlockWait);
        // Set after the detour over Wait, which would overwrite it, and before the choice under
        // test. What stands there afterwards shows whether that choice put in a name: START leaves
        // "typed", the other types replace it.
        dialog->NameEF->setText(QStringLiteral("typed"));
        dialog->BlockPM->setCurrentIndex(type);
        shown = dialog->NameEF->text();
        addEnabled = dialog->AddPB->isEnabled();
        // Return reaches AddPB as the default button, so the enabled types are added by keyboard.
        // With START the button is disabled, and the dialog has to be cancelled or the modal loop
        // would not end.
        if (addEnabled)
            QTest::keyClick(dialog, Qt::Key_Return);
        else
            dialog->CancelPB->click();
    });
    // Row 2 is POSE 0, which is entry 3 of mBlock; the new block is to be linked in behind the
    // selected one.
    mEditor->lb->SelectOnly(2);
    mEditor->NewBB_Action();
    QCOMPARE(shown, name);
    QCOMPARE(addEnabled, type != kBlockStart);
    // Compared before START returns early, because the editor receives the choice and the name
    // even from a cancelled dialog: 3 and "typed".
    QCOMPARE(mEditor->mAddType, type);
    QCOMPARE(mEditor->mAddName, name);
    if (type == kBlockStart) {
        QCOMPARE(mEditor->lb->RowCount(), 3);
        return;
    }
    QCOMPARE(mEditor->lb->RowCount(), 4);
    QCOMPARE(mEditor->mTarget->mType, type);
    QCOMPARE(mEditor->mTarget->mNameUTF, name);
    // Linked in behind POSE 0, which led to END.
    QCOMPARE(mEditor->mDoc.mBlock.at(3)->mJumpID.value(0), 4);
    // The new block is entry 4 and END is entry 2. The chain 3 to 2 has become 3 to 4 to 2, so the
    // new block takes over the jump that POSE 0 had.
    QCOMPARE(mEditor->mTarget->mJumpID.value(0), 2);
}

void TestNewBlockWin::typedNameIsKeptAsTyped_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("typed over the default") << 10 << "my wait" << QByteArray("my wait");
    QTest::newRow("empty") << 9 << "" << QByteArray();
    QTest::newRow("blanks at both ends") << 0 << "  pose  " << QByteArray("  pose  ");
    // Three characters become six bytes in the file, 81 60 for the first, while mNameUTF must
    // still hold them as they were typed.
    QTest::newRow("what input methods give, as the table's characters")
        << 0 << "〜−‖" << QByteArray("\x81\x60\x81\x7C\x81\x61");
    QTest::newRow("element texts read back: the name stands on the tag's line")
        << 5 << "<return/> <medit> <call filename=" << QByteArray("<return/> <medit> <call filename=");
}

void TestNewBlockWin::typedNameIsKeptAsTyped()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    AnswerNewBlockDialog([&](NewBlockWin *dialog) {
        // The type comes first, since a change of choice puts the default name in and would wipe
        // out the typed one.
        dialog->BlockPM->setCurrentIndex(type);
        dialog->NameEF->setText(typed);
        dialog->AddPB->click();
    });
    mEditor->NewBB_Action();
    QCOMPARE(mEditor->mTarget->mType, type);
    QCOMPARE(mEditor->mTarget->mNameUTF, typed);
    QFETCH(QByteArray, written);
    // The pattern includes both quotes and the start of the next attribute, so a name that was
    // trimmed, cut or escaped would not match.
    QVERIFY(mEditor->mDoc.NowSJIS().contains("<block name=\"" + written + "\" type="));
    QVERIFY(mMessages->mMessages.isEmpty());
}

void TestNewBlockWin::nameTheFileCannotHoldAddsNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refused");
    QTest::newRow("double quote") << "q\"uote" << "\"";
    // E and Z can be written and are not reported; the two others are named with a blank between
    // them.
    QTest::newRow("no Shift-JIS form") << "E€éZ" << "€ é";
    QTest::newRow("a TAB, named by its code") << "a\tb" << "U+0009";
    // U+0001 stands in the name twice but is reported once, in the place where it first occurs.
    QTest::newRow("control characters, each once")
        << QString(QStringLiteral("a") + QChar(1) + QChar(0x7F) + QChar(1)) << "U+0001 U+007F";
}

// The dialog stays open with the name as typed, so that it can be mended.
void TestNewBlockWin::nameTheFileCannotHoldAddsNothing()
{
    QFETCH(QString, typed);
    QFETCH(QString, refused);
    bool stillOpen = false;
    QString shown;
    AnswerNewBlockDialog([&](NewBlockWin *dialog) {
        dialog->NameEF->setText(typed);
        dialog->AddPB->click();
        // Both values must be taken inside the lambda, because the dialog is closed by the time
        // NewBB_Action returns.
        stillOpen = dialog->isVisible();
        shown = dialog->NameEF->text();
    });
    mEditor->NewBB_Action();
    QVERIFY(stillOpen);
    QCOMPARE(shown, typed);
    QCOMPARE(mEditor->lb->RowCount(), 3);
    QCOMPARE(mMessages->mMessages,
             QStringList{QStringLiteral("These characters cannot be written to the robot's file: ") + refused});
}

void TestNewBlockWin::cancelAddsNothingAndTheNextOpeningStartsAfresh()
{
    AnswerNewBlockDialog([](NewBlockWin *dialog) {
        // Choosing Wait changes both the index and the name, so anything carried over to the next
        // opening would show below.
        dialog->BlockPM->setCurrentIndex(10);
        dialog->CancelPB->click();
    });
    // Opened directly rather than through NewBB_Action to see the result: false after Cancel, true
    // after Add.
    QVERIFY(!NewBlockWin::Instance()->MyShowModal(mEditor));
    QCOMPARE(mEditor->lb->RowCount(), 3);
    // The document holds one entry more than the list has rows, so the unchanged sizes are 4 and
    // 3.
    QCOMPARE(mEditor->mDoc.mBlock.size(), 4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // No item has the index -1, so the comparison with 0 fails if the lambda never ran.
    int index = -1;
    QString name;
    AnswerNewBlockDialog([&](NewBlockWin *dialog) {
        index = dialog->BlockPM->currentIndex();
        name = dialog->NameEF->text();
        dialog->AddPB->click();
    });
    QVERIFY(NewBlockWin::Instance()->MyShowModal(mEditor));
    QCOMPARE(index, 0);
    QCOMPARE(name, QStringLiteral("POSE XXX"));
    // The row is there although NewBB_Action was not called, so adding the block is part of
    // MyShowModal's own path.
    QCOMPARE(mEditor->lb->RowCount(), 4);
}

void TestNewBlockWin::escapeCancelsAndReturnWithStartDoesNothing()
{
    bool stillOpen = false;
    AnswerNewBlockDialog([&stillOpen](NewBlockWin *dialog) {
        dialog->BlockPM->setCurrentIndex(3);
        // AddPB is the default button but disabled for START, so Return clicks nothing and the
        // dialog must stay open. Escape then ends the modal loop with the result false.
        QTest::keyClick(dialog, Qt::Key_Return);
        stillOpen = dialog->isVisible();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(!NewBlockWin::Instance()->MyShowModal(mEditor));
    QVERIFY(stillOpen);
    QCOMPARE(mEditor->lb->RowCount(), 3);
}

QTEST_MAIN(TestNewBlockWin)
#include "tst_newblockwin.moc"
