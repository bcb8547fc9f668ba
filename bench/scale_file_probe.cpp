/*
 * Times New and Delete on a block in the middle of the RM4 file named by the first argument, for
 * as many rounds as the second argument says. One editor holds the file through all rounds, and
 * pending events are handled between the timed calls.
 */
#include "common/ShiftJis.h"
#include "LargeProgram.h"
#include "common/InitGlobals.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/BlockListView.h"
#include <QApplication>
#include "common/seams/UserMessages.h"
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
int main(int argc,char**argv){QApplication a(argc,argv);InitGlobals();QFile f(argv[1]);f.open(QIODevice::ReadOnly);
QByteArray b=f.readAll();
auto*e=new RM4Editor;e->ShowData(QString(),b);a.processEvents();
int mid=e->lb->RowCount()/2; e->lb->SelectOnly(mid); a.processEvents();
QElapsedTimer t;
// Delete asks before it deletes, so a yes must be installed before the first round or the deletion
// would wait for an answer.
struct Yes:UserMessages{void Beep()override{}void ShowMessage(QWidget*,const QString&)override{}bool Confirm(QWidget*,const QString&,const QString&,const QString&)override{return true;}} yes; UserMessages::Install(&yes);
// Each figure is taken before processEvents, so queued painting is not counted. The middle row is
// selected again before Delete, whatever row the new block left selected.
for(int i=0;i<atoi(argv[2]);++i){ t.start(); e->mAddType=0; e->mAddName="x"; QElapsedTimer n; n.start(); e->AddNewBlock(); double nw=n.nsecsElapsed()/1e6; a.processEvents(); e->lb->SelectOnly(mid); a.processEvents(); n.restart(); e->DeleteBB_Action(); double dl=n.nsecsElapsed()/1e6; a.processEvents(); e->lb->SelectOnly(mid); a.processEvents(); std::printf("new %.1f delete %.1f\n",nw,dl);}
for(int i=0;i<0;++i){ t.start();
 QElapsedTimer s; s.start(); e->UpBB_Action(); double up=s.nsecsElapsed()/1e6; s.restart(); e->RowOrderCheckTimer.stop(); e->RowOrderCheckTimer_Action(); double chk=s.nsecsElapsed()/1e6; s.restart(); a.processEvents(); double pe=s.nsecsElapsed()/1e6;
 std::printf("up %.1f check %.1f events %.1f total %.1f\n",up,chk,pe,t.nsecsElapsed()/1e6);}
}
