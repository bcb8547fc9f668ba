#include "common/ShiftJis.h"
#include "LargeProgram.h"
#include "common/InitGlobals.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/BlockListView.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
int main(int argc,char**argv){QApplication a(argc,argv);InitGlobals();QFile f(argv[1]);f.open(QIODevice::ReadOnly);
QByteArray b=f.readAll();
auto*e=new RM4Editor;e->ShowData(QString(),b);a.processEvents();
int mid=e->lb->RowCount()/2; e->lb->SelectOnly(mid); a.processEvents();
QElapsedTimer t;
for(int i=0;i<atoi(argv[2]);++i){ t.start();
 QElapsedTimer s; s.start(); e->UpBB_Action(); double up=s.nsecsElapsed()/1e6; s.restart(); e->RowOrderCheckTimer.stop(); e->RowOrderCheckTimer_Action(); double chk=s.nsecsElapsed()/1e6; s.restart(); a.processEvents(); double pe=s.nsecsElapsed()/1e6;
 std::printf("up %.1f check %.1f events %.1f total %.1f\n",up,chk,pe,t.nsecsElapsed()/1e6);}
}
