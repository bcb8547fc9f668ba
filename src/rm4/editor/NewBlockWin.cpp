#include "rm4/editor/NewBlockWin.h"

#include "common/AttributeText.h"
#include "common/seams/UserMessages.h"
#include "rm4/editor/BlockReadBack.h"
#include "rm4/editor/NewBlockTypes.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/model/MEditClass.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

QPointer<NewBlockWin> sOpen;

} // namespace

NewBlockWin *NewBlockWin::Instance()
{
    if (!sOpen)
        sOpen = new NewBlockWin;
    return sOpen.data();
}

NewBlockWin::NewBlockWin()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Add New Block"));
    setModal(true);
    setFixedSize(316, 145);

    Label1 = new QLabel(QStringLiteral("Block type:"), this);
    Label1->setGeometry(5, 15, 84, 20);
    BlockPM = new QComboBox(this);
    BlockPM->setGeometry(96, 15, 200, 20);
    for (int type = 0; type < NewBlockTypes::kCount; ++type)
        BlockPM->addItem(NewBlockTypes::ItemText(type));
    BlockPM->setCurrentIndex(0);
    Label2 = new QLabel(QStringLiteral("Block name:"), this);
    Label2->setGeometry(5, 54, 84, 20);
    NameEF = new QLineEdit(QStringLiteral("POSE XXX"), this);
    NameEF->setGeometry(96, 55, 200, 22);
    CancelPB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelPB->setGeometry(124, 105, 80, 20);
    AddPB = new QPushButton(QStringLiteral("Add"), this);
    AddPB->setGeometry(216, 105, 80, 20);
    AddPB->setDefault(true);
    AddPB->setAutoDefault(true);
    CancelPB->setAutoDefault(false);

    setTabOrder(BlockPM, CancelPB);
    setTabOrder(CancelPB, AddPB);
    setTabOrder(AddPB, NameEF);

    connect(BlockPM, &QComboBox::currentIndexChanged, this, &NewBlockWin::BlockPM_Change);
    connect(NameEF, &QLineEdit::textChanged, this, &NewBlockWin::NameEF_TextChange);
    connect(AddPB, &QPushButton::clicked, this, &NewBlockWin::AddPB_Action);
    connect(CancelPB, &QPushButton::clicked, this, &NewBlockWin::CancelPB_Action);
}

bool NewBlockWin::MyShowModal(RM4Editor *win)
{
    mWin = win;
    if (win) {
        win->mAddType = 0;
        win->mAddName = NameEF->text();
    }
    exec();
    const bool ok = mOK;
    // A closed dialog is gone: the next opening starts from the design state.
    sOpen = nullptr;
    deleteLater();
    return ok;
}

void NewBlockWin::BlockPM_Change()
{
    const int type = BlockPM->currentIndex();
    AddPB->setEnabled(NewBlockTypes::CanAdd(type));
    if (type != kBlockStart)
        NameEF->setText(NewBlockTypes::DefaultName(type));
    if (mWin) {
        mWin->mAddType = type;
        mWin->mAddName = NameEF->text();
    }
}

void NewBlockWin::NameEF_TextChange()
{
    if (mWin)
        mWin->mAddName = NameEF->text();
}

void NewBlockWin::AddPB_Action()
{
    // Return reaches here only through the enabled default button.
    if (!AddPB->isEnabled())
        return;
    // A name the file cannot hold adds nothing; the dialog stays open so
    // that it can be corrected.
    const QStringList refused = AttributeText::Refused(NameEF->text(), AttributeText::Lines::One);
    if (!refused.isEmpty()) {
        UserMessages::Current().ShowMessage(this, AttributeText::RefusalMessage(refused));
        return;
    }
    // The name is tried on a block of the chosen type, as the panel tries a
    // typed name; its place is drawn from a generator of its own, so the
    // block added draws as it would.
    QRandomGenerator place;
    const MEditClass added(QString(), BlockPM->currentIndex(), 1, 2, &place);
    if (const std::optional<BlockText> text = TextNotReadBack(added, {{BlockText::Name, NameEF->text()}})) {
        UserMessages::Current().ShowMessage(this, TextReadBackRefusal(*text));
        return;
    }
    mOK = true;
    if (mWin)
        mWin->AddNewBlock();
    accept();
}

void NewBlockWin::CancelPB_Action()
{
    mOK = false;
    QDialog::reject();
}

void NewBlockWin::reject()
{
    // Escape presses Cancel; there is no other way to close but Add.
    CancelPB_Action();
}
