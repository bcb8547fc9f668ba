#pragma once

#include "app/MenuClient.h"
#include "rm4/editor/BlockPanelState.h"
#include "rm4/editor/ListRowFacts.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/editor/SelectionHistory.h"

#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace BlockListRules {
struct ToolbarEnabling;
}

class BlockListView;
class BlockPropertyPanel;
class Rm4InfoPanes;
class MEditClass;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPainter;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The editor window of one RM4 program, titled with the card-relative path
// of its file or an untitled name. The file itself, its window file path,
// identifies the document: two cards may hold files of one title. The rules
// behind it live in Rm4Document, BlockRow and BlockListRules; the window
// holds the controls and wires them to the handlers below.
class RM4Editor : public QMainWindow, public MenuClient
{
    Q_OBJECT
public:
    using Block = Rm4Document::Block;

    explicit RM4Editor(QWidget *parent = nullptr);
    ~RM4Editor() override;

    // Loads `text` (Shift-JIS bytes) as the document of the file at `path`
    // (empty: no file), titles the window and shows it. `scanned`, where the
    // open has it, is the grammar's reading of `text`.
    void ShowData(const QString &path, const QByteArray &text,
                  const std::optional<Rm4Grammar::Program> &scanned = std::nullopt);

    QString FilePath() const { return mFile; }
    QByteArray DocumentText() const { return mDoc.mDataSJIS; }
    const Rm4Document &Document() const { return mDoc; }

    // Menus.
    bool HandleMenuItem(const QString &itemName) override;
    void EnableMenuItems() override;
    bool _FileClose_Action();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _FileRevert_Action();
    bool _EditCopy_Action();
    bool _EditPaste_Action();

    // Toolbar and list handlers.
    void NewBB_Action();
    void SaveBB_Action();
    void SaveFolderBB_Action();
    void CardBB_Action();
    void BackBB_Action();
    void ForeBB_Action();
    void UpBB_Action();
    void DownBB_Action();
    void DeleteBB_Action();
    void AutoOrderBB_Action();
    void ReNumberBB1_Action();
    void lb_Change();
    void lb_DoubleClick(int x);
    bool lb_DragReorderRows();
    // Brings the pose editor forward showing a POSE row's servo values
    // (offsets from home) and its speed as the move time.
    void ShowPoseInPoseEditor(const QTreeWidgetItem &row);
    QColor lb_CellBackgroundPaint(int row, int column) const;
    void RowOrderCheckTimer_Action();
    void Event_Resized();

    // Document and list operations.
    void ExtractRM4Data(const QByteArray &text, const std::optional<Rm4Grammar::Program> &scanned = std::nullopt);
    bool IsDirty(bool update);
    void SaveData(const QString &path);
    // Asks before a save replaces a file no dialog has asked about.
    bool ConfirmReplace(const QString &path);
    void SetBlockToList(const Block &block, int row);
    void SetForeBackStatus(int num);
    void SetForeBackPos();
    void ChangeListBlock(int from, int to, bool select);
    void UpdateBlockOrder();
    void ApplyBlockPos();
    void AddNewBlock();
    void DeleteBlock(int row);
    int NextBlockID(const MEditClass &block) const;
    void SetBlockPanel();
    void MakeDebugList() {}

    // Block property panel (RM4EditorPanel.cpp): compare, apply, the LED
    // controls and the card-relative file path.
    void CompBlockPanel();
    // Writes the panel into the block unless a field is refused (a text the
    // file cannot hold, or an edited number the block cannot): then one
    // message and nothing written. Whether it wrote.
    bool ApplyBlockPanel();
    void ApplyPB_Action();
    void CheckPanelTimer_Action();
    void SelectPB_Action();
    void SetFileData(const QString &filePath);
    void ChangeTargetLED(int index);
    void SetEyePattern(int pattern);
    void DrawEyePattern(int pattern);
    void SetMouseLED(bool on);
    void LEDRT_MouseDown(int index);
    QColor ModLEDColor(const QColor &color) const { return color; }
    // Copies the panel state into the controls, quietly.
    void WritePanel();
    // The colour picker: initial colour and prompt in, an invalid colour
    // when cancelled (tests replace it).
    std::function<QColor(const QColor &, const QString &)> ChooseColor;
    BlockPanelState mPanel;

    // The document and the window state other handlers read.
    Rm4Document mDoc;
    QString mFile;
    SelectionHistory mHistory;
    // What every selection needs to know of all the rows: made again after
    // a change of the rows the editor did not follow itself.
    const ListRowFacts &CurrentRowFacts();
    bool RowFactsCurrent() const { return mRowFactsRevision == mRowsRevision; }
    quint64 mRowsRevision = 0;
    quint64 mRowFactsRevision = ~quint64(0);
    ListRowFacts mRowFacts;
    int mNowSelect = -1;
    int mNowSelID = 0;
    int mNowSelJp1 = 0;
    int mNowSelJp2 = 0;
    Block mTarget;
    int mAddType = 0;
    QString mAddName;

    // Controls, under their layout names.
    QWidget *mToolbar = nullptr;
    QToolButton *NewBB = nullptr;
    QToolButton *SaveBB = nullptr;
    QToolButton *SaveFolderBB = nullptr;
    QToolButton *CardBB = nullptr;
    QToolButton *AutoOrderBB = nullptr;
    QToolButton *ReNumberBB1 = nullptr;
    QToolButton *BackBB = nullptr;
    QToolButton *ForeBB = nullptr;
    QToolButton *UpBB = nullptr;
    QToolButton *DownBB = nullptr;
    QToolButton *DeleteBB = nullptr;
    QFrame *Placard1 = nullptr;
    QSplitter *wspBlock = nullptr;
    QStackedWidget *ListPP = nullptr;
    BlockListView *lb = nullptr;
    // The property column: its header above BlockPP, whose pages the block
    // property panel fills.
    QWidget *mPropertyColumn = nullptr;
    QLabel *TypeLB = nullptr;
    QLabel *IDNumLB = nullptr;
    QPushButton *ApplyPB = nullptr;
    QTextEdit *BlockNameEF = nullptr;
    QLabel *NextLB = nullptr;
    QComboBox *NextPM = nullptr;
    QCheckBox *ReturnCB = nullptr;
    BlockPropertyPanel *BlockPP = nullptr;
    // The info panes: page 1 the block text, page 2 the find results.
    QStackedWidget *InfoPP = nullptr;
    QPlainTextEdit *blockEF = nullptr;
    QTreeWidget *flb = nullptr;
    QPlainTextEdit *FindResEF = nullptr;
    QToolButton *InfoBtn1 = nullptr;
    QToolButton *InfoBtn2 = nullptr;
    QLineEdit *SearchEF = nullptr;
    QLabel *SrhDelCV = nullptr;

    Rm4InfoPanes *mInfoPanes = nullptr;

    QTimer FindTimer;
    QTimer FindingTimer;
    QTimer RowOrderCheckTimer;
    QTimer CheckPanelTimer;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildToolbar();
    void BuildListArea();
    void BuildInfoArea();
    void WireHandlers();
    void SetButton(QToolButton *button, bool enabled, const QImage &bright, const QImage &dimmed);
    Block BlockOfRow(int row) const;
    void ClearSelectionState();
    // Up, Down and Delete.
    void SetRowCommands(const BlockListRules::ToolbarEnabling &enabling);
    QString TitleFor(const QString &path) const;
    void SetFile(const QString &path);
    void RewriteRowOf(const Block &block);
    void WriteRowCells(QTreeWidgetItem *item, const Block &block);
    void ShowBlockInRow(QTreeWidgetItem *item, const Block &block);
    void SelectLastRowWithID(int id);
    void RefreshMenus();
    void SelectRowOf(const void *block);
    void WirePanelHandlers();
    void StartPanelCheck();
    void WriteLeds();
    void PaintFace(QPainter &painter);
    // Writes one row per block anew, lays the blocks out in that order and
    // selects the row index that was selected before.
    void RewriteAllRows(const QList<Block> &order);
    // Paste of pose texts and play commands, one line at a time.
    void PasteLines(const QString &text);
    void PastePoseLine(const QString &line);
    void PastePlayLine(const QString &line);
    // Makes the block a pasted line goes into the selected one; false when
    // there is none of that type.
    bool PasteTargetOfType(int type, const QString &newName);
    // Applies the panel a paste filled and shows the block again.
    void ApplyPastedPanel();

};
