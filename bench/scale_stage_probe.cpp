/*
 * Splits the opening of an RM4 file into stages and prints the milliseconds of each: reading,
 * decoding, splitting, loading the document, then building, filling and showing an editor. The
 * stages share one timer, restarted after each print so that printing is not counted.
 */
#include "common/ShiftJis.h"
#include "common/InitGlobals.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/Rm4Sections.h"
#include "rm4/editor/DocumentFiles.h"
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
int main(int argc,char**argv){QApplication a(argc,argv);InitGlobals();
QElapsedTimer t;t.start();QByteArray b; DocumentFiles::Current().ReadWhole(argv[1], b);std::printf("read %.1f\n",t.nsecsElapsed()/1e6);t.restart();
{QString u=FromSJIS(b);std::printf("decode whole %.1f\n",t.nsecsElapsed()/1e6);t.restart();}
{auto p=Rm4Sections::Split(b);std::printf("split %.1f\n",t.nsecsElapsed()/1e6);t.restart();}
{Rm4Document d;d.Load(b);std::printf("doc.Load %.1f\n",t.nsecsElapsed()/1e6);t.restart();}
// The loaded document above is destroyed after its restart, so freeing it counts towards this
// figure.
auto*e=new RM4Editor;std::printf("new editor %.1f\n",t.nsecsElapsed()/1e6);t.restart();
e->ExtractRM4Data(b);std::printf("ExtractRM4Data %.1f\n",t.nsecsElapsed()/1e6);t.restart();
e->show();a.processEvents();std::printf("show+paint %.1f\n",t.nsecsElapsed()/1e6);t.restart();
}
